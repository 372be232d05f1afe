/*
 * Checks the wire format of the client proxies without starting a real child. Once per suite, a
 * Python script writes the expected files for each named case: a request (.req) and a reply
 * (.rep). A test queues replies in one in-memory stream, calls a proxy that reads from it and
 * writes to a second stream, then compares what was written with the golden request. The proxies
 * of a test share these two streams, so replies must be queued in the order in which the calls
 * will read them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "ToolSupport.h"
#include "kuv2/PluginExtensions.h"
#include "kuv2/RemoteClients.h"
#include "vanto/core/URI.h"
#include "vanto/data/BufferedIOStream.h"
#include "vanto/remote/RemoteException.h"

// The requests and replies of the child-process protocol, against the bytes that a peer
// written with Python's struct module builds for the same calls (boxed_peer.py).
namespace kuv2::common {
namespace {

using vanto::newObject;
using vanto::P;
using vanto::String;

// Binary mode keeps the protocol bytes unchanged. A file that cannot be opened reads as an empty
// string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes everything the buffer holds at this moment. The tests rely on the read consuming it: a
// second call with no write in between gives an empty string.
std::string drain(vanto::CBufferedIOStream& buffer) {
    std::string bytes(static_cast<std::size_t>(buffer.getSize()), '\0');
    if (!bytes.empty()) {
        buffer.readFully(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    return bytes;
}

class BoxedProtocol : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new testing::CTempFolder();
        // The single quotes keep a path with spaces as one shell argument. TW_KUV2_PEER must
        // expand to a string literal, since it is joined to its neighbours at compile time.
        const std::string command = "python3 '" TW_KUV2_PEER "' '" + s_folder->file("peer") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }

    // The proxies read the replies of the named cases, in order, and write into requests.
    void answerWith(std::initializer_list<const char*> cases) {
        // The replies are joined without any separator, so a proxy that reads too much or too
        // little of one reply starts the next one at the wrong byte.
        std::string bytes;
        for (const char* name : cases) {
            bytes += golden(name, ".rep");
        }
        if (!bytes.empty()) {
            replies->write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        }
    }
    // The case name and the kind form the file name: "quit" with ".req" reads peer/quit.req.
    static std::string golden(const char* name, const char* kind) {
        return readFile(s_folder->file(std::string("peer/") + name + kind));
    }
    // Empties the request stream, so each comparison covers just the calls made since the previous
    // one.
    std::string sent() { return drain(*requests); }

    // The proxy is built on the streams that the fixture holds at this moment. A test that
    // replaces them must do so before it calls this.
    P<CSourceClient> source() {
        return newObject<CSourceClient>(P<vanto::IInStream>(replies.get()),
                                        P<vanto::IOutStream>(requests.get()), nullptr);
    }
    P<CFormatClient> format() {
        return newObject<CFormatClient>(P<vanto::IInStream>(replies.get()),
                                        P<vanto::IOutStream>(requests.get()), nullptr);
    }
    P<CKUVPluginClient> plugin() {
        return newObject<CKUVPluginClient>(P<vanto::IInStream>(replies.get()),
                                           P<vanto::IOutStream>(requests.get()), nullptr);
    }

    // Each test gets its own fixture object, so both streams start empty; only the folder is
    // shared by the suite.
    P<vanto::CBufferedIOStream> replies = newObject<vanto::CBufferedIOStream>();
    P<vanto::CBufferedIOStream> requests = newObject<vanto::CBufferedIOStream>();
    static testing::CTempFolder* s_folder;
};

testing::CTempFolder* BoxedProtocol::s_folder = nullptr;

TEST_F(BoxedProtocol, PluginRequestsAreTheGoldenBytes) {
    const auto client = plugin();

    answerWith({"getValidExtensions"});
    const P<IPluginExtensions> list = client->getValidExtensions(3);
    EXPECT_EQ(sent(), golden("getValidExtensions", ".req"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->getCount(), 2);
    EXPECT_EQ(list->getExtension(1), String(u"wav"));

    // The URI travels as its text without a name, the block as raw bytes.
    answerWith({"tryCreateSource"});
    SSourceParams params;
    params.bDontClose = true;
    params.nSampleRate = 44100;
    params.nChannelCount = 2;
    params.nBytesPerSample = 2;
    params.nChannelConfiguration = -1;
    const auto uri = newObject<vanto::CURI>(String(u"file:///media/a%20b.tst"));
    EXPECT_FALSE(client->tryCreateSource(uri, 2, false, &params));
    EXPECT_EQ(sent(), golden("tryCreateSource", ".req"));

    answerWith({"tryCreateSourceNoBlock"});
    EXPECT_FALSE(client->tryCreateSource(newObject<vanto::CURI>(String(u"file:///x.tst")), 1, true,
                                         nullptr));
    EXPECT_EQ(sent(), golden("tryCreateSourceNoBlock", ".req"));

    // A caller's block that states 40 bytes: only those cross, the rest is zero, the size 120.
    answerWith({"tryCreateFormat40"});
    SFormatParams block;
    // The filler makes a leak visible: if any byte from 40 on were copied from the block, 0xEE
    // would stand where the golden request has zero.
    std::memset(static_cast<void*>(&block), 0xEE, sizeof block);
    auto* raw = reinterpret_cast<std::uint8_t*>(&block);
    // Each byte holds its own index, for example 39 at offset 39, so a shifted or dropped byte
    // shows up in the comparison. The size is set after the fill, which would overwrite it.
    for (int i = 4; i < 40; ++i) {
        raw[i] = static_cast<std::uint8_t>(i);
    }
    block.nSize = 40;
    EXPECT_FALSE(client->tryCreateFormat(newObject<vanto::CURI>(String(u"file:///out.raw")), 16,
                                         true, &block));
    EXPECT_EQ(sent(), golden("tryCreateFormat40", ".req"));

    // The further factory and the proxy's end send nothing; quit sends only "Quit".
    EXPECT_FALSE(client->createObject(uri, nullptr));
    EXPECT_EQ(sent(), "");
    // No reply is queued at this point, so quit has to return without waiting for one.
    client->quit();
    EXPECT_EQ(sent(), golden("quit", ".req"));
}

TEST_F(BoxedProtocol, ProceduresReadNothingAndFunctionsReadTheirResult) {
    const auto src = source();
    const auto fmt = format();
    // Four calls follow but only two replies are queued. If one of the two setters read a reply,
    // getDuration would no longer find its own.
    answerWith({"getDuration", "estimatedSize"});

    fmt->setAudioBitRate(128, 64, 320);
    EXPECT_EQ(sent(), golden("setAudioBitRate", ".req"));
    src->skipToTime(2.25);
    EXPECT_EQ(sent(), golden("skipToTime", ".req"));
    EXPECT_DOUBLE_EQ(src->getDuration(), 12.5);
    EXPECT_EQ(sent(), golden("getDuration", ".req"));
    EXPECT_EQ(fmt->getEstimatedSizeBytes(60.0), 10584000);
    EXPECT_EQ(sent(), golden("estimatedSize", ".req"));
}

TEST_F(BoxedProtocol, ReplyStatusesRaiseTheirMessages) {
    struct Case {
        const char* reply;
        const char* message;
    } const cases[] = {
        {"getDurationNotFound", "Remote Procedure not found on host: getDuration"},
        {"errorStatus", "Error: the decoder failed"},
        {"errorInMiddle", "Child Error: broken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const auto src = source();
        // The second reply is a good one, kept for the call after the error. The streams are
        // shared by all cases, so each case must use up both of its replies or the next would
        // start with a leftover.
        answerWith({c.reply, "getDuration"});
        try {
            src->getDuration();
            ADD_FAILURE() << "no error";
        } catch (const vanto::CRemoteException& error) {
            EXPECT_EQ(error.getMessage().toStdString(), c.message);
            EXPECT_EQ(error.getTitle().toStdString(), "");
        }
        // These replies leave the exchange in step: the next call reads its own reply.
        EXPECT_DOUBLE_EQ(src->getDuration(), 12.5);
        // Drops the requests of both calls; this test checks only the errors and the results.
        sent();
    }
}

// After a reply that leaves the pipe out of step the connection counts as broken: nothing
// more is read from it, every later call fails at once.
TEST_F(BoxedProtocol, AFailedExchangeBreaksTheConnection) {
    struct Case {
        const char* reply;
        const char* message;
    } const cases[] = {
        {"returned", "Unexpected return received: returned"},
        {"shortPicture", "Error reading Result:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // A failed exchange leaves unread replies behind, so each case needs new streams. They are
        // replaced before source() because the proxy takes the current ones.
        replies = newObject<vanto::CBufferedIOStream>();
        requests = newObject<vanto::CBufferedIOStream>();
        const auto src = source();
        // A valid reply stays available after the bad one, so the later failure comes from the
        // proxy's refusal and not from a lack of data.
        answerWith({c.reply, "getDuration"});
        try {
            // The truncated reply belongs to a picture call. The std::string makes this a
            // comparison of text, not of pointers.
            if (std::string(c.reply) == "shortPicture") {
                src->getNextPicture();
            } else {
                src->getDuration();
            }
            ADD_FAILURE() << "no error";
        } catch (const vanto::CException& error) {
            EXPECT_NE(error.getMessage().toStdString().find(c.message), std::string::npos)
                << error.getMessage().toStdString();
        }
        // Removes the request of the failed call, so the last check sees only what the refused
        // call wrote, which must be nothing.
        sent();
        try {
            src->getDuration();
            ADD_FAILURE() << "the broken connection answered";
        } catch (const vanto::CRemoteException& error) {
            EXPECT_EQ(error.getMessage().toStdString(), "Remote connection is broken");
        }
        EXPECT_EQ(sent(), "");
    }
}

TEST_F(BoxedProtocol, ChunksAndPicturesCrossInTheirRemoteForms) {
    const auto src = source();
    answerWith({"chunk", "emptyChunk", "absentChunk", "picture", "absentPicture"});

    const P<audio::IAudioChunk> chunk = src->getNextAudioChunk();
    ASSERT_TRUE(chunk);
    EXPECT_DOUBLE_EQ(chunk->getTime(), 1.5);
    ASSERT_EQ(chunk->getSize(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk->getData()), 4), "\x01\x02\x03\x04");
    // An empty chunk and an absent one are different replies, yet both reach the caller as a null
    // chunk.
    EXPECT_FALSE(src->getNextAudioChunk());
    EXPECT_FALSE(src->getNextAudioChunk());

    const P<IKUVPicture> picture = src->getNextPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getType(), kPictureRGB);
    EXPECT_EQ(picture->getWidth(), 2);
    EXPECT_EQ(picture->getHeight(), 1);
    EXPECT_DOUBLE_EQ(picture->getTime(), 0.5);
    const P<vanto::IMemoryBlock> rgb = picture->getRGB(0, 0, 2, 1);
    // Asserted, not just expected, because the next line indexes into the block.
    ASSERT_EQ(rgb->getSize(), 8);
    EXPECT_EQ(rgb->getData()[4], 40);
    EXPECT_FALSE(src->getNextPicture());

    // Nothing was drained in between, so one comparison covers all five requests and their order.
    EXPECT_EQ(sent(), golden("chunk", ".req") + golden("emptyChunk", ".req") +
                          golden("absentChunk", ".req") + golden("picture", ".req") +
                          golden("absentPicture", ".req"));
}

}  // namespace
}  // namespace kuv2::common
