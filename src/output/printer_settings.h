#pragma once

#include <cstdint>
#include <string>

namespace velunara {

// Printer font, page orientation and page margins in millimetres, as stored in the settings.
struct PrinterSettings {
    std::string FontName = "Courier New";
    int32_t FontSize = 12;
    bool FontBold = false;
    bool FontItalic = false;
    int32_t FontColor = 0;
    int32_t PageOrientation = 0;  // 0 portrait, 1 landscape
    int32_t MarginLeft = 20;
    int32_t MarginRight = 15;
    int32_t MarginTop = 15;
    int32_t MarginBottom = 15;
};

}  // namespace velunara
