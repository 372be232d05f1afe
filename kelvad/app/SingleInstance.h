#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/Ptr.h"

namespace vanto::win32 {
class CGlobalMutexImpl;
class CPipeListener;
}  // namespace vanto::win32

// A command line that a second start hands to the running instance: the folder it was started
// in (for relative paths) and its arguments without the program name.
struct HandedOverCommandLine {
    std::string workingFolder;
    std::vector<std::string> arguments;
};

// Keeps the program to one instance per user session. The first start takes a named lock
// (held for the life of the process; the system drops it when the process ends) and listens on
// a Unix stream socket beside it in the user's private runtime folder. A later start finds the
// lock taken and hands its command line over the socket; the first answers once it has the
// whole command line. A socket left by an instance that died is stale: the next first start
// replaces it.
//
// On the wire every message is a 32-bit little-endian byte count and that many bytes of UTF-8:
// the sender's working folder, then each argument; the sender then ends its side and the
// receiver answers with one message "ok" once the owner has taken the command line. Only
// processes of the same user are heard.
//
// The listening thread queues what arrives and calls the arrival notifier (on that thread);
// the owner takes the queue on its own thread, where the command lines run. "ok" goes to a
// sender only when its command line was taken: one that the owner does not take within
// kTakeWait, whose sender hangs up first, or that still waits when the owner closes the
// queue is withdrawn unanswered, so that no sender is told of a delivery that never runs.
// Raises std::runtime_error where stated.
class CSingleInstance {
public:
    // The name of the lock and socket of the suite: one fixed GUID of the program.
    static constexpr const char* kInstanceName = "{6F3C2A91-4B7E-4D1A-9C85-2E7B0D94A6F3}";
    // How long a second start waits for the running one to take its command line. The first
    // instance listens only once it has its lock, so this also covers a start just begun.
    static constexpr std::chrono::milliseconds kHandOverWait{5000};
    // How long a command line waits in the queue for the owner to take it (a start still
    // under way takes the first ones once its windows run).
    static constexpr std::chrono::milliseconds kTakeWait{30000};
    // A command line is small: these bound what one connection may send.
    static constexpr std::uint32_t kMaxMessageBytes = 64 * 1024;
    static constexpr std::size_t kMaxMessages = 4096;

    explicit CSingleInstance(std::string name = kInstanceName);
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // Takes the instance lock without waiting: true for the first instance. Raises
    // std::runtime_error when the runtime folder or the lock file cannot be used.
    bool Acquire();

    // The first instance: listens for handed-over command lines on a thread of its own until
    // destroyed. Raises std::runtime_error when the socket cannot be made.
    void Listen();

    // Called on the listening thread after each command line that arrived; may be set at any
    // time (a notifier set later is called at once when command lines wait).
    void SetArrivalNotifier(std::function<void()> notifier);
    // The command lines that arrived and were not taken yet, oldest first; their senders are
    // answered now.
    std::vector<HandedOverCommandLine> TakeReceived();
    // The owner takes no more command lines (its windows have closed): those waiting are
    // withdrawn without an answer, and later ones are not queued.
    void CloseQueue();

    enum class HandOverResult { kDelivered, kNoAnswer };
    // A later start: hands the command line to the running instance, trying for at most wait
    // to reach it and then for at most answerWait for its answer.
    HandOverResult HandOver(const HandedOverCommandLine& commandLine,
                            std::chrono::milliseconds wait = kHandOverWait,
                            std::chrono::milliseconds answerWait = kTakeWait) const;

    // The socket file of the name.
    std::string GetSocketPath() const;

private:
    void ServeConnections();
    void ServeOne(int connection);

    const std::string m_name;
    vanto::P<vanto::win32::CGlobalMutexImpl> m_lock;
    bool m_owner = false;
    std::unique_ptr<vanto::win32::CPipeListener> m_listener;
    int m_wakePipe[2] = {-1, -1};
    std::thread m_thread;

    struct SWaiting {
        std::uint64_t ticket;
        HandedOverCommandLine commandLine;
    };

    std::mutex m_mutex;  // guards the queue, the counters and the notifier
    std::condition_variable m_taken;
    std::vector<SWaiting> m_received;
    std::uint64_t m_nextTicket = 0;
    // Every ticket below this one has left the queue (taken or withdrawn).
    std::uint64_t m_takenBelow = 0;
    bool m_closed = false;
    std::function<void()> m_notifier;
};
