#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "RemoteSupport.h"
#include "vanto/remote/RemoteException.h"
#include "vanto/remote/RemoteStreamClient.h"
#include "vanto/win32/PipeSocket.h"

namespace vanto {
namespace {

using namespace remotetest;
using namespace std::chrono_literals;

P<CRemoteStreamClient> endpointOver(IPipeClient& pipe) {
    return newObject<CRemoteStreamClient>(P<IInStream>(pipe.getInStream()),
                                          P<IOutStream>(pipe.getOutStream()));
}

// "echo": the string "text" comes back in upper case.
class CEchoFunction : public CRemoteFunction {
public:
    CEchoFunction()
        : CRemoteFunction(String("echo")),
          text(newObject<CRemoteVarString>(String("text"), String(""))),
          reply(newObject<CRemoteVarString>(String("text"), String(""))) {
        addParameter(text.get());
        addResult(reply.get());
    }
    void execute() override { reply->setValue(text->getValue().toUpperCase()); }

    P<CRemoteVarString> text, reply;
};

TEST(RemotePipe, EndpointsCallEachOtherThroughAWorker) {
    PipePair pipe("worker");
    const auto caller = endpointOver(*pipe.client);
    const auto server = endpointOver(*pipe.accepted);
    const auto add = newObject<CAddFunction>();
    server->addProcedure(add.get());
    server->startWorker(5);
    EXPECT_FALSE(server->processRequest());  // the worker owns the input

    for (std::int32_t i = 0; i < 20; ++i) {
        CAddFunction call;
        call.a->setValue(i);
        call.b->setValue(1000);
        EXPECT_EQ(caller->callInteger(call), i + 1000);
    }
    // A second start replaces the first worker: after the stop no thread serves any more, so
    // the request below waits for this thread.
    server->startWorker(5);
    server->stopWorker();
    std::thread client([&] {
        CAddFunction call;
        call.a->setValue(1);
        call.b->setValue(2);
        EXPECT_EQ(caller->callInteger(call), 3);
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(add->calls, 20);
    EXPECT_TRUE(server->processRequest());
    client.join();
    EXPECT_EQ(add->calls, 21);
}

// Values around the size that is sent on its own, and far over it, cross in both directions
// whole: the parameter on the way there, the upper-cased result on the way back.
TEST(RemotePipe, LargeValuesArriveWhole) {
    PipePair pipe("large");
    const auto caller = endpointOver(*pipe.client);
    const auto server = endpointOver(*pipe.accepted);
    const auto echo = newObject<CEchoFunction>();
    server->addProcedure(echo.get());
    server->startWorker(5);
    for (const std::size_t size : {std::size_t{65535}, std::size_t{65536}, std::size_t{1048579}}) {
        SCOPED_TRACE(size);
        std::string text(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            text[i] = static_cast<char>('a' + (i * 7 + i / 1021) % 26);
        }
        std::string upper = text;
        for (char& c : upper) {
            c = static_cast<char>(c - 'a' + 'A');
        }
        CEchoFunction call;
        call.text->setValue(String::fromUTF8Bytes(text));
        EXPECT_TRUE(caller->callString(call).toStdString() == upper);
    }
    server->stopWorker();
}

// "note": a void procedure that adds its integer "value" to a total.
class CNoteVoid : public CRemoteVoid {
public:
    CNoteVoid()
        : CRemoteVoid(String("note")), value(newObject<CRemoteVarInteger>(String("value"), 0)) {
        addParameter(value.get());
    }
    void execute() override { total += value->getValue(); }

    P<CRemoteVarInteger> value;
    std::atomic<int> total{0};
};

TEST(RemotePipe, CallsThatArriveInOneMessageAreAllServed) {
    PipePair pipe("batched");
    const auto server = endpointOver(*pipe.accepted);
    const auto note = newObject<CNoteVoid>();
    server->addProcedure(note.get());
    server->startWorker(5);
    std::string batch;
    for (int value : {1, 10, 100}) {
        batch += wireString("void") + wireString("note") + wireString("value") + wireInt32(value);
    }
    pipe.client->write(batch.data(), static_cast<std::int32_t>(batch.size()));
    for (int i = 0; i < 2000 && note->total != 111; ++i) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(note->total, 111);
    server->stopWorker();
}

TEST(RemotePipe, APythonPeerCallsAndServesProcedures) {
    const String name = uniquePipeName("python");
    const auto server = newObject<win32::CPipeServer>(name);
    const std::string command = std::string(TW_PYTHON) + " " + TW_REMOTE_PEER_SCRIPT + " '" +
                                win32::pipeSocketPath(name) + "'";
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    const P<IPipeClient> accepted = server->acceptClient(nullptr);
    ASSERT_TRUE(accepted);
    const auto endpoint = endpointOver(*accepted);
    endpoint->setExpectedPeerProcess(0);
    const auto add = newObject<CAddFunction>();
    endpoint->addProcedure(add.get());
    EXPECT_TRUE(endpoint->processRequest());
    EXPECT_EQ(add->calls, 1);

    CEchoFunction echo;
    echo.text->setValue(String("hello"));
    EXPECT_EQ(endpoint->callString(echo).toStdString(), "HELLO");
    CRemoteVoid note(String("note"));
    note.addParameter(newObject<CRemoteVarInteger>(String("value"), 7).get());
    endpoint->call(note);

    char line[64] = {};
    const bool printed = std::fgets(line, sizeof line, child) != nullptr;
    const int status = ::pclose(child);
    EXPECT_TRUE(printed);
    EXPECT_EQ(std::string(line), "peer done\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(RemotePipe, OnlyTheExpectedProcessIsServed) {
    PipePair pipe("expected");
    const auto endpoint = endpointOver(*pipe.accepted);
    endpoint->setExpectedPeerProcess(static_cast<std::int32_t>(::getpid()));
    EXPECT_THROW(endpoint->setExpectedPeerProcess(static_cast<std::int32_t>(::getpid()) + 1),
                 CRemoteException);
}

// A process of another user reaches a socket of ours only through a folder it may enter; the
// endpoint still refuses it.
TEST(RemotePipe, APeerOfAnotherUserIsRefused) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "needs root to run a peer as nobody";
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("vanto-remote-nobody-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0777);
    const std::string path = (folder / "socket").string();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::chmod(path.c_str(), 0777);
    ASSERT_EQ(::listen(listener, 1), 0);

    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) {
            ::_exit(2);
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::_exit(3);
        }
        char byte = 0;
        (void)::read(fd, &byte, 1);  // waits until the endpoint side closes
        ::_exit(0);
    }
    const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(accepted, 0);
    {
        const auto pipe = newObject<win32::CPipeClient>(accepted);
        try {
            endpointOver(*pipe);
            ADD_FAILURE() << "a peer of another user was served";
        } catch (const CRemoteException& error) {
            EXPECT_EQ(error.getMessage().toStdString(), "Remote peer is not allowed");
        }
        pipe->close();
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(listener);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vanto
