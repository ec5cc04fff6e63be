// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window keeps its settings and finds its help files: beside a portable executable or
// in the user's folders for an installed one.
#include "files/program_locations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

namespace velunara {
namespace {

ProgramFolders Folders() {
    ProgramFolders folders;
    folders.ProgramDir = "/opt/loan";
    folders.ProgramName = "calc";
    folders.ConfigDir = "/home/u/.config/velunara";
    folders.DocumentsDir = "/home/u/Documents/";
    folders.DataDir = "/usr/share/velunara";
    return folders;
}

TEST(ChooseProgramLocations, PortableAndInstalledKeepTheirFilesApart) {
    struct Case {
        bool writable;
        const char* settingsFile;
        const char* workingDir;
    };
    const Case cases[] = {
        {true, "/opt/loan/calc.INI", "/opt/loan/"},
        {false, "/home/u/.config/velunara/velunara.INI", "/home/u/Documents/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writable);
        const ProgramLocations locations = ChooseProgramLocations(c.writable, Folders());
        EXPECT_EQ(locations.SettingsFile, c.settingsFile);
        EXPECT_EQ(locations.DefaultWorkingDir, c.workingDir);
        // Help beside the executable first, then in the data folder, in both cases.
        EXPECT_EQ(locations.HelpDirs,
                  (std::vector<std::string>{"/opt/loan/", "/usr/share/velunara/"}));
    }
}

TEST(ChooseProgramLocations, DataFolderThatIsTheProgramFolderIsLookedAtOnce) {
    ProgramFolders folders = Folders();
    // With and without the separator, on either folder.
    for (const auto& [program, data] :
         {std::pair{"/opt/loan", "/opt/loan/"}, std::pair{"/opt/loan/", "/opt/loan"},
          std::pair{"/opt/loan", "/opt/loan"}}) {
        SCOPED_TRACE(std::string(program) + " " + data);
        folders.ProgramDir = program;
        folders.DataDir = data;
        EXPECT_EQ(ChooseProgramLocations(false, folders).HelpDirs,
                  std::vector<std::string>{"/opt/loan/"});
    }
    folders.DataDir.clear();
    EXPECT_EQ(ChooseProgramLocations(true, folders).HelpDirs,
              std::vector<std::string>{"/opt/loan/"});
}

using FindFileInDirsTest = test_support::TempDirTest;

TEST_F(FindFileInDirsTest, TakesTheFirstFolderThatHoldsTheFile) {
    namespace fs = std::filesystem;
    const fs::path program = dir_ / "bin";
    const fs::path data = dir_ / "share";
    fs::create_directories(program);
    fs::create_directories(data);
    std::ofstream(data / "German.hlp") << "de";
    std::ofstream(program / "English.hlp") << "en";
    std::ofstream(data / "English.hlp") << "en";
    fs::create_directories(program / "Folder.hlp");  // a folder of that name is no help file
    std::ofstream(data / "Folder.hlp") << "x";

    const std::vector<std::string> dirs = {program.string(), data.string() + "/"};
    EXPECT_EQ(FindFileInDirs(dirs, "English.hlp"), (program / "English.hlp").string());
    EXPECT_EQ(FindFileInDirs(dirs, "German.hlp"), (data / "German.hlp").string());
    EXPECT_EQ(FindFileInDirs(dirs, "Folder.hlp"), (data / "Folder.hlp").string());
    // Nowhere: the place beside the executable, where a message can point to.
    EXPECT_EQ(FindFileInDirs(dirs, "French.hlp"), (program / "French.hlp").string());
    EXPECT_EQ(FindFileInDirs({}, "English.hlp"), "");
}

}  // namespace
}  // namespace velunara
