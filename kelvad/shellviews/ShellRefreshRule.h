#pragma once
// When the shell file list refreshes after its folder changed: the watch timer ticks every
// 500 ms; a change is taken at most once per 4,000 ms, and a change that comes sooner is
// remembered and taken on the first tick after those 4,000 ms.

#include <cstdint>
#include <functional>

class CShellRefreshRule {
public:
    static constexpr int kTimerId = 19;
    static constexpr int kTickMs = 500;
    static constexpr std::uint64_t kMinIntervalMs = 4000;

    // The time of the last refresh (a full reload counts as one); clears a pending refresh.
    void Reset(std::uint64_t nowMs);
    // One tick at the time given: true when the list is to refresh now. The notification is
    // asked (without waiting) only when no refresh is pending.
    bool Tick(std::uint64_t nowMs, const std::function<bool()>& isSignalled);
    bool IsPending() const { return m_pending; }

private:
    std::uint64_t m_lastRefreshMs = 0;
    bool m_pending = false;
};
