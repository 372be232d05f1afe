#include "vanto/win32/AlertableCalls.h"

#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace vanto::win32 {
namespace {

struct CallQueue {
    ~CallQueue() {
        if (wakeFd >= 0) {
            ::close(wakeFd);
        }
    }

    // Takes what the wake descriptor counted; the queue's mutex is held.
    void drainWakeLocked() const {
        if (wakeFd >= 0) {
            eventfd_t count = 0;
            ::eventfd_read(wakeFd, &count);
        }
    }

    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::function<void()>> calls;
    int wakeFd = -1;  // made on request; counts while calls are queued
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
        if (queue->wakeFd >= 0) {
            ::eventfd_write(queue->wakeFd, 1);
        }
    }
    queue->arrived.notify_one();
    return true;
}

namespace {

// Runs the calls taken from the queue. When one throws, the calls behind it go back to the
// front of the queue for the next wait, and the error passes on.
int runCalls(CallQueue& queue, std::deque<std::function<void()>>& due) {
    int run = 0;
    while (!due.empty()) {
        const std::function<void()> call = std::move(due.front());
        due.pop_front();
        try {
            ++run;
            call();
        } catch (...) {
            std::lock_guard lock(queue.mutex);
            queue.calls.insert(queue.calls.begin(), std::make_move_iterator(due.begin()),
                               std::make_move_iterator(due.end()));
            if (!queue.calls.empty() && queue.wakeFd >= 0) {
                ::eventfd_write(queue.wakeFd, 1);
            }
            throw;
        }
    }
    return run;
}

}  // namespace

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
        queue.drainWakeLocked();
    }
    return runCalls(queue, due);
}

int alertableCallsDescriptor() {
    CallQueue& queue = ownQueue();
    std::lock_guard lock(queue.mutex);
    if (queue.wakeFd < 0) {
        queue.wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (queue.wakeFd >= 0 && !queue.calls.empty()) {
            ::eventfd_write(queue.wakeFd, 1);
        }
    }
    return queue.wakeFd;
}

int runAlertableCalls() {
    CallQueue& queue = ownQueue();
    std::deque<std::function<void()>> due;
    {
        std::lock_guard lock(queue.mutex);
        due.swap(queue.calls);
        queue.drainWakeLocked();
    }
    return runCalls(queue, due);
}

}  // namespace vanto::win32
