#include <gtest/gtest.h>

#include <poll.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "vanto/win32/AlertableCalls.h"

namespace vanto::win32 {
namespace {

bool isReadable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1;
}

TEST(AlertableCalls, TheDescriptorIsReadableWhileCallsWait) {
    const int fd = alertableCallsDescriptor();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(alertableCallsDescriptor(), fd);
    EXPECT_FALSE(isReadable(fd));
    std::string log;
    const std::uint64_t self = currentThreadId();
    std::thread([&] { EXPECT_TRUE(queueAlertableCall(self, [&] { log += "a"; })); }).join();
    EXPECT_TRUE(isReadable(fd));
    EXPECT_EQ(runAlertableCalls(), 1);
    EXPECT_EQ(log, "a");
    EXPECT_FALSE(isReadable(fd));
    EXPECT_EQ(runAlertableCalls(), 0);
}

TEST(AlertableCalls, CallsBehindOneThatThrowsWaitForTheNextWait) {
    ensureAlertableQueue();
    std::string log;
    const std::uint64_t self = currentThreadId();
    queueAlertableCall(self, [&] { log += "1"; });
    queueAlertableCall(self, [] { throw std::runtime_error("failed"); });
    queueAlertableCall(self, [&] { log += "3"; });
    EXPECT_THROW(alertableWait(0), std::runtime_error);
    EXPECT_EQ(log, "1");
    EXPECT_TRUE(isReadable(alertableCallsDescriptor()));
    EXPECT_EQ(alertableWait(0), 1);
    EXPECT_EQ(log, "13");
}

}  // namespace
}  // namespace vanto::win32
