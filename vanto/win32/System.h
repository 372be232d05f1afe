#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "vanto/core/Action.h"
#include "vanto/core/Array.h"
#include "vanto/core/FrailArray.h"
#include "vanto/core/IdleSignal.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/System.h"
#include "vanto/core/WorkerManager.h"
#include "vanto/win32/MessageQueue.h"
#include "vanto/win32/MessageWindow.h"
#include "vanto/win32/WindowTimer.h"

namespace vanto::win32 {

// Offered every message the system's loop retrieves, before it is handled; true keeps the
// message from its window.
class IWin32SystemMessageHandler : public virtual IBase {
public:
    virtual bool handleMessage(const Message& message) = 0;
};

// The period of the system's tick for the root worker interval: 100 ms without an interval,
// never shorter than 20 ms.
std::int32_t timerPeriodOfInterval(std::int32_t workerInterval);

// The message that wakes the loop after quit.
inline constexpr std::uint32_t kSystemQuitMessage = 1357;

// The system object of the process, owned by the main thread (the thread that makes it).
//
// The tick: the system's window timer (period from the root worker interval) makes doWork
// run on the main thread: the workers from the last registered to the first, then the
// pending messages, then the queued actions first in first out, then the idle signal when
// the tick found messages or actions. invokeLater wakes the loop for a tick at once.
//
// Another loop on the main thread (a GUI toolkit's) drives the same tick: it sets a wake
// handler with setMessageWakeHandler, and whenever the handler was called or the time that
// timeUntilNextTimer gave has passed, it calls processPendingMessage until that answers
// false. doWork is the tick itself.
//
// The system lock is re-entrant. It is released while a worker, an action or a message
// runs, so that these may call back into the system; it is held while the idle signal and
// the work-loop listeners run.
class CSystem : public CWorkerManager, public ISystem, public CWindowTimer::ITimerListener {
public:
    // An action that queues actions again is run in at most this many rounds of one tick;
    // the rest runs in the next tick.
    static constexpr int kMaxActionRounds = 16;

    CSystem();
    // Queued actions are released without running; the workers are told that the system lets
    // go of them.
    ~CSystem() override;

    // The tick; see above.
    void doWork() override;
    std::int32_t getInterval() override;
    void addManager(IWorkerManager* manager) override;
    void removeManager(IWorkerManager* manager) override;
    void addWorker(IWorker* worker) override;
    void addOwnedWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void workerChanged(IWorker* worker) override;
    // Also sets the tick's period from the new interval.
    void recalculateInterval() override;

    CIdleSignal& getIdleSignal() override { return m_idleSignal; }
    void addSubSystem(const String& type, IBase* object) override;
    bool removeSubSystem(const String& type, IBase* object) override;
    P<IBase> getSubSystem(const String& type) override;
    P<IBase> findSubSystem(const String& type) override;
    P<IEnum> getSubSystems(const String& type) override;
    P<IURI> getApplicationUri() override;
    String getLineSeparator() override;
    void run() override;
    void processNextMessage() override;
    bool processPendingMessage() override;
    void invokeLater(IAction* action) override;
    void quit() override;
    bool isQuitRequested() override;
    void setResultCode(std::int32_t code) override;
    std::int32_t getResultCode() override;
    String getLocalPath(const IURI& uri, bool keepNonFileUris) override;
    P<IURI> getUriFromPath(const String& path) override;
    bool isRelativePath(const String& path) override;
    void setMessageWindowEnabled(bool enabled) override;
    void addWorkLoopListener(IWorkLoopListener* listener) override;
    void addOwnedWorkLoopListener(IWorkLoopListener* listener) override;
    bool removeWorkLoopListener(IWorkLoopListener* listener) override;

    void onTimer(CWindowTimer* timer) override;

    // Offers the message to the handlers, the last added first; true when one consumed it.
    virtual bool handleMessage(const Message& message);
    // Weak entries, changed on the main thread only.
    void addMessageHandler(IWin32SystemMessageHandler* handler);
    bool removeMessageHandler(IWin32SystemMessageHandler* handler);

    // The period of the tick in milliseconds; 0 while the message window is disabled.
    std::int32_t getTimerPeriod();
    // The message window (for the quit and wake messages); 0 while it is disabled.
    WindowHandle getMessageWindowHandle();

private:
    class CWakeListener;
    struct SubSystemPartition {
        String type;
        P<IArray> objects;
    };

    bool blockingStep();
    bool pendingStep();
    void handlePending(const Message& message);
    void runIdleListeners();
    void updateTimerPeriod();
    void requestWake();
    void onWake();
    void createMessageWindow();
    void releaseMessageWindow();
    SubSystemPartition* findPartition(const String& type);

    P<IPathes> m_pathes;
    bool m_messageWindowEnabled = true;
    P<CWindowTimer> m_timer;
    TFrailArray<IWin32SystemMessageHandler> m_messageHandlers;
    TFrailArray<IWorkLoopListener> m_workLoopListeners;
    P<CMessageWindow> m_messageWindow;
    P<CWakeListener> m_wakeListener;
    P<IMutex> m_lock;
    std::vector<SubSystemPartition> m_subSystems;
    bool m_quitRequested = false;
    std::int32_t m_resultCode = 0;
    std::deque<P<IAction>> m_actionQueue;
    P<IURI> m_applicationUri;
    String m_lineSeparator;
    CIdleSignal m_idleSignal;
    int m_tickDepth = 0;        // ticks running on the main thread, nested ones included
    bool m_wakePosted = false;  // a wake message waits in the queue
};

}  // namespace vanto::win32
