// Launch of the suite's main program beside Xfburn's and Brasero's, under the X server of the
// run (make bench runs inside xvfb-run), with no drives:
// - first window: from starting the program to its first mapped window (the splash), beside
//   Xfburn's first mapped window. Windows are looked for with `xdotool search` every 5 ms (its
//   --sync waits in half-second steps).
// - start page: from starting the program to the start page's first full paint, which the
//   program reports on its debugging channel as the trace "start page painted", beside the
//   splash's fade (the trace "splash gone" marks its end).
// - memory: the resident set (VmRSS) one second after the start page's paint, beside
//   Brasero's one second after its first mapped window.
// One warm-up run each, then 5 runs each, taking turns; the medians are compared. The trace
// lines of the last run are listed with their times: where the start's time goes.
// - idle CPU: the share of one core the program's process uses over 30 s once its window is
//   up and nothing happens, from /proc/PID/stat, beside Xfburn's.
// The programs run with a home and runtime folder of the benchmark's own, kept across runs
// (warm starts), so that no other instance or setting of the machine's user is involved. A
// launch that fails is tried once more and counted.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRuns = 5;
constexpr auto kMemorySettle = 1s;
constexpr auto kLaunchPatience = 30s;
constexpr auto kIdleSettle = 3s;
constexpr auto kIdleSpan = 30s;
constexpr char kPaintedTrace[] = "c=start page painted";
constexpr char kSplashGoneTrace[] = "c=splash gone";
// The descriptor on which the preloaded shim writes the trace lines.
constexpr int kTraceDescriptor = 9;

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// The visible windows of the process, as xdotool lists them.
bool hasVisibleWindow(pid_t pid) {
    const std::string command =
        "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null";
    FILE* const pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    char line[64];
    const bool found = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    return found;
}

// A program started for one measurement; ended when the object goes.
class CLaunch {
public:
    CLaunch(const std::vector<std::string>& arguments, const std::vector<std::string>& settings,
            bool traced, const fs::path& output) {
        int trace[2] = {-1, -1};
        if (traced && ::pipe2(trace, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe for the trace");
        }
        std::vector<std::string> environment = settings;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            const bool replaced =
                std::any_of(settings.begin(), settings.end(), [&](const std::string& setting) {
                    return setting.compare(0, name.size() + 1, name + "=") == 0;
                });
            if (!replaced) {
                environment.push_back(text);
            }
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : environment) {
            envp.push_back(const_cast<char*>(entry.c_str()));
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (traced) {
            posix_spawn_file_actions_adddup2(&actions, trace[1], kTraceDescriptor);
        }
        // Its own process group, so that helpers it starts end with it.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        started = monotonicNs();
        const int result =
            posix_spawnp(&m_pid, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (traced) {
            ::close(trace[1]);
            m_trace = trace[0];
        }
        if (result != 0) {
            m_pid = -1;
            throw std::runtime_error("cannot start " + arguments[0]);
        }
    }
    ~CLaunch() {
        if (m_trace >= 0) {
            ::close(m_trace);
        }
        if (m_pid <= 0) {
            return;
        }
        ::kill(-m_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(-m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
        ::kill(-m_pid, SIGKILL);
    }
    CLaunch(const CLaunch&) = delete;
    CLaunch& operator=(const CLaunch&) = delete;

    pid_t pid() const { return m_pid; }
    bool exited() {
        int status = 0;
        return ::waitpid(m_pid, &status, WNOHANG) == m_pid;
    }

    // Reads the trace lines that come within the patience; each is kept with its milliseconds
    // from the start. False when the trace has ended.
    bool pollTrace(std::chrono::milliseconds patience) {
        if (m_trace < 0) {
            return false;
        }
        pollfd poller{m_trace, POLLIN, 0};
        if (::poll(&poller, 1, static_cast<int>(patience.count())) <= 0) {
            return true;
        }
        char buffer[4096];
        const ssize_t count = ::read(m_trace, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        m_pending.append(buffer, static_cast<std::size_t>(count));
        for (std::size_t newline; (newline = m_pending.find('\n')) != std::string::npos;) {
            const std::string line = m_pending.substr(0, newline);
            m_pending.erase(0, newline + 1);
            const std::size_t space = line.find(' ');
            if (space != std::string::npos) {
                traceLines.emplace_back((std::stoll(line) - started) / 1e6, line.substr(space + 1));
            }
        }
        return true;
    }

    // Milliseconds from the start to the first trace line holding the text, if it came.
    std::optional<double> traceTime(const char* wanted) const {
        for (const auto& [ms, text] : traceLines) {
            if (text.find(wanted) != std::string::npos) {
                return ms;
            }
        }
        return std::nullopt;
    }

    // Milliseconds from the start to the trace line, when it comes in time.
    std::optional<double> waitForTrace(const char* wanted, std::chrono::milliseconds patience) {
        const std::int64_t end = monotonicNs() + patience.count() * 1000000LL;
        while (monotonicNs() < end) {
            if (const std::optional<double> found = traceTime(wanted)) {
                return found;
            }
            if (!pollTrace(50ms)) {
                return std::nullopt;
            }
        }
        return traceTime(wanted);
    }

    // Resident memory of the process in KiB (VmRSS), 0 when it cannot be read.
    long residentKiB() const {
        std::ifstream in("/proc/" + std::to_string(m_pid) + "/status");
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("VmRSS:")) {
                return std::stol(line.substr(6));
            }
        }
        return 0;
    }

    std::vector<std::pair<double, std::string>> traceLines;

    // Milliseconds from the start to the first visible window, when it comes in time.
    std::optional<double> waitForWindow(std::chrono::milliseconds patience) {
        const std::int64_t end = monotonicNs() + patience.count() * 1000000LL;
        while (monotonicNs() < end && !exited()) {
            if (hasVisibleWindow(m_pid)) {
                return (monotonicNs() - started) / 1e6;
            }
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }

    // User and system CPU time of the process in seconds.
    double cpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(m_pid) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), {});
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::vector<std::string> values;
        for (std::string value; fields >> value;) {
            values.push_back(value);
        }
        // After the name: state is field 3, utime 14 and stime 15.
        if (values.size() < 13) {
            return 0;
        }
        return (std::stod(values[11]) + std::stod(values[12])) /
               static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    std::int64_t started = 0;

private:
    pid_t m_pid = -1;
    int m_trace = -1;
    std::string m_pending;
};

struct SContender {
    std::string name;
    std::vector<std::string> arguments;
    bool traced;
    // Where its output goes, for a look when a launch fails.
    fs::path output;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One launch's marks in milliseconds from the start, and its resident memory.
struct SMarks {
    std::optional<double> window;
    std::optional<double> splashGone;
    std::optional<double> startPage;
    long residentKiB = 0;
    std::vector<std::pair<double, std::string>> traceLines;
    // Up: the first window came, and the start page's paint when the program is traced.
    bool up(bool traced) const { return window && (!traced || startPage); }
};

// One launch: its first mapped window, for the traced program the start page's paint, then
// the resident memory once the start has settled.
SMarks launchOnce(const SContender& contender, const std::vector<std::string>& settings) {
    CLaunch launch(contender.arguments, settings, contender.traced, contender.output);
    SMarks marks;
    const std::int64_t end = monotonicNs() + std::chrono::nanoseconds(kLaunchPatience).count();
    while (monotonicNs() < end && !launch.exited()) {
        if (!marks.window && hasVisibleWindow(launch.pid())) {
            marks.window = (monotonicNs() - launch.started) / 1e6;
        }
        if (contender.traced) {
            launch.pollTrace(marks.window ? 50ms : 2ms);
            marks.startPage = launch.traceTime(kPaintedTrace);
        } else {
            std::this_thread::sleep_for(5ms);
        }
        if (marks.up(contender.traced)) {
            break;
        }
    }
    if (!marks.up(contender.traced)) {
        return marks;
    }
    // The splash may still fade over a start page that is ready: its end is awaited (a build
    // that ends it before the start writes no trace of it).
    const std::int64_t splashPatience = monotonicNs() + std::chrono::nanoseconds(3s).count();
    while (contender.traced && !launch.traceTime(kSplashGoneTrace) &&
           monotonicNs() < splashPatience && launch.pollTrace(50ms)) {
    }
    std::this_thread::sleep_for(kMemorySettle);
    marks.residentKiB = launch.residentKiB();
    if (contender.traced) {
        while (launch.pollTrace(0ms) && launch.traceLines.size() > marks.traceLines.size()) {
            marks.traceLines = launch.traceLines;
        }
        marks.traceLines = launch.traceLines;
        marks.splashGone = launch.traceTime(kSplashGoneTrace);
    }
    return marks;
}

// A launch tried once more when it fails; retries counts the second tries.
SMarks launchWithRetry(const SContender& contender, const std::vector<std::string>& settings,
                       int& retries) {
    SMarks first = launchOnce(contender, settings);
    if (first.up(contender.traced)) {
        return first;
    }
    ++retries;
    return launchOnce(contender, settings);
}

// The share of a core in percent used over the idle span once the program is up.
std::optional<double> idleCpu(const SContender& contender,
                              const std::vector<std::string>& settings) {
    CLaunch launch(contender.arguments, settings, contender.traced, contender.output);
    const std::optional<double> ready = contender.traced
                                            ? launch.waitForTrace(kPaintedTrace, kLaunchPatience)
                                            : launch.waitForWindow(kLaunchPatience);
    if (!ready) {
        return std::nullopt;
    }
    std::this_thread::sleep_for(kIdleSettle);
    const double before = launch.cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kIdleSpan);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (launch.exited()) {
        return std::nullopt;
    }
    return (launch.cpuSeconds() - before) / seconds * 100;
}

template <class Get>
double medianOf(const std::vector<SMarks>& runs, Get get) {
    std::vector<double> values;
    for (const SMarks& run : runs) {
        values.push_back(get(run));
    }
    return median(values);
}

const char* verdict(bool met) {
    return met ? "met" : "NOT met";
}

}  // namespace

int main() {
    if (std::getenv("DISPLAY") == nullptr) {
        std::printf("launch benchmark skipped: no X display (make bench runs it under xvfb-run)\n");
        return 0;
    }
    for (const char* tool : {"xdotool", "xfburn", "brasero"}) {
        if (!onPath(tool)) {
            std::printf("launch benchmark skipped: %s is not installed (make bench-deps)\n", tool);
            return 0;
        }
    }
    const fs::path folder = TW_LAUNCH_BENCH_FOLDER;
    fs::create_directories(folder / "home" / ".config");
    fs::create_directories(folder / "run");
    fs::permissions(folder / "run", fs::perms::owner_all);
    const std::string home = (folder / "home").string();
    const std::vector<std::string> settings = {
        "HOME=" + home,
        "XDG_CONFIG_HOME=" + home + "/.config",
        "XDG_CACHE_HOME=" + home + "/.cache",
        "XDG_DATA_HOME=" + home + "/.local/share",
        "XDG_RUNTIME_DIR=" + (folder / "run").string(),
        "LD_PRELOAD=" + std::string(TW_LAUNCH_TRACE_SHIM),
        "TW_LAUNCH_TRACE_FD=" + std::to_string(kTraceDescriptor),
        // They are GTK programs: none looks for an accessibility bus that a bare X server
        // does not have (the search costs each a varying wait).
        "NO_AT_BRIDGE=1",
    };
    const SContender suite{"tarnwellapp", {TW_LAUNCH_PROGRAM}, true, folder / "tarnwellapp.log"};
    const SContender xfburn{"xfburn", {"xfburn"}, false, folder / "xfburn.log"};
    const SContender brasero{"brasero", {"brasero"}, false, folder / "brasero.log"};
    // TW_LAUNCH_BASELINE_PROGRAM names an earlier build of the program: its launches take
    // their turns with the others, so that a change is measured under the same load.
    const char* const baselineProgram = std::getenv("TW_LAUNCH_BASELINE_PROGRAM");
    const SContender baseline{"baseline tarnwellapp",
                              {baselineProgram != nullptr ? baselineProgram : ""},
                              true,
                              folder / "baseline.log"};
    std::vector<const SContender*> contenders = {&suite, &xfburn, &brasero};
    if (baselineProgram != nullptr) {
        contenders.push_back(&baseline);
    }
    const std::size_t count = contenders.size();
    for (const SContender* contender : contenders) {
        fs::remove(contender->output);
        // A warm-up run each.
        if (!launchOnce(*contender, settings).up(contender->traced)) {
            std::printf("launch benchmark failed: %s did not come up (see %s)\n",
                        contender->name.c_str(), contender->output.c_str());
            return 1;
        }
    }
    std::vector<std::vector<SMarks>> runs(count);
    std::vector<int> retries(count);
    for (int run = 0; run < kRuns; ++run) {
        for (std::size_t i = 0; i < count; ++i) {
            SMarks marks = launchWithRetry(*contenders[i], settings, retries[i]);
            if (!marks.up(contenders[i]->traced)) {
                std::printf("launch benchmark failed in run %d: %s did not come up (see %s)\n",
                            run + 1, contenders[i]->name.c_str(), contenders[i]->output.c_str());
                return 1;
            }
            runs[i].push_back(std::move(marks));
        }
    }
    const auto window = [](const SMarks& m) { return *m.window; };
    const auto rss = [](const SMarks& m) { return m.residentKiB / 1024.0; };
    const double ourWindow = medianOf(runs[0], window);
    const double ourPage = medianOf(runs[0], [](const SMarks& m) { return *m.startPage; });
    const double ourSplashGone =
        medianOf(runs[0], [](const SMarks& m) { return m.splashGone.value_or(0); });
    const double ourRss = medianOf(runs[0], rss);
    const double xfburnWindow = medianOf(runs[1], window);
    const double braseroWindow = medianOf(runs[2], window);
    const double braseroRss = medianOf(runs[2], rss);
    // The splash's showing: 32 fade steps of 60 ms, which outlast its display time of 1500 ms.
    constexpr double kDisplayMs = 1500;
    constexpr double kFadeMs = 32 * 60;
    std::printf("launch with no drives, median of %d warm runs each, in turn\n", kRuns);
    std::printf("  %-58s %8.1f ms\n",
                "tarnwellapp to its first mapped window (the splash):", ourWindow);
    std::printf("  %-58s %8.1f ms\n", "xfburn to its first mapped window:", xfburnWindow);
    std::printf("  %-58s %8.1f ms\n", "brasero to its first mapped window:", braseroWindow);
    std::printf("  first window tarnwellapp / xfburn: %.2f (goal at most 1.00: %s)\n",
                ourWindow / xfburnWindow, verdict(ourWindow <= xfburnWindow));
    std::printf("  %-58s %8.1f ms\n",
                "tarnwellapp to the splash's end (\"splash gone\"):", ourSplashGone);
    std::printf("  %-58s %8.1f ms\n", "tarnwellapp to its start page's first full paint:", ourPage);
    // The start page is seen once it is painted and the splash above it has gone.
    const double ourVisible = medianOf(
        runs[0], [](const SMarks& m) { return std::max(*m.startPage, m.splashGone.value_or(0)); });
    std::printf("  %-58s %8.1f ms\n",
                "tarnwellapp to its start page seen (painted, splash gone):", ourVisible);
    std::printf(
        "  start page seen at most %.0f ms (the display time of 1500 ms + 200 ms) after "
        "the start: %s\n",
        kDisplayMs + 200, verdict(ourVisible <= kDisplayMs + 200));
    std::printf(
        "  start page seen at most %.0f ms (the fade's 32 steps of 60 ms + 200 ms) after "
        "the splash appeared: %s (%.1f ms)\n",
        kFadeMs + 200, verdict(ourVisible - ourWindow <= kFadeMs + 200), ourVisible - ourWindow);
    std::printf("  %-58s %8.1f MiB\n", "tarnwellapp resident 1 s after the start page:", ourRss);
    std::printf("  %-58s %8.1f MiB\n", "brasero resident 1 s after its first window:", braseroRss);
    std::printf("  resident tarnwellapp / brasero: %.2f (goal at most 2.00: %s)\n",
                ourRss / braseroRss, verdict(ourRss <= 2 * braseroRss));
    if (baselineProgram != nullptr) {
        std::printf(
            "  baseline: first window %.1f ms, splash's end %.1f ms, start page %.1f ms, "
            "resident %.1f MiB\n",
            medianOf(runs[3], window),
            medianOf(runs[3], [](const SMarks& m) { return m.splashGone.value_or(0); }),
            medianOf(runs[3], [](const SMarks& m) { return *m.startPage; }),
            medianOf(runs[3], rss));
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (retries[i] > 0) {
            std::printf("  launches tried again: %s %d\n", contenders[i]->name.c_str(), retries[i]);
        }
    }
    for (std::size_t i = 0; i < count; i += 3) {
        std::printf("trace of %s's last run (ms from the start):\n", contenders[i]->name.c_str());
        for (const auto& [ms, text] : runs[i].back().traceLines) {
            const std::size_t comment = text.find("c=");
            std::printf("  %8.1f  %s\n", ms,
                        (comment != std::string::npos ? text.substr(comment + 2) : text).c_str());
        }
    }

    const std::optional<double> ourIdle = idleCpu(suite, settings);
    const std::optional<double> peerIdle = idleCpu(xfburn, settings);
    std::printf("idle CPU over %lld s with the window up (share of one core)\n",
                static_cast<long long>(kIdleSpan.count()));
    if (ourIdle) {
        std::printf("  tarnwellapp: %.2f %% (goal at most 0.50 %%: %s)\n", *ourIdle,
                    verdict(*ourIdle <= 0.5));
    } else {
        std::printf("  tarnwellapp: not measured (it ended or showed nothing)\n");
    }
    if (peerIdle) {
        std::printf("  xfburn:      %.2f %%\n", *peerIdle);
    } else {
        std::printf("  xfburn:      not measured\n");
    }
    return 0;
}
