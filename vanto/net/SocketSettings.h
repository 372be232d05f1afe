#pragma once

#include <atomic>
#include <cstdint>

namespace vanto::net {

// The time-outs every socket connection of the process obeys: a connect must finish within
// the connect time-out, and a read or write that moves no byte for the idle time-out fails
// with the time-out error (10060). A stalled server would otherwise hold its caller for ever.
// Any thread; a change applies to the next wait.
class SocketSettings {
public:
    static constexpr std::int32_t kDefaultConnectTimeoutMs = 30000;
    static constexpr std::int32_t kDefaultIdleTimeoutMs = 60000;

    static std::int32_t connectTimeoutMs() { return s_connectTimeoutMs.load(); }
    static void setConnectTimeoutMs(std::int32_t ms) { s_connectTimeoutMs.store(ms); }
    static std::int32_t idleTimeoutMs() { return s_idleTimeoutMs.load(); }
    static void setIdleTimeoutMs(std::int32_t ms) { s_idleTimeoutMs.store(ms); }

private:
    static inline std::atomic<std::int32_t> s_connectTimeoutMs{kDefaultConnectTimeoutMs};
    static inline std::atomic<std::int32_t> s_idleTimeoutMs{kDefaultIdleTimeoutMs};
};

}  // namespace vanto::net
