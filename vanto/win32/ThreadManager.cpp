#include "vanto/win32/ThreadManager.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/win32/AlertableCalls.h"
#include "vanto/win32/SignalStack.h"

namespace vanto {

void TGlobalObjectCreator<IThreadManager>::create(P<IThreadManager>& out) {
    out = newObject<win32::CThreadManager>();
}

}  // namespace vanto

namespace vanto::win32 {

P<IThread> CThreadManager::createThread(const MethodCallback& start) {
    return newObject<CThreadImpl>(start);
}

void CThreadManager::yield(bool oneMillisecond) {
    alertableWait(oneMillisecond ? 1 : 0);
}

void CThreadManager::sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint64_t CThreadManager::getCurrentThreadId() {
    return currentThreadId();
}

bool CThreadManager::isMainThread() {
    // The main thread's kernel id is the process id.
    return currentThreadId() == static_cast<std::uint64_t>(::getpid());
}

CThreadImpl::CThreadImpl(const MethodCallback& start)
    : m_tlsManager(globalObject<CThreadLocalStorageManager>()),
      m_finished(createSignal()),
      m_start(start) {
    m_finished->reset();
    CScopedLock init(getInitMutex());
    addRef();  // the thread's own reference, dropped when its entry has returned
    try {
        std::thread(&CThreadImpl::run, this).detach();
    } catch (const std::system_error& error) {
        release();
        throw CError(String("Error creating thread (") + String(error.what()) + String(")."));
    }
    // The id is known once the thread has started.
    m_threadId.wait(0);
}

void CThreadImpl::run() {
    m_threadId.store(currentThreadId());
    m_threadId.notify_all();
    // A fatal-signal handler still runs when this thread used up its stack.
    ensureSignalStack();
    ensureAlertableQueue();
    m_start.entry();
    m_tlsManager->removeThread(CThreadLocalStorageManager::kCallingThread);
    m_finished->set();
    release();
}

bool CThreadImpl::join(std::int32_t timeoutMs) {
    if (timeoutMs == 0) {
        return m_finished->waitFor(-1);
    }
    if (!m_finished->waitFor(static_cast<std::int64_t>(timeoutMs))) {
        throw CError(String("timeout for thread join reached"));
    }
    return true;
}

int niceValueOfPriority(std::int32_t level) {
    static constexpr int kNice[] = {19, 10, 5, 0, -5, -10, -20};
    return (level >= 0 && level <= 6) ? kNice[level] : 0;
}

void CThreadImpl::setPriority(std::int32_t level) {
    if (m_finished->isSet()) {
        return;  // the thread has ended; its id may already name another thread
    }
    const auto tid = static_cast<id_t>(m_threadId.load());
    const int nice = niceValueOfPriority(level);
    if (::setpriority(PRIO_PROCESS, tid, nice) == 0) {
        return;
    }
    // Lowering a nice value needs a privilege that a desktop user lacks: the thread then
    // keeps the lowest nice value it may take, its current one.
    if (errno == EACCES || errno == EPERM) {
        return;
    }
    throw CError(String("Error setting thread priority"));
}

}  // namespace vanto::win32
