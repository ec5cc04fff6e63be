#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

// Runs the command-line tool with the arguments in a clean C locale and collects its output.
Result RunCli(std::initializer_list<std::string> args) {
    const fs::path dir =
        fs::temp_directory_path() / ("velunara_cli_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string command = "LC_ALL=C ";
    command += ShellQuoted(VELUNARA_CLI_PATH);
    for (const auto& arg : args) {
        command += ' ';
        command += ShellQuoted(arg);
    }
    command += " >";
    command += ShellQuoted((dir / "out").string());
    command += " 2>";
    command += ShellQuoted((dir / "err").string());
    Result result;
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadFile(dir / "out");
    result.err = ReadFile(dir / "err");
    fs::remove_all(dir);
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(Cli, WorkedExampleTable) {
    const Result r = RunCli({"--loan",
                             "100000",
                             "--rate",
                             "6",
                             "--repayment-rate",
                             "1,5",
                             "--interval",
                             "1",
                             "--extra",
                             "0",
                             "--extra-interval",
                             "3",
                             "--inflation",
                             "0",
                             "--max-years",
                             "20",
                             "--max-months",
                             "0",
                             "--decimal-separator",
                             "."});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 61u);
    EXPECT_EQ(lines[0], " Year  Month          Loan    Interest   Repayment     in %");
    EXPECT_EQ(lines[1], std::string(59, '-'));
    EXPECT_EQ(lines[2], "   0     0       100000.00");
    EXPECT_EQ(lines[3], "   0     1        98500.00      500.00     1500.00 =  1.50%");
    EXPECT_EQ(lines[4], "   0     2        96992.50      492.50     1507.50 =  1.53%");
    EXPECT_EQ(lines[5], "   0     3        95477.46      484.96     1515.04 =  1.56%");
    EXPECT_EQ(lines[60], "   4    10            0.00        6.77     1354.58 =100.00%");
}

TEST(Cli, InvalidArgumentsExitWithStatusTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},           {"--loan", "12a"}, {"--loan"},     {"--decimal-separator", ";"},
        {"--interval", "1.5"}, {"stray"},         {"--help=yes"},
    };
    for (const auto& args : cases) {
        Result r;
        if (args.size() == 1) {
            r = RunCli({args[0]});
        } else {
            r = RunCli({args[0], args[1]});
        }
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
        EXPECT_NE(r.err.find(args[0] == "stray" ? "stray" : args[0].substr(0, 6)),
                  std::string::npos);
    }
}

}  // namespace
