#include "vanto/win32/DebugOutput.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace vanto::win32 {
namespace {

std::mutex& handlerLock() {
    static std::mutex lock;
    return lock;
}

std::function<void(const String&)>& handler() {
    static std::function<void(const String&)> current;
    return current;
}

// Whether handler() is set, read without its lock.
std::atomic<bool>& handlerSet() {
    static std::atomic<bool> set{false};
    return set;
}

// Whether a system logger takes lines at /dev/log. Without one the C library would open a
// socket and try to connect for every line it is given; a busy tracer (the synchronisation
// traces every file) would pay that each time. So the socket is tried once, and while nobody
// listens again at most once a second; lines in between are dropped, as a debugger's output
// is when no debugger is attached.
bool systemLogListening() {
    static std::atomic<bool> listening{false};
    static std::atomic<std::int64_t> nextProbe{0};
    if (listening.load(std::memory_order_relaxed)) {
        return true;
    }
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    std::int64_t due = nextProbe.load(std::memory_order_relaxed);
    if (now < due || !nextProbe.compare_exchange_strong(due, now + 1000)) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    constexpr char kPath[] = "/dev/log";
    std::memcpy(address.sun_path, kPath, sizeof kPath);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (connected) {
        // The library's own connection is made now and kept for the lines to come.
        ::openlog(nullptr, LOG_NDELAY, LOG_USER);
        listening.store(true, std::memory_order_relaxed);
    }
    return connected;
}

}  // namespace

void outputDebugString(const String& text) {
    std::function<void(const String&)> current;
    {
        std::lock_guard lock(handlerLock());
        current = handler();
    }
    if (current) {
        current(text);
        return;
    }
    if (!systemLogListening()) {
        return;
    }
    std::string line = text.isNull() ? std::string() : text.toStdString();
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    ::syslog(LOG_DEBUG, "%s", line.c_str());
}

bool isDebugOutputTaken() {
    return handlerSet().load(std::memory_order_acquire) || systemLogListening();
}

void setDebugOutputHandler(std::function<void(const String&)> newHandler) {
    std::lock_guard lock(handlerLock());
    handler() = std::move(newHandler);
    handlerSet().store(static_cast<bool>(handler()), std::memory_order_release);
}

}  // namespace vanto::win32
