/*
 * Writes archives from items held in memory, then reads them back and compares items, index, chunk
 * order, announced lengths and raw bytes with what went in. A cursor over a vector of items feeds
 * the archiving stream, which an encrypting stream and read-ahead streams may wrap, and the
 * resulting parts are kept as byte vectors. The helpers then take those parts apart again: item by
 * item from the first part on, through the index from the last part, or chunk by chunk from a
 * part's end. The streams hold plain pointers to the cursor, compressors, ciphers and random
 * source, so these must be declared first and outlive them. Within a part the order is beginPart,
 * reads up to isAtEnd, then isEndOfStream to learn whether another part follows.
 */
#include "MemoryStreams.h"

#include "zubarc/ArchiveReader.h"
#include "zubarc/ArchivingStream.h"
#include "zubarc/ChunkReader.h"
#include "zubarc/Compressor.h"
#include "zubarc/Crypto.h"
#include "zubarc/EncryptingStream.h"
#include "zubarc/Error.h"
#include "zubarc/ReadAheadStream.h"

#include "miniCrypt/MiniCrypt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

namespace zubarc::test {
namespace {

// Items from memory, in a fixed order.
class VectorCursor : public IArchiveItemCursor {
public:
    // The cursor's streams refer to data instead of copying it, so an item must stay in place
    // while a stream on it is open.
    struct Item {
        std::int32_t kind;
        std::string name;
        Bytes data;
    };
    explicit VectorCursor(std::vector<Item> items) : m_items(std::move(items)) {}

    bool supportsSavedPositions() override { return true; }
    // Returns false and leaves the three outputs untouched, so a caller must not read them
    // afterwards.
    bool getMaxRecordInfo(std::int64_t&, std::int64_t&, std::int64_t&) override { return false; }
    // A saved position is a heap copy of the index. Restoring does not use it up, so it can be
    // restored several times and has to be given back through releasePosition once.
    Position savePosition() override { return new std::int64_t(m_index); }
    // A null position stands for the place before the first item, the same state that rewind sets.
    void restorePosition(Position p) override { m_index = p ? *static_cast<std::int64_t*>(p) : -1; }
    void releasePosition(Position p) override { delete static_cast<std::int64_t*>(p); }
    void rewind() override { m_index = -1; }
    // At the end the index is parked at the item count, so further calls keep returning false.
    // With no items the first call goes from -1 to 0 and returns false; with two items the calls
    // give index 0, then 1, then false with index 2.
    bool moveNext() override {
        if (m_index + 1 >= static_cast<std::int64_t>(m_items.size())) {
            m_index = static_cast<std::int64_t>(m_items.size());
            return false;
        }
        ++m_index;
        return true;
    }
    std::int32_t getKind() const override { return item().kind; }
    const char* getName() const override { return item().name.c_str(); }
    std::uint64_t getSize() const override { return item().data.size(); }
    std::uint64_t getCreationTime() const override { return 1; }
    std::uint64_t getLastWriteTime() const override {
        // The time differs from item to item (the first gets 2, the sixth 7), so records swapped
        // or written from the wrong item show up in the bytes. It depends on the position alone,
        // which keeps repeated passes identical.
        return 2 + static_cast<std::uint64_t>(m_index);
    }
    std::uint64_t getLastAccessTime() const override { return 3; }
    const CExtraDataList& getExtraData() const override { return m_extra; }
    // The new stream belongs to the caller. It reads straight from the cursor's item, so it must
    // not outlive the cursor.
    IStream* createStream() override { return new DataStream(item().data); }

private:
    class DataStream : public IStream {
    public:
        explicit DataStream(const Bytes& data) : m_data(data) {}
        std::int64_t getSize() override { return static_cast<std::int64_t>(m_data.size()); }
        // Hands out at most what is left and returns 0 at the end. With 100 bytes of data and a
        // count of 70, the calls return 70, 30 and then 0.
        std::int32_t read(void* buffer, std::int32_t count) override {
            const auto n = static_cast<std::int32_t>(
                std::min<std::size_t>(static_cast<std::size_t>(count), m_data.size() - m_pos));
            std::memcpy(buffer, m_data.data() + m_pos, static_cast<std::size_t>(n));
            m_pos += static_cast<std::size_t>(n);
            return n;
        }
        std::int32_t skip(std::int32_t count) override { return count; }
        std::int64_t getPosition() override { return static_cast<std::int64_t>(m_pos); }
        bool isAtEnd() override { return m_pos == m_data.size(); }

    private:
        // A reference into the cursor's items, not a copy.
        const Bytes& m_data;
        std::size_t m_pos = 0;
    };
    // The checked access throws std::out_of_range before the first item and after the last,
    // because -1 cast to size_t is far beyond any size.
    const Item& item() const { return m_items.at(static_cast<std::size_t>(m_index)); }

    std::vector<Item> m_items;
    // -1 before the first item, the item's index while on one, and the item count after the end.
    std::int64_t m_index = -1;
    CExtraDataList m_extra;
};

// The standard fixes the output sequence of mt19937, so a length and a seed give the same bytes on
// every platform. One draw is spent per byte and its low eight bits are kept. Noise like this
// hardly compresses, which makes the size of what is written from it easy to bound from below.
Bytes randomBytes(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(length);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// Repeats a few words in random order, which gives compressible data. The remainder picks the word
// because, unlike the standard distributions, it gives the same result in every standard library;
// the stored digests rest on that.
Bytes textBytes(std::size_t length, unsigned seed) {
    static const char* words[] = {"disc ", "image ", "backup ", "track ", "session ", "\n"};
    std::mt19937 random(seed);
    Bytes bytes;
    while (bytes.size() < length) {
        const char* word = words[random() % 6];
        bytes.insert(bytes.end(), word, word + std::strlen(word));
    }
    // The last word usually runs past the length and is cut here. A length of 0 skips the loop and
    // gives no bytes.
    bytes.resize(length);
    return bytes;
}

// Covers a folder, an empty file, a single byte, long text, long noise and a file of exactly 65536
// bytes. Names must stay unique, as readBack collects data under the name. The stored digests
// cover these items too, so a change here changes all of them.
std::vector<VectorCursor::Item> sampleItems() {
    std::vector<VectorCursor::Item> items = {
        {kItemFolder, "docs", {}},
        {kItemFile, "docs/empty", {}},
        {kItemFile, "docs/one", {'x'}},
        {kItemFile, "docs/text", textBytes(300000, 1)},
        {kItemFile, "noise.bin", randomBytes(150000, 2)},
        {kItemFile, "edge65536", randomBytes(65536, 3)},
    };
    // Lengths run from 0 over 37 and 74 up to 39 * 37 = 1443 bytes, so many small items follow
    // closely on one another, and the first of them is empty.
    for (int i = 0; i < 40; ++i) {
        items.push_back({kItemFile, "many/f" + std::to_string(i),
                         textBytes(static_cast<std::size_t>(i * 37), i)});
    }
    return items;
}

struct Written {
    std::vector<Bytes> parts;
    std::uint64_t id;
};

// Archives the items in one go and returns the finished parts. A maxPart of -1 sets no limit and
// gives a single part. Both pairs of compressors are built but one pair is used, with separate
// objects for data and index.
Written write(const std::vector<VectorCursor::Item>& items, std::int64_t maxPart, bool useXor,
              int threads = 2) {
    VectorCursor cursor(items);
    CZLibCompressor zlibData, zlibIndex;
    CXorCompressor xorData, xorIndex;
    ArchivingSettings settings;
    settings.threads = threads;
    CArchivingStream stream(&cursor, useXor ? static_cast<ICompressor*>(&xorData) : &zlibData,
                            useXor ? static_cast<ICompressor*>(&xorIndex) : &zlibIndex, settings);
    // A fixed id makes two writes of the same items comparable byte for byte.
    stream.setArchiveId(0x1234567890ULL);
    // Braced initialisers are evaluated from left to right, so the whole archive is read out
    // before the id is asked for.
    return {readAllParts(stream, maxPart), stream.getArchiveId()};
}

// Reads every item part after part, following items across parts.
std::map<std::string, Bytes> readBack(const std::vector<Bytes>& parts) {
    std::map<std::string, Bytes> items;
    MemoryMultiPartStream source(parts);
    CArchiveReader reader(&source, true, true, 0);
    Bytes buffer(70000);
    while (true) {
        while (reader.nextItem()) {
            const std::string name = reader.getItem()->getName();
            const std::uint64_t size = reader.getItem()->getSize();
            // The entry is created even when no byte follows, so that folders and empty files can
            // be found in the result as well.
            Bytes& data = items[name];
            reader.beginPart(-1);
            while (true) {
                // Three outcomes: bytes are appended; no bytes at the end of the stream finish the
                // item; no bytes without that end mean that a part is over, and the next one must
                // be begun before reading goes on.
                const std::int32_t got =
                    reader.read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
                if (got > 0) {
                    data.insert(data.end(), buffer.begin(), buffer.begin() + got);
                } else if (reader.isEndOfStream()) {
                    break;
                } else {
                    reader.beginPart(-1);
                }
            }
            EXPECT_EQ(data.size(), size) << name;
        }
        // An item that runs over several parts takes the reader along with it, so progress is
        // taken from the reader and not counted here. With three parts the loop ends once
        // getLastPart is 2.
        if (reader.getLastPart() + 1 >= static_cast<int>(parts.size())) {
            break;
        }
        reader.openNextPart(reader.getLastPart() + 1);
    }
    return items;
}

// A source in which the test decides which part comes next: beginPart ignores its argument and
// opens the part named by setNext. A choice therefore has no effect on the part already open, and
// stays in force until it is changed. The base class is given no parts, as the overrides here read
// from m_stream.
class PickPartSource : public MemoryMultiPartStream {
public:
    explicit PickPartSource(std::vector<Bytes> parts)
        : MemoryMultiPartStream({}), m_parts(std::move(parts)) {}
    void setNext(int part) { m_next = part; }
    void beginPart(std::int64_t) override {
        // An unknown number throws here, before it is recorded, so m_opened lists parts that were
        // really opened, in order and with repeats.
        m_stream = std::make_unique<MemoryPartStream>(m_parts.at(static_cast<std::size_t>(m_next)));
        m_opened.push_back(m_next);
    }
    std::int32_t read(void* b, std::int32_t n) override { return m_stream->read(b, n); }
    bool isAtEnd() override { return m_stream->isAtEnd(); }
    std::int64_t getSize() override { return m_stream->getSize(); }
    std::int64_t getPosition() override { return m_stream->getPosition(); }
    void seek(std::int64_t p) override { m_stream->seek(p); }
    std::vector<int> m_opened;

private:
    std::vector<Bytes> m_parts;
    int m_next = 0;
    // Null until the first beginPart, so reading, seeking or asking for the size must wait for
    // that call.
    std::unique_ptr<MemoryPartStream> m_stream;
};

// Reads the index as a user would who hands over parts on request, beginning with the last one.
// After each readIndex that returns true, the reader names the part it wants next. If opened is
// given, it receives the numbers of the parts in the order they were opened.
std::vector<IndexRecord> readIndex(const std::vector<Bytes>& parts,
                                   std::vector<int>* opened = nullptr) {
    PickPartSource source(parts);
    source.setNext(static_cast<int>(parts.size()) - 1);
    CIndexedArchiveReader reader(&source);
    while (reader.readIndex()) {
        // A negative answer names no particular part, and the last one is offered again. The
        // choice has to be made before the next readIndex, because the source looks at it when a
        // part is begun.
        const int next = reader.getNextIndexPart();
        source.setNext(next >= 0 ? next : static_cast<int>(parts.size()) - 1);
    }
    if (opened != nullptr) {
        *opened = source.m_opened;
    }
    std::vector<IndexRecord> records;
    for (std::size_t i = 0; i < reader.getRecordCount(); ++i) {
        records.push_back(reader.getRecord(i));
    }
    return records;
}

// Walks a part from its end to its start. The last 16 bytes before end are a chunk's trailer,
// which tells the chunk's id and length; taking off that length plus the framing leads to the end
// of the chunk before. The walk thus depends on the trailers and not on the headers.
std::vector<ChunkId> chunkOrder(const Bytes& part) {
    MemoryPartStream stream(part);
    std::vector<ChunkId> ids;
    std::int64_t end = static_cast<std::int64_t>(part.size());
    CChunkReader reader(&stream);
    while (end > 0) {
        stream.seek(end - 16);
        reader.readTrailerAndReset();
        // Chunks are met last to first, so inserting at the front restores their order in the
        // file.
        ids.insert(ids.begin(), reader.getId());
        end -= reader.getLength() + kChunkFraming;
    }
    return ids;
}

TEST(ArchiveWriter, singlePartLayout) {
    for (const bool useXor : {false, true}) {
        const Written written = write(sampleItems(), -1, useXor);
        ASSERT_EQ(written.parts.size(), 1u);
        EXPECT_EQ(chunkOrder(written.parts[0]),
                  (std::vector<ChunkId>{kChunkHeader, kChunkData, kChunkPartIndex,
                                        kChunkGlobalIndex, kChunkTrailer}));
        MemoryMultiPartStream source(written.parts);
        // The header is read from the current position of a begun part, so this call has to come
        // first.
        source.beginPart(-1);
        CArchiveHeader header;
        header.read(source);
        EXPECT_EQ(header.getPartCount(), 1);
        EXPECT_EQ(header.getIndexStartPart(), 0);
        EXPECT_EQ(header.getDataCompression(), useXor ? "xor" : "zlib");
        const auto items = readBack(written.parts);
        for (const auto& item : sampleItems()) {
            EXPECT_EQ(items.at(item.name), item.data) << item.name;
        }
        const auto index = readIndex(written.parts);
        EXPECT_EQ(index.size(), sampleItems().size());
    }
}

TEST(ArchiveWriter, callingOrder) {
    VectorCursor cursor(sampleItems());
    CXorCompressor data, index;
    CArchivingStream stream(&cursor, &data, &index);
    // Turns an error into a pair that can be compared. No error gives -1, because 0 is itself an
    // error code that this test expects.
    const auto codeOf = [](auto f) -> std::pair<int, std::string> {
        try {
            f();
        } catch (const CError& error) {
            return {error.getCode(), error.getMessage()};
        }
        return {-1, ""};
    };
    Bytes buffer(100);
    EXPECT_EQ(codeOf([&] { stream.read(buffer.data(), 100); }),
              std::make_pair(0, std::string("CArchivingStream: part not begun.")));
    stream.beginPart(-1);
    // A hundred bytes are far from the end of the only part, so beginning another one now must be
    // refused.
    stream.read(buffer.data(), 100);
    EXPECT_EQ(codeOf([&] { stream.beginPart(-1); }),
              std::make_pair(0, std::string("CArchivingStream: end of part not yet reached.")));
    // Reading into a null buffer moves through the part without storing bytes. The loop ends when
    // a read returns 0.
    while (stream.read(nullptr, 1 << 20) > 0) {
    }
    EXPECT_TRUE(stream.isEndOfStream());
    // After the last part the refusal has another code and message than in the middle of a part,
    // so a caller can tell a finished archive from a call made too early.
    EXPECT_EQ(codeOf([&] { stream.beginPart(-1); }),
              std::make_pair(2, std::string("CArchivingStream: end of stream.")));
    EXPECT_EQ(codeOf([&] { stream.seek(0); }).first, 3);
}

// No part is longer than its maximum, and everything reads back, for a table of maxima.
TEST(ArchiveWriter, partsStayWithinTheirMaximum) {
    for (const bool useXor : {false, true}) {
        // The small maxima split items over many parts: the 150000 bytes of noise alone need at
        // least 100 parts of 1500 bytes. At 65536 the limit equals the data of one sample file,
        // which cannot fit together with its framing.
        for (const std::int64_t maxPart : {1500LL, 4000LL, 20000LL, 65536LL, 70000LL, 250000LL}) {
            const Written written = write(sampleItems(), maxPart, useXor);
            for (const Bytes& part : written.parts) {
                EXPECT_LE(static_cast<std::int64_t>(part.size()), maxPart)
                    << maxPart << (useXor ? " xor" : " zlib");
            }
            const auto items = readBack(written.parts);
            for (const auto& item : sampleItems()) {
                // Stops with the item's name if it is missing; otherwise at() would throw without
                // saying which item and maximum were concerned.
                ASSERT_TRUE(items.count(item.name)) << item.name << " " << maxPart;
                EXPECT_EQ(items.at(item.name), item.data) << item.name << " " << maxPart;
            }
            EXPECT_EQ(readIndex(written.parts).size(), sampleItems().size()) << maxPart;
        }
    }
}

TEST(ArchiveWriter, maximumTooSmallIsAnError) {
    std::vector<VectorCursor::Item> items = {{kItemFile, std::string(400, 'n'), {1, 2, 3}}};
    // 10 bytes are fewer than a single chunk trailer takes, while 700 fail because of the item's
    // name of 400 characters. Both must end in the same error instead of an oversized part.
    for (const std::int64_t maxPart : {10LL, 700LL}) {
        try {
            write(items, maxPart, false);
            ADD_FAILURE() << maxPart;
        } catch (const CError& error) {
            EXPECT_EQ(error.getCode(), 1);
            EXPECT_STREQ(error.getMessage(), "CArchivingStream: max part length is too small.");
        }
    }
}

TEST(ArchiveWriter, bytesDoNotDependOnThreads) {
    std::vector<VectorCursor::Item> items = sampleItems();
    // Megabytes of data give several threads work to share. The noise of 1500000 bytes also needs
    // at least three parts at the maximum of 700000, so the places where parts are cut are
    // compared as well.
    items.push_back({kItemFile, "big/text", textBytes(3000000, 9)});
    items.push_back({kItemFile, "big/noise", randomBytes(1500000, 10)});
    for (const std::int64_t maxPart : {-1LL, 700000LL}) {
        const Written one = write(items, maxPart, false, 1);
        const Written eight = write(items, maxPart, false, 8);
        EXPECT_EQ(one.parts, eight.parts) << maxPart;
    }
}

// A consumer that asks for both estimates before every read: xor archives must be told the
// lengths that reading then produces, zlib archives -1, and asking must not change a byte.
TEST(ArchiveWriter, sizeEstimatesMatchTheWrittenParts) {
    std::vector<VectorCursor::Item> items = sampleItems();
    // Longer than most of the maxima below, so this item runs over part borders. The folder behind
    // it checks that the estimate is still right after such an item.
    items.push_back({kItemFile, "spans/parts", randomBytes(200000, 11)});
    items.push_back({kItemFolder, "spans/after", {}});
    for (const bool useXor : {true, false}) {
        for (const std::int64_t maxPart : {-1LL, 4000LL, 20000LL, 70000LL, 250000LL}) {
            const std::string label = std::to_string(maxPart) + (useXor ? " xor" : " zlib");
            VectorCursor cursor(items);
            CZLibCompressor zlibData, zlibIndex;
            CXorCompressor xorData, xorIndex;
            ArchivingSettings settings;
            settings.threads = 2;
            CArchivingStream stream(
                &cursor, useXor ? static_cast<ICompressor*>(&xorData) : &zlibData,
                useXor ? static_cast<ICompressor*>(&xorIndex) : &zlibIndex, settings);
            stream.setArchiveId(0x1234567890ULL);
            std::int32_t partCount = 0;
            // Asked before any part is begun, so the whole archive has to be worked out in
            // advance. The part count comes back through the second argument.
            const std::int64_t before = stream.estimateTotalLength(maxPart, partCount);
            const std::int32_t countBefore = partCount;
            EXPECT_EQ(stream.getSize(), -1) << label;

            std::vector<Bytes> parts;
            std::vector<std::vector<std::int64_t>> sizeAnswers;
            std::vector<std::pair<std::int64_t, std::int32_t>> totalAnswers;
            Bytes buffer(5000);
            // The test stands at the end because isEndOfStream can be answered once a part has
            // been read.
            do {
                stream.beginPart(maxPart);
                parts.emplace_back();
                sizeAnswers.emplace_back();
                while (!stream.isAtEnd()) {
                    // Asked before each read and once more at the end of the part: the answer must
                    // be the length of the whole part throughout, not of what remains.
                    sizeAnswers.back().push_back(stream.getSize());
                    // emplace_back takes partCount by reference and reads it after all arguments
                    // are evaluated, so the stored count is the one this call has just set,
                    // whichever argument comes first.
                    totalAnswers.emplace_back(stream.estimateTotalLength(maxPart, partCount),
                                              partCount);
                    const std::int32_t got = stream.read(buffer.data(), 5000);
                    parts.back().insert(parts.back().end(), buffer.begin(), buffer.begin() + got);
                }
                sizeAnswers.back().push_back(stream.getSize());
            } while (!stream.isEndOfStream());

            // The helper writes the same items without asking for estimates, so equal parts show
            // that the questions left no trace in the output.
            EXPECT_EQ(parts, write(items, maxPart, useXor).parts) << label;
            std::int64_t total = 0;
            for (const Bytes& part : parts) {
                total += static_cast<std::int64_t>(part.size());
            }
            const auto partsWritten = static_cast<std::int32_t>(parts.size());
            EXPECT_EQ(before, useXor ? total : -1) << label;
            EXPECT_EQ(countBefore, useXor ? partsWritten : -1) << label;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const std::int64_t expected =
                    useXor ? static_cast<std::int64_t>(parts[i].size()) : -1;
                for (const std::int64_t answer : sizeAnswers[i]) {
                    ASSERT_EQ(answer, expected) << label << " part " << i;
                }
            }
            // Answers given in the middle of writing must still cover the whole archive, including
            // parts already handed out.
            for (const auto& [answer, count] : totalAnswers) {
                ASSERT_EQ(answer, useXor ? total : -1) << label;
                ASSERT_EQ(count, useXor ? partsWritten : -1) << label;
            }
        }
    }
}

TEST(ArchiveWriter, sizeEstimateErrors) {
    std::vector<VectorCursor::Item> items = sampleItems();
    // The long name comes last, so a dry run passes through all the sample items before it fails.
    items.push_back({kItemFile, std::string(400, 'n'), {1, 2, 3}});
    VectorCursor cursor(items);
    CXorCompressor data, index;
    CArchivingStream stream(&cursor, &data, &index);
    stream.setArchiveId(0x1234567890ULL);
    std::int32_t partCount = 0;
    try {
        // 100 bytes are refused with a message of their own, which speaks of the part size; a dry
        // run that fails on the way reports the part length, as writing does.
        stream.estimateTotalLength(100, partCount);
        ADD_FAILURE();
    } catch (const CError& error) {
        EXPECT_EQ(error.getCode(), 1);
        EXPECT_STREQ(error.getMessage(), "CArchivingStream: max part size is too small.");
    }
    // A dry run that fails on the way (the long name does not fit into 700 bytes) leaves
    // the stream exactly as it was.
    stream.beginPart(4000);
    Bytes head(300);
    ASSERT_EQ(stream.read(head.data(), 300), 300);
    try {
        stream.estimateTotalLength(700, partCount);
        ADD_FAILURE();
    } catch (const CError& error) {
        EXPECT_STREQ(error.getMessage(), "CArchivingStream: max part length is too small.");
    }
    // The failed estimate leaves -1 as the count and the reading position at 300.
    EXPECT_EQ(partCount, -1);
    EXPECT_EQ(stream.getPosition(), 300);
    // The bytes already read open the first part, and the loop below starts by finishing that
    // part, not by beginning a new one.
    std::vector<Bytes> parts{head};
    Bytes buffer(1 << 16);
    while (true) {
        while (!stream.isAtEnd()) {
            const std::int32_t got =
                stream.read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
            parts.back().insert(parts.back().end(), buffer.begin(), buffer.begin() + got);
        }
        if (stream.isEndOfStream()) {
            break;
        }
        stream.beginPart(4000);
        parts.emplace_back();
    }
    // The same items, id and maximum written without interruption: one byte of difference would
    // show that the failed dry run had changed the stream.
    EXPECT_EQ(parts, write(items, 4000, true).parts);
}

// Behind the password layer: each part's announced length and its "ENCD" header length are
// the real ones; the total is known while everything fits into one part.
TEST(ArchiveWriter, encryptedSizeEstimates) {
    std::vector<VectorCursor::Item> items = sampleItems();
    items.push_back({kItemFile, "spans/parts", randomBytes(200000, 12)});
    for (const std::int64_t maxPart : {-1LL, 30000LL, 150000LL}) {
        VectorCursor cursor(items);
        CXorCompressor data, index;
        CArchivingStream archive(&cursor, &data, &index);
        CAESBlockCipher cipher, recordCipher;
        CSHA1Hash hash;
        CSystemRandomDataGenerator random;
        const CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(16, 1000);
        CEncryptingStream stream(&archive, &cipher, &hash, &random);
        stream.addPasswordKey(&recordCipher, &deriver, "secret");
        std::int32_t partCount = 0;
        const std::int64_t before = stream.estimateTotalLength(maxPart, partCount);
        const std::int32_t countBefore = partCount;

        std::vector<Bytes> parts;
        std::vector<std::int64_t> announced;
        Bytes buffer(1 << 16);
        do {
            stream.beginPart(maxPart);
            // Asked right after beginPart, before a byte is read, so the length is a true forecast
            // of what the loop below collects.
            announced.push_back(stream.getSize());
            Bytes part;
            while (!stream.isAtEnd()) {
                const std::int32_t got =
                    stream.read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
                part.insert(part.end(), buffer.begin(), buffer.begin() + got);
            }
            parts.push_back(std::move(part));
        } while (!stream.isEndOfStream());

        std::int64_t total = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Bytes& part = parts[i];
            const auto length = static_cast<std::int64_t>(part.size());
            total += length;
            EXPECT_EQ(announced[i], length) << maxPart << " part " << i;
            // "ENCH" and "ENCT" have the same length; "ENCD" fills the rest.
            ASSERT_EQ(loadU32(part.data()), kChunkEncHeader);
            // A chunk starts with its id in four bytes, followed by its length in eight. That
            // length leaves out the framing, which is added to reach the next chunk.
            const auto headerChunk =
                static_cast<std::int64_t>(loadU64(part.data() + 4)) + kChunkFraming;
            const std::uint8_t* dataHeader = part.data() + headerChunk;
            ASSERT_EQ(loadU32(dataHeader), kChunkEncData);
            // Taking off the header chunk, the equally long trailer chunk and the data chunk's own
            // framing leaves its contents. If the header chunk took 200 bytes, a part of 30000
            // would leave 29600 less the framing.
            EXPECT_EQ(static_cast<std::int64_t>(loadU64(dataHeader + 4)),
                      length - 2 * headerChunk - kChunkFraming)
                << maxPart << " part " << i;
        }
        // Decided by the parts really written, not by the maximum, so the rule holds whatever the
        // items add up to. The 200000 bytes of noise make sure that both limited cases take the
        // second branch.
        if (parts.size() == 1) {
            EXPECT_EQ(before, total) << maxPart;
            EXPECT_EQ(countBefore, 1) << maxPart;
        } else {
            EXPECT_EQ(before, -1) << maxPart;
            EXPECT_EQ(countBefore, -1) << maxPart;
        }
    }
}

// The writer chain as a consumer reads it: the archive, optionally encrypted, optionally with
// each stream read ahead on a thread of its own.
struct Chain {
    // All streams are built in every combination, and ahead decides which one the encrypting
    // stream reads from. Members are initialised in the order of their declaration; the name ahead
    // in this list means the parameter, as the member of that name is set last.
    Chain(const std::vector<VectorCursor::Item>& items, bool encrypted, bool ahead)
        : cursor(items),
          archive(&cursor, &data, &index),
          archiveAhead(&archive, 4096, 3),
          encrypting(ahead ? static_cast<IMultiPartStream*>(&archiveAhead) : &archive, &cipher,
                     &hash, &random),
          encryptedAhead(&encrypting, 5000, 2),
          encrypted(encrypted),
          ahead(ahead) {
        archive.setArchiveId(0x1234567890ULL);
        encrypting.addPasswordKey(&recordCipher, &deriver, "secret");
    }
    // Picks the outermost stream of the combination. With both flags set that is encryptedAhead
    // over encrypting over archiveAhead over archive; with neither it is the archive itself. Tests
    // should read from this one alone, since reading a lower stream would take bytes away from
    // those above it.
    IMultiPartStream& top() {
        if (encrypted) {
            return ahead ? static_cast<IMultiPartStream&>(encryptedAhead) : encrypting;
        }
        return ahead ? static_cast<IMultiPartStream&>(archiveAhead) : archive;
    }
    // From the top down, as each stream's reading ahead must stop first.
    void restart() {
        // All four streams are restarted, also those that the current combination does not read
        // through.
        encryptedAhead.restart();
        encrypting.restart();
        archiveAhead.restart();
        archive.restart();
    }

    // The order of these members matters: each stream comes after everything it points to.
    // Destruction runs the other way, so a stream that reads ahead is gone before its source. The
    // pointers lead into this same object, so a chain must not be copied or moved.
    VectorCursor cursor;
    CXorCompressor data, index;
    CArchivingStream archive;
    CReadAheadStream archiveAhead;
    CAESBlockCipher cipher, recordCipher;
    CSHA1Hash hash;
    CSystemRandomDataGenerator random;
    const CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver{16, 1000};
    CEncryptingStream encrypting;
    CReadAheadStream encryptedAhead;
    const bool encrypted;
    const bool ahead;
};

// A consumer may read the archive more than once: after a restart, parts begun with the same
// maxima repeat the first pass's bytes (archive id, key records, IVs and padding alike), also
// when the pass before was broken off inside a part. Reading ahead changes no byte.
TEST(ArchiveWriter, restartRepeatsTheBytesOfEveryPart) {
    std::vector<VectorCursor::Item> items = sampleItems();
    items.push_back({kItemFile, "spans/parts", randomBytes(200000, 12)});
    std::uint64_t itemBytes = 0;
    for (const VectorCursor::Item& item : items) {
        itemBytes += item.data.size();
    }
    for (const std::int64_t maxPart : {-1LL, 30000LL, 150000LL}) {
        // Index 0 holds the parts in the clear and index 1 the encrypted ones. They are filled
        // while ahead is false, so that pass has to come first for the read-ahead pass to have
        // something to compare with.
        std::vector<std::vector<Bytes>> direct(2);
        for (const bool ahead : {false, true}) {
            for (const bool encrypted : {false, true}) {
                const std::string label = std::to_string(maxPart) +
                                          (encrypted ? " encrypted" : " in the clear") +
                                          (ahead ? ", read ahead" : "");
                Chain chain(items, encrypted, ahead);
                IMultiPartStream& top = chain.top();
                const std::vector<Bytes> first = readAllParts(top, maxPart);
                // Makes sure that the limited cases really have several parts, without which
                // breaking off in a later part would not be tested.
                ASSERT_EQ(first.size() > 1, maxPart != -1) << label;
                if (!ahead) {
                    direct[encrypted] = first;
                } else if (encrypted) {
                    // Other keys, the same lengths.
                    ASSERT_EQ(first.size(), direct[1].size()) << label;
                    for (std::size_t part = 0; part < first.size(); ++part) {
                        EXPECT_EQ(first[part].size(), direct[1][part].size()) << label;
                    }
                } else {
                    EXPECT_EQ(first, direct[0]) << label;
                }
                // Broken off in the middle of each part in turn, then read whole again.
                for (std::size_t stop = 0; stop < first.size(); ++stop) {
                    chain.restart();
                    // Half of the part plus one byte: at least one byte is asked for, and the part
                    // is normally left unfinished.
                    Bytes buffer(first[stop].size() / 2 + 1);
                    // For a stop of 2, parts 0 and 1 are read whole and compared, while part 2 is
                    // begun and left in the middle. The announced size is checked for all three.
                    for (std::size_t part = 0; part <= stop; ++part) {
                        top.beginPart(maxPart);
                        EXPECT_EQ(top.getSize(), static_cast<std::int64_t>(first[part].size()))
                            << label << " part " << part;
                        if (part < stop) {
                            EXPECT_EQ(readAllOf(top), first[part]) << label << " part " << part;
                        }
                    }
                    // A read may return less than was asked for, so the comparison covers the
                    // bytes that arrived.
                    const auto got =
                        top.read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
                    EXPECT_TRUE(
                        std::equal(buffer.begin(), buffer.begin() + got, first[stop].begin()))
                        << label << " part " << stop;
                    chain.restart();
                    EXPECT_EQ(readAllParts(top, maxPart), first) << label << " stopped in " << stop;
                    EXPECT_EQ(chain.archive.getArchiveId(), 0x1234567890ULL) << label;
                }
                // After many restarts the counter must show the data of one pass, not the sum of
                // all passes.
                EXPECT_EQ(chain.archive.getItemDataBytesWritten(), itemBytes) << label;
            }
        }
        // Equal bytes alone would not show that they are right, so the parts in the clear are also
        // unpacked and compared with the items.
        std::map<std::string, Bytes> back = readBack(direct[0]);
        for (const VectorCursor::Item& item : items) {
            EXPECT_EQ(back[item.name], item.data) << maxPart << " " << item.name;
        }
    }
}

// An error of the source while it is read ahead reaches the reader as the source threw it.
TEST(ArchiveWriter, aReadAheadPassesTheSourcesErrorOn) {
    // Items whose data ends before their size: the writer throws kReadFailed.
    class CShortCursor final : public VectorCursor {
    public:
        using VectorCursor::VectorCursor;
        // Announces 5010 bytes for data that ends after 5000. The stream from createStream is
        // unchanged, so the gap shows when the writer reaches the end of the data.
        std::uint64_t getSize() const override { return VectorCursor::getSize() + 10; }
    };
    CShortCursor cursor({{kItemFile, "short", textBytes(5000, 1)}});
    CXorCompressor data, index;
    CArchivingStream archive(&cursor, &data, &index);
    CReadAheadStream ahead(&archive, 1024, 2);
    // Stands outside the try block: the source's error may reach the reader through isAtEnd or
    // read, but not from here.
    ahead.beginPart(-1);
    Bytes buffer(1 << 16);
    try {
        while (!ahead.isAtEnd()) {
            ahead.read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
        }
        ADD_FAILURE() << "the short item was not noticed";
    } catch (const CError& error) {
        EXPECT_EQ(error.getCode(), kReadFailed);
    }
}

TEST(ArchiveWriter, indexSpreadOverParts) {
    // The items have no data, while their names alone come to 12190 bytes. With parts of at most
    // 2000 bytes the index has to spread over several of them.
    std::vector<VectorCursor::Item> items;
    for (int i = 0; i < 300; ++i) {
        items.push_back(
            {kItemFile, "folder/a rather long file name number " + std::to_string(i), {}});
    }
    const Written written = write(items, 2000, true);
    std::vector<int> opened;
    const auto index = readIndex(written.parts, &opened);
    EXPECT_EQ(index.size(), items.size());
    ASSERT_GE(opened.size(), 3u);
    // The index is read from the back: the last part is opened first and then the one before it.
    EXPECT_EQ(opened[0], static_cast<int>(written.parts.size()) - 1);
    EXPECT_EQ(opened[1], opened[0] - 1);
    // Every index record leads to its item.
    for (const IndexRecord& record : {index.front(), index.back()}) {
        // A fresh source and reader for each record, so the item is found from the record's part
        // and two offsets alone, without help from an earlier search.
        PickPartSource source(written.parts);
        source.setNext(record.part);
        CArchiveReader reader(&source, true, true, record.part);
        reader.seekToItem(record.runOffset, record.streamOffset);
        EXPECT_EQ(std::string(reader.getItem()->getName()), record.info.getName());
    }
}

// A set without its last part: the part given for it again and again is refused, so the
// index read ends.
TEST(ArchiveReader, anIndexReadWithoutTheLastPartEndsWithAnError) {
    std::vector<VectorCursor::Item> items;
    for (int i = 0; i < 50; ++i) {
        items.push_back({kItemFile, "folder/file " + std::to_string(i), textBytes(900, i)});
    }
    std::vector<Bytes> parts = write(items, 4000, false).parts;
    ASSERT_GE(parts.size(), 3u);
    parts.pop_back();
    PickPartSource source(parts);
    // The number of the last part that is left. Of five parts, four remain and this is 3.
    const int given = static_cast<int>(parts.size()) - 1;
    CIndexedArchiveReader reader(&source);
    int calls = 0;
    try {
        // The limit turns a read that would go on for ever into a failed test. The counter is
        // declared outside so that the catch block can tell which call threw.
        for (; calls < 10; ++calls) {
            source.setNext(reader.getNextIndexPart() >= 0 ? reader.getNextIndexPart() : given);
            if (!reader.readIndex()) {
                break;
            }
        }
        ADD_FAILURE() << "the index read ended after " << calls << " calls";
    } catch (const CError& error) {
        EXPECT_EQ(error.getCode(), kWrongPart);
        // The detail names the refused part. The count of 1 shows that the first call accepted it
        // and the second one refused it.
        EXPECT_EQ(error.getDetail(), given);
        EXPECT_EQ(calls, 1);
    }
}

// Damage inside a run, with the outer package's CRC mended so that the inner checks must find
// it: the item record's own CRC and the item data package's CRC.
TEST(ArchiveReader, damageInsideARun) {
    const std::vector<VectorCursor::Item> items = {{kItemFile, "a", textBytes(100, 1)}};
    const Bytes clean = write(items, -1, true).parts[0];
    // Finds the places to damage by walking the layout: past the whole header chunk, then past the
    // data chunk's header and eight bytes more to the outer package. That package starts with nine
    // bytes, the last eight of which are the length of its contents.
    const std::size_t header = static_cast<std::size_t>(loadU64(clean.data() + 4)) + kChunkFraming;
    const std::size_t package = header + kChunkHeaderSize + 8;
    const std::size_t inner = package + 9;
    const std::size_t innerLength = static_cast<std::size_t>(loadU64(clean.data() + package + 1));
    // The length of the item record, which leads to the chunk behind it. The second case goes on
    // past that chunk's header and the inner package's nine bytes to byte 50 of the 100 bytes of
    // data.
    const std::size_t record = kChunkFraming + 76 + 1 + 4;
    struct Case {
        const char* what;
        std::size_t innerOffset;
        const char* message;
    };
    const Case cases[] = {
        {"item record time", 28, "CFilterStream: Chunk contents CRC check failed."},
        {"inner package", record + kChunkHeaderSize + 9 + 50, "CUnpackagingStream: CRC error."},
    };
    for (const Case& c : cases) {
        Bytes part = clean;
        // Flips a single bit, enough for a CRC to differ.
        part[inner + c.innerOffset] ^= 1;
        // The outer CRC stands behind the contents and covers the nine leading bytes as well.
        // Without this repair the outer check would stop the read first, and the inner checks
        // would never be reached.
        writeU32(part.data() + inner + innerLength,
                 crc32(0, part.data() + package, 9 + innerLength));
        try {
            readBack({part});
            ADD_FAILURE() << c.what;
        } catch (const CError& error) {
            EXPECT_EQ(error.getCode(), 5) << c.what;
            // Both cases share the error code, so the message is what tells which check found the
            // damage.
            EXPECT_STREQ(error.getMessage(), c.message) << c.what;
        }
    }
}

TEST(ArchiveReader, wrongPartsAndPositions) {
    const Written first = write(sampleItems(), 20000, false);
    ASSERT_GE(first.parts.size(), 3u);
    {
        PickPartSource source(first.parts);
        // The source hands out part 2 while the reader is told to expect part 1. The constructor
        // already opens the part, so it is the one to throw, and the detail names the part it
        // found.
        source.setNext(2);
        try {
            CArchiveReader reader(&source, true, true, 1);
            ADD_FAILURE();
        } catch (const CError& error) {
            EXPECT_EQ(error.getCode(), 14);
            EXPECT_EQ(error.getDetail(), 2);
        }
    }
    {
        VectorCursor cursor(sampleItems());
        CZLibCompressor data, index;
        CArchivingStream other(&cursor, &data, &index);
        // The same items and maximum but another archive id: the swapped part carries the expected
        // number and is refused because it belongs to a different archive.
        other.setArchiveId(99);
        std::vector<Bytes> mixed = first.parts;
        mixed[1] = readAllParts(other, 20000)[1];
        try {
            readBack(mixed);
            ADD_FAILURE();
        } catch (const CError& error) {
            EXPECT_EQ(error.getCode(), 15);
        }
    }
    PickPartSource source(first.parts);
    CArchiveReader reader(&source, true, true, 0);
    try {
        // These offsets do not come from an index record, and the reader must answer with an error
        // instead of delivering an item.
        reader.seekToItem(8, 5);
        ADD_FAILURE();
    } catch (const CError& error) {
        EXPECT_EQ(error.getCode(), 1);
    }
}

// Part files behind their magic, as a backup writes them, opened one by one with their header.
TEST(ArchiveReader, partFilesOpenWithTheirPasswordAndPartNumber) {
    std::vector<VectorCursor::Item> items = sampleItems();
    items.push_back({kItemFile, "spans/parts", randomBytes(200000, 12)});
    struct Set {
        bool encrypted;
        std::vector<Bytes> parts;
    };
    std::vector<Set> sets;
    for (const bool encrypted : {false, true}) {
        VectorCursor cursor(items);
        CXorCompressor data, index;
        CArchivingStream archive(&cursor, &data, &index);
        CAESBlockCipher cipher, recordCipher;
        CSHA1Hash hash;
        CSystemRandomDataGenerator random;
        const CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(16, 1000);
        CEncryptingStream encrypting(&archive, &cipher, &hash, &random);
        encrypting.addPasswordKey(&recordCipher, &deriver, "secret");
        IMultiPartStream& top = encrypted ? static_cast<IMultiPartStream&>(encrypting) : archive;
        // The noise of 200000 bytes in parts of at most 100000 ensures the three parts asserted
        // next.
        sets.push_back({encrypted, readAllParts(top, 100000)});
        ASSERT_GE(sets.back().parts.size(), 3u);
    }
    // mkdtemp replaces the six X characters in place, so it needs this writable string, which
    // afterwards holds the folder's real name.
    std::string folder = ::testing::TempDir() + "zubarcpartsXXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    for (const Set& set : sets) {
        for (std::size_t part = 0; part < set.parts.size(); ++part) {
            const std::string path = folder + "/p" + std::to_string(part);
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before it is probed. Building the string from iterators keeps zero bytes, at which a
            // C string would end.
            std::ofstream(path, std::ios::binary)
                << "ZUBBACKUP" << std::string(set.parts[part].begin(), set.parts[part].end());
            // Starts with the opposite of the right answer, so the check below passes only if the
            // probe has set it.
            bool encrypted = !set.encrypted;
            EXPECT_TRUE(probeArchiveFile(path, "ZUBBACKUP", encrypted));
            EXPECT_EQ(encrypted, set.encrypted);
            EXPECT_FALSE(probeArchiveFile(path, "ZUBSECURE", encrypted));
            const auto number = static_cast<std::int32_t>(part);
            const char* password = set.encrypted ? "secret" : nullptr;
            CArchiveHeader header;
            EXPECT_TRUE(openArchiveWithPassword(header, path, "ZUBBACKUP", password, number))
                << set.encrypted << " " << part;
            EXPECT_EQ(header.getPartNumber(), number);
            // Encrypted packages carry their part's number: opened as another part, the
            // first package fails its check. Archives in the clear do not depend on it.
            EXPECT_EQ(openArchiveWithPassword(header, path, "ZUBBACKUP", password, number + 1),
                      !set.encrypted)
                << part;
            if (set.encrypted) {
                // An encrypted part must stay closed both with a wrong password and with none, and
                // this is reported by false, not by an exception.
                EXPECT_FALSE(openArchiveWithPassword(header, path, "ZUBBACKUP", "wrong", number));
                EXPECT_FALSE(openArchiveWithPassword(header, path, "ZUBBACKUP", nullptr, number));
            }
        }
    }
    std::filesystem::remove_all(folder);
}

// The bytes of a fixed archive, against digests of what this writer wrote before: a faster
// writer must write every part of every kind of archive byte for byte as it did. Each digest
// is SHA-1 over the parts' lengths and bytes in order.
TEST(ArchiveWriter, bytesStayAsStored) {
    std::vector<VectorCursor::Item> items = sampleItems();
    // Two runs of data (a run takes 8 MiB) with slices of text and of noise.
    items.push_back({kItemFile, "big/text", textBytes(9000000, 21)});
    items.push_back({kItemFile, "big/noise", randomBytes(1500000, 22)});
    items.push_back({kItemFile, "big/tail", textBytes(70000, 23)});
    struct Case {
        bool useXor;
        bool encrypted;
        std::int64_t maxPart;
        const char* digest;
    };
    // The digests depend on the sample items, the generators and their seeds, the archive id and
    // the password, and the zlib cases also on the output of the zlib in use. A change to any of
    // these makes them differ although the writer is unchanged.
    const Case cases[] = {
        {false, false, -1, "6b332e6fb812baac94adc1b0b38d5613273c3f8b"},
        {false, false, 700000, "372d733bdd75e581637574726ee9d074f5cd0b7e"},
        {false, true, -1, "04f9a25629cadf9f37a29b63a0652ce5de74ca37"},
        {false, true, 700000, "0a6625c80e96dbdd93201bd78be14f737a4d1436"},
        {true, true, 700000, "02ad23907c3af40f16b757b42e0c35231741027a"},
    };
    // Compression and the tags and CRCs of encryption on one thread and on several.
    for (const int threads : {1, 3}) {
        for (const Case& c : cases) {
            VectorCursor cursor(items);
            CZLibCompressor zlibData, zlibIndex;
            CXorCompressor xorData, xorIndex;
            ArchivingSettings settings;
            settings.threads = threads;
            CArchivingStream archive(
                &cursor, c.useXor ? static_cast<ICompressor*>(&xorData) : &zlibData,
                c.useXor ? static_cast<ICompressor*>(&xorIndex) : &zlibIndex, settings);
            archive.setArchiveId(0x1234567890ULL);
            CAESBlockCipher cipher, recordCipher;
            CSHA1Hash hash;
            // A seeded generator takes the place of the system's, as random keys would give
            // another digest on each run. It is built anew for every case because each draw moves
            // it on.
            CMersenneTwisterRandomDataGenerator random(77);
            const CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(16, 1000);
            CEncryptingStream encrypting(&archive, &cipher, &hash, &random, 65536, threads);
            encrypting.addPasswordKey(&recordCipher, &deriver, "secret");
            IMultiPartStream& top =
                c.encrypted ? static_cast<IMultiPartStream&>(encrypting) : archive;
            Bytes all;
            for (const Bytes& part : readAllParts(top, c.maxPart)) {
                std::uint8_t length[8];
                // The length in front of each part brings the cuts into the digest. Parts of 3 and
                // 5 bytes and parts of 4 and 4 could otherwise join to the same bytes.
                writeU64(length, part.size());
                all.insert(all.end(), length, length + 8);
                all.insert(all.end(), part.begin(), part.end());
            }
            std::uint8_t digest[20];
            miniCrypt::sha1(all.data(), all.size(), digest);
            std::string hex;
            for (const std::uint8_t byte : digest) {
                static const char digits[] = "0123456789abcdef";
                // The high half comes first, so the byte 0x6b becomes "6b" and 20 bytes give the
                // 40 characters of a stored digest.
                hex += digits[byte >> 4];
                hex += digits[byte & 15];
            }
            EXPECT_EQ(hex, c.digest)
                << (c.useXor ? "xor" : "zlib") << (c.encrypted ? " encrypted" : " in the clear")
                << " " << threads << " threads " << c.maxPart;
        }
    }
}

}  // namespace
}  // namespace zubarc::test
