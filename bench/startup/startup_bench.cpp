// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up cost, measured two ways.
//
// On the offscreen platform: the time from starting the process to its first painted window, and
// the resident memory at that moment, for the loan window, for an empty Qt main window built the
// same way, and for that window with one line of text. Each iteration starts the program afresh
// with the first-paint probe preloaded; the probe reports and ends the program.
//
// Counters (means over the iterations):
//   app_ms          process start until the application object exists (loading, linking)
//   first_paint_ms  process start until the first widget paint of any kind
//   cpu_ms          processor time (user + system) the program used until the report
//   rss_MiB         resident memory when the window is ready
// The measured time is process start until the first paint of the running event loop is done.
//
// On a virtual X display (Xvfb), side by side with the calculators a user would pick instead, when
// they are installed: each round starts every program once, in turn, so that the machine's load
// weighs on all of them alike. A program counts as started when the first drawing into a window
// of it arrives at the display after that window was mapped; at that moment its resident memory is
// read and it is ended. Nothing of the program is changed or preloaded for this.
//
// Counters (medians over the rounds), per program P:
//   P_ms     process start until its window shows its first drawing
//   P_map_ms process start until its window was mapped
//   P_MiB    resident memory at that moment, and of it
//   P_anon_MiB  anonymous memory (heap, stacks, written pages of the program and its libraries)
//   P_file_MiB  pages of files (program, libraries, fonts) read into it
//   P_shm_MiB   shared memory (on this display above all the window's backing store)
//   ratio_to_fastest_peer, rss_ratio_to_lightest_peer: the loan window's medians against the peers'
// With VELUNARA_STARTUP_SMAPS naming a folder, the memory map of each measured process is copied
// there as <pid>.smaps at the moment its memory is read.
// With VELUNARA_STARTUP_EARLIER naming an earlier build of the window, that build takes part as
// "earlier" (no peer), for the effect of a change measured in the same run.
// The measured time is the loan window's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#ifdef VELUNARA_XVFB_PATH
#include <xcb/damage.h>
#include <xcb/xcb.h>
#endif
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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

#ifdef VELUNARA_XVFB_PATH

// The environment of this process with `set` added and every variable named in `unset` or `set`
// left out.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& set,
                                         const std::vector<std::string_view>& unset) {
    std::vector<std::string> env = set;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        bool keep = true;
        for (const std::string_view dropped : unset) {
            keep = keep && name != dropped;
        }
        for (const std::string& added : set) {
            keep = keep && name != std::string_view(added).substr(0, added.find('='));
        }
        if (keep) {
            env.emplace_back(text);
        }
    }
    return env;
}

// The resident memory of a process by kind, from its status file: all of it, the anonymous part
// (heap, stacks, written pages), the part backed by files (program, libraries, fonts) and the
// shared memory (on a virtual display the window's backing store). -1 where not known.
struct Resident {
    long totalKiB = -1;
    long anonKiB = -1;
    long fileKiB = -1;
    long shmemKiB = -1;
};

Resident ResidentOf(pid_t pid) {
    Resident resident;
    if (const char* folder = std::getenv("VELUNARA_STARTUP_SMAPS");
        folder != nullptr && *folder != 0) {
        // Files under /proc report no size, so they are read as a stream rather than copied.
        std::ifstream map("/proc/" + std::to_string(pid) + "/smaps");
        std::ofstream(fs::path(folder) / (std::to_string(pid) + ".smaps")) << map.rdbuf();
    }
    std::FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (status == nullptr) {
        return resident;
    }
    const std::pair<const char*, long Resident::*> fields[] = {{"VmRSS:", &Resident::totalKiB},
                                                               {"RssAnon:", &Resident::anonKiB},
                                                               {"RssFile:", &Resident::fileKiB},
                                                               {"RssShmem:", &Resident::shmemKiB}};
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        for (const auto& [name, field] : fields) {
            const size_t length = std::strlen(name);
            if (std::strncmp(line, name, length) == 0) {
                resident.*field = std::strtol(line + length, nullptr, 10);
            }
        }
    }
    std::fclose(status);
    return resident;
}

// The first program of PATH's folders with that name, or an empty path.
fs::path FindInPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        const fs::path candidate = fs::path(folders.substr(0, colon)) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    }
    return {};
}

struct XStartup {
    double mappedMs = 0;
    double paintedMs = 0;
    double residentMiB = 0;
    double anonMiB = 0;
    double fileMiB = 0;
    double shmemMiB = 0;
};

// A virtual X display of its own for the measurement, with a connection that watches the screen:
// the mapping of windows on the root window and, through the damage extension, every drawing
// into any of them.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        int number[2];
        if (pipe(number) != 0) {
            throw std::runtime_error("pipe");
        }
        fcntl(number[0], F_SETFD, FD_CLOEXEC);
        const std::string fd = std::to_string(number[1]);
        std::string program = VELUNARA_XVFB_PATH;
        std::vector<std::string> args = {program,        "-displayfd", fd,    "-screen", "0",
                                         "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        log_ = (fs::temp_directory_path() / ("velunara-xvfb-" + std::to_string(getpid()) + ".log"))
                   .string();
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int spawned =
            posix_spawn(&server_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(number[1]);
        if (spawned != 0) {
            close(number[0]);
            server_ = 0;
            throw std::runtime_error("cannot start " + program);
        }
        std::string text;
        pollfd readable{number[0], POLLIN, 0};
        char buffer[32];
        while (text.find('\n') == std::string::npos && poll(&readable, 1, 10'000) > 0) {
            const ssize_t got = read(number[0], buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            text.append(buffer, static_cast<size_t>(got));
        }
        close(number[0]);
        if (text.find('\n') == std::string::npos) {
            throw std::runtime_error("the virtual display did not start");
        }
        name_.assign(1, ':');
        name_.append(text, 0, text.find('\n'));

        connection_ = xcb_connect(name_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            throw std::runtime_error("cannot connect to the virtual display " + name_);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || damage->present == 0) {
            throw std::runtime_error("the virtual display has no damage extension");
        }
        damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(connection_,
                                            xcb_damage_query_version(connection_, 1, 1), nullptr));
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
        // Damage of the root window takes in the drawing into every window on it.
        xcb_damage_create(connection_, xcb_generate_id(connection_), root_,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        Sync();
    }

    ~VirtualDisplay() {
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
        }
        if (server_ > 0) {
            kill(server_, SIGTERM);
            int status = 0;
            waitpid(server_, &status, 0);
        }
        std::error_code ignored;
        fs::remove(log_, ignored);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& Name() const { return name_; }

    // Starts the program once and waits for its first drawing after a window of it was mapped;
    // an empty error means success. The program is ended then.
    std::string StartOnce(const std::vector<std::string>& command,
                          const std::vector<std::string>& env, const fs::path& output,
                          XStartup& result) {
        Sync();
        std::vector<std::string> args = command;
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> environment = env;
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string outputText = output.string();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputText.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int64_t startNs = MonotonicNs();
        pid_t pid = 0;
        const int spawned =
            posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            return "cannot start " + args[0] + ": " + std::strerror(spawned);
        }

        int64_t mappedNs = 0;
        int64_t paintedNs = 0;
        Resident resident;
        const int64_t deadlineNs = startNs + 30'000'000'000;
        pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (paintedNs == 0 && xcb_connection_has_error(connection_) == 0) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (event == nullptr) {
                const int64_t leftMs = (deadlineNs - MonotonicNs()) / 1'000'000;
                if (leftMs <= 0) {
                    break;
                }
                poll(&readable, 1, static_cast<int>(leftMs));
                continue;
            }
            const int type = event->response_type & 0x7F;
            if (type == XCB_MAP_NOTIFY && mappedNs == 0) {
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
                if (map->event == root_ && map->override_redirect == 0) {
                    mappedNs = MonotonicNs();
                }
            } else if (type == damageNotify_ && mappedNs != 0) {
                paintedNs = MonotonicNs();
                resident = ResidentOf(pid);
            }
            free(event);
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (paintedNs == 0) {
            return args[0] + " did not show a window";
        }
        const auto ms = [startNs](int64_t ns) { return static_cast<double>(ns - startNs) / 1e6; };
        result.mappedMs = ms(mappedNs);
        result.paintedMs = ms(paintedNs);
        const auto mib = [](long kib) { return static_cast<double>(kib) / 1024.0; };
        result.residentMiB = mib(resident.totalKiB);
        result.anonMiB = mib(resident.anonKiB);
        result.fileMiB = mib(resident.fileKiB);
        result.shmemMiB = mib(resident.shmemKiB);
        return {};
    }

  private:
    // Waits until the display has handled everything sent so far, and drops what it reported:
    // the windows of an earlier program are gone, and its drawing no longer counts.
    void Sync() {
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            free(event);
        }
    }

    pid_t server_ = 0;
    std::string log_;
    std::string name_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    int damageNotify_ = 0;
};

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Contender {
    std::string name;
    bool peer = false;
    std::vector<std::string> command;
    std::vector<double> paintedMs;
    std::vector<double> mappedMs;
    std::vector<double> residentMiB;
    std::vector<double> anonMiB;
    std::vector<double> fileMiB;
    std::vector<double> shmemMiB;
};

// The loan window and each peer that is installed, one start of each per round, in an order that
// turns with every round.
void BM_XvfbSideBySide(benchmark::State& state) {
    std::unique_ptr<VirtualDisplay> display;
    try {
        display = std::make_unique<VirtualDisplay>();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const ProgramCopy copy{fs::path(VELUNARA_WINDOW_PATH)};
    // A home folder of its own, so that no peer reads or keeps the user's settings.
    const fs::path home = copy.path().parent_path() / "home";
    fs::create_directories(home / ".config");
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    const std::vector<std::string> env =
        EnvironmentWith({"DISPLAY=" + display->Name(), "HOME=" + home.string(),
                         "XDG_CONFIG_HOME=" + (home / ".config").string(),
                         "XDG_RUNTIME_DIR=" + (home / "runtime").string(), "LC_ALL=C", "LANG=C"},
                        {"QT_QPA_PLATFORM", "LD_PRELOAD", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR",
                         "VELUNARA_STARTUP_PROBE_FD", "XAUTHORITY"});

    std::vector<Contender> contenders = {
        {"velunara", false, {copy.path().string()}, {}, {}, {}, {}, {}, {}}};
    for (const char* peer : {"speedcrunch", "galculator"}) {
        if (const fs::path found = FindInPath(peer); !found.empty()) {
            contenders.push_back({peer, true, {found.string()}, {}, {}, {}, {}, {}, {}});
        }
    }
    // An earlier build of the window, to tell a change's effect in the same run.
    std::unique_ptr<ProgramCopy> earlier;
    if (const char* path = std::getenv("VELUNARA_STARTUP_EARLIER"); path != nullptr && *path != 0) {
        earlier = std::make_unique<ProgramCopy>(fs::path(path));
        contenders.push_back(
            {"earlier", false, {earlier->path().string()}, {}, {}, {}, {}, {}, {}});
    }

    XStartup once;
    // One round before timing fills the file system and font caches.
    for (const Contender& contender : contenders) {
        if (const std::string error =
                display->StartOnce(contender.command, env, copy.output(), once);
            !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    size_t round = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < contenders.size(); ++i) {
            Contender& contender = contenders[(round + i) % contenders.size()];
            if (const std::string error =
                    display->StartOnce(contender.command, env, copy.output(), once);
                !error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
            contender.paintedMs.push_back(once.paintedMs);
            contender.mappedMs.push_back(once.mappedMs);
            contender.residentMiB.push_back(once.residentMiB);
            contender.anonMiB.push_back(once.anonMiB);
            contender.fileMiB.push_back(once.fileMiB);
            contender.shmemMiB.push_back(once.shmemMiB);
            if (&contender == &contenders.front()) {
                state.SetIterationTime(once.paintedMs / 1e3);
            }
        }
        ++round;
    }
    double fastestPeerMs = 0;
    double lightestPeerMiB = 0;
    for (const Contender& contender : contenders) {
        const double ms = Median(contender.paintedMs);
        const double mib = Median(contender.residentMiB);
        state.counters[contender.name + "_ms"] = ms;
        state.counters[contender.name + "_map_ms"] = Median(contender.mappedMs);
        state.counters[contender.name + "_MiB"] = mib;
        state.counters[contender.name + "_anon_MiB"] = Median(contender.anonMiB);
        state.counters[contender.name + "_file_MiB"] = Median(contender.fileMiB);
        state.counters[contender.name + "_shm_MiB"] = Median(contender.shmemMiB);
        if (contender.peer) {
            fastestPeerMs = fastestPeerMs == 0 ? ms : std::min(fastestPeerMs, ms);
            lightestPeerMiB = lightestPeerMiB == 0 ? mib : std::min(lightestPeerMiB, mib);
        }
    }
    if (fastestPeerMs > 0) {
        state.counters["ratio_to_fastest_peer"] =
            Median(contenders.front().paintedMs) / fastestPeerMs;
        state.counters["rss_ratio_to_lightest_peer"] =
            Median(contenders.front().residentMiB) / lightestPeerMiB;
    }
}

BENCHMARK(BM_XvfbSideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

#endif  // VELUNARA_XVFB_PATH

}  // namespace

BENCHMARK_MAIN();
