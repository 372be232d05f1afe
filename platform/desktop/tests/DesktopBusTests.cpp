/*
 * Runs the desktop calls against the private buses of CDbusTestBed and checks both what the caller
 * gets back and what the daemons logged. A test with a bed gives it a fresh folder and checks
 * ready() first, because the bed's constructor is what points the bus variables at its own buses.
 * Those variables belong to the whole process, so these tests must not run side by side in one
 * process.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/desktop/Notification.h"
#include "platform/desktop/PowerOff.h"
#include "platform/desktop/tests/DbusTestBed.h"

namespace {

// Answers a path with nothing at it; whoever needs the folder creates it. For process 4321 and
// "notify" it ends in tw-desktop-4321/notify, so test processes running at the same time do not
// share logs.
std::filesystem::path testFolder(const char* name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tw-desktop-" + std::to_string(::getpid())) / name;
    // A log left by an earlier run with the same process number could otherwise satisfy waitForLog
    // at once.
    std::filesystem::remove_all(folder);
    return folder;
}

}  // namespace

TEST(DesktopBus, NotificationReachesTheSessionsDaemon) {
    const CDbusTestBed bed(TW_DBUS_BED, testFolder("notify"));
    ASSERT_TRUE(bed.ready());
    platform::desktop::SNotification notification;
    notification.appName = "Tarnwell Suite";
    notification.summary = "Tarnwell Suite";
    // Quotes, angle brackets and an ampersand must reach the daemon unchanged: the check on the
    // log looks for this same text.
    notification.body = "Disc \"Holiday\" written: 3 of 3 <ok> & done";
    notification.desktopEntry = "tarnwellapp";
    std::string error;
    ASSERT_TRUE(platform::desktop::showNotification(notification, &error)) << error;
    // Polls for about 5 s at most (50 rounds of 100 ms) and then answers what the log holds, so a
    // missing call shows up in the checks below.
    const std::string log = bed.waitForLog("notifications.log", "Notify");
    EXPECT_NE(log.find("\"Tarnwell Suite\""), std::string::npos) << log;
    EXPECT_NE(log.find("Disc \"Holiday\" written: 3 of 3 <ok> & done"), std::string::npos) << log;
    EXPECT_NE(log.find("tarnwellapp"), std::string::npos) << log;
}

TEST(DesktopBus, TheNotificationServiceSaysWhoItIs) {
    const CDbusTestBed bed(TW_DBUS_BED, testFolder("server"));
    ASSERT_TRUE(bed.ready());
    std::string error;
    const std::optional<platform::desktop::SNotificationServer> server =
        platform::desktop::queryNotificationServer(&error);
    ASSERT_TRUE(server) << error;
    EXPECT_EQ(server->name, "mock-notify");
    EXPECT_EQ(server->vendor, "test vendor");
    EXPECT_EQ(server->version, "1.0");
    EXPECT_EQ(server->specVersion, "1.1");
    const std::string log = bed.waitForLog("notifications.log", "GetServerInformation");
    EXPECT_NE(log.find("GetServerInformation"), std::string::npos) << log;
}

TEST(DesktopBus, PowerOffAsksLogindWithoutAskingTheUser) {
    const CDbusTestBed bed(TW_DBUS_BED, testFolder("poweroff"));
    ASSERT_TRUE(bed.ready());
    const platform::desktop::SPowerOffResult result = platform::desktop::requestPowerOff();
    EXPECT_TRUE(result.accepted()) << result.code << " " << result.text;
    const std::string log = bed.waitForLog("logind.log", "PowerOff");
    // False is the interactive argument that requestPowerOff sends; it tells logind not to ask the
    // user for authorization.
    EXPECT_NE(log.find("PowerOff False"), std::string::npos) << log;
}

// The bed gives the bus addresses back as it found them: the address a test process runs
// with (its own session's, or none) holds again for the tests after it.
TEST(DesktopBus, TheBedGivesTheBusAddressesBack) {
    const char* const session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied, because a later setenv may invalidate the pointer that getenv gave.
    const std::optional<std::string> savedSession =
        session != nullptr ? std::optional<std::string>(session) : std::nullopt;
    // A value that differs from the bed's address, so the checks after the block can tell a
    // restored variable from one left alone. The system address is unset to take the other branch
    // of the bed's restore.
    const std::string before = "unix:path=" + (testFolder("before") / "bus").string();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", before.c_str(), 1);
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    {
        // The inner block ends the bed's life, so its destructor has put both variables back
        // before the checks that follow.
        const CDbusTestBed bed(TW_DBUS_BED, testFolder("restore"));
        ASSERT_TRUE(bed.ready());
        EXPECT_NE(std::string(std::getenv("DBUS_SESSION_BUS_ADDRESS")), before);
        EXPECT_NE(std::getenv("DBUS_SYSTEM_BUS_ADDRESS"), nullptr);
    }
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
    EXPECT_EQ(std::string(std::getenv("DBUS_SESSION_BUS_ADDRESS")), before);
    EXPECT_EQ(std::getenv("DBUS_SYSTEM_BUS_ADDRESS"), nullptr);
    if (savedSession) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", savedSession->c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

TEST(DesktopBus, WithoutServicesBothFailWithAReason) {
    // Buses that do not exist: nothing answers.
    const std::filesystem::path folder = testFolder("none");
    std::filesystem::create_directories(folder);
    // The folder exists but holds no socket of this name, so connecting has nothing to reach.
    const std::string nowhere = "unix:path=" + (folder / "no-bus").string();
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", nowhere.c_str(), 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", nowhere.c_str(), 1);
    const platform::desktop::SPowerOffResult result = platform::desktop::requestPowerOff();
    EXPECT_FALSE(result.accepted());
    EXPECT_FALSE(result.text.empty());
    platform::desktop::SNotification notification;
    notification.appName = "Tarnwell Suite";
    notification.summary = "Done";
    std::string error;
    EXPECT_FALSE(platform::desktop::showNotification(notification, &error));
    EXPECT_FALSE(error.empty());
    // Emptied so that the text of the previous failure cannot satisfy the next check.
    error.clear();
    EXPECT_FALSE(platform::desktop::queryNotificationServer(&error));
    EXPECT_FALSE(error.empty());
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");

    // A session without a bus of its own: none is started for the question.
    const char* const runtime = std::getenv("XDG_RUNTIME_DIR");
    // Without an address, a session bus is looked up as the socket "bus" in the runtime folder.
    // Pointing that at the test folder hides the real session's bus. The value is copied before
    // setenv can invalidate it.
    const std::string savedRuntime = runtime != nullptr ? runtime : "";
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    error.clear();
    EXPECT_FALSE(platform::desktop::queryNotificationServer(&error));
    EXPECT_EQ(error, "the session has no message bus");
    if (runtime != nullptr) {
        ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}
