/*
 * Tests CMessageWindow, which passes each message of its window to its listeners and tells
 * destruct listeners when it goes. Messages are posted with postMessage, from any thread, and
 * handled one at a time by processNextWindowMessage on the window's own thread. A listener writes
 * what it hears into a shared string, so one comparison checks content, order and number of calls.
 * The last test runs in a child process, because it uses up the file descriptors.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "vanto/core/Exception.h"
#include "vanto/core/ObjectDestructListener.h"
#include "vanto/win32/MessageWindow.h"

namespace vanto::win32 {
namespace {

// Logs the messages and destructions it is told, under its name.
class CLogListener : public CObject,
                     public CMessageWindow::IMessageListener,
                     public IObjectDestructListener {
public:
    // The log is borrowed, not owned, and several listeners may share it; the tests declare it
    // first so that it outlives them.
    CLogListener(char name, std::string* log) : m_name(1, name), m_log(log) {}
    void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) override {
        *m_log += m_name + std::to_string(message) + ":" + std::to_string(wParam) + " ";
    }
    // Writes a tilde if the object is the watched one and a question mark otherwise, so a wrong
    // pointer shows up in the log.
    void onObjectDestruct(IBase* object) override {
        *m_log += m_name;
        *m_log += object == static_cast<IBase*>(watched) ? "~ " : "? ";
    }
    // Used for its address only and never dereferenced, so it may be left dangling once the window
    // is gone.
    CMessageWindow* watched = nullptr;

private:
    std::string m_name;
    std::string* m_log;
};

TEST(MessageWindow, EveryMessageReachesEveryListenerTheLastAddedFirst) {
    std::string log;
    P<CLogListener> a = newObject<CLogListener>('a', &log);
    P<CLogListener> b = newObject<CLogListener>('b', &log);
    P<CMessageWindow> window = newObject<CMessageWindow>();
    window->addMessageListener(a.get());
    window->addMessageListener(b.get());
    // Posted from another thread, handled on this one.
    std::thread([&] { EXPECT_TRUE(window->postMessage(1500, 2, 0)); }).join();
    // Handles a single message. The post was joined before, so there is one to find.
    window->processNextWindowMessage();
    EXPECT_EQ(log, "b1500:2 a1500:2 ");
    EXPECT_TRUE(window->removeMessageListener(b.get()));
    // The result tells whether the listener was still registered.
    EXPECT_FALSE(window->removeMessageListener(b.get()));
    window->postMessage(1501, 0, 0);
    window->processNextWindowMessage();
    EXPECT_EQ(log, "b1500:2 a1500:2 a1501:0 ");
    window->removeMessageListener(a.get());
}

TEST(MessageWindow, WaitingForOneWindowLeavesTheMessagesOfOthersQueued) {
    std::string log;
    P<CLogListener> listener = newObject<CLogListener>('x', &log);
    P<CMessageWindow> mine = newObject<CMessageWindow>();
    P<CMessageWindow> other = newObject<CMessageWindow>();
    mine->addMessageListener(listener.get());
    // Posted first on purpose: plain queue order would hand out 1600 before 1601.
    other->postMessage(1600, 0, 0);
    mine->postMessage(1601, 0, 0);
    mine->processNextWindowMessage();
    EXPECT_EQ(log, "x1601:0 ");
    Message message;
    ASSERT_TRUE(peekMessage(message, 0, 0, 0, true));
    EXPECT_EQ(message.message, 1600u);
    mine->removeMessageListener(listener.get());
}

TEST(MessageWindow, DestructListenersAreToldTheLastAddedFirstBeforeTheWindowGoes) {
    std::string log;
    P<CLogListener> a = newObject<CLogListener>('a', &log);
    P<CLogListener> b = newObject<CLogListener>('b', &log);
    P<CMessageWindow> window = newObject<CMessageWindow>();
    a->watched = b->watched = window.get();
    window->addDestructListener(a.get());
    window->addDestructListener(b.get());
    const WindowHandle handle = window->getHandle();
    EXPECT_TRUE(isWindow(handle));
    // Drops the last reference, which destroys the window at once. The handle was copied before,
    // since the object can't be asked any more.
    window = nullptr;
    EXPECT_EQ(log, "b~ a~ ");
    EXPECT_FALSE(isWindow(handle));
}

// Leaves the process without a free descriptor, then makes a window on a new thread (whose
// message queue needs one): exits with 0 when that raised the creation error.
[[noreturn]] void createWindowWithoutDescriptors() {
    std::thread([] {
        // dup returns the lowest free number, and the limit is one above the highest number
        // allowed. With 0, 1 and 2 open it gives 3, and a limit of 3 then leaves no number for a
        // new descriptor.
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
        ::setrlimit(RLIMIT_NOFILE, &limit);
        // Each outcome has its own exit code: 0 for the expected error, 2 for another message, 1
        // for no error. _exit ends the whole process from this thread, so the 3 after the join
        // isn't reached on these paths.
        try {
            P<CMessageWindow> window = newObject<CMessageWindow>();
        } catch (const CError& error) {
            ::_exit(error.getMessage().toStdString() == "Error creating window." ? 0 : 2);
        }
        ::_exit(1);
    }).join();
    ::_exit(3);
}

TEST(MessageWindowDeathTest, AWindowThatCannotBeCreatedRaises) {
    // This style starts the test program anew for the child instead of only forking, which is
    // sounder where threads are involved. The lowered limit stays in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(createWindowWithoutDescriptors(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vanto::win32
