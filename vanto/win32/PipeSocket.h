#pragma once

#include <sys/types.h>
#include <sys/uio.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "vanto/core/String.h"

// Named pipes are Unix stream sockets in a private folder of the user's runtime folder. The
// wire carries messages: each is a 32-bit little-endian byte count followed by that many
// bytes, so that one write arrives as one message however the stream splits it.
namespace vanto::win32 {

// The size of the length that precedes every message.
inline constexpr std::int32_t kPipeMessageHeaderSize = 4;

// The name of a pipe without the "\\.\pipe\" prefix (which is optional and matched without
// regard to case).
String pipeBaseName(const String& name);

// The folder of the sockets: "pipes" in the runtime folder, created with mode 0700; one that
// is not a real folder of the user is refused with std::runtime_error.
std::string pipeFolder();

// The socket file of a pipe name: the base name encoded as one file name in the pipe folder.
// A name too long for a socket address keeps its start and ends in '~' and a hash of the
// whole name. Raises std::runtime_error as pipeFolder does.
std::string pipeSocketPath(const String& name);

// Who is at the other end of a connected socket, as the kernel recorded it at connect time.
struct PipePeer {
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};

// The peer of a connected socket; false when the kernel cannot tell.
bool pipePeerOf(int socket, PipePeer& peer);

// Whether a peer may talk to us: it runs as our effective user and, when expectedPid is not
// 0, it is that process.
bool isPipePeerAllowed(const PipePeer& peer, std::int32_t expectedPid);

enum class PipeConnectResult {
    kConnected,
    kNoServer,  // no socket, or a stale one that nobody listens on
    kBusy,      // the server's queue of waiting clients is full
    kFailed,    // any other failure, also a server of another user
};

// Connects a socket to the pipe socket at path: the descriptor (blocking, close-on-exec) or
// -1 with the reason in result.
int connectPipeSocket(const std::string& path, PipeConnectResult& result);

// The bytes of one message to send.
struct PipeMessage {
    const void* data;
    std::int32_t count;
};

// The listening socket of a pipe server. It owns its socket file and removes it when it goes,
// unless another file has taken the path meanwhile.
class CPipeListener {
public:
    // Binds and listens at path. A socket file that a live server listens on is never taken
    // over: the result is null with errno EADDRINUSE. A stale socket file, left by a server
    // that ended without removing it, is replaced. Other failures give null with errno set.
    // A path longer than a socket address holds is bound through a descriptor of its folder,
    // as connectPipeSocket reaches it.
    static std::unique_ptr<CPipeListener> create(const std::string& path);
    ~CPipeListener();

    CPipeListener(const CPipeListener&) = delete;
    CPipeListener& operator=(const CPipeListener&) = delete;

    // Non-blocking and close-on-exec.
    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }
    // A waiting client, as a blocking close-on-exec descriptor; -1 with errno set when none
    // waits (EAGAIN) or the accept failed.
    int accept();

private:
    CPipeListener(int fd, std::string path, dev_t device, ino_t inode);

    int m_fd;
    std::string m_path;
    dev_t m_device;
    ino_t m_inode;
};

// A connected pipe socket and the state of the message being read from it. Every receive
// and send call waits for nothing; the owner waits for readiness itself.
class CPipeSocket {
public:
    enum class Status { kData, kWouldBlock, kEnd, kError };
    struct Result {
        Status status;
        std::int32_t count;  // bytes moved, for kData
        int error;           // errno, for kError
        // For kData: the socket gave less than was asked and nothing is held, so a further
        // receive would most likely find nothing yet.
        bool drained = false;
    };

    // Takes over the descriptor.
    explicit CPipeSocket(int fd);
    ~CPipeSocket();

    CPipeSocket(const CPipeSocket&) = delete;
    CPipeSocket& operator=(const CPipeSocket&) = delete;

    int fd() const { return m_fd; }

    // Ends both directions: calls blocked on the socket wake up and later ones fail. The
    // descriptor stays open until the object is destroyed, so no other file takes its number
    // while a call still uses it. peerGone records that the peer had left before.
    void shutDown(bool peerGone);
    bool isShutDown() const { return m_shutDown.load(); }
    bool wasPeerGone() const { return m_peerGone.load(); }

    // Moves up to count bytes (count > 0) of the current message into buffer, reading the
    // next message's length first when the current one is done. kEnd when the peer has closed
    // its end and nothing is left; kWouldBlock when nothing waits. Small messages are taken
    // from the socket together (lengths and bodies in one receive) and held here until read;
    // a large rest of a message goes straight into buffer.
    //
    // Without wait nothing blocks, and the descriptor is only worth a wait for readiness once
    // kWouldBlock was returned. With wait (for a caller that wants every byte asked for) a
    // receive blocks in the kernel until bytes come, but at most kBoundedReceiveMs, and a
    // large rest of a message is taken whole in one receive: a reply mostly follows its
    // request at once, and one blocking receive costs fewer system calls and wake-ups than a
    // wait for readiness before every receive. kWouldBlock then means that nothing came
    // within the bound; the caller waits for readiness (and for its cancel) after it.
    Result receive(void* buffer, std::int32_t count, bool wait = false);
    // The bytes of the current message that have arrived; 0 when none, or on an error.
    std::int32_t available();
    // The peer has closed its end and every byte it sent was read.
    bool isFinished();
    // Sends one message: 0, or the errno of the failure. Waits while the peer's buffer is
    // full. Concurrent senders are served one message at a time.
    int send(const void* buffer, std::int32_t count);
    // Sends the messages one after the other, each with its own length, in as few system
    // calls as the socket allows: the bytes on the wire are those of a send of each.
    // Concurrent senders never come between them. 0, or the errno of the failure.
    int send(std::span<const PipeMessage> messages);

    // The bytes one receive takes from the socket into the held bytes.
    static constexpr std::int32_t kReceiveBufferBytes = 64 * 1024;
    // How long a waiting receive blocks at most when nothing comes: the longest delay before
    // a cancelled read notices its cancel (after it, reads wait for readiness and for their
    // cancel together).
    static constexpr int kBoundedReceiveMs = 20;

private:
    // Takes the next message's length from the held bytes, receiving more when they hold
    // less than a whole length; kData once the length is known.
    Result receiveHeader(bool wait);
    // Appends what waits in the socket to the held bytes (there is room); with wait it blocks
    // for a bounded time until something comes.
    Result fill(bool wait);
    std::int32_t held() const { return m_heldEnd - m_heldBegin; }
    // The bytes waiting in the socket.
    std::int32_t queuedBytes() const;
    // Sends every byte of the parts (which it moves past); the write lock is held.
    int sendParts(iovec* parts, std::size_t partCount);

    const int m_fd;
    std::atomic<bool> m_shutDown{false};
    std::atomic<bool> m_peerGone{false};
    std::mutex m_readMutex;
    std::uint32_t m_messageLeft = 0;  // bytes of the current message not yet received
    // Bytes received and not yet read: m_heldBegin up to m_heldEnd of m_held.
    const std::unique_ptr<std::uint8_t[]> m_held;
    std::int32_t m_heldBegin = 0;
    std::int32_t m_heldEnd = 0;
    std::mutex m_writeMutex;
};

}  // namespace vanto::win32
