// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the settings file reader and writer and to the number parsers.
// Besides crashes and sanitizer reports it checks that saving is stable: saving what was read
// from a saved file gives the same file again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/settings_file.h"
#include "text/text_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    velunara::ParseInt(bytes, 0);
    for (const char separator : {'.', ','}) {
        velunara::ParseFloat(bytes, 0.0, separator);

        const velunara::Settings read = velunara::ParseSettingsText(bytes, separator, "/p/");
        const std::string saved = velunara::MergeSettingsText(bytes, read, separator);
        const velunara::Settings reread = velunara::ParseSettingsText(saved, separator, "/p/");
        const std::string savedAgain = velunara::MergeSettingsText(saved, reread, separator);
        if (savedAgain != saved) {
            std::abort();
        }
    }
    return 0;
}
