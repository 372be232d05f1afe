#include "legacy/fs/XAReadStream.h"

#include <gtest/gtest.h>

#include <vector>

#include "vorx/tests/TestObjects.h"

namespace {

using vorxtest::ByteReadStream;
using vorxtest::Pattern;

vorx::Ref<vorx::IReadStream> xa(ByteReadStream* inner, int32_t attributes, uint8_t file = 0) {
    return vorx::Ref<vorx::IReadStream>::adopt(new CXAReadStream(inner, attributes, file));
}

std::vector<uint8_t> readAll(vorx::IReadStream* s, uint32_t chunk) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> buffer(chunk);
    while (true) {
        const uint32_t n = s->Read(buffer.data(), chunk);
        if (n == 0) {
            break;
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    }
    return out;
}

// The sectors the stream must produce, built byte by byte from the layout.
std::vector<uint8_t> expectedSectors(const std::vector<uint8_t>& data, uint32_t payload,
                                     uint8_t file, uint8_t submode, uint8_t lastFlags) {
    std::vector<uint8_t> out;
    const size_t sectors = (data.size() + payload - 1) / payload;
    for (size_t s = 0; s < sectors; ++s) {
        const uint8_t mode = static_cast<uint8_t>(submode | (s + 1 == sectors ? lastFlags : 0));
        const uint8_t header[8] = {file, 0, mode, 0, file, 0, mode, 0};
        out.insert(out.end(), header, header + 8);
        const size_t from = s * payload;
        const size_t to = std::min(data.size(), from + payload);
        out.insert(out.end(), data.begin() + from, data.begin() + to);
        out.resize((s + 1) * 2336, 0);
    }
    return out;
}

struct LayoutCase {
    const char* what;
    size_t innerSize;
    int32_t attributes;
    uint8_t file;
    uint32_t payload;
    uint8_t submode;
    uint8_t lastFlags;
};

TEST(XAReadStreamTest, SectorsCarrySubheaderDataAndZeros) {
    const LayoutCase cases[] = {
        {"directory sector", 2048, 0x104, 0, 2048, 0x08, 0x81},
        {"volume descriptor: no end of file", 2048, 0x10C, 0, 2048, 0x08, 0x01},
        {"second sector partly filled", 3000, 0x104, 3, 2048, 0x08, 0x81},
        {"form 2 has no trailer", 2324, 0x002, 0, 2324, 0x20, 0x80},
        {"form 2 real-time audio over three sectors", 2324 * 2 + 5, 0x0A2, 1, 2324, 0x64, 0x80},
        {"video and trigger, no end flags", 4096, 0x058, 2, 2048, 0x12, 0x00},
        {"empty", 0, 0x104, 0, 2048, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto data = Pattern(c.innerSize);
        const auto expected = expectedSectors(data, c.payload, c.file, c.submode, c.lastFlags);
        for (uint32_t chunk : {1u, 7u, 2336u, 100000u}) {
            auto inner = ByteReadStream::make(data);
            if (chunk == 7) {
                inner->limitReads(333);  // an inner stream that answers in pieces
            }
            auto stream = xa(inner.get(), c.attributes, c.file);
            EXPECT_EQ(stream->GetSize(), expected.size());
            EXPECT_EQ(readAll(stream.get(), chunk), expected) << "reads of " << chunk;
            EXPECT_TRUE(stream->IsEnd());
            EXPECT_FALSE(stream->HasFailed());
        }
    }
}

TEST(XAReadStreamTest, ThreeThousandBytesMakeTwoSectors) {
    auto inner = ByteReadStream::make(Pattern(3000));
    auto stream = xa(inner.get(), 0x104);
    std::vector<uint8_t> out(4672);
    ASSERT_TRUE(stream->ReadExact(out.data(), 4672));
    EXPECT_EQ(out[2336 + 2], 0x89);
    EXPECT_EQ(out[2336 + 8 + 951], Pattern(3000)[2999]);
    for (size_t i = 2336 + 8 + 952; i < out.size(); ++i) {
        ASSERT_EQ(out[i], 0) << i;
    }
    EXPECT_EQ(out[2], 0x08);  // the first sector is not the last
}

TEST(XAReadStreamTest, SkipWalksTheSameLayoutAsRead) {
    const auto data = Pattern(5000);
    const auto expected = expectedSectors(data, 2048, 0, 0x08, 0x81);
    for (uint32_t skip : {3u, 8u, 2000u, 2336u, 2340u, 5000u}) {
        SCOPED_TRACE(skip);
        auto inner = ByteReadStream::make(data);
        auto stream = xa(inner.get(), 0x104);
        ASSERT_TRUE(stream->Skip(skip));
        EXPECT_EQ(stream->GetPosition(), skip);
        const auto rest = readAll(stream.get(), 999);
        EXPECT_EQ(rest, std::vector<uint8_t>(expected.begin() + skip, expected.end()));
    }
    auto inner = ByteReadStream::make(data);
    auto stream = xa(inner.get(), 0x104);
    EXPECT_FALSE(stream->Skip(static_cast<uint32_t>(expected.size()) + 1));
    EXPECT_EQ(stream->GetPosition(), 0u);
}

TEST(XAReadStreamTest, RewindStartsOverAndReadExactRefusesThePastEnd) {
    auto inner = ByteReadStream::make(Pattern(2048));
    auto stream = xa(inner.get(), 0x104);
    std::vector<uint8_t> first(2336);
    ASSERT_TRUE(stream->ReadExact(first.data(), 2336));
    uint8_t byte = 0;
    EXPECT_FALSE(stream->ReadExact(&byte, 1));
    EXPECT_EQ(stream->Read(&byte, 1), 0u);
    ASSERT_TRUE(stream->Rewind());
    std::vector<uint8_t> again(2336);
    ASSERT_TRUE(stream->ReadExact(again.data(), 2336));
    EXPECT_EQ(first, again);
}

TEST(XAReadStreamTest, AShortInnerStreamShowsAsAFailure) {
    // The inner stream claims two sectors of data but holds one and a bit.
    auto inner = ByteReadStream::make(Pattern(2100));
    inner->claimSize(4096);
    auto stream = xa(inner.get(), 0x104);
    std::vector<uint8_t> out(2 * 2336);
    EXPECT_FALSE(stream->ReadExact(out.data(), static_cast<uint32_t>(out.size())));
    EXPECT_TRUE(stream->HasFailed());
    EXPECT_TRUE(stream->IsEnd());
    EXPECT_EQ(stream->Read(out.data(), 10), 0u);
    // A failed stream does not claim to have skipped.
    EXPECT_FALSE(stream->Skip(4));

    auto skipped = ByteReadStream::make(Pattern(2100));
    skipped->claimSize(4096);
    auto other = xa(skipped.get(), 0x104);
    EXPECT_FALSE(other->Skip(2336 + 8 + 100));
    EXPECT_TRUE(other->HasFailed());

    auto stubborn = ByteReadStream::make(Pattern(10));
    stubborn->refuseRewind();
    EXPECT_TRUE(xa(stubborn.get(), 0x104)->HasFailed());
}

TEST(XAReadStreamTest, AnswersTheReadStreamIds) {
    auto inner = ByteReadStream::make(Pattern(10));
    auto stream = xa(inner.get(), 0x104);
    for (int32_t id : {0, 12, 163}) {
        auto same = vorx::query<vorx::IReadStream>(stream.get(), id);
        EXPECT_EQ(same.get(), stream.get()) << id;
    }
    EXPECT_FALSE(vorx::query<vorx::IReadStream>(stream.get(), 26));
}

}  // namespace
