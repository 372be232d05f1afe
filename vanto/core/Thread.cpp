#include "vanto/core/Thread.h"

#include <atomic>

namespace vanto {
namespace {

std::atomic<ThreadEndHandler> gThreadEndHandler{nullptr};

}  // namespace

P<IThreadManager>& getThreadManager() {
    return globalObject<IThreadManager>();
}

P<IThread> createThroughThreadManager(const MethodCallback& start) {
    const P<IThreadManager> manager = getThreadManager();
    return manager->createThread(start);
}

void setThreadEndHandler(ThreadEndHandler handler) {
    gThreadEndHandler.store(handler, std::memory_order_release);
}

void runThreadEndHandler() {
    if (const ThreadEndHandler handler = gThreadEndHandler.load(std::memory_order_acquire)) {
        handler();
    }
}

}  // namespace vanto
