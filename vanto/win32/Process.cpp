#include "vanto/win32/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// This header of the C library lacks the C linkage block in some versions.
extern "C" {
#include <sys/pidfd.h>
}

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "vanto/core/Errors.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/Thread.h"
#include "vanto/core/URI.h"
#include "vanto/win32/CommandLine.h"
#include "vanto/win32/Win32Error.h"

extern char** environ;

namespace vanto::win32 {
namespace {

struct PriorityNice {
    std::int32_t level;
    int nice;
};

// The nice values of the thread priorities idle, below normal, normal, above normal, highest
// and time critical.
constexpr PriorityNice kPriorityNice[] = {
    {IProcess::kPriorityIdle, 19},  {IProcess::kPriorityBelowNormal, 5},
    {IProcess::kPriorityNormal, 0}, {IProcess::kPriorityAboveNormal, -5},
    {IProcess::kPriorityHigh, -10}, {IProcess::kPriorityRealtime, -20},
};

std::string utf8Of(const std::u16string& text) {
    return String(text.data(), static_cast<std::int32_t>(text.size())).toStdString();
}

String startFailureMessage(const String& programPath) {
    return lookupText(String("vanto.win32.CProcess.CreateProcessFailed"),
                      String("Error executing file '%FILE%': '%ERRORDESC%'."))
        .replaceAll(String("%FILE%"), programPath);
}

bool hasZero(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

// Owns the spawn attributes and file actions for one start.
class CSpawnSetup {
public:
    CSpawnSetup() {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    ~CSpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    CSpawnSetup(const CSpawnSetup&) = delete;
    CSpawnSetup& operator=(const CSpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Sets the nice value of every thread of the process; false when one of them refused.
bool setNiceOfProcess(pid_t pid, int nice) {
    bool allSet = ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), nice) == 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        const std::string name = task.path().filename().string();
        const pid_t tid = static_cast<pid_t>(std::stol(name));
        if (tid != pid && ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) != 0 &&
            errno != ESRCH) {
            allSet = false;  // a thread that ended meanwhile needs nothing
        }
    }
    return allSet;
}

std::int32_t exitCodeOf(const siginfo_t& info) {
    if (info.si_code == CLD_EXITED) {
        return info.si_status;
    }
    return CProcess::kSignalExitCodeBase + info.si_status;  // killed or dumped by a signal
}

}  // namespace

int niceValueOfProcessPriority(std::int32_t level) {
    for (const PriorityNice& entry : kPriorityNice) {
        if (entry.level == level) {
            return entry.nice;
        }
    }
    return 0;
}

std::int32_t processPriorityOfNiceValue(int nice) {
    for (const PriorityNice& entry : kPriorityNice) {
        if (entry.nice == nice) {
            return entry.level;
        }
    }
    return 0;
}

CProcess::CProcess(const String& programPath, const String& arguments, const String& workingFolder,
                   std::int32_t priority, const std::vector<int>& childDescriptors) {
    spawn(programPath, arguments, workingFolder, childDescriptors);
    // A child at a priority its parent may not give keeps the parent's, as a thread does.
    setNiceOfProcess(m_pid, niceValueOfProcessPriority(priority));
    try {
        startWatcher();
    } catch (...) {
        // Nobody could learn of the child's end: it does not stay behind unwatched.
        ::pidfd_send_signal(m_pidfd, SIGKILL, nullptr, 0);
        collect(true);
        ::close(m_pidfd);
        throw;
    }
}

CProcess::~CProcess() {
    exitListeners.clear();
    if (m_pidfd >= 0) {
        ::close(m_pidfd);
    }
}

void CProcess::spawn(const String& programPath, const String& arguments,
                     const String& workingFolder, const std::vector<int>& childDescriptors) {
    const String message = startFailureMessage(programPath);
    const std::string program = programPath.toStdString();
    const std::string folder = workingFolder.isNull() ? std::string() : workingFolder.toStdString();
    if (program.empty() || hasZero(program) || hasZero(folder)) {
        throwWin32Error(kErrorInvalidName, message);
    }
    if (!workingFolder.isNull()) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            throwWin32Error(kErrorDirectory, message);
        }
    }

    std::vector<std::string> argumentTexts{program};
    if (!arguments.isNull()) {
        for (const std::u16string& argument : splitArguments(arguments.toStdU16String())) {
            argumentTexts.push_back(utf8Of(argument));
        }
    }
    std::vector<char*> argv;
    for (std::string& text : argumentTexts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    // Copies of the handed descriptors above every target number, so that placing one never
    // overwrites another that is still to be placed.
    const int firstChildDescriptor = STDERR_FILENO + 1;
    const int targetEnd = firstChildDescriptor + static_cast<int>(childDescriptors.size());
    std::vector<int> copies;
    struct CopiesCloser {
        std::vector<int>& fds;
        ~CopiesCloser() {
            for (const int fd : fds) {
                ::close(fd);
            }
        }
    } closeCopies{copies};
    for (const int fd : childDescriptors) {
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, targetEnd);
        if (copy < 0) {
            throwErrnoError(errno, message);
        }
        copies.push_back(copy);
    }

    CSpawnSetup setup;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        ::posix_spawn_file_actions_adddup2(&setup.actions, copies[i],
                                           firstChildDescriptor + static_cast<int>(i));
    }
    ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, targetEnd);
    if (!workingFolder.isNull()) {
        ::posix_spawn_file_actions_addchdir_np(&setup.actions, folder.c_str());
    }
    sigset_t noSignals;
    sigset_t allSignals;
    ::sigemptyset(&noSignals);
    ::sigfillset(&allSignals);
    ::posix_spawnattr_setsigmask(&setup.attributes, &noSignals);
    ::posix_spawnattr_setsigdefault(&setup.attributes, &allSignals);
    ::posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int result = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes,
                                     argv.data(), environ);
    if (result != 0) {
        throwErrnoError(result, message);
    }
    // Only this process reaps the child, so its id cannot name another process yet.
    const int pidfd = ::pidfd_open(pid, 0);
    if (pidfd < 0) {
        const int error = errno;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        throwErrnoError(error, message);
    }
    m_pid = pid;
    m_pidfd = pidfd;
}

void CProcess::startWatcher() {
    // The watcher's reference keeps this object alive until the listeners were called.
    createThroughThreadManager(
        MethodCallback{PFrail<IBase>(static_cast<IBase*>(this), true), [this] { watch(); }});
}

void CProcess::watch() {
    waitForEnd(-1);
    collect(true);
    try {
        exitListeners.callAll(this);
    } catch (...) {
        // A failing listener (an empty one raises std::bad_function_call) ends the calls; it
        // must not end the program from this thread.
    }
}

bool CProcess::waitForEnd(std::int32_t timeoutMs) {
    pollfd watched{m_pidfd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&watched, 1, timeoutMs < 0 ? -1 : timeoutMs);
        if (ready >= 0) {
            return ready > 0;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

bool CProcess::collect(bool wait) {
    std::lock_guard lock(m_mutex);
    if (m_reaped) {
        return true;
    }
    siginfo_t info{};
    if (::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(m_pidfd), &info,
                 WEXITED | (wait ? 0 : WNOHANG)) != 0) {
        // Reaped elsewhere (SIGCHLD ignored by the program): ended, the code is lost.
        if (errno == ECHILD) {
            m_reaped = true;
        }
        return m_reaped;
    }
    if (info.si_pid == 0) {
        return false;  // still running
    }
    m_exitCode = exitCodeOf(info);
    m_reaped = true;
    return true;
}

std::int32_t CProcess::getProcessId() {
    return m_pidfd >= 0 ? static_cast<std::int32_t>(m_pid) : -1;
}

bool CProcess::hasExited() {
    return collect(false);
}

std::int32_t CProcess::getExitCode() {
    collect(false);
    std::lock_guard lock(m_mutex);
    return m_exitCode;
}

std::uint32_t CProcess::terminate(std::int32_t timeoutMs) {
    {
        std::lock_guard lock(m_mutex);
        // The descriptor names this child even after its end, so the signal never reaches
        // another process; a child that has already ended needs nothing.
        if (!m_reaped && ::pidfd_send_signal(m_pidfd, SIGKILL, nullptr, 0) != 0 && errno != ESRCH) {
            throwErrnoError(errno, String("Error terminating process"));
        }
    }
    if (!waitForEnd(timeoutMs)) {
        return kWaitTimedOut;
    }
    collect(true);
    return kWaitEnded;
}

bool CProcess::setPriority(std::int32_t level) {
    std::lock_guard lock(m_mutex);
    if (m_reaped) {
        return false;  // the id may name another process now
    }
    return setNiceOfProcess(m_pid, niceValueOfProcessPriority(level));
}

std::int32_t CProcess::getPriority() {
    std::lock_guard lock(m_mutex);
    errno = 0;
    const int nice = m_reaped ? -1 : ::getpriority(PRIO_PROCESS, static_cast<id_t>(m_pid));
    if (m_reaped || (nice == -1 && errno != 0)) {
        throw CError(String("getProcessPriority failed. Maybe the process isn't running anymore?"),
                     String("CProcess"));
    }
    return processPriorityOfNiceValue(nice);
}

P<IProcess> CProcessFactory::tryCreateProcess(const P<IURI>& program, const String& arguments,
                                              PFrail<IURI> workingFolder, PFrail<IBase> extra,
                                              std::int32_t priority) {
    if (!program || !isLocalFileURI(*program)) {
        return nullptr;
    }
    const String folder =
        workingFolder ? nativePathOfURI(*workingFolder.get(), false) : String(null);
    std::vector<int> descriptors;
    if (auto* const handed = dynamic_cast<IChildDescriptors*>(extra.get())) {
        descriptors = handed->getChildDescriptors();
    }
    return newObject<CProcess>(nativePathOfURI(*program, false), arguments, folder, priority,
                               descriptors);
}

P<IProcess> CProcessFactory::createProcess(const P<IURI>& program, const String& arguments,
                                           PFrail<IURI> workingFolder, PFrail<IBase> extra,
                                           std::int32_t priority) {
    P<IProcess> process =
        tryCreateProcess(program, arguments, std::move(workingFolder), std::move(extra), priority);
    if (!process) {
        throw CURITypeNotSupportedError(program.get());
    }
    return process;
}

}  // namespace vanto::win32
