/*
 * Checks reading and editing of chunk files. Such a file has an 8-byte magic, a 64-bit length and
 * a body of chunks, each with a 4-byte id, its own 64-bit length and a body that may hold further
 * chunks. An iterator walks the chunks of one body and opens the current one as a stream or as a
 * nested iterator. Edits must move later chunks and correct the length of every container; because
 * lengths may be written late, the tests edit inside a block and compare the bytes after its
 * objects are released. Expected files are built by hand, apart from the library.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "TextFileTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Pathes.h"
#include "vanto/data/ChunkFile.h"
#include "vanto/data/ChunkFileStream.h"
#include "vanto/data/StreamFactory.h"

namespace {

using namespace chf;
using Bytes = std::vector<std::uint8_t>;

constexpr int kLang = chunkId("lang");
constexpr int kData = chunkId("data");
constexpr int kList = chunkId("LIST");

Ref<CMemStream> memStream(Bytes bytes = {}) {
    return Ref<CMemStream>::adopt(new CMemStream(std::move(bytes)));
}

void putLE64(Bytes& out, std::int64_t value) {
    for (int i = 0; i < 8; ++i) {
        // The lowest byte goes first. The cast to unsigned gives negative lengths their two's
        // complement bytes, so -2 is stored as FE and seven times FF.
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
    }
}

// A raw chunk: id, 64-bit length, body.
Bytes chunk(const char* id, const Bytes& body, std::optional<std::int64_t> storedLength = {}) {
    // Exactly four characters are taken, so the id must have at least that many.
    Bytes out(id, id + 4);
    // A stored length that differs from the body's size makes a damaged chunk for the error tests.
    putLE64(out, storedLength.value_or(static_cast<std::int64_t>(body.size())));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A negative stored length stands for the true one. The length covers the body alone, without the
// 16 bytes of magic and length.
Bytes fileOf(const Bytes& body, std::int64_t storedLength = -1) {
    Bytes out{'U', 'R', 'E', 'S', 'F', 'I', 'L', 'E'};
    putLE64(out, storedLength < 0 ? static_cast<std::int64_t>(body.size()) : storedLength);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int> idsOf(CChunkIterator& it) {
    std::vector<int> ids;
    // Starting from the first chunk makes the result independent of where the iterator stood. It
    // is left past the last chunk, so callers must rewind before they walk again.
    it.rewind();
    while (it.next()) {
        ids.push_back(it.getChunkId());
    }
    return ids;
}

// Gives the code of the chunk file error that the action raises, or -1 if it raises nothing. Other
// exceptions pass through and fail the test.
int errorCode(const std::function<void()>& action) {
    try {
        action();
    } catch (const CChunkFileError& e) {
        return e.code();
    }
    return -1;
}

TEST(ChunkFile, ANewFileIsItsMagicAndALengthOfZero) {
    auto stream = memStream();
    // A magic longer than eight characters is cut to eight, and a shorter one, as with "AB" below,
    // is filled with zeros.
    createChunkFile(stream.get(), "URESFILE-and-more").reset();
    EXPECT_EQ(stream->bytes(), fileOf({}));

    auto shortMagic = memStream();
    createChunkFile(shortMagic.get(), "AB").reset();
    const Bytes expected{'A', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(shortMagic->bytes(), expected);
    shortMagic->seek(0);
    EXPECT_STREQ(openChunkFile(shortMagic.get())->getMagic(), "AB");
}

TEST(ChunkFile, ChunksWrittenThroughTheLibraryReadBack) {
    auto stream = memStream();
    {
        auto file = createChunkFile(stream.get(), "URESFILE");
        auto lang = file->insertChunkAndSkip(kLang, 0);
        lang->write("0123456789", 10);
        // Releasing the chunk here ends work on it before the next one is inserted behind it.
        lang.reset();
        file->insertChunkAndSkip(kData, 0).reset();
        auto list = file->insertChunkAndSkip(kList, 0);
        // The second argument is the new chunk's starting size. The three bytes fill it exactly,
        // whereas the chunks started at 0 grow as they are written.
        list->insertChunkAndSkip(kData, 3)->write("xyz", 3);
    }
    EXPECT_EQ(stream->bytes(),
              fileOf(chunk("lang", {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}) +
                     chunk("data", {}) + chunk("LIST", chunk("data", {'x', 'y', 'z'}))));

    stream->seek(0);
    auto file = openChunkFile(stream.get());
    EXPECT_STREQ(file->getMagic(), "URESFILE");
    EXPECT_EQ(idsOf(*file), (std::vector<int>{kLang, kData, kList}));
    file->rewind();
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getChunkSize(), 10);
    EXPECT_EQ(file->getChunkPosition(), 0);
    char text[11] = {};
    file->openChunkStream()->read(text, 10);
    EXPECT_STREQ(text, "0123456789");
    ASSERT_TRUE(file->next());
    ASSERT_TRUE(file->next());
    // Positions are those of the chunk's header within the container's body: 12 + 10 for "lang"
    // and 12 + 0 for the empty "data" make 34.
    EXPECT_EQ(file->getChunkPosition(), 34);
    auto list = file->openChunk();
    ASSERT_TRUE(list->next());
    EXPECT_EQ(list->getChunkId(), kData);
    EXPECT_FALSE(list->next());
    EXPECT_FALSE(file->next());
    // Once the walk has passed the last chunk, the id reads as 0.
    EXPECT_EQ(file->getChunkId(), 0);
}

TEST(ChunkFile, StrayBytesAfterTheLastChunkEndTheWalkQuietly) {
    // A chunk's header takes 12 bytes, so 1 to 11 left over cannot start another chunk.
    for (std::size_t stray = 1; stray <= 11; ++stray) {
        auto stream = memStream(fileOf(chunk("data", {1, 2}) + Bytes(stray, 0xEE)));
        auto file = openChunkFile(stream.get());
        EXPECT_EQ(idsOf(*file), std::vector<int>{kData}) << stray;
    }
}

TEST(ChunkFile, WritingIntoAnEmptyChunkMovesLaterChunksAndTheFileLength) {
    auto stream = memStream(fileOf(chunk("lang", {}) + chunk("data", {7, 7, 7})));
    {
        auto file = openChunkFile(stream.get());
        ASSERT_TRUE(file->next());
        auto body = file->openChunkStream();
        const Bytes hundred(100, 0x41);
        body->write(hundred.data(), 100);
        EXPECT_EQ(body->getSize(), 100);
        EXPECT_EQ(file->getChunkSize(), 100);
        // The file's size is that of its body: two headers of 12 and the bodies of 100 and 3.
        EXPECT_EQ(file->getSize(), 12 + 100 + 12 + 3);
        ASSERT_TRUE(file->next());
        // The walk continues from the grown size, 12 + 100, and not from the empty chunk's old
        // end.
        EXPECT_EQ(file->getChunkPosition(), 112);
        EXPECT_EQ(file->getChunkId(), kData);
    }
    EXPECT_EQ(stream->bytes(), fileOf(chunk("lang", Bytes(100, 0x41)) + chunk("data", {7, 7, 7})));
}

TEST(ChunkFile, GrowingANestedChunkClimbsToEveryContainer) {
    auto stream = memStream(fileOf(chunk("LIST", chunk("data", {1})) + chunk("lang", {2})));
    {
        auto file = openChunkFile(stream.get());
        ASSERT_TRUE(file->next());
        auto list = file->openChunk();
        ASSERT_TRUE(list->next());
        auto data = list->openChunkStream();
        // Offset 1 is the end of the one-byte body, so both bytes extend it. The length of "data"
        // goes from 1 to 3, that of "LIST" from 13 to 15 and the file's from 38 to 40.
        data->seek(1);
        data->write("\x05\x06", 2);
        // A second stream opened on the same file sees the later chunk where it now is.
        ASSERT_TRUE(file->next());
        EXPECT_EQ(file->getChunkId(), kLang);
        char b = 0;
        file->openChunkStream()->read(&b, 1);
        EXPECT_EQ(b, 2);
    }
    EXPECT_EQ(stream->bytes(),
              fileOf(chunk("LIST", chunk("data", {1, 5, 6})) + chunk("lang", {2})));
}

TEST(ChunkFile, RemovingSpaceShrinksTheChunkAndItsContainers) {
    auto stream = memStream(fileOf(chunk("LIST", chunk("data", {1, 2, 3, 4})) + chunk("lang", {})));
    {
        auto file = openChunkFile(stream.get());
        ASSERT_TRUE(file->next());
        auto list = file->openChunk();
        ASSERT_TRUE(list->next());
        auto data = list->openChunkStream();
        data->seek(1);
        // Bytes 2 and 3 go, and 4 moves up behind 1. "data" shrinks from 4 to 2 and "LIST" from 16
        // to 14.
        data->removeSpace(2);
        EXPECT_EQ(data->getSize(), 2);
    }
    EXPECT_EQ(stream->bytes(), fileOf(chunk("LIST", chunk("data", {1, 4})) + chunk("lang", {})));
}

TEST(ChunkFile, AChunkInsertedAfterAnOpenChildDoesNotGrowTheChild) {
    auto stream = memStream(fileOf(chunk("data", {1, 2})));
    {
        auto file = openChunkFile(stream.get());
        ASSERT_TRUE(file->next());
        auto child = file->openChunkStream();
        // A failed next leaves the iterator behind the last chunk, so the insertion below appends.
        // That place is also the end of the open child, which must not take the new bytes for its
        // own growth.
        EXPECT_FALSE(file->next());
        file->insertChunk(kLang, 1)->write("\x09", 1);
        EXPECT_EQ(child->getSize(), 2);
        child->seek(0);
        char two[2];
        child->read(two, 2);
        EXPECT_EQ(two[1], 2);
    }
    EXPECT_EQ(stream->bytes(), fileOf(chunk("data", {1, 2}) + chunk("lang", {9})));
}

TEST(ChunkFile, InsertingBeforeAnOpenChunkMovesIt) {
    auto stream = memStream(fileOf(chunk("data", {1, 2})));
    {
        auto file = openChunkFile(stream.get());
        ASSERT_TRUE(file->next());
        auto data = file->openChunkStream();
        // After the rewind the new chunk goes in front of "data". Its 12-byte header pushes the
        // open stream's body back, yet offsets in that stream still count from its own start.
        file->rewind();
        file->insertChunkAndSkip(kLang, 0).reset();
        data->seek(2);
        data->write("\x03", 1);
    }
    EXPECT_EQ(stream->bytes(), fileOf(chunk("lang", {}) + chunk("data", {1, 2, 3})));
}

TEST(ChunkFile, MemoryStreamBoundsRaiseTheirCodes) {
    auto stream = memStream({1, 2, 3});
    char buffer[4];
    stream->seek(1);
    // Two bytes remain after offset 1, so a read of 3 is refused whole and the position stays.
    EXPECT_EQ(errorCode([&] { stream->read(buffer, 3); }), CChunkFileError::kReadBeyondEnd);
    EXPECT_EQ(stream->getPosition(), 1);
    EXPECT_EQ(errorCode([&] { stream->seek(4); }), CChunkFileError::kSeekBeyondEnd);
    EXPECT_EQ(stream->getPosition(), 1);
    EXPECT_EQ(errorCode([&] { stream->removeSpace(3); }), CChunkFileError::kReadBeyondEnd);
    EXPECT_EQ(stream->bytes(), (Bytes{1, 2, 3}));
    stream->insertSpace(2);
    EXPECT_EQ(stream->bytes(), (Bytes{1, 0, 0, 2, 3}));
    // The insertion left the position at 1, so this removes the two zeros and the 2 behind them.
    stream->removeSpace(3);
    EXPECT_EQ(stream->bytes(), (Bytes{1, 3}));
}

TEST(ChunkFile, MovingMoreThanTheScratchBufferKeepsEveryByte) {
    Bytes big(200000);
    for (std::size_t i = 0; i < big.size(); ++i) {
        // The second term keeps the pattern from repeating every 256 bytes, so a block that lands
        // at a wrong offset shows up.
        big[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    auto stream = memStream(big);
    stream->seek(10);
    stream->insertSpace(70000);
    Bytes expected = big;
    expected.insert(expected.begin() + 10, 70000, 0);
    EXPECT_EQ(stream->bytes(), expected);
    // The position is still 10, so the same 70,000 bytes go out again and the original must
    // return.
    stream->removeSpace(70000);
    EXPECT_EQ(stream->bytes(), big);
}

TEST(ChunkFile, AChunkReadStopsAtTheChunksEnd) {
    auto stream = memStream(fileOf(chunk("data", {1, 2}) + chunk("lang", {3, 4})));
    auto file = openChunkFile(stream.get());
    ASSERT_TRUE(file->next());
    auto data = file->openChunkStream();
    char buffer[4];
    // The stream below has more bytes, those of "lang", but the limit is the end of this chunk's
    // own body.
    EXPECT_EQ(errorCode([&] { data->read(buffer, 3); }), CChunkFileError::kReadBeyondEnd);
    EXPECT_EQ(data->getPosition(), 0);
    // A chunk stream accepts a seek past its end, unlike the memory stream; the error comes with
    // the read.
    data->seek(5);
    EXPECT_EQ(errorCode([&] { data->read(buffer, 1); }), CChunkFileError::kReadBeyondEnd);
    data->seek(1);
    // One byte remains after offset 1. Removing two would cut into the header of "lang".
    EXPECT_EQ(errorCode([&] { data->removeSpace(2); }), CChunkFileError::kReadBeyondEnd);
    EXPECT_EQ(stream->bytes(), fileOf(chunk("data", {1, 2}) + chunk("lang", {3, 4})));
}

TEST(ChunkFile, LengthsBeyondTheirContainerAreErrors) {
    // A chunk that claims more than the file body holds.
    auto tooLong = memStream(fileOf(chunk("data", {1, 2}, 3)));
    auto file = openChunkFile(tooLong.get());
    EXPECT_EQ(errorCode([&] { file->next(); }), CChunkFileError::kChunkTooLarge);
    // A negative (top bit set) length.
    auto negative = memStream(fileOf(chunk("data", {1, 2}, -2)));
    auto negativeFile = openChunkFile(negative.get());
    EXPECT_EQ(errorCode([&] { negativeFile->next(); }), CChunkFileError::kChunkTooLarge);
    // A nested chunk larger than its parent, though the file is large enough.
    auto nested = memStream(fileOf(chunk("LIST", chunk("data", {1}, 2)) + chunk("lang", {9, 9})));
    auto nestedFile = openChunkFile(nested.get());
    ASSERT_TRUE(nestedFile->next());
    auto list = nestedFile->openChunk();
    // The nested chunk claims two bytes where one is left in "LIST". The bytes of "lang" behind it
    // must not make up for this.
    EXPECT_EQ(errorCode([&] { list->next(); }), CChunkFileError::kChunkTooLarge);
    // A file whose header claims more than the stream holds.
    auto truncated = memStream(fileOf(chunk("data", {1, 2}), 40));
    // The file's own length is checked on opening, before any chunk is walked.
    EXPECT_EQ(errorCode([&] { openChunkFile(truncated.get()); }), CChunkFileError::kChunkTooLarge);
    auto stub = memStream({'U', 'R', 'E'});
    EXPECT_EQ(errorCode([&] { openChunkFile(stub.get()); }), CChunkFileError::kReadBeyondEnd);
}

// Walks every chunk of the body, opening the "LIST" chunks as containers, and reads all
// bodies; returns how many chunks were seen.
int walk(CChunkIterator& it, int depth) {
    int seen = 0;
    while (it.next()) {
        ++seen;
        // next refuses lengths that do not fit the container, so a damaged length cannot ask for a
        // body larger than the file.
        Bytes body(static_cast<std::size_t>(it.getChunkSize()));
        it.openChunkStream()->read(body.data(), static_cast<int>(body.size()));
        // The depth limit bounds the recursion: containers are opened at depths 0 to 3, and their
        // chunks are still counted at depth 4.
        if (it.getChunkId() == kList && depth < 4) {
            seen += walk(*it.openChunk(), depth + 1);
        }
    }
    return seen;
}

TEST(ChunkFile, DamagedFilesGiveErrorsAndNeverCrash) {
    const Bytes good =
        fileOf(chunk("LIST", chunk("data", {1, 2, 3}) + chunk("lang", Bytes(20, 4))) +
               chunk("data", Bytes(30, 5)));
    std::mt19937 random(42);
    int errors = 0;
    for (int round = 0; round < 2000; ++round) {
        Bytes damaged = good;
        if (round % 2 == 0) {
            // Even rounds cut the file to a random length, possibly 0; each round then overwrites
            // up to three bytes.
            damaged.resize(random() % good.size());
        }
        for (int flips = 0; flips < 3; ++flips) {
            // A remainder by a size of 0 would be undefined, so an empty file is left as it is.
            if (!damaged.empty()) {
                damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
            }
        }
        auto stream = memStream(damaged);
        try {
            auto file = openChunkFile(stream.get());
            walk(*file, 0);
        } catch (const CChunkFileError&) {
            ++errors;
        }
    }
    EXPECT_GT(errors, 0);
    auto stream = memStream(good);
    // The undamaged file has four chunks: "LIST", the two inside it and the last "data".
    EXPECT_EQ(walk(*openChunkFile(stream.get()), 0), 4);
}

TEST(ChunkFile, AChunkRemovedWithItsRangeWritesNothingBack) {
    auto stream = memStream(fileOf(chunk("LIST", chunk("data", {1})) + chunk("lang", {2})));
    {
        auto file = openChunkFile(stream.get());
        ASSERT_TRUE(file->next());
        auto list = file->openChunk();
        ASSERT_TRUE(list->next());
        auto data = list->openChunkStream();
        data->write("\x01\x02", 2);  // grown, length not written yet
        // Remove the whole "LIST" chunk through the file.
        file->seek(0);
        // The range covers the header of "LIST", the header of "data" and its body of two bytes
        // after the growth, 26 in all.
        file->removeSpace(12 + 12 + 2);
        EXPECT_TRUE(data->isRemoved());
        EXPECT_TRUE(list->isRemoved());
    }
    // Had the removed chunks still written their lengths on release, they would have overwritten
    // bytes of "lang", which has moved to the front.
    EXPECT_EQ(stream->bytes(), fileOf(chunk("lang", {2})));
}

class DiskChunkFile : public ::testing::Test {
protected:
    vanto::test::CTempFolder folder;
    // Built from the folder, so it must be declared after it: members are initialized in the order
    // of their declaration.
    std::filesystem::path path = folder / "file.chunks";

    Ref<CVantoFileStream> openForWriting() {
        const auto uri = vanto::globalObject<vanto::IPathes>()->pathToUri(
            vanto::String::fromUTF8(path.string().c_str()));
        vanto::P<vanto::IStreamBase> io =
            vanto::getStreamManager()->createSeekableIOStream(*uri, 0, vanto::kOpenOrCreate, false);
        return Ref<CVantoFileStream>::adopt(new CVantoFileStream(io));
    }
};

TEST_F(DiskChunkFile, AFileWrittenOnDiskReadsBackThroughItsPath) {
    {
        auto stream = openForWriting();
        auto file = createChunkFile(stream.get(), "URESFILE");
        file->insertChunkAndSkip(kData, 0)->write("abc", 3);
        // Without the skip the iterator stays on the new chunk, which is why the next line can
        // open it again.
        file->insertChunk(kLang, 0)->write("de", 2);
        auto data = file->openChunkStream();  // the new "lang" chunk, grown meanwhile
        EXPECT_EQ(data->getSize(), 2);
        data->seek(2);
        data->write("!", 1);
    }
    // The file is read after the block has released the stream, when all lengths have been
    // written.
    EXPECT_EQ(vanto::test::readFileBytes(path),
              fileOf(chunk("data", {'a', 'b', 'c'}) + chunk("lang", {'d', 'e', '!'})));

    auto stream = Ref<CVantoFileStream>::adopt(
        new CVantoFileStream(vanto::String::fromUTF8(path.string().c_str()), 1));
    auto file = openChunkFile(stream.get());
    EXPECT_EQ(idsOf(*file), (std::vector<int>{kData, kLang}));
}

TEST_F(DiskChunkFile, RemovingSpaceOnAFrameworkStreamFailsBeforeAnythingMoves) {
    const Bytes original = fileOf(chunk("data", {1, 2, 3}) + chunk("lang", {4}));
    vanto::test::writeFileBytes(path, original);
    {
        auto stream = openForWriting();
        auto file = openChunkFile(stream.get());
        ASSERT_TRUE(file->next());
        auto data = file->openChunkStream();
        // The stream below cannot remove space. The error has to come before any length changes,
        // so the chunk still reports 3, and the file is unchanged even after the release.
        EXPECT_EQ(errorCode([&] { data->removeSpace(2); }), CChunkFileError::kNotPossible);
        EXPECT_EQ(data->getSize(), 3);
        stream->seek(0);
        EXPECT_EQ(errorCode([&] { stream->removeSpace(1); }), CChunkFileError::kNotPossible);
    }
    EXPECT_EQ(vanto::test::readFileBytes(path), original);
}

TEST_F(DiskChunkFile, AMissingFileIsTheFrameworksError) {
    // Nothing has created the file in the temporary folder, and the error is the framework's
    // CException, not a chunk file code.
    EXPECT_THROW(CVantoFileStream(vanto::String::fromUTF8(path.string().c_str()), 1),
                 vanto::CException);
}

}  // namespace
