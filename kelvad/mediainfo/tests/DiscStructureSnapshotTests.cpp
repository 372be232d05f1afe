// The disc structure snapshot from media as the engine describes them, and the snapshot and
// the medium panel over the engine's simulated drives.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "kelvad/engine/EngineServices.h"
#include "kelvad/mediainfo/DiscStructureSnapshot.h"
#include "kelvad/mediainfo/MediaInfoModel.h"
#include "kelvad/mediainfo/tests/MediaInfoTestSupport.h"
#include "kelvad/mediainfo/tests/TestMedium.h"
#include "pelk2/testsupport/FakeDriveSet.h"
#include "vanto/core/String.h"
#include "vorx/engine/EngineManager.h"

namespace {

using vorx::Ref;

// Lends the pointer without adding a reference, so the Ref passed in must outlive each use of the
// result.
vorx::IInterface* objectOf(const Ref<mediatest::CTestMedium>& medium) {
    return static_cast<vorx::IDisc*>(medium.get());
}

// One fill is checked from three sides: the totals, the tracks grouped by session, and the flat
// list of all tracks.
TEST(DiscStructureSnapshot, TracksAreListedPerSessionAndForTheWholeMedium) {
    mediatest::SMediumFacts facts;
    facts.discType = 1;
    facts.blank = false;
    facts.finalized = true;
    facts.recordedBlocks = 2100;
    // Each inner list is a session and each number a track length in blocks. The six lengths add
    // up to the 2100 recorded blocks.
    facts.sessions = {{100, 200, 300}, {400, 500, 600}};
    const auto medium = mediatest::makeMedium(facts);
    CDiscStructureSnapshot snapshot;
    snapshot.Fill(objectOf(medium));
    EXPECT_TRUE(snapshot.valid);
    EXPECT_FALSE(snapshot.blank);
    EXPECT_TRUE(snapshot.multisession);
    EXPECT_TRUE(snapshot.finalized);
    EXPECT_EQ(snapshot.blockCount, 2100);
    EXPECT_EQ(snapshot.sessionCount, 2);
    EXPECT_EQ(snapshot.trackCount, 6);
    ASSERT_EQ(snapshot.tracks.size(), 6u);
    ASSERT_EQ(snapshot.sessions.size(), 2u);
    EXPECT_EQ(snapshot.sessions[0].tracks.size(), 3u);
    EXPECT_EQ(snapshot.sessions[1].tracks.size(), 3u);
    EXPECT_TRUE(snapshot.sessions[1].valid);
    // The second session starts after 100 + 200 + 300 = 600 blocks and is 400 + 500 + 600 = 1500
    // blocks long.
    EXPECT_EQ(snapshot.sessions[1].start, 600);
    EXPECT_EQ(snapshot.sessions[1].length, 1500);
    std::vector<std::int64_t> starts;
    for (const STrackSnapshot& track : snapshot.tracks) {
        starts.push_back(track.start);
    }
    // Each start is the sum of the lengths before it and runs on across the session border: track
    // 4 starts at 600 and track 5 at 600 + 400 = 1000.
    EXPECT_EQ(starts, (std::vector<std::int64_t>{0, 100, 300, 600, 1000, 1500}));
    // Track 4 starts at block 600 + 150: 00:10:00.
    EXPECT_EQ(snapshot.tracks[3].startMinutes, 0);
    // There are 75 frames to a second, so 750 blocks make 10 seconds and no frames left over.
    EXPECT_EQ(snapshot.tracks[3].startSeconds, 10);
    EXPECT_EQ(snapshot.tracks[3].startFrames, 0);
    // Track 6 is 600 blocks long, and 600 / 75 = 8 seconds. A length gets no 150 block offset,
    // unlike a start.
    EXPECT_EQ(snapshot.tracks[5].lengthSeconds, 8);
    EXPECT_EQ(snapshot.layerValues, (std::vector<std::int64_t>{facts.capacityBlocks}));
    EXPECT_EQ(vanto::String::copyOf(snapshot.text.c_str()).toStdString(), "CD-R");
}

// The same snapshot is filled twice, because the point is what a second fill does with the lists
// and counts of the first.
TEST(DiscStructureSnapshot, NoObjectLeavesNothingOfTheMediumBefore) {
    mediatest::SMediumFacts facts;
    facts.blank = false;
    facts.layers = 2;
    facts.sessions = {{10, 20}};
    const auto medium = mediatest::makeMedium(facts);
    CDiscStructureSnapshot snapshot;
    snapshot.Fill(objectOf(medium));
    // Makes sure the first fill left something behind; without it the empty checks below would
    // prove nothing.
    ASSERT_EQ(snapshot.tracks.size(), 2u);
    ASSERT_EQ(snapshot.layerValues.size(), 2u);
    snapshot.Fill(nullptr);
    EXPECT_FALSE(snapshot.valid);
    EXPECT_TRUE(snapshot.layerValues.empty());
    EXPECT_TRUE(snapshot.sessions.empty());
    EXPECT_TRUE(snapshot.tracks.empty());
    EXPECT_EQ(snapshot.layerCount, 0);
    EXPECT_EQ(snapshot.sessionCount, 0);
    EXPECT_EQ(snapshot.trackCount, 0);
}

// The engine over the simulated drives: a blank DVD-R, a DVD+RW with data, a blank CD-R and an
// empty drive that the tests fill with the medium they need.
class SimulatedMedia : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the simulated drives exist
    // before the manager is created and outlast the fixture's reference to it.
    pelk2::testsupport::CFakeDriveSet drives;
    Ref<vorx::engine::CEngineManager> manager =
        Ref<vorx::engine::CEngineManager>::adopt(vorx::engine::CEngineManager::create());
    mediatest::SPanelWorld world;

    // The destructor body runs before any member is destroyed, so the legacy manager is unset
    // while manager, drives and world are still there.
    ~SimulatedMedia() override { SetLegacyManager(nullptr); }

    // Adopts both pointers the engine hands out, so the drive is released on return and the medium
    // when the caller drops it. An empty Ref stands for no drive as well as no medium; the read
    // error is not passed on.
    Ref<vorx::IMedium> mediumIn(pelk2::testsupport::FakeSlot slot) {
        const auto drive = Ref<vorx::IDrive>::adopt(manager->GetDrive(slot));
        int32_t readError = 0;
        return drive ? Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError))
                     : Ref<vorx::IMedium>();
    }
    // Takes the unit attention a freshly inserted disc raises.
    static void settle(platform::scsi::fake::CFakeMmcDrive& drive) {
        platform::scsi::ScsiRequest request;
        request.cdb = {0, 0, 0, 0, 0, 0};
        platform::scsi::ScsiResult result;
        // The result is dropped on purpose: the command is sent only so that the pending unit
        // attention is reported here and not to the engine's first command.
        drive.execute(request, result);
    }
};

TEST_F(SimulatedMedia, SnapshotsAndPanelLinesOfTheEnginesMedia) {
    using platform::scsi::fake::FakeDisc;
    using platform::scsi::fake::Profile;
    struct Case {
        const char* name;
        // The slot's own medium, or the disc put into the empty drive.
        pelk2::testsupport::FakeSlot slot;
        std::optional<FakeDisc> disc;
        // Used only together with disc; a case that takes the slot's own medium leaves the drive's
        // profiles alone.
        std::vector<Profile> profiles;
        bool blank;
        const char* discTypeLine;
        int speeds;  // 1 listed, 0 not, -1 either
    };
    const std::vector<Profile> cdDrive = {Profile::cdRom, Profile::cdR, Profile::cdRw};
    const Case cases[] = {
        {"blank CD-R", pelk2::testsupport::kBlankCdR, std::nullopt, {}, true, "Disc type: CD-R", 1},
        {"written CD-R", pelk2::testsupport::kEmptyDrive, FakeDisc::recorded(Profile::cdR, 3000),
         cdDrive, false, "Disc type: CD-R", -1},
        {"DVD+R DL",
         pelk2::testsupport::kEmptyDrive,
         FakeDisc::blank(Profile::dvdPlusRDualLayer),
         {Profile::cdRom, Profile::cdR, Profile::dvdRom, Profile::dvdPlusR,
          Profile::dvdPlusRDualLayer},
         true,
         "Disc type: DVD+R DL (Double Layer)",
         1},
        {"BD-R",
         pelk2::testsupport::kEmptyDrive,
         FakeDisc::blank(Profile::bdR),
         {Profile::cdRom, Profile::dvdRom, Profile::bdRom, Profile::bdR},
         true,
         "Disc type: BD-R",
         1},
    };
    // Three of the cases share the empty drive, so each sets its profiles again and puts its own
    // disc in place of the last one.
    for (const Case& c : cases) {
        if (c.disc) {
            auto& fake = drives.drive(c.slot);
            fake.setDriveProfiles(c.profiles);
            fake.insertDisc(*c.disc);
            // Has to follow insertDisc, since it is the insertion that raises the unit attention.
            settle(fake);
        }
        const Ref<vorx::IMedium> medium = mediumIn(c.slot);
        // A failed assertion ends the whole test, so the cases after this one would not run.
        ASSERT_TRUE(medium) << c.name;
        CDiscStructureSnapshot snapshot;
        snapshot.Fill(medium.get());
        EXPECT_TRUE(snapshot.valid) << c.name;
        EXPECT_EQ(snapshot.blank, c.blank) << c.name;
        // The lists and the counts are separate fields of the snapshot and must agree, for a blank
        // medium too.
        EXPECT_EQ(snapshot.sessions.size(), static_cast<size_t>(snapshot.sessionCount)) << c.name;
        EXPECT_EQ(snapshot.tracks.size(), static_cast<size_t>(snapshot.trackCount)) << c.name;
        if (!c.blank) {
            // Guards the front() calls below. The recorded disc was made with 3000 blocks, which
            // must come back both as the first track's length and as the medium's block count.
            ASSERT_FALSE(snapshot.tracks.empty()) << c.name;
            EXPECT_TRUE(snapshot.tracks.front().data) << c.name;
            EXPECT_EQ(snapshot.tracks.front().length, 3000) << c.name;
            EXPECT_EQ(snapshot.blockCount, 3000) << c.name;
        }

        kelvat::CMediaInfoModel panel;
        panel.SetMode(kelvat::kMediaInfoModeLines);
        // The purpose decides whether write speeds are listed at all; with 0 they are, which the
        // speeds column of the cases relies on.
        panel.SetInsertPurpose(0);
        panel.UpdateFromMedium(medium.get(), true);
        const auto items = panel.PaintItems();
        // Item 0 is the heading, item 1 the line with a single space and item 2 the disc type, so
        // three items are needed before items[2] may be read.
        ASSERT_GE(items.size(), 3u) << c.name;
        EXPECT_EQ(vanto::String::copyOf(items[2].text.c_str()).toStdString(), c.discTypeLine)
            << c.name;
        const std::string speeds =
            vanto::String::copyOf(panel.GetWriteSpeedLine().c_str()).toStdString();
        if (c.speeds >= 0) {
            // Searching backwards from position 0 matches only at the start of the text, so both
            // "Write speed:" and "Write speeds:" count as listed.
            EXPECT_EQ(speeds.rfind("Write speed", 0) == 0, c.speeds == 1)
                << c.name << ": " << speeds;
        }
    }
}

// Both discs are blank BD-R media in the same drive and differ only in the maker, so the logo, the
// note and the link can come from nothing else.
TEST_F(SimulatedMedia, TheEngineTellsAnMDiscByItsMakerAndThePanelKeepsItsNote) {
    using platform::scsi::fake::FakeDisc;
    using platform::scsi::fake::Profile;
    auto& fake = drives.drive(pelk2::testsupport::kEmptyDrive);
    fake.setDriveProfiles({Profile::cdRom, Profile::dvdRom, Profile::bdRom, Profile::bdR});
    for (const bool mDisc : {false, true}) {
        // Set before the disc goes in and the medium is fetched, so the engine reads this round's
        // maker.
        fake.setMediumMaker(mDisc ? "MILLEN" : "");
        fake.insertDisc(FakeDisc::blank(Profile::bdR));
        settle(fake);
        const Ref<vorx::IMedium> medium = mediumIn(pelk2::testsupport::kEmptyDrive);
        ASSERT_TRUE(medium);
        const auto disc = vorx::query<vorx::IDisc>(medium.get(), vorx::kIdDisc);
        ASSERT_TRUE(disc);
        EXPECT_EQ(disc->IsMDisc(), mDisc);

        kelvat::CMediaInfoModel panel;
        panel.SetMode(kelvat::kMediaInfoModePicture);
        // Without a note control the model gives no link, even for an M-Disc.
        panel.SetHasBuddy(true);
        // The second update gets the same medium again and must not drop the logo, note and link
        // that the first one set.
        for (int round = 1; round <= 2; ++round) {
            panel.UpdateFromMedium(medium.get(), true);
            EXPECT_EQ(panel.GetPictureName(), mDisc ? u"mdisc_logo" : u"medium_bd-r") << round;
            EXPECT_EQ(panel.Note().text.empty(), !mDisc) << round;
            EXPECT_EQ(panel.Link().empty(), !mDisc) << round;
        }
        // Empties the drive so that the next round starts without the old disc.
        fake.removeDisc();
    }
}

}  // namespace
