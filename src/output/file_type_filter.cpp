// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/file_type_filter.h"

namespace velunara {

namespace {

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "txt" of "*.txt"; empty for "*", "*.*", "*.t?t" or a pattern that is no extension at all.
std::string SuffixOf(std::string_view pattern) {
    if (pattern.size() < 3 || pattern.substr(0, 2) != "*.") {
        return {};
    }
    const std::string_view extension = pattern.substr(2);
    if (extension.find_first_of("*?[]./\\") != std::string_view::npos) {
        return {};
    }
    return std::string(extension);
}

}  // namespace

std::vector<FileType> ParseFileTypeFilter(std::string_view filter) {
    std::vector<FileType> types;
    if (filter.empty()) {
        return types;
    }
    const std::vector<std::string_view> entries = SplitAt(filter, '|');
    for (size_t i = 0; i + 1 < entries.size(); i += 2) {
        std::vector<std::string_view> patterns;
        for (const std::string_view pattern : SplitAt(entries[i + 1], ';')) {
            if (!Trimmed(pattern).empty()) {
                patterns.push_back(Trimmed(pattern));
            }
        }
        if (patterns.empty()) {
            continue;
        }
        std::string listed;
        for (const std::string_view pattern : patterns) {
            if (!listed.empty()) {
                listed += ' ';
            }
            listed += pattern;
        }
        const std::string_view description = Trimmed(entries[i]);
        const std::string shown = "(" + listed + ")";
        FileType type;
        if (description.size() >= shown.size() &&
            description.substr(description.size() - shown.size()) == shown) {
            type.nameFilter = std::string(description);
        } else if (description.empty()) {
            type.nameFilter = shown;
        } else {
            type.nameFilter = std::string(description) + " " + shown;
        }
        type.suffix = SuffixOf(patterns.front());
        types.push_back(std::move(type));
    }
    return types;
}

}  // namespace velunara
