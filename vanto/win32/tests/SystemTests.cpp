/*
 * Tests the main loop object: its ticks, action queue, message handling, timer period and sub
 * systems. The fixture gives its system a worker with a ten-minute interval, so that ticks come
 * from the test's own calls or from a wake message and not from the timer. Workers, actions,
 * handlers and listeners write short entries into one shared log, and the tests compare the order
 * of the entries. Tests that enter run() keep a watchdog beside it, which ends the loop when the
 * expected event does not come.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/SystemErrors.h"
#include "vanto/core/Timer.h"
#include "vanto/win32/AlertableCalls.h"
#include "vanto/win32/System.h"

namespace vanto::win32 {
namespace {

using namespace std::chrono_literals;

// A log that threads share.
class Log {
public:
    void add(const std::string& entry) {
        std::lock_guard lock(m_mutex);
        // Each entry is followed by a space, which is why the expected texts end in one.
        m_text += entry + " ";
    }
    std::string text() const {
        std::lock_guard lock(m_mutex);
        return m_text;
    }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_text.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::string m_text;
};

class CLogWorker : public CObject, public IWorker {
public:
    CLogWorker(std::string name, std::int32_t interval, Log* log)
        : m_name(std::move(name)), m_interval(interval), m_log(log) {}
    void doWork() override {
        // The log may be null, as for the fixture's pacer, which works without leaving an entry.
        if (m_log) {
            m_log->add("w:" + m_name);
        }
        if (onWork) {
            onWork();
        }
    }
    std::int32_t getInterval() override { return m_interval; }
    void addManager(IWorkerManager*) override {}
    void removeManager(IWorkerManager*) override {}
    // Runs after the log entry and lets a test act in the middle of a tick, for example by
    // removing workers or throwing. It may be replaced between ticks, and an empty one is skipped.
    std::function<void()> onWork;

private:
    std::string m_name;
    std::int32_t m_interval;
    Log* m_log;
};

class CAction : public CObject, public IAction {
public:
    // The optional counter goes up in the destructor, so a test can tell that an action was
    // released even if it never ran.
    explicit CAction(std::function<void()> body, std::atomic<int>* destroyed = nullptr)
        : m_body(std::move(body)), m_destroyed(destroyed) {}
    ~CAction() override {
        if (m_destroyed) {
            ++*m_destroyed;
        }
    }
    void execute() override { m_body(); }

private:
    std::function<void()> m_body;
    std::atomic<int>* m_destroyed;
};

// Callers pass the result's bare pointer to invokeLater, and their own reference ends with that
// statement. From then on the queue's reference is what keeps the action alive.
P<IAction> action(std::function<void()> body) {
    return newObject<CAction>(std::move(body));
}

class CIdleListener : public CObject, public IWorkLoopListener {
public:
    explicit CIdleListener(std::function<void()> body) : m_body(std::move(body)) {}
    void onIdle() override { m_body(); }

private:
    std::function<void()> m_body;
};

class CMessageLog : public CObject, public CMessageWindow::IMessageListener {
public:
    explicit CMessageLog(Log* log) : m_log(log) {}
    void onMessage(std::uint32_t message, std::uintptr_t, std::intptr_t) override {
        m_log->add("m:" + std::to_string(message));
    }

private:
    Log* m_log;
};

class CHandler : public CObject, public IWin32SystemMessageHandler {
public:
    CHandler(std::string name, std::uint32_t consumed, Log* log)
        : m_name(std::move(name)), m_consumed(consumed), m_log(log) {}
    bool handleMessage(const Message& message) override {
        if (message.message < 2000 || message.message > 2999) {
            return false;  // not one of the test's own
        }
        // The entry is written before the decision, so the log also shows the handlers that were
        // asked and declined. Returning true consumes the message: no older handler is asked and
        // the window does not get it.
        m_log->add("h" + m_name + ":" + std::to_string(message.message));
        return message.message == m_consumed;
    }

private:
    std::string m_name;
    std::uint32_t m_consumed;
    Log* m_log;
};

// Calls quit after a long time, so that a test that waits for the loop in vain fails
// instead of hanging.
class Watchdog {
public:
    explicit Watchdog(CSystem* system, std::chrono::seconds limit = 20s) {
        // The thread is started in the constructor's body, when all the members it uses already
        // exist.
        m_thread = std::thread([this, system, limit] {
            std::unique_lock lock(m_mutex);
            // The wait gives false only when the limit has passed and m_stopped is still false.
            // The predicate also covers a stop that was set before the wait began.
            if (!m_done.wait_for(lock, limit, [this] { return m_stopped; })) {
                // Set before quit, so that a test which returns from run() because of the watchdog
                // is sure to see it.
                fired = true;
                system->quit();
            }
        });
    }
    ~Watchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_done.notify_all();
        // The thread uses the mutex and the condition variable, so it has to end before these
        // members are destroyed.
        m_thread.join();
    }
    std::atomic<bool> fired{false};

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_stopped = false;
    std::thread m_thread;
};

class SystemTest : public ::testing::Test {
protected:
    SystemTest() {
        // Keeps the periodic tick away (ten minutes), so that the tests run ticks themselves.
        pacer = newObject<CLogWorker>("pacer", 600000, nullptr);
        system->addWorker(pacer.get());
    }
    ~SystemTest() override {
        system->removeWorker(pacer.get());
        // Nothing of this test stays queued for the next.
        Message message;
        // The last argument takes each message out of the queue, so the loop ends once nothing is
        // left.
        while (peekMessage(message, 0, 0, 0, true)) {
        }
    }

    P<CLogWorker> worker(const char* name, std::int32_t interval = 0) {
        return newObject<CLogWorker>(name, interval, &log);
    }

    // Declared first and therefore destroyed last: workers, handlers and queued actions hold a
    // bare pointer or reference to it.
    Log log;
    P<CSystem> system = newObject<CSystem>();
    P<CLogWorker> pacer;
};

// The process-wide system is made on the main thread before any test runs, with its tick
// turned off: whichever test uses it first (temporary files, favourites), its timer must not
// post messages into the main thread's queue that the other tests look at.
class QuietProcessWideSystem : public ::testing::Environment {
public:
    void SetUp() override { getSystem()->setMessageWindowEnabled(false); }
};
::testing::Environment* const g_quietProcessWideSystem =
    ::testing::AddGlobalTestEnvironment(new QuietProcessWideSystem);

TEST(SystemObject, IsTheProcessWideSystemOfTheMainThread) {
    const P<ISystem> system = getSystem();
    ASSERT_TRUE(system);
    EXPECT_EQ(getSystem().get(), system.get());
    EXPECT_NE(interfaceCast<CSystem>(system), nullptr);
    EXPECT_EQ(system->getLineSeparator().toStdString(), "\n");
    // The shared object's tick is not wanted in the other tests of this thread.
    system->setMessageWindowEnabled(false);
}

TEST_F(SystemTest, ATickRunsWorkersLastToFirstThenMessagesThenActionsThenIdle) {
    P<CLogWorker> a = worker("a");
    P<CLogWorker> b = worker("b");
    // a is added before b, so the pass from last to first has to log b before a.
    system->addWorker(a.get());
    system->addWorker(b.get());
    P<CMessageLog> messages = newObject<CMessageLog>(&log);
    P<CMessageWindow> window = newObject<CMessageWindow>();
    window->addMessageListener(messages.get());
    // Queued before the message and yet logged after it: the log follows the order of the tick's
    // stages, not the order of queueing.
    system->invokeLater(action([&] { log.add("act1"); }).get());
    window->postMessage(2100, 0, 0);
    system->invokeLater(action([&] { log.add("act2"); }).get());
    system->getIdleSignal().connect(nullptr, [&] { log.add("idle"); });

    system->doWork();
    EXPECT_EQ(log.text(), "w:b w:a m:2100 act1 act2 idle ");

    log.clear();
    system->doWork();
    EXPECT_EQ(log.text(), "w:b w:a ") << "nothing to handle: no idle signal";

    window->removeMessageListener(messages.get());
    system->removeWorker(a.get());
    system->removeWorker(b.get());
}

TEST_F(SystemTest, ActionsQueuedByAnActionRunInTheSameTick) {
    // The inner action is queued while the tick is already working through the queue. One doWork
    // call has to pick it up in a further round.
    system->invokeLater(action([&] {
                            log.add("first");
                            system->invokeLater(action([&] { log.add("second"); }).get());
                        }).get());
    system->doWork();
    EXPECT_EQ(log.text(), "first second ");
}

TEST_F(SystemTest, AnActionThatQueuesItselfAgainEndsTheTickAfterBoundedRounds) {
    int runs = 0;
    // Declared apart from its assignment because the action's body refers to this variable when it
    // runs and queues itself through it.
    P<IAction> again;
    again = action([&] {
        ++runs;
        system->invokeLater(again.get());
    });
    system->invokeLater(again.get());
    system->doWork();
    // Each run queues exactly one more action, so the number of runs equals the number of rounds.
    // Without a limit this tick would never end.
    EXPECT_EQ(runs, CSystem::kMaxActionRounds);
    system->doWork();
    EXPECT_EQ(runs, 2 * CSystem::kMaxActionRounds) << "the rest runs in the next tick";
    again = nullptr;  // the queued copy still holds it until the system goes
}

TEST_F(SystemTest, ActionsQueuedFromOtherThreadsRunOnTheMainThreadInOrder) {
    const std::uint64_t mainThread = currentThreadId();
    // Needs no lock: the queueing thread only captures it, and the entries are added by the
    // actions, which run in the tick after that thread was joined.
    std::vector<std::uint64_t> threads;
    std::thread([&] {
        for (int i = 0; i < 3; ++i) {
            // i is captured by value, since the loop variable is gone by the time the action runs.
            system->invokeLater(action([&, i] {
                                    log.add(std::to_string(i));
                                    threads.push_back(currentThreadId());
                                }).get());
        }
    }).join();
    system->doWork();
    EXPECT_EQ(log.text(), "0 1 2 ");
    EXPECT_EQ(threads, (std::vector<std::uint64_t>(3, mainThread)));
}

TEST_F(SystemTest, InvokeLaterFromAnotherThreadWakesTheLoopAtOnce) {
    const Watchdog watchdog(system.get());
    std::thread other([&] {
        // The pause gives run() time to start waiting, so that the action has to wake a loop that
        // is already asleep.
        std::this_thread::sleep_for(30ms);
        system->invokeLater(action([&] { system->quit(); }).get());
    });
    system->run();
    other.join();
    // The next periodic tick is ten minutes away and the watchdog's limit is 20 seconds, so only a
    // wake sent by invokeLater can end the loop in time.
    EXPECT_FALSE(watchdog.fired.load()) << "the action waited for the periodic tick";
    EXPECT_TRUE(system->isQuitRequested());
}

TEST_F(SystemTest, QuitFromAnotherThreadEndsABlockingRun) {
    const Watchdog watchdog(system.get());
    std::thread other([&] {
        std::this_thread::sleep_for(30ms);
        system->quit();
    });
    // quit has to bring the waiting loop back as well as set the flag. With the flag alone the
    // loop would sleep on until the watchdog fires.
    system->run();
    other.join();
    EXPECT_FALSE(watchdog.fired.load());
    system->run();  // the flag stays: a later run returns at once
}

TEST_F(SystemTest, QuitFromAnotherThreadEndsAPollingRunThatTellsItsIdleListeners) {
    const Watchdog watchdog(system.get());
    std::atomic<int> idle{0};
    P<CIdleListener> listener = newObject<CIdleListener>([&] { ++idle; });
    system->addOwnedWorkLoopListener(listener.get());
    std::thread other([&] {
        // Quitting only after the first idle call makes sure that the listener was told while the
        // loop was running.
        while (idle.load() == 0) {
            std::this_thread::sleep_for(5ms);
        }
        system->quit();
    });
    system->run();
    other.join();
    EXPECT_FALSE(watchdog.fired.load());
    EXPECT_GE(idle.load(), 1);
    // The result shows that the listener was still registered after the run. Its body refers to
    // the local counter, so it has to go before the test ends.
    EXPECT_TRUE(system->removeWorkLoopListener(listener.get()));
}

TEST_F(SystemTest, AQuitMessageOfTheThreadEndsRun) {
    const Watchdog watchdog(system.get());
    // A quit message goes to the queue of the thread that posts it. It is posted from an action
    // because actions run on the loop's own thread.
    system->invokeLater(action([] { postQuitMessage(0); }).get());
    system->run();
    EXPECT_FALSE(watchdog.fired.load());
    // The message sets the same flag as a direct call of quit.
    EXPECT_TRUE(system->isQuitRequested());
}

TEST_F(SystemTest, TheLoopsWaitRunsTimerCallbacksOfTheMainThread) {
    const Watchdog watchdog(system.get());
    const P<ITimer> timer = getTimerManager()->createTimer();
    timer->setInterval(20);
    std::uint64_t calledOn = 0;
    // No worker or action is due here, so the loop has to run the callback while it waits. The
    // callback then ends the loop itself.
    timer->callbacks.add([&](ITimer&) {
        calledOn = currentThreadId();
        system->quit();
    });
    timer->start();
    system->run();
    // Stopped before the locals that the callback refers to go out of scope.
    timer->stop();
    EXPECT_FALSE(watchdog.fired.load());
    EXPECT_EQ(calledOn, currentThreadId());
}

TEST_F(SystemTest, TheNewestHandlerIsAskedFirstAndAConsumedMessageIsNotDispatched) {
    // The newer handler consumes 2202 and the older one 2201. So 2202 ends at the newer one, 2201
    // passes it and ends at the older one, and 2203 is declined by both and reaches the window's
    // listener.
    P<CHandler> older = newObject<CHandler>("1", 2201, &log);
    P<CHandler> newer = newObject<CHandler>("2", 2202, &log);
    system->addMessageHandler(older.get());
    system->addMessageHandler(newer.get());
    P<CMessageLog> messages = newObject<CMessageLog>(&log);
    P<CMessageWindow> window = newObject<CMessageWindow>();
    window->addMessageListener(messages.get());
    window->postMessage(2202, 0, 0);
    window->postMessage(2201, 0, 0);
    window->postMessage(2203, 0, 0);
    // Each call handles one message, so three calls are needed for the three posted above.
    EXPECT_TRUE(system->processPendingMessage());
    EXPECT_TRUE(system->processPendingMessage());
    EXPECT_TRUE(system->processPendingMessage());
    EXPECT_EQ(log.text(), "h2:2202 h2:2201 h1:2201 h2:2203 h1:2203 m:2203 ");
    EXPECT_TRUE(system->removeMessageHandler(newer.get()));
    EXPECT_TRUE(system->removeMessageHandler(older.get()));
    window->removeMessageListener(messages.get());
}

TEST_F(SystemTest, AWorkerThatRemovesOthersDuringTheTick) {
    P<CLogWorker> a = worker("a");
    P<CLogWorker> b = worker("b");
    P<CLogWorker> c = worker("c");
    system->addWorker(a.get());
    system->addWorker(b.get());
    system->addWorker(c.get());
    c->onWork = [&] {
        system->removeWorker(b.get());
        system->removeWorker(a.get());
    };
    system->doWork();
    // pacer, a, b, c: after c (index 3) only pacer and c remain. Index 2 is skipped; index 1
    // now holds c, which the pass visits by index, and index 0 the pacer.
    EXPECT_EQ(log.text(), "w:c w:c ");
    // Without the callback the next tick shows the list as the removals left it: c is there once
    // and runs once.
    c->onWork = nullptr;
    log.clear();
    system->doWork();
    EXPECT_EQ(log.text(), "w:c ");
    system->removeWorker(c.get());
}

TEST_F(SystemTest, ATickSlowerThanItsPeriodDoesNotStartAnotherInsideItself) {
    // Without the pacer, the slow worker alone sets the timer period.
    system->removeWorker(pacer.get());
    int runs = 0;
    P<CLogWorker> slow = worker("slow", 20);  // period 20 ms
    slow->onWork = [&] {
        // Sleeping 60 ms spans three periods of 20 ms, so the timer falls due before the worker
        // returns. The limit of four keeps the test finite even if ticks did start inside one
        // another.
        if (++runs <= 4) {
            std::this_thread::sleep_for(60ms);  // a timer tick falls due meanwhile
        }
    };
    system->addWorker(slow.get());
    system->doWork();
    EXPECT_EQ(runs, 1) << "ticks were started inside the tick";
    system->removeWorker(slow.get());
    // Put back because the fixture's destructor removes it.
    system->addWorker(pacer.get());
}

TEST_F(SystemTest, AnErrorOfAnActionLeavesTheTickWithTheLockGivenBack) {
    system->invokeLater(action([] { throw CError(String("action failed")); }).get());
    // Stands behind the failing action in the queue. It has to survive the error and run in the
    // next tick.
    system->invokeLater(action([&] { log.add("later"); }).get());
    EXPECT_THROW(system->doWork(), CError);
    // Another thread can take the lock.
    auto other = std::async(std::launch::async,
                            [&] { system->invokeLater(action([&] { log.add("other"); }).get()); });
    ASSERT_EQ(other.wait_for(10s), std::future_status::ready);
    system->doWork();
    // The failed action is not run again, and the ones left keep their order: "later" was queued
    // before the error and "other" after it.
    EXPECT_EQ(log.text(), "later other ");
}

TEST_F(SystemTest, AnErrorOfAWorkerLeavesTheTickWithTheLockGivenBack) {
    P<CLogWorker> failing = worker("f");
    failing->onWork = [] { throw CError(String("worker failed")); };
    system->addWorker(failing.get());
    EXPECT_THROW(system->doWork(), CError);
    // The setter is called from another thread so that it would have to wait if the error had left
    // the lock held.
    auto other = std::async(std::launch::async, [&] { system->setResultCode(3); });
    ASSERT_EQ(other.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(system->getResultCode(), 3);
    system->removeWorker(failing.get());
}

TEST(SystemTimerPeriod, FollowsTheWorkerInterval) {
    struct Case {
        std::int32_t interval, period;
    };
    // An interval of 0 gives the default of 100 ms, and shorter ones are raised to 20 ms: 5
    // becomes 20. From 20 on the interval is used as it is, so 250 stays 250.
    for (const Case& c :
         std::vector<Case>{{0, 100}, {1, 20}, {5, 20}, {19, 20}, {20, 20}, {250, 250}}) {
        EXPECT_EQ(timerPeriodOfInterval(c.interval), c.period) << c.interval;
    }
}

TEST(SystemTimerPeriod, IsSetWheneverTheRootIntervalChanges) {
    P<CSystem> system = newObject<CSystem>();
    EXPECT_EQ(system->getTimerPeriod(), 100);
    P<CLogWorker> five = newObject<CLogWorker>("5", 5, nullptr);
    system->addWorker(five.get());
    EXPECT_EQ(system->getTimerPeriod(), 20);
    system->removeWorker(five.get());
    // With its last worker gone, the system falls back to the default period.
    EXPECT_EQ(system->getTimerPeriod(), 100);

    // Through a manager below the root.
    P<CWorkerManager> child = newObject<CWorkerManager>();
    system->addWorker(child.get());
    P<CLogWorker> slow = newObject<CLogWorker>("250", 250, nullptr);
    // The child is already part of the system, so its new interval has to travel up to the root to
    // change the timer: 100 becomes 250.
    child->addWorker(slow.get());
    EXPECT_EQ(system->getTimerPeriod(), 250);
    child->removeWorker(slow.get());
    EXPECT_EQ(system->getTimerPeriod(), 100);
    system->removeWorker(child.get());
}

TEST_F(SystemTest, AnotherLoopDrivesTheTickThroughTheWakeHandler) {
    std::atomic<int> wakes{0};
    setMessageWakeHandler([&] { ++wakes; });
    P<CLogWorker> fast = worker("fast", 20);
    system->addWorker(fast.get());
    std::thread([&] { system->invokeLater(action([&] { log.add("act"); }).get()); }).join();
    // At least one wake is asked for, since the number of wakes is not part of what is tested.
    EXPECT_GE(wakes.load(), 1);
    // The other loop handles what is pending: the wake runs a tick.
    while (system->processPendingMessage()) {
    }
    // The wake runs a whole tick and not just the action, so the worker comes first.
    EXPECT_EQ(log.text(), "w:fast act ");

    // It then looks again when the timer is due, and the tick runs the worker.
    log.clear();
    const auto due = timeUntilNextTimer();
    ASSERT_TRUE(due.has_value());
    // The fast worker's interval of 20 ms is the period, so the next timer cannot be further away
    // than that.
    EXPECT_LE(*due, 20ms);
    // Bounds the polling below: after ten seconds without an entry the loop ends and the
    // comparison fails.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (log.text().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(*timeUntilNextTimer());
        while (system->processPendingMessage()) {
        }
    }
    EXPECT_EQ(log.text(), "w:fast ");
    // The handler refers to the local counter, so it is taken out before that goes away.
    setMessageWakeHandler(nullptr);
    system->removeWorker(fast.get());
}

TEST_F(SystemTest, WithoutTheMessageWindowQuitPostsNothingAndTheTickStops) {
    const WindowHandle first = system->getMessageWindowHandle();
    EXPECT_NE(first, 0u);
    system->setMessageWindowEnabled(false);
    EXPECT_EQ(system->getMessageWindowHandle(), 0u);
    // A period of 0 means that no timer is running.
    EXPECT_EQ(system->getTimerPeriod(), 0);
    // Without a window no wake message can be posted, but the action stays queued and runs once
    // the window is back.
    system->invokeLater(action([&] { log.add("act"); }).get());
    system->quit();
    EXPECT_TRUE(system->isQuitRequested());
    Message message;
    EXPECT_FALSE(peekMessage(message, 0, 0, 0, true)) << "neither a wake nor the quit message";

    // Turning the window on again makes a new one with another handle and starts the timer anew
    // with the pacer's interval.
    system->setMessageWindowEnabled(true);
    const WindowHandle second = system->getMessageWindowHandle();
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(system->getTimerPeriod(), 600000);
    // The action still queued is woken for now.
    while (system->processPendingMessage()) {
    }
    EXPECT_EQ(log.text(), "act ");
}

TEST_F(SystemTest, SubSystemsAreFoundByTypeWithoutRegardToCase) {
    const P<CObject> first = newObject<CObject>();
    const P<CObject> second = newObject<CObject>();
    system->addSubSystem(String("Scanner"), first.get());
    system->addSubSystem(String("SCANNER"), second.get());
    // Both entries match the type; the one added first is returned.
    EXPECT_EQ(system->getSubSystem(String("scanner")).get(), static_cast<IBase*>(first.get()));
    P<IEnum> all = system->getSubSystems(String("sCaNnEr"));
    ASSERT_EQ(all->getCount(), 2);
    EXPECT_EQ(all->next().get(), static_cast<IBase*>(first.get()));
    EXPECT_EQ(all->next().get(), static_cast<IBase*>(second.get()));

    // An entry is removed only when both type and object match. This call has the wrong type and
    // the next one the wrong object, and both leave the list as it was.
    EXPECT_FALSE(system->removeSubSystem(String("Other"), first.get()));
    EXPECT_FALSE(system->removeSubSystem(String("Scanner"), system.get()));
    EXPECT_TRUE(system->removeSubSystem(String("scanner"), first.get()));
    EXPECT_EQ(system->findSubSystem(String("Scanner")).get(), static_cast<IBase*>(second.get()));
    EXPECT_TRUE(system->removeSubSystem(String("scanner"), second.get()));
    EXPECT_FALSE(system->findSubSystem(String("Scanner")));
    EXPECT_EQ(system->getSubSystems(String("Scanner"))->getCount(), 0);
}

TEST_F(SystemTest, AMissingSubSystemRaisesWithItsTypeName) {
    // findSubSystem answers a missing type with null, while getSubSystem raises an error for it.
    EXPECT_FALSE(system->findSubSystem(String("Printer")));
    try {
        system->getSubSystem(String("Printer"));
        FAIL() << "no error";
    } catch (const CNoSuchObjectError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "No sub system of type Printer was found.");
    }
}

TEST_F(SystemTest, KnowsTheProgramFileAndConvertsPathsThroughThePathService) {
    const P<IURI> program = system->getApplicationUri();
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->isScheme(String("file")));
    const std::string path = system->getLocalPath(*program, false).toStdString();
    EXPECT_TRUE(path.ends_with("/vanto_win32_tests")) << path;
    // Compares the files themselves and not their names, so the link in /proc leads to the same
    // program.
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));

    // The path has a space so that the way to a URI and back is checked with a character that URIs
    // have to escape.
    const P<IURI> uri = system->getUriFromPath(String("/tmp/a b.txt"));
    EXPECT_EQ(system->getLocalPath(*uri, false).toStdString(), "/tmp/a b.txt");
    EXPECT_TRUE(system->isRelativePath(String("a/b")));
    EXPECT_FALSE(system->isRelativePath(String("/a/b")));
}

TEST(SystemLifetime, QueuedActionsAreReleasedWithoutRunningWhenTheSystemGoes) {
    std::atomic<int> destroyed{0};
    bool ran = false;
    {
        P<CSystem> system = newObject<CSystem>();
        // The queue holds the only lasting reference to this action, so the counter reaches 1 only
        // if the system releases its queue.
        system->invokeLater(newObject<CAction>([&] { ran = true; }, &destroyed).get());
        system->setMessageWindowEnabled(false);  // the wake message goes with the window
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(SystemLifetime, WorkersAreLetGoWhenTheSystemGoes) {
    std::string log;
    struct CTold : CObject, IWorker {
        explicit CTold(std::string* log) : m_log(log) {}
        void doWork() override {}
        std::int32_t getInterval() override { return 0; }
        // Joining a manager writes "+" and leaving one writes "-", so "+-" means that the worker
        // was added once and let go once.
        void addManager(IWorkerManager*) override { *m_log += "+"; }
        void removeManager(IWorkerManager*) override { *m_log += "-"; }
        std::string* m_log;
    };
    P<CTold> owned = newObject<CTold>(&log);
    {
        P<CSystem> system = newObject<CSystem>();
        system->addOwnedWorker(owned.get());
        // One reference is the test's own and the other belongs to the system. After the block
        // only the test's is left.
        EXPECT_EQ(owned->getRefCount(), 2);
    }
    EXPECT_EQ(log, "+-");
    EXPECT_EQ(owned->getRefCount(), 1);
}

}  // namespace
}  // namespace vanto::win32
