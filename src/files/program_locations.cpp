// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/program_locations.h"

#include <filesystem>
#include <system_error>

namespace velunara {

std::string WithTrailingSeparator(std::string dir) {
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

ProgramLocations ChooseProgramLocations(bool programDirWritable, const ProgramFolders& folders) {
    const std::string programDir = WithTrailingSeparator(folders.ProgramDir);
    ProgramLocations locations;
    if (programDirWritable) {
        locations.SettingsFile = programDir + folders.ProgramName + ".INI";
        locations.DefaultWorkingDir = programDir;
    } else {
        locations.SettingsFile = WithTrailingSeparator(folders.ConfigDir) + "velunara.INI";
        locations.DefaultWorkingDir = WithTrailingSeparator(folders.DocumentsDir);
    }
    locations.HelpDirs.push_back(programDir);
    const std::string dataDir = WithTrailingSeparator(folders.DataDir);
    if (!dataDir.empty() && dataDir != programDir) {
        locations.HelpDirs.push_back(dataDir);
    }
    return locations;
}

std::string FindFileInDirs(const std::vector<std::string>& dirs, const std::string& fileName) {
    for (const std::string& dir : dirs) {
        const std::string path = WithTrailingSeparator(dir) + fileName;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            return path;
        }
    }
    return dirs.empty() ? std::string() : WithTrailingSeparator(dirs.front()) + fileName;
}

}  // namespace velunara
