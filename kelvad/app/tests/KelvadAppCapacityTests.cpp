// What the capacity display asks the application: the medium in the chosen drive, its
// capacity through the data project's disc-image creator, the engine's writeable disc types
// and the disc group of a compilation's size.
#include <gtest/gtest.h>

#include "kelvad/app/tests/ShellWritingFixture.h"

namespace {

using namespace shellwriting;

TEST_F(ShellWriting, TheMediumInTheChosenDriveGivesItsTypeAndCapacity) {
    attachBlankDiscs();
    runInGui([&] {
        startDataProject(1, 1, {{"readme.txt", "a file"}});
        EXPECT_EQ(m_app->GetCurrentMediumType(), -1) << "no drive chosen";
        EXPECT_EQ(m_app->GetMediumCapacity(), 0);

        struct Case {
            std::int32_t recorder;
            std::int32_t discType;
        };
        // Recorder 0 holds the blank DVD+R, recorder 1 the blank CD-R.
        for (const Case c : {Case{0, 6}, Case{1, 1}}) {
            const auto drive = recorder(c.recorder);
            ASSERT_TRUE(drive);
            m_app->SetCurrentDrive(drive);
            EXPECT_EQ(m_app->GetCurrentMediumType(), c.discType) << c.recorder;
            // A blank disc takes what its type takes at most, in 2048-byte data blocks.
            const std::int64_t capacity = m_app->GetMediumCapacity();
            EXPECT_GT(capacity, 0) << c.recorder;
            EXPECT_EQ(capacity % 2048, 0) << c.recorder;
            EXPECT_LE(capacity, m_app->GetMaximumDiscCapacity(c.discType, -1)) << c.recorder;
            EXPECT_GT(capacity, m_app->GetMaximumDiscCapacity(c.discType, -1) * 9 / 10)
                << c.recorder;
        }
        m_app->SetCurrentDrive({});
        EXPECT_EQ(m_app->GetCurrentMediumType(), -1);
        EXPECT_EQ(m_app->GetMediumCapacity(), 0);
    });
}

TEST_F(ShellWriting, TheEngineTypesAndTheDiscGroupOfASize) {
    attachBlankDiscs();
    runInGui([&] {
        std::vector<std::int32_t> types;
        m_app->GetWriteableDiscTypes(types);
        // CD, DVD and Blu-ray types only, none that the engine cannot write.
        EXPECT_NE(std::find(types.begin(), types.end(), 1), types.end());
        EXPECT_NE(std::find(types.begin(), types.end(), 14), types.end());
        for (const std::int32_t type : {0, 3, 12, 13, 18}) {
            EXPECT_EQ(std::find(types.begin(), types.end(), type), types.end()) << type;
        }
        const std::int64_t dvd = m_app->GetMaximumDiscCapacity(5, -1);
        struct Case {
            std::int32_t discType;
            std::int64_t size;
            std::int32_t group;
        };
        // A Blu-ray group is the smallest layer count that holds the size.
        const Case cases[] = {
            {1, 700'000'000, 0},      {6, dvd, 1},
            {6, dvd + 1, 3},          {14, 25'000'000'000, 4},
            {14, 30'000'000'000, 5},  {14, 60'000'000'000, 6},
            {14, 110'000'000'000, 7}, {18, 1'000, -1},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(m_app->GetDiscGroupForSize(c.discType, c.size), c.group)
                << c.discType << " " << c.size;
        }
    });
}

}  // namespace
