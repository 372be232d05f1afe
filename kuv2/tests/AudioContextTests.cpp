/*
 * Checks the audio context (defaults, feature mask, temporary suffix, properties) and the
 * serialised forms of the context and of audio chunks. Serialising tests write into one end of an
 * SPipe and read from the other, so they can compare what comes back and also how many bytes were
 * written or left over. Where the layout itself matters, bytes are compared with a fixed list or
 * written by hand.
 */
#include <gtest/gtest.h>

#include "TestObjects.h"
#include "kuv2/AudioChunk.h"
#include "kuv2/Context.h"
#include "vanto/data/BufferedIOStream.h"
#include "vanto/data/DataStream.h"
#include "vanto/data/MemoryManager.h"

namespace kuv2::testing {
namespace {

// A byte queue with the typed streams on both ends.
struct SPipe {
    // Has to come first, since both streams are built on it. Its size is the number of bytes
    // written but not yet read.
    P<vanto::CBufferedIOStream> queue = vanto::newObject<vanto::CBufferedIOStream>();
    P<vanto::CDataOutStream> out = vanto::newObject<vanto::CDataOutStream>(queue);
    P<vanto::CDataInStream> in = vanto::newObject<vanto::CDataInStream>(queue);
};

TEST(AudioContextTest, NewContextDefaults) {
    const auto context = audio::createAudioContext();
    EXPECT_TRUE(context->getOptionA());
    EXPECT_FALSE(context->getOptionB());
    EXPECT_FALSE(context->getOptionC());
    EXPECT_EQ(context->getFeatureMask(), 0);
    // A request for no features succeeds even on an empty mask, because no requested bit is
    // lacking.
    EXPECT_TRUE(context->hasFeatures(0));
    EXPECT_FALSE(context->hasFeatures(1));
    EXPECT_EQ(context->getPluginCount(), 0);
    EXPECT_TRUE(context->getTempSuffix().isEmpty());
    // A property that was never set is a null string, not merely an empty one.
    EXPECT_TRUE(context->getProperty(0, fileURI("file:///a.mp3")).isNull());
    EXPECT_TRUE(context->getMemoryManager());
    EXPECT_TRUE(context->getLogManager());
    EXPECT_TRUE(context->getBaseDirectories());

    // 521192 is 0x7F3E8. Bits 8, 32 and 4096 are in it and bit 1 is not, so 8 | 1 fails although 8
    // is present: every requested bit must be set.
    context->setFeatureMask(521192);
    EXPECT_TRUE(context->hasFeatures(8 | 32 | 4096));
    EXPECT_FALSE(context->hasFeatures(8 | 1));
    EXPECT_FALSE(context->hasFeatures(-1));
    context->setFeatureMask(-1);
    EXPECT_TRUE(context->hasFeatures(-1));
    context->setFeatureMask(0x7FFFFFFFFFFFFFFF);
    EXPECT_FALSE(context->hasFeatures(-1)) << "-1 asks for all 64 bits";
}

TEST(AudioContextTest, ExtensionWithoutTheTemporarySuffix) {
    const auto context = audio::createAudioContext();
    struct Case {
        const char* suffix;
        const char* uri;
        const char* expected;
    } cases[] = {
        {"mstemp", "file:///t/song.mp3mstemp", ".mp3"},
        {"mstemp", "file:///t/song.mp3", ".mp3"},
        {"mstemp", "file:///t/song.mstemp", "."},
        {"", "file:///t/song.mp3mstemp", ".mp3mstemp"},
        {"mstemp", "file:///t/noextension", ""},
    };
    for (const Case& c : cases) {
        // One context serves all cases, so each has to set its suffix anew; the empty one must
        // replace the one before it.
        context->setTempSuffix(vanto::String::fromUTF8(c.suffix));
        EXPECT_EQ(text(context->getExtensionWithoutTempSuffix(fileURI(c.uri))), c.expected)
            << c.uri;
    }
}

TEST(AudioContextTest, PropertiesByGroupAndURI) {
    const auto context = audio::createAudioContext();
    const auto u = fileURI("file:///m/a.mp3");
    context->setProperty(3, u, u"v");
    EXPECT_EQ(text(context->getProperty(3, u)), "v");
    // The group is part of the key: the same URI has no value in group 4.
    EXPECT_TRUE(context->getProperty(4, u).isNull());
    context->setProperty(3, u, u"w");
    EXPECT_EQ(text(context->getProperty(3, u)), "w");
    // URIs that differ only in non-ASCII characters have keys of their own.
    const auto first = fileURI("file:///m/\xC3\xA4.mp3");
    // The two names differ in one letter outside ASCII. Both values are set before either is read,
    // so a key that lost such letters would show the second value under the first URI.
    const auto second = fileURI("file:///m/\xC3\xB6.mp3");
    context->setProperty(3, first, u"first");
    context->setProperty(3, second, u"second");
    EXPECT_EQ(text(context->getProperty(3, first)), "first");
    EXPECT_EQ(text(context->getProperty(3, second)), "second");
}

TEST(AudioContextTest, SerialisedFormRoundTripsAndAppends) {
    const auto context = audio::createAudioContext();
    // The three options are set to the opposite of their defaults, so one lost on the way would
    // show in the copy.
    context->setOptionA(false);
    context->setOptionB(true);
    context->setOptionC(true);
    context->setFeatureMask(521192);
    for (const char16_t* name : {u"kuv2_l3codec", u"kuv2_wmf", u"kuv2_ffmpeg"}) {
        context->addPlugin(name);
    }
    // Properties go in out of order, b before a and group -7 last, so the sorted order of the
    // bytes checked below cannot come from insertion.
    context->setProperty(2, fileURI("file:///m/b.mp3"), u"kuv2_decmpa");
    context->setProperty(2, fileURI("file:///m/a.mp3"), u"kuv2_ffmpeg");
    context->setProperty(-7, fileURI("file:///m/c.ogg"), u"x");
    context->setTempSuffix(u"mstemp");  // not serialised

    SPipe pipe;
    context->serialize(*pipe.out);
    const auto copy = audio::createAudioContext();
    // Reading adds to the plug-in list and does not replace it: this entry stays at index 0 and
    // the three read ones follow, four in all.
    copy->addPlugin(u"already");
    EXPECT_TRUE(copy->deserialize(*pipe.in));
    EXPECT_EQ(pipe.queue->getSize(), 0) << "the reader takes exactly what was written";
    EXPECT_FALSE(copy->getOptionA());
    EXPECT_TRUE(copy->getOptionB());
    EXPECT_TRUE(copy->getOptionC());
    EXPECT_EQ(copy->getFeatureMask(), 521192);
    ASSERT_EQ(copy->getPluginCount(), 4);
    EXPECT_EQ(text(copy->getPlugin(0)), "already");
    EXPECT_EQ(text(copy->getPlugin(3)), "kuv2_ffmpeg");
    EXPECT_EQ(text(copy->getProperty(2, fileURI("file:///m/a.mp3"))), "kuv2_ffmpeg");
    EXPECT_EQ(text(copy->getProperty(2, fileURI("file:///m/b.mp3"))), "kuv2_decmpa");
    EXPECT_EQ(text(copy->getProperty(-7, fileURI("file:///m/c.ogg"))), "x");
    EXPECT_TRUE(copy->getTempSuffix().isEmpty());

    // The bytes themselves: groups in ascending order, entries in key order.
    SPipe again;
    // Without plug-ins their count is zero and no names follow, which puts the properties at a
    // fixed offset.
    copy->clearPlugins();
    copy->serialize(*again.out);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(again.queue->getSize()));
    again.queue->readFully(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    // Little-endian layout: options A and B as 0 and 1, the mask 0x7F3E8 in 8 bytes, option C as
    // 1, a 2-byte plug-in count of 0, a 2-byte group count of 2, then group -7 in 4 bytes with its
    // 2-byte entry count of 1. These are 21 bytes; the strings after them are not compared here.
    const std::vector<std::uint8_t> head = {0, 1, 0xE8, 0xF3, 0x07, 0,    0,    0,    0, 0, 1,
                                            0, 0, 2,    0,    0xF9, 0xFF, 0xFF, 0xFF, 1, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + head.size()), head);
}

TEST(AudioChunkTest, ChunkAndRemoteChunkRoundTrip) {
    const auto manager = vanto::newObject<vanto::CMemoryManager>(30);
    // Ten bytes counting up from 3, so the last one is 12.
    const auto chunk = countingChunk(10, 3);

    SPipe pipe;
    static_cast<audio::CAudioChunk&>(*chunk).serialize(*pipe.out);
    // Starts with another time and an empty block, so both must be overwritten by the reading.
    auto read = vanto::newObject<audio::CAudioChunk>(1.5, vanto::newObject<vanto::CMemoryBlock>());
    read->deserialize(*pipe.in);
    EXPECT_EQ(read->getSize(), 10);
    EXPECT_EQ(read->getData()[9], 12);
    EXPECT_DOUBLE_EQ(read->getTime(), 0.0);

    // The expected size is a 1-byte flag for whether there is a chunk, then 8 bytes of time, 4
    // bytes of length and the data. A null chunk is the flag alone, and the largest case takes
    // 3000013 bytes.
    struct Case {
        P<audio::IAudioChunk> chunk;
        std::int64_t bytes;
    } cases[] = {
        {nullptr, 1},
        {audio::newAudioChunk(2.5, vanto::newObject<vanto::CMemoryBlock>()), 1 + 8 + 4},
        {audio::newAudioChunk(0.25, countingChunk(3000000, 9)->getMemoryBlock()),
         1 + 8 + 4 + 3000000},
    };
    for (const Case& c : cases) {
        SPipe remote;
        vanto::newObject<audio::CAudioChunkRemote>(c.chunk, nullptr)->serialize(*remote.out);
        EXPECT_EQ(remote.queue->getSize(), c.bytes);
        // The receiver already holds a 5-byte chunk, so the null case proves that reading clears
        // the old chunk.
        auto received = vanto::newObject<audio::CAudioChunkRemote>(countingChunk(5, 0), manager);
        EXPECT_TRUE(received->deserialize(*remote.in));
        if (!c.chunk) {
            EXPECT_FALSE(received->getChunk());
            continue;
        }
        ASSERT_TRUE(received->getChunk());
        EXPECT_DOUBLE_EQ(received->getTime(), c.chunk->getTime());
        ASSERT_EQ(received->getSize(), c.chunk->getSize());
        EXPECT_EQ(std::memcmp(received->getData(), c.chunk->getData(),
                              static_cast<std::size_t>(c.chunk->getSize())),
                  0);
    }
}

TEST(AudioChunkTest, RemoteChunkRefusesCountsTheBytesDoNotBackUp) {
    const auto manager = vanto::newObject<vanto::CMemoryManager>(30);
    // Writes the remote form by hand (flag, time, length, data), so that the stated length can
    // differ from the bytes that follow.
    const auto receive = [&](std::int32_t stated, std::int32_t sent) {
        SPipe pipe;
        pipe.out->writeBool(true);
        pipe.out->writeDouble(1.0);
        pipe.out->writeInt32(stated);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(sent), 1);
        pipe.out->write(bytes.data(), sent);
        vanto::newObject<audio::CAudioChunkRemote>(nullptr, manager)->deserialize(*pipe.in);
    };
    // A negative length must be refused as a KUV error.
    EXPECT_THROW(receive(-4, 0), common::CKUVError);
    EXPECT_THROW(receive(0x7FFFFFF0, 64), vanto::CException) << "more announced than sent";
    // The matching case shows that the hand-written layout is right, so the throws above come from
    // the lengths.
    EXPECT_NO_THROW(receive(64, 64));
}

}  // namespace
}  // namespace kuv2::testing
