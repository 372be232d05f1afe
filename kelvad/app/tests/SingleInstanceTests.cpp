/*
 * Tests how one running instance holds a named lock and receives the command lines of later starts
 * over a socket. The owner calls Acquire, then Listen, and sets a notifier that hears of each
 * arrival; TakeReceived empties the queue and lets the waiting sender's HandOver return
 * kDelivered. The tests play both sides in one process, using std::async where the sender has to
 * block while the owner acts. They also cover a closed queue, an owner that does not listen, a
 * leftover socket file and a message that is too large.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "kelvad/app/SingleInstance.h"
#include "kelvad/app/tests/StarterTestSupport.h"
#include "vanto/win32/PipeSocket.h"

namespace {

using namespace std::chrono_literals;

// Locks and sockets in a runtime folder of the test's own.
class SingleInstanceLock : public ::testing::Test {
protected:
    // Runs before the test body creates its instances, so they already find the scratch folder in
    // the environment.
    void SetUp() override {
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        if (previous != nullptr) {
            m_previous = previous;
        }
        ::setenv("XDG_RUNTIME_DIR", scratch.path().c_str(), 1);
    }
    // Puts the variable back for later tests in the same process. An empty m_previous stands for a
    // variable that was not set, so one that was set but empty is removed as well.
    void TearDown() override {
        if (m_previous.empty()) {
            ::unsetenv("XDG_RUNTIME_DIR");
        } else {
            ::setenv("XDG_RUNTIME_DIR", m_previous.c_str(), 1);
        }
    }

    static HandedOverCommandLine CommandLine(std::vector<std::string> arguments) {
        return {"/home/user/work", std::move(arguments)};
    }

    // A fixture member, so the folder outlives the instances that a test body creates in it.
    CScratchFolder scratch;
    const std::string name = "{TEST-INSTANCE}";

private:
    std::string m_previous;
};

// The first instance is held by pointer so that it can end in mid-test. Acquiring again by the
// holder succeeds, another name does not collide, and the same object that was refused before gets
// the lock once the holder is gone.
TEST_F(SingleInstanceLock, OnlyOneHoldsTheLockUntilItEnds) {
    auto first = std::make_unique<CSingleInstance>(name);
    CSingleInstance second(name);
    EXPECT_TRUE(first->Acquire());
    EXPECT_TRUE(first->Acquire());
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(CSingleInstance("{OTHER-NAME}").Acquire());
    first.reset();
    EXPECT_TRUE(second.Acquire());
}

TEST_F(SingleInstanceLock, ALaterStartHandsItsCommandLineOver) {
    CSingleInstance running(name);
    ASSERT_TRUE(running.Acquire());
    running.Listen();
    // The owner takes each command line as it hears of it, as the windows do.
    std::mutex guard;
    // Filled by the notifier and read by the test body, both under guard.
    std::vector<HandedOverCommandLine> received;
    running.SetArrivalNotifier([&] {
        std::vector<HandedOverCommandLine> taken = running.TakeReceived();
        const std::lock_guard<std::mutex> lock(guard);
        received.insert(received.end(), taken.begin(), taken.end());
    });

    const CSingleInstance later(name);
    // Arguments that a careless encoding would damage: a path with spaces and a non-ASCII letter,
    // no arguments at all, and an empty argument between two others.
    const std::vector<std::vector<std::string>> commandLines = {
        {"-open", "rel/My Disc \u00e4.zubprj"},
        {},
        {"-autoplay", "", "-copy"},
    };
    for (const auto& arguments : commandLines) {
        EXPECT_EQ(later.HandOver(CommandLine(arguments), 2000ms),
                  CSingleInstance::HandOverResult::kDelivered);
    }
    const std::lock_guard<std::mutex> lock(guard);
    ASSERT_EQ(received.size(), 3u);
    for (std::size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].workingFolder, "/home/user/work");
        EXPECT_EQ(received[i].arguments, commandLines[i]);
    }
    // The notifier took each command line on arrival, so none may be left or handed out twice.
    EXPECT_TRUE(running.TakeReceived().empty());
}

// A start under way has no windows to take command lines yet: one handed over meanwhile waits
// and is answered once the windows take it.
TEST_F(SingleInstanceLock, ACommandLineWaitsUntilTheOwnerTakesIt) {
    CSingleInstance running(name);
    ASSERT_TRUE(running.Acquire());
    running.Listen();
    std::promise<void> arrived;
    // Only signals the arrival and leaves the command line in the queue, so the sender has to go
    // on waiting. A promise can be set once, which suits the single hand-over here.
    running.SetArrivalNotifier([&arrived] { arrived.set_value(); });
    auto handOver = std::async(std::launch::async, [this] {
        return CSingleInstance(name).HandOver(CommandLine({"-open", "x"}), 5000ms, 5000ms);
    });
    ASSERT_EQ(arrived.get_future().wait_for(5s), std::future_status::ready);
    // A wait of zero just looks at the state: the sender must still be blocked although the owner
    // has heard of the command line.
    EXPECT_EQ(handOver.wait_for(0ms), std::future_status::timeout) << "answered before taken";
    // Taking the command line is what releases the answer to the sender.
    EXPECT_EQ(running.TakeReceived().size(), 1u);
    ASSERT_EQ(handOver.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(handOver.get(), CSingleInstance::HandOverResult::kDelivered);
}

// Once the windows have closed nothing takes command lines any more: a sender is never told
// its command line was delivered, whether it arrives while the owner ignores it, while it
// waits as the owner closes the queue, or after that.
TEST_F(SingleInstanceLock, ACommandLineNobodyTakesIsNotReportedDelivered) {
    CSingleInstance running(name);
    ASSERT_TRUE(running.Acquire());
    running.Listen();
    std::atomic<int> arrivals{0};
    std::promise<void> second;
    running.SetArrivalNotifier([&] {
        // Only the second arrival sets the promise, since setting it twice would throw. It tells
        // the test that "b" is in the queue, so CloseQueue meets a sender that is already waiting.
        if (++arrivals == 2) {
            second.set_value();
        }
    });
    // The notifier's call to the windows goes nowhere: nothing takes the command line.
    EXPECT_EQ(CSingleInstance(name).HandOver(CommandLine({"-open", "a"}), 500ms, 500ms),
              CSingleInstance::HandOverResult::kNoAnswer);

    const auto start = std::chrono::steady_clock::now();
    auto waiting = std::async(std::launch::async, [this] {
        return CSingleInstance(name).HandOver(CommandLine({"-open", "b"}), 5000ms, 5000ms);
    });
    ASSERT_EQ(second.get_future().wait_for(5s), std::future_status::ready);
    running.CloseQueue();
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), CSingleInstance::HandOverResult::kNoAnswer);
    // The sender's own limits are 5 s, so an end within 4 s shows that closing the queue released
    // it and not a timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << "closing did not end the wait";
    EXPECT_EQ(CSingleInstance(name).HandOver(CommandLine({"-open", "c"}), 500ms, 500ms),
              CSingleInstance::HandOverResult::kNoAnswer);
    EXPECT_TRUE(running.TakeReceived().empty());
    // The arrivals were "a" and "b"; "c" came after the closing and must not reach the notifier.
    EXPECT_EQ(arrivals.load(), 2);
}

// The owner holds the lock but never calls Listen. HandOver must use up its 300 ms before giving
// up, as an owner may still be starting; the check allows 50 ms of slack.
TEST_F(SingleInstanceLock, NobodyListeningMeansNoAnswer) {
    CSingleInstance running(name);
    ASSERT_TRUE(running.Acquire());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CSingleInstance(name).HandOver(CommandLine({"-open", "x"}), 300ms),
              CSingleInstance::HandOverResult::kNoAnswer);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
}

TEST_F(SingleInstanceLock, AStaleSocketIsReplaced) {
    std::string path;
    {
        // Exists only to tell the socket path, and ends before the test binds a socket there
        // itself.
        CSingleInstance gone(name);
        path = gone.GetSocketPath();
    }
    // What a killed instance leaves: a bound socket file that nobody listens on.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds. The address was zeroed above, so the path
    // always ends with a null.
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    // Binding creates the socket file, and closing the descriptor does not remove it. A plain bind
    // to the same path would then fail, so Listen has to clear the file away.
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(stale);

    CSingleInstance running(name);
    ASSERT_TRUE(running.Acquire());
    running.Listen();
    running.SetArrivalNotifier([&running] { running.TakeReceived(); });
    EXPECT_EQ(CSingleInstance(name).HandOver(CommandLine({"-open", "x"}), 2000ms),
              CSingleInstance::HandOverResult::kDelivered);
}

TEST_F(SingleInstanceLock, AnOversizedMessageIsRefusedAndTheNextStartHeard) {
    CSingleInstance running(name);
    ASSERT_TRUE(running.Acquire());
    running.Listen();
    vanto::win32::PipeConnectResult result;
    // Connects directly instead of through HandOver, so the test can send a header of its own
    // making.
    const int connection = vanto::win32::connectPipeSocket(running.GetSocketPath(), result);
    ASSERT_GE(connection, 0);
    // The length is read with its lowest byte first: 1 times 16777216, with no message following.
    const std::uint8_t header[4] = {0, 0, 0, 1};  // 16 MiB
    ASSERT_EQ(::write(connection, header, sizeof(header)), 4);
    char answer = 0;
    // A read of 0 is the end of the stream; an answer would give 1 and an error -1.
    EXPECT_EQ(::read(connection, &answer, 1), 0);  // closed without an answer
    ::close(connection);
    std::atomic<std::size_t> taken{0};
    running.SetArrivalNotifier([&] { taken += running.TakeReceived().size(); });
    EXPECT_EQ(CSingleInstance(name).HandOver(CommandLine({"-open", "x"}), 2000ms),
              CSingleInstance::HandOverResult::kDelivered);
    // The count covers all that was queued, so 1 means that only "x" arrived and the refused
    // message left nothing behind.
    EXPECT_EQ(taken.load(), 1u);
}

}  // namespace
