// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs velunara-cli as a user would, in a shell, with its standard output and error collected in
// files of a temporary folder of the test's own.

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace velunara::test_support {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// A fresh folder for the files of one test, removed afterwards.
struct TempFolder {
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velunara_cli_XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

// How the tool's standard output is connected.
enum class StandardOutput {
    File,    // a file of the test's folder, read back as CliResult::out
    Closed,  // closed: every write to it fails
};

// Runs the tool with the arguments in the C locale from the test's folder `dir` (a temporary
// folder of its own when none is given).
inline CliResult RunTool(const std::vector<std::string>& args,
                         StandardOutput output = StandardOutput::File,
                         const std::filesystem::path& dir = {}) {
    TempFolder temp;
    const std::filesystem::path& folder = dir.empty() ? temp.path : dir;
    std::string command =
        "cd " + ShellQuote(folder.string()) + " && LC_ALL=C " + ShellQuote(VELUNARA_CLI_PATH);
    for (const auto& arg : args) {
        command += ' ' + ShellQuote(arg);
    }
    const std::filesystem::path out = temp.path / "stdout";
    const std::filesystem::path err = temp.path / "stderr";
    command +=
        output == StandardOutput::Closed ? std::string(" >&-") : " >" + ShellQuote(out.string());
    command += " 2>" + ShellQuote(err.string());
    CliResult result;
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadWholeFile(out);
    result.err = ReadWholeFile(err);
    return result;
}

inline std::vector<std::string> Joined(std::vector<std::string> a,
                                       const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace velunara::test_support
