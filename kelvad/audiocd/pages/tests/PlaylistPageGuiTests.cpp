// The track-list page of the audio-CD task in the main window: its look, its cells and totals,
// the leave checks and the labels of the options.
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/audiocd/pages/tests/PlaylistPageTestSupport.h"
#include "kelvad/controls/PaintedButtonCtrl.h"
#include "kelvad/controls/TimeOnCDCtrl.h"
#include "tinyxml.h"

using namespace playlisttest;
namespace ids = playlistids;
namespace gt = vanto::gui::win32::testing;

namespace {

// Whether a "log" element of the run report holds the text.
bool reportHasLog(CKelvadApp& app, const std::string& part) {
    // Held in a std::function so that the lambda can call itself for the children. It goes depth
    // first: each element is checked, then its subtree, then its next sibling. A null element ends
    // the loop, so a leaf and a report without a root both give false.
    std::function<bool(const TiXmlElement*)> walk = [&](const TiXmlElement* element) {
        for (; element; element = element->NextSiblingElement()) {
            const char* const text = element->Attribute("text");
            // The text pointer is checked before the search because Attribute returns null when an
            // element has no such attribute, and a std::string must not be built from null.
            if (std::string(element->Value()) == "log" && text &&
                std::string(text).find(part) != std::string::npos) {
                return true;
            }
            if (walk(element->FirstChildElement())) {
                return true;
            }
        }
        return false;
    };
    return walk(app.GetSessionReport().GetRootElement());
}

TEST(PlaylistPage, EmptyPageOfThisBuildIsTheImageButtonLookAndRefusesNext) {
    CAudioCdFlow flow;
    CPlaylistDlg* const page = flow.startAudioCd();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(dynamic_cast<CPlaylistDlgEx*>(page), nullptr);
    // The default flow edits the application's own project playlist, so the page must hold that
    // very object and not a copy.
    EXPECT_EQ(page->GetPlaylist(), &flow.app->GetPrjPlaylist());
    // Equalizer (43) and Shuffle (72) are not part of this build.
    EXPECT_FALSE(page->GetButton(ids::kEqualizer)->IsShown());
    EXPECT_FALSE(page->GetButton(ids::kShuffle)->IsShown());
    for (const int id : {ids::kAdd, ids::kRemove, ids::kPlay, ids::kMoveUp, ids::kMoveDown,
                         ids::kNormalizeChange, ids::kPauseChange}) {
        // The type of the button tells the painted look from the plain one; the page with wxButton
        // controls is covered by PlainLookWithTheFeaturesOfTheColumns.
        EXPECT_NE(dynamic_cast<CPaintedButtonCtrl*>(page->GetButton(id)), nullptr) << id;
        EXPECT_TRUE(page->GetButton(id)->IsShown()) << id;
    }
    EXPECT_TRUE(page->GetButton(ids::kAdd)->IsEnabled());
    // Remove and Play need a track to act on, so they are disabled while the list is empty, unlike
    // Add.
    EXPECT_FALSE(page->GetButton(ids::kRemove)->IsEnabled());
    EXPECT_FALSE(page->GetButton(ids::kPlay)->IsEnabled());
    // The stored options of a new installation: normalised to 89 dB, the standard pause.
    EXPECT_EQ(page->GetNormalizeLabel()->GetLabel(), "to: 89.0 dB");
    EXPECT_EQ(page->GetPauseLabel()->GetLabel(), "2 seconds");
    EXPECT_EQ(page->GetNormalizeLabel()->GetToolTipText(),
              "the volume of all tracks on the CD will be normalized to a equal value of 89.0 dB");
    EXPECT_EQ(page->GetPauseLabel()->GetToolTipText(),
              "A two second pause will be inserted between the tracks of the CD");
    EXPECT_EQ(page->GetButton(ids::kAdd)->GetToolTipText(), "Add files");
    EXPECT_EQ(page->GetButton(ids::kMoveUp)->GetToolTipText(), "Move selected tracks up");
    EXPECT_EQ(page->GetButton(ids::kPauseChange)->GetToolTipText(), "Change pauses");
    EXPECT_EQ(page->GetTimeGroup()->GetLabel(), "Duration on Audio-CD (00:00):");
    // One scale, one marker at the CD's 80 minutes, 19 ticks and the one at the boundary.
    const STimeOnCDGauge& gauge = page->GetTimeBar()->GetGauge();
    // Stops the test on a wrong count, since the next line indexes the first scale.
    ASSERT_EQ(gauge.scales.size(), 1u);
    EXPECT_EQ(gauge.scales[0].fields.size(), 1u);
    flow.shoot("audiocd-empty");

    // The result of next() does not tell whether the page was left: it is true here although the
    // page refuses. The refusal shows in the unchanged current page and in the message.
    EXPECT_TRUE(flow.next());
    EXPECT_EQ(flow.current<CPlaylistDlg>(), page);
    ASSERT_FALSE(flow.app->shown.empty());
    EXPECT_EQ(flow.app->shown.back(), "Please add at least one song to the playlist");
    EXPECT_EQ(flow.app->styles.back(), 0x30u);
}

TEST(PlaylistPage, CellsAndTotalsOfTheTracks) {
    // The WAV-file playlist is needed because AddEntry makes entries from a title and a length,
    // with no file behind them. In the other kind of flow the playlist pointer is null.
    CAudioCdFlow flow(EPlaylist::wavFiles);
    CPlaylistDlg* const page = flow.startAudioCd();
    ASSERT_NE(page, nullptr);
    // 179.6 s is chosen to tell rounding from truncation: the Length cell rounds it to 03:00,
    // while the caption of the total cuts off the fraction.
    flow.playlist->AddEntry(u"Long", 179'600);
    flow.playlist->AddEntry(u"Short", 61'000);
    page->SetPlaylist(flow.playlist.get());
    EXPECT_EQ(CAudioCdFlow::rows(*page),
              (std::vector<std::string>{"01 | Long | 03:00 | /music/Long.wav",
                                        "02 | Short | 01:01 | /music/Short.wav"}));
    // 240.6 s: the caption truncates to whole seconds.
    EXPECT_EQ(page->GetTimeGroup()->GetLabel(), "Duration on Audio-CD (04:00):");
    EXPECT_DOUBLE_EQ(page->GetTimeBar()->GetValue(), 240.6);

    // Only the 179.6 s track stays, so the caption reads 02:59 although the cell of the same track
    // read 03:00.
    flow.playlist->RemoveEntry(1);
    page->SetPlaylist(flow.playlist.get());
    EXPECT_EQ(page->GetTimeGroup()->GetLabel(), "Duration on Audio-CD (02:59):");
    // Exactly 45 minutes.
    flow.playlist->RemoveEntry(0);
    // 45 * 60'000 ms is 2,700,000 ms, which the time bar holds as 2700.0 seconds.
    flow.playlist->AddEntry(u"Half", 45 * 60'000);
    page->SetPlaylist(flow.playlist.get());
    EXPECT_EQ(page->GetTimeGroup()->GetLabel(), "Duration on Audio-CD (45:00):");
    EXPECT_DOUBLE_EQ(page->GetTimeBar()->GetValue(), 2700.0);
}

TEST(PlaylistPage, LeaveChecksOfAnAudioCdAndBackKeepsTheList) {
    // The cases sit on both sides of each limit. 100 tracks of 2 s last just 200 s, so the count
    // alone refuses them, and 99 pass. 40:00 plus 40:01 is 4801 s and is refused, while twice
    // 40:00 is exactly 4800 s and passes. A null message marks a list that may be left.
    const struct {
        const char* name;
        std::vector<std::int32_t> lengths;
        const char* message;
    } cases[] = {
        {"100 short tracks", std::vector<std::int32_t>(100, 2000),
         "Audio-CDs cannot contain more than 99 tracks."},
        {"80:01",
         {40 * 60'000, 40 * 60'000 + 1'000},
         "Not enough space on Audio-CD. Please remove one or more tracks."},
        {"81:00", {81 * 60'000}, "Not enough space on Audio-CD. Please remove one or more tracks."},
        {"80:00", {40 * 60'000, 40 * 60'000}, nullptr},
        {"99 tracks", std::vector<std::int32_t>(99, 2000), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new flow for each case, so that neither tracks nor shown messages carry over from the
        // case before.
        CAudioCdFlow flow(EPlaylist::wavFiles);
        CPlaylistDlg* const page = flow.startAudioCd();
        ASSERT_NE(page, nullptr);
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            flow.playlist->AddEntry(u"T" + u16(std::to_string(i + 1)), c.lengths[i]);
        }
        page->SetPlaylist(flow.playlist.get());
        // The messages are compared with this count, so one shown while the task started would not
        // disturb the check.
        const std::size_t before = flow.app->shown.size();
        ASSERT_TRUE(flow.next());
        // A refused leave shows exactly one message, keeps the page current and leaves its rows in
        // place.
        if (c.message) {
            EXPECT_EQ(flow.current<CPlaylistDlg>(), page);
            ASSERT_EQ(flow.app->shown.size(), before + 1);
            EXPECT_EQ(flow.app->shown.back(), c.message);
            EXPECT_EQ(page->GetList()->GetItemCount(), static_cast<int>(c.lengths.size()));
            continue;
        }
        EXPECT_EQ(flow.app->shown.size(), before);
        EXPECT_NE(flow.current<CPlaylistDlg>(), page);
        // Back shows the same list again; going back never asks anything.
        ASSERT_TRUE(flow.back());
        // The page must be the same object as before, so Back returns to the existing page instead
        // of building a second one. Its rows must be there again.
        ASSERT_EQ(flow.waitForPage<CPlaylistDlg>(), page);
        EXPECT_EQ(page->GetList()->GetItemCount(), static_cast<int>(c.lengths.size()));
        EXPECT_EQ(flow.playlist->GetCount(), static_cast<int>(c.lengths.size()));
        EXPECT_EQ(flow.app->shown.size(), before);
    }
}

TEST(PlaylistPage, LeavingLogsTheParametersOfTheDisc) {
    CAudioCdFlow flow(EPlaylist::wavFiles);
    CPlaylistDlg* const page = flow.startAudioCd();
    ASSERT_NE(page, nullptr);
    flow.playlist->AddEntry(u"A", 1000);
    page->SetPlaylist(flow.playlist.get());
    // Leaves the page by a direct call, without the flow's Next, so that the page's own work on
    // leaving can be looked at alone.
    ASSERT_TRUE(page->OnLeavePage(false));
    // Leaving empties the list control; the rows seen after Back in the test before are therefore
    // filled in again when the page returns.
    EXPECT_EQ(page->GetList()->GetItemCount(), 0);
    // The log is searched for a part of its text, so whatever surrounds it does not matter. The
    // volume has two decimals here, where the label shows one, and pause 0 is the mode of the
    // standard two seconds.
    EXPECT_TRUE(reportHasLog(*flow.app,
                             "Audio CD parameters: Tracks: 1 - NormalizeMode: "
                             "automatic - NormalizeVolume: 89.00 - Add Pause: 0"));
}

TEST(PlaylistPage, PlainLookWithTheFeaturesOfTheColumns) {
    // Without the image-button page (78), with the equalizer (43) and artist (83) columns.
    CAudioCdFlow flow(plainPageBuildWith(43, 83), EPlaylist::wavFiles);
    CPlaylistDlg* const page = flow.startAudioCd();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(dynamic_cast<CPlaylistDlgEx*>(page), nullptr);
    EXPECT_NE(dynamic_cast<wxButton*>(page->GetButton(ids::kAdd)), nullptr);
    // The plain page has no Shuffle button at all and GetButton returns null, whereas the
    // image-button page has one that is merely hidden. Code that serves both pages must check the
    // pointer.
    EXPECT_EQ(page->GetButton(ids::kShuffle), nullptr);
    EXPECT_TRUE(page->GetButton(ids::kEqualizer)->IsShown());
    EXPECT_EQ(page->GetButton(ids::kMoveUp)->GetLabel(), "Move &Up");
    EXPECT_EQ(page->GetNormalizeLabel()->GetLabel(), "Normalize to: 89.0 dB");
    EXPECT_EQ(page->GetPauseLabel()->GetLabel(), "Insert pause");
    flow.playlist->AddEntry(u"A", 61'000);
    // The artist is set before the page gets the playlist, so that the row is built with it. The
    // dash in the expected row is the equalizer cell of an entry that was given no setting.
    flow.playlist->GetEntry(0).SetArtist(u"Band");
    page->SetPlaylist(flow.playlist.get());
    // Track, Artist, Title, Length, Equalizer, File Path.
    EXPECT_EQ(CAudioCdFlow::rows(*page),
              (std::vector<std::string>{"01 | Band | A | 01:01 | - | /music/A.wav"}));
    EXPECT_TRUE(page->GetButton(ids::kEqualizer)->IsEnabled());
    flow.shoot("audiocd-plain");
}

}  // namespace

namespace {

TEST(PlaylistPage, ResizingKeepsMoveDownAtTheBottomRightUnderThePauses) {
    CAudioCdFlow flow;
    CPlaylistDlg* const page = flow.startAudioCd();
    ASSERT_NE(page, nullptr);
    // Measures the gap between the button and the lower right corner of the page. GetRight and
    // GetBottom name the last pixel inside the rectangle, which shifts both gaps by one, but the
    // same way before and after.
    const auto distances = [&] {
        const wxRect button = page->GetButton(ids::kMoveDown)->GetRect();
        const wxSize client = page->GetClientSize();
        return std::pair<int, int>{client.x - button.GetRight(), client.y - button.GetBottom()};
    };
    const auto before = distances();
    const int listWidth = page->GetList()->GetSize().x;
    flow.window->SetSize(wxSize(1280, 900));
    // The new layout may arrive some events after SetSize, so the test waits until the list has
    // grown wider and gives up if it does not.
    ASSERT_TRUE(
        CAudioCdFlow::waitUpTo(5000, [&] { return page->GetList()->GetSize().x > listWidth; }));
    // Lets the remaining events run, so that the button and the label are read at their final
    // places.
    gt::yieldToEvents();
    EXPECT_EQ(distances(), before);
    const wxRect pauses = page->GetPauseLabel()->GetRect();
    const wxRect moveDown = page->GetButton(ids::kMoveDown)->GetRect();
    // The button has to start below the last pixel of the label, so the two cannot overlap in
    // height. Their left edges may differ by less than 40 DIP, which scales with the display.
    EXPECT_GT(moveDown.GetTop(), pauses.GetBottom());
    EXPECT_LT(std::abs(moveDown.GetLeft() - pauses.GetLeft()), page->FromDIP(40));
}

}  // namespace
