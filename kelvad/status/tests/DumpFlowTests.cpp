// The save-image task by clicks: a data CD made from a genisoimage image in a drive, the path
// chosen on the options page, the dump page saving it; the ISO file equals the medium byte for
// byte. With the CUE/BIN format, chosen on the options page's list or by a typed BIN file name,
// the page saves a cue sheet and its BIN file, from which bchunk gives the tracks back: the data
// track equals the medium, and a mixed-mode CD's audio track its samples, its gap kept.
// A dump stopped on a slowed drive leaves no image at its path and keeps the older file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kelvad/status/DumpImageOptionsPage.h"
#include "kelvad/status/DumpStatusPage.h"
#include "kelvad/status/tests/StatusFlowSupport.h"

namespace {

using namespace statusflowtest;
using std::chrono::milliseconds;

constexpr int kImagePath = 1102;
constexpr int kFormats = 1108;
constexpr int kStatusLine = 1088;
constexpr int kNextStepBox = 1089;

std::string contentsOf(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> namesIn(const stdfs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class DumpFlowBase : public CStatusFlow {
protected:
    // Chooses the entry of the options page's format list whose label holds the text, as a
    // click on the list does; false when the list has none.
    bool chooseFormat(const wxString& label) {
        CMainPage* const page = window->GetCurrentMainPage();
        auto* const list = page ? dynamic_cast<wxChoice*>(page->FindWindow(kFormats)) : nullptr;
        if (!list) {
            return false;
        }
        for (unsigned int i = 0; i < list->GetCount(); ++i) {
            if (list->GetString(i).Find(label) != wxNOT_FOUND) {
                insertpagestest::chooseEntry(*list, static_cast<int>(i));
                vanto::gui::win32::testing::yieldToEvents();
                return true;
            }
        }
        return false;
    }
    // The label of the format list's chosen entry.
    std::string chosenFormat() {
        CMainPage* const page = window->GetCurrentMainPage();
        auto* const list = page ? dynamic_cast<wxChoice*>(page->FindWindow(kFormats)) : nullptr;
        return list ? list->GetStringSelection().ToStdString(wxConvUTF8) : std::string();
    }
    // The labels of the format list.
    std::string formatLabels() {
        CMainPage* const page = window->GetCurrentMainPage();
        auto* const list = page ? dynamic_cast<wxChoice*>(page->FindWindow(kFormats)) : nullptr;
        std::string labels;
        for (unsigned int i = 0; list && i < list->GetCount(); ++i) {
            labels += "[" + list->GetString(i).ToStdString(wxConvUTF8) + "]";
        }
        return labels;
    }
    // The task up to its options page, the source CD chosen.
    CDumpImageOptionsPage* reachOptions() {
        EXPECT_TRUE(start(kCmdSaveImage, kTypeSaveImage));
        EXPECT_EQ(chooseDrive(kEmptyDrive), kStateAccepted);
        return nextUntil<CDumpImageOptionsPage>();
    }
    bool saved() {
        return waitUpTo(60000,
                        [&] {
                            return textOf(kStatusLine).Find("Saving completed successfully!") !=
                                       wxNOT_FOUND ||
                                   shownMessage("Saving not completed");
                        }) &&
               textOf(kStatusLine).Find("Saving completed successfully!") != wxNOT_FOUND;
    }
};

class DumpFlow : public ::testing::Test, public DumpFlowBase {};

TEST_F(DumpFlow, TheIsoFileEqualsTheMedium) {
    const stdfs::path iso = insertDataCd(kEmptyDrive, 300 * 1024, 3);
    ASSERT_NE(reachOptions(), nullptr);
    const stdfs::path target = folder / "out" / "saved.iso";
    type(kImagePath, wxString::FromUTF8(target.string()));
    ASSERT_NE(nextUntil<CDumpStatusPage>(), nullptr) << allMessages();
    ASSERT_TRUE(saved()) << allMessages() << textOf(kStatusLine).ToStdString();
    EXPECT_TRUE(sameFile(target, iso));
    EXPECT_TRUE(sameFile(target, folder / "medium.store"));
    EXPECT_TRUE(waitUpTo(2000, [&] { return isShown(kNextStepBox); }));
    shoot("dump-done");
    // Nothing but the image is left in its folder.
    std::size_t files = 0;
    for (const auto& entry : stdfs::directory_iterator(target.parent_path())) {
        static_cast<void>(entry);
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

struct SCueBinCase {
    const char* name;
    // The file name typed into the path box.
    const char* typed;
    // Whether the format is then chosen on the format list (else the typed name chooses it).
    bool chooseOnList;
    // The path box's text before Next, and the cue sheet's name.
    const char* path;
    const char* cue;
};

class DumpToCueBin : public ::testing::TestWithParam<SCueBinCase>, public DumpFlowBase {};

TEST_P(DumpToCueBin, ThePairGivesTheDataTrackBackAsTheMedium) {
    const SCueBinCase& c = GetParam();
    const stdfs::path iso = insertDataCd(kEmptyDrive, 300 * 1024, 5);
    ASSERT_NE(reachOptions(), nullptr);
    type(kImagePath, wxString::FromUTF8((folder / "out" / c.typed).string()));
    if (c.chooseOnList) {
        ASSERT_TRUE(chooseFormat("CUE/BIN")) << formatLabels();
    }
    EXPECT_EQ(chosenFormat(), "CUE/BIN File Format") << formatLabels();
    EXPECT_EQ(textOf(kImagePath).ToStdString(wxConvUTF8), (folder / "out" / c.path).string());
    ASSERT_NE(nextUntil<CDumpStatusPage>(), nullptr) << allMessages();
    ASSERT_TRUE(saved()) << allMessages() << textOf(kStatusLine).ToStdString();
    const stdfs::path cue = folder / "out" / c.cue;
    const stdfs::path bin = folder / "out" / "saved.bin";
    EXPECT_EQ(namesIn(cue.parent_path()), (std::vector<std::string>{"saved.bin", "saved.cue"}));
    EXPECT_EQ(stdfs::file_size(bin), stdfs::file_size(iso) / 2048 * 2352);

    stdfs::create_directories(folder / "split");
    const std::vector<stdfs::path> tracks = bchunkTracks(bin, cue, folder / "split" / "track");
    ASSERT_EQ(tracks.size(), 1u) << contentsOf(cue);
    EXPECT_EQ(tracks[0].filename(), "track01.iso");
    EXPECT_TRUE(sameFile(tracks[0], iso)) << contentsOf(cue);
    EXPECT_TRUE(waitUpTo(2000, [&] { return isShown(kNextStepBox); }));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DumpToCueBin,
    ::testing::Values(
        // The format's first extension replaces the one typed.
        SCueBinCase{"FormatChosenOnTheList", "saved.iso", true, "saved.cue", "saved.cue"},
        // The BIN file's name chooses the format and names the BIN file; the cue sheet is
        // beside it.
        SCueBinCase{"BinFileNamed", "saved.bin", false, "saved.bin", "saved.cue"}),
    [](const ::testing::TestParamInfo<SCueBinCase>& info) { return std::string(info.param.name); });

// A mixed-mode CD: the data track of the flow's data CD, then, after the two seconds between a
// data and an audio track, an audio track of the frames whose samples follow a pattern; the
// audio track's bytes.
std::vector<std::uint8_t> makeMixedMode(CStatusFlow& flow, std::uint32_t audioFrames) {
    const stdfs::path iso = flow.insertDataCd(kEmptyDrive, 200 * 1024, 7);
    platform::scsi::fake::CFakeMmcDrive& drive = flow.drives.drive(kEmptyDrive);
    FakeDisc disc = drive.disc();
    const std::uint32_t dataBlocks = disc.tracks.at(0).length;
    disc.tracks.push_back({dataBlocks + 150, audioFrames, 1, true, true});
    disc.nextTrackStart = dataBlocks + 150 + audioFrames;
    drive.insertDisc(disc, std::make_unique<platform::scsi::fake::CFileStore>(
                               (flow.folder / "medium.store").string()));
    std::vector<std::uint8_t> audio(std::size_t{audioFrames} * 2352);
    for (std::size_t i = 0; i < audio.size(); ++i) {
        audio[i] = static_cast<std::uint8_t>(i * 7 + i / 2352);
    }
    drive.writeRawBlocks(dataBlocks + 150, audio);
    return audio;
}

TEST_F(DumpFlow, AMixedModeCdGivesItsDataAndAudioTracksBack) {
    const std::vector<std::uint8_t> audio = makeMixedMode(*this, 300);
    const stdfs::path iso = folder / "source.iso";
    ASSERT_NE(reachOptions(), nullptr);
    type(kImagePath, wxString::FromUTF8((folder / "out" / "mixed").string()));
    ASSERT_TRUE(chooseFormat("CUE/BIN")) << formatLabels();
    const stdfs::path cue = folder / "out" / "mixed.cue";
    EXPECT_EQ(textOf(kImagePath).ToStdString(wxConvUTF8), cue.string());
    ASSERT_NE(nextUntil<CDumpStatusPage>(), nullptr) << allMessages();
    ASSERT_TRUE(saved()) << allMessages() << textOf(kStatusLine).ToStdString();

    stdfs::create_directories(folder / "split");
    const std::vector<stdfs::path> tracks =
        bchunkTracks(folder / "out" / "mixed.bin", cue, folder / "split" / "track");
    // The two seconds before the audio track stay its pregap.
    EXPECT_NE(contentsOf(cue).find("  TRACK 02 AUDIO\r\n    PREGAP 00:02:00\r\n"),
              std::string::npos)
        << contentsOf(cue);
    ASSERT_EQ(tracks.size(), 2u) << contentsOf(cue);
    EXPECT_EQ(tracks[0].filename(), "track01.iso");
    EXPECT_TRUE(sameFile(tracks[0], iso)) << contentsOf(cue);
    EXPECT_EQ(tracks[1].filename(), "track02.cdr");
    EXPECT_EQ(contentsOf(tracks[1]), std::string(audio.begin(), audio.end())) << contentsOf(cue);
}

TEST_F(DumpFlow, AStoppedDumpLeavesNoImageAndKeepsTheOlderFile) {
    insertDataCd(kEmptyDrive, 6 * 1024 * 1024, 9);
    drives.drive(kEmptyDrive).setRealReadTime(milliseconds(100));
    const stdfs::path target = folder / "out" / "saved.iso";
    writeTree(folder / "out", {{"saved.iso", "the older image of that name"}});

    ASSERT_TRUE(start(kCmdSaveImage, kTypeSaveImage));
    ASSERT_EQ(chooseDrive(kEmptyDrive), kStateAccepted);
    ASSERT_NE(nextUntil<CDumpImageOptionsPage>(), nullptr) << allMessages();
    type(kImagePath, wxString::FromUTF8(target.string()));
    ASSERT_NE(nextUntil<CDumpStatusPage>(), nullptr) << allMessages();
    EXPECT_TRUE(shownMessage("already exists")) << allMessages();
    const std::size_t before = app->shown.size();
    // The dump runs for a moment, then Stop.
    waitUpTo(1500, [] { return false; });
    ASSERT_NE(caption(wizard::kExit).Find("top"), wxNOT_FOUND) << "the dump still runs";
    ASSERT_TRUE(exit());
    ASSERT_GE(waitForMessage("Saving not completed.", 60000, before), 0) << allMessages();
    EXPECT_EQ(contentsOf(target), "the older image of that name");
    std::size_t files = 0;
    for (const auto& entry : stdfs::directory_iterator(target.parent_path())) {
        static_cast<void>(entry);
        ++files;
    }
    EXPECT_EQ(files, 1u) << "no part of the stopped image is left";
}

}  // namespace
