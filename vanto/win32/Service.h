#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

// One system service, looked at and controlled by its name. Results are booleans or states;
// nothing is raised; the code of the last failure is kept. Each step writes one line to the
// debugging output (DebugOutput.h).
class IWin32Service : public virtual IBase {
public:
    // States: 1 stopped, 2 start pending, 3 stop pending, 4 running, 5 continue pending,
    // 6 pause pending, 7 paused; 0 no state (a failure).
    static constexpr std::int32_t kNoState = 0;
    static constexpr std::int32_t kStopped = 1;
    static constexpr std::int32_t kRunning = 4;
    static constexpr std::int32_t kPaused = 7;
    // The three-valued answers of isRunning and isStopped.
    static constexpr std::int32_t kNoAnswer = 0;
    static constexpr std::int32_t kYes = 1;
    static constexpr std::int32_t kNo = 2;

    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    virtual std::int32_t getState(bool wait, std::int32_t timeoutMs) = 0;
    virtual std::int32_t isRunning() = 0;
    virtual std::int32_t isStopped() = 0;
    virtual std::uint32_t getLastError() = 0;
};

// The service object. This computer has no service control manager of that kind: opening it
// fails with kErrorNotSupported, so every question answers 0 (no state, no answer), Start and
// Stop answer false, and the last error holds that code. The debugging lines name each
// failure as they would where a manager exists.
class CService : public CObject, public IWin32Service {
public:
    static constexpr std::int32_t kWaitMs = 30000;
    static constexpr std::int32_t kMinimumWaitMs = 1000;

    explicit CService(const String& name);

    bool Start() override;
    bool Stop() override;
    std::int32_t getState(bool wait, std::int32_t timeoutMs) override;
    std::int32_t isRunning() override;
    std::int32_t isStopped() override;
    std::uint32_t getLastError() override { return m_lastError; }

    // The state of an open service handle, waiting while it is pending unless noWait. There
    // are no service handles here: a handle is always invalid (ERROR_INVALID_HANDLE, 0).
    std::int32_t GetRealServiceState(std::uintptr_t handle, bool noWait, std::int32_t timeoutMs);
    // Opens the manager and the service with full access; false on failure.
    bool openService();

    const String& getName() const { return m_name; }

private:
    // The manager of the computer; false when there is none, with the last error set.
    bool openManager();

    String m_name;
    std::uint32_t m_lastError = 0;
};

}  // namespace vanto::win32
