#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "PipeTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Signal.h"
#include "vanto/core/Thread.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/PipeErrors.h"
#include "vanto/win32/PipeClient.h"
#include "vanto/win32/PipeSocket.h"
#include "vanto/win32/ThreadManager.h"

namespace vanto::win32 {
namespace {

using namespace pipetest;

// Two clients joined by a socket pair, as a server's accepted end and its peer are.
class PipePair : public testing::Test {
protected:
    void SetUp() override {
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        near = newObject<CPipeClient>(ends[0]);
        far = newObject<CPipeClient>(ends[1]);
    }

    P<CPipeClient> near;
    P<CPipeClient> far;
};

// One client over a socket pair whose other end the test drives byte by byte.
class PipeRawPeer : public testing::Test {
protected:
    void SetUp() override {
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        client = newObject<CPipeClient>(ends[0]);
        peer = ends[1];
    }
    void TearDown() override { closePeer(); }
    void closePeer() {
        if (peer >= 0) {
            ::close(peer);
            peer = -1;
        }
    }

    P<CPipeClient> client;
    int peer = -1;
};

TEST_F(PipePair, ReadsCrossMessagesAndLeaveTheRestForTheNextRead) {
    writeText(*far, "0123456789");
    writeText(*far, "abcdef");
    EXPECT_EQ(readBytes(*near, 4), "0123");
    EXPECT_EQ(readBytes(*near, 4), "4567");
    EXPECT_EQ(readBytes(*near, 4), "89ab");
    EXPECT_EQ(readBytes(*near, 4), "cdef");
}

TEST_F(PipePair, StreamReadsStopAtTheEndOfTheCurrentMessage) {
    writeText(*far, "0123456789");
    writeText(*far, "");  // an empty message carries nothing
    writeText(*far, "abcdef");
    P<IPipeInStream> in = near->getInStream();
    ASSERT_TRUE(in);
    ASSERT_TRUE(eventually([&] { return in->getAvailable() == 10; }));
    char buffer[100];
    EXPECT_EQ(in->read(buffer, 4), 4);
    EXPECT_EQ(bytesOf(buffer, 4), "0123");
    EXPECT_EQ(in->read(buffer, sizeof(buffer)), 6);
    EXPECT_EQ(bytesOf(buffer, 6), "456789");
    EXPECT_EQ(in->readImmediate(buffer, sizeof(buffer)), 6);
    EXPECT_EQ(bytesOf(buffer, 6), "abcdef");
    // Nothing waits: the stream answers 0 at once instead of blocking.
    EXPECT_EQ(in->read(buffer, sizeof(buffer)), 0);
    EXPECT_EQ(in->getAvailable(), 0);
}

TEST_F(PipePair, OutStreamWritesOneMessagePerCall) {
    P<IPipeOutStream> out = far->getOutStream();
    ASSERT_TRUE(out);
    out->write("abc", 3);
    EXPECT_EQ(out->writeCounted("de", 2), 2);
    ASSERT_TRUE(eventually([&] { return near->getAvailable() == 3; }));
    EXPECT_EQ(readBytes(*near, 3), "abc");
    EXPECT_EQ(readBytes(*near, 2), "de");
    EXPECT_TRUE(far->writeByte(0x7F));
    EXPECT_EQ(readBytes(*near, 1), "\x7F");
}

TEST_F(PipePair, LargeMessagesArriveWhole) {
    // Larger than the socket buffers: the writer waits while the reader takes it in.
    std::string big(3 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7);
    }
    std::thread writer([&] { writeText(*far, big); });
    const std::string got = readBytes(*near, static_cast<std::int32_t>(big.size()));
    writer.join();
    EXPECT_TRUE(got == big);
}

TEST_F(PipeRawPeer, WireFormatIsALittleEndianLengthBeforeTheBytes) {
    writeText(*client, "hello");
    EXPECT_EQ(receiveRaw(peer, 9), std::string("\x05\x00\x00\x00hello", 9));
    const std::string big(300, 'x');
    writeText(*client, big);
    EXPECT_EQ(receiveRaw(peer, 304), std::string("\x2C\x01\x00\x00", 4) + big);
}

// Messages written together are on the wire as writes of each one would be, empty ones and
// more than one system call takes included.
TEST_F(PipeRawPeer, MessagesWrittenTogetherAreTheBytesOfSeparateWrites) {
    const std::vector<std::string> payloads = {
        "first", "", std::string(300000, 'b'), "c", "d", "e", "f", "g", "h", "", "last"};
    std::vector<PipeMessage> messages;
    std::string expected;
    for (const std::string& payload : payloads) {
        messages.push_back({payload.data(), static_cast<std::int32_t>(payload.size())});
        expected += frame(payload);
    }
    std::string received;
    std::thread reader([&] { received = receiveRaw(peer, expected.size()); });
    client->writeMessages(messages);
    reader.join();
    EXPECT_TRUE(received == expected);
}

TEST_F(PipeRawPeer, AMessageThatArrivesInPiecesIsReadAsOne) {
    const std::string message = frame("0123456789");
    ASSERT_TRUE(sendRaw(peer, message.substr(0, 2)));  // half of the length
    P<IPipeInStream> in = client->getInStream();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->getAvailable(), 0);
    ASSERT_TRUE(sendRaw(peer, message.substr(2, 5)));  // the rest of it and 3 bytes
    ASSERT_TRUE(eventually([&] { return in->getAvailable() == 3; }));
    std::thread rest([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sendRaw(peer, message.substr(7));
    });
    EXPECT_EQ(readBytes(*client, 10), "0123456789");
    rest.join();
}

// The client takes what waits in the socket in large pieces: lengths and bodies that arrive
// together, lengths cut at the end of such a piece and bodies larger than it keep every
// message's bytes and its end.
TEST_F(PipeRawPeer, MessagesArrivingTogetherKeepTheirBoundaries) {
    const std::vector<std::int32_t> sizes = {1,     0, 65531, 3,      70000, 5,
                                             65536, 2, 1,     200000, 7,     65530};
    std::vector<std::string> payloads;
    std::string wire;
    for (std::size_t m = 0; m < sizes.size(); ++m) {
        std::string payload(static_cast<std::size_t>(sizes[m]), '\0');
        for (std::size_t i = 0; i < payload.size(); ++i) {
            payload[i] = static_cast<char>(m * 31 + i * 7);
        }
        wire += frame(payload);
        payloads.push_back(std::move(payload));
    }
    std::thread sender([&] { sendRaw(peer, wire); });
    P<IPipeInStream> in = client->getInStream();
    ASSERT_TRUE(in);
    std::vector<char> buffer(300000);
    for (std::size_t m = 0; m < payloads.size(); ++m) {
        if (payloads[m].empty()) {
            continue;  // an empty message carries nothing to read
        }
        std::string got;
        while (got.size() < payloads[m].size()) {
            // More than the message holds is asked: a read ends at the message's end.
            const std::int32_t n =
                in->read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
            got.append(buffer.data(), static_cast<std::size_t>(n));
            if (n == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        EXPECT_TRUE(got == payloads[m]) << "message " << m << " of " << sizes[m] << " bytes";
    }
    sender.join();
    EXPECT_EQ(in->getAvailable(), 0);
}

TEST_F(PipeRawPeer, PeerCloseEndsReadsWithFinished) {
    ASSERT_TRUE(sendRaw(peer, frame("last")));
    closePeer();
    // What the peer sent before it left can still be read.
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(readBytes(*client, 4), "last");
    char byte = 0;
    EXPECT_EQ(errorOf<CFinishedError>([&] { client->read(&byte, 1); }), "Pipe was closed");
    // From then on the client counts as closed.
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->getInStream());
    EXPECT_EQ(client->getHandle(), -1);
}

TEST_F(PipeRawPeer, PeerThatLeavesInTheMiddleOfAMessageEndsTheReadWithFinished) {
    const std::string message = frame("0123456789");
    ASSERT_TRUE(sendRaw(peer, message.substr(0, 7)));
    closePeer();
    char buffer[10] = {};
    EXPECT_EQ(errorOf<CFinishedError>([&] { client->read(buffer, 10); }), "Pipe was closed");
    // The bytes read before the end stay in the buffer.
    EXPECT_EQ(bytesOf(buffer, 3), "012");
}

TEST_F(PipeRawPeer, WritesToAPeerThatLeftFail) {
    closePeer();
    EXPECT_EQ(errorOf<CException>([&] { writeText(*client, "x"); }), "Error write data to pipe");
    EXPECT_FALSE(client->writeByte(1));
}

TEST(PipeClient, ClosedClientRaisesInvalidHandle) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    P<CPipeClient> client = newObject<CPipeClient>(ends[0]);
    ::close(ends[1]);
    char byte = 0;
    client->read(&byte, 0);  // an open client reads nothing for 0 bytes
    EXPECT_TRUE(client->close());
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->open());  // made from a socket: nothing to connect to again

    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"read 0", [&] { client->read(&byte, 0); }},
        {"read 1", [&] { client->read(&byte, 1); }},
        {"write", [&] { client->write(&byte, 1); }},
        {"writeByte", [&] { client->writeByte(1); }},
        {"getAvailable", [&] { client->getAvailable(); }},
    };
    for (const auto& [what, call] : calls) {
        EXPECT_EQ(errorOf<CException>(call), "Invalid pipe handle") << what;
    }
}

TEST_F(PipePair, StreamsHaveNoPositionSizeOrUri) {
    P<IPipeInStream> in = near->getInStream();
    P<IPipeOutStream> out = near->getOutStream();
    ASSERT_TRUE(in && out);
    EXPECT_EQ(in->getPosition(), -1);
    EXPECT_EQ(in->getSize(), -1);
    EXPECT_FALSE(in->getURI());
    EXPECT_EQ(out->getPosition(), -1);
    EXPECT_EQ(out->getSize(), -1);
    EXPECT_FALSE(out->getURI());
    EXPECT_FALSE(in->isClosed());
    EXPECT_FALSE(in->isEndOfStream());
    out->close();
    EXPECT_TRUE(in->isClosed());
    EXPECT_TRUE(out->isClosed());
}

TEST_F(PipePair, StreamsThatOutliveTheirClientReadAsClosed) {
    P<IPipeInStream> in = near->getInStream();
    P<IPipeOutStream> out = near->getOutStream();
    near = nullptr;
    EXPECT_TRUE(in->isClosed());
    EXPECT_TRUE(out->isClosed());
    EXPECT_TRUE(in->isEndOfStream());
    char byte = 0;
    EXPECT_EQ(errorOf<CException>([&] { in->readFully(&byte, 1); }), "Invalid pipe handle");
    EXPECT_EQ(errorOf<CException>([&] { out->write(&byte, 1); }), "Invalid pipe handle");
}

TEST_F(PipePair, SkipsDropBytes) {
    writeText(*far, "0123456789");
    writeText(*far, "abcdef");
    P<IPipeInStream> in = near->getInStream();
    ASSERT_TRUE(eventually([&] { return in->getAvailable() == 10; }));
    EXPECT_EQ(in->skip(3), 3);
    // Without waiting, a skip takes no more than the current message holds.
    EXPECT_EQ(in->skipImmediate(100), 7);
    in->skipFully(2);
    EXPECT_EQ(readBytes(*near, 4), "cdef");
    EXPECT_EQ(in->skip(5), 0);
    // skipFully waits for its bytes and crosses messages.
    std::thread writer([&] {
        writeText(*far, "xyz");
        writeText(*far, "12345");
    });
    in->skipFully(6);
    writer.join();
    EXPECT_EQ(readBytes(*near, 2), "45");
}

TEST_F(PipePair, CopyToEndsWhenThePeerHasClosed) {
    writeText(*far, "first ");
    writeText(*far, "second");
    far = nullptr;
    P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
    P<IPipeInStream> in = near->getInStream();
    ASSERT_TRUE(in);
    in->copyTo(*target, nullptr, 4, nullptr);
    P<IMemoryBlock> block = target->getMemoryBlock();
    EXPECT_EQ(bytesOf(block->getData(), block->getSize()), "first second");
    EXPECT_TRUE(in->isEndOfStream());
}

// A framework thread that reads count bytes of the client's stream.
class CReader : public CObject {
public:
    explicit CReader(P<IPipeInStream> in, std::int32_t count = 4)
        : m_in(std::move(in)), m_count(count) {}
    void run() {
        started->set();
        std::vector<char> buffer(static_cast<std::size_t>(m_count));
        try {
            m_in->readFully(buffer.data(), m_count);
            outcome = m_count <= 16 ? "read " + bytesOf(buffer.data(), m_count)
                                    : "read " + std::to_string(m_count) + " bytes";
            data.assign(buffer.begin(), buffer.end());
        } catch (const CAbortedError& error) {
            outcome = "aborted: " + error.getMessage().toStdString();
        } catch (const CException& error) {
            outcome = "error: " + error.getMessage().toStdString();
        }
    }

    P<ISignal> started = createSignal();
    std::string outcome;
    std::string data;

private:
    P<IPipeInStream> m_in;
    std::int32_t m_count;
};

TEST_F(PipePair, CancelReadAbortsTheReadOfTheThread) {
    P<IPipeInStream> in = near->getInStream();
    P<CReader> reader = newObject<CReader>(in);
    P<IThread> thread =
        getThreadManager()->createThread(bindMethodCallback(reader.get(), &CReader::run, true));
    ASSERT_TRUE(reader->started->waitFor(kPatienceMs));
    // Give the reader time to block; the cancel also reaches a read that starts later.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    in->cancelRead(thread.get());
    ASSERT_TRUE(thread->join(static_cast<std::int32_t>(kPatienceMs)));
    EXPECT_EQ(reader->outcome, "aborted: Read was aborted");
    // The cancel was used up: the next read of the stream works.
    writeText(*far, "next");
    EXPECT_EQ(readBytes(*near, 4), "next");
}

TEST_F(PipePair, CancelAimedAtAnotherThreadLeavesThisReadAlone) {
    P<IPipeInStream> in = near->getInStream();
    P<CReader> reader = newObject<CReader>(in);
    P<IThread> thread =
        getThreadManager()->createThread(bindMethodCallback(reader.get(), &CReader::run, true));
    ASSERT_TRUE(reader->started->waitFor(kPatienceMs));
    // The reader wakes for the cancel, finds it is not aimed at itself and reads on.
    in->cancelRead(getThreadManager()->createThread(MethodCallback{{}, [] {}}).get());
    writeText(*far, "data");
    ASSERT_TRUE(thread->join(static_cast<std::int32_t>(kPatienceMs)));
    EXPECT_EQ(reader->outcome, "read data");
}

TEST_F(PipePair, CancelBeforeTheReadAbortsItAtOnce) {
    P<IPipeInStream> in = near->getInStream();
    writeText(*far, "data");
    in->cancelRead(nullptr);  // whichever thread reads next
    char buffer[4];
    EXPECT_EQ(errorOf<CAbortedError>([&] { in->readFully(buffer, 4); }), "Read was aborted");
    EXPECT_EQ(readBytes(*near, 4), "data");
}

TEST_F(PipePair, CloseFromAnotherThreadWakesABlockedRead) {
    P<CReader> reader = newObject<CReader>(near->getInStream());
    P<IThread> thread =
        getThreadManager()->createThread(bindMethodCallback(reader.get(), &CReader::run, true));
    ASSERT_TRUE(reader->started->waitFor(kPatienceMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    near->close();
    ASSERT_TRUE(thread->join(static_cast<std::int32_t>(kPatienceMs)));
    // Either the read was under way (aborted) or began on the closed client.
    EXPECT_TRUE(reader->outcome == "aborted: Read was aborted" ||
                reader->outcome == "error: Invalid pipe handle")
        << reader->outcome;
}

// A large message is awaited in the kernel once it has begun; a peer that stalls in its middle
// neither stops a cancel nor loses the bytes that come later.
TEST_F(PipeRawPeer, AStalledLargeMessageStaysCancellableAndArrivesWhole) {
    constexpr std::int32_t kSize = 1024 * 1024;
    std::string payload(kSize, '\0');
    for (std::size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<char>(i * 13 + i / 4099);
    }
    const std::string wire = frame(payload);
    constexpr std::size_t kFirstPart = 4 + 100 * 1024;  // more than the client holds at once
    P<IPipeInStream> in = client->getInStream();
    ASSERT_TRUE(in);
    // First a message that arrives in the end, then one that never does.
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "completed");
        P<CReader> reader = newObject<CReader>(in, kSize);
        ASSERT_TRUE(sendRaw(peer, wire.substr(0, kFirstPart)));
        P<IThread> thread =
            getThreadManager()->createThread(bindMethodCallback(reader.get(), &CReader::run, true));
        ASSERT_TRUE(reader->started->waitFor(kPatienceMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // inside the message
        if (cancel) {
            in->cancelRead(thread.get());
        } else {
            ASSERT_TRUE(sendRaw(peer, wire.substr(kFirstPart)));
        }
        ASSERT_TRUE(thread->join(static_cast<std::int32_t>(kPatienceMs)));
        if (cancel) {
            EXPECT_EQ(reader->outcome, "aborted: Read was aborted");
        } else {
            EXPECT_EQ(reader->outcome, "read 1048576 bytes");
            EXPECT_TRUE(reader->data == payload);
        }
    }
}

TEST(PipeClientOpen, OpenWithoutServerFailsAtOnce) {
    P<CPipeClient> client = newObject<CPipeClient>(uniquePipeName("noserver"));
    EXPECT_FALSE(client->open());
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->getInStream());
    EXPECT_FALSE(client->getOutStream());
}

TEST(PipeClientOpen, OpenOnABusyServerGivesUp) {
    // A server that never accepts and whose queue holds a single waiting client.
    const String name = uniquePipeName("busy");
    const std::string path = pipeSocketPath(name);
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(server, 0), 0);
    P<CPipeClient> first = newObject<CPipeClient>(name);
    ASSERT_TRUE(first->open());
    EXPECT_TRUE(first->open());  // open already: nothing changes
    const int handle = first->getHandle();
    EXPECT_TRUE(first->open());
    EXPECT_EQ(first->getHandle(), handle);

    P<CPipeClient> second = newObject<CPipeClient>(String("\\\\.\\pipe\\") + name);
    EXPECT_FALSE(second->open());  // returns after a bounded wait
    ::close(server);
    ::unlink(path.c_str());
}

}  // namespace
}  // namespace vanto::win32
