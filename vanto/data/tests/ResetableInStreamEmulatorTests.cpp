/*
 * Tests a stream wrapper that lets a forward-only source be read again. The first marker starts a
 * temporary buffer file, bytes read from then on are copied into it, and a reset replays them from
 * there before the source is asked for more. When the last marker goes, the rest of the buffer is
 * still delivered and the file is then deleted. The tests watch this from both ends: through the
 * text that comes out, and through the source's log of reads and skips and the list of buffer
 * files created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/ResetableInStreamEmulator.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/data/tests/TestFiles.h"
#include "vanto/data/tests/TestStreams.h"

namespace vanto {
namespace {

using testing_files::CDiskTempFiles;
using testing_files::CMemoryFiles;
using testing_streams::CForwardStream;
using testing_streams::readText;

// Letters in an order that makes misplaced chunks visible. Steps of 7 pass through all 26 letters
// before one repeats, and i / 26 shifts each following block by one: byte 0 is a, byte 1 is h,
// byte 26 is b. Byte 1024, where a second copy chunk starts, is f, so swapped or repeated chunks
// cannot pass as right.
std::string pattern(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    }
    return bytes;
}

// Each test runs twice: with the buffer in memory files given to the emulator, and with the
// defaults of the program (the stream manager's disk streams over real temporary files).
class Emulator : public testing::TestWithParam<bool> {
protected:
    // The list of disk files is not the fixture's own and may already hold files of earlier tests.
    // Its length at the start lets created() return just the files of this test, with the first of
    // them at index 0.
    Emulator() : m_createdBefore(diskFiles().created.size()) {}

    bool onDisk() const { return GetParam(); }

    P<CResetableInStreamEmulator> make(const P<IInStream>& source) {
        if (onDisk()) {
            return newObject<CResetableInStreamEmulator>(source);
        }
        // The same object is passed twice, so creating, opening and deleting can all be followed
        // in one place.
        return newObject<CResetableInStreamEmulator>(source, files, files);
    }

    // The buffer files made since the test began.
    std::vector<P<IURI>> created() {
        if (!onDisk()) {
            return files->created;
        }
        const std::vector<P<IURI>>& all = diskFiles().created;
        return std::vector<P<IURI>>(all.begin() + static_cast<std::ptrdiff_t>(m_createdBefore),
                                    all.end());
    }

    bool exists(const P<IURI>& file) {
        return onDisk() ? diskFiles().fileExists(*file) : files->fileExists(*file);
    }

    static CDiskTempFiles& diskFiles() {
        // The temporary files in use must be a CDiskTempFiles before a test of this fixture is
        // built: the cast gives null for another type and is dereferenced at once, and the
        // constructor comes through here in the in-memory run too.
        return *dynamic_cast<CDiskTempFiles*>(getTemporaryFiles().get());
    }

    const P<CMemoryFiles> files = newObject<CMemoryFiles>();

private:
    std::size_t m_createdBefore;
};

TEST_P(Emulator, ReplaysFromTheFirstMarker) {
    const auto source = newObject<CForwardStream>("ABCDEF");
    const auto stream = make(source);
    const P<IStreamMarker> marker = stream->createMarker();
    EXPECT_EQ(readText(*stream, 4), "ABCD");
    stream->resetToMarker(marker.get());
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_EQ(readText(*stream, 6), "ABCDEF");  // 4 from the buffer, 2 from the source
    EXPECT_EQ(stream->getPosition(), 6);
    // The log holds the sizes asked for. The read of 6 after the reset took 4 bytes from the
    // buffer and asked the source for just the missing 2.
    EXPECT_EQ(source->reads, (std::vector<std::int32_t>{4, 2}));
    stream->resetToMarker(marker.get());
    EXPECT_EQ(readText(*stream, 10), "ABCDEF");
    // Of the 10 bytes wanted, 6 come from the buffer. The source is asked for the other 4 and has
    // none left.
    EXPECT_EQ(source->reads, (std::vector<std::int32_t>{4, 2, 4}));
    if (!onDisk()) {
        EXPECT_EQ(files->contents(*created().at(0)), "ABCDEF");
        // A single entry: the file is opened once, and that one opening serves both writing and
        // replaying.
        EXPECT_EQ(files->openArguments, (std::vector<std::vector<std::int32_t>>{{0, 2, 0}}));
    }
}

TEST_P(Emulator, MarkerInTheMiddle) {
    const auto source = newObject<CForwardStream>("ABCDEF");
    source->skip(1);
    const auto stream = make(source);
    EXPECT_EQ(stream->getPosition(), 1);  // the source's position when it was wrapped
    EXPECT_EQ(readText(*stream, 1), "B");
    const P<IStreamMarker> marker = stream->createMarker();
    // Marker positions count from the start of the source, not of the buffer: 1 byte skipped
    // before wrapping and 1 read after it make 2.
    EXPECT_EQ(dynamic_cast<CResetableInStreamEmulator::IMarker&>(*marker).getPosition(), 2);
    EXPECT_EQ(readText(*stream, 2), "CD");
    stream->resetToMarker(marker.get());
    EXPECT_EQ(readText(*stream, 2), "CD");
    EXPECT_EQ(stream->getPosition(), 4);
    EXPECT_EQ(readText(*stream, 5), "EF");
}

TEST_P(Emulator, EndOfStreamComesAgainAfterAReset) {
    const auto stream = make(newObject<CForwardStream>("xyz"));
    const P<IStreamMarker> marker = stream->createMarker();
    EXPECT_EQ(readText(*stream, 3), "xyz");
    EXPECT_TRUE(stream->isEndOfStream());
    stream->resetToMarker(marker.get());
    // The source itself is still at its end here. The stream may report the end only when the
    // buffer has nothing left to replay either, which is why one unread byte, the z, keeps it
    // false below.
    EXPECT_FALSE(stream->isEndOfStream());
    EXPECT_EQ(readText(*stream, 2), "xy");
    EXPECT_FALSE(stream->isEndOfStream());
    EXPECT_EQ(readText(*stream, 2), "z");
    EXPECT_TRUE(stream->isEndOfStream());
}

TEST_P(Emulator, TheLastMarkerTakesTheBufferFileAlong) {
    const auto stream = make(newObject<CForwardStream>("ABCDEF"));
    P<IStreamMarker> first = stream->createMarker();
    P<IStreamMarker> second = stream->createMarker();
    ASSERT_EQ(created().size(), 1u);
    EXPECT_TRUE(exists(created()[0]));
    EXPECT_EQ(readText(*stream, 2), "AB");
    first = nullptr;
    EXPECT_TRUE(exists(created()[0]));
    // Detaching counts as letting go, even though the marker object still exists. The first
    // marker's release left the file alone because this one still needed it.
    second->detach();
    EXPECT_FALSE(exists(created()[0]));
    second = nullptr;
    EXPECT_THROW(stream->resetToMarker(nullptr), CCastError);

    // Without a buffer the stream reads straight from the source; a new marker begins a new
    // buffer file.
    EXPECT_EQ(readText(*stream, 1), "C");
    const P<IStreamMarker> third = stream->createMarker();
    ASSERT_EQ(created().size(), 2u);
    // The new buffer must be a different file, not the deleted one under the same name.
    EXPECT_FALSE(testing_files::textOf(*created()[1]) == testing_files::textOf(*created()[0]));
    EXPECT_TRUE(exists(created()[1]));
    EXPECT_EQ(readText(*stream, 9), "DEF");
    stream->resetToMarker(third.get());
    EXPECT_EQ(readText(*stream, 9), "DEF");
}

// Bytes that were buffered but not yet read again when the last marker goes are still
// delivered: the position does not jump.
TEST_P(Emulator, ReleasingTheLastMarkerKeepsTheBytesNotYetReadAgain) {
    const auto source = newObject<CForwardStream>("ABCDEFGH");
    const auto stream = make(source);
    P<IStreamMarker> marker = stream->createMarker();
    EXPECT_EQ(readText(*stream, 5), "ABCDE");
    stream->resetToMarker(marker.get());
    EXPECT_EQ(readText(*stream, 1), "A");
    marker = nullptr;
    EXPECT_EQ(stream->getPosition(), 1);
    EXPECT_FALSE(stream->isEndOfStream());
    EXPECT_EQ(readText(*stream, 2), "BC");
    EXPECT_TRUE(exists(created().at(0)));  // "DE" is still to come from the buffer

    // A marker made while the buffer drains uses the same buffer.
    const P<IStreamMarker> again = stream->createMarker();
    EXPECT_EQ(created().size(), 1u);
    EXPECT_EQ(readText(*stream, 4), "DEFG");
    stream->resetToMarker(again.get());
    EXPECT_EQ(readText(*stream, 10), "DEFGH");
    // 5 bytes at first; then 2, since "DEFG" takes "DE" from the buffer and "FG" from the source;
    // then 6, since the last read finds "DEFG" buffered and asks for the rest of its 10, getting
    // only "H".
    EXPECT_EQ(source->reads, (std::vector<std::int32_t>{5, 2, 6}));
}

TEST_P(Emulator, TheBufferGoesOnceItsBytesAreReadAgain) {
    const struct {
        const char* name;
        // Returns how many bytes were passed; the test needs more than the 4 buffered ones, so
        // that each way crosses from the buffer into the source.
        std::function<std::int32_t(IInStream&)> rest;  // reads or skips past the buffered bytes
    } cases[] = {
        {"read", [](IInStream& s) { return static_cast<std::int32_t>(readText(s, 10).size()); }},
        {"skip", [](IInStream& s) { return s.skip(10); }},
        {"skipFully",
         [](IInStream& s) {
             s.skipFully(7);
             return 7;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = newObject<CForwardStream>("ABCDEFGH");
        const auto stream = make(source);
        P<IStreamMarker> marker = stream->createMarker();
        EXPECT_EQ(readText(*stream, 4), "ABCD");
        stream->resetToMarker(marker.get());
        marker = nullptr;
        // Hides the fixture's member of the same name. created() grows with each case, so back()
        // is the file of the current one.
        const std::vector<P<IURI>> files = created();
        EXPECT_TRUE(exists(files.back()));
        EXPECT_GT(c.rest(*stream), 4);
        EXPECT_FALSE(exists(files.back()));
        // What the source gave after the buffer was not copied anywhere.
        EXPECT_EQ(created().size(), files.size());
    }
}

TEST_P(Emulator, SkippedBytesAreBufferedInChunksOfTheCopyBuffer) {
    const struct {
        const char* name;
        std::function<std::int32_t(IInStream&)> skip;
    } cases[] = {
        {"skipFully",
         [](IInStream& s) {
             s.skipFully(3000);
             return 3000;
         }},
        {"skip", [](IInStream& s) { return s.skip(3000); }},
        {"skipImmediate", [](IInStream& s) { return s.skipImmediate(3000); }},
    };
    const std::string bytes = pattern(4000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = newObject<CForwardStream>(bytes);
        const auto stream = make(source);
        const P<IStreamMarker> marker = stream->createMarker();
        EXPECT_EQ(c.skip(*stream), 3000);
        EXPECT_EQ(stream->getPosition(), 3000);
        // 3000 = 1024 + 1024 + 952. With a marker set, the source must be read and not skipped,
        // since skipped bytes could not be replayed; hence its list of skips stays empty.
        EXPECT_EQ(source->reads, (std::vector<std::int32_t>{1024, 1024, 952}));
        EXPECT_TRUE(source->skips.empty());
        stream->resetToMarker(marker.get());
        std::string again(3000, '\0');
        stream->readFully(again.data(), 3000);
        EXPECT_TRUE(again == bytes.substr(0, 3000));
        EXPECT_EQ(source->reads.size(), 3u);  // all from the buffer
    }
}

TEST_P(Emulator, SkipsStopAtTheEndOfTheSource) {
    const auto source = newObject<CForwardStream>(pattern(1500));
    const auto stream = make(source);
    const P<IStreamMarker> marker = stream->createMarker();
    EXPECT_EQ(stream->skip(3000), 1500);
    // The second read asks for 1024 and gets the remaining 476. That short read ends the skip,
    // with no third attempt.
    EXPECT_EQ(source->reads, (std::vector<std::int32_t>{1024, 1024}));
    stream->resetToMarker(marker.get());
    // One byte more than there is: the 1500 buffered bytes are passed before the error is raised,
    // so the position ends at 1500 and does not go back to the marker.
    EXPECT_THROW(stream->skipFully(1501), CEndOfStreamError);
    EXPECT_EQ(stream->getPosition(), 1500);
    stream->resetToMarker(marker.get());
    EXPECT_EQ(stream->skip(1400), 1400);
    // 100 bytes are left of the 200 wanted, and all of them come from the buffer.
    EXPECT_EQ(readText(*stream, 200), pattern(1500).substr(1400));
}

TEST_P(Emulator, WithoutMarkersTheSourceIsReadDirectly) {
    const auto source = newObject<CForwardStream>("ABCDEFGH");
    const auto stream = make(source);
    EXPECT_EQ(stream->skip(2), 2);
    EXPECT_EQ(stream->skipImmediate(1), 1);
    stream->skipFully(1);
    // With no marker there is nothing to keep, so each skip goes to the source as a skip of the
    // same size, and no buffer file is made.
    EXPECT_EQ(source->skips, (std::vector<std::int32_t>{2, 1, 1}));
    char bytes[2] = {};
    EXPECT_EQ(stream->readImmediate(bytes, 2), 2);
    stream->readFully(bytes, 1);
    EXPECT_EQ(bytes[0], 'G');
    EXPECT_EQ(stream->getPosition(), 7);
    EXPECT_EQ(stream->getSize(), 8);
    EXPECT_FALSE(stream->getURI());
    EXPECT_TRUE(created().empty());
    EXPECT_THROW(stream->read(bytes, -1), CInvalidArgError);
}

// An early end of the source is raised after what it gave was counted and buffered.
TEST_P(Emulator, FullReadsPastTheEndCountWhatCame) {
    const auto stream = make(newObject<CForwardStream>("ABCDEF"));
    const P<IStreamMarker> marker = stream->createMarker();
    std::string buffer(10, '-');
    EXPECT_THROW(stream->readFully(buffer.data(), 10), CEndOfStreamError);
    // The part of the caller's buffer beyond the last byte delivered is left as it was.
    EXPECT_EQ(buffer, "ABCDEF----");
    EXPECT_EQ(stream->getPosition(), 6);
    stream->resetToMarker(marker.get());
    EXPECT_EQ(readText(*stream, 10), "ABCDEF");
}

TEST_P(Emulator, MarkersOfOthersAreRefused) {
    const auto stream = make(newObject<CForwardStream>("ABCDEF"));
    const auto other = make(newObject<CForwardStream>("abcdef"));
    const P<IStreamMarker> own = stream->createMarker();
    const P<IStreamMarker> ofOther = other->createMarker();
    const P<IStreamMarker> ofMemory = newObject<CMemoryIOStream>()->createMarker();
    // Two kinds of refusal: a marker of another stream class fails the cast, while one of the
    // right class that belongs to another emulator, or is already detached, is an invalid
    // argument.
    EXPECT_THROW(stream->resetToMarker(ofMemory.get()), CCastError);
    EXPECT_THROW(stream->resetToMarker(ofOther.get()), CInvalidArgError);
    const P<IStreamMarker> detached = stream->createMarker();
    detached->detach();
    // A second detach must change nothing. If it were counted again, it would use up the hold of
    // the marker "own", and the reset to it below would find no buffer.
    detached->detach();
    EXPECT_THROW(stream->resetToMarker(detached.get()), CInvalidArgError);
    EXPECT_EQ(readText(*stream, 3), "ABC");
    stream->resetToMarker(own.get());
    EXPECT_EQ(readText(*stream, 3), "ABC");
}

TEST_P(Emulator, CloseClosesTheSourceAndDropsTheBuffer) {
    const auto source = newObject<CForwardStream>("ABCDEF");
    const auto stream = make(source);
    const P<IStreamMarker> marker = stream->createMarker();
    EXPECT_EQ(readText(*stream, 2), "AB");
    stream->close();
    EXPECT_TRUE(source->isClosed());
    EXPECT_TRUE(stream->isClosed());
    // Closing deletes the file even though a marker is still held; that marker can no longer be
    // used.
    EXPECT_FALSE(exists(created().at(0)));
    EXPECT_THROW(stream->resetToMarker(marker.get()), CStreamClosedError);
    EXPECT_THROW(stream->createMarker(), CStreamClosedError);
}

// A marker holds its emulator: the emulator lives until the last marker goes.
TEST_P(Emulator, MarkersKeepTheirEmulator) {
    auto stream = make(newObject<CForwardStream>("ABCDEF"));
    P<IStreamMarker> marker = stream->createMarker();
    EXPECT_EQ(readText(*stream, 3), "ABC");
    // From here on the marker is the only thing that keeps the emulator, and with it the buffer
    // file, alive.
    stream = nullptr;
    EXPECT_TRUE(exists(created().at(0)));
    EXPECT_EQ(dynamic_cast<CResetableInStreamEmulator::IMarker&>(*marker).getPosition(), 0);
    marker = nullptr;
    EXPECT_FALSE(exists(created().at(0)));
}

TEST_P(Emulator, ThreadsShareOneEmulator) {
    const std::string bytes = pattern(20000);
    const auto stream = make(newObject<CForwardStream>(bytes, 7));
    const P<IStreamMarker> marker = stream->createMarker();
    // Sized before the threads start, so the references they hold stay valid; each thread appends
    // to its own string and needs no lock for it.
    std::vector<std::string> taken(4);
    std::vector<std::thread> threads;
    for (std::string& mine : taken) {
        threads.emplace_back([&stream, &mine] {
            for (std::string chunk; !(chunk = readText(*stream, 3)).empty();) {
                mine += chunk;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::string all;
    for (const std::string& mine : taken) {
        all += mine;
    }
    // Which thread gets which chunk is left to chance, so the joined text has no fixed order.
    // Equal length and equal sorted letters show that no byte was lost or delivered twice.
    EXPECT_EQ(all.size(), bytes.size());
    std::string expected = bytes;
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(all == expected);
    // The order is checked here: whatever the threads did, the buffer must hold the bytes just as
    // the source gave them.
    stream->resetToMarker(marker.get());
    std::string again(bytes.size(), '\0');
    stream->readFully(again.data(), static_cast<std::int32_t>(again.size()));
    EXPECT_TRUE(again == bytes);
}

INSTANTIATE_TEST_SUITE_P(Buffers, Emulator, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Gives the two runs readable names in place of the numbers 0 and 1.
                             return info.param ? "OnDisk" : "InMemory";
                         });

TEST(EmulatorBuffer, AFileThatCannotBeOpenedIsDeleted) {
    const auto files = newObject<CMemoryFiles>();
    const auto stream =
        newObject<CResetableInStreamEmulator>(newObject<CForwardStream>("ABC"), files, files);
    files->failOpening = true;
    // The file is created before it is opened, so a failed opening must delete it again, or it
    // would be left behind without an owner. The stream itself goes on as if no marker had been
    // asked for.
    EXPECT_THROW(stream->createMarker(), CFileAccessDeniedError);
    ASSERT_EQ(files->created.size(), 1u);
    EXPECT_FALSE(files->fileExists(*files->created[0]));
    EXPECT_EQ(readText(*stream, 1), "A");

    files->failOpening = false;
    // The earlier failure leaves no trace: a new marker, now at position 1, gets a working buffer.
    const P<IStreamMarker> marker = stream->createMarker();
    EXPECT_EQ(readText(*stream, 2), "BC");
    stream->resetToMarker(marker.get());
    EXPECT_EQ(readText(*stream, 2), "BC");
}

}  // namespace
}  // namespace vanto
