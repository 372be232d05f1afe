#include "vanto/win32/System.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/SystemErrors.h"
#include "vanto/win32/FileSystem.h"
#include "vanto/win32/SleepInhibitor.h"

namespace vanto {

void TGlobalObjectCreator<ISystem>::create(P<ISystem>& out) {
    out = newObject<win32::CSystem>();
}

}  // namespace vanto

namespace vanto::win32 {
namespace {

// Asks the loop for a tick when actions were queued from outside a tick. An id of the
// application range, far from the ids that others post to the message window.
constexpr std::uint32_t kSystemWakeMessage = 0xBFFF;

// Gives a held lock back for the life of the scope and takes it again on the way out, also
// when an exception passes.
class CScopedUnlock {
public:
    explicit CScopedUnlock(IMutex* mutex) : m_mutex(mutex) { m_mutex->unlock(); }
    ~CScopedUnlock() { m_mutex->lock(); }
    CScopedUnlock(const CScopedUnlock&) = delete;
    CScopedUnlock& operator=(const CScopedUnlock&) = delete;

private:
    IMutex* m_mutex;
};

// Counts a running tick for the life of the scope.
class CTickScope {
public:
    explicit CTickScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~CTickScope() { --m_depth; }
    CTickScope(const CTickScope&) = delete;
    CTickScope& operator=(const CTickScope&) = delete;

private:
    int& m_depth;
};

// The path of the program file, read into a buffer that grows until the path fits; the null
// text when the system does not tell it.
String programFilePath() {
    std::vector<char> buffer(1000);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return String(null);
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return String::fromUTF8(buffer.data(), static_cast<std::int32_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::int32_t timerPeriodOfInterval(std::int32_t workerInterval) {
    if (workerInterval == 0) {
        return 100;
    }
    if (workerInterval >= 1 && workerInterval <= 19) {
        return 20;
    }
    return workerInterval;
}

// Hears the system's own wake message on the message window.
class CSystem::CWakeListener : public CObject, public CMessageWindow::IMessageListener {
public:
    explicit CWakeListener(CSystem* system) : m_system(system) {}
    void onMessage(std::uint32_t message, std::uintptr_t, std::intptr_t) override {
        if (message == kSystemWakeMessage) {
            m_system->onWake();
        }
    }

private:
    CSystem* m_system;
};

CSystem::CSystem()
    : m_pathes(globalObject<IPathes>()),
      m_lock(createMutex()),
      m_lineSeparator("\n"),
      m_localFileSystem(newObject<CFileSystem>()),
      m_sleepInhibitor(std::make_unique<CSleepInhibitor>()) {
    m_wakeListener = newObject<CWakeListener>(this);
    createMessageWindow();
    std::srand(static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count()));
    const String program = programFilePath();
    if (!program.isNull()) {
        m_applicationUri = getUriFromPath(program);
    }
}

CSystem::~CSystem() {
    {
        CScopedLock lock(m_lock);
        if (m_timer) {
            m_timer->stop();
            m_timer->removeListener(this);
            m_timer = nullptr;
        }
        while (workers().getCount() > 0) {
            const PFrail<IWorker> first = workers().get(0);
            if (!first) {
                break;
            }
            CWorkerManager::removeWorker(first.get());
        }
        while (m_workLoopListeners.getCount() > 0) {
            const PFrail<IWorkLoopListener> first = m_workLoopListeners.get(0);
            if (!first) {
                break;
            }
            m_workLoopListeners.remove(first.get());
        }
    }
    m_localFileSystem = nullptr;
    m_idleSignal.disconnectAll();
    m_applicationUri = nullptr;
    m_tempFiles.clear();
    m_actionQueue.clear();
    m_subSystems.clear();
    releaseMessageWindow();
}

void CSystem::createMessageWindow() {
    m_messageWindow = newObject<CMessageWindow>(0);
    m_messageWindow->addMessageListener(m_wakeListener.get());
    m_timer = newObject<CWindowTimer>(m_messageWindow->getHandle(), 0);
    m_timer->addListener(this);
    m_timer->setInterval(timerPeriodOfInterval(CWorkerManager::getInterval()));
    m_timer->start();
}

void CSystem::releaseMessageWindow() {
    if (m_timer) {
        m_timer->stop();
        m_timer->removeListener(this);
        m_timer = nullptr;
    }
    if (m_messageWindow) {
        m_messageWindow->removeMessageListener(m_wakeListener.get());
        m_messageWindow = nullptr;
    }
    m_wakePosted = false;  // a pending wake went with the window
}

// Worker manager role, under the lock.

void CSystem::doWork() {
    CScopedLock lock(m_lock);
    const CTickScope tick(m_tickDepth);
    TFrailArray<IWorker>& list = workers();
    for (std::int32_t i = list.getCount() - 1; i >= 0; --i) {
        if (i >= list.getCount()) {
            continue;  // workers were removed during the pass
        }
        const PFrail<IWorker> worker = list.get(i);
        if (worker) {
            const CScopedUnlock unlocked(m_lock.get());
            worker->doWork();
        }
    }
    std::int32_t handled = 0;
    {
        // A tick of this timer that fell due meanwhile is not started inside this one: a tick
        // slower than its period would nest without end.
        const WindowHandle ownTimer = m_timer ? m_timer->getHandle() : 0;
        const CScopedUnlock unlocked(m_lock.get());
        Message message;
        while (peekMessage(message, 0, 0, 0, true)) {
            if (message.window == ownTimer && message.message == kTimerMessage) {
                continue;
            }
            handlePending(message);
            ++handled;
        }
    }
    // Actions queued while these run are run in the same tick, round after round; a tick
    // that would never end leaves the rest to the next one.
    for (int round = 0; round < kMaxActionRounds && !m_actionQueue.empty(); ++round) {
        for (std::size_t inRound = m_actionQueue.size(); inRound > 0 && !m_actionQueue.empty();
             --inRound) {
            const P<IAction> action = std::move(m_actionQueue.front());
            m_actionQueue.pop_front();
            {
                const CScopedUnlock unlocked(m_lock.get());
                action->execute();
            }
            ++handled;
        }
    }
    if (!m_actionQueue.empty()) {
        requestWake();
    }
    if (handled > 0) {
        m_idleSignal.fire();
    }
}

std::int32_t CSystem::getInterval() {
    CScopedLock lock(m_lock);
    return CWorkerManager::getInterval();
}

void CSystem::addManager(IWorkerManager* manager) {
    CScopedLock lock(m_lock);
    CWorkerManager::addManager(manager);
}

void CSystem::removeManager(IWorkerManager* manager) {
    CScopedLock lock(m_lock);
    CWorkerManager::removeManager(manager);
}

void CSystem::addWorker(IWorker* worker) {
    CScopedLock lock(m_lock);
    CWorkerManager::addWorker(worker);
}

void CSystem::addOwnedWorker(IWorker* worker) {
    CScopedLock lock(m_lock);
    CWorkerManager::addOwnedWorker(worker);
}

void CSystem::removeWorker(IWorker* worker) {
    CScopedLock lock(m_lock);
    CWorkerManager::removeWorker(worker);
}

void CSystem::workerChanged(IWorker* worker) {
    CScopedLock lock(m_lock);
    CWorkerManager::workerChanged(worker);
}

void CSystem::recalculateInterval() {
    CScopedLock lock(m_lock);
    CWorkerManager::recalculateInterval();
    updateTimerPeriod();
}

void CSystem::updateTimerPeriod() {
    if (!m_timer) {
        return;
    }
    const std::int32_t period = timerPeriodOfInterval(CWorkerManager::getInterval());
    // A restart delays the next tick by a full period: only a new period restarts the timer.
    if (period != m_timer->getInterval()) {
        m_timer->setInterval(period);
    }
}

// Sub-systems.

CSystem::SubSystemPartition* CSystem::findPartition(const String& type) {
    for (SubSystemPartition& partition : m_subSystems) {
        if (partition.type.isNull()
                ? type.isNull()
                : !type.isNull() && partition.type->equalsIgnoreCase(*type, 0, -1)) {
            return &partition;
        }
    }
    return nullptr;
}

void CSystem::addSubSystem(const String& type, IBase* object) {
    CScopedLock lock(m_lock);
    SubSystemPartition* partition = findPartition(type);
    if (!partition) {
        m_subSystems.push_back(SubSystemPartition{type, CArray::create(10)});
        partition = &m_subSystems.back();
    }
    partition->objects->add(object);
}

bool CSystem::removeSubSystem(const String& type, IBase* object) {
    CScopedLock lock(m_lock);
    SubSystemPartition* partition = findPartition(type);
    return partition && partition->objects->remove(object);
}

P<IEnum> CSystem::getSubSystems(const String& type) {
    CScopedLock lock(m_lock);
    // A copy: the caller reads it without the lock while other threads may register.
    const P<IArray> snapshot = CArray::create(10);
    if (const SubSystemPartition* partition = findPartition(type)) {
        snapshot->addAll(*partition->objects);
    }
    return snapshot->createEnum();
}

P<IBase> CSystem::findSubSystem(const String& type) {
    CScopedLock lock(m_lock);
    const SubSystemPartition* partition = findPartition(type);
    if (!partition || partition->objects->isEmpty()) {
        return nullptr;
    }
    return P<IBase>(partition->objects->get(0));
}

P<IBase> CSystem::getSubSystem(const String& type) {
    P<IBase> found = findSubSystem(type);
    if (!found) {
        throw CNoSuchObjectError(lookupText(String("vanto.win32.CSystem.NoSuchSubSystem"),
                                            String("No sub system of type %TYPE% was found."))
                                     .replaceAll(String("%TYPE%"), type));
    }
    return found;
}

P<IURI> CSystem::getApplicationUri() {
    return m_applicationUri;
}

String CSystem::getLineSeparator() {
    return m_lineSeparator;
}

String CSystem::getLocalPath(const IURI& uri, bool keepNonFileUris) {
    return m_pathes->uriToPath(uri, keepNonFileUris);
}

P<IURI> CSystem::getUriFromPath(const String& path) {
    return m_pathes->pathToUri(path);
}

bool CSystem::isRelativePath(const String& path) {
    return m_pathes->isRelativePath(path);
}

// The loop.

bool CSystem::blockingStep() {
    Message message;
    const int result = getMessage(message, 0);
    if (result != -1) {
        if (handleMessage(message)) {
            return true;
        }
        dispatchMessage(message);
    }
    if (result == 0) {
        quit();
    }
    return result != -1;
}

bool CSystem::pendingStep() {
    Message message;
    if (!peekMessage(message, 0, 0, 0, true)) {
        return false;
    }
    handlePending(message);
    return true;
}

void CSystem::handlePending(const Message& message) {
    if (message.message == kQuitMessage) {
        quit();
    }
    if (!handleMessage(message)) {
        dispatchMessage(message);
    }
}

void CSystem::runIdleListeners() {
    m_idleSignal.fire();
    for (std::int32_t i = 0; i < m_workLoopListeners.getCount(); ++i) {
        if (const PFrail<IWorkLoopListener> listener = m_workLoopListeners.get(i)) {
            listener->onIdle();
        }
    }
}

void CSystem::run() {
    CScopedLock lock(m_lock);
    while (!m_quitRequested) {
        const bool blocking = !m_idleSignal.hasConnections() && m_workLoopListeners.getCount() == 0;
        const CScopedUnlock unlocked(m_lock.get());
        if (blocking) {
            blockingStep();
        } else {
            if (!pendingStep()) {
                {
                    CScopedLock idle(m_lock);
                    runIdleListeners();
                }
                blockingStep();
            }
        }
    }
}

void CSystem::processNextMessage() {
    blockingStep();
}

bool CSystem::processPendingMessage() {
    CScopedLock lock(m_lock);
    return pendingStep();
}

void CSystem::invokeLater(IAction* action) {
    if (!action) {
        return;
    }
    CScopedLock lock(m_lock);
    m_actionQueue.push_back(P<IAction>(action));
    requestWake();
}

void CSystem::requestWake() {
    if (!m_wakePosted && m_messageWindow) {
        m_wakePosted = m_messageWindow->postMessage(kSystemWakeMessage, 0, 0);
    }
}

void CSystem::onWake() {
    {
        CScopedLock lock(m_lock);
        m_wakePosted = false;
        // Inside a tick the queued actions run in that tick.
        if (m_tickDepth > 0 || m_actionQueue.empty()) {
            return;
        }
    }
    doWork();
}

void CSystem::onTimer(CWindowTimer* /*timer*/) {
    doWork();
}

void CSystem::quit() {
    CScopedLock lock(m_lock);
    m_quitRequested = true;
    if (m_messageWindow) {
        m_messageWindow->postMessage(kSystemQuitMessage, 0, 0);
    }
}

bool CSystem::isQuitRequested() {
    CScopedLock lock(m_lock);
    return m_quitRequested;
}

void CSystem::setResultCode(std::int32_t code) {
    CScopedLock lock(m_lock);
    m_resultCode = code;
}

std::int32_t CSystem::getResultCode() {
    CScopedLock lock(m_lock);
    return m_resultCode;
}

void CSystem::setMessageWindowEnabled(bool enabled) {
    CScopedLock lock(m_lock);
    releaseMessageWindow();
    m_messageWindowEnabled = enabled;
    if (enabled) {
        createMessageWindow();
        if (!m_actionQueue.empty()) {
            requestWake();
        }
    }
}

std::int32_t CSystem::getTimerPeriod() {
    CScopedLock lock(m_lock);
    return m_timer ? m_timer->getInterval() : 0;
}

WindowHandle CSystem::getMessageWindowHandle() {
    CScopedLock lock(m_lock);
    return m_messageWindow ? m_messageWindow->getHandle() : 0;
}

void CSystem::addWorkLoopListener(IWorkLoopListener* listener) {
    m_workLoopListeners.add(listener, false);
}

void CSystem::addOwnedWorkLoopListener(IWorkLoopListener* listener) {
    m_workLoopListeners.add(listener, true);
}

bool CSystem::removeWorkLoopListener(IWorkLoopListener* listener) {
    return m_workLoopListeners.remove(listener);
}

// Message handlers.

bool CSystem::handleMessage(const Message& message) {
    for (std::int32_t i = m_messageHandlers.getCount() - 1; i >= 0; --i) {
        if (i >= m_messageHandlers.getCount()) {
            continue;
        }
        if (const PFrail<IWin32SystemMessageHandler> handler = m_messageHandlers.get(i)) {
            if (handler->handleMessage(message)) {
                return true;
            }
        }
    }
    return false;
}

void CSystem::addMessageHandler(IWin32SystemMessageHandler* handler) {
    m_messageHandlers.add(handler, false);
}

bool CSystem::removeMessageHandler(IWin32SystemMessageHandler* handler) {
    return m_messageHandlers.remove(handler);
}

}  // namespace vanto::win32
