// Preloaded into the program the launch benchmark starts: the system log calls through which the
// program's debugging channel writes are caught and handed to the benchmark, each line with the
// monotonic time it was written at, on the descriptor named by TW_LAUNCH_TRACE_FD. Nothing
// reaches the machine's system log while it is loaded. The program writes to the system log
// only while a logger listens at /dev/log: the shim answers that one connection as the logger.
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int traceDescriptor() {
    static const int descriptor = [] {
        const char* text = std::getenv("TW_LAUNCH_TRACE_FD");
        return text != nullptr ? std::atoi(text) : -1;
    }();
    return descriptor;
}

void emit(const char* format, va_list arguments) {
    const int descriptor = traceDescriptor();
    if (descriptor < 0) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[4096];
    int length = std::snprintf(line, sizeof line, "%lld ",
                               static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (length < 0) {
        return;
    }
    const int text = std::vsnprintf(line + length, sizeof line - length - 1, format, arguments);
    if (text < 0) {
        return;
    }
    length = std::min<int>(length + text, sizeof line - 2);
    line[length++] = '\n';
    // One write per line: lines of different threads do not mix below the pipe's atomic size.
    [[maybe_unused]] const ssize_t written = ::write(descriptor, line, length);
}

}  // namespace

extern "C" {

void vsyslog(int, const char* format, va_list arguments) {
    emit(format, arguments);
}

void syslog(int, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    emit(format, arguments);
    va_end(arguments);
}

void __vsyslog_chk(int, int, const char* format, va_list arguments) {
    emit(format, arguments);
}

void __syslog_chk(int, int, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    emit(format, arguments);
    va_end(arguments);
}

int connect(int descriptor, const sockaddr* address, socklen_t length) {
    if (address != nullptr && address->sa_family == AF_UNIX &&
        length > static_cast<socklen_t>(offsetof(sockaddr_un, sun_path)) &&
        std::strcmp(reinterpret_cast<const sockaddr_un*>(address)->sun_path, "/dev/log") == 0) {
        return 0;
    }
    using Connect = int (*)(int, const sockaddr*, socklen_t);
    static const auto next = reinterpret_cast<Connect>(::dlsym(RTLD_NEXT, "connect"));
    return next(descriptor, address, length);
}

}  // extern "C"
