#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "vanto/core/Exception.h"
#include "vanto/win32/MessageQueue.h"
#include "vanto/win32/WindowTimer.h"

namespace vanto::win32 {
namespace {

using namespace std::chrono_literals;

class CTickLog : public CObject, public CWindowTimer::ITimerListener {
public:
    CTickLog(char name, std::string* log) : m_name(name), m_log(log) {}
    void onTimer(CWindowTimer* timer) override {
        *m_log += m_name;
        if (onTick) {
            onTick(timer);
        }
    }
    std::function<void(CWindowTimer*)> onTick;

private:
    char m_name;
    std::string* m_log;
};

// Handles every message of the thread that is pending now.
void dispatchPending() {
    Message message;
    while (peekMessage(message, 0, 0, 0, true)) {
        dispatchMessage(message);
    }
}

// Waits for and handles the timer's next message.
void pumpOne(CWindowTimer& timer) {
    Message message;
    ASSERT_EQ(getMessage(message, timer.getHandle()), 1);
    dispatchMessage(message);
}

class WindowTimerTest : public ::testing::Test {
protected:
    P<CTickLog> listener(char name) { return newObject<CTickLog>(name, &log); }

    std::string log;
    P<CWindowTimer> timer = newObject<CWindowTimer>(0, 10);
};

TEST_F(WindowTimerTest, ListenersAreToldTheLastAddedFirst) {
    P<CTickLog> a = listener('A');
    P<CTickLog> b = listener('B');
    timer->addListener(a.get());
    timer->addListener(b.get());
    timer->start();
    EXPECT_TRUE(timer->isRunning());
    pumpOne(*timer);
    EXPECT_EQ(log, "BA");
    EXPECT_TRUE(timer->removeListener(b.get()));
    pumpOne(*timer);
    EXPECT_EQ(log, "BAA");
    timer->removeListener(a.get());
}

TEST_F(WindowTimerTest, ANegativeIntervalIsRefusedAndTheOldOneKept) {
    try {
        timer->setInterval(-1);
        FAIL() << "no error";
    } catch (const CInvalidArgError& error) {
        EXPECT_NE(error.getMessage().toStdString().find("window timer intervals have to be >=0"),
                  std::string::npos)
            << error.getMessage().toStdString();
    }
    EXPECT_EQ(timer->getInterval(), 10);
    EXPECT_THROW(newObject<CWindowTimer>(0, -5), CInvalidArgError);
}

TEST_F(WindowTimerTest, SetIntervalRestartsARunningTimerAndDoesNotStartAStoppedOne) {
    timer->setInterval(60000);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(timer->getInterval(), 60000);
    timer->start();
    P<CTickLog> a = listener('A');
    timer->addListener(a.get());
    timer->setInterval(10);  // a tick arrives long before the old period would end
    EXPECT_TRUE(timer->isRunning());
    pumpOne(*timer);
    EXPECT_EQ(log, "A");
    timer->removeListener(a.get());
}

TEST_F(WindowTimerTest, AnIntervalOfZeroRunsAtTheShortestPeriod) {
    P<CWindowTimer> fastest = newObject<CWindowTimer>(0, 0);
    EXPECT_EQ(fastest->getInterval(), 0);
    P<CTickLog> a = listener('A');
    fastest->addListener(a.get());
    fastest->start();
    pumpOne(*fastest);
    EXPECT_EQ(log, "A");
    fastest->removeListener(a.get());
}

TEST_F(WindowTimerTest, ABusyListenerGetsOneTickForThePeriodsItMissed) {
    timer->setInterval(100);
    P<CTickLog> a = listener('A');
    a->onTick = [](CWindowTimer*) { std::this_thread::sleep_for(350ms); };
    timer->addListener(a.get());
    timer->start();
    pumpOne(*timer);
    a->onTick = nullptr;
    dispatchPending();
    EXPECT_EQ(log, "AA");
    timer->removeListener(a.get());
}

TEST_F(WindowTimerTest, TimerMessagesOfOtherIdsOrOfAStoppedTimerAreIgnored) {
    P<CTickLog> a = listener('A');
    timer->addListener(a.get());
    timer->postMessage(kTimerMessage, CWindowTimer::kTimerId, 0);  // not running yet
    timer->setInterval(60000);
    timer->start();
    timer->postMessage(kTimerMessage, 99, 0);
    dispatchPending();
    EXPECT_EQ(log, "");
    timer->removeListener(a.get());
}

TEST_F(WindowTimerTest, NoTickArrivesAfterStopEvenWhenOneWasDue) {
    P<CTickLog> a = listener('A');
    timer->addListener(a.get());
    timer->start();
    std::this_thread::sleep_for(50ms);
    timer->postMessage(kTimerMessage, CWindowTimer::kTimerId, 0);
    timer->stop();
    EXPECT_FALSE(timer->isRunning());
    dispatchPending();
    EXPECT_EQ(log, "");
    timer->removeListener(a.get());
}

TEST_F(WindowTimerTest, AHeldListenerLivesAsLongAsItsEntry) {
    bool destroyed = false;
    struct CCounted : CTickLog {
        CCounted(std::string* log, bool* destroyed) : CTickLog('H', log), m_destroyed(destroyed) {}
        ~CCounted() override { *m_destroyed = true; }
        bool* m_destroyed;
    };
    CCounted* raw = nullptr;
    {
        P<CCounted> held = newObject<CCounted>(&log, &destroyed);
        raw = held.get();
        timer->addHeldListener(raw);
    }
    timer->start();
    pumpOne(*timer);
    EXPECT_EQ(log, "H");
    EXPECT_FALSE(destroyed);
    timer->removeListener(raw);
    EXPECT_TRUE(destroyed);
}

TEST_F(WindowTimerTest, OtherMessagesReachTheMessageListeners) {
    struct CHeard : CObject, CMessageWindow::IMessageListener {
        void onMessage(std::uint32_t message, std::uintptr_t, std::intptr_t) override {
            heard = message;
        }
        std::uint32_t heard = 0;
    };
    P<CHeard> heard = newObject<CHeard>();
    timer->addMessageListener(heard.get());
    timer->postMessage(1700, 0, 0);
    dispatchPending();
    EXPECT_EQ(heard->heard, 1700u);
    timer->removeMessageListener(heard.get());
}

}  // namespace
}  // namespace vanto::win32
