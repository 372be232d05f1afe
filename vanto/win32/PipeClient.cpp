/*
 * Connects to a named pipe server, or takes over an accepted socket, and moves bytes through it
 * for the client and its two stream objects. Each operation first takes its own shared pointer to
 * the socket under the mutex and then works without the lock, so close can remove the socket while
 * another thread is blocked on it. Reads loop until the whole count has arrived, and between
 * receives they look for a cancel or a close. A cancel is an entry in a list plus a signal on an
 * eventfd that the waiting read polls beside the socket. The streams hold a plain pointer to the
 * client, which the destructor clears.
 */
#include "vanto/win32/PipeClient.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/data/PipeErrors.h"
#include "vanto/win32/AlertableCalls.h"
#include "vanto/win32/ThreadManager.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {
namespace {

// Size of the stack buffer that skipped bytes are read into, and so the largest single read of a
// skip.
constexpr std::int32_t kSkipChunk = 4096;
constexpr auto kBusyRetryPause = std::chrono::milliseconds(10);

[[noreturn]] void throwInvalidHandle() {
    throw CException(String("Invalid pipe handle"), String(null));
}

}  // namespace

CPipeClient::CPipeClient(const String& name)
    : m_name(pipeBaseName(name)),
      m_inStream(newObject<CInStream>(this)),
      m_outStream(newObject<COutStream>(this)),
      m_cancelEvent(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // The event is the last member to be initialised, so errno still belongs to the eventfd call.
    if (m_cancelEvent < 0) {
        throwErrnoError(errno, String("Error creating pipe client: %ERRORDESC%"));
    }
}

CPipeClient::CPipeClient(int socket)
    : m_name(""),
      m_inStream(newObject<CInStream>(this)),
      m_outStream(newObject<COutStream>(this)),
      m_socket(std::make_shared<CPipeSocket>(socket)),
      m_cancelEvent(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (m_cancelEvent < 0) {
        throwErrnoError(errno, String("Error creating pipe client: %ERRORDESC%"));
    }
}

CPipeClient::~CPipeClient() {
    setAttachment(nullptr);
    // Shuts the connection down before the streams lose their client and the event descriptor is
    // closed, since a read uses both the socket and the event.
    close();
    // Streams that outlive their client read as closed.
    m_inStream->detach();
    m_outStream->detach();
    ::close(m_cancelEvent);
}

// The copy keeps the socket object alive for the caller even when close or isConnected drops the
// member meanwhile.
std::shared_ptr<CPipeSocket> CPipeClient::socket() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_socket;
}

int CPipeClient::getHandle() {
    const std::shared_ptr<CPipeSocket> current = socket();
    return current ? current->fd() : -1;
}

bool CPipeClient::isPeerAllowed(std::int32_t expectedPid) {
    const std::shared_ptr<CPipeSocket> current = socket();
    PipePeer peer;
    // Not being connected, or a failed query of the peer, gives false just as a refused peer does.
    return current && pipePeerOf(current->fd(), peer) && isPipePeerAllowed(peer, expectedPid);
}

bool CPipeClient::CInStream::isPeerAllowed(std::int32_t expectedPid) {
    return m_client && m_client->isPeerAllowed(expectedPid);
}

bool isStreamPeerAllowed(const IBase* stream, std::int32_t expectedPid) {
    if (auto* pipe = interfaceCast<CPipeClient::CInStream>(stream)) {
        return pipe->isPeerAllowed(expectedPid);
    }
    return true;
}

bool CPipeClient::open() {
    // A socket that is still held counts as open; whether the peer is still there is for
    // isConnected to find out.
    if (socket()) {
        return true;
    }
    if (m_name.isEmpty()) {
        return false;  // made from a socket: there is nothing to connect to again
    }
    std::string path;
    try {
        path = pipeSocketPath(m_name);
    } catch (const std::exception&) {
        // A name that gives no usable socket path is reported like a server that is not there, not
        // as an exception.
        return false;
    }
    // One deadline covers all attempts. With a limit of 1000 ms and pauses of 10 ms, a busy server
    // is tried about 100 times at most.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyWaitLimitMs);
    for (;;) {
        PipeConnectResult result = PipeConnectResult::kFailed;
        const int fd = connectPipeSocket(path, result);
        if (result == PipeConnectResult::kConnected) {
            auto connected = std::make_shared<CPipeSocket>(fd);
            const std::lock_guard<std::mutex> lock(m_mutex);
            // Another thread may have connected during the attempt; its socket stays, and the one
            // made here is released when this scope ends, after the lock.
            if (!m_socket) {
                m_socket = std::move(connected);
            }
            return true;
        }
        // Only a busy server is worth another try; every other failure ends the call at once.
        if (result != PipeConnectResult::kBusy || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kBusyRetryPause);
    }
}

bool CPipeClient::close() {
    std::shared_ptr<CPipeSocket> closing;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Taking the socket out under the lock means that of several closing threads only one
        // shuts it down; the others find null and still return true.
        closing = std::move(m_socket);
    }
    if (closing) {
        closing->shutDown(false);
    }
    return true;
}

bool CPipeClient::isConnected() {
    const std::shared_ptr<CPipeSocket> current = socket();
    if (!current) {
        return false;
    }
    // A peer that has gone does not end the connection while its data is unread, so the caller can
    // still fetch the rest.
    if (!current->isFinished()) {
        return true;
    }
    // The peer is gone and nothing is left to read: the client closes.
    current->shutDown(true);
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Between the copy and this lock another thread may have closed the client and opened it
    // again; a new socket must not be dropped in place of the finished one.
    if (m_socket == current) {
        m_socket.reset();
    }
    return false;
}

void CPipeClient::write(const void* buffer, std::int32_t count) {
    const std::shared_ptr<CPipeSocket> current = socket();
    if (!current) {
        throwInvalidHandle();
    }
    if (current->send(buffer, count) != 0) {
        throw CException(String("Error write data to pipe"), String(null));
    }
}

void CPipeClient::writeMessages(std::span<const PipeMessage> messages) {
    const std::shared_ptr<CPipeSocket> current = socket();
    if (!current) {
        throwInvalidHandle();
    }
    if (current->send(messages) != 0) {
        throw CException(String("Error write data to pipe"), String(null));
    }
}

// A failed send is returned as false here, where write raises an exception; a closed client raises
// in both.
bool CPipeClient::writeByte(std::uint8_t value) {
    const std::shared_ptr<CPipeSocket> current = socket();
    if (!current) {
        throwInvalidHandle();
    }
    return current->send(&value, 1) == 0;
}

bool CPipeClient::takeCancel() {
    const std::uint64_t self = currentThreadId();
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Takes the oldest entry that fits: with 7 and 0 pending, thread 5 takes the 0 and the 7 stays
    // for thread 7.
    const auto found = std::find_if(m_pendingCancels.begin(), m_pendingCancels.end(),
                                    [self](std::uint64_t id) { return id == 0 || id == self; });
    if (found == m_pendingCancels.end()) {
        return false;
    }
    m_pendingCancels.erase(found);
    return true;
}

void CPipeClient::cancelReadOf(std::uint64_t threadId) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The entry must be in the list before the event is signalled, or a woken read could find
        // nothing and go back to waiting. With no read in progress it stays pending and aborts a
        // later one.
        m_pendingCancels.push_back(threadId);
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_cancelEvent, &one, sizeof(one));
}

void CPipeClient::waitReadable(const CPipeSocket& current) {
    pollfd entries[2] = {{current.fd(), POLLIN, 0}, {m_cancelEvent, POLLIN, 0}};
    // The socket's own events need no handling here, because the caller's next receive finds out
    // what happened. A poll broken off by a signal just returns, and the caller's loop goes round
    // again.
    if (::poll(entries, 2, -1) > 0 && (entries[1].revents & POLLIN) != 0) {
        std::uint64_t count = 0;
        // Reading sets the counter back to 0; left standing, it would make each later poll return
        // at once. Several signals are cleared together, but their entries stay in the list.
        [[maybe_unused]] const ssize_t got = ::read(m_cancelEvent, &count, sizeof(count));
    }
}

void CPipeClient::read(void* buffer, std::int32_t count) {
    const std::shared_ptr<CPipeSocket> current = socket();
    if (!current) {
        throwInvalidHandle();
    }
    auto* next = static_cast<std::uint8_t*>(buffer);
    std::int32_t remaining = count;
    // A count of 0 or less returns without looking for a cancel, so a pending one stays for the
    // next real read.
    while (remaining > 0) {
        // Checked before each receive, so a cancel also ends a read that has taken part of its
        // bytes, and one made before the read began is seen too.
        if (takeCancel()) {
            throw CAbortedError(String("Read was aborted"));
        }
        if (current->isShutDown() && !current->wasPeerGone()) {
            throw CAbortedError(String("Read was aborted"));  // closed by our side meanwhile
        }
        // Every byte asked for is wanted: the receive itself waits for them in the kernel,
        // for a bounded time so that a cancel is seen soon; after that the wait for readiness
        // below also wakes for a cancel.
        const CPipeSocket::Result result = current->receive(next, remaining, true);
        switch (result.status) {
            case CPipeSocket::Status::kData:
                // If 4 of 10 bytes arrive, the next receive writes at offset 4 and asks for 6.
                next += result.count;
                remaining -= result.count;
                if (result.drained && remaining > 0) {
                    waitReadable(*current);  // instead of a receive that finds nothing
                }
                break;
            case CPipeSocket::Status::kWouldBlock:
                waitReadable(*current);
                break;
            case CPipeSocket::Status::kEnd:
                // The end of the stream can come from our own close or from the peer. Only the
                // first counts as aborted, so callers can tell a local close from a server that
                // has gone.
                if (current->isShutDown() && !current->wasPeerGone()) {
                    throw CAbortedError(String("Read was aborted"));
                }
                throw CFinishedError(String("Pipe was closed"));
            case CPipeSocket::Status::kError:
                throw CException(String("Error read data from pipe: ") +
                                     win32ErrorText(win32ErrorOfErrno(result.error)),
                                 String(null));
        }
    }
}

std::int32_t CPipeClient::getAvailable() {
    const std::shared_ptr<CPipeSocket> current = socket();
    if (!current) {
        throwInvalidHandle();
    }
    return current->available();
}

P<IPipeInStream> CPipeClient::getInStream() {
    // The connection check may itself close the client when the peer has finished. The stream
    // object is the same for the client's whole life, so one handed out earlier works again after
    // a new open.
    return isConnected() ? P<IPipeInStream>(m_inStream) : P<IPipeInStream>();
}

P<IPipeOutStream> CPipeClient::getOutStream() {
    return isConnected() ? P<IPipeOutStream>(m_outStream) : P<IPipeOutStream>();
}

P<IBase> CPipeClient::getAttachment() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_attachment;
}

void CPipeClient::setAttachment(IBase* object) {
    P<IBase> previous;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The mutex is not recursive: if releasing the old object under it led back into this
        // client, the thread would block itself.
        previous = std::exchange(m_attachment, P<IBase>(object));
    }
    // previous is released here, outside the lock.
}

std::int32_t CPipeClient::skipBytes(std::int32_t count, bool wait) {
    if (count <= 0) {
        return 0;
    }
    // Without waiting only what has arrived of the current message goes.
    const std::int32_t total = wait ? count : std::min(count, getAvailable());
    std::uint8_t scratch[kSkipChunk];
    std::int32_t skipped = 0;
    while (skipped < total) {
        // A waiting skip of 10000 bytes reads 4096, 4096 and 1808. Going through read, it can be
        // cancelled and fails like any other read.
        const std::int32_t chunk = std::min(total - skipped, kSkipChunk);
        read(scratch, chunk);
        skipped += chunk;
    }
    return skipped;
}

CPipeClient& CPipeClient::CInStream::client() {
    // A stream may outlive its client; calls that need one then fail as they do on a closed
    // client.
    if (m_client == nullptr) {
        throwInvalidHandle();
    }
    return *m_client;
}

bool CPipeClient::CInStream::isClosed() {
    return m_client == nullptr || !m_client->isConnected();
}

void CPipeClient::CInStream::close() {
    if (m_client != nullptr) {
        m_client->close();
    }
}

void CPipeClient::CInStream::readFully(void* buffer, std::int32_t count) {
    client().read(buffer, count);
}

std::int32_t CPipeClient::CInStream::read(void* buffer, std::int32_t count) {
    if (count <= 0) {
        return 0;
    }
    // Asking for no more than has arrived keeps this read from waiting: with 5 bytes there and a
    // count of 8 it returns 5. The 0 for nothing there does not mean the end of the stream;
    // isEndOfStream tells that.
    const std::int32_t waiting = std::min(client().getAvailable(), count);
    if (waiting > 0) {
        client().read(buffer, waiting);
    }
    return std::max(waiting, 0);
}

std::int32_t CPipeClient::CInStream::readImmediate(void* buffer, std::int32_t count) {
    return read(buffer, count);
}

void CPipeClient::CInStream::skipFully(std::int32_t count) {
    client().skipBytes(count, true);
}

std::int32_t CPipeClient::CInStream::skip(std::int32_t count) {
    return client().skipBytes(count, false);
}

std::int32_t CPipeClient::CInStream::skipImmediate(std::int32_t count) {
    return skip(count);
}

bool CPipeClient::CInStream::isEndOfStream() {
    if (m_client == nullptr) {
        return true;
    }
    const std::shared_ptr<CPipeSocket> current = m_client->socket();
    // Unlike isClosed, this only looks and does not make the client drop a finished socket.
    return !current || current->isShutDown() || current->isFinished();
}

void CPipeClient::CInStream::cancelRead(IThread* thread) {
    if (m_client == nullptr) {
        return;
    }
    std::uint64_t threadId = 0;
    // The cast gives null for a null thread and for a foreign kind of thread, which leaves the id
    // at 0, the value that matches any reader.
    if (auto* framework = dynamic_cast<CThreadImpl*>(thread)) {
        threadId = framework->getThreadId();
    }
    m_client->cancelReadOf(threadId);
}

std::int32_t CPipeClient::CInStream::getAvailable() {
    return client().getAvailable();
}

CPipeClient& CPipeClient::COutStream::client() {
    if (m_client == nullptr) {
        throwInvalidHandle();
    }
    return *m_client;
}

bool CPipeClient::COutStream::isClosed() {
    return m_client == nullptr || !m_client->isConnected();
}

void CPipeClient::COutStream::close() {
    // Both streams share the one connection, so closing either of them ends reading and writing
    // alike.
    if (m_client != nullptr) {
        m_client->close();
    }
}

void CPipeClient::COutStream::write(const void* buffer, std::int32_t count) {
    client().write(buffer, count);
}

void CPipeClient::COutStream::writeMessages(std::span<const PipeMessage> messages) {
    client().writeMessages(messages);
}

std::int32_t CPipeClient::COutStream::writeCounted(const void* buffer, std::int32_t count) {
    client().write(buffer, count);
    // A write sends everything or raises, so the count returned is the one asked for.
    return count;
}

}  // namespace vanto::win32
