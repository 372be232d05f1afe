#include "vanto/win32/Signal.h"

#include <chrono>
#include <cstdint>

namespace vanto {

void TGlobalObjectCreator<ISignalFactory>::create(P<ISignalFactory>& out) {
    out = newObject<win32::CSignalFactory>();
}

}  // namespace vanto

namespace vanto::win32 {

P<ISignal> CSignalFactory::createSignal() {
    return newObject<CSignalImpl>();
}

void CSignalImpl::set() {
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

void CSignalImpl::reset() {
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool CSignalImpl::waitFor(std::int64_t timeoutMs) {
    // Only the low 32 bits count; all of them set means no limit.
    const auto milliseconds = static_cast<std::uint32_t>(timeoutMs);
    std::unique_lock lock(m_mutex);
    if (milliseconds == 0) {
        // A look without waiting: no trip through the condition's timed wait.
        return m_set;
    }
    if (milliseconds == UINT32_MAX) {
        m_changed.wait(lock, [this] { return m_set; });
        return true;
    }
    return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                              [this] { return m_set; });
}

}  // namespace vanto::win32
