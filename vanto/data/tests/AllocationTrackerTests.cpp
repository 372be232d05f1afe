/*
 * Checks how an allocation tracker passes its reports on to listeners. The logging listeners of a
 * test append to one shared log, so a single comparison covers both the calls made and their order
 * across listeners. The tests also pin down who holds references, what a throwing listener does to
 * the rest of the report, and that the process has one tracker.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/data/AllocationTracker.h"

namespace vanto {
namespace {

using Log = std::vector<std::string>;

class CLoggingListener : public CObject, public IAllocationTrackerListener {
public:
    CLoggingListener(const char* name, Log& log) : m_name(name), m_log(log) {}

    bool fail = false;

    void allocated(std::int32_t bytes) override {
        m_log.push_back(m_name + " allocated " + std::to_string(bytes));
        // The line is logged before the throw, so the log shows that the failing listener was
        // reached.
        if (fail) {
            throw CError(String("listener failed"));
        }
    }
    void freed(std::int32_t bytes) override {
        m_log.push_back(m_name + " freed " + std::to_string(bytes));
    }

private:
    std::string m_name;
    // Held by reference, so the log must outlive the listener; the tests declare it first.
    Log& m_log;
};

TEST(AllocationTracker, TellsItsListenersInTheOrderTheyWereAdded) {
    Log log;
    const P<CAllocationTracker> tracker = newObject<CAllocationTracker>();
    const P<CLoggingListener> a = newObject<CLoggingListener>("A", log);
    const P<CLoggingListener> b = newObject<CLoggingListener>("B", log);
    tracker->addFrailListener(a.get());
    tracker->addListener(b);
    // A frail registration takes no reference, so a stays at 1 and its owner must keep it alive;
    // the ordinary one adds a second to b.
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_EQ(b->getRefCount(), 2);

    tracker->allocated(4096);
    tracker->freed(1024);
    EXPECT_EQ(log, (Log{"A allocated 4096", "B allocated 4096", "A freed 1024", "B freed 1024"}));

    log.clear();
    tracker->removeListener(a.get());
    tracker->removeListener(b.get());
    EXPECT_EQ(b->getRefCount(), 1);
    tracker->allocated(1);
    EXPECT_TRUE(log.empty());
}

TEST(AllocationTracker, AFailingListenerStopsTheReport) {
    Log log;
    const P<CAllocationTracker> tracker = newObject<CAllocationTracker>();
    const P<CLoggingListener> a = newObject<CLoggingListener>("A", log);
    const P<CLoggingListener> b = newObject<CLoggingListener>("B", log);
    tracker->addListener(a);
    tracker->addListener(b);
    a->fail = true;
    EXPECT_THROW(tracker->allocated(8), CError);
    // B is missing because the exception leaves the tracker before the next listener is told.
    EXPECT_EQ(log, (Log{"A allocated 8"}));
}

TEST(AllocationTracker, TheProcessWideTrackerIsOne) {
    const P<IAllocationTracker> tracker = getAllocationTracker();
    EXPECT_NE(dynamic_cast<CAllocationTracker*>(tracker.get()), nullptr);
    EXPECT_EQ(tracker.get(), getAllocationTracker().get());
}

}  // namespace
}  // namespace vanto
