#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/GlobalObjFactory.h"

namespace vanto {
namespace {

// Records its name in a shared log when it is destroyed.
class CService : public CObject {
public:
    CService(std::string name, std::vector<std::string>* log)
        : m_name(std::move(name)), m_log(log) {}
    ~CService() override { m_log->push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

struct Fixture : ::testing::Test {
    std::vector<std::string> destroyed;  // outlives the registry below
    P<CGlobalObjFactory> registry = newObject<CGlobalObjFactory>();
};

std::atomic<int> gCreations{0};
std::vector<std::string>* gLog = nullptr;
P<CGlobalObjFactory>* gRegistry = nullptr;
std::uint32_t gKeyA = 0, gKeyB = 0, gKeyOuter = 0, gKeyInner = 0, gKeyThrowing = 0;
bool gThrow = true;

void createSlowly(P<CService>& out) {
    ++gCreations;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    out = newObject<CService>("slow", gLog);
}

void createInner(P<CService>& out) {
    out = newObject<CService>("inner", gLog);
}

void createOuter(P<CService>& out) {
    (*gRegistry)->get<CService>(&gKeyInner, &createInner);
    out = newObject<CService>("outer", gLog);
}

// Fetches the older singleton "inner" when it goes, as a singleton whose teardown makes a text
// fetches an encoding, and notes the generation under which it had it.
std::uint64_t gGenerationWhenFetched = 0;
class CFetchingService : public CService {
public:
    using CService::CService;
    ~CFetchingService() override {
        (*gRegistry)->get<CService>(&gKeyInner, &createInner);
        gGenerationWhenFetched = CGlobalObjFactory::generation();
    }
};
std::uint32_t gKeyFetching = 0;

void createFetching(P<CFetchingService>& out) {
    out = newObject<CFetchingService>("fetching", gLog);
}

void createThrowing(P<CService>& out) {
    ++gCreations;
    if (gThrow) {
        throw std::runtime_error("not now");
    }
    out = newObject<CService>("late", gLog);
}

TEST_F(Fixture, RacingThreadsGetOneObjectFromOneCreatorRun) {
    gCreations = 0;
    gLog = &destroyed;
    std::vector<CService*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back(
            [&, i] { seen[i] = registry->get<CService>(&gKeyA, &createSlowly).get(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(gCreations.load(), 1);
    for (CService* s : seen) {
        EXPECT_EQ(s, seen[0]);
    }
}

TEST_F(Fixture, NestedCreationIsTornDownAfterTheSingletonThatFetchedIt) {
    gLog = &destroyed;
    gRegistry = &registry;
    registry->get<CService>(&gKeyOuter, &createOuter);
    registry->releaseAll();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"outer", "inner"}));

    // The registry is empty afterwards: the next request creates anew.
    gCreations = 0;
    registry->get<CService>(&gKeyA, &createSlowly);
    EXPECT_EQ(gCreations.load(), 1);
}

TEST_F(Fixture, WhatIsFetchedWhileTheRegistryReleasesIsNotKeptPastItsEnd) {
    gLog = &destroyed;
    gRegistry = &registry;
    registry->get<CService>(&gKeyInner, &createInner);
    registry->get<CFetchingService>(&gKeyFetching, &createFetching);
    registry->releaseAll();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"fetching", "inner"}));
    // The older singleton went after the newer one fetched it: an accessor that kept its
    // address then must find the generation changed.
    EXPECT_NE(CGlobalObjFactory::generation(), gGenerationWhenFetched);
}

TEST_F(Fixture, TwoKeysOfOneTypeKeepTwoObjects) {
    gLog = &destroyed;
    auto& a = registry->get<CService>(&gKeyA, &createInner);
    auto& b = registry->get<CService>(&gKeyB, &createInner);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(&registry->get<CService>(&gKeyA, &createInner), &a);
}

TEST_F(Fixture, ThrowingCreatorLeavesNoEntryAndIsTriedAgain) {
    gLog = &destroyed;
    gCreations = 0;
    gThrow = true;
    EXPECT_THROW(registry->get<CService>(&gKeyThrowing, &createThrowing), std::runtime_error);
    gThrow = false;
    EXPECT_TRUE(registry->get<CService>(&gKeyThrowing, &createThrowing));
    EXPECT_EQ(gCreations.load(), 2);
}

// These run in a fresh process, where the process-wide registry does not exist yet.
TEST(GlobalObjFactoryProcess, FirstCallsFromTwoThreadsShareOneRegistry) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CGlobalObjFactory* seen[2] = {};
            std::thread a([&] { seen[0] = CGlobalObjFactory::instance().get(); });
            std::thread b([&] { seen[1] = CGlobalObjFactory::instance().get(); });
            a.join();
            b.join();
            std::_Exit(seen[0] != nullptr && seen[0] == seen[1] ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(GlobalObjFactoryProcess, UseAfterTeardownAtExitIsAnErrorNotAHang) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Registered before the registry exists, so it runs after its teardown.
            std::atexit([] {
                try {
                    CGlobalObjFactory::instance();
                } catch (const std::logic_error&) {
                    std::_Exit(42);
                }
                std::_Exit(1);
            });
            CGlobalObjFactory::instance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
}

}  // namespace
}  // namespace vanto
