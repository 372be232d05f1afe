/*
 * Lets one process hold a named lock and receive the command lines of later starts through a local
 * socket. The process that gets the lock from Acquire calls Listen, whose thread reads one
 * connection at a time, queues its command line and calls the notifier; a start without the lock
 * calls HandOver. The sender is answered only after a TakeReceived call has moved the taken mark
 * past its ticket. The listener thread and the owner share the queue, the tickets, the notifier
 * and the closed flag under m_mutex.
 */
#include "kelvad/app/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "vanto/core/String.h"
#include "vanto/win32/GlobalMutex.h"
#include "vanto/win32/PipeSocket.h"
#include "vanto/win32/RuntimePaths.h"
#include "vanto/win32/UniqueFd.h"

namespace {

using Clock = std::chrono::steady_clock;
using vanto::win32::CUniqueFd;

// How long the running instance waits for the rest of a command line once a start has
// connected: a start that stalls must not keep the others out for long.
constexpr std::chrono::milliseconds kReceiveWait{5000};
// Between tries to reach a running instance that has not begun listening yet.
constexpr std::chrono::milliseconds kConnectPause{50};
// ServeOne sends this and HandOver compares it whole, so both sides must agree on it; a different
// text counts as no answer.
constexpr std::string_view kAnswer = "ok";
// While a command line waits to be taken, the connection is looked at this often for a sender
// that has given up.
constexpr std::chrono::milliseconds kHangUpCheck{50};

// No events are requested, since poll reports POLLHUP and POLLERR regardless. A sender that has
// only shut down its writing side, as HandOver does, is not taken for gone: on Linux a Unix socket
// raises POLLHUP once both directions are closed.
bool PeerHungUp(int fd) {
    pollfd state{fd, 0, 0};
    return ::poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR)) != 0;
}

// An expired deadline gives 0 rather than a negative number, which poll would take as a wait
// without end.
int RemainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

enum class ReadResult { kDone, kEnd, kFailed };

// Reads count bytes before the deadline. kEnd: the peer closed its side before the first byte.
ReadResult ReadExact(int fd, void* buffer, std::size_t count, Clock::time_point deadline) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    // A read may return fewer bytes than asked: with count 4 and a first read of 3, done becomes 3
    // and the next read asks for the last 1.
    while (done < count) {
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return ReadResult::kFailed;
        }
        const ssize_t got = ::read(fd, bytes + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return ReadResult::kFailed;
        }
        if (got == 0) {
            // An end after some bytes means a message was cut off, so it must not pass for an
            // orderly end.
            return done == 0 ? ReadResult::kEnd : ReadResult::kFailed;
        }
        done += static_cast<std::size_t>(got);
    }
    return ReadResult::kDone;
}

// One length-prefixed message; kEnd when the peer has sent its last one.
ReadResult ReadMessage(int fd, std::string& message, std::uint32_t limit,
                       Clock::time_point deadline) {
    std::uint8_t header[vanto::win32::kPipeMessageHeaderSize];
    const ReadResult result = ReadExact(fd, header, sizeof(header), deadline);
    if (result != ReadResult::kDone) {
        return result;
    }
    // The length is little-endian on the wire whatever the machine: the bytes 2C 01 00 00 give 44
    // + 256 = 300.
    const std::uint32_t length =
        static_cast<std::uint32_t>(header[0]) | static_cast<std::uint32_t>(header[1]) << 8 |
        static_cast<std::uint32_t>(header[2]) << 16 | static_cast<std::uint32_t>(header[3]) << 24;
    // Checked before the buffer is sized, so a header alone cannot demand up to 4 GiB.
    if (length > limit) {
        return ReadResult::kFailed;
    }
    message.assign(length, '\0');
    // The header has promised these bytes, so an end of stream here is a failure, not kEnd. Length
    // 0 is a valid message, such as an empty argument.
    if (length > 0 && ReadExact(fd, message.data(), length, deadline) != ReadResult::kDone) {
        return ReadResult::kFailed;
    }
    return ReadResult::kDone;
}

int SendMessages(int fd, const std::vector<std::string_view>& texts) {
    std::vector<vanto::win32::PipeMessage> messages;
    messages.reserve(texts.size());
    for (const std::string_view text : texts) {
        messages.push_back({text.data(), static_cast<std::int32_t>(text.size())});
    }
    // The socket object gets a duplicate, so the caller can still shut down and read its own
    // descriptor afterwards.
    vanto::win32::CPipeSocket socket(::dup(fd));
    return socket.fd() < 0 ? EBADF : socket.send(messages);
}

}  // namespace

CSingleInstance::CSingleInstance(std::string name) : m_name(std::move(name)) {}

CSingleInstance::~CSingleInstance() {
    // Closing the queue first makes a ServeOne that waits for its command line to be taken give
    // up; the byte in the pipe then ends the poll in ServeConnections. The join must precede
    // closing the pipe and the listener, which the thread still uses.
    CloseQueue();
    if (m_thread.joinable()) {
        const char stop = 0;
        while (::write(m_wakePipe[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    for (const int fd : m_wakePipe) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // The listener removes its socket file while the lock is still held.
    m_listener.reset();
    if (m_owner) {
        m_lock->unlock();
    }
}

std::string CSingleInstance::GetSocketPath() const {
    return vanto::win32::runtimeDirectory() + "/" + vanto::win32::encodeFileName(m_name) + ".sock";
}

bool CSingleInstance::Acquire() {
    if (m_owner) {
        return true;
    }
    try {
        m_lock =
            vanto::newObject<vanto::win32::CGlobalMutexImpl>(vanto::String::fromUTF8Bytes(m_name));
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("the instance lock cannot be made: ") + error.what());
    }
    // A failed try leaves m_owner false, so a later call makes a new lock object and tries again.
    m_owner = m_lock->tryLock(0);
    return m_owner;
}

void CSingleInstance::Listen() {
    // Without the lock, the unlink below could remove the socket file of a running instance.
    if (!m_owner || m_thread.joinable()) {
        throw std::logic_error("only the instance that holds the lock listens, once");
    }
    const std::string path = GetSocketPath();
    // With the lock ours, a socket file there was left by an instance that has ended.
    ::unlink(path.c_str());
    m_listener = vanto::win32::CPipeListener::create(path);
    if (!m_listener) {
        throw std::runtime_error("cannot listen on " + path + ": " + std::strerror(errno));
    }
    if (::pipe2(m_wakePipe, O_CLOEXEC) != 0) {
        // With the listener dropped and no thread started, Listen can be called again after this
        // failure.
        m_listener.reset();
        throw std::runtime_error(std::string("cannot make the wake-up pipe: ") +
                                 std::strerror(errno));
    }
    m_thread = std::thread([this] { ServeConnections(); });
}

void CSingleInstance::ServeConnections() {
    for (;;) {
        pollfd waiting[2] = {{m_listener->fd(), POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        if (::poll(waiting, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Looked at before the listener, so a stop wins over connections that become ready at the
        // same time.
        if (waiting[1].revents != 0) {
            return;
        }
        for (;;) {
            const int connection = m_listener->accept();
            if (connection < 0) {
                break;
            }
            // Closes the connection on every way out of ServeOne; a sender left unanswered then
            // reads the end of the stream instead of waiting out its time.
            const CUniqueFd owned(connection);
            ServeOne(connection);
        }
    }
}

void CSingleInstance::ServeOne(int connection) {
    vanto::win32::PipePeer peer;
    if (!vanto::win32::pipePeerOf(connection, peer) || !vanto::win32::isPipePeerAllowed(peer, 0)) {
        return;  // another user's process: not heard
    }
    // One deadline covers all messages of the connection, so sending them slowly does not extend
    // it.
    const auto deadline = Clock::now() + kReceiveWait;
    std::vector<std::string> messages;
    for (;;) {
        std::string message;
        const ReadResult result = ReadMessage(connection, message, kMaxMessageBytes, deadline);
        if (result == ReadResult::kEnd) {
            break;
        }
        // Exactly kMaxMessages messages are accepted, the working folder among them; one more
        // drops the whole command line.
        if (result == ReadResult::kFailed || messages.size() == kMaxMessages) {
            return;  // unanswered: the sender reports it
        }
        messages.push_back(std::move(message));
    }
    if (messages.empty()) {
        return;
    }
    HandedOverCommandLine commandLine;
    // HandOver sends the working folder first, so three messages mean a folder and two arguments.
    commandLine.workingFolder = std::move(messages.front());
    commandLine.arguments.assign(std::make_move_iterator(messages.begin() + 1),
                                 std::make_move_iterator(messages.end()));
    std::function<void()> notifier;
    std::uint64_t ticket = 0;
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        if (m_closed) {
            return;  // unanswered: the owner runs no more command lines
        }
        ticket = m_nextTicket++;
        m_received.push_back({ticket, std::move(commandLine)});
        notifier = m_notifier;
    }
    // Called on the listener thread and without m_mutex, because a notifier that calls
    // TakeReceived would otherwise lock it twice.
    if (notifier) {
        notifier();
    }
    // The sender is answered once the owner has taken the command line where it runs.
    const auto takeDeadline = Clock::now() + kTakeWait;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The taken mark is tested before the reasons to give up, so a command line taken just
        // before the deadline is still answered.
        while (ticket >= m_takenBelow) {
            if (m_closed || Clock::now() >= takeDeadline || PeerHungUp(connection)) {
                // Erased under the same lock as the test, so a later TakeReceived cannot return a
                // command line whose sender was turned away.
                std::erase_if(m_received, [ticket](const SWaiting& waiting) {
                    return waiting.ticket == ticket;
                });
                return;  // withdrawn unanswered
            }
            // A hang-up does not signal the condition variable, hence the short waits.
            m_taken.wait_for(lock, kHangUpCheck);
        }
    }
    SendMessages(connection, {kAnswer});
}

void CSingleInstance::SetArrivalNotifier(std::function<void()> notifier) {
    bool waiting = false;
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_notifier = notifier;
        // Read under the lock that sets the notifier: a command line queued earlier is announced
        // here, on the caller's thread, and a later one by ServeOne.
        waiting = !m_received.empty();
    }
    if (notifier && waiting) {
        notifier();
    }
}

std::vector<HandedOverCommandLine> CSingleInstance::TakeReceived() {
    std::vector<HandedOverCommandLine> taken;
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        taken.reserve(m_received.size());
        for (SWaiting& waiting : m_received) {
            taken.push_back(std::move(waiting.commandLine));
        }
        m_received.clear();
        // Marks every ticket drawn so far as taken: if ticket 4 was waiting, m_nextTicket is 5 and
        // 4 < 5 ends its wait in ServeOne.
        m_takenBelow = m_nextTicket;
    }
    m_taken.notify_all();
    return taken;
}

void CSingleInstance::CloseQueue() {
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_closed = true;
        m_received.clear();
    }
    m_taken.notify_all();
}

CSingleInstance::HandOverResult CSingleInstance::HandOver(
    const HandedOverCommandLine& commandLine, std::chrono::milliseconds wait,
    std::chrono::milliseconds answerWait) const {
    const auto deadline = Clock::now() + wait;
    std::string path;
    try {
        path = GetSocketPath();
    } catch (const std::exception&) {
        return HandOverResult::kNoAnswer;
    }
    CUniqueFd connection;
    for (;;) {
        vanto::win32::PipeConnectResult result;
        connection.reset(vanto::win32::connectPipeSocket(path, result));
        if (connection) {
            break;
        }
        const bool worthRetry = result == vanto::win32::PipeConnectResult::kNoServer ||
                                result == vanto::win32::PipeConnectResult::kBusy;
        // Gives up when another pause would reach the deadline: with a wait of 200 ms, tries come
        // at about 0, 50, 100 and 150 ms. A wait of 0 still makes one try.
        if (!worthRetry || Clock::now() + kConnectPause >= deadline) {
            return HandOverResult::kNoAnswer;
        }
        std::this_thread::sleep_for(kConnectPause);
    }
    std::vector<std::string_view> texts;
    texts.reserve(commandLine.arguments.size() + 1);
    texts.push_back(commandLine.workingFolder);
    for (const std::string& argument : commandLine.arguments) {
        texts.push_back(argument);
    }
    // Shutting down the writing side is what tells ServeOne that the last message has come;
    // without it the receiver would run into its deadline. The reading side stays open for the
    // answer.
    if (SendMessages(connection.get(), texts) != 0 || ::shutdown(connection.get(), SHUT_WR) != 0) {
        return HandOverResult::kNoAnswer;
    }
    // The running instance answers once its windows have taken the command line.
    std::string answer;
    // The time for the answer starts only now, apart from the time spent connecting. Giving up
    // closes the connection, which PeerHungUp notices on the other side.
    if (ReadMessage(connection.get(), answer, kMaxMessageBytes, Clock::now() + answerWait) !=
            ReadResult::kDone ||
        answer != kAnswer) {
        return HandOverResult::kNoAnswer;
    }
    return HandOverResult::kDelivered;
}
