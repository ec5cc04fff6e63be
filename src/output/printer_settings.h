// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace velunara {

// Printer font, page orientation and page margins in millimetres, as stored in the settings.
struct PrinterSettings {
    static constexpr int32_t kMinMargin = 10;
    static constexpr int32_t kMaxMargin = 50;

    std::string FontName = "Courier New";
    int32_t FontSize = 12;
    bool FontBold = false;
    bool FontItalic = false;
    // Chosen in the font dialog; they last for the run and are not stored.
    bool FontUnderline = false;
    bool FontStrikeOut = false;
    int32_t FontColor = 0;
    int32_t PageOrientation = 0;  // 0 portrait, 1 landscape
    int32_t MarginLeft = 20;
    int32_t MarginRight = 15;
    int32_t MarginTop = 15;
    int32_t MarginBottom = 15;
};

// The printer settings as start-up applies them: an orientation other than 0 or 1 is portrait,
// margins are limited to 10..50 mm, underline and strike-out are off.
PrinterSettings StartupPrinterSettings(const PrinterSettings& stored);

}  // namespace velunara
