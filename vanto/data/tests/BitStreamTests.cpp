/*
 * Checks the bit reader and the bit writer, first each against tables worked out by hand, then the
 * writer against the reader with random fields. Mode 1 goes through each byte from its high bit
 * down; the other modes used here go from the low bit up. A field may cross byte borders and hold
 * 0 to 64 bits. Refused calls must leave the position or the size as it was, and the tests check
 * this after the failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/data/BitStream.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes written(const CBitWriter& writer) {
    // A writer that has written nothing may have no data pointer, so null gives an empty vector.
    const std::uint8_t* data = writer.getData();
    return data ? Bytes(data, data + writer.getByteSize()) : Bytes();
}

TEST(BitReader, ReadsFieldsInEitherOrder) {
    // In the first case 0x8B is 10001011. Its low three bits, 011, give 3; the other five, 10001,
    // are the low part of the next field, and the 1 from the second byte becomes its bit 5, so the
    // field is 0x11 + 0x20 = 0x31. In the msb case from bit 4, the nibble B comes first and the 0
    // of 0x01 follows, which gives 0xB0.
    const struct {
        const char* name;
        Bytes data;
        std::int32_t mode;
        std::int32_t startBit;
        std::vector<std::pair<std::int32_t, std::uint64_t>> reads;  // count, expected value
    } cases[] = {
        {"lsb: 3 bits, then 5 of the byte and 1 of the next",
         {0x8B, 0x01},
         2,
         0,
         {{3, 3}, {6, 0x31}}},
        {"msb: high bit first", {0x8B}, 1, 0, {{1, 1}, {3, 0}, {4, 0xB}}},
        {"msb across bytes", {0x8B, 0x01}, 1, 4, {{8, 0xB0}, {4, 0x1}}},
        {"lsb from a start bit", {0xF0, 0x0F}, 2, 4, {{8, 0xFF}}},
        {"any mode other than 1 is lsb", {0x8B}, 7, 0, {{4, 0xB}}},
        {"64 bits at once, lsb", {1, 2, 3, 4, 5, 6, 7, 8}, 2, 0, {{64, 0x0807060504030201}}},
        {"64 bits at once, msb", {1, 2, 3, 4, 5, 6, 7, 8}, 1, 0, {{64, 0x0102030405060708}}},
        {"zero bits read nothing", {0xFF}, 2, 0, {{0, 0}, {8, 0xFF}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBitReader reader(c.data.data(), static_cast<std::int32_t>(c.data.size()), c.mode,
                          c.startBit);
        // The reader counts its position from the start of the data, so the start bit is part of
        // it.
        std::int64_t position = c.startBit;
        for (const auto& [count, expected] : c.reads) {
            EXPECT_EQ(reader.readBits(count), expected);
            position += count;
            EXPECT_EQ(reader.getBitPosition(), position);
        }
    }
}

TEST(BitReader, ReadingPastTheDataRaisesAndConsumesNothing) {
    const Bytes data{0xA5, 0x3C};
    CBitReader reader(data.data(), 2, 2, 8);
    // Starting at bit 8 of 16 leaves eight bits. A request for nine is refused whole, and the next
    // read still gets all of 0x3C.
    EXPECT_THROW(reader.readBits(9), CEndOfStreamError);
    EXPECT_EQ(reader.getBitPosition(), 8);
    EXPECT_EQ(reader.readBits(8), 0x3Cu);
    EXPECT_THROW(reader.readBits(1), CEndOfStreamError);
    EXPECT_EQ(reader.getBitPosition(), 16);

    // A start beyond the data leaves nothing; init aims the reader anew.
    reader.init(data.data(), 2, 2, 40);
    // The init with a start at bit 40 of 16 is accepted; the error comes with the first read.
    EXPECT_THROW(reader.readBits(1), CEndOfStreamError);
    reader.init(data.data(), 2, 1, 0);
    EXPECT_EQ(reader.readBits(4), 0xAu);

    const CBitReader empty;
    EXPECT_EQ(empty.getBitPosition(), 0);
    // A reader made without data stands at bit 0 and has nothing to give.
    CBitReader none;
    EXPECT_THROW(none.readBits(1), CEndOfStreamError);
}

TEST(BitReader, RefusesImpossibleArguments) {
    const Bytes data{0};
    CBitReader reader(data.data(), 1, 2, 0);
    EXPECT_THROW(reader.readBits(65), CInvalidArgError);
    EXPECT_THROW(reader.readBits(-1), CInvalidArgError);
    EXPECT_THROW(reader.init(data.data(), -1, 2, 0), CInvalidArgError);
    EXPECT_THROW(reader.init(data.data(), 1, 2, -3), CInvalidArgError);
}

TEST(BitWriter, WritesFieldsInEitherOrder) {
    // Lsb puts 5 (101) in bits 0 to 2 and the 1 in bit 3, giving 1101 = 0x0D. Msb puts them from
    // the top as 1011 0000 = 0xB0. Across bytes, the ninth bit of 0x1FF opens the second byte:
    // 1111 000 1 = 0xF1 for lsb, 1 000 1111 = 0x8F for msb.
    const struct {
        const char* name;
        std::int32_t mode;
        std::vector<std::pair<std::uint64_t, std::int32_t>> writes;  // value, count
        Bytes expected;
    } cases[] = {
        {"lsb: 5 in 3 bits then 1 in 1 bit", 2, {{5, 3}, {1, 1}}, {0x0D}},
        {"msb: 5 in 3 bits then 1 in 1 bit", 1, {{5, 3}, {1, 1}}, {0xB0}},
        {"lsb across bytes", 2, {{0x1FF, 9}, {0, 3}, {0xF, 4}}, {0xFF, 0xF1}},
        {"msb across bytes", 1, {{0x1FF, 9}, {0, 3}, {0xF, 4}}, {0xFF, 0x8F}},
        {"only the low bits count", 2, {{0xFFFF, 4}}, {0x0F}},
        {"64 bits, lsb", 2, {{0x0807060504030201, 64}}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"64 bits, msb", 1, {{0x0102030405060708, 64}}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"nothing written", 2, {{1, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBitWriter writer(c.mode, 1);
        for (const auto& [value, count] : c.writes) {
            writer.writeBits(value, count);
        }
        // A byte that is only partly filled counts as a whole one, with zeros in its unused bits.
        EXPECT_EQ(written(writer), c.expected);
    }
}

TEST(BitWriter, RefusesImpossibleArguments) {
    EXPECT_THROW(CBitWriter(2, 0), CInvalidArgError);
    CBitWriter writer(2, 4);
    EXPECT_THROW(writer.writeBits(0, 65), CInvalidArgError);
    EXPECT_THROW(writer.writeBits(0, -1), CInvalidArgError);
    // The refused writes must not have added a byte.
    EXPECT_EQ(writer.getByteSize(), 0);
}

// Random fields written with small growth steps (so the block grows many times) read back
// the same in both orders.
TEST(BitWriter, RoundTripsThroughTheReaderWhileGrowing) {
    std::mt19937_64 random(20240611);
    for (const std::int32_t mode : {1, 2}) {
        for (const std::int32_t growth : {1, 3, 8192}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", growth " << growth);
            std::vector<std::pair<std::uint64_t, std::int32_t>> fields;
            CBitWriter writer(mode, growth);
            std::int64_t bits = 0;
            for (int i = 0; i < 2000; ++i) {
                // The remainder by 65 gives field lengths from 0 to 64, both ends included.
                const auto count = static_cast<std::int32_t>(random() % 65);
                // Shifting a 64-bit value by 64 is undefined, so the full width needs its own
                // case. Otherwise the mask keeps the low bits, 7 for a count of 3, because the
                // reader returns no more than those.
                const std::uint64_t value =
                    count == 64 ? random() : random() & ((std::uint64_t{1} << count) - 1);
                writer.writeBits(value, count);
                fields.emplace_back(value, count);
                bits += count;
            }
            ASSERT_EQ(writer.getByteSize(), (bits + 7) / 8);
            // The data pointer is taken after the last write, since growing may move the block.
            CBitReader reader(writer.getData(), writer.getByteSize(), mode, 0);
            for (const auto& [value, count] : fields) {
                ASSERT_EQ(reader.readBits(count), value);
            }
        }
    }
}

TEST(BitWriter, AppendsWholeBytesOnlyAtAByteBoundary) {
    CBitWriter writer(kBitsLeastSignificantFirst, 4);
    EXPECT_TRUE(writer.isByteAligned());
    writer.writeBits(0x5, 3);
    EXPECT_FALSE(writer.isByteAligned());
    EXPECT_THROW(writer.appendBytes(1), CInvalidObjectStateError);
    // Three bits and five more complete the byte: 0x05 with 0x1F shifted up by 3 (0xF8) is 0xFD.
    writer.writeBits(0x1F, 5);
    ASSERT_TRUE(writer.isByteAligned());
    writer.reserve(64);
    const std::uint8_t* before = writer.getData();
    // The pointer leads to the new bytes themselves and must be used before the next call that may
    // grow the block.
    std::uint8_t* bytes = writer.appendBytes(10);
    for (int i = 0; i < 10; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i + 1);
    }
    EXPECT_EQ(writer.getData(), before) << "the reserved room moved";
    // Beyond the reserved room the block grows and keeps what was written.
    std::uint8_t* more = writer.appendBytes(100);
    more[99] = 0xAB;
    writer.writeBits(0x3, 2);
    // One byte of bits, 10 and 100 appended bytes and one begun byte make 112. The last of the 100
    // is therefore at index 11 + 99 = 110.
    ASSERT_EQ(writer.getByteSize(), 112);
    EXPECT_EQ(writer.getData()[0], 0xFD);
    EXPECT_EQ(writer.getData()[10], 10);
    EXPECT_EQ(writer.getData()[110], 0xAB);
    EXPECT_EQ(writer.getData()[111], 0x3);
}

}  // namespace
}  // namespace vanto
