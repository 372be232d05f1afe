#include "vanto/win32/AlertableCalls.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace vanto::win32 {
namespace {

struct CallQueue {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::function<void()>> calls;
};

struct Directory {
    std::mutex mutex;
    std::map<std::uint64_t, std::shared_ptr<CallQueue>> queues;
};

Directory& directory() {
    // Never destroyed: threads may still end while the process exits.
    static Directory* const instance = new Directory;
    return *instance;
}

// Registers the thread's queue on first use and removes it when the thread ends.
struct ThreadQueue {
    ThreadQueue() : id(currentThreadId()), queue(std::make_shared<CallQueue>()) {
        Directory& dir = directory();
        std::lock_guard lock(dir.mutex);
        dir.queues[id] = queue;
    }
    ~ThreadQueue() {
        Directory& dir = directory();
        std::lock_guard lock(dir.mutex);
        dir.queues.erase(id);
    }
    std::uint64_t id;
    std::shared_ptr<CallQueue> queue;
};

CallQueue& ownQueue() {
    thread_local ThreadQueue threadQueue;
    return *threadQueue.queue;
}

}  // namespace

std::uint64_t currentThreadId() {
    thread_local const std::uint64_t id = static_cast<std::uint64_t>(::syscall(SYS_gettid));
    return id;
}

void ensureAlertableQueue() {
    ownQueue();
}

bool queueAlertableCall(std::uint64_t threadId, std::function<void()> call) {
    std::shared_ptr<CallQueue> queue;
    {
        Directory& dir = directory();
        std::lock_guard lock(dir.mutex);
        const auto found = dir.queues.find(threadId);
        if (found == dir.queues.end()) {
            return false;
        }
        queue = found->second;
    }
    {
        std::lock_guard lock(queue->mutex);
        queue->calls.push_back(std::move(call));
    }
    queue->arrived.notify_one();
    return true;
}

int alertableWait(std::uint32_t milliseconds) {
    CallQueue& queue = ownQueue();
    std::deque<std::function<void()>> due;
    {
        std::unique_lock lock(queue.mutex);
        if (queue.calls.empty() && milliseconds == 0) {
            lock.unlock();
            std::this_thread::yield();
            return 0;
        }
        queue.arrived.wait_for(lock, std::chrono::milliseconds(milliseconds),
                               [&] { return !queue.calls.empty(); });
        due.swap(queue.calls);
    }
    for (auto& call : due) {
        call();
    }
    return static_cast<int>(due.size());
}

}  // namespace vanto::win32
