// Start-up cost: the time from starting the process to its first painted window on the offscreen
// platform, and the resident memory at that moment, for the loan window, for an empty Qt main
// window built the same way, and for that window with one line of text. Each iteration starts the
// program afresh with the first-paint probe preloaded; the probe reports and ends the program.
//
// Counters (means over the iterations):
//   app_ms          process start until the application object exists (loading, linking)
//   first_paint_ms  process start until the first widget paint of any kind
//   cpu_ms          processor time (user + system) the program used until the report
//   rss_MiB         resident memory when the window is ready
// The measured time is process start until the first paint of the running event loop is done.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct Startup {
    double applicationMs = 0;
    double firstPaintMs = 0;
    double readyMs = 0;
    double cpuMs = 0;
    double residentMiB = 0;
};

// A copy of the program in a folder of its own, so that the window starts from its defaults
// (its settings file lies beside the executable) and nothing is read from or left in the build.
class ProgramCopy {
  public:
    explicit ProgramCopy(const fs::path& program) {
        std::string pattern = (fs::temp_directory_path() / "velunara-startup-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        folder_ = pattern;
        path_ = folder_ / program.filename();
        fs::copy_file(program, path_);
    }
    ~ProgramCopy() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;
    const fs::path& path() const { return path_; }
    fs::path output() const { return folder_ / "output.txt"; }

  private:
    fs::path folder_;
    fs::path path_;
};

// Starts the program once and waits for the probe's report; an empty error means success. What the
// program prints goes to `output`.
std::string StartOnce(const fs::path& program, const fs::path& output, Startup& result) {
    int report[2];
    if (pipe(report) != 0) {
        return std::string("pipe: ") + std::strerror(errno);
    }
    fcntl(report[0], F_SETFD, FD_CLOEXEC);

    std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen", "LC_ALL=C", "LANG=C",
                                 std::string("LD_PRELOAD=") + VELUNARA_PROBE_PATH,
                                 "VELUNARA_STARTUP_PROBE_FD=" + std::to_string(report[1])};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        if (name != "QT_QPA_PLATFORM" && name != "LC_ALL" && name != "LANG" &&
            name != "LD_PRELOAD" && name != "VELUNARA_STARTUP_PROBE_FD" &&
            name != "QT_SCALE_FACTOR") {
            env.emplace_back(text);
        }
    }
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string programText = program.string();
    char* argv[] = {programText.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string outputText = output.string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputText.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    const int64_t startNs = MonotonicNs();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    if (spawned != 0) {
        close(report[0]);
        return std::string("cannot start ") + programText + ": " + std::strerror(spawned);
    }

    std::string line;
    pollfd readable{report[0], POLLIN, 0};
    char buffer[256];
    while (line.find('\n') == std::string::npos && poll(&readable, 1, 30'000) > 0) {
        const ssize_t got = read(report[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        line.append(buffer, static_cast<size_t>(got));
    }
    close(report[0]);
    if (line.find('\n') == std::string::npos) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);

    int64_t applicationNs = 0;
    int64_t firstPaintNs = 0;
    int64_t readyNs = 0;
    long residentKiB = 0;
    std::istringstream fields(line);
    if (!(fields >> applicationNs >> firstPaintNs >> readyNs >> residentKiB)) {
        return programText + " did not report a painted window";
    }
    const auto ms = [startNs](int64_t ns) { return static_cast<double>(ns - startNs) / 1e6; };
    result.applicationMs = ms(applicationNs);
    result.firstPaintMs = ms(firstPaintNs);
    result.readyMs = ms(readyNs);
    result.cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    result.residentMiB = static_cast<double>(residentKiB) / 1024.0;
    return {};
}

void MeasureStartup(benchmark::State& state, const char* program) {
    const ProgramCopy copy{fs::path(program)};
    Startup sum;
    Startup once;
    // One start before timing fills the file system and font caches.
    if (const std::string error = StartOnce(copy.path(), copy.output(), once); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (const std::string error = StartOnce(copy.path(), copy.output(), once); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(once.readyMs / 1e3);
        sum.applicationMs += once.applicationMs;
        sum.firstPaintMs += once.firstPaintMs;
        sum.cpuMs += once.cpuMs;
        sum.residentMiB += once.residentMiB;
    }
    const auto average = [&state](double total) {
        return benchmark::Counter(total / static_cast<double>(state.iterations()));
    };
    state.counters["app_ms"] = average(sum.applicationMs);
    state.counters["first_paint_ms"] = average(sum.firstPaintMs);
    state.counters["cpu_ms"] = average(sum.cpuMs);
    state.counters["rss_MiB"] = average(sum.residentMiB);
}

void BM_StartupEmptyWindow(benchmark::State& state) {
    MeasureStartup(state, VELUNARA_EMPTY_WINDOW_PATH);
}
void BM_StartupTextWindow(benchmark::State& state) {
    MeasureStartup(state, VELUNARA_TEXT_WINDOW_PATH);
}
void BM_StartupLoanWindow(benchmark::State& state) {
    MeasureStartup(state, VELUNARA_WINDOW_PATH);
}

BENCHMARK(BM_StartupEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupTextWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupLoanWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
