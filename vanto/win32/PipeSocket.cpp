/*
 * Turns pipe names into socket files, sets up both ends of a Unix stream connection and carries
 * messages over it. pipeSocketPath gives the path; CPipeListener::create binds it, under a lock
 * file and after probing a socket already there, and connectPipeSocket reaches it. CPipeSocket
 * sends each message as four length bytes and a body; receive and available take the length into
 * m_messageLeft before they deal with the body. Reading state belongs to m_readMutex and sending
 * to m_writeMutex, so the two directions do not block each other.
 */
#include "vanto/win32/PipeSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "vanto/win32/RuntimePaths.h"

namespace vanto::win32 {
namespace {

constexpr char kPipePrefix[] = "\\\\.\\pipe\\";
constexpr std::size_t kPipePrefixLength = sizeof(kPipePrefix) - 1;
// The longest path a socket address holds, without its terminating zero.
constexpr std::size_t kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;
// Serialises the check for a live server, the removal of a stale socket and the bind, so that
// two servers starting together cannot both take one name.
constexpr char kBindLockName[] = "#bind.lock";

// The cast keeps a byte above 127 from being sign-extended, which would change the upper 56 bits
// too. The value becomes part of file names, so both ends of a pipe must compute it alike.
std::uint64_t hashOf(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string hexOf(std::uint64_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kHex[value & 0xF];
        value >>= 4;
    }
    return text;
}

// A socket's address. A path longer than an address holds is reached through the process's
// descriptor of its folder ("/proc/self/fd/N/name"), which the address keeps open while it lives.
struct SocketAddress {
    sockaddr_un address{};
    int folder = -1;

    SocketAddress() = default;
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;
    ~SocketAddress() {
        if (folder >= 0) {
            ::close(folder);
        }
    }
};

bool setAddressPath(const std::string& path, sockaddr_un& address) {
    if (path.size() > kMaxSocketPath) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// A path of 150 characters whose folder is opened as descriptor 7 becomes /proc/self/fd/7/name, so
// only the last part has to fit. Paths from pipeSocketPath are short enough for the first branch.
bool makeAddress(const std::string& path, SocketAddress& target) {
    if (path.size() <= kMaxSocketPath) {
        return setAddressPath(path, target.address);
    }
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    target.folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (target.folder < 0) {
        return false;
    }
    return setAddressPath("/proc/self/fd/" + std::to_string(target.folder) + path.substr(slash),
                          target.address);
}

int connectRaw(int fd, const sockaddr_un& address) {
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

bool setBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// close may overwrite errno, which callers read as the reason of the failure.
void closeKeepingErrno(int fd) {
    const int error = errno;
    ::close(fd);
    errno = error;
}

std::string folderOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

// Holds the folder's bind lock for its life.
class CBindLock {
public:
    // flock belongs to the open file, and each CBindLock opens its own, so threads of one process
    // shut each other out as well. The file is left in place: deleting it would let two holders
    // lock different files of the same name.
    explicit CBindLock(const std::string& folder) {
        const std::string path = folder + "/" + kBindLockName;
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) {
            return;
        }
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                closeKeepingErrno(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~CBindLock() {
        if (m_fd >= 0) {
            ::close(m_fd);  // also gives the lock back
        }
    }
    CBindLock(const CBindLock&) = delete;
    CBindLock& operator=(const CBindLock&) = delete;

    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

enum class Occupant { kLive, kStale, kGone, kUnknown };

// Who holds the socket file at the address: a server that takes connections, nobody (a stale
// socket of ours), or nothing any more. A live server sees a connection that ends at once.
Occupant probe(const sockaddr_un& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return Occupant::kUnknown;
    }
    const int error = connectRaw(fd, address);
    ::close(fd);
    if (error == 0 || error == EAGAIN) {
        return Occupant::kLive;
    }
    if (error == ENOENT) {
        return Occupant::kGone;
    }
    if (error != ECONNREFUSED) {
        errno = error;
        return Occupant::kUnknown;
    }
    // Nobody listens. Only a socket of our own is ours to replace.
    struct stat info {};
    // A refused connection does not prove a socket, as a plain file refuses too. lstat looks at
    // the entry itself rather than a link's target, and so does the unlink that may follow.
    if (::lstat(address.sun_path, &info) != 0) {
        return errno == ENOENT ? Occupant::kGone : Occupant::kUnknown;
    }
    if (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid()) {
        errno = EADDRINUSE;
        return Occupant::kUnknown;
    }
    return Occupant::kStale;
}

// Lowest byte first, whatever the machine: 2C 01 00 00 is 300. Each byte is widened before the
// shift, because a byte from 0x80 up shifted by 24 would not fit a signed int.
std::uint32_t decodeLength(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void encodeLength(std::uint32_t length, std::uint8_t* bytes) {
    bytes[0] = static_cast<std::uint8_t>(length);
    bytes[1] = static_cast<std::uint8_t>(length >> 8);
    bytes[2] = static_cast<std::uint8_t>(length >> 16);
    bytes[3] = static_cast<std::uint8_t>(length >> 24);
}

}  // namespace

// Only the prefix is matched without regard to case: \\.\PIPE\Demo gives Demo. A name that is
// nothing but the prefix comes out empty.
String pipeBaseName(const String& name) {
    const std::string text = name.toStdString();
    if (text.size() >= kPipePrefixLength) {
        bool prefixed = true;
        for (std::size_t i = 0; i < kPipePrefixLength && prefixed; ++i) {
            prefixed = std::tolower(static_cast<unsigned char>(text[i])) == kPipePrefix[i];
        }
        if (prefixed) {
            return String::fromUTF8Bytes(std::string_view(text).substr(kPipePrefixLength));
        }
    }
    return name;
}

std::string pipeFolder() {
    const std::string folder = runtimeDirectory() + "/pipes";
    ensurePrivateFolder(folder);
    return folder;
}

std::string pipeSocketPath(const String& name) {
    const std::string baseName = pipeBaseName(name).toStdString();
    const std::string folder = pipeFolder();
    std::string fileName = encodeFileName(baseName);
    // With a folder of 30 characters, 107 - 31 leaves room for 76: a longer name keeps its first
    // 59 characters and gets the 17 of the suffix. The min keeps the unsigned subtraction from
    // wrapping when the folder alone is too long.
    const std::size_t room = kMaxSocketPath - std::min(kMaxSocketPath, folder.size() + 1);
    if (fileName.size() > room) {
        // '~' never comes out of the encoding, so a shortened name meets no full one.
        const std::string suffix = "~" + hexOf(hashOf(baseName));
        if (room < suffix.size() + 1) {
            throw std::runtime_error("the pipe folder " + folder + " is too deep for sockets");
        }
        fileName = fileName.substr(0, room - suffix.size()) + suffix;
    }
    return folder + "/" + fileName;
}

// The kernel recorded these when the peer connected or, for a server, when it began to listen; the
// peer does not send them.
bool pipePeerOf(int socket, PipePeer& peer) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof(credentials)) {
        return false;
    }
    peer.pid = credentials.pid;
    peer.uid = credentials.uid;
    peer.gid = credentials.gid;
    return true;
}

bool isPipePeerAllowed(const PipePeer& peer, std::int32_t expectedPid) {
    if (peer.uid != ::geteuid()) {
        return false;
    }
    return expectedPid == 0 || peer.pid == static_cast<pid_t>(expectedPid);
}

int connectPipeSocket(const std::string& path, PipeConnectResult& result) {
    result = PipeConnectResult::kFailed;
    SocketAddress target;
    if (!makeAddress(path, target)) {
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    // A Unix socket connects at once or not at all: a full queue answers EAGAIN.
    const int error = connectRaw(fd, target.address);
    if (error != 0) {
        ::close(fd);
        errno = error;
        if (error == ENOENT || error == ECONNREFUSED || error == ENOTDIR) {
            result = PipeConnectResult::kNoServer;
        } else if (error == EAGAIN) {
            result = PipeConnectResult::kBusy;
        }
        return -1;
    }
    PipePeer server;
    if (!pipePeerOf(fd, server) || !isPipePeerAllowed(server, 0)) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    // Non-blocking mode served the connect alone; receives that wait rely on a blocking socket.
    if (!setBlocking(fd)) {
        closeKeepingErrno(fd);
        return -1;
    }
    result = PipeConnectResult::kConnected;
    return fd;
}

std::unique_ptr<CPipeListener> CPipeListener::create(const std::string& path) {
    SocketAddress target;
    if (!makeAddress(path, target)) {
        return nullptr;
    }
    // Held until create returns. Between bind and listen the new socket refuses connections, so
    // without the lock another server's probe would take it for stale and remove it.
    CBindLock bindLock(folderOf(path));
    if (!bindLock.isHeld()) {
        return nullptr;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return nullptr;
    }
    // A few rounds: a stale file is removed, or the occupant vanishes, between the tries.
    bool bound = false;
    // A stale file takes two rounds: bind fails, the probe leads to the unlink, and the second
    // bind can succeed.
    for (int round = 0; round < 3 && !bound; ++round) {
        const sockaddr_un& address = target.address;
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            bound = true;
            break;
        }
        if (errno != EADDRINUSE) {
            closeKeepingErrno(fd);
            return nullptr;
        }
        switch (probe(address)) {
            case Occupant::kLive:
                ::close(fd);
                errno = EADDRINUSE;
                return nullptr;
            case Occupant::kStale:
                if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
                    closeKeepingErrno(fd);
                    return nullptr;
                }
                break;
            case Occupant::kGone:
                break;
            case Occupant::kUnknown:
                closeKeepingErrno(fd);
                return nullptr;
        }
    }
    if (!bound) {
        ::close(fd);
        errno = EADDRINUSE;
        return nullptr;
    }
    struct stat info {};
    // The mode is narrowed before listen, as nobody can connect until then. Device and inode are
    // read last, for the destructor to recognise this very file.
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        ::close(fd);
        errno = error;
        return nullptr;
    }
    return std::unique_ptr<CPipeListener>(new CPipeListener(fd, path, info.st_dev, info.st_ino));
}

CPipeListener::CPipeListener(int fd, std::string path, dev_t device, ino_t inode)
    : m_fd(fd), m_path(std::move(path)), m_device(device), m_inode(inode) {}

CPipeListener::~CPipeListener() {
    {
        CBindLock bindLock(folderOf(m_path));
        struct stat info {};
        // Another server may have put its own socket at the path by now, so only the file with the
        // recorded device and inode goes. The bind lock keeps other servers from changing it
        // between the check and the unlink.
        if (::lstat(m_path.c_str(), &info) == 0 && info.st_dev == m_device &&
            info.st_ino == m_inode) {
            ::unlink(m_path.c_str());
        }
    }
    ::close(m_fd);
}

// The listener is non-blocking, so an empty queue gives -1 with EAGAIN. The new descriptor is
// blocking, as accept4 on Linux does not hand that mode on.
int CPipeListener::accept() {
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0 || errno != EINTR) {
            return fd;
        }
    }
}

// Takes over the descriptor. The buffer starts uninitialised, as only bytes between m_heldBegin
// and m_heldEnd are read. The timeout goes into the microseconds field, so kBoundedReceiveMs must
// stay below 1000; when it runs out, even a waiting receive gives kWouldBlock and can be called
// again.
CPipeSocket::CPipeSocket(int fd)
    : m_fd(fd), m_held(std::make_unique_for_overwrite<std::uint8_t[]>(kReceiveBufferBytes)) {
    // Only the receives that wait for the rest of a message block; the bound holds for them.
    const timeval bound{0, kBoundedReceiveMs * 1000};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof(bound));
}

CPipeSocket::~CPipeSocket() {
    ::close(m_fd);
}

// peerGone is stored first, so a thread that sees m_shutDown also sees the right reason. shutdown
// wakes a thread blocked in recv, while the descriptor stays open until the destructor, so its
// number cannot be reused under that thread.
void CPipeSocket::shutDown(bool peerGone) {
    m_peerGone.store(peerGone);
    m_shutDown.store(true);
    ::shutdown(m_fd, SHUT_RDWR);
}

// The caller holds m_readMutex. An empty buffer starts again at 0; held bytes move to the front
// only when less than a header fits behind them. Some room has to be left, because recv with a
// length of 0 gives 0 and would read as the end.
CPipeSocket::Result CPipeSocket::fill(bool wait) {
    if (m_heldBegin == m_heldEnd) {
        m_heldBegin = m_heldEnd = 0;
    } else if (m_heldBegin > 0 && kReceiveBufferBytes - m_heldEnd < kPipeMessageHeaderSize) {
        std::memmove(m_held.get(), m_held.get() + m_heldBegin, static_cast<std::size_t>(held()));
        m_heldEnd -= m_heldBegin;
        m_heldBegin = 0;
    }
    for (;;) {
        const ssize_t got = ::recv(m_fd, m_held.get() + m_heldEnd,
                                   static_cast<std::size_t>(kReceiveBufferBytes - m_heldEnd),
                                   wait ? 0 : MSG_DONTWAIT);
        if (got > 0) {
            m_heldEnd += static_cast<std::int32_t>(got);
            return {Status::kData, static_cast<std::int32_t>(got), 0};
        }
        if (got == 0 || errno == ECONNRESET || errno == EPIPE) {
            return {Status::kEnd, 0, 0};
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return {Status::kWouldBlock, 0, 0};
        }
        if (errno != EINTR) {
            return {Status::kError, 0, errno};
        }
    }
}

// Called with m_messageLeft at 0. Part of a header stays held: if 2 of 4 bytes have come when fill
// gives kWouldBlock, the next call needs just the other 2. Body bytes read along with the header
// stay held for receive.
CPipeSocket::Result CPipeSocket::receiveHeader(bool wait) {
    while (held() < kPipeMessageHeaderSize) {
        const Result result = fill(wait);
        if (result.status != Status::kData) {
            return result;
        }
    }
    m_messageLeft = decodeLength(m_held.get() + m_heldBegin);
    m_heldBegin += kPipeMessageHeaderSize;
    return {Status::kData, 0, 0};
}

CPipeSocket::Result CPipeSocket::receive(void* buffer, std::int32_t count, bool wait) {
    const std::lock_guard<std::mutex> lock(m_readMutex);
    // A loop, not an if: an empty message has length 0 and is passed over, so the caller never
    // sees it.
    while (m_messageLeft == 0) {
        const Result header = receiveHeader(wait);
        if (header.status != Status::kData) {
            return header;
        }
    }
    // The result may be less than asked: with count 100, 300 left and 40 held, the call gives 40
    // and leaves 260. count must not be negative, because the cast would turn it into a huge size.
    const std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(count), m_messageLeft);
    // Small requests go through the buffer, so one system call can fetch several short messages.
    // Bytes already held are handed out before the socket is read again, to keep the order.
    if (held() == 0 && want < static_cast<std::size_t>(kReceiveBufferBytes)) {
        const Result result = fill(wait);
        if (result.status != Status::kData) {
            return result;
        }
    }
    if (held() > 0) {
        const auto n = static_cast<std::int32_t>(
            std::min<std::size_t>(want, static_cast<std::size_t>(held())));
        std::memcpy(buffer, m_held.get() + m_heldBegin, static_cast<std::size_t>(n));
        m_heldBegin += n;
        m_messageLeft -= static_cast<std::uint32_t>(n);
        return {Status::kData, n, 0};
    }
    // A large rest of the message: straight into the caller's buffer, never past the message.
    // A message's length and body leave the sender in one go, so once the length is here the
    // rest is on its way: the caller that wants it all waits for it in the kernel.
    const int flags = wait ? MSG_WAITALL : MSG_DONTWAIT;
    // MSG_WAITALL can still come back short, when the timeout or a signal cuts in; the last field
    // then says that less than want arrived.
    for (;;) {
        const ssize_t got = ::recv(m_fd, buffer, want, flags);
        if (got > 0) {
            m_messageLeft -= static_cast<std::uint32_t>(got);
            return {Status::kData, static_cast<std::int32_t>(got), 0,
                    static_cast<std::size_t>(got) < want};
        }
        if (got == 0 || errno == ECONNRESET || errno == EPIPE) {
            return {Status::kEnd, 0, 0};
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return {Status::kWouldBlock, 0, 0};
        }
        if (errno != EINTR) {
            return {Status::kError, 0, errno};
        }
    }
}

std::int32_t CPipeSocket::queuedBytes() const {
    int queued = 0;
    if (::ioctl(m_fd, FIONREAD, &queued) != 0 || queued < 0) {
        return 0;
    }
    return queued;
}

// Takes in a header if one has come, and the next receive goes on from there. With 300 left and 40
// held, 100 queued bytes give 140 and 500 give 300, because the surplus belongs to later messages.
std::int32_t CPipeSocket::available() {
    const std::lock_guard<std::mutex> lock(m_readMutex);
    while (m_messageLeft == 0) {
        if (receiveHeader(false).status != Status::kData) {
            return 0;
        }
    }
    // The socket is only asked when the held bytes do not finish the message.
    std::uint64_t arrived = static_cast<std::uint32_t>(held());
    if (arrived < m_messageLeft) {
        arrived += static_cast<std::uint32_t>(queuedBytes());
    }
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>({m_messageLeft, arrived, static_cast<std::uint64_t>(INT_MAX)}));
}

bool CPipeSocket::isFinished() {
    {
        const std::lock_guard<std::mutex> lock(m_readMutex);
        if (held() > 0) {
            return false;
        }
    }
    pollfd entry{m_fd, POLLIN | POLLRDHUP, 0};
    if (::poll(&entry, 1, 0) <= 0) {
        return false;
    }
    if ((entry.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) == 0) {
        return false;
    }
    // Asked after the hang-up was seen, when nothing more can arrive; in the other order, bytes
    // sent just before the end could slip in between and be missed. A message broken off midway
    // also counts as finished.
    return queuedBytes() == 0;
}

int CPipeSocket::send(const void* buffer, std::int32_t count) {
    const PipeMessage message{buffer, count};
    return send(std::span<const PipeMessage>(&message, 1));
}

int CPipeSocket::send(std::span<const PipeMessage> messages) {
    // A length and a body per message; more messages than that go in further rounds.
    constexpr std::size_t kMessagesPerCall = 8;
    // All counts are checked before anything is sent, so EINVAL leaves the stream untouched.
    for (const PipeMessage& message : messages) {
        if (message.count < 0) {
            return EINVAL;
        }
    }
    // Held over all rounds, so the messages of one call stay together: ten go out as eight and
    // two.
    const std::lock_guard<std::mutex> lock(m_writeMutex);
    while (!messages.empty()) {
        const std::size_t batch = std::min(messages.size(), kMessagesPerCall);
        std::uint8_t headers[kMessagesPerCall][kPipeMessageHeaderSize];
        iovec parts[2 * kMessagesPerCall];
        std::size_t partCount = 0;
        for (std::size_t i = 0; i < batch; ++i) {
            encodeLength(static_cast<std::uint32_t>(messages[i].count), headers[i]);
            parts[partCount++] = {headers[i], kPipeMessageHeaderSize};
            if (messages[i].count > 0) {
                parts[partCount++] = {const_cast<void*>(messages[i].data),
                                      static_cast<std::size_t>(messages[i].count)};
            }
        }
        // An error here may leave a message half sent. Anything sent after it would be read as the
        // rest of that message, so the connection cannot be used further.
        if (const int error = sendParts(parts, partCount); error != 0) {
            return error;
        }
        messages = messages.subspan(batch);
    }
    return 0;
}

int CPipeSocket::sendParts(iovec* parts, std::size_t partCount) {
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = partCount;
    while (message.msg_iovlen > 0) {
        // MSG_NOSIGNAL turns a vanished peer into EPIPE, where SIGPIPE would by default end the
        // process.
        const ssize_t sent = ::sendmsg(m_fd, &message, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd entry{m_fd, POLLOUT, 0};
                ::poll(&entry, 1, -1);
                continue;
            }
            return errno;
        }
        // Moves past what went out; a part sent whole drops from the list.
        auto rest = static_cast<std::size_t>(sent);
        // With parts of 4, 100, 4 and 50 bytes and 110 sent, three parts drop and 2 bytes of the
        // last are done, so it goes on with 48.
        while (message.msg_iovlen > 0 && rest >= message.msg_iov[0].iov_len) {
            rest -= message.msg_iov[0].iov_len;
            ++message.msg_iov;
            --message.msg_iovlen;
        }
        if (message.msg_iovlen > 0) {
            message.msg_iov[0].iov_base =
                static_cast<std::uint8_t*>(message.msg_iov[0].iov_base) + rest;
            message.msg_iov[0].iov_len -= rest;
        }
    }
    return 0;
}

}  // namespace vanto::win32
