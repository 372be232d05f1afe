#include "vanto/win32/Service.h"

#include <string>

#include "vanto/win32/DebugOutput.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {
namespace {

void debugLine(const std::string& text) {
    outputDebugString(String::fromUTF8Bytes(text));
}

}  // namespace

CService::CService(const String& name) : m_name(name) {}

bool CService::openManager() {
    // No service control manager runs on this computer, so there is never a manager or a
    // service handle to open.
    m_lastError = kErrorNotSupported;
    return false;
}

std::int32_t CService::GetRealServiceState(std::uintptr_t, bool, std::int32_t) {
    // Every handle is invalid: none can be opened here.
    m_lastError = kErrorInvalidHandle;
    debugLine("CService::GetRealServiceState -> invalid service handle\n");
    return kNoState;
}

bool CService::openService() {
    openManager();
    // The message names Start also when Stop is the caller.
    debugLine("CService::Start -> OpenSCManager failed (" + std::to_string(m_lastError) + ")\n");
    return false;
}

std::int32_t CService::getState(bool, std::int32_t) {
    openManager();
    debugLine("CService::getState -> OpenSCManager failed (" + std::to_string(m_lastError) + ")\n");
    return kNoState;
}

std::int32_t CService::isRunning() {
    const std::int32_t state = getState(false, kWaitMs);
    if (state == kNoState) {
        return kNoAnswer;
    }
    return state == kStopped ? kNo : kYes;
}

std::int32_t CService::isStopped() {
    const std::int32_t state = getState(false, kWaitMs);
    if (state == kNoState) {
        return kNoAnswer;
    }
    return state == kStopped ? kYes : kNo;
}

bool CService::Start() {
    const std::int32_t state = getState(true, kWaitMs);
    if (state == kRunning) {
        return true;
    }
    if (state == kPaused && !Stop()) {
        return false;
    }
    return openService();
}

bool CService::Stop() {
    if (getState(true, kWaitMs) == kStopped) {
        return true;
    }
    return openService();
}

}  // namespace vanto::win32
