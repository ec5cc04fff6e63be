// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window keeps its settings: beside a portable copy, in the user's configuration folder
// when the program's folder cannot be written.
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "app/qt/program_files.h"
#include "unprivileged.h"
#include "window_fixture.h"

namespace velunara::test {
namespace {

// Points the user's folders (configuration, documents) into the test's directory for the
// lifetime of the object.
class UserFoldersIn {
  public:
    explicit UserFoldersIn(const QString& home) {
        for (const char* name : kNames) {
            saved_.append(qgetenv(name));
            wasSet_.append(qEnvironmentVariableIsSet(name));
        }
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
        qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(home + QStringLiteral("/Documents")));
    }
    ~UserFoldersIn() {
        for (qsizetype i = 0; i < saved_.size(); ++i) {
            if (wasSet_[i]) {
                qputenv(kNames[i], saved_[i]);
            } else {
                qunsetenv(kNames[i]);
            }
        }
    }
    UserFoldersIn(const UserFoldersIn&) = delete;
    UserFoldersIn& operator=(const UserFoldersIn&) = delete;

  private:
    static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"};
    QList<QByteArray> saved_;
    QList<bool> wasSet_;
};

using ProgramFilesTest = WindowTest;

// The installed case through the seam, whoever runs the tests: the configuration folder does not
// exist yet and is created with the settings file at the first close; the save dialog starts in
// the documents folder; a help file only in the data folder is found there.
TEST_F(ProgramFilesTest, InstalledWindowKeepsItsSettingsInTheConfigurationFolder) {
    const QString programDir = dir_.filePath(QStringLiteral("bin"));
    const QString dataDir = dir_.filePath(QStringLiteral("share/velunara"));
    ASSERT_TRUE(QDir().mkpath(programDir));
    ASSERT_TRUE(QDir().mkpath(dataDir));
    QFile help(dataDir + QStringLiteral("/English.hlp"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();

    ProgramFolders folders;
    folders.ProgramDir = programDir.toStdString();
    folders.ProgramName = "velunara";
    folders.ConfigDir = dir_.filePath(QStringLiteral("config/velunara")).toStdString();
    folders.DocumentsDir = dir_.filePath(QStringLiteral("Documents")).toStdString();
    folders.DataDir = dataDir.toStdString();
    TFormMain& window = Start(ChooseProgramLocations(false, folders));

    EXPECT_EQ(QString::fromStdString(window.State().Stored.WorkingDir),
              dir_.filePath(QStringLiteral("Documents/")));
    EXPECT_EQ(window.HelpFile(), dataDir + QStringLiteral("/English.hlp"));
    Close();

    const QString settings = dir_.filePath(QStringLiteral("config/velunara/velunara.INI"));
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << settings.toStdString();
    EXPECT_TRUE(file.readAll().contains("[Conditions]"));
    EXPECT_TRUE(QDir(programDir).isEmpty());
}

// A copy of the program's folder made read-only, with the user's folders in the test directory.
// Root may write into any folder, so under root the test runs as an unprivileged user.
TEST_F(ProgramFilesTest, ReadOnlyProgramFolderSendsTheSettingsToTheUserFolders) {
    if (!test_support::RunsWithoutPrivileges()) {
        return;
    }
    const UserFoldersIn userFolders(dir_.path());
    const QString programDir = dir_.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(programDir));

    // Writable: a portable copy keeps everything beside the executable.
    const ProgramLocations portable = LocateProgramFiles(programDir, QStringLiteral("velunara"));
    EXPECT_EQ(QString::fromStdString(portable.SettingsFile),
              programDir + QStringLiteral("/velunara.INI"));
    EXPECT_EQ(QString::fromStdString(portable.DefaultWorkingDir), programDir + QLatin1Char('/'));

    ASSERT_TRUE(QFile::setPermissions(programDir, QFile::ReadOwner | QFile::ExeOwner));
    const ProgramLocations installed = LocateProgramFiles(programDir, QStringLiteral("velunara"));
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                             QStringLiteral("/velunara.INI");
    EXPECT_TRUE(expected.startsWith(dir_.filePath(QStringLiteral("config/"))))
        << expected.toStdString();
    EXPECT_EQ(QString::fromStdString(installed.SettingsFile), expected);
    EXPECT_EQ(QString::fromStdString(installed.DefaultWorkingDir),
              dir_.filePath(QStringLiteral("Documents/")));

    Start(installed);
    Close();
    EXPECT_TRUE(QFile::exists(expected));
    ASSERT_TRUE(
        QFile::setPermissions(programDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_TRUE(QDir(programDir).isEmpty());
}

}  // namespace
}  // namespace velunara::test
