#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PipeTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/data/Pipe.h"
#include "vanto/data/PipeErrors.h"
#include "vanto/win32/AlertableCalls.h"
#include "vanto/win32/PipeClient.h"
#include "vanto/win32/PipeManager.h"
#include "vanto/win32/PipeServer.h"
#include "vanto/win32/PipeSocket.h"

namespace vanto::win32 {
namespace {

using namespace pipetest;

// Records what a server tells its listeners, as "event:tag" with the tag the test gave the
// server's end of the connection (no tag before it was given one).
class CRecorder : public CObject, public IPipeServerListener {
public:
    void onClientConnected(IBase*, IPipeClient* client) override { record("connected", client); }
    void onClientDisconnected(IBase*, IPipeClient* client) override {
        record("disconnected", client);
    }
    void onDataAvailable(IBase*, IPipeClient* client) override { record("data", client); }

    std::vector<std::string> take() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_events, {});
    }
    std::size_t count(const std::string& event) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<std::size_t>(std::count(m_events.begin(), m_events.end(), event));
    }
    // Names a server-side client for the events.
    void name(IPipeClient* client, const std::string& tag) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_tags.emplace_back(client, tag);
    }

    std::function<void(IPipeClient*)> onConnected;

private:
    void record(const char* event, IPipeClient* client) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            std::string tag;
            for (const auto& [known, name] : m_tags) {
                if (known == client) {
                    tag = ":" + name;
                }
            }
            m_events.push_back(event + tag);
        }
        if (onConnected && std::string(event) == "connected") {
            onConnected(client);
        }
    }

    std::mutex m_mutex;
    std::vector<std::string> m_events;
    std::vector<std::pair<IPipeClient*, std::string>> m_tags;
};

// A created-listener that runs a function.
class CCreated : public CObject, public IPipeServer::IPipeCreatedListener {
public:
    explicit CCreated(std::function<bool()> call) : m_call(std::move(call)) {}
    bool pipeCreated() override { return m_call(); }

private:
    std::function<bool()> m_call;
};

bool socketFileExists(const String& name) {
    struct stat info {};
    return ::lstat(pipeSocketPath(name).c_str(), &info) == 0;
}

class PipeServerTest : public testing::Test {
protected:
    void SetUp() override {
        name = uniquePipeName("server");
        server = newObject<CPipeServer>(name);
        recorder = newObject<CRecorder>();
        server->addListener(recorder.get());
    }
    void TearDown() override {
        server->stop();
        server->removeListener(recorder.get());
    }

    // A client of the test connected through acceptClient: the test's end and the server's.
    struct Pair {
        P<IPipeClient> outside;
        P<IPipeClient> inside;
    };
    Pair acceptOne(const std::string& tag) {
        Pair pair;
        pair.outside = newObject<CPipeClient>(name);
        P<CCreated> created = newObject<CCreated>([&] { return pair.outside->open(); });
        pair.inside = server->acceptClient(created.get());
        recorder->name(pair.inside.get(), tag);
        return pair;
    }

    String name;
    P<CPipeServer> server;
    P<CRecorder> recorder;
};

TEST_F(PipeServerTest, AcceptClientConnectsTheClientStartedByTheCreatedListener) {
    Pair pair = acceptOne("a");
    ASSERT_TRUE(pair.inside);
    EXPECT_EQ(server->getConnectionCount(), 1);
    EXPECT_EQ(server->getConnection(0), pair.inside);
    EXPECT_EQ(recorder->take(), std::vector<std::string>{"connected"});
    EXPECT_FALSE(server->getConnectedSignal()->isSet());  // only the accept thread sets it
    EXPECT_FALSE(server->isRunning());

    // Child processes inherit no end of a pipe.
    for (IPipeClient* end : {pair.outside.get(), pair.inside.get()}) {
        const int handle = static_cast<CPipeClient*>(end)->getHandle();
        EXPECT_NE(::fcntl(handle, F_GETFD) & FD_CLOEXEC, 0);
    }

    writeText(*pair.outside, "ping");
    EXPECT_EQ(readBytes(*pair.inside, 4), "ping");
    writeText(*pair.inside, "pong");
    EXPECT_EQ(readBytes(*pair.outside, 4), "pong");
    // Nothing of the pipe stays open for others once the client is accepted.
    EXPECT_FALSE(socketFileExists(name));
    EXPECT_FALSE(newObject<CPipeClient>(name)->open());
}

// The bounded accept ends on its time limit, or at once when the watched descriptor becomes
// readable (as a child's process descriptor does when the child ends), and still takes a
// client that connected in time.
TEST_F(PipeServerTest, BoundedAcceptEndsOnTimeOrOnTheWatchedDescriptor) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    EXPECT_FALSE(server->acceptClientWithin(nullptr, 150, nullptr));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(150));

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    std::thread ender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(::write(ends[1], "x", 1), 1);
    });
    start = Clock::now();
    EXPECT_FALSE(server->acceptClientWithin(nullptr, 20000, [&] { return ends[0]; }));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    ender.join();
    EXPECT_FALSE(socketFileExists(name));

    // A client that connects and leaves before the accept looks is still accepted.
    P<IPipeClient> outside = newObject<CPipeClient>(name);
    P<CCreated> created = newObject<CCreated>([&] { return outside->open(); });
    P<IPipeClient> inside =
        server->acceptClientWithin(created.get(), 20000, [&] { return ends[0]; });
    ASSERT_TRUE(inside);
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST_F(PipeServerTest, RefusingCreatedListenerLeavesNoPipe) {
    bool called = false;
    P<CCreated> created = newObject<CCreated>([&] {
        called = true;
        EXPECT_TRUE(socketFileExists(name));
        return false;
    });
    EXPECT_FALSE(server->acceptClient(created.get()));
    EXPECT_TRUE(called);
    EXPECT_FALSE(socketFileExists(name));
    EXPECT_EQ(server->getConnectionCount(), 0);
}

TEST_F(PipeServerTest, StopOfAServerNeverStartedDropsAcceptedConnections) {
    Pair pair = acceptOne("a");
    ASSERT_TRUE(pair.inside);
    pair.inside = nullptr;
    server->stop();
    EXPECT_EQ(server->getConnectionCount(), 0);
    char byte = 0;
    EXPECT_EQ(errorOf<CFinishedError>([&] { pair.outside->read(&byte, 1); }), "Pipe was closed");
}

TEST_F(PipeServerTest, OnePassReportsEveryEvent) {
    Pair a = acceptOne("a");
    Pair b = acceptOne("b");
    Pair c = acceptOne("c");
    Pair d = acceptOne("d");
    ASSERT_TRUE(a.inside && b.inside && c.inside && d.inside);
    recorder->take();
    writeText(*a.outside, "1");
    writeText(*c.outside, "3");
    b.outside->close();
    d.outside->close();
    ASSERT_TRUE(eventually([&] { return c.inside->getAvailable() > 0; }));
    ASSERT_TRUE(eventually([&] { return a.inside->getAvailable() > 0; }));

    server->checkConnections();
    // From the last connection to the first.
    EXPECT_EQ(recorder->take(),
              (std::vector<std::string>{"disconnected:d", "data:c", "disconnected:b", "data:a"}));
    EXPECT_EQ(server->getConnectionCount(), 2);
    EXPECT_TRUE(server->getDisconnectedSignal()->isSet());
}

TEST_F(PipeServerTest, ClientWithAnAttachmentIsNotReportedForData) {
    Pair a = acceptOne("a");
    Pair b = acceptOne("b");
    recorder->take();
    a.inside->setAttachment(newObject<CObject>().get());
    writeText(*a.outside, "1");
    writeText(*b.outside, "2");
    ASSERT_TRUE(eventually([&] { return a.inside->getAvailable() > 0; }));
    ASSERT_TRUE(eventually([&] { return b.inside->getAvailable() > 0; }));
    server->checkConnections();
    EXPECT_EQ(recorder->take(), std::vector<std::string>{"data:b"});
    a.inside->setAttachment(nullptr);
    server->checkConnections();
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"data:b", "data:a"}));
}

TEST_F(PipeServerTest, WriteReachesEveryClientPastOneThatFails) {
    Pair a = acceptOne("a");
    Pair b = acceptOne("b");
    Pair c = acceptOne("c");
    // b takes nothing more: writes to it fail while it still counts as connected.
    ASSERT_EQ(::shutdown(static_cast<CPipeClient*>(b.outside.get())->getHandle(), SHUT_RD), 0);
    ASSERT_TRUE(b.inside->isConnected());

    EXPECT_EQ(errorOf<CException>([&] { server->write("all", 3); }), "Error write data to pipe");
    for (IPipeClient* reached : {a.outside.get(), c.outside.get()}) {
        ASSERT_TRUE(eventually([&] { return reached->getAvailable() == 3; }));
        EXPECT_EQ(readBytes(*reached, 3), "all");
    }
}

TEST_F(PipeServerTest, WriteNeedsAConnection) {
    EXPECT_FALSE(server->getOutStream());
    EXPECT_EQ(errorOf<CException>([&] { server->write("x", 1); }),
              "Error write to server clients. No clients connected.");
    Pair a = acceptOne("a");
    Pair b = acceptOne("b");
    P<IPipeOutStream> out = server->getOutStream();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->writeCounted("both", 4), 4);
    EXPECT_EQ(server->write("!", 1), 2);
    EXPECT_EQ(readBytes(*a.outside, 5), "both!");
    EXPECT_EQ(readBytes(*b.outside, 5), "both!");
}

TEST_F(PipeServerTest, NamesAndIndexes) {
    EXPECT_EQ(server->getPipeName().toStdString(), "\\\\.\\pipe\\" + name.toStdString());
    // The prefix may be given with the name; it names the same pipe.
    P<CPipeServer> prefixed = newObject<CPipeServer>(String("\\\\.\\PIPE\\") + name);
    EXPECT_EQ(prefixed->getPipeName().toStdString(), server->getPipeName().toStdString());
    EXPECT_THROW(server->getConnection(0), CInvalidArgError);
    EXPECT_THROW(server->getConnection(-1), CInvalidArgError);
}

TEST_F(PipeServerTest, TheManagerMakesServersAndClientsForNames) {
    P<IPipeManager>& manager = globalObject<IPipeManager>();
    P<IPipeServer> made = manager->createPipeServer(name);
    P<IPipeClient> client = manager->createPipeClient(name);
    EXPECT_FALSE(made->isRunning());
    EXPECT_FALSE(client->isConnected());
    made->setPollInterval(20);
    made->start();
    EXPECT_TRUE(client->open());
    EXPECT_TRUE(eventually([&] { return made->getConnectionCount() == 1; }));
    made->stop();
}

class PipeServerRunning : public PipeServerTest {
protected:
    void SetUp() override {
        PipeServerTest::SetUp();
        server->setPollInterval(20);
        server->start();
        ASSERT_TRUE(server->isRunning());
        ASSERT_TRUE(server->getRunningSignal()->isSet());
    }

    P<IPipeClient> connect() {
        P<IPipeClient> client = newObject<CPipeClient>(name);
        EXPECT_TRUE(client->open());
        return client;
    }
};

TEST_F(PipeServerRunning, AcceptsClientsAndWatchesThem) {
    P<IPipeClient> first = connect();
    P<IPipeClient> second = connect();
    ASSERT_TRUE(eventually([&] { return server->getConnectionCount() == 2; }));
    EXPECT_TRUE(server->getConnectedSignal()->waitFor(kPatienceMs));
    EXPECT_EQ(recorder->count("connected"), 2u);

    writeText(*second, "hi");
    ASSERT_TRUE(eventually([&] { return recorder->count("data") > 0; }));
    server->lock();
    ASSERT_EQ(server->getConnectionCount(), 2);
    EXPECT_EQ(readBytes(*server->getConnection(1), 2), "hi");
    server->unlock();

    first->close();
    EXPECT_TRUE(server->getDisconnectedSignal()->waitFor(kPatienceMs));
    EXPECT_TRUE(eventually([&] { return server->getConnectionCount() == 1; }));
    EXPECT_EQ(recorder->count("disconnected"), 1u);
}

TEST_F(PipeServerRunning, StopEndsTheThreadAndRemovesThePipe) {
    P<IPipeClient> client = connect();
    ASSERT_TRUE(eventually([&] { return server->getConnectionCount() == 1; }));
    server->stop();
    EXPECT_FALSE(server->isRunning());
    EXPECT_FALSE(server->getRunningSignal()->isSet());
    EXPECT_EQ(server->getConnectionCount(), 0);
    EXPECT_FALSE(socketFileExists(name));
    char byte = 0;
    EXPECT_EQ(errorOf<CFinishedError>([&] { client->read(&byte, 1); }), "Pipe was closed");
    // And it starts again.
    server->start();
    EXPECT_TRUE(server->isRunning());
    P<IPipeClient> again = connect();
    EXPECT_TRUE(eventually([&] { return server->getConnectionCount() == 1; }));
}

TEST_F(PipeServerRunning, DestroyingTheServerStopsIt) {
    server->removeListener(recorder.get());
    server = nullptr;
    EXPECT_FALSE(socketFileExists(name));
    server = newObject<CPipeServer>(name);  // for TearDown
}

TEST_F(PipeServerRunning, RequestStopUntilAFutureTickStopsTheServer) {
    // A listener on the accept thread asks for the stop; stop itself cannot run there.
    recorder->onConnected = [&](IPipeClient*) {
        server->requestStopUntil(CPipeServer::getTickCount() + 2000);
    };
    P<IPipeClient> client = connect();
    EXPECT_TRUE(eventually([&] { return !server->isRunning(); }));
    EXPECT_FALSE(server->getRunningSignal()->isSet());
    EXPECT_EQ(server->getConnectionCount(), 0);
    EXPECT_FALSE(socketFileExists(name));
}

TEST_F(PipeServerRunning, RequestStopUntilAPastTickChangesNothing) {
    server->requestStopUntil(CPipeServer::getTickCount() - 1);
    server->requestStopUntil(0);
    P<IPipeClient> client = connect();
    ASSERT_TRUE(eventually([&] { return server->getConnectionCount() == 1; }));
    // Several passes of the thread later it still serves.
    server->getDisconnectedSignal()->reset();
    client->close();
    ASSERT_TRUE(server->getDisconnectedSignal()->waitFor(kPatienceMs));
    EXPECT_TRUE(server->isRunning());
    EXPECT_TRUE(server->getRunningSignal()->isSet());
}

TEST_F(PipeServerRunning, AListenerMayStopTheServerFromTheAcceptThread) {
    recorder->onConnected = [&](IPipeClient*) { server->stop(); };
    P<IPipeClient> client = connect();
    EXPECT_TRUE(eventually([&] { return !server->getRunningSignal()->isSet(); }));
    EXPECT_FALSE(server->isRunning());
    EXPECT_EQ(server->getConnectionCount(), 0);
}

TEST_F(PipeServerRunning, InterruptedWaitsAreNoConnections) {
    // Signals without restart make the accept thread's wait fail with EINTR.
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR2, &action, &previous), 0);
    std::atomic<std::uint64_t> acceptThread{0};
    recorder->onConnected = [&](IPipeClient*) { acceptThread = currentThreadId(); };
    server->setPollInterval(60000);  // every wake-up now comes from a client or a signal
    P<IPipeClient> first = connect();
    ASSERT_TRUE(eventually([&] { return acceptThread.load() != 0; }));
    for (int i = 0; i < 20; ++i) {
        ::syscall(SYS_tgkill, ::getpid(), static_cast<pid_t>(acceptThread.load()), SIGUSR2);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    P<IPipeClient> second = connect();
    EXPECT_TRUE(eventually([&] { return server->getConnectionCount() == 2; }));
    EXPECT_EQ(recorder->count("connected"), 2u);
    EXPECT_TRUE(server->isRunning());
    server->stop();
    ::sigaction(SIGUSR2, &previous, nullptr);
}

TEST_F(PipeServerRunning, ASecondServerOnALiveNameFails) {
    P<CPipeServer> squatter = newObject<CPipeServer>(name);
    EXPECT_EQ(errorOf<CException>([&] { squatter->start(); }), "Error starting Pipe Server");
    EXPECT_FALSE(squatter->isRunning());
    EXPECT_FALSE(squatter->acceptClient(nullptr));
    // The first server still has the name.
    P<IPipeClient> client = connect();
    EXPECT_TRUE(eventually([&] { return server->getConnectionCount() >= 1; }));
    EXPECT_EQ(squatter->getConnectionCount(), 0);
}

TEST_F(PipeServerTest, EachStartWaitsForTheAnswerOfItsOwnThread) {
    server->start();
    server->stop();
    P<CPipeServer> other = newObject<CPipeServer>(name);
    other->start();
    // The first start's answer must not count for this one.
    EXPECT_EQ(errorOf<CException>([&] { server->start(); }), "Error starting Pipe Server");
    EXPECT_FALSE(server->isRunning());
    other->stop();
}

TEST_F(PipeServerTest, AStaleSocketFileIsReplaced) {
    const std::string path = pipeSocketPath(name);
    const int stale = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(stale);  // the file stays; nobody listens on it
    ASSERT_TRUE(socketFileExists(name));
    server->setPollInterval(20);
    server->start();
    P<IPipeClient> client = newObject<CPipeClient>(name);
    EXPECT_TRUE(client->open());
    EXPECT_TRUE(eventually([&] { return server->getConnectionCount() == 1; }));
}

TEST_F(PipeServerTest, ServersRefuseAnEmptyName) {
    P<CPipeServer> nameless = newObject<CPipeServer>(String(""));
    EXPECT_EQ(errorOf<CException>([&] { nameless->start(); }), "Error starting Pipe Server");
    EXPECT_FALSE(nameless->acceptClient(nullptr));
}

TEST_F(PipeServerTest, SocketsArePrivate) {
    server->start();
    struct stat info {};
    ASSERT_EQ(::lstat(pipeFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::lstat(pipeSocketPath(name).c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0077, 0u);
}

TEST_F(PipeServerTest, ExpectedProcessRefusesEveryOtherPeer) {
    server->setPollInterval(20);
    server->setExpectedClientProcess(::getpid() + 1);  // not this process
    server->start();
    P<IPipeClient> impostor = newObject<CPipeClient>(name);
    ASSERT_TRUE(impostor->open());  // the kernel completes the connection before the check
    EXPECT_TRUE(eventually([&] { return !impostor->isConnected(); }));
    EXPECT_EQ(server->getConnectionCount(), 0);
    EXPECT_EQ(recorder->count("connected"), 0u);

    server->setExpectedClientProcess(::getpid());
    P<IPipeClient> genuine = newObject<CPipeClient>(name);
    ASSERT_TRUE(genuine->open());
    EXPECT_TRUE(eventually([&] { return server->getConnectionCount() == 1; }));
}

}  // namespace
}  // namespace vanto::win32
