/*
 * Runs the connection classes against a server on the loopback: connecting, reading, skipping,
 * writing, closing and time-outs, up to an HTTP exchange with a chunked reply. A test passes its
 * server's side as a lambda, which runs on the server's thread while the test body acts as the
 * client. Data captured by such a lambda is declared before the server, so that it outlives the
 * thread. The idle time-out is shared by the whole process, so a test that changes it has to put
 * it back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/net/Connection.h"
#include "vanto/net/HTTPRequest.h"
#include "vanto/net/HTTPResponse.h"
#include "vanto/net/NameResolver.h"
#include "vanto/net/SocketSettings.h"
#include "vanto/net/win32/SocketConnection.h"
#include "vanto/net/win32/SocketError.h"

using namespace vanto;
using namespace vanto::net;
using namespace vanto::net::win32;
using tw_test::LoopbackServer;

namespace {

constexpr std::uint32_t kLoopback = 0x7f000001;

// Tests that need the connect finished call waitConnected themselves; the streams cope with one
// still under way, since their calls move 0 bytes until then.
P<IConnection> connectTo(int port) {
    const CTCPAddress address(kLoopback, port);
    return getConnectionManager()->createConnection(&address, 0, true);
}

std::string readString(IInStream& in, std::int32_t count) {
    std::string data(static_cast<std::size_t>(count), '\0');
    // Cut to what read returned, so a stream that ends early gives a shorter string rather than
    // one padded with zero bytes.
    data.resize(static_cast<std::size_t>(in.read(data.data(), count)));
    return data;
}

TEST(SocketErrorTest, TextsByCode) {
    EXPECT_EQ(CSocketError(10061).getMessage().toStdString(),
              "Connection refused by the remote side (code=10061).");
    EXPECT_EQ(CSocketError(10054).getMessage().toStdString(),
              "The connection was closed by the remote host (code=10054).");
    // 10093 has no row in the table of texts: the message falls back to the general one, but the
    // exception keeps the code.
    EXPECT_EQ(CSocketError(10093).getMessage().toStdString(), "Network socket error (code=10093).");
    EXPECT_EQ(CSocketError(10093).getCode(), 10093);
}

TEST(SocketTest, ARefusedPortGivesTheRefusedText) {
    // A port that was just free: nobody listens there.
    int port = 0;
    {
        LoopbackServer closed([](int) {});
        port = closed.port();
    }
    try {
        // Creating the connection is inside the try as well, so the test holds whether the refusal
        // is reported there or by the write.
        const P<IConnection> connection = connectTo(port);
        const char byte = 'x';
        connection->getOutStream()->write(&byte, 1);
        FAIL() << "the write to a refused port did not fail";
    } catch (const CSocketError& error) {
        EXPECT_EQ(error.getCode(), 10061);
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Connection refused by the remote side (code=10061).");
    }
}

TEST(SocketTest, ShortReadsSkipsAndTheEndOfTheStream) {
    LoopbackServer server([](int client) {
        tw_test::sendAll(client, std::string(40, 'a'));
        // The pause makes the data arrive in two parts. When the handler returns, the server
        // closes the client, and that is the end of the stream the test reads up to.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        tw_test::sendAll(client, std::string(3000, 'b'));
    });
    const P<IConnection> connection = connectTo(server.port());
    connection->waitConnected();
    EXPECT_TRUE(connection->isConnected());
    const P<IInStream> in = connection->getInStream();
    EXPECT_EQ(readString(*in, 40), std::string(40, 'a'));
    // More than one skip buffer's worth, so it goes in two pieces, 1024 and 976.
    EXPECT_EQ(in->skip(2000), 2000);
    // 1000 bytes are left: read gives them and then says the stream ended.
    EXPECT_EQ(readString(*in, 1500), std::string(1000, 'b'));
    EXPECT_TRUE(in->isEndOfStream());
    // The null buffer is fine because the call returns at the known end of the stream before it
    // reaches the socket.
    EXPECT_EQ(in->readImmediate(nullptr, 10), 0);
    char buffer[4];
    EXPECT_THROW(in->readFully(buffer, 4), CEndOfStreamError);
    // 40 read, 2000 skipped and 1000 read make 3040; the failed readFully adds nothing.
    EXPECT_EQ(in->getPosition(), 3040);
    EXPECT_THROW(connection->getOutStream()->flush(), CMethodNotImplementedError);
}

// The fault this guards against: a write that must wait after reading began waited for ever
// when both directions shared one wake-up.
TEST(SocketTest, ReadingAndWritingWaitEachOnTheirOwnDirection) {
    // 16 MiB is far more than socket buffers usually hold, so with the server asleep the client's
    // write has to wait for room.
    constexpr std::size_t kLarge = 16 * 1024 * 1024;
    LoopbackServer server([](int client) {
        tw_test::sendAll(client, "hello");
        // Let the client start a large write, then read all of it and answer its size.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::string data;
        char buffer[65536];
        // The server stops by size and not at the end of the stream, so it can answer whether or
        // not the client has closed its sending side.
        while (data.size() < kLarge) {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            data.append(buffer, static_cast<std::size_t>(got));
        }
        tw_test::sendAll(client, std::to_string(data.size()));
    });
    const P<IConnection> connection = connectTo(server.port());
    const P<IInStream> in = connection->getInStream();
    EXPECT_EQ(readString(*in, 5), "hello");
    const std::string large(kLarge, 'w');
    connection->getOutStream()->write(large.data(), static_cast<std::int32_t>(large.size()));
    // Closes the sending side alone; the input stream must go on working for the answer.
    connection->getOutStream()->close();
    // Asks for 100 characters but gets the 8 of "16777216", because read returns short when the
    // server closes.
    EXPECT_EQ(readString(*in, 100), std::to_string(kLarge));
}

TEST(SocketTest, AServerThatSendsNothingEndsWithTheTimeOut) {
    // receiveAll keeps the connection open without sending a byte, so the client sees silence and
    // not an end of stream.
    LoopbackServer server([](int client) { tw_test::receiveAll(client); });
    // 300 ms keeps the test quick and is less than one 500 ms wait slice, so the wait has to be
    // cut to the time left.
    SocketSettings::setIdleTimeoutMs(300);
    const P<IConnection> connection = connectTo(server.port());
    try {
        char buffer[8];
        connection->getInStream()->readFully(buffer, 8);
        FAIL() << "no time-out";
    } catch (const CSocketError& error) {
        EXPECT_EQ(error.getCode(), 10060);
    }
    SocketSettings::setIdleTimeoutMs(SocketSettings::kDefaultIdleTimeoutMs);
    // Lets receiveAll see the end, so that the server's destructor can join its thread.
    connection->close();
}

TEST(SocketTest, ClosingBothStreamsClosesTheSocket) {
    std::string received;
    LoopbackServer server([&received](int client) { received = tw_test::receiveAll(client); });
    const P<IConnection> connection = connectTo(server.port());
    connection->waitConnected();
    const P<INetAddress> remote = connection->getRemoteAddress();
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->toString().toStdString(), "127.0.0.1:" + std::to_string(server.port()));
    ASSERT_TRUE(connection->getLocalAddress());

    connection->getOutStream()->write("bye", 3);
    // Closing one direction makes its getter return empty, while the connection stays up until the
    // other stream is closed too.
    connection->getInStream()->close();
    EXPECT_FALSE(connection->getInStream());
    EXPECT_TRUE(connection->getOutStream());
    EXPECT_TRUE(connection->isConnected());
    connection->getOutStream()->close();
    EXPECT_FALSE(connection->getOutStream());
    EXPECT_FALSE(connection->isConnected());
    // The server's thread ends once it has read the graceful end of the stream.
    for (int i = 0; i < 200 && received.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(received, "bye");
}

TEST(SocketTest, ConnectionFactoryTakesTcpAddressesOnly) {
    CTCPConnectionFactory factory;
    const CIPAddress ip(kLoopback);
    // An address of the wrong kind gives an empty result in the try form and a cast error in the
    // other.
    EXPECT_FALSE(factory.tryCreateConnection(&ip, 0, true));
    EXPECT_THROW(factory.createConnection(&ip, 0, true), CCastError);
    // This manager was given no factory, so no connection can come from it.
    CConnectionManager empty;
    EXPECT_THROW(empty.createConnection(&ip, 0, true), CError);
}

TEST(SocketTest, HttpRequestAndChunkedResponseOverAConnection) {
    std::string request;
    LoopbackServer server([&request](int client) {
        char buffer[4096];
        // The request may arrive in several pieces, so the server collects until the blank line
        // and the whole body are there.
        while (request.find("\r\n\r\nbody") == std::string::npos) {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
        // Chunks of 4 and 5 bytes and the closing 0 chunk give "wikipedia". The ";x" is a chunk
        // extension, which the reader has to pass over when it takes the size.
        const std::string reply =
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: "
            "chunked\r\n\r\n4\r\nwiki\r\n5;x\r\npedia\r\n0\r\n"
            "\r\n";
        // Sent byte by byte, so the reader has to cope with input that stops in the middle of a
        // header line, a chunk size or a line end.
        for (const char c : reply) {
            tw_test::sendAll(client, std::string(1, c));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // The host name goes through the registries as the suite's callers use them.
    const P<INetAddress> address =
        resolve(CURI(String::fromUTF8Bytes("tcp://localhost:" + std::to_string(server.port()))));
    const P<IConnection> connection =
        getConnectionManager()->createConnection(address.get(), 0, true);
    const CURI path("/query");
    CHTTPRequest out("POST", &path, connection->getOutStream());
    out.setHeader("Host", "localhost");
    out.setHeader("Connection", "close");
    out.writeBody("body", 4, true);
    out.finish(true);
    CHTTPResponse in(connection->getInStream());
    std::string body;
    // Smaller than both chunks, so reading the body also has to resume inside a chunk.
    char buffer[3];
    // The loop goes by the end of the body and not by a count, so reads that bring less than the
    // buffer holds do no harm.
    while (!in.isBodyComplete()) {
        body.append(buffer, static_cast<std::size_t>(in.readBody(buffer, sizeof buffer, false)));
    }
    EXPECT_EQ(body, "wikipedia");
    EXPECT_EQ(in.getStatusCode(), 200);
    // rfind with position 0 tests just the start of the string, so this checks that the request
    // begins with that line.
    EXPECT_EQ(request.rfind("POST /query HTTP/1.1\r\n", 0), 0u);
    connection->close();
}

}  // namespace
