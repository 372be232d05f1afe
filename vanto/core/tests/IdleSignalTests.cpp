/*
 * Checks that a signal calls its connections in the order they were made and how connections may
 * be changed, also from inside a callback. A connection may name an object, by which it can later
 * be removed; the lambdas are connected with null instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "vanto/core/IdleSignal.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto {
namespace {

class CCounter : public CObject {
public:
    void bump() { ++count; }
    int count = 0;
};

TEST(IdleSignal, CallsItsConnectionsInListOrder) {
    CIdleSignal signal;
    EXPECT_FALSE(signal.hasConnections());
    std::string log;
    signal.connect(nullptr, [&] { log += "a"; });
    signal.connect(nullptr, [&] { log += "b"; });
    P<CCounter> counter = newObject<CCounter>();
    signal.connect(counter.get(), &CCounter::bump);
    EXPECT_EQ(signal.getConnectionCount(), 3);
    signal.fire();
    signal.fire();
    EXPECT_EQ(log, "abab");
    EXPECT_EQ(counter->count, 2);
    EXPECT_EQ(signal.disconnectAll(counter.get()), 1);
    signal.fire();
    EXPECT_EQ(counter->count, 2);
    signal.disconnectAll();
    EXPECT_FALSE(signal.hasConnections());
}

TEST(IdleSignal, ChangesDuringAFiringApplyAtOnceToRemovalsAndNextTimeToAdditions) {
    CIdleSignal signal;
    std::string log;
    // The first callback reads this by reference, so it may be filled in after that callback is
    // connected.
    CIdleSignal::ConnectionId second = 0;
    signal.connect(nullptr, [&] {
        log += "1";
        signal.disconnect(second);
        signal.connect(nullptr, [&] { log += "n"; });
    });
    second = signal.connect(nullptr, [&] { log += "2"; });
    signal.connect(nullptr, [&] { log += "3"; });
    // The first callback logs "1", drops the second before its turn and adds one that waits for
    // the next firing, which leaves "13".
    signal.fire();
    EXPECT_EQ(log, "13");
    EXPECT_FALSE(signal.disconnect(second));
}

}  // namespace
}  // namespace vanto
