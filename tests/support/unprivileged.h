// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs a test whose case needs file permissions to hold (an unreadable file, a read-only folder)
// as an unprivileged user. Root ignores file permissions, so under root the test runs again in a
// child process as user "nobody", limited to that one test, with its temporary files in a folder
// that user owns; the child's outcome becomes the test's outcome. Any other user runs the test
// directly.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace velunara::test_support {

// Whether this process runs the body of the current test: true when it runs without root's
// rights. As root it runs the test in a child process as "nobody" (`setpriv`, else `runuser`),
// records a failure unless that test passed there, and returns false: the caller then returns.
//
//     TEST(Suite, Name) {
//         if (!test_support::RunsWithoutPrivileges()) {
//             return;
//         }
//         ...
inline bool RunsWithoutPrivileges() {
    if (::geteuid() != 0) {
        return true;
    }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string test = std::string(info->test_suite_name()) + "." + info->name();
    const passwd* user = ::getpwnam("nobody");
    const group* userGroup = ::getgrnam("nogroup");
    if (user == nullptr || userGroup == nullptr) {
        ADD_FAILURE() << "no user nobody or group nogroup to run " << test << " without root";
        return false;
    }

    // The child's temporary folder, its home and its output, owned by nobody.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velunara_nobody_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary folder";
        return false;
    }
    const std::filesystem::path folder = pattern;
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } cleanup{folder};
    const std::filesystem::path output = folder / "output.txt";
    if (::chown(folder.c_str(), user->pw_uid, userGroup->gr_gid) != 0) {
        ADD_FAILURE() << "cannot hand " << folder << " to nobody";
        return false;
    }

    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0) {
        ADD_FAILURE() << "cannot find the test program";
        return false;
    }
    // A copy of the program in the folder, so that nobody may run it wherever the build lies.
    const std::filesystem::path program = folder / "test_program";
    std::error_code copyError;
    std::filesystem::copy_file(std::string(self, static_cast<size_t>(length)), program, copyError);
    std::filesystem::permissions(
        program,
        std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
            std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
            std::filesystem::perms::others_exec,
        copyError);
    if (copyError) {
        ADD_FAILURE() << "cannot copy the test program: " << copyError.message();
        return false;
    }

    // Everything the child needs is made before the fork: between fork and exec a process with
    // threads may only call functions that take no locks.
    std::vector<std::string> arguments;
    if (std::filesystem::exists("/usr/bin/setpriv")) {
        arguments = {"/usr/bin/setpriv", "--reuid=" + std::to_string(user->pw_uid),
                     "--regid=" + std::to_string(userGroup->gr_gid), "--clear-groups", "--"};
    } else {
        arguments = {"/usr/sbin/runuser", "-u", "nobody", "--"};
    }
    arguments.push_back(program.string());
    arguments.push_back("--gtest_filter=" + test);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "TMPDIR" && name != "HOME" && name != "XDG_RUNTIME_DIR" &&
            name != "GTEST_OUTPUT") {
            environment.push_back(entry);
        }
    }
    environment.push_back("TMPDIR=" + folder.string());
    environment.push_back("HOME=" + folder.string());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot start a child process";
        return false;
    }
    if (child == 0) {
        ::setpgid(0, 0);  // a group of its own, so that a test that hangs ends with all it started
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(out, STDERR_FILENO) < 0) {
            ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // A test that waits for ever (a dialog nobody answers) is ended after two minutes.
    constexpr int kPatienceMs = 120000;
    int status = 0;
    int waited = 0;
    bool ended = false;
    while (!ended) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR)) {
            ended = true;
        } else if (waited >= kPatienceMs) {
            ::kill(-child, SIGKILL);
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << test << " as nobody did not end within " << kPatienceMs / 1000 << " s";
            ended = true;
        } else {
            ::usleep(20000);
            waited += 20;
        }
    }
    std::ifstream in(output, std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << test << " as nobody ended with status " << status << ":\n"
        << log;
    // Run and passed, neither filtered out nor skipped.
    EXPECT_NE(log.find("[  PASSED  ] 1 test."), std::string::npos) << log;
    return false;
}

}  // namespace velunara::test_support
