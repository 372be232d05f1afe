/*
 * Checks drives, discs and write speeds through the C interface, with fake drives in place of
 * hardware. The tests get their handles from the helpers drive() and disc() or wrap them in
 * Handle, then compare the engine's answers with what the fakes are known to hold. Where an error
 * code is checked, it is read right after the failing call, because a later failure on the thread
 * would replace it. The speed test also needs a project with a destination disc.
 */
#include <cmath>
#include <string>
#include <vector>

#include "pelk2/tests/PelkTestSupport.h"

// Drives and discs of the engine over the fake drives: names, paths, media, capacities, the
// components and the top-level listing of a data disc.

namespace {

using namespace pelktest;
using pelk2::testsupport::FakeSlot;

// The 64-bit operand keeps the product from overflowing a 32-bit int: 2298496 * 2048 is
// 4707319808.
constexpr int64_t kDvdMinusRBytes = int64_t{2298496} * 2048;
// This gives 4700372992, about 7 MB less than the value above, so an exact comparison tells the
// two media apart.
constexpr int64_t kDvdPlusRBytes = int64_t{2295104} * 2048;

TEST_F(PelkTest, EnumerationNamesEveryFakeDriveWithItsPath) {
    ASSERT_EQ(PELK_GetDriveCount(m_instance.get()), pelk2::testsupport::kSlotCount);
    for (int slot = 0; slot < pelk2::testsupport::kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const Handle opened = drive(FakeSlot(slot));
        ASSERT_TRUE(opened);
        EXPECT_EQ(narrow(PELK_DriveGetNameW(opened.get())),
                  std::string("TARNWELL ") + CFakeDriveSet::product(FakeSlot(slot)));
        EXPECT_EQ(narrow(PELK_DriveGetPathW(opened.get())), CFakeDriveSet::path(FakeSlot(slot)));
    }
    // Valid indexes run from 0 to kSlotCount - 1, so kSlotCount is the first one refused.
    EXPECT_FALSE(Handle(PELK_OpenDrive(m_instance.get(), pelk2::testsupport::kSlotCount)));
    EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_INVALID_PARAM);
    EXPECT_FALSE(Handle(PELK_OpenDrive(m_instance.get(), -1)));
}

TEST_F(PelkTest, AnEnumerationAgainSeesTheSameDrives) {
    // Enumerating again must replace the list; appending to it would double the count.
    ASSERT_EQ(PELK_EnumerateDrives(m_instance.get()), 1);
    EXPECT_EQ(PELK_GetDriveCount(m_instance.get()), pelk2::testsupport::kSlotCount);
    // A second instance starts at 0 although the first has its drives, so the list must belong to
    // the instance.
    const Handle second(PELK_Create(PELK_API_VERSION));
    EXPECT_EQ(PELK_GetDriveCount(second.get()), 0) << "nothing before its own enumeration";
    ASSERT_EQ(PELK_EnumerateDrives(second.get()), 1);
    EXPECT_EQ(PELK_GetDriveCount(second.get()), pelk2::testsupport::kSlotCount);
}

// One row of expectations; a capacity of 0 or less means that only a range is checked.
struct MediumCase {
    FakeSlot slot;
    int medium;
    bool empty;
    int64_t capacity;
    std::vector<int> components;
    std::string title;
};

TEST_F(PelkTest, MediaAnswerTypeEmptinessCapacityAndComponents) {
    const MediumCase cases[] = {
        {pelk2::testsupport::kBlankDvdR, PELK_MEDIUM_DVD_R, true, kDvdMinusRBytes, {}, ""},
        {pelk2::testsupport::kDvdPlusRwWithData,
         PELK_MEDIUM_DVD_PLUS_RW,
         false,
         kDvdPlusRBytes,
         {PELK_COMPONENT_DATA},
         "PELKDATA"},
        {pelk2::testsupport::kBlankCdR, PELK_MEDIUM_CD_R, true, -1, {}, ""},
    };
    for (const MediumCase& c : cases) {
        SCOPED_TRACE(c.slot);
        const Handle opened = disc(c.slot);
        ASSERT_TRUE(opened) << PELK_GetLastError();
        EXPECT_EQ(PELK_DiscGetMediumType(opened.get()), c.medium);
        EXPECT_EQ(PELK_DiscIsEmpty(opened.get()), c.empty ? 1 : 0);
        const int64_t capacity = PELK_DiscGetCapacityBytes(opened.get());
        if (c.capacity > 0) {
            EXPECT_EQ(capacity, c.capacity);
        } else {
            // The CD row holds -1, so its capacity need only lie strictly between 600 and 800
            // million bytes.
            EXPECT_GT(capacity, 600'000'000);
            EXPECT_LT(capacity, 800'000'000);
        }
        std::vector<int> components;
        for (int i = 0; i < PELK_DiscGetComponentCount(opened.get()); ++i) {
            components.push_back(PELK_DiscGetComponentType(opened.get(), i));
        }
        // Compares number and order as well as types; a blank disc must list no component at all.
        EXPECT_EQ(components, c.components);
        EXPECT_EQ(narrow(PELK_DiscDataGetTitleW(opened.get())), c.title);
        const double used = PELK_DiscGetUsedSpaceFraction(opened.get());
        if (c.empty) {
            EXPECT_EQ(used, 0.0);
        } else {
            // The file system's blocks of the whole medium: a few dozen.
            EXPECT_GT(used, 0.0);
            // The fraction times the capacity gives bytes again. For 4700372992 bytes, the limit
            // of 1000000 allows about 488 blocks of 2048 bytes, a fraction near 0.0002.
            EXPECT_LT(used * static_cast<double>(capacity), 1'000'000.0);
        }
        EXPECT_EQ(PELK_DiscDataGetMaxTitleLength(opened.get()), 16);
    }
}

TEST_F(PelkTest, TheTrayOpensAndClosesThroughTheEngine) {
    const Handle opened = drive(pelk2::testsupport::kBlankDvdR);
    // Held by reference, so the checks see the state of the fake drive itself and not of a copy.
    auto& fake = m_drives->drive(pelk2::testsupport::kBlankDvdR);
    ASSERT_EQ(PELK_DriveOpenTray(opened.get()), 1);
    EXPECT_TRUE(fake.trayOpen());
    ASSERT_EQ(PELK_DriveCloseTray(opened.get()), 1);
    EXPECT_FALSE(fake.trayOpen());
    // The disc must still open after the tray has gone out and in.
    EXPECT_TRUE(Handle(PELK_DriveOpenDisc(opened.get())));
}

TEST_F(PelkTest, AnEmptyDriveHasNoDisc) {
    const Handle opened = drive(pelk2::testsupport::kEmptyDrive);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(Handle(PELK_DriveOpenDisc(opened.get())));
    EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_NO_DISC_IN_DRIVE);
}

TEST_F(PelkTest, TopLevelListingOfADataDisc) {
    const Handle opened = disc(pelk2::testsupport::kDvdPlusRwWithData);
    ASSERT_TRUE(opened);
    // A null folder must list the root.
    const Handle cursor(PELK_DiscDataCreateCursorW(opened.get(), nullptr));
    ASSERT_TRUE(cursor) << PELK_GetLastError();
    EXPECT_EQ(PELK_DataCursorGetNameW(cursor.get()), nullptr) << "before the first entry";
    EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_NOT_PREPARED);
    struct Entry {
        std::string name;
        bool folder;
        int64_t size;
        // Lets whole entries be compared in one check below.
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;
    while (PELK_DataCursorNext(cursor.get()) == 1) {
        entries.push_back({narrow(PELK_DataCursorGetNameW(cursor.get())),
                           PELK_DataCursorIsFolder(cursor.get()) == 1,
                           PELK_DataCursorGetSize(cursor.get())});
    }
    // A wrong count ends the test here, since the next lines index entries 0 and 1.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (Entry{"A", true, 0}));
    EXPECT_EQ(entries[1], (Entry{"b.txt", false, 10}));
    EXPECT_EQ(PELK_DataCursorNext(cursor.get()), 0) << "stays past the end";

    const Handle blank = disc(pelk2::testsupport::kBlankDvdR);
    // A blank disc can be opened but not listed: the cursor fails for lack of a data component,
    // not of a disc.
    EXPECT_FALSE(Handle(PELK_DiscDataCreateCursorW(blank.get(), nullptr)));
    EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_NO_DATA_COMPONENT);
}

TEST_F(PelkTest, WriteSpeedsAreMultiplesOfTheMediumsRateEndedByZero) {
    const Handle target = disc(pelk2::testsupport::kBlankDvdR);
    const Handle project(PELK_CreateDataProject(m_instance.get()));
    EXPECT_EQ(PELK_ProjectGetWriteSpeedList(project.get(), 1), nullptr);
    EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_NO_DEST_DISC);
    ASSERT_EQ(PELK_ProjectSetDestDisc(project.get(), target.get()), 1);
    const double* speeds = PELK_ProjectGetWriteSpeedList(project.get(), 1);
    ASSERT_NE(speeds, nullptr);
    std::vector<double> list;
    // Walks up to the closing 0.0 and copies the numbers, since the engine keeps its list only
    // until the next call.
    for (; *speeds != 0.0; ++speeds) {
        list.push_back(*speeds);
    }
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(list.empty());
    for (double speed : list) {
        EXPECT_GE(speed, 1.0);
        EXPECT_LE(speed, 24.0);
        // Rounds to one decimal: 2.4 passes, while 2.45 becomes 2.5 and misses by 0.05. The
        // tolerance only absorbs floating-point error.
        EXPECT_NEAR(speed, std::round(speed * 10) / 10, 1e-9) << "a whole-tenth multiple of 1x";
    }
}

}  // namespace
