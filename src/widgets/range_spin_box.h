// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>

namespace velunara {

// A spin box that takes whatever number is typed, also one beyond its limits, and limits it when
// the box is left (or stepped): the standard box refuses the keystroke that makes a number too
// large, so that 6000 typed would end as 600. Text that is no number becomes the minimum.
class RangeSpinBox : public QSpinBox {
    Q_OBJECT
  public:
    using QSpinBox::QSpinBox;

  protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

}  // namespace velunara
