// A spanning part asks for its image's estimate (a walk of its tree) only when the items added
// since the last one could have brought it near the capacity, and decides each item as a fresh
// estimate would.
#include <gtest/gtest.h>

#include <cstdint>

#include "kelvad/datadisc/PartEstimate.h"
#include "vorx/Objects.h"

namespace {

using datadisc::CPartImageEstimate;

// A part whose estimate is the bytes the test gives it, counting how often it is asked.
class CCountingPartCreator final
    : public vorx::CInterface_Impl<vorx::IDiscImageCreator, vorx::kIdDiscImageCreator> {
public:
    bool IsCompatible(vorx::IInterface*) override { return true; }
    bool SetProject(vorx::IInterface*) override { return true; }
    vorx::IInterface* GetProject() override { return nullptr; }
    std::int64_t GetEstimatedSize() override {
        ++asked;
        return bytes;
    }
    std::int64_t GetSizeSectors() override { return (bytes + 2047) / 2048; }
    std::int64_t ConvertBlocksToBytes(std::int64_t blocks) override { return blocks * 2048; }
    bool CanWriteOnto(vorx::IInterface*) override { return true; }
    vorx::IMediumRequirements* GetRequirements() override { return nullptr; }
    vorx::ISessionedDiscImage* CreateDiscImage(const vorx::DiscImageTarget&) override {
        return nullptr;
    }

    std::int64_t bytes = 0;
    int asked = 0;
};

TEST(PartImageEstimate, DecidesAsAFreshEstimateAskingOnlyNearTheCapacity) {
    constexpr std::int64_t kCapacity = 60ll << 20;
    constexpr std::int64_t kMargin = 20000;
    constexpr int kItems = 6000;
    // What an added file adds to the image beside its data: nothing, some records, the most
    // the bound allows; every fifth item comes with a folder made for it.
    for (const std::int64_t records :
         {std::int64_t{0}, std::int64_t{3 * 2048}, CPartImageEstimate::kFileBlocks * 2048}) {
        SCOPED_TRACE(records);
        const auto part = vorx::Ref<CCountingPartCreator>::adopt(new CCountingPartCreator);
        part->bytes = 40 * 2048;
        CPartImageEstimate estimate(*part);
        int placed = 0;
        for (int i = 0; i < kItems; ++i) {
            const std::int64_t size = 1 + (i * 7919) % 40000;
            const bool folder = i % 5 == 0;
            const bool fresh = part->bytes + size + kMargin <= kCapacity;
            ASSERT_EQ(estimate.fits(size + kMargin, kCapacity), fresh) << "item " << i;
            if (fresh) {
                part->bytes += (size + 2047) / 2048 * 2048 + records +
                               (folder ? CPartImageEstimate::kFolderBlocks * 2048 : 0);
                estimate.added(true, size, folder ? 1 : 0);
                ++placed;
            }
        }
        EXPECT_LE(part->bytes, kCapacity);
        EXPECT_GT(placed, 1000);
        EXPECT_LT(part->asked, 200) << "of " << kItems << " items";
    }
}

}  // namespace
