// The car wizard's model: names, player summaries, the page flow, the volume tree and the
// persistent form of the wizard state.
#include <gtest/gtest.h>

#include <wx/xml/xml.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "cwz/data/KindNames.h"
#include "cwz/data/PlayerDatabase.h"
#include "cwz/data/Vocabulary.h"
#include "cwz/data/WizardData.h"
#include "cwz/data/tests/ModelSupport.h"

namespace cwz::data {
namespace {

TEST(KindNamesTest, NamesOfKindsCodecsAndPlaylists) {
    struct SCase {
        std::uint32_t kind;
        const char* name;
    };
    // Kind 3 is 1 | 2, and like 0 it is expected to read as all drives. 0x108 is 0x100 | 8 and
    // must be named like 8, so the higher bit may not change the name.
    for (const SCase& item :
         {SCase{1, "CD"}, SCase{2, "DVD"}, SCase{4, "SD card"}, SCase{8, "USB stick"},
          SCase{3, "All drives"}, SCase{0, "All drives"}, SCase{0x108, "USB stick"}}) {
        EXPECT_EQ(driveKindName(item.kind), item.name) << item.kind;
    }
    EXPECT_EQ(codecName(2), "m4a");
    // 3 is two codec bits together, and a single name exists only for a single codec.
    EXPECT_EQ(codecName(3), "");
    EXPECT_EQ(codecListText(0), "none");
    EXPECT_EQ(codecListText(1 | 32), "mp3, ogg");
    // A mask whose only bit has no name gives empty text, unlike mask 0, which gives "none".
    EXPECT_EQ(codecListText(64), "");
    // All eight low bits are set but only six have names; 64 and 128 add nothing, not even a
    // comma.
    EXPECT_EQ(codecListText(0xFF), "mp3, m4a, wma, flac, wav, ogg");
    EXPECT_EQ(playlistTypeName(2), "pls");
    EXPECT_EQ(playlistTypeName(4), "");
    EXPECT_TRUE(isOpticalDriveKind(2));
    // 12 is 4 | 8, the SD card and USB stick bits together.
    EXPECT_FALSE(isOpticalDriveKind(12));
    EXPECT_TRUE(isFlashDriveKind(4));
}

TEST(PlayerInfoTest, SummaryOfTheDrives) {
    const auto player = makePlayer({drive(kDriveCd, {kCodecMp3}, kPlaylistM3u),
                                    drive(kDriveUsb, {kCodecMp3, kCodecWma}, kPlaylistPls),
                                    drive(kDriveSd, {kCodecFlac}, 0)});
    const auto info = IPlayerDatabase::CPlayerInfo::create(*player);
    EXPECT_EQ(info->names.first.toStdString(), "Quill");
    EXPECT_EQ(info->names.second.toStdString(), "Roadster 5");
    EXPECT_TRUE(info->hasCd && info->hasUsb && info->hasSd);
    EXPECT_FALSE(info->hasDvd);
    EXPECT_EQ(info->cdCodecs, kCodecMp3);
    // The USB and SD codecs are joined into one flash mask; the CD has its own.
    EXPECT_EQ(info->flashCodecs, kCodecMp3 | kCodecWma | kCodecFlac);
    EXPECT_EQ(info->dvdCodecs, 0);
    // mp3 is on both the CD and the USB medium but appears once.
    EXPECT_EQ(info->codecText, "mp3, wma, flac");
    // The CD with its M3U type comes first in the player, yet pls is listed first: the text does
    // not follow the order of the drives.
    EXPECT_EQ(info->playlistText, "pls, m3u");

    const auto none = IPlayerDatabase::CPlayerInfo::create(*makePlayer({}));
    EXPECT_FALSE(none->hasCd || none->hasDvd || none->hasSd || none->hasUsb);
    // Without any medium the codec text says "none", while the playlist text stays empty.
    EXPECT_EQ(none->codecText, "none");
    EXPECT_EQ(none->playlistText, "");
    const auto noLists =
        IPlayerDatabase::CPlayerInfo::create(*makePlayer({drive(kDriveDvd, {kCodecMp3}, 0)}));
    EXPECT_EQ(noLists->playlistText, "");
}

// The pages a run visits from its first page on, Next after Next.
std::vector<std::int32_t> run(CWizardPageFlowControl& flow, std::int32_t from, int steps) {
    // The start page is included, so the result has steps + 1 pages: five steps give six.
    std::vector<std::int32_t> pages{from};
    for (int step = 0; step < steps; ++step) {
        pages.push_back(flow.getNextPage(pages.back()));
    }
    return pages;
}

TEST(PageFlowTest, RunsOfTheStandardFlow) {
    CWizardPageFlowControl flow;
    EXPECT_EQ(flow.getFirstPage(false), 0);
    EXPECT_EQ(flow.getFirstPage(true), 1);
    // 14 appears twice because Next on the last page of this route stays there.
    EXPECT_EQ(run(flow, 0, 5), (std::vector<std::int32_t>{0, 1, 2, 3, 14, 14}));
    flow.setFlag(kFlowOptical, true);
    EXPECT_EQ(flow.getNextPage(3), 13);
    // Back from 13 or 14 leads to 2, not to 3, so Back does not simply mirror Next.
    EXPECT_EQ(flow.getPreviousPage(13), 2);
    EXPECT_EQ(flow.getPreviousPage(14), 2);

    CWizardPageFlowControl empty;
    // The copy flag is on in a new flow and must be cleared to reach this route.
    empty.setFlag(kFlowCopy, false);
    empty.setFlag(kFlowNoCloneSource | kFlowMedia, true);
    // Here Next on 15 leads to 0 again, whereas 14 above stays on itself.
    EXPECT_EQ(run(empty, 0, 5), (std::vector<std::int32_t>{0, 4, 6, 7, 15, 0}));
    EXPECT_EQ(empty.getPreviousPage(7), 6);
    EXPECT_EQ(empty.getPreviousPage(6), 4);
    // Page 6 belongs to the route only with the media flag; without it Back from 7 passes over it
    // to 4.
    empty.setFlag(kFlowMedia, false);
    EXPECT_EQ(empty.getPreviousPage(7), 4);

    CWizardPageFlowControl edit;
    // The copy flag keeps its default here, and the edit route is still expected.
    edit.setFlag(kFlowEdit | kFlowExpert | kFlowTags, true);
    EXPECT_EQ(run(edit, 0, 7), (std::vector<std::int32_t>{0, 4, 7, 9, 10, 11, 12, 15}));
    EXPECT_EQ(edit.getPreviousPage(15), 12);
    // A page that is on none of these routes is its own next page.
    EXPECT_EQ(edit.getNextPage(20), 20);
    // A mask counts as set when all its bits are, so the empty mask is set too. Edit with media
    // fails below because media is missing.
    EXPECT_TRUE(edit.isFlagSet(0));
    EXPECT_TRUE(edit.isFlagSet(kFlowEdit | kFlowTags));
    EXPECT_FALSE(edit.isFlagSet(kFlowEdit | kFlowMedia));
    edit.reset();
    EXPECT_TRUE(edit.isFlagSet(kFlowCopy));
    EXPECT_FALSE(edit.isFlagSet(kFlowEdit));
}

TEST(VolumeTreeTest, CountsAndRemovalOfFailedFiles) {
    TemporaryFolder folder;
    const auto root = makeTree(folder.path());
    // Three audio files and one playlist; the folder Live is not counted.
    EXPECT_EQ(root->countFiles(), 4u);
    EXPECT_EQ(root->countAudioFiles(), 3u);
    EXPECT_EQ(root->getTotalBytes(), 3u * 100);
    EXPECT_TRUE(root->allFilesUsable());
    // Reaches "b" as the first child of Live. These static casts check nothing and rely on the
    // child order of makeTree.
    auto* const nested = static_cast<CVolumeAudioFile*>(
        static_cast<CVolumeDirectory&>(*root->getChildren()[0]).getChildren()[0].get());
    nested->setState(kAudioFailed);
    static_cast<CVolumeAudioFile&>(*root->getChildren()[1]).setState(kAudioConverted);
    EXPECT_EQ(root->countAudioFiles(kAudioFailed), 1u);
    EXPECT_EQ(root->countAudioFiles(kAudioConverted), 1u);
    EXPECT_FALSE(root->allFilesUsable());
    // The failed file lies in Live, so the removal has to go down into folders: of three audio
    // files, two remain.
    root->removeFailedFiles();
    EXPECT_EQ(root->countAudioFiles(), 2u);
    EXPECT_TRUE(root->allFilesUsable());
}

TEST(VolumeTreeTest, PlaylistsAreWrittenAsM3uAndPls) {
    TemporaryFolder folder;
    CVolumePlaylistFile m3u(vanto::String(u"All"), kPlaylistM3u);
    m3u.addEntry(vanto::String(u"01 Intro.mp3"));
    m3u.addEntry(vanto::String(u"Live/02 Song.mp3"));
    // No setExtension was called: the extension follows from the playlist type given to the
    // constructor.
    EXPECT_EQ(m3u.getGeneratedName().toStdString(), "All.m3u");
    // The caller picks the target file; its name need not match the generated one.
    m3u.writeTo(folder.path() / "a.m3u");
    EXPECT_EQ(readText(folder.path() / "a.m3u"), "#EXTM3U\n01 Intro.mp3\nLive/02 Song.mp3\n");
    CVolumePlaylistFile pls(vanto::String(u"All"), kPlaylistPls);
    pls.addEntry(vanto::String(u"01 Intro.mp3"));
    pls.writeTo(folder.path() / "a.pls");
    // Entries are numbered from 1, and their count follows after them.
    EXPECT_EQ(readText(folder.path() / "a.pls"),
              "[playlist]\nFile1=01 Intro.mp3\nNumberOfEntries=1\nVersion=2\n");
}

TEST(WizardDataTest, PersistentFormRoundTrip) {
    TemporaryFolder folder;
    CWizardData data(kPlayerTypeRadios);
    CNullResources resources;
    {
        wxXmlNode root(wxXML_ELEMENT_NODE, "carwizard");
        data.writeXml(&root, resources);
        // No drive was set yet, so the index still has its initial -1.
        EXPECT_EQ(root.GetAttribute("driveid"), "-1");
        EXPECT_EQ(root.GetAttribute("notify"), "false");
        EXPECT_FALSE(root.HasAttribute("driveletter"));
        EXPECT_EQ(root.GetAttribute("volumelabel"), "MY MUSIC");
        EXPECT_EQ(root.GetAttribute("initializedbydrivestage"), "0");
        EXPECT_EQ(root.GetAttribute("playertypefilter"), "1");
    }
    // Two media, so that index 1 can be told from the 0 that setPlayer sets by itself.
    const auto player = makePlayer({drive(kDriveCd, {kCodecMp3}, 0), drive(kDriveUsb, {}, 0)});
    data.setPlayer(player);
    // The drive is taken from the same player, because setDrive looks for the very object.
    data.setDrive(player->getMediumDrives()[1], vanto::String(u"/media/stick/"), true, false);
    data.setVolume(makeTree(folder.path()));
    data.setModified(true);
    EXPECT_EQ(data.getDriveStage(), 1);
    wxXmlNode root(wxXML_ELEMENT_NODE, "carwizard");
    data.writeXml(&root, resources);

    // Starts with another filter, so the check below shows that the value was read and not just
    // kept.
    CWizardData loaded(kPlayerTypePortables);
    loaded.readXml(&root, resources);
    EXPECT_EQ(loaded.getPlayerTypeFilter(), kPlayerTypeRadios);
    EXPECT_TRUE(loaded.isModified());
    EXPECT_TRUE(loaded.getDriveLetter().isEmpty());
    EXPECT_EQ(loaded.getDriveStage(), 3);
    ASSERT_TRUE(loaded.getDrive());
    // The stored index 1 picks the second medium of the player that was read, which is the USB
    // one.
    EXPECT_EQ(loaded.getDrive()->getDriveType(), kDriveUsb);
    EXPECT_EQ(loaded.getPlayer()->getProductName().toStdString(), "Roadster 5");
    ASSERT_TRUE(loaded.getVolume());
    EXPECT_EQ(loaded.getVolume()->countFiles(), 4u);
    // The stored volume stays for the first drive chosen, and goes with the next one.
    loaded.resetTargetVolume();
    EXPECT_TRUE(loaded.getVolume());
    // The first call took the stage from 3 to 2; this one finds 2 and drops the tree.
    loaded.resetTargetVolume();
    EXPECT_FALSE(loaded.getVolume());

    // AddAttribute appends and does not replace, so the old value has to be removed first or it
    // would be found before the new one.
    root.DeleteAttribute("playertypefilter");
    root.AddAttribute("playertypefilter", "-5");
    root.DeleteAttribute("volumelabel");
    loaded.readXml(&root, resources);
    EXPECT_EQ(loaded.getPlayerTypeFilter(), 0);
    // A missing label is read as empty; the default label is set only by the constructor.
    EXPECT_TRUE(loaded.getVolumeLabel().isEmpty());
    root.DeleteAttribute("playertypefilter");
    // One more than 16 bits can hold plus one, so only the lowest bit is left after masking.
    root.AddAttribute("playertypefilter", "65537");
    loaded.readXml(&root, resources);
    EXPECT_EQ(loaded.getPlayerTypeFilter(), 1);
}

TEST(WizardDataTest, ResetKeepsThePlayer) {
    CWizardData data;
    const auto player = makePlayer({drive(kDriveCd, {}, 0)});
    data.setPlayer(player);
    data.setDrive(player->getMediumDrives()[0], vanto::String(u"/dev/sr0"), true, false);
    // Goes through the wizard state to its page flow, which reset must clear along with the other
    // fields.
    data.setFlag(kFlowOptical, true);
    data.setModified(true);
    data.reset();
    EXPECT_FALSE(data.isModified());
    EXPECT_TRUE(data.getDriveLetter().isEmpty());
    EXPECT_FALSE(data.isFlagSet(kFlowOptical));
    EXPECT_EQ(data.getPlayer().get(), player.get());
    // The medium index outlives the reset, so the target medium is still known although its drive
    // letter is empty.
    EXPECT_TRUE(data.getDrive());
}

}  // namespace
}  // namespace cwz::data
