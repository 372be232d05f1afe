/*
 * Keeps the machine awake through helper programs: with kContinuous a request replaces the child
 * process that stands for the lock, without it a program is started once and not tracked. The
 * mutex guards m_holder for the whole of a request, the start check included, so isHolding and the
 * destructor wait until a running request is done.
 */
#include "vanto/win32/SleepInhibitor.h"

#include <chrono>
#include <thread>
#include <utility>

#include "vanto/core/Exception.h"
#include "vanto/win32/DesktopOpen.h"
#include "vanto/win32/Process.h"

namespace vanto::win32 {
namespace {

// Starts a program found in PATH; null when there is none or it cannot be started.
P<IProcess> startProgram(const std::string& name, const char* arguments) {
    const std::string path = findProgram(name);
    if (path.empty()) {
        return nullptr;
    }
    // A failed start becomes null, so callers test one result for both a missing program and one
    // that would not run.
    try {
        return newObject<CProcess>(String::fromUTF8(path.c_str()), String(arguments), String(null),
                                   IProcess::kPriorityNormal);
    } catch (const CException&) {
        return nullptr;
    }
}

}  // namespace

CSleepInhibitor::CSleepInhibitor(std::string inhibitProgram, std::string resetProgram)
    : m_inhibitProgram(std::move(inhibitProgram)), m_resetProgram(std::move(resetProgram)) {}

CSleepInhibitor::~CSleepInhibitor() {
    std::lock_guard lock(m_mutex);
    endHolder();
}

// The caller holds m_mutex. Without a holder this does nothing.
void CSleepInhibitor::endHolder() {
    if (m_holder) {
        m_holder->terminate(1000);
        m_holder = nullptr;
    }
}

bool CSleepInhibitor::isHolding() {
    std::lock_guard lock(m_mutex);
    return m_holder && !m_holder->hasExited();
}

bool CSleepInhibitor::request(std::uint32_t flags) {
    std::lock_guard lock(m_mutex);
    if ((flags & kContinuous) == 0) {
        if (flags & kDisplay) {
            return startProgram(m_resetProgram, "reset") != nullptr;
        }
        return (flags & kSystem) == 0;
    }
    // The earlier holder ends before the new one starts, so a failed start leaves no lock at all.
    endHolder();
    // kSystem is tested first: flags 14 (8 + 4 + 2) give "sleep:idle", which includes the
    // display's "idle".
    const char* what = (flags & kSystem)    ? "--what=sleep:idle"
                       : (flags & kDisplay) ? "--what=idle"
                                            : nullptr;
    if (!what) {
        return true;
    }
    const std::string arguments = std::string(what) +
                                  " --who=tarnwell --why=\"Work in progress\" --mode=block "
                                  "sleep infinity";
    P<IProcess> holder = startProgram(m_inhibitProgram, arguments.c_str());
    if (!holder) {
        return false;
    }
    // A holder that could not take the lock ends at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(kStartCheckMs));
    // m_holder is still null here, so a failed request leaves nothing to end later.
    if (holder->hasExited()) {
        return false;
    }
    m_holder = std::move(holder);
    return true;
}

}  // namespace vanto::win32
