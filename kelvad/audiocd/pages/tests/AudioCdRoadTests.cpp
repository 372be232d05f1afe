// The audio CD as a user makes it, by clicks from the start page's "Create Audio CD" to the
// written CUE/BIN pair and the written CD-R: four files added by the Add dialog and two more by
// a dropped M3U playlist, a track moved up and one removed, a preview, the pause and the
// normalisation dialogs, Next, the image file on the options page. What bchunk gives back of
// the pair is the sources' decoded sound in the compilation's order (CD audio bit for bit,
// other sources within 2 steps of the same resampler), with the chosen pauses between the
// tracks, and each track at the normaliser's level when normalising is on; the CD-R holds
// what the BIN holds, with silence in the pauses.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kelvad/audiocd/pages/AudioCdPages.h"
#include "kelvad/audiocd/pages/NormalizeOptionsDialog.h"
#include "kelvad/audiocd/pages/PlaylistTrackPauseDialog.h"
#include "kelvad/audiocd/pages/tests/AudioCdRoadSupport.h"
#include "kelvad/controls/TimeOnCDCtrl.h"

namespace audiocdroadtest {
namespace {

using pelk2::testsupport::kBlankCdR;
using platform::scsi::fake::DiscStatus;
namespace ids = playlistids;

class AudioCdRoad : public ::testing::Test, public CAudioCdRoadFlow {
protected:
    AudioCdRoad() { InstallAudioCdPages(*app); }

    void SetUp() override {
        sources = makeSources(folder / "src");
        ASSERT_EQ(sources.added.size(), 4u);
    }

    // Start, the four files by the Add dialog, the M3U dropped on the list: six rows.
    CPlaylistDlg* compile() {
        CPlaylistDlg* const page = startAudioCd();
        if (!page) {
            return nullptr;
        }
        std::vector<stdfs::path> chosen;
        for (const SSource& source : sources.added) {
            chosen.push_back(source.path);
        }
        addByDialog(*page, {chosen});
        EXPECT_TRUE(dropOnList(*page, {sources.playlist}));
        std::vector<std::string> expected;
        for (const SSource& source : all()) {
            expected.push_back(source.title);
        }
        EXPECT_EQ(titles(*page), expected) << allMessages();
        EXPECT_EQ(engineTitles(), expected);
        return page;
    }
    std::vector<SSource> all() const {
        std::vector<SSource> order = sources.added;
        order.insert(order.end(), sources.listed.begin(), sources.listed.end());
        return order;
    }

    // The pause dialog through its Change button: the choice clicked, then OK.
    void choosePauses(CPlaylistDlg& page, bool none) {
        pagetest::CDialogAnswer<CPlaylistTrackPauseDialog> answer(
            [none](CPlaylistTrackPauseDialog& dialog) {
                wxRadioButton& choice =
                    none ? dialog.GetNoPauseChoice() : dialog.GetStandardChoice();
                choice.SetValue(true);
                wxCommandEvent selected(wxEVT_RADIOBUTTON, choice.GetId());
                selected.SetEventObject(&choice);
                choice.GetEventHandler()->ProcessEvent(selected);
                insertpagestest::click(dialog.GetOkButton());
            });
        press(page, ids::kPauseChange);
        EXPECT_EQ(answer.seen, 1) << "no pause dialog";
    }

    // The normalisation dialog through its Change button: normalising on or off, the volume
    // chosen on the slider (automatic off), then OK.
    void chooseNormalisation(CPlaylistDlg& page, bool on, int volume) {
        pagetest::CDialogAnswer<CNormalizeOptionsDialog> answer(
            [&, on, volume](CNormalizeOptionsDialog& dialog) {
                const auto tick = [](wxCheckBox& box, bool value) {
                    box.SetValue(value);
                    wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
                    event.SetEventObject(&box);
                    event.SetInt(value ? 1 : 0);
                    box.GetEventHandler()->ProcessEvent(event);
                };
                tick(dialog.GetNormalizeCheckBox(), on);
                if (on) {
                    tick(dialog.GetAutomaticCheckBox(), false);
                    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
                    wxSlider& slider = dialog.GetSlider();
                    slider.SetValue(volume);
                    wxScrollEvent moved(wxEVT_SCROLL_CHANGED, slider.GetId(), volume);
                    moved.SetEventObject(&slider);
                    slider.GetEventHandler()->ProcessEvent(moved);
                    vanto::gui::win32::testing::yieldToEvents();
                    vanto::gui::win32::testing::saveScreenshot(
                        vanto::gui::win32::testing::captureWindow(dialog),
                        "audiocd-road-normalize");
                }
                insertpagestest::click(dialog.GetOkButton());
            });
        press(page, ids::kNormalizeChange);
        EXPECT_EQ(answer.seen, 1) << "no normalisation dialog";
    }

    // The pregap before each track in frames, as the cue sheet should hold it: none before the
    // first (the lead-in's two seconds are not in the sheet), then the pause of the mode.
    static std::vector<int> pregapsBetween(std::size_t tracks, int frames) {
        std::vector<int> pregaps(tracks, frames);
        if (!pregaps.empty()) {
            pregaps[0] = 0;
        }
        return pregaps;
    }

    // The time bar's value and the page's sum of the lengths agree with the sources.
    static void expectTimeBarFollows(CPlaylistDlg& page, const std::vector<SSource>& order) {
        double seconds = 0;
        for (const SSource& source : order) {
            seconds += source.seconds;
        }
        EXPECT_NEAR(page.GetTimeBar()->GetValue(), seconds,
                    0.05 * static_cast<double>(order.size()));
    }

    SAudioCdSources sources;
};

// The road of the issue: the compilation edited by clicks, standard pauses, normalised to 89 dB,
// written to a CUE/BIN pair and then, the same project, onto the blank CD-R disc at once.
TEST_F(AudioCdRoad, ByClicksToACueBinFileAndOntoACdR) {
    CPlaylistDlg* const page = compile();
    ASSERT_NE(page, nullptr) << allMessages();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(utf8(requests[0].moduleKey), "CPlaylistDlgEx");
    expectTimeBarFollows(*page, all());

    // The WAV moves up above the Ogg Vorbis file; the second listed file goes.
    page->SelectRows({3});
    press(*page, ids::kMoveUp);
    EXPECT_EQ(page->GetSelectedRows(), std::vector<std::int32_t>{2});
    page->SelectRows({5});
    press(*page, ids::kRemove);
    std::vector<SSource> order = {sources.added[0], sources.added[1], sources.added[3],
                                  sources.added[2], sources.listed[0]};
    std::vector<std::string> expected;
    for (const SSource& source : order) {
        expected.push_back(source.title);
    }
    EXPECT_EQ(titles(*page), expected);
    EXPECT_EQ(engineTitles(), expected);
    expectTimeBarFollows(*page, order);

    // The preview of the FLAC file plays its sound, as far as its whole seconds go (the read
    // adapter counts a sound's length in whole seconds).
    page->SelectRows({0});
    press(*page, ids::kPlay);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].caption, "Flac Song");
    std::string flac = decodedCdAudio(order[0].path, folder / "decoded" / "played.raw");
    flac.resize(flac.size() / 176400 * 176400);
    ASSERT_FALSE(played[0].bytes.empty());
    EXPECT_EQ(played[0].bytes.size(), flac.size());
    EXPECT_TRUE(played[0].bytes.substr(0, flac.size()) == flac)
        << "the preview plays other sound than the file's: " << played[0].bytes.size()
        << " bytes played, " << flac.size() << " decoded, first difference at "
        << std::mismatch(flac.begin(), flac.end(), played[0].bytes.begin(), played[0].bytes.end())
                   .first -
               flac.begin();

    choosePauses(*page, true);
    EXPECT_EQ(page->GetPauseLabel()->GetLabel().utf8_string(), "None");
    EXPECT_EQ(storedPlaylistOptions()["RemovePauses"], 1);
    choosePauses(*page, false);
    EXPECT_EQ(page->GetPauseLabel()->GetLabel().utf8_string(), "2 seconds");
    EXPECT_EQ(storedPlaylistOptions()["RemovePauses"], 0);
    chooseNormalisation(*page, true, 89);
    EXPECT_EQ(page->GetNormalizeLabel()->GetLabel().utf8_string(), "to: 89.0 dB");
    const std::map<std::string, std::int32_t> stored = storedPlaylistOptions();
    EXPECT_EQ(stored, (std::map<std::string, std::int32_t>{
                          {"NormalizeAllTracks", 2}, {"RemovePauses", 0}, {"VolumeDB", 8900}}));
    shoot("audiocd-road-filled");

    ASSERT_TRUE(next());
    const stdfs::path cue = folder / "out" / "road.cue";
    ASSERT_NE(writeCueBinFromOptions(cue), nullptr) << allMessages();
    ASSERT_GE(outcome("saved successfully"), 0) << allMessages();
    shoot("audiocd-road-written");
    const stdfs::path bin = folder / "out" / "road.bin";
    const SCueBinTracks read = readCueBin(bin, cue, folder / "split");
    ASSERT_EQ(read.tracks.size(), order.size()) << read.cue;
    EXPECT_EQ(pregapsOf(read.cue), pregapsBetween(order.size(), 150)) << read.cue;
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i].title);
        // In order: each track as long as its source, to the whole frame.
        const auto frames = static_cast<double>(read.tracks[i].size() / kFrame);
        EXPECT_NEAR(frames / 75.0, order[i].seconds, 0.05);
        char name[16];
        std::snprintf(name, sizeof name, "track%02zu.wav", i + 1);
        const std::optional<double> loudness =
            loudnesstest::ffmpegLoudness(folder / "split" / name);
        ASSERT_TRUE(loudness.has_value());
        EXPECT_NEAR(*loudness, kTargetLufs, 0.5);
    }

    // The same project onto the blank CD-R: Back from the write page to the options page.
    ASSERT_TRUE(waitUpTo(10000, [&] {
        if (current<CInsertAndOptionsPage>()) {
            return true;
        }
        back();
        return false;
    })) << "no way back to the options page";
    ASSERT_NE(writeCdRFromOptions(), nullptr) << allMessages();
    EXPECT_TRUE(waitUpTo(
        60000, [&] { return outcome("successfully", 0) >= 0 || outcome("failed", 0) >= 0; }));
    shoot("audiocd-road-cdr-written");
    ASSERT_GE(outcome("successfully", 0), 0) << allMessages();
    const auto disc = drives.drive(kBlankCdR).disc();
    EXPECT_EQ(disc.status, DiscStatus::complete);
    std::string layout;
    for (const auto& track : disc.tracks) {
        layout += " [" + std::to_string(track.start) + "+" + std::to_string(track.length) +
                  (track.audio ? " audio" : " data") + "]";
    }
    ASSERT_EQ(disc.tracks.size(), order.size())
        << "the CD-R holds" << layout << ", written with write type "
        << int(drives.drive(kBlankCdR).writeType()) << "; the cue sheet:\n"
        << read.cue;
    std::ifstream binFile(bin, std::ios::binary);
    const std::string binBytes((std::istreambuf_iterator<char>(binFile)),
                               std::istreambuf_iterator<char>());
    std::string readBack;
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i].title);
        EXPECT_TRUE(disc.tracks[i].audio);
        const auto blocks = static_cast<std::uint32_t>(read.tracks[i].size() / kFrame);
        const std::vector<std::uint8_t> back =
            drives.drive(kBlankCdR).readRawBlocks(disc.tracks[i].start, blocks);
        readBack.append(back.begin(), back.end());
        if (i > 0) {
            // Track at once: the drive's run-out (2 blocks) and pause (150) lie between the
            // tracks, and the pause is silence on the disc.
            EXPECT_EQ(disc.tracks[i].start,
                      disc.tracks[i - 1].start + read.tracks[i - 1].size() / kFrame + 152);
            const std::vector<std::uint8_t> gap =
                drives.drive(kBlankCdR).readRawBlocks(disc.tracks[i].start - 150, 150);
            EXPECT_TRUE(std::all_of(gap.begin(), gap.end(), [](std::uint8_t b) { return b == 0; }));
        }
    }
    EXPECT_TRUE(readBack == binBytes)
        << "the CD-R's tracks differ from the BIN: " << readBack.size() << " bytes read, "
        << binBytes.size() << " in the BIN";
}

// Normalising off and no pauses: every track is its source's decoded sound.
TEST_F(AudioCdRoad, UnnormalisedWithoutPausesTheTracksAreTheSourcesSound) {
    CPlaylistDlg* const page = compile();
    ASSERT_NE(page, nullptr) << allMessages();
    chooseNormalisation(*page, false, 89);
    EXPECT_EQ(page->GetNormalizeLabel()->GetLabel().utf8_string(), "Disabled");
    choosePauses(*page, true);
    EXPECT_EQ(storedPlaylistOptions()["NormalizeAllTracks"], 0);
    ASSERT_TRUE(next());
    const stdfs::path cue = folder / "out" / "plain.cue";
    ASSERT_NE(writeCueBinFromOptions(cue), nullptr) << allMessages();
    ASSERT_GE(outcome("saved successfully"), 0) << allMessages();
    const SCueBinTracks read = readCueBin(folder / "out" / "plain.bin", cue, folder / "split");
    const std::vector<SSource> order = all();
    ASSERT_EQ(read.tracks.size(), order.size()) << read.cue;
    EXPECT_EQ(pregapsOf(read.cue), pregapsBetween(order.size(), 0)) << read.cue;
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i].title);
        const std::string decoded =
            decodedCdAudio(order[i].path, folder / "decoded" / (order[i].title + ".raw"));
        EXPECT_TRUE(holdsSound(read.tracks[i], decoded, order[i].exact ? 0 : 2));
    }
}

// Nothing the user compiled is lost: an empty list, 100 tracks and more than 80 minutes are
// refused on Next with the page's messages and the list stays as it was; a file that holds no
// sound is named and the others of the same pass are added; a list the limits take goes on to
// the options page and Back brings it back whole.
TEST_F(AudioCdRoad, RefusedListsStayAndUnreadableFilesAreNamed) {
    CPlaylistDlg* const page = startAudioCd();
    ASSERT_NE(page, nullptr) << allMessages();
    shoot("audiocd-road-empty");
    const auto refused = [&](const std::string& message) {
        const std::size_t from = app->shown.size();
        const std::vector<std::string> rows = titles(*page);
        EXPECT_TRUE(next());
        EXPECT_GE(waitForMessage(message, 3000, from), 0) << allMessages();
        vanto::gui::win32::testing::yieldToEvents();
        EXPECT_EQ(current<CPlaylistDlg>(), page) << "the page was left";
        EXPECT_EQ(titles(*page), rows);
    };
    refused("Please add at least one song to the playlist");

    // The file without sound is named; the FLAC and the WAV of the same pass are added.
    std::size_t from = app->shown.size();
    addByDialog(*page, {{sources.unreadable, sources.added[0].path, sources.added[3].path}});
    EXPECT_GE(waitForMessage("Could not read file: " + sources.unreadable.string(), 0, from), 0)
        << allMessages();
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Flac Song", "Wave Song"}));

    // 98 more short files dropped as their folder: 100 tracks.
    const stdfs::path many = folder / "many";
    makeSilentWav(many / "seed.wav", 200);
    for (int i = 1; i <= 98; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "short %03d.wav", i);
        stdfs::copy_file(many / "seed.wav", many / name);
    }
    stdfs::remove(many / "seed.wav");
    from = app->shown.size();
    ASSERT_TRUE(dropOnList(*page, {many}));
    // Adding applies no track limit: the list takes the hundredth track, and Next refuses it.
    EXPECT_EQ(waitForMessage("Could not read file", 0, from), -1) << allMessages();
    if (titles(*page).size() == 100u) {
        refused("Audio-CDs cannot contain more than 99 tracks.");
    } else {
        ADD_FAILURE() << "the list took " << titles(*page).size() << " of 100 tracks";
    }
    std::vector<std::int32_t> shortRows;
    for (std::int32_t row = 2; row < static_cast<std::int32_t>(titles(*page).size()); ++row) {
        shortRows.push_back(row);
    }
    page->SelectRows(shortRows);
    press(*page, ids::kRemove);
    ASSERT_EQ(titles(*page), (std::vector<std::string>{"Flac Song", "Wave Song"}));

    // 80 minutes and one second are too long; 80 minutes are taken.
    const std::uint64_t others = 4400 + 5000;
    const stdfs::path tooLong =
        makeSilentWav(folder / "long" / "Too Long.wav", 80 * 60000 + 1000 - others);
    addByDialog(*page, {{tooLong}});
    ASSERT_EQ(titles(*page).size(), 3u) << allMessages();
    refused("Not enough space on Audio-CD. Please remove one or more tracks.");
    page->SelectRows({2});
    press(*page, ids::kRemove);
    const stdfs::path longest =
        makeSilentWav(folder / "long" / "Just Fits.wav", 80 * 60000 - others);
    addByDialog(*page, {{longest}});
    const std::vector<std::string> kept = {"Flac Song", "Wave Song", "Just Fits"};
    ASSERT_EQ(titles(*page), kept);
    EXPECT_EQ(page->GetTotalMinutes(), 80);
    ASSERT_TRUE(next());
    ASSERT_NE(waitForPage<CInsertAndOptionsPage>(5000), nullptr) << allMessages();
    ASSERT_TRUE(back());
    CPlaylistDlg* const again = waitForPage<CPlaylistDlg>(5000);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(titles(*again), kept);
}

// The compilation saved through the program's Save As and opened again: the same tracks in
// the same order, the pause mode and the normalisation, on the page after reopening.
TEST_F(AudioCdRoad, AProjectFileReopensWithTheSameTracksPausesAndNormalisation) {
    CPlaylistDlg* const page = compile();
    ASSERT_NE(page, nullptr) << allMessages();
    page->SelectRows({4});
    press(*page, ids::kMoveUp);
    choosePauses(*page, true);
    chooseNormalisation(*page, true, 87);
    const std::vector<std::string> compiled = titles(*page);
    const std::string pauseLabel = page->GetPauseLabel()->GetLabel().utf8_string();
    const std::string normalizeLabel = page->GetNormalizeLabel()->GetLabel().utf8_string();
    EXPECT_EQ(pauseLabel, "None");
    EXPECT_EQ(normalizeLabel, "to: 87.0 dB");

    // The program's Save As, its file dialog answered with the file.
    const stdfs::path file = folder / "projects" / "road compilation.zubprj";
    stdfs::create_directories(file.parent_path());
    app->savePath = u16(file.string());
    app->OnFileSaveAs();
    EXPECT_EQ(app->projectDialogs, 1);
    ASSERT_TRUE(stdfs::exists(file)) << allMessages();

    ASSERT_TRUE(app->OpenProjectFile(file.string())) << allMessages();
    ASSERT_TRUE(waitUpTo(10000, [&] {
        CPlaylistDlg* const shown = current<CPlaylistDlg>();
        return shown && titles(*shown).size() == compiled.size();
    })) << allMessages();
    CPlaylistDlg* const reopened = current<CPlaylistDlg>();
    EXPECT_EQ(titles(*reopened), compiled);
    EXPECT_EQ(engineTitles(), compiled);
    EXPECT_EQ(reopened->GetPauseLabel()->GetLabel().utf8_string(), pauseLabel);
    EXPECT_EQ(reopened->GetNormalizeLabel()->GetLabel().utf8_string(), normalizeLabel);
    const CPrjPlaylist& playlist = app->GetPrjPlaylist();
    EXPECT_EQ(playlist.GetPauseMode(), CPlaylist::kPauseNone);
    EXPECT_TRUE(playlist.IsNormalizationEnabled());
    EXPECT_DOUBLE_EQ(playlist.GetNormalizationVolume(), 87.0);
    shoot("audiocd-road-reopened");
}

}  // namespace
}  // namespace audiocdroadtest
