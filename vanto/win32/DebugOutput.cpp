#include "vanto/win32/DebugOutput.h"

#include <syslog.h>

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
    std::string line = text.isNull() ? std::string() : text.toStdString();
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    ::syslog(LOG_DEBUG, "%s", line.c_str());
}

void setDebugOutputHandler(std::function<void(const String&)> newHandler) {
    std::lock_guard lock(handlerLock());
    handler() = std::move(newHandler);
}

}  // namespace vanto::win32
