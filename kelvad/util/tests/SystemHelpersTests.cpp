/*
 * Tests the shutdown request against a private D-Bus daemon on which a fake service plays the
 * login manager. The fixture redirects the system bus address through the environment before a
 * test body runs. The tests then check the return value, the arguments the service received and
 * the text left in the application's report.
 */
#include "kelvad/util/SystemHelpers.h"

#include <gtest/gtest.h>

#include <thread>

#include "kelvad/support/tests/SupportTestSupport.h"
#include "kelvad/util/tests/BusSupport.h"
#include "kelvad/util/tests/PeerSupport.h"

namespace {

using utiltest::CFakeBusService;
using utiltest::CPrivateBus;
using utiltest::CScopedEnv;

// Every test here points the system bus at a bus of its own: no request ever reaches the
// machine's login manager.
class SystemHelpers : public ::testing::Test {
protected:
    // Members are built in declaration order, so the folder and the bus must stay declared before
    // systemBus: address() already reads the bus here.
    SystemHelpers() : bus(folder.path()), systemBus("DBUS_SYSTEM_BUS_ADDRESS", address()) {
        app.report.Init();
    }
    std::string address() const {
        // If the daemon did not start, a dead address is used, because without one the real system
        // bus would be reached.
        return bus.address().empty() ? "unix:path=/nonexistent/bus" : bus.address();
    }

    vanto::testing::TemporaryFolder folder;
    CPrivateBus bus;
    CScopedEnv systemBus;
    support_test::FakeApp app;
};

TEST_F(SystemHelpers, TheLoginManagerIsAskedToPowerOffWithoutInteraction) {
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    CFakeBusService login(bus.address(), "org.freedesktop.login1", "org.freedesktop.login1.Manager",
                          "PowerOff");
    ASSERT_TRUE(login.owned());
    bool result = false;
    // shutDown waits for its answer, so it runs on a second thread while this one plays the
    // service. The check that follows must not be an ASSERT: returning with an unjoined thread
    // would end the process.
    std::thread caller([&] { result = shutDown(); });
    EXPECT_TRUE(login.answerOneCall());
    caller.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(login.signature, "b");
    // The single boolean is the "interactive" flag of PowerOff; false asks for no authorisation
    // dialog.
    EXPECT_EQ(login.booleans, std::vector<bool>{false});
    EXPECT_EQ(app.report.ToString().find("shutDown"), std::string::npos);
}

TEST_F(SystemHelpers, ARefusalIsReportedAndTheComputerKeepsRunning) {
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    CFakeBusService login(bus.address(), "org.freedesktop.login1", "org.freedesktop.login1.Manager",
                          "PowerOff");
    // Starts as true so that a false afterwards must come from the call.
    bool result = true;
    std::thread caller([&] { result = shutDown(); });
    EXPECT_TRUE(login.answerOneCall("org.freedesktop.DBus.Error.AccessDenied"));
    caller.join();
    EXPECT_FALSE(result);
    // The D-Bus error is reported as a number: access denied gives 5, and a missing service gives
    // 1 in the next test.
    EXPECT_NE(app.report.ToString().find("shutDown - error in exitwindowsex: 5"), std::string::npos)
        << app.report.ToString();
}

TEST_F(SystemHelpers, WithoutALoginManagerShutDownFails) {
    // Nobody owns the name on the test's bus.
    EXPECT_FALSE(shutDown());
    EXPECT_NE(app.report.ToString().find("shutDown - error in exitwindowsex: 1"),
              std::string::npos);
    EXPECT_TRUE(isVistaOrLater());
}

}  // namespace
