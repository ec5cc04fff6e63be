// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/program_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velunara {

namespace {

#ifdef VELUNARA_INSTALLED_DATA_DIR
constexpr char kInstalledDataDir[] = VELUNARA_INSTALLED_DATA_DIR;
#else
constexpr char kInstalledDataDir[] = "";
#endif

std::string FolderOf(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location).toStdString();
}

}  // namespace

bool IsWritableFolder(const QString& dir) {
    const QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

ProgramLocations LocateProgramFiles(const QString& programDir, const QString& programName) {
    ProgramFolders folders;
    folders.ProgramDir = programDir.toStdString();
    folders.ProgramName = programName.toStdString();
    folders.ConfigDir = FolderOf(QStandardPaths::AppConfigLocation);
    folders.DocumentsDir = FolderOf(QStandardPaths::DocumentsLocation);
    if (folders.DocumentsDir.empty()) {
        folders.DocumentsDir = QDir::homePath().toStdString();
    }
    folders.DataDir = kInstalledDataDir;
    return ChooseProgramLocations(IsWritableFolder(programDir), folders);
}

ProgramLocations LocateProgramFiles() {
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    return LocateProgramFiles(executable.absolutePath(), executable.completeBaseName());
}

}  // namespace velunara
