/*
 * Checks what the engine reports about a disc in a simulated drive: type, state and capacities,
 * sessions and tracks, write speeds, file systems, identity and the medium record. A test
 * describes a FakeDisc, attaches a drive holding it and asks that drive for one of the disc's
 * faces, so the expected figures follow from how the fake was built. The file system test has
 * genisoimage build a real image and copies it onto the fake disc, so that program must be
 * installed. Tests about a swapped or removed disc change m_fake while they still hold objects
 * obtained earlier.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorx/EntryPoints.h"
#include "vorx/WriteSpeedDescriptor.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/tests/FakeDriveFixture.h"

using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using vorx::Ref;

namespace {

// Adds to the drive fixture a shortcut to the disc's info face and the two steps that turn a
// directory tree into a recorded disc: makeImage yields the bytes, driveWithImage puts them in a
// drive.
class DiscTest : public FakeDriveFixture {
protected:
    // The disc's info face, read now.
    Ref<vorx::IDiscInfo> infoOf(vorx::IDrive* drive) {
        return discOf<vorx::IDiscInfo>(drive, vorx::kIdDiscInfo);
    }
    // Builds an ISO image of a small tree with genisoimage and the extra options.
    std::vector<uint8_t> makeImage(const std::string& options) {
        // The tree covers a name with a space, a long name, a file of 5000 bytes that spans three
        // blocks, and a 2048-byte boot.img. The -b option of genisoimage takes its path relative
        // to this tree, so the boot file has to lie at its top.
        const auto tree = m_folder / "tree";
        std::filesystem::create_directories(tree / "Sub folder");
        std::ofstream(tree / "readme.txt") << "hello";
        std::ofstream(tree / "Sub folder" / "a long file name.dat") << std::string(5000, 'x');
        std::ofstream(tree / "boot.img") << std::string(2048, 'b');
        const auto image = m_folder / "image.iso";
        // The paths stand in single quotes because the shell splits the command; the options are
        // left unquoted so that they split into separate arguments.
        const std::string command = "genisoimage -quiet -V TEST " + options + " -o '" +
                                    image.string() + "' '" + tree.string() + "' 2>/dev/null";
        // An ASSERT would not compile here, as it returns without a value and this function
        // returns a vector. After a failure the code therefore runs on, and an image that cannot
        // be opened reads as an empty vector.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(image, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A finished DVD+R holding the image.
    Ref<vorx::IDrive> driveWithImage(const std::vector<uint8_t>& image) {
        // The disc is sized before its content is written, in whole 2048-byte blocks; the division
        // would drop a partial block at the end.
        const auto blocks = static_cast<uint32_t>(image.size() / 2048);
        const Ref<vorx::IDrive> drive = attachDrive(FakeDisc::recorded(Profile::dvdPlusR, blocks));
        m_fake.writeBlocks(0, image);
        return drive;
    }
};

// One medium and the answers expected for it. A blockCount of -1 means that the number of blocks
// is not checked, and someFreeBlocks asks only whether any are free, not how many.
struct MediumCase {
    const char* name;
    FakeDisc disc;
    int32_t discType;
    bool empty;
    bool finalized;
    bool multisession;
    bool wholeCapacity;
    bool writable;
    int32_t sessions;
    int64_t blockCount;
    bool someFreeBlocks;
};

// A CD-R with 1000 recorded blocks that can still take another session. The next track starts at
// block 12,400, so the 11,400 blocks in between belong to neither the recorded data nor the free
// space.
FakeDisc appendableCdR() {
    FakeDisc disc = FakeDisc::recorded(Profile::cdR, 1000);
    disc.status = DiscStatus::appendable;
    disc.nextTrackStart = 1000 + 11400;
    return disc;
}

// Runs the same questions over seven media and then repeats the disc type through the IDisc and
// IMedium faces, which have to agree with the info face.
TEST_F(DiscTest, MediumFactsOfBlankWrittenAndClosedMedia) {
    const MediumCase cases[] = {
        {"blank CD-R", FakeDisc::blank(Profile::cdR), 1, true, false, false, true, true, 0, 0,
         true},
        {"appendable CD-R", appendableCdR(), 1, false, false, true, false, true, 1, 1000, true},
        {"closed DVD+R", FakeDisc::recorded(Profile::dvdPlusR, 5000), 6, false, true, false, false,
         false, 1, 5000, false},
        {"blank BD-R", FakeDisc::blank(Profile::bdR), 14, true, false, false, true, true, 0, 0,
         true},
        {"DVD+RW", FakeDisc::blank(Profile::dvdPlusRw), 8, false, true, false, true, true, 1, -1,
         true},
        // Written from its start once erased, over its type's capacity.
        {"closed CD-RW", FakeDisc::recorded(Profile::cdRw, 3000), 2, false, true, false, true, true,
         1, 3000, false},
        {"pressed audio CD", FakeDisc::audioCd({3000, 4500}), 0, false, true, false, false, false,
         1, 7500, false},
    };
    for (const MediumCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once before the body and TearDown once after it, so calling
        // them in this order keeps the pairs balanced and gives each case a new fixture. The
        // references taken in the loop are released at the end of its pass, before the next
        // TearDown.
        TearDown();
        SetUp();
        const Ref<vorx::IDrive> drive = attachDrive(c.disc);
        const Ref<vorx::IDiscInfo> info = infoOf(drive.get());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetDiscType(), c.discType);
        EXPECT_EQ(info->IsEmpty(), c.empty);
        EXPECT_EQ(info->IsFinalized(), c.finalized);
        EXPECT_EQ(info->IsMultisession(), c.multisession);
        EXPECT_EQ(info->UsesWholeCapacity(), c.wholeCapacity);
        EXPECT_EQ(info->GetSessionCount(), c.sessions);
        // The DVD+RW case passes -1 here: it counts as one finalized session, yet its whole
        // capacity can be written again.
        if (c.blockCount >= 0) {
            EXPECT_EQ(info->GetBlockCount(), c.blockCount);
        }
        EXPECT_EQ(info->GetFreeCapacity() > 0, c.someFreeBlocks);
        EXPECT_GE(info->GetTotalCapacity(), info->GetBlockCount());
        // Comparing the two flags for inequality demands that exactly one holds: either the disc
        // gives a capacity of its own, or the capacity of its type is used.
        if (c.wholeCapacity) {
            EXPECT_NE(info->GetCapacity() > 0, info->UsesTypeCapacity());
        } else {
            // Where the whole capacity is not open for writing, it is the recorded blocks plus the
            // free ones. The audio CD has 7500 blocks and none free, so its capacity is 7500.
            EXPECT_EQ(info->GetCapacity(), info->GetBlockCount() + info->GetFreeCapacity());
        }
        const auto disc = vorx::query<vorx::IDisc>(info.get(), vorx::kIdDisc);
        ASSERT_TRUE(disc);
        EXPECT_EQ(disc->GetDiscType(), c.discType);
        const auto status = Ref<vorx::IDiscStatus>::adopt(disc->GetStatus());
        EXPECT_EQ(status->IsWritable(), c.writable);
        const auto medium = vorx::query<vorx::IMedium>(info.get(), vorx::kIdMedium);
        ASSERT_TRUE(medium);
        EXPECT_EQ(medium->GetDiscType(), c.discType);
        EXPECT_FALSE(medium->HasChanged());
    }
}

TEST_F(DiscTest, SessionsAndTracksOfAnAudioCd) {
    const Ref<vorx::IDrive> drive = attachDrive(FakeDisc::audioCd({3000, 4500}));
    const Ref<vorx::IDiscInfo> info = infoOf(drive.get());
    ASSERT_TRUE(info);
    vorx::DiscSessionFacts session;
    ASSERT_TRUE(info->GetSession(0, &session));
    EXPECT_TRUE(session.valid);
    EXPECT_EQ(session.start, 0);
    // Both tracks lie in the one session, back to back: 3000 + 4500 = 7500 blocks.
    EXPECT_EQ(session.length, 7500);
    EXPECT_EQ(session.trackCount, 2);
    vorx::DiscTrackFacts track;
    // Session and track indexes count from zero, so this is the second track, and it starts where
    // the first one's 3000 blocks end.
    ASSERT_TRUE(info->GetTrack(0, 1, &track));
    EXPECT_TRUE(track.audio);
    EXPECT_FALSE(track.data);
    EXPECT_EQ(track.blockSize, 2352);
    EXPECT_EQ(track.start, 3000);
    EXPECT_EQ(track.length, 4500);
    // Block 3000 is 00:42:00 on the disc (150 frames of lead-in before block 0).
    EXPECT_EQ(track.startMsf[0], 0);
    // A CD second has 75 frames, so (3000 + 150) / 75 gives exactly 42 seconds with no frames left
    // over.
    EXPECT_EQ(track.startMsf[1], 42);
    EXPECT_EQ(track.startMsf[2], 0);
    // With two tracks and one session, index 2 and index 1 are each the first one past the end;
    // both calls must report failure.
    EXPECT_FALSE(info->GetTrack(0, 2, &track));
    EXPECT_FALSE(info->GetSession(1, &session));
    const auto disc = vorx::query<vorx::IDisc>(info.get(), vorx::kIdDisc);
    EXPECT_EQ(disc->GetHiddenTrackState(), 0);
    // An audio CD holds no file system.
    const auto systems = Ref<vorx::IEnum>::adopt(disc->EnumFilesystems());
    ASSERT_TRUE(systems);
    EXPECT_EQ(systems->GetCount(), 0);
}

TEST_F(DiscTest, WriteSpeedsRunFromSlowToFast) {
    const Ref<vorx::IDrive> drive = attachDrive(FakeDisc::blank(Profile::dvdPlusR));
    const Ref<vorx::IDiscInfo> info = infoOf(drive.get());
    ASSERT_TRUE(info);
    const auto speeds = Ref<vorx::IEnum>::adopt(info->GetWriteSpeeds());
    ASSERT_TRUE(speeds);
    std::vector<double> kbs;
    speeds->Reset();
    while (speeds->HasMore()) {
        // Next hands over a reference that adopt takes without counting it again. The static_cast
        // is right only because the id passed to Next names the same interface.
        auto speed = Ref<vorx::IWriteSpeedDescriptor>::adopt(
            static_cast<vorx::IWriteSpeedDescriptor*>(speeds->Next(vorx::kIdWriteSpeedDescriptor)));
        ASSERT_TRUE(speed);
        EXPECT_EQ(speed->GetDiscType(), 6);
        kbs.push_back(speed->GetSpeedKBs());
    }
    // A list with fewer than two speeds would pass the sort check without showing any order.
    ASSERT_GE(kbs.size(), 2u);
    EXPECT_TRUE(std::is_sorted(kbs.begin(), kbs.end()));
    // The sort check accepts equal neighbours, so this also rules out a list that repeats a single
    // speed.
    EXPECT_LT(kbs.front(), kbs.back());
}

// Each set of genisoimage options decides which file systems must be found: Joliet follows -J, UDF
// follows -udf and the boot record follows -b. The same facts are read twice, from the enumeration
// and from the file system view.
TEST_F(DiscTest, FileSystemsOfAWrittenDisc) {
    struct Case {
        const char* options;
        bool joliet;
        bool udf;
        bool boot;
    };
    const Case cases[] = {
        {"", false, false, false},
        {"-J -R", true, false, false},
        {"-J -udf -b boot.img -no-emul-boot", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        TearDown();
        SetUp();
        const Ref<vorx::IDrive> drive = driveWithImage(makeImage(c.options));
        const auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
        ASSERT_TRUE(disc);
        const auto systems = Ref<vorx::IEnum>::adopt(disc->EnumFilesystems());
        ASSERT_TRUE(systems);
        std::vector<int32_t> kinds;
        systems->Reset();
        while (systems->HasMore()) {
            auto descriptor =
                Ref<vorx::IFilesystemDescriptor>::adopt(static_cast<vorx::IFilesystemDescriptor*>(
                    systems->Next(vorx::kIdFilesystemDescriptor)));
            // Ends the test on a null descriptor, since the next lines call through it.
            ASSERT_TRUE(descriptor);
            EXPECT_EQ(descriptor->GetState(), 1);
            kinds.push_back(descriptor->GetKind());
        }
        const auto has = [&kinds](int32_t kind) {
            return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
        };
        // Plain ISO 9660 is expected in all three cases, because the other options add structures
        // beside it and do not replace it.
        EXPECT_TRUE(has(vorx::kFilesystemIso9660));
        EXPECT_EQ(has(vorx::kFilesystemJoliet), c.joliet);
        EXPECT_EQ(has(vorx::kFilesystemUdf), c.udf);
        EXPECT_FALSE(has(vorx::kFilesystemFat));

        auto view = Ref<vorx::IDiscFilesystemInfo>::adopt(static_cast<vorx::IDiscFilesystemInfo*>(
            disc->GetInfoObject(vorx::kInfoFilesystems, vorx::kIdDiscFilesystemInfo)));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->HasBootRecord(), c.boot);
        // The revision doubles as a presence flag: 102 for the image made with -udf, -1 where the
        // disc has no UDF.
        EXPECT_EQ(view->GetUdfRevision(), c.udf ? 102 : -1);
        EXPECT_TRUE(Ref<vorx::IFileSystemStatus>::adopt(view->GetStatus())->IsReadable());
    }
}

TEST_F(DiscTest, ABlankDiscHasNoFileSystemView) {
    const Ref<vorx::IDrive> drive = attachDrive(FakeDisc::blank(Profile::cdR));
    const auto medium = Ref<vorx::IMedium>::adopt(drive->GetMedium(nullptr));
    ASSERT_TRUE(medium);
    // Adopting the result even though null is expected means that an object returned by mistake is
    // released as well as reported.
    EXPECT_FALSE(Ref<vorx::IInterface>::adopt(
        medium->GetFileSystemView(vorx::kInfoFilesystems, vorx::kIdDiscFilesystemInfo)));
    // An id the disc does not answer gives nothing either.
    EXPECT_FALSE(
        Ref<vorx::IInterface>::adopt(medium->GetFileSystemView(vorx::kInfoFilesystems, 1)));
}

TEST_F(DiscTest, IdentityOfARecordableDvd) {
    const Ref<vorx::IDrive> drive = attachDrive(FakeDisc::blank(Profile::dvdPlusR));
    const auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
    ASSERT_TRUE(disc);
    auto identity = Ref<vorx::IDiscIdentity>::adopt(static_cast<vorx::IDiscIdentity*>(
        disc->GetInfoObject(vorx::kInfoIdentity, vorx::kIdDiscIdentity)));
    ASSERT_TRUE(identity);
    const std::string id = Ref<vorx::IString>::adopt(identity->GetManufacturerId())->GetText();
    const std::string media = Ref<vorx::IString>::adopt(identity->GetMediaId())->GetText();
    // Must hold for the prefix check that follows to mean anything, as an empty manufacturer id
    // would be a prefix of every media id.
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(media.substr(0, id.size()), id);
    EXPECT_GT(identity->GetFreeBlocks(), 0);

    // A pressed CD carries no identification.
    TearDown();
    SetUp();
    const Ref<vorx::IDrive> cd = attachDrive(FakeDisc::audioCd({1000}));
    const auto cdDisc = discOf<vorx::IDisc>(cd.get(), vorx::kIdDisc);
    EXPECT_FALSE(Ref<vorx::IInterface>::adopt(
        cdDisc->GetInfoObject(vorx::kInfoIdentity, vorx::kIdDiscIdentity)));
}

// Follows two separate states: whether the drive has to ask for the disc again, and whether a
// medium read earlier still matches the disc. A swap of the disc sets both, while a cleared cache
// sets only the first.
TEST_F(DiscTest, AChangedMediumIsNoticed) {
    const Ref<vorx::IDrive> drive = attachDrive(FakeDisc::blank(Profile::cdR));
    EXPECT_TRUE(drive->NeedsDiscRequest());
    // Starts at -1 so that the 0 expected below proves that GetMedium wrote to it.
    int32_t readError = -1;
    const auto medium = Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError));
    ASSERT_TRUE(medium);
    EXPECT_EQ(readError, 0);
    EXPECT_FALSE(drive->NeedsDiscRequest());
    EXPECT_FALSE(medium->HasChanged());
    EXPECT_FALSE(drive->IsDiscRewritable());
    // Another reader of the same disc leaves the medium read before as it is.
    Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError));
    EXPECT_FALSE(medium->HasChanged());

    m_fake.insertDisc(FakeDisc::blank(Profile::cdRw));
    EXPECT_TRUE(medium->HasChanged());
    EXPECT_TRUE(drive->NeedsDiscRequest());
    // Answered for the new CD-RW although no medium has been fetched since the swap, so the answer
    // must not come from what was read of the CD-R.
    EXPECT_TRUE(drive->IsDiscRewritable());

    // Clearing the engine's cache of the drive (given as the drive or as a disc read in it)
    // makes the next question read the disc again.
    const auto again = Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError));
    ASSERT_TRUE(again);
    EXPECT_FALSE(drive->NeedsDiscRequest());
    vorx::engine::install();
    // Passes the medium where the call further down passes the drive; either object must lead to
    // the same cache.
    VORX_ClearDiscCacheByDrive(again.get());
    EXPECT_TRUE(drive->NeedsDiscRequest());
    // The medium is dropped at once, as only the reading counts: it fills the cache again. Without
    // it the drive would still need a request from the first clearing, and the second clearing
    // would prove nothing.
    Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError));
    VORX_ClearDiscCacheByDrive(drive.get());
    EXPECT_TRUE(drive->NeedsDiscRequest());
    // The cleared cache is no change of the disc: what was read of it stays valid.
    EXPECT_FALSE(again->HasChanged());
    Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError));
    EXPECT_FALSE(again->HasChanged());

    m_fake.removeDisc();
    EXPECT_FALSE(Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError)));
}

TEST_F(DiscTest, TheMediumRecordDescribesTheDiscInTheDrive) {
    const Ref<vorx::IDrive> drive =
        attachDrive(FakeDisc::blank(Profile::cdRw), FakeDriveKind::cdWriter);
    const auto device = vorx::query<vorx::IDriveDevice>(drive.get(), vorx::kIdDriveDevice);
    // The record has a fixed layout and is read at named offsets; int32At looks at this buffer on
    // each call, so it sees the newest fill.
    uint8_t record[vorx::writecaps::kSize] = {};
    ASSERT_TRUE(device->FillMediumRecord(1, record, sizeof record));
    const auto int32At = [&record](uint32_t at) {
        // The lowest byte comes first: 02 00 00 00 reads as 2, and four bytes of FF read as -1.
        return static_cast<int32_t>(record[at] | record[at + 1] << 8 | record[at + 2] << 16 |
                                    record[at + 3] << 24);
    };
    EXPECT_EQ(int32At(vorx::writecaps::kDiscType), 2);
    EXPECT_EQ(record[vorx::writecaps::kWrites], 1);
    EXPECT_EQ(record[vorx::writecaps::kBlank], 1);
    EXPECT_EQ(record[vorx::writecaps::kRewritable], 1);
    EXPECT_GT(int32At(vorx::writecaps::kFreeBlocks), 0);
    // On a blank disc nothing is used yet, so the free blocks equal the capacity.
    EXPECT_EQ(int32At(vorx::writecaps::kFreeBlocks), int32At(vorx::writecaps::kCapacityBlocks));
    // Only kind 1 is known; a short buffer is refused.
    EXPECT_FALSE(device->FillMediumRecord(2, record, sizeof record));
    EXPECT_FALSE(device->FillMediumRecord(1, record, 20));

    m_fake.removeDisc();
    EXPECT_FALSE(device->FillMediumRecord(1, record, sizeof record));
    // The call returns false without a disc but still writes to the buffer: the type changes from
    // 2 to -1. A caller must not expect its old record to survive a failed call.
    EXPECT_EQ(int32At(vorx::writecaps::kDiscType), -1);
}

}  // namespace
