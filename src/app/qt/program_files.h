// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "files/program_locations.h"

namespace velunara {

// Whether a new file can be created in the folder (as the settings file is replaced: a new file
// beside it, renamed over it).
bool IsWritableFolder(const QString& dir);

// Where the window of an executable `programName` in `programDir` keeps and finds its files: the
// folder's writability decides between a portable copy and an installed program. The user's
// folders come from the platform's standard locations; the data folder is the one the program
// was built to be installed with.
ProgramLocations LocateProgramFiles(const QString& programDir, const QString& programName);

// The same for the running executable.
ProgramLocations LocateProgramFiles();

}  // namespace velunara
