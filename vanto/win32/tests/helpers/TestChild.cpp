// The child program of the process tests. The first argument selects what it does:
//   args <file> [arguments...]   writes each further argument, each followed by a zero byte
//   exit <code>                  ends with the code
//   wait <flag file> <code>      waits until the flag file exists, then ends with the code
//   sleep                        waits until it is killed
//   cwd <file>                   writes its working folder
//   fds <file>                   writes the numbers of the descriptors it was started with,
//                                one per line
//   tag <count>                  writes its number into each of the descriptors 3, 4, ...
//                                up to 3 + count - 1
//   signals <file>               writes "blocked" or "clear" and "SIGPIPE default" or
//                                "SIGPIPE changed", one per line
//   threads <flag file>          starts two more threads, creates the flag file, then waits
//                                until it is killed

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

[[noreturn]] void waitForever() {
    for (;;) {
        ::pause();
    }
}

int writeArguments(int argc, char** argv) {
    std::ofstream out(argv[2], std::ios::binary);
    for (int i = 3; i < argc; ++i) {
        out << argv[i] << '\0';
    }
    return out ? 0 : 1;
}

int waitForFlag(const char* flag, int code) {
    while (::access(flag, F_OK) != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return code;
}

int writeWorkingFolder(const char* file) {
    char folder[4096];
    if (::getcwd(folder, sizeof folder) == nullptr) {
        return 1;
    }
    std::ofstream out(file, std::ios::binary);
    out << folder;
    return out ? 0 : 1;
}

int writeDescriptors(const char* file) {
    const int out = ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    DIR* folder = ::opendir("/proc/self/fd");
    if (out < 0 || folder == nullptr) {
        return 1;
    }
    std::string list;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        const int fd = std::atoi(name.c_str());
        if (name != "." && name != ".." && fd != out && fd != ::dirfd(folder)) {
            list += name + "\n";
        }
    }
    ::closedir(folder);
    const bool written =
        ::write(out, list.data(), list.size()) == static_cast<ssize_t>(list.size());
    ::close(out);
    return written ? 0 : 1;
}

int writeSignals(const char* file) {
    sigset_t blocked;
    ::sigprocmask(SIG_BLOCK, nullptr, &blocked);
    bool anyBlocked = false;
    for (int sig = 1; sig < NSIG; ++sig) {
        anyBlocked = anyBlocked || ::sigismember(&blocked, sig) == 1;
    }
    struct sigaction pipeAction {};
    ::sigaction(SIGPIPE, nullptr, &pipeAction);
    std::ofstream out(file, std::ios::binary);
    out << (anyBlocked ? "blocked" : "clear") << '\n'
        << (pipeAction.sa_handler == SIG_DFL ? "SIGPIPE default" : "SIGPIPE changed") << '\n';
    return out ? 0 : 1;
}

[[noreturn]] void startThreads(const char* flag) {
    std::thread(waitForever).detach();
    std::thread(waitForever).detach();
    std::ofstream(flag) << "ready";
    waitForever();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "args" && argc > 2) {
        return writeArguments(argc, argv);
    }
    if (mode == "exit" && argc > 2) {
        return std::atoi(argv[2]);
    }
    if (mode == "wait" && argc > 3) {
        return waitForFlag(argv[2], std::atoi(argv[3]));
    }
    if (mode == "sleep") {
        waitForever();
    }
    if (mode == "cwd" && argc > 2) {
        return writeWorkingFolder(argv[2]);
    }
    if (mode == "fds" && argc > 2) {
        return writeDescriptors(argv[2]);
    }
    if (mode == "tag" && argc > 2) {
        for (int fd = 3; fd < 3 + std::atoi(argv[2]); ++fd) {
            const std::string number = std::to_string(fd);
            if (::write(fd, number.data(), number.size()) != static_cast<ssize_t>(number.size())) {
                return 1;
            }
        }
        return 0;
    }
    if (mode == "signals" && argc > 2) {
        return writeSignals(argv[2]);
    }
    if (mode == "threads" && argc > 2) {
        startThreads(argv[2]);
    }
    return 100;
}
