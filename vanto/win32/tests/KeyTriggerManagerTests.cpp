#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "vanto/core/KeyTrigger.h"
#include "vanto/core/KeyTriggerManager.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/WorkerManager.h"
#include "vanto/win32/KeyboardManager.h"

namespace vanto {
namespace {

constexpr std::int32_t kControl = -2;
constexpr std::int32_t kShift = -3;

// A trigger manager whose clock the test moves.
class ClockedTriggerManager : public CKeyTriggerManager {
public:
    using CKeyTriggerManager::CKeyTriggerManager;
    std::int64_t now = 1000000;

protected:
    std::int64_t currentTimeMs() override { return now; }
};

// Key states by virtual key, as a display would report them.
class FakeKeyStateSource : public CObject, public win32::IKeyStateSource {
public:
    bool isVirtualKeyDown(std::int32_t virtualKey) override { return down.count(virtualKey) != 0; }
    bool isVirtualKeyDownAsync(std::int32_t virtualKey) override {
        return down.count(virtualKey) != 0;
    }
    std::set<std::int32_t> down;
};

// Triggers whose callbacks write their id into one log.
class KeyTriggerManagerTest : public ::testing::Test {
protected:
    P<IKeyTrigger> makeTrigger(const char* id, const char* combinations) {
        return newObject<CKeyTrigger>(
            String(id), String(combinations), nullptr, false,
            [this](void*, IKeyTrigger& trigger) { fired.push_back(trigger.getId().toStdString()); },
            nullptr);
    }

    std::vector<std::string> fired;
};

TEST_F(KeyTriggerManagerTest, OneCombinationFiresOnceWhileHeldAndAgainAfterLettingGo) {
    const auto manager = newObject<ClockedTriggerManager>(false);
    manager->addTrigger(makeTrigger("save", "Control+s"));

    manager->keyDown(kControl);
    EXPECT_TRUE(fired.empty());
    manager->keyDown('s');
    EXPECT_EQ(fired, std::vector<std::string>{"save"});
    for (int i = 0; i < 5; ++i) {
        manager->now += 50;
        manager->doWork();
    }
    manager->keyDown('s');
    EXPECT_EQ(fired.size(), 1U) << "held keys and a repeated key-down do not fire again";

    manager->keyUp('s');
    manager->keyDown('s');
    EXPECT_EQ(fired.size(), 2U);
}

TEST_F(KeyTriggerManagerTest, TwoStepsFireOnlyWithinTheTimeOut) {
    const std::int64_t timeout = CKeyTrigger::kTimeoutMs;
    struct Case {
        const char* name;
        std::int64_t pause;
        bool holdFirst;
        bool fires;
    };
    const Case cases[] = {
        {"second step in time", timeout - 500, false, true},
        {"second step too late", timeout + 500, false, false},
        {"first step held past the time-out", timeout * 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        const auto manager = newObject<ClockedTriggerManager>(false);
        manager->addTrigger(makeTrigger("chord", "Control+k,Control+c"));
        manager->keyDown(kControl);
        manager->keyDown('k');
        if (!c.holdFirst) {
            manager->keyUp('k');
        }
        for (std::int64_t waited = 0; waited < c.pause; waited += 50) {
            manager->now += 50;
            manager->doWork();
        }
        if (c.holdFirst) {
            manager->keyUp('k');
        }
        manager->keyDown('c');
        EXPECT_EQ(fired.size(), c.fires ? 1U : 0U);
    }
}

TEST_F(KeyTriggerManagerTest, HeldCombinationsAdvanceSeveralStepsAtOnce) {
    const auto manager = newObject<ClockedTriggerManager>(false);
    manager->addTrigger(makeTrigger("twice", "Control+k,Control"));
    manager->keyDown('k');
    manager->keyDown(kControl);
    EXPECT_EQ(fired, std::vector<std::string>{"twice"});
}

TEST_F(KeyTriggerManagerTest, DisabledTriggersResetAndResetForgetsKeys) {
    const auto manager = newObject<ClockedTriggerManager>(false);
    const P<IKeyTrigger> trigger = makeTrigger("t", "Control+s");
    manager->addTrigger(trigger);
    trigger->setEnabled(false);
    manager->keyDown(kControl);
    manager->keyDown('s');
    EXPECT_TRUE(fired.empty());

    trigger->setEnabled(true);
    manager->reset();
    manager->keyDown('s');
    EXPECT_TRUE(fired.empty()) << "reset forgot that Control was down";
    manager->keyDown(kControl);
    EXPECT_EQ(fired.size(), 1U);

    manager->removeTrigger(trigger.get());
    manager->keyUp('s');
    manager->keyDown('s');
    EXPECT_EQ(fired.size(), 1U) << "a removed trigger no longer fires";
}

TEST_F(KeyTriggerManagerTest, FiresTheLastFiredFirstAndOnlyMatchingTriggers) {
    const auto manager = newObject<ClockedTriggerManager>(false);
    manager->addTrigger(makeTrigger("first", "Control+s"));
    manager->addTrigger(makeTrigger("other", "Shift+s"));
    manager->addTrigger(makeTrigger("second", "s"));
    manager->keyDown(kControl);
    manager->keyDown('s');
    EXPECT_EQ(fired, (std::vector<std::string>{"second", "first"}));
}

TEST_F(KeyTriggerManagerTest, UsesTheKeyboardStateWhenAsked) {
    const auto keyboard = newObject<win32::CKeyboardManager>();
    const auto source = newObject<FakeKeyStateSource>();
    keyboard->setKeyStateSource(source.get());
    const auto manager = newObject<ClockedTriggerManager>(true, P<IKeyboardManager>(keyboard));
    manager->addTrigger(makeTrigger("save", "Control+Shift+s"));

    manager->keyDown(kControl);
    manager->keyDown(kShift);
    manager->keyDown('s');
    EXPECT_TRUE(fired.empty()) << "key events alone do not count";

    source->down = {17, 16, 83};
    manager->doWork();
    EXPECT_EQ(fired, std::vector<std::string>{"save"});
    manager->doWork();
    EXPECT_EQ(fired.size(), 1U);
    source->down = {17, 16};
    manager->doWork();
    source->down = {17, 16, 83};
    manager->doWork();
    EXPECT_EQ(fired.size(), 2U);
}

TEST_F(KeyTriggerManagerTest, WithoutKeyStatesNothingFires) {
    const auto keyboard = newObject<win32::CKeyboardManager>();
    const auto manager = newObject<ClockedTriggerManager>(true, P<IKeyboardManager>(keyboard));
    manager->addTrigger(makeTrigger("save", "Control+s"));
    manager->keyDown(kControl);
    manager->keyDown('s');
    manager->doWork();
    EXPECT_TRUE(fired.empty());
}

TEST_F(KeyTriggerManagerTest, TicksThroughAWorkerManagerEveryFiftyMilliseconds) {
    const auto manager = newObject<ClockedTriggerManager>(false);
    manager->addTrigger(makeTrigger("chord", "Control+k,Control+c"));
    const auto workers = newObject<CWorkerManager>();
    workers->addWorker(manager.get());
    EXPECT_EQ(workers->getInterval(), 50);

    manager->keyDown(kControl);
    manager->keyDown('k');
    manager->keyUp('k');
    manager->now += CKeyTrigger::kTimeoutMs + 1;
    workers->doWork();
    manager->now -= CKeyTrigger::kTimeoutMs + 1;
    manager->keyDown('c');
    EXPECT_TRUE(fired.empty()) << "the tick let the time-out take effect";
    workers->removeWorker(manager.get());
}

}  // namespace
}  // namespace vanto
