#include "kelvad/engine/EngineServices.h"
#include "legacy/fs/BlockBufferStream.h"
#include "legacy/fs/WindowedBlockBuffer.h"
#include "vorx/Component.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using fs::CBlockBuffer;
using fs::CWindowedBlockBuffer;
using fs::kNoBlock;

const fs::BlockTag kTag = reinterpret_cast<fs::BlockTag>(0x1000);

std::vector<uint8_t> pattern(int64_t blocks, int64_t blockSize, uint8_t seed) {
    std::vector<uint8_t> bytes(static_cast<size_t>(blocks * blockSize));
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    }
    return bytes;
}

TEST(WindowedBlockBuffer, AllocatesAndSearchesInWindowBlocks) {
    CBlockBuffer base(16, 0, 1000, fs::kBlockFree);
    CWindowedBlockBuffer window(&base, 100, 50);
    EXPECT_EQ(window.GetFirstBlock(), 100);
    EXPECT_EQ(window.GetEndBlock(), 150);
    EXPECT_EQ(window.GetBlockCount(), 50);
    EXPECT_EQ(window.GetBlockSize(), 16);

    EXPECT_EQ(window.Allocate(10, kTag, fs::kBlockReserved, kNoBlock, kNoBlock), 0);
    EXPECT_EQ(base.FindFirst(kTag, fs::kBlockReserved, kNoBlock, kNoBlock), 100);
    EXPECT_EQ(base.FindEnd(kTag, fs::kBlockReserved, kNoBlock, kNoBlock), 110);
    EXPECT_EQ(window.FindEnd(nullptr, fs::kBlockInUse, kNoBlock, kNoBlock), 10);
    EXPECT_EQ(window.FindFirst(nullptr, fs::kBlockInUse, kNoBlock, kNoBlock), 0);
    EXPECT_EQ(window.GetSpan(nullptr, fs::kBlockInUse, kNoBlock, kNoBlock), 10);
    EXPECT_EQ(window.Allocate(5, kTag, fs::kBlockReserved, 20, kNoBlock), 20);
    EXPECT_EQ(base.GetBlockFlags(120), fs::kBlockReserved);

    // Used blocks of the underlying buffer outside the window are not seen.
    ASSERT_TRUE(base.AllocateAt(10, 5));
    ASSERT_TRUE(base.AllocateAt(150, 5));
    EXPECT_EQ(window.FindFirst(nullptr, fs::kBlockInUse, kNoBlock, kNoBlock), 0);
    EXPECT_EQ(window.FindEnd(nullptr, fs::kBlockInUse, kNoBlock, kNoBlock), 25);

    // The short forms tag with the window's identity.
    EXPECT_EQ(window.Allocate(1, fs::kBlockReserved, kNoBlock, kNoBlock), 10);
    EXPECT_EQ(base.FindFirst(&window, fs::kBlockReserved, kNoBlock, kNoBlock), 110);
}

TEST(WindowedBlockBuffer, AllocateStaysInsideTheWindow) {
    CBlockBuffer base(16, 0, 1000, fs::kBlockFree);
    CWindowedBlockBuffer window(&base, 100, 50);
    ASSERT_TRUE(base.AllocateAt(100, 45));
    EXPECT_EQ(window.Allocate(10, kTag, fs::kBlockReserved, kNoBlock, kNoBlock), kNoBlock);
    EXPECT_EQ(window.Allocate(5, kTag, fs::kBlockReserved, kNoBlock, kNoBlock), 45);
    EXPECT_EQ(window.Allocate(1, kTag, fs::kBlockReserved, kNoBlock, kNoBlock), kNoBlock);
    EXPECT_EQ(window.AllocateMapped(&base, 0, 1, kNoBlock, kNoBlock), kNoBlock);
    EXPECT_EQ(base.Allocate(1, kTag, fs::kBlockReserved, kNoBlock, kNoBlock), 0);
}

TEST(WindowedBlockBuffer, BlockOperationsAddTheWindowStart) {
    CBlockBuffer base(16, 0, 1000, fs::kBlockFree);
    const auto data = pattern(3, 16, 1);
    base.Write(100, data.data(), 3);
    CWindowedBlockBuffer window(&base, 100, 50);

    std::vector<uint8_t> got(3 * 16);
    window.Read(0, got.data(), 3);
    EXPECT_EQ(got, data);
    ASSERT_NE(window.GetBlockData(1), nullptr);
    EXPECT_EQ(window.GetBlockData(1), base.GetBlockData(101));
    EXPECT_EQ(window.GetBlockFlags(2), fs::kBlockPresent);

    const auto more = pattern(2, 16, 9);
    window.Write(10, more.data(), 2);
    std::vector<uint8_t> back(2 * 16);
    base.Read(110, back.data(), 2);
    EXPECT_EQ(back, more);

    ASSERT_TRUE(window.AllocateAt(20, 2, kTag, fs::kBlockReserved));
    EXPECT_EQ(base.GetBlockFlags(121), fs::kBlockReserved);
    window.Free(20, 1);
    EXPECT_EQ(base.GetBlockFlags(120), fs::kBlockFree);
    window.MakeResident(30, 1);
    EXPECT_EQ(base.GetBlockFlags(130), fs::kBlockReserved);
    window.Map(&base, 100, 40, 3, fs::kBlockMapped);
    base.Read(140, got.data(), 3);
    EXPECT_EQ(got, data);
}

TEST(WindowedBlockBuffer, EnumeratorClipsSlicesToTheWindow) {
    struct Case {
        const char* name;
        int64_t first;
        int64_t count;
        int64_t shownFirst;
        int64_t shownCount;
    };
    // Window [100, 150).
    const Case cases[] = {
        {"across the start", 90, 31, 0, 21}, {"inside", 110, 5, 10, 5},
        {"across the end", 140, 20, 40, 10}, {"over the whole window", 50, 200, 0, 50},
        {"before", 80, 20, -1, 0},           {"after", 150, 10, -1, 0},
    };
    for (const Case& c : cases) {
        CBlockBuffer base(16, 0, 1000, fs::kBlockFree);
        ASSERT_TRUE(base.AllocateAt(c.first, c.count, kTag, fs::kBlockReserved));
        CWindowedBlockBuffer window(&base, 100, 50);
        auto e = window.Enumerate(kTag, fs::kBlockReserved);
        if (c.shownFirst < 0) {
            EXPECT_FALSE(e->IsValid()) << c.name;
            continue;
        }
        ASSERT_TRUE(e->IsValid()) << c.name;
        EXPECT_EQ(e->GetFirst(), c.shownFirst) << c.name;
        EXPECT_EQ(e->GetCount(), c.shownCount) << c.name;
        EXPECT_EQ(e->GetFlags(), fs::kBlockReserved) << c.name;
        EXPECT_EQ(e->GetTag(), kTag) << c.name;
        EXPECT_FALSE(e->Next()) << c.name;
        e->Reset();
        EXPECT_TRUE(e->IsValid()) << c.name;
        EXPECT_EQ(e->GetFirst(), c.shownFirst) << c.name;
    }

    // Every free slice of the window, in order.
    CBlockBuffer base(16, 0, 1000, fs::kBlockFree);
    ASSERT_TRUE(base.AllocateAt(110, 10));
    CWindowedBlockBuffer window(&base, 100, 50);
    std::vector<std::pair<int64_t, int64_t>> shown;
    for (auto e = window.Enumerate(fs::kBlockFree); e->IsValid(); e->Next()) {
        shown.emplace_back(e->GetFirst(), e->GetCount());
    }
    EXPECT_EQ(shown, (std::vector<std::pair<int64_t, int64_t>>{{0, 10}, {20, 30}}));
}

class CCountedOwner : public vorx::CInterface_Impl<vorx::IInterface, 20001> {};

TEST(BlockBufferStream, ReadsItsRangeInOrder) {
    CBlockBuffer base(2048, 0, 100, fs::kBlockFree);
    const auto data = pattern(20, 2048, 3);
    base.Write(5, data.data(), 20);
    auto stream = CBlockBufferStream::Create(&base, 10, 10, nullptr);

    EXPECT_EQ(stream->GetBlockSize(), 2048u);
    EXPECT_EQ(stream->GetBlockCount(), 10u);
    EXPECT_EQ(stream->GetSize(), 20480u);
    EXPECT_EQ(stream->GetLimit(), ~uint64_t{0});
    EXPECT_FALSE(stream->IsAtEnd());

    std::vector<uint8_t> got(15 * 2048, 0xEE);
    EXPECT_EQ(stream->Read(got.data(), 4), 4u * 2048);
    EXPECT_EQ(stream->GetPosition(), 4u);
    EXPECT_EQ(stream->GetBytePosition(), 4u * 2048);
    EXPECT_EQ(stream->Read(got.data() + 4 * 2048, 11), 6u * 2048);
    EXPECT_TRUE(stream->IsAtEnd());
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 10 * 2048),
              std::vector<uint8_t>(data.begin() + 5 * 2048, data.begin() + 15 * 2048));
    EXPECT_EQ(got[10 * 2048], 0xEE);
    EXPECT_EQ(stream->Read(got.data(), 1), 0u);

    EXPECT_TRUE(stream->Rewind());
    EXPECT_EQ(stream->Read(got.data(), 15), 20480u);
    EXPECT_TRUE(stream->IsAtEnd());

    EXPECT_TRUE(stream->Rewind());
    EXPECT_FALSE(stream->Skip(11));
    EXPECT_EQ(stream->GetPosition(), 0u);
    EXPECT_TRUE(stream->Skip(3));
    EXPECT_EQ(stream->Read(got.data(), 1), 2048u);
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 2048),
              std::vector<uint8_t>(data.begin() + 8 * 2048, data.begin() + 9 * 2048));
    EXPECT_TRUE(stream->Skip(6));
    EXPECT_TRUE(stream->IsAtEnd());
    EXPECT_FALSE(stream->Skip(1));
    EXPECT_FALSE(stream->GetStateFlag());
}

TEST(BlockBufferStream, AnswersItsInterfaceAndHoldsItsOwner) {
    CBlockBuffer base(2048, 0, 100, fs::kBlockFree);
    auto owner = vorx::Ref<CCountedOwner>::adopt(new CCountedOwner);
    {
        auto stream = CBlockBufferStream::Create(&base, 0, 1, owner.get());
        EXPECT_EQ(owner->refCount(), 2);
        auto asBlocks = vorx::query<vorx::IBlockReadStream>(stream.get(), vorx::kIdBlockReadStream);
        EXPECT_EQ(asBlocks.get(), stream.get());
        EXPECT_TRUE(vorx::query<vorx::IInterface>(stream.get(), vorx::kIdInterface));
        EXPECT_FALSE(vorx::query<vorx::IReadStream>(stream.get(), vorx::kIdReadStream));
        EXPECT_EQ(stream->refCount(), 2);
    }
    EXPECT_EQ(owner->refCount(), 1);
}

TEST(BlockBufferStream, WithoutAnOwnerKeepsTheEnginesSinkAlive) {
    CBlockBuffer base(2048, 0, 100, fs::kBlockFree);
    auto manager = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    SetLegacyManager(manager.get());
    const auto sink = vorx::recordingSinkOf(manager.get());
    const int32_t before = sink->refCount();
    {
        auto stream = CBlockBufferStream::Create(&base, 0, 1, nullptr);
        EXPECT_EQ(sink->refCount(), before + 1);
    }
    EXPECT_EQ(sink->refCount(), before);
    SetLegacyManager(nullptr);
}

}  // namespace
