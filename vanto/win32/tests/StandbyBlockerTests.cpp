/*
 * Checks that a standby block asks for both a screen saver inhibition over the session bus and a
 * sleep lock held by an inhibitor program, and that both end with the block. A private bus with a
 * recording screen saver and a small shell script take the place of the real services. The test
 * sets the block, then reads the files these two wrote. A second test takes both away and looks at
 * the debug log instead.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "vanto/win32/DebugOutput.h"
#include "vanto/win32/DesktopOpen.h"
#include "vanto/win32/StandbyBlocker.h"
#include "vanto/win32/tests/SystemTestSupport.h"

namespace vanto::win32 {
namespace {

using namespace std::chrono_literals;
using testing::ScopedEnvironment;
using testing::TemporaryFolderTest;

// Collects the debugging channel's lines for the scope.
class CDebugLines {
public:
    CDebugLines() {
        // The handler holds a pointer to this object, so the destructor has to remove it before
        // the members go away. The lock covers messages that arrive from another thread.
        setDebugOutputHandler([this](const String& text) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(text.toStdString());
        });
    }
    ~CDebugLines() { setDebugOutputHandler({}); }
    // A copy would not be the one the handler writes to, and its destructor would switch off the
    // original's handler.
    CDebugLines(const CDebugLines&) = delete;
    CDebugLines& operator=(const CDebugLines&) = delete;
    // Returns a copy made under the lock, so the caller can go through it while new lines arrive.
    std::vector<std::string> lines() const {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class StandbyBlockerTest : public TemporaryFolderTest {
protected:
    // A stand-in for the login manager's inhibitor program that records its arguments and
    // waits until it is ended.
    std::string fakeInhibitor() const {
        // The script writes one argument per line. With exec, sleep takes over the shell's
        // process, so ending the process that was started ends the sleep too and leaves no child
        // behind.
        write("systemd-inhibit",
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + at("inhibit") + "'\nexec sleep 30\n");
        // Without the execute permission the script could not be started as a program.
        std::filesystem::permissions(at("systemd-inhibit"), std::filesystem::perms::owner_all);
        return at("systemd-inhibit");
    }

    // Starts a private session bus with the screen saver of tests/helpers on it; false when
    // it did not come up.
    bool startScreenSaver() {
        const std::string command = "dbus-run-session -- /usr/bin/python3 '" +
                                    std::string(TW_SCREENSAVER_SERVICE) + "' '" + root + "' >'" +
                                    at("service.log") + "' 2>&1 &";
        // The command ends in "&", so the shell returns at once and 0 does not mean that the
        // service is running. That is learned from the "ready" file.
        if (std::system(command.c_str()) != 0) {
            return false;
        }
        // Waits at most 300 times 50 ms, which is 15 seconds.
        for (int i = 0; i < 300 && !std::filesystem::exists(at("ready")); ++i) {
            std::this_thread::sleep_for(50ms);
        }
        // The first line holds the bus address and the next the service's process id. If either is
        // missing, the result is false.
        std::istringstream ready(read("ready"));
        std::getline(ready, m_address);
        ready >> m_servicePid;
        return !m_address.empty() && m_servicePid > 0;
    }
    void TearDown() override {
        // The check matters: kill() with a process id of 0 would signal the test's own process
        // group.
        if (m_servicePid > 0) {
            ::kill(m_servicePid, SIGTERM);
        }
        TemporaryFolderTest::TearDown();
    }

    // The screen saver's record of calls, one per line.
    std::vector<std::string> calls() const {
        std::vector<std::string> lines;
        std::ifstream in(at("calls.txt"));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::string m_address;
    int m_servicePid = 0;
};

// The caller's unique bus name at the end of a recorded call.
std::string senderOf(const std::string& call) {
    // For "UnInhibit 4711 :1.5" this gives ":1.5". Without a space rfind() returns npos, adding 1
    // wraps to 0, and the whole text is returned.
    return call.substr(call.rfind(' ') + 1);
}

TEST_F(StandbyBlockerTest, TheScreenSaverIsHeldOffWithOneConnectionUntilTheBlockEnds) {
    if (findProgram("dbus-run-session").empty()) {
        GTEST_SKIP() << "dbus-run-session is not installed (package dbus)";
    }
    ASSERT_TRUE(startScreenSaver()) << read("service.log");
    ScopedEnvironment environment;
    // Set before the blocker is created, so that it talks to the private bus and not to the user's
    // session.
    environment.set("DBUS_SESSION_BUS_ADDRESS", m_address.c_str());
    {
        CStandbyBlocker blocker("tarnwell", "Writing a disc", fakeInhibitor());
        EXPECT_FALSE(blocker.isBlocked());
        blocker.setBlocked(true);
        blocker.setBlocked(true);  // already set: no second request
        EXPECT_TRUE(blocker.isBlocked());
        EXPECT_TRUE(blocker.holdsScreenSaver());
        EXPECT_TRUE(blocker.holdsSleepLock());
        // The script runs as a process of its own and may write later than setBlocked() returns. A
        // newline shows that the first line is complete; the wait ends after 200 times 25 ms, or 5
        // seconds.
        for (int i = 0; i < 200 && read("inhibit").find('\n') == std::string::npos; ++i) {
            std::this_thread::sleep_for(25ms);
        }
        // The 18 characters are the 17 of the option and its newline, so a longer list of locks
        // would not match.
        EXPECT_EQ(read("inhibit").substr(0, 18), "--what=sleep:idle\n");
        blocker.setBlocked(false);
        blocker.setBlocked(false);
        EXPECT_FALSE(blocker.isBlocked());
        EXPECT_FALSE(blocker.holdsScreenSaver());
        EXPECT_FALSE(blocker.holdsSleepLock());

        blocker.setBlocked(true);  // a second job; it is still running when the window goes
    }
    // Read after the scope has closed, so the release made by the blocker's destructor is on
    // record.
    const std::vector<std::string> lines = calls();
    // Two blocks give two pairs of Inhibit and UnInhibit. The repeated setBlocked() calls add no
    // lines.
    ASSERT_EQ(lines.size(), 4u) << read("calls.txt");
    // The sender's name at the end differs from run to run, so it is cut off at the last space
    // before comparing.
    EXPECT_EQ(lines[0].substr(0, lines[0].rfind(' ')), "Inhibit tarnwell|Writing a disc");
    EXPECT_EQ(lines[1].substr(0, lines[1].rfind(' ')), "UnInhibit 4711");
    // The request belongs to its connection: the same caller asks and releases.
    EXPECT_EQ(senderOf(lines[0]), senderOf(lines[1]));
    EXPECT_EQ(lines[2].substr(0, 7), "Inhibit");
    EXPECT_EQ(lines[3].substr(0, lines[3].rfind(' ')), "UnInhibit 4711");
    EXPECT_EQ(senderOf(lines[2]), senderOf(lines[3]));
}

TEST_F(StandbyBlockerTest, WithoutBusOrLoginManagerTheBlockIsKeptAndEachGapLoggedOnce) {
    ScopedEnvironment environment;
    environment.set("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + at("no-bus")).c_str());
    // Created before the blocker and destroyed after it, so messages from the blocker's whole life
    // are collected.
    const CDebugLines debug;
    CStandbyBlocker blocker("tarnwell", "Writing a disc", at("no-such-inhibitor"));
    // The second round fails in the same way but must not log again: two lines are expected, not
    // four. The block itself still counts as set, though neither service holds it.
    for (int round = 0; round < 2; ++round) {
        blocker.setBlocked(true);
        EXPECT_TRUE(blocker.isBlocked());
        EXPECT_FALSE(blocker.holdsScreenSaver());
        EXPECT_FALSE(blocker.holdsSleepLock());
        blocker.setBlocked(false);
        EXPECT_FALSE(blocker.isBlocked());
    }
    const std::vector<std::string> lines = debug.lines();
    ASSERT_EQ(lines.size(), 2u);
    // The order of the lines shows that the sleep lock is tried before the screen saver.
    EXPECT_NE(lines[0].find("sleep lock"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("screen saver"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace vanto::win32
