#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vanto/core/MemoryBlock.h"
#include "vanto/data/DataStream.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const IMemoryBlock& block) {
    return Bytes(block.getData(), block.getData() + block.getSize());
}

TEST(DataStreams, Int32IsLittleEndian) {
    const P<CMemoryIOStream> memory = newObject<CMemoryIOStream>();
    const P<CDataOutStream> out = newObject<CDataOutStream>(memory);
    out->writeInt32(1);
    out->writeInt32(-2);
    out->writeInt32(0x12345678);
    EXPECT_EQ(bytesOf(*memory->getMemoryBlock()),
              (Bytes{0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(out->getPosition(), 12);

    memory->seek(0);
    const P<CDataInStream> in = newObject<CDataInStream>(memory);
    EXPECT_EQ(in->readInt32(), 1);
    EXPECT_EQ(in->readInt32(), -2);
    EXPECT_EQ(in->readInt32(), 0x12345678);
    EXPECT_TRUE(in->isEndOfStream());
}

TEST(DataStreams, AShortReadRaisesTheStreamsEndOfStreamError) {
    const Bytes three{1, 2, 3};
    const P<CDataInStream> in = newObject<CDataInStream>(
        newObject<CMemoryIOStream>(newObject<CMemoryBlock>(3, three.data())));
    EXPECT_THROW(in->readInt32(), CEndOfStreamError);
}

TEST(DataStreams, CarryTheSerialisedFormOfMemoryBlocks) {
    const Bytes payload{9, 8, 7};
    const P<CMemoryBlock> block = newObject<CMemoryBlock>(3, payload.data());
    const P<CMemoryIOStream> memory = newObject<CMemoryIOStream>();
    block->serialize(*newObject<CDataOutStream>(memory));
    EXPECT_EQ(bytesOf(*memory->getMemoryBlock()), (Bytes{3, 0, 0, 0, 9, 8, 7}));

    memory->seek(0);
    const P<CMemoryBlock> copy = newObject<CMemoryBlock>();
    EXPECT_TRUE(copy->deserialize(*newObject<CDataInStream>(memory)));
    EXPECT_EQ(bytesOf(*copy), payload);

    // A size that promises more than the stream holds.
    memory->seek(0);
    const Bytes truncated{5, 0, 0, 0, 1};
    memory->write(truncated.data(), 5);
    memory->seek(0);
    EXPECT_THROW(copy->deserialize(*newObject<CDataInStream>(memory)), CEndOfStreamError);
}

TEST(DataStreams, PassThePlainStreamOperationsOn) {
    const Bytes bytes{1, 2, 3, 4, 5};
    const P<CMemoryIOStream> memory =
        newObject<CMemoryIOStream>(newObject<CMemoryBlock>(5, bytes.data()));
    const P<CDataInStream> in = newObject<CDataInStream>(memory);
    EXPECT_EQ(in->getSize(), 5);
    EXPECT_EQ(in->skip(2), 2);
    std::uint8_t next = 0;
    EXPECT_EQ(in->read(&next, 1), 1);
    EXPECT_EQ(next, 3);
    EXPECT_EQ(memory->getPosition(), 3);
    in->close();
    EXPECT_TRUE(memory->isClosed());
}

}  // namespace
}  // namespace vanto
