// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace velunara {

// The folders the window's files are taken from, as the start-up finds them. Every folder ends
// with a separator.
struct ProgramFolders {
    std::string ProgramDir;    // folder of the executable
    std::string ProgramName;   // base name of the executable
    std::string ConfigDir;     // the user's configuration folder for this program
    std::string DocumentsDir;  // the user's documents folder
    std::string DataDir;       // the installed data folder (help files)
};

// Where the window keeps and finds its files.
struct ProgramLocations {
    std::string SettingsFile;
    // The starting folder of the save dialog while no WorkingDir is stored.
    std::string DefaultWorkingDir;
    // The folders the help files are looked up in, in this order.
    std::vector<std::string> HelpDirs;
};

// A program whose folder can be written keeps everything beside the executable (a portable
// copy): the settings file is the executable's name with ".INI" and the save dialog starts there.
// An installed program keeps "velunara.INI" in the user's configuration folder and starts the
// save dialog in the documents folder. Help files are looked for beside the executable first and
// then in the data folder in both cases.
ProgramLocations ChooseProgramLocations(bool programDirWritable, const ProgramFolders& folders);

// The path of fileName in the first of dirs that holds it as a regular file; when none does, the
// path in the first folder (so that a message names the expected place). Empty for no folders.
std::string FindFileInDirs(const std::vector<std::string>& dirs, const std::string& fileName);

// A folder path with a trailing separator (unchanged when it has one or is empty).
std::string WithTrailingSeparator(std::string dir);

}  // namespace velunara
