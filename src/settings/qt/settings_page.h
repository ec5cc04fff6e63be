#pragma once

#include <QWidget>

#include "app/qt/app_state.h"

namespace velunara {

// The settings tab: language, currency, CSV separator, delay, saving, graph and printer settings.
class SettingsPage : public QWidget {
    Q_OBJECT
  public:
    explicit SettingsPage(AppState& state, QWidget* parent = nullptr);

    // Puts the stored settings into the controls of the page (called once during start-up,
    // after the settings file has been read).
    void ApplyStoredSettings();

  private:
    AppState& state_;
};

}  // namespace velunara
