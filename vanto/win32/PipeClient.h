#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/Thread.h"
#include "vanto/data/Pipe.h"
#include "vanto/win32/PipeSocket.h"

namespace vanto::win32 {

// One end of a pipe connection: made for a name and opened with open, or made from a socket
// that a server accepted. Reads take what waits of the current message; a read longer than
// the message goes on with the next one.
//
// Failures raise CException "Invalid pipe handle" (read, write, writeByte or getAvailable on a
// closed client), CFinishedError "Pipe was closed" (a read that finds the peer gone, also in
// the middle of a message), CAbortedError "Read was aborted" (a read cancelled with the input
// stream's cancelRead, or one whose client was closed meanwhile), CException "Error read data
// from pipe: " and the system's text (any other read failure) and CException "Error write
// data to pipe" (a failed write). Bytes read before a failure stay in the buffer; a failed
// read does not close the client.
//
// One thread may read while another writes; a write sends its whole message before another
// write of the same client starts. close may be called from any thread: reads and writes
// blocked on the connection return at once.
class CPipeClient : public CObject, public IPipeClient {
public:
    // How long open waits at most, in all, for a server whose queue of waiting clients is
    // full before it gives up.
    static constexpr std::int32_t kBusyWaitLimitMs = 1000;

    // For a pipe name (with or without the "\\.\pipe\" prefix); nothing is opened yet.
    explicit CPipeClient(const String& name);
    // Takes over a connected socket (blocking, close-on-exec); the name stays empty.
    explicit CPipeClient(int socket);
    ~CPipeClient() override;

    CPipeClient(const CPipeClient&) = delete;
    CPipeClient& operator=(const CPipeClient&) = delete;

    // false at once when no server has the name; waits at most kBusyWaitLimitMs for a busy
    // one. A server of another user is refused.
    bool open() override;
    bool close() override;
    bool isConnected() override;
    void write(const void* buffer, std::int32_t count) override;
    // Writes the messages as a write of each would, without another write between them and
    // in fewer system calls. Fails as write does.
    void writeMessages(std::span<const PipeMessage> messages);
    bool writeByte(std::uint8_t value) override;
    void read(void* buffer, std::int32_t count) override;
    std::int32_t getAvailable() override;
    P<IPipeInStream> getInStream() override;
    P<IPipeOutStream> getOutStream() override;
    P<IBase> getAttachment() override;
    void setAttachment(IBase* object) override;

    // The name without the prefix; empty for a client made from a socket.
    String getName() const { return m_name; }
    // The connected socket, -1 while the client is not open.
    int getHandle();
    // Whether the process at the other end runs as our user and, when expectedPid is not 0, is
    // that process (as the kernel recorded it at connect time). False while not open.
    bool isPeerAllowed(std::int32_t expectedPid);

    class CInStream;
    class COutStream;

private:
    std::shared_ptr<CPipeSocket> socket();
    // The pending cancel aimed at the calling thread (or at any thread) is taken; true when
    // there was one.
    bool takeCancel();
    // Aims a cancel at the thread with the kernel id (0: whichever thread reads).
    void cancelReadOf(std::uint64_t threadId);
    // Skips count bytes: all of them (wait) or what waits of the current message.
    std::int32_t skipBytes(std::int32_t count, bool wait);
    // Waits until the socket or the cancel event can be read.
    void waitReadable(const CPipeSocket& socket);

    const String m_name;
    P<CInStream> m_inStream;
    P<COutStream> m_outStream;
    P<IBase> m_attachment;

    std::mutex m_mutex;  // guards the socket, the attachment and the pending cancels
    std::shared_ptr<CPipeSocket> m_socket;
    std::vector<std::uint64_t> m_pendingCancels;
    int m_cancelEvent = -1;  // eventfd that wakes blocked reads
};

// The reading stream of a client. It points to its client without a reference; a client that
// goes leaves it closed.
class CPipeClient::CInStream : public CObject, public IPipeInStream {
public:
    explicit CInStream(CPipeClient* client) : m_client(client) {}

    void detach() { m_client = nullptr; }

    // Positions and sizes are not known (-1); there is no URI.
    std::int64_t getPosition() override { return -1; }
    std::int64_t getSize() override { return -1; }
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override { return nullptr; }

    // The client's read.
    void readFully(void* buffer, std::int32_t count) override;
    // What waits of the current message, at most count bytes; 0 without waiting when nothing
    // waits.
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    // Reads and drops count bytes, waiting for them.
    void skipFully(std::int32_t count) override;
    // Drops what waits of the current message, at most count bytes.
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    // The peer has closed its end and every byte it sent was read.
    bool isEndOfStream() override;

    // The thread's read (blocked now or started later) raises CAbortedError; a null thread,
    // or one that is not a framework thread, stands for whichever thread reads next.
    void cancelRead(IThread* thread) override;
    std::int32_t getAvailable() override;

    // The client's isPeerAllowed; false when the client is gone.
    bool isPeerAllowed(std::int32_t expectedPid);

private:
    CPipeClient& client();

    CPipeClient* m_client;
};

// Whether the peer behind a stream may talk to us: for a stream of a pipe client the
// client's isPeerAllowed, true for a stream of any other kind (it has no peer process).
bool isStreamPeerAllowed(const IBase* stream, std::int32_t expectedPid);

// The writing stream of a client: every write is one message.
class CPipeClient::COutStream : public CObject, public IPipeOutStream {
public:
    explicit COutStream(CPipeClient* client) : m_client(client) {}

    void detach() { m_client = nullptr; }

    std::int64_t getPosition() override { return -1; }
    std::int64_t getSize() override { return -1; }
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override { return nullptr; }

    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    void flush() override {}
    // The client's writeMessages: several writes in one go.
    void writeMessages(std::span<const PipeMessage> messages);

private:
    CPipeClient& client();

    CPipeClient* m_client;
};

}  // namespace vanto::win32
