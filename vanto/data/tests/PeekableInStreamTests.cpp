#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Signal.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/PeekableInStream.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/data/StringInStream.h"

namespace vanto {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A peekable stream over a memory stream of the bytes 0, 1, ..., count - 1.
P<CPeekableInStream> overCounting(std::int32_t count) {
    Bytes bytes(static_cast<std::size_t>(count));
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return newObject<CPeekableInStream>(
        newObject<CMemoryIOStream>(newObject<CMemoryBlock>(count, bytes.data())));
}

Bytes peekBytes(IPeekableInStream& stream, std::int32_t count) {
    Bytes bytes(static_cast<std::size_t>(count));
    bytes.resize(static_cast<std::size_t>(stream.peek(bytes.data(), count)));
    return bytes;
}

Bytes readBytes(IInStream& stream, std::int32_t count) {
    Bytes bytes(static_cast<std::size_t>(count));
    bytes.resize(static_cast<std::size_t>(stream.read(bytes.data(), count)));
    return bytes;
}

TEST(PeekableInStream, PeeksContinueUntilAReadEndsThem) {
    const P<CPeekableInStream> stream = overCounting(6);
    EXPECT_EQ(peekBytes(*stream, 2), (Bytes{0, 1}));
    EXPECT_EQ(stream->getPeekPosition(), 2);
    EXPECT_EQ(peekBytes(*stream, 2), (Bytes{2, 3}));
    EXPECT_EQ(readBytes(*stream, 3), (Bytes{0, 1, 2}));
    EXPECT_EQ(stream->getPosition(), 3);
    // The rest of the buffer first, then the source.
    EXPECT_EQ(readBytes(*stream, 5), (Bytes{3, 4, 5}));
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_EQ(peekBytes(*stream, 2), Bytes{});
}

TEST(PeekableInStream, ResetPeekStartsAgainAtTheReadPosition) {
    const P<CPeekableInStream> stream = overCounting(6);
    EXPECT_EQ(peekBytes(*stream, 4), (Bytes{0, 1, 2, 3}));
    stream->resetPeek();
    EXPECT_EQ(peekBytes(*stream, 2), (Bytes{0, 1}));
    EXPECT_EQ(stream->getPosition(), 0);  // ends the peek too
    EXPECT_EQ(peekBytes(*stream, 1), (Bytes{0}));
}

TEST(PeekableInStream, DropBufferDiscardsWhatWasPeeked) {
    const P<CPeekableInStream> stream = overCounting(6);
    EXPECT_EQ(peekBytes(*stream, 3), (Bytes{0, 1, 2}));
    stream->dropBuffer();
    EXPECT_EQ(readBytes(*stream, 1), (Bytes{3}));
    EXPECT_EQ(stream->getPosition(), 4);
}

TEST(PeekableInStream, SkipsTakeTheBufferAndThenTheSource) {
    const P<CPeekableInStream> stream = overCounting(6);
    EXPECT_EQ(peekBytes(*stream, 4), (Bytes{0, 1, 2, 3}));
    EXPECT_EQ(stream->skip(2), 2);
    EXPECT_EQ(stream->skip(3), 3);  // 2 buffered, 1 from the source
    EXPECT_EQ(readBytes(*stream, 4), (Bytes{5}));
    EXPECT_EQ(stream->skip(1), 0);
}

TEST(PeekableInStream, ReadFullyRaisesAfterTakingWhatThereWas) {
    const P<CPeekableInStream> stream = overCounting(3);
    EXPECT_EQ(peekBytes(*stream, 2), (Bytes{0, 1}));
    Bytes out(4);
    EXPECT_THROW(stream->readFully(out.data(), 4), CEndOfStreamError);
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_THROW(stream->skipFully(1), CEndOfStreamError);
}

TEST(PeekableInStream, PassesSizeAndCloseToTheSource) {
    const P<CMemoryIOStream> source = newObject<CMemoryIOStream>(newObject<CMemoryBlock>(5));
    const P<CPeekableInStream> stream = newObject<CPeekableInStream>(source);
    EXPECT_EQ(stream->getSize(), 5);
    EXPECT_EQ(stream->getURI(), nullptr);
    stream->close();
    EXPECT_TRUE(source->isClosed());
    EXPECT_TRUE(stream->isClosed());
}

struct FindCase {
    const char* name;
    std::int32_t peekFirst;  // bytes peeked before find
    Bytes pattern;
    std::int32_t window;
    std::int64_t expected;
};

class PeekableFind : public testing::TestWithParam<FindCase> {};

TEST_P(PeekableFind, SearchesOnlyInsideTheWindowAndKeepsThePosition) {
    const FindCase& c = GetParam();
    const P<CPeekableInStream> stream = overCounting(8);
    if (c.peekFirst > 0) {
        peekBytes(*stream, c.peekFirst);
    }
    const P<CMemoryBlock> pattern =
        newObject<CMemoryBlock>(static_cast<std::int32_t>(c.pattern.size()), c.pattern.data());
    EXPECT_EQ(stream->find(*pattern, c.window, nullptr), c.expected);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_EQ(readBytes(*stream, 2), (Bytes{0, 1}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PeekableFind,
                         testing::Values(FindCase{"InsideTheWindow", 0, {2, 3}, 4, 2},
                                         FindCase{"EndsBeyondTheWindow", 0, {2, 3}, 3, -1},
                                         FindCase{"AtTheStart", 0, {0}, 1, 0},
                                         FindCase{"FirstByteMatchesOnlyLater", 0, {5, 7}, 8, -1},
                                         FindCase{"Absent", 0, {9}, 8, -1},
                                         FindCase{"WindowBeyondTheSource", 0, {6, 7}, 100, 6},
                                         FindCase{"AfterAPendingPeek", 2, {4, 5}, 4, 2}),
                         [](const testing::TestParamInfo<FindCase>& info) {
                             return info.param.name;
                         });

TEST(PeekableInStream, FindStopsAtTheNextCandidateWhenCancelled) {
    const Bytes source{1, 0, 1, 2};
    const Bytes wanted{1, 2};  // the first candidate fails, the second matches
    const P<CMemoryBlock> pattern = newObject<CMemoryBlock>(2, wanted.data());
    const auto overSource = [&source] {
        return newObject<CPeekableInStream>(
            newObject<CMemoryIOStream>(newObject<CMemoryBlock>(4, source.data())));
    };
    const P<ISignal> cancel = createSignal();
    EXPECT_EQ(overSource()->find(*pattern, 4, cancel.get()), 2);
    cancel->set();
    EXPECT_EQ(overSource()->find(*pattern, 4, cancel.get()), -1);
    const Bytes first{1, 0};
    const P<CMemoryBlock> atStart = newObject<CMemoryBlock>(2, first.data());
    EXPECT_EQ(overSource()->find(*atStart, 4, cancel.get()), 0);
}

TEST(StringInStream, HoldsTheUnitsOfTheText) {
    const P<CStringInStream> wide = newObject<CStringInStream>(u"ab");
    EXPECT_EQ(wide->getSize(), 4);
    EXPECT_EQ(readBytes(*wide, 4), (Bytes{'a', 0, 'b', 0}));
    EXPECT_TRUE(wide->isEndOfStream());

    const P<CStringInStream> narrow = newObject<CStringInStream>("ab");
    EXPECT_EQ(narrow->getSize(), 2);
    EXPECT_EQ(narrow->getURI(), nullptr);
    EXPECT_EQ(readBytes(*narrow, 4), (Bytes{'a', 'b'}));

    const P<CStringInStream> none = newObject<CStringInStream>(static_cast<const char*>(nullptr));
    EXPECT_EQ(none->getSize(), 0);
    EXPECT_TRUE(none->isEndOfStream());
}

}  // namespace
}  // namespace vanto
