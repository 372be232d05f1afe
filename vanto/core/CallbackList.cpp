#include "vanto/core/CallbackList.h"

#include <atomic>

namespace vanto {

std::int32_t nextCallbackId() {
    static std::atomic<std::int32_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace vanto
