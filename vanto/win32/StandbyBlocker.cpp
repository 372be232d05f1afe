/*
 * Holds off standby in two independent ways, a sleep lock through CSleepInhibitor and an Inhibit
 * call to the screen saver on the session bus; either may fail while the other holds. setBlocked
 * records the wanted state and gives the slow work to a thread, after joining the one before. The
 * request's thread takes no mutex: the other methods join it before they touch m_sleep or
 * m_screenSaver. A successful block leaves the connection and cookie in m_screenSaver, which
 * unblock needs to withdraw the request.
 */
#include "vanto/win32/StandbyBlocker.h"

#include <utility>

#include "vanto/win32/BusCall.h"
#include "vanto/win32/DebugOutput.h"

namespace vanto::win32 {
namespace {

using bus::CBusError;
using bus::MessageUnref;

constexpr char kService[] = "org.freedesktop.ScreenSaver";
constexpr char kPath[] = "/org/freedesktop/ScreenSaver";
constexpr char kInterface[] = "org.freedesktop.ScreenSaver";
// A screen saver that does not answer must not hold up the window for long.
constexpr int kCallTimeoutMs = 2000;

std::unique_ptr<DBusMessage, MessageUnref> newCall(const char* method) {
    return std::unique_ptr<DBusMessage, MessageUnref>(
        dbus_message_new_method_call(kService, kPath, kInterface, method));
}

}  // namespace

// The open connection of an accepted screen-saver request and the request's cookie.
struct CStandbyBlocker::SScreenSaverRequest {
    std::unique_ptr<DBusConnection, bus::ConnectionCloser> connection;
    std::uint32_t cookie = 0;
};

CStandbyBlocker::CStandbyBlocker(std::string application, std::string reason,
                                 std::string inhibitProgram)
    : m_application(std::move(application)),
      m_reason(std::move(reason)),
      m_sleep(std::move(inhibitProgram)) {}

CStandbyBlocker::~CStandbyBlocker() {
    std::lock_guard lock(m_mutex);
    // Destroying a std::thread that is still joinable terminates the process, so the join must
    // come first; after it unblock can run directly on this thread.
    waitForRequest();
    if (m_blocked) {
        unblock();
    }
}

// The caller holds m_mutex, so no other call can start or join a thread meanwhile. The thread
// itself never locks it, otherwise this join would deadlock.
void CStandbyBlocker::waitForRequest() {
    if (m_request.joinable()) {
        m_request.join();
    }
}

void CStandbyBlocker::setBlocked(bool blocked) {
    std::lock_guard lock(m_mutex);
    // Repeating the current state starts no thread. A block that failed is therefore not tried
    // again until setBlocked(false) has come in between.
    if (blocked == m_blocked) {
        return;
    }
    m_blocked = blocked;
    // One request at a time, in the order they were made; only the request's thread changes
    // the lock's holder and the screen saver's request while it runs.
    waitForRequest();
    m_request = std::thread([this, blocked] {
        if (blocked) {
            block();
        } else {
            unblock();
        }
    });
}

// Answers the state last asked for, not what was obtained: it is true also while the request still
// runs or after both ways failed.
bool CStandbyBlocker::isBlocked() const {
    std::lock_guard lock(m_mutex);
    return m_blocked;
}

// Waits for a running request, so the answer is about its result and may take as long as its bus
// call.
bool CStandbyBlocker::holdsScreenSaver() {
    std::lock_guard lock(m_mutex);
    waitForRequest();
    return m_screenSaver != nullptr;
}

bool CStandbyBlocker::holdsSleepLock() {
    std::lock_guard lock(m_mutex);
    waitForRequest();
    return m_sleep.isHolding();
}

// The flag is not cleared here, so later failures of the same kind stay silent.
void CStandbyBlocker::reportOnce(bool& reported, const char* text) {
    if (!reported) {
        reported = true;
        outputDebugString(String(text));
    }
}

void CStandbyBlocker::block() {
    if (!m_sleep.request(CSleepInhibitor::kSystem | CSleepInhibitor::kContinuous)) {
        reportOnce(m_reportedNoSleepLock,
                   "Standby block: the login manager's sleep lock could not be taken");
    }
    // Shared by the failing exits below; a sleep lock already taken stays in force.
    const auto fail = [this] {
        reportOnce(m_reportedNoScreenSaver,
                   "Standby block: no screen saver on the session bus to hold off");
    };
    if (!bus::isValidArgument(m_application) || !bus::isValidArgument(m_reason)) {
        fail();
        return;
    }
    CBusError error;
    auto connection = bus::connect(DBUS_BUS_SESSION, error);
    if (!connection || error.isSet()) {
        fail();
        return;
    }
    const auto call = newCall("Inhibit");
    // For DBUS_TYPE_STRING libdbus wants the address of a char pointer, which needs these
    // variables.
    const char* application = m_application.c_str();
    const char* reason = m_reason.c_str();
    if (!call || !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &application,
                                           DBUS_TYPE_STRING, &reason, DBUS_TYPE_INVALID)) {
        fail();
        return;
    }
    // Blocks the request's thread for up to 2000 ms; the caller of setBlocked waits only if it
    // makes another request or query meanwhile.
    const std::unique_ptr<DBusMessage, MessageUnref> reply(
        dbus_connection_send_with_reply_and_block(connection.get(), call.get(), kCallTimeoutMs,
                                                  error.get()));
    dbus_uint32_t cookie = 0;
    if (!reply || error.isSet() ||
        !dbus_message_get_args(reply.get(), error.get(), DBUS_TYPE_UINT32, &cookie,
                               DBUS_TYPE_INVALID)) {
        fail();
        return;
    }
    // Set only after a cookie has arrived, so a non-null m_screenSaver means an accepted request.
    m_screenSaver = std::make_unique<SScreenSaverRequest>();
    m_screenSaver->connection = std::move(connection);
    m_screenSaver->cookie = cookie;
}

void CStandbyBlocker::unblock() {
    // kContinuous alone ends the holder and starts no new one; without a holder it changes
    // nothing.
    m_sleep.request(CSleepInhibitor::kContinuous);
    if (!m_screenSaver) {
        return;
    }
    // Taking the request out clears m_screenSaver whatever the call's outcome. Declared before the
    // message and the reply, it is destroyed after them, and its connection closes last.
    const std::unique_ptr<SScreenSaverRequest> request = std::move(m_screenSaver);
    const auto call = newCall("UnInhibit");
    dbus_uint32_t cookie = request->cookie;
    if (call &&
        dbus_message_append_args(call.get(), DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID)) {
        CBusError error;
        const std::unique_ptr<DBusMessage, MessageUnref> reply(
            dbus_connection_send_with_reply_and_block(request->connection.get(), call.get(),
                                                      kCallTimeoutMs, error.get()));
    }
    // Closing the connection ends the request also where the answer was lost.
}

}  // namespace vanto::win32
