/*
 * Decides on each timer tick whether a folder change is shown now or held back.
 */
#include "kelvad/shellviews/ShellRefreshRule.h"

void CShellRefreshRule::Reset(std::uint64_t nowMs) {
    m_lastRefreshMs = nowMs;
    m_pending = false;
}

bool CShellRefreshRule::Tick(std::uint64_t nowMs, const std::function<bool()>& isSignalled) {
    if (!m_pending && !isSignalled()) {
        return false;
    }
    // After Reset(0), a change at 1000 is held as pending; the tick at 4000 passes, since 4000 - 0
    // >= 4000.
    if (nowMs - m_lastRefreshMs >= kMinIntervalMs) {
        Reset(nowMs);
        return true;
    }
    m_pending = true;
    return false;
}
