// Launch of the suite's main program beside Xfburn's, under the X server of the run (make bench
// runs inside xvfb-run):
// - launch time: from starting the program to the start page's first full paint, which the
//   program reports on its debugging channel as the trace "start page painted"; until the
//   program writes that trace, to its first mapped window. Xfburn's launch ends at its first
//   mapped window. Both windows are looked for with `xdotool search` every 5 ms (its --sync
//   waits in half-second steps). The splash is left out: the program runs from a copy of its
//   resources without the splash picture, and without a picture the splash shows nothing.
//   One warm-up run each, then 10 runs each, alternating; the medians are compared.
// - idle CPU: the share of one core the program's process uses over 30 s once its window is
//   up and nothing happens, from /proc/PID/stat, beside Xfburn's.
// Both programs run with a home and runtime folder of the benchmark's own, kept across runs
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

constexpr int kRuns = 10;
constexpr auto kLaunchPatience = 30s;
constexpr auto kIdleSettle = 3s;
constexpr auto kIdleSpan = 30s;
constexpr char kPaintedTrace[] = "c=start page painted";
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

    // Milliseconds from the start to the trace line, when it comes in time.
    std::optional<double> waitForTrace(const char* wanted, std::chrono::milliseconds patience) {
        const std::int64_t end = monotonicNs() + patience.count() * 1000000LL;
        while (m_trace >= 0 && monotonicNs() < end) {
            pollfd poller{m_trace, POLLIN, 0};
            if (::poll(&poller, 1, 50) <= 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t count = ::read(m_trace, buffer, sizeof buffer);
            if (count <= 0) {
                return std::nullopt;
            }
            m_pending.append(buffer, static_cast<std::size_t>(count));
            for (std::size_t newline; (newline = m_pending.find('\n')) != std::string::npos;) {
                const std::string line = m_pending.substr(0, newline);
                m_pending.erase(0, newline + 1);
                if (line.find(wanted) != std::string::npos) {
                    return (std::stoll(line) - started) / 1e6;
                }
            }
        }
        return std::nullopt;
    }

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

// A copy of the program's install folders in which the program finds its resources without the
// splash picture: its programs hard-linked, its resources linked entry by entry.
fs::path prepareProgramCopy(const fs::path& folder) {
    const fs::path program = TW_LAUNCH_PROGRAM;
    const fs::path resources = TW_LAUNCH_RESOURCES;
    fs::remove_all(folder / "prefix");
    fs::create_directories(folder / "prefix" / "bin");
    for (const auto& entry : fs::directory_iterator(program.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.ends_with("_bench") || name.ends_with("_tests")) {
            continue;
        }
        std::error_code error;
        fs::create_hard_link(entry.path(), folder / "prefix" / "bin" / name, error);
        if (error) {
            fs::copy_file(entry.path(), folder / "prefix" / "bin" / name);
        }
    }
    const fs::path copy = folder / "prefix" / "resources";
    fs::create_directories(copy / "dialogs");
    for (const auto& entry : fs::directory_iterator(resources)) {
        if (entry.path().filename() != "dialogs") {
            fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
        }
    }
    for (const auto& entry : fs::directory_iterator(resources / "dialogs")) {
        if (entry.path().filename() != "mainsplash.png") {
            fs::create_symlink(entry.path(), copy / "dialogs" / entry.path().filename());
        }
    }
    return folder / "prefix" / "bin" / program.filename();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One launch: the time to its ready mark, or none.
std::optional<double> launchOnce(const SContender& contender,
                                 const std::vector<std::string>& settings, bool byTrace) {
    CLaunch launch(contender.arguments, settings, contender.traced, contender.output);
    return byTrace ? launch.waitForTrace(kPaintedTrace, kLaunchPatience)
                   : launch.waitForWindow(kLaunchPatience);
}

// A launch tried once more when it fails; retries counts the second tries.
std::optional<double> launchWithRetry(const SContender& contender,
                                      const std::vector<std::string>& settings, bool byTrace,
                                      int& retries) {
    if (const std::optional<double> first = launchOnce(contender, settings, byTrace)) {
        return first;
    }
    ++retries;
    return launchOnce(contender, settings, byTrace);
}

// The share of a core in percent used over the idle span once the program is up.
std::optional<double> idleCpu(const SContender& contender, const std::vector<std::string>& settings,
                              bool byTrace) {
    CLaunch launch(contender.arguments, settings, contender.traced, contender.output);
    const std::optional<double> ready = byTrace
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

}  // namespace

int main() {
    if (std::getenv("DISPLAY") == nullptr) {
        std::printf("launch benchmark skipped: no X display (make bench runs it under xvfb-run)\n");
        return 0;
    }
    for (const char* tool : {"xdotool", "xfburn"}) {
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
        // Both are GTK programs: neither looks for an accessibility bus that a bare X server
        // does not have (the search costs each a varying wait).
        "NO_AT_BRIDGE=1",
    };
    const SContender suite{
        "tarnwellapp", {prepareProgramCopy(folder).string()}, true, folder / "tarnwellapp.log"};
    const SContender peer{"xfburn", {"xfburn"}, false, folder / "xfburn.log"};
    fs::remove(suite.output);
    fs::remove(peer.output);

    // Warm-up of each, which also tells whether the program writes the paint trace.
    const std::optional<double> probe = launchOnce(suite, settings, true);
    const bool byTrace = probe.has_value();
    const std::string suiteMark =
        byTrace ? "start page's first full paint" : "first mapped window (no paint trace yet)";
    if (!byTrace && !launchOnce(suite, settings, false)) {
        std::printf("launch benchmark failed: tarnwellapp showed no window\n");
        return 1;
    }
    if (!launchOnce(peer, settings, false)) {
        std::printf("launch benchmark failed: xfburn showed no window\n");
        return 1;
    }
    std::vector<double> suiteTimes;
    std::vector<double> peerTimes;
    int suiteRetries = 0;
    int peerRetries = 0;
    for (int run = 0; run < kRuns; ++run) {
        const std::optional<double> ours = launchWithRetry(suite, settings, byTrace, suiteRetries);
        const std::optional<double> theirs = launchWithRetry(peer, settings, false, peerRetries);
        if (!ours || !theirs) {
            std::printf("launch benchmark failed in run %d: %s did not come up (see %s)\n", run + 1,
                        !ours ? "tarnwellapp" : "xfburn", (!ours ? suite : peer).output.c_str());
            return 1;
        }
        suiteTimes.push_back(*ours);
        peerTimes.push_back(*theirs);
    }
    const double ourMedian = median(suiteTimes);
    const double peerMedian = median(peerTimes);
    const double ratio = ourMedian / peerMedian;
    std::printf("launch, median of %d warm runs (splash left out)\n", kRuns);
    const std::string ourLine = "tarnwellapp to its " + suiteMark + ":";
    std::printf("  %-62s %8.1f ms\n", ourLine.c_str(), ourMedian);
    std::printf("  %-62s %8.1f ms\n", "xfburn to its first mapped window:", peerMedian);
    std::printf("  ratio tarnwellapp / xfburn: %.2f (goal at most 1.00: %s)\n", ratio,
                ratio <= 1.0 ? "met" : "NOT met");
    std::printf("  tarnwellapp under 1 s: %s\n", ourMedian < 1000 ? "met" : "NOT met");
    if (suiteRetries + peerRetries > 0) {
        std::printf("  launches tried again: tarnwellapp %d, xfburn %d\n", suiteRetries,
                    peerRetries);
    }

    const std::optional<double> ourIdle = idleCpu(suite, settings, byTrace);
    const std::optional<double> peerIdle = idleCpu(peer, settings, false);
    std::printf("idle CPU over %lld s with the window up (share of one core)\n",
                static_cast<long long>(kIdleSpan.count()));
    if (ourIdle) {
        std::printf("  tarnwellapp: %.2f %% (goal at most 0.50 %%: %s)\n", *ourIdle,
                    *ourIdle <= 0.5 ? "met" : "NOT met");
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
