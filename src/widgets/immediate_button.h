// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QPushButton>
#include <QShortcutEvent>

namespace velunara {

// A push button whose mnemonic (Alt with its underlined letter) clicks it at once. The toolkit's
// button shows an animated click and acts a moment later, and ignores its mnemonic meanwhile: keys
// typed ahead would act before the click, on what was current before it, and a second press
// would be lost.
class ImmediateButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut &&
            !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            if (isEnabled()) {
                click();
            }
            return true;
        }
        return QPushButton::event(event);
    }
};

}  // namespace velunara
