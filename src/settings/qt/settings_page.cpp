#include "settings/qt/settings_page.h"

namespace velunara {

SettingsPage::SettingsPage(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("TabSheetSettings"));
}

void SettingsPage::ApplyStoredSettings() {
    // The controls of the page take the stored values here.
    (void)state_;
}

}  // namespace velunara
