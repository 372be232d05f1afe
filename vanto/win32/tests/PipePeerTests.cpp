// Pipe peers that are not ours: a Python program that speaks the wire format by hand, an
// impostor that is not the expected child, and processes of another user.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "PipeTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Object.h"
#include "vanto/data/Pipe.h"
#include "vanto/data/PipeErrors.h"
#include "vanto/win32/PipeClient.h"
#include "vanto/win32/PipeServer.h"
#include "vanto/win32/PipeSocket.h"
#include "vanto/win32/Process.h"

namespace vanto::win32 {
namespace {

namespace fs = std::filesystem;
using namespace pipetest;

// The peer: connects to the socket given as its argument, sends its process id and two
// messages ("hello" cut into pieces, then "world"), answers one message with its bytes
// reversed and leaves.
constexpr char kPythonPeer[] = R"PY(
import os, socket, struct, sys, time

def send_message(sock, payload, pieces=1):
    data = struct.pack('<I', len(payload)) + payload
    step = -(-len(data) // pieces)
    for start in range(0, len(data), step):
        sock.sendall(data[start:start + step])
        time.sleep(0.01)

def receive_exactly(sock, count):
    data = b''
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            sys.exit(3)
        data += chunk
    return data

def receive_message(sock):
    (length,) = struct.unpack('<I', receive_exactly(sock, 4))
    return receive_exactly(sock, length)

sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
sock.settimeout(30)
sock.connect(sys.argv[1])
send_message(sock, struct.pack('<I', os.getpid()))
send_message(sock, b'hello', pieces=3)
send_message(sock, b'world')
send_message(sock, receive_message(sock)[::-1])
sock.close()
)PY";

constexpr char kPython[] = "/usr/bin/python3";

// A created-listener that runs a function.
class CCreated : public CObject, public IPipeServer::IPipeCreatedListener {
public:
    explicit CCreated(std::function<bool()> call) : m_call(std::move(call)) {}
    bool pipeCreated() override { return m_call(); }

private:
    std::function<bool()> m_call;
};

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    return address;
}

int connectRaw(const std::string& path) {
    const sockaddr_un address = addressOf(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the peer closed the connection (without sending anything) within the patience.
bool isClosedByPeer(int fd) {
    pollfd entry{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&entry, 1, static_cast<int>(kPatienceMs)) == 1 &&
           ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

class PipePythonPeer : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kPython)) {
            GTEST_SKIP() << "python3 is not installed";
        }
        script =
            fs::temp_directory_path() / ("vanto-pipe-peer-" + std::to_string(::getpid()) + ".py");
        std::ofstream(script) << kPythonPeer;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove(script, ignored);
    }

    fs::path script;
};

TEST_F(PipePythonPeer, TheExpectedChildIsAcceptedAndAnImpostorTurnedAway) {
    const String name = uniquePipeName("python");
    P<CPipeServer> server = newObject<CPipeServer>(name);
    P<CProcess> child;
    int impostor = -1;
    P<CCreated> created = newObject<CCreated>([&] {
        // Another process of the user comes first: here, the test's own process.
        impostor = connectRaw(pipeSocketPath(name));
        child = newObject<CProcess>(
            String(kPython), String::fromUTF8Bytes(script.string() + " " + pipeSocketPath(name)),
            String(null), 0);
        server->setExpectedClientProcess(child->getProcessId());
        return true;
    });
    P<IPipeClient> accepted = server->acceptClient(created.get());
    ASSERT_TRUE(accepted);
    EXPECT_EQ(server->getConnectionCount(), 1);
    // The first message is the peer's process id.
    ASSERT_TRUE(eventually([&] { return accepted->getAvailable() == 4; }));
    std::uint8_t pid[4];
    accepted->read(pid, 4);
    EXPECT_EQ(static_cast<std::int32_t>(pid[0] | pid[1] << 8 | pid[2] << 16 | pid[3] << 24),
              child->getProcessId());
    ASSERT_GE(impostor, 0);
    EXPECT_TRUE(isClosedByPeer(impostor));
    ::close(impostor);

    // A message sent in pieces is read whole; a stream read ends with its message.
    EXPECT_EQ(readBytes(*accepted, 5), "hello");
    P<IPipeInStream> in = accepted->getInStream();
    ASSERT_TRUE(in);
    ASSERT_TRUE(eventually([&] { return in->getAvailable() == 5; }));
    char buffer[64];
    EXPECT_EQ(in->read(buffer, sizeof(buffer)), 5);
    EXPECT_EQ(bytesOf(buffer, 5), "world");

    // The peer decodes our message and answers it.
    writeText(*accepted, "abc");
    ASSERT_TRUE(eventually([&] { return accepted->getAvailable() == 3; }));
    EXPECT_EQ(readBytes(*accepted, 3), "cba");

    char byte = 0;
    EXPECT_EQ(errorOf<CFinishedError>([&] { accepted->read(&byte, 1); }), "Pipe was closed");
    ASSERT_TRUE(eventually([&] { return child->hasExited(); }));
    EXPECT_EQ(child->getExitCode(), 0);
}

// Processes of another user. The test process is root: a child takes the effective user
// 65534 and keeps the file-system user 0, so that it reaches the private pipe folder as a
// process of another user that got past the folder would.
class PipeOtherUser : public testing::Test {
protected:
    static constexpr uid_t kOtherUser = 65534;
    static constexpr int kNoSwitch = 90;

    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root to act as another user";
        }
    }

    // Runs body in a child process acting as the other user; its exit code (kNoSwitch when
    // the child could not become the other user), or -1.
    static int runAsOtherUser(const std::function<int()>& body) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Raw calls: they change this thread only, the one thread of the child.
            if (::syscall(SYS_setresuid, 0, kOtherUser, 0) != 0) {
                ::_exit(kNoSwitch);
            }
            ::syscall(SYS_setfsuid, 0);
            if (::syscall(SYS_setfsuid, -1) != 0 || ::geteuid() != kOtherUser) {
                ::_exit(kNoSwitch);
            }
            ::_exit(body());
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
            return -1;
        }
        return WEXITSTATUS(status);
    }
};

TEST_F(PipeOtherUser, AServerRefusesAPeerOfAnotherUser) {
    const String name = uniquePipeName("foreign");
    P<CPipeServer> server = newObject<CPipeServer>(name);
    P<IPipeClient> genuine = newObject<CPipeClient>(name);
    int foreign = -1;
    P<CCreated> created = newObject<CCreated>([&] {
        const sockaddr_un address = addressOf(pipeSocketPath(name));
        const std::string message = frame("foreign");
        foreign = runAsOtherUser([&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
                return 4;
            }
            return sendRaw(fd, message) ? 0 : 5;
        });
        // The connection of the foreign process waits in the queue before ours.
        return genuine->open();
    });
    P<IPipeClient> accepted = server->acceptClient(created.get());
    if (foreign == kNoSwitch) {
        GTEST_SKIP() << "cannot act as user " << kOtherUser << " here";
    }
    ASSERT_EQ(foreign, 0);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(server->getConnectionCount(), 1);
    writeText(*genuine, "mine");
    EXPECT_EQ(readBytes(*accepted, 4), "mine");
}

TEST_F(PipeOtherUser, AClientRefusesAServerOfAnotherUser) {
    const String name = uniquePipeName("foreignserver");
    const std::string path = pipeSocketPath(name);
    const sockaddr_un address = addressOf(path);
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
    std::thread child([&] {
        const int code = runAsOtherUser([&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const bool listening =
                ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                ::listen(fd, 4) == 0;
            const char answer = listening ? '1' : '0';
            [[maybe_unused]] ssize_t n = ::write(ready[1], &answer, 1);
            char done = 0;
            n = ::read(release[0], &done, 1);
            return listening ? 0 : 6;
        });
        if (code != 0) {
            // A child that could not become the other user has not answered.
            const char failed = '0';
            [[maybe_unused]] const ssize_t n = ::write(ready[1], &failed, 1);
        }
    });
    char answer = 0;
    const bool started = ::read(ready[0], &answer, 1) == 1;
    bool opened = true;
    if (started && answer == '1') {
        opened = newObject<CPipeClient>(name)->open();
    }
    const char done = 1;
    [[maybe_unused]] const ssize_t n = ::write(release[1], &done, 1);
    child.join();
    ::unlink(path.c_str());
    for (const int fd : {ready[0], ready[1], release[0], release[1]}) {
        ::close(fd);
    }
    if (!started || answer != '1') {
        GTEST_SKIP() << "cannot act as user " << kOtherUser << " here";
    }
    EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace vanto::win32
