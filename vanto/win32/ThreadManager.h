#pragma once

#include <atomic>
#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Signal.h"
#include "vanto/core/Thread.h"
#include "vanto/core/ThreadLocalStorage.h"

namespace vanto::win32 {

class CThreadManager : public CObject, public IThreadManager {
public:
    P<IThread> createThread(const MethodCallback& start) override;
    void yield(bool oneMillisecond) override;
    void sleep(std::uint32_t milliseconds) override;
    std::uint64_t getCurrentThreadId() override;
    bool isMainThread() override;
};

// A running thread. It holds a reference to itself until its entry has returned, so a
// thread whose creator drops its reference still runs to its end. When the entry has returned
// the thread's per-thread values are freed, before join sees the end.
class CThreadImpl : public CObject, public IThread {
public:
    explicit CThreadImpl(const MethodCallback& start);

    bool join(std::int32_t timeoutMs) override;
    void setPriority(std::int32_t level) override;

    // The kernel id of the thread.
    std::uint64_t getThreadId() const { return m_threadId.load(); }

private:
    void run();

    P<CThreadLocalStorageManager> m_tlsManager;  // outlives the thread
    P<ISignal> m_finished;
    MethodCallback m_start;
    std::atomic<std::uint64_t> m_threadId{0};
};

// The nice value that stands for a priority level of IThread::setPriority.
int niceValueOfPriority(std::int32_t level);

}  // namespace vanto::win32
