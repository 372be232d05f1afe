// The options of the audio-CD page: the normalisation and pause dialogs it opens, what it
// stores and shows afterwards, the buttons of the features the build can switch on (equalizer,
// Shuffle), and the page's pictures with tracks and with its context menu.
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/audiocd/pages/NormalizeOptionsDialog.h"
#include "kelvad/audiocd/pages/PlaylistTrackPauseDialog.h"
#include "kelvad/audiocd/pages/tests/PlaylistPageTestSupport.h"
#include "kelvad/audiopages/EqualizerDialog.h"
#include "kelvad/controls/TimeOnCDCtrl.h"

using namespace playlisttest;
namespace ids = playlistids;
namespace gt = vanto::gui::win32::testing;

namespace {

// Sets a check box or radio button as a user would. SetValue changes the control without sending
// an event, so the event is built and sent by hand; without it the dialog's handlers would not
// learn of the change. ProcessEvent runs the handlers before it returns, so the next step sees
// their result.
template <class Control>
void command(Control& control, wxEventType type, bool on) {
    control.SetValue(on);
    wxCommandEvent event(type, control.GetId());
    event.SetEventObject(&control);
    event.SetInt(on ? 1 : 0);
    control.GetEventHandler()->ProcessEvent(event);
}

// Sends the button event straight to the window, without a mouse or focus. As a command event it
// travels up to the parents if the button does not handle it, so handlers bound in the dialog are
// reached too.
void clickButton(wxWindow& button) {
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

// The values of the section "PlaylistOptions" as the sqlite3 tool reads them from the settings
// file: "type\section|name|kind|bytes".
std::string storedPlaylistOptions(const CAudioCdFlow& flow) {
    // The settings file lies below the flow's own folder, so the values read are those of this
    // flow.
    const stdfs::path file = flow.folder / "xdg-CONFIG" / "tarnwell" / "registry.sqlite";
    // Joining the key with its parent puts the project type before the section name. The order by
    // name makes the text stable: NormalizeAllTracks comes before VolumeDB. The section is read
    // whole, so an additional value in it would show up in the comparison.
    const std::string query =
        "SELECT p.name || '\\' || k.name, v.name, v.type, hex(v.data) FROM registry_values v "
        "JOIN registry_keys k ON v.key = k.id JOIN registry_keys p ON k.parent = p.id "
        "WHERE k.name = 'PlaylistOptions' ORDER BY v.name;";
    // The tool reads the file from outside the program, so it sees what has really been written,
    // not a value the application still holds in memory. The query stands between double quotes
    // and so must not contain one itself.
    return statusflowtest::runCommand("sqlite3 -separator '|' " + statusflowtest::quoted(file) +
                                      " \"" + query + "\"")
        .output;
}

TEST(PlaylistOptions, NormalizationIsStoredBeforeThePlaylistTakesIt) {
    CAudioCdFlow flow;
    CPlaylistDlg* const page = flow.startAudioCd();
    ASSERT_NE(page, nullptr);
    // The steps run on one page and build on each other: Cancel in the second must leave what the
    // first stored. NormalizeAllTracks holds 0 for off, 1 for automatic and 2 for manual. VolumeDB
    // holds hundredths of a decibel with the lowest byte first: 91 dB is 9100, or 0x238C, and
    // reads 8C230000.
    const struct {
        bool normalize;
        bool automatic;
        int slider;
        bool ok;
        const char* label;
        const char* tip;
        const char* stored;
    } steps[] = {
        // Off: the mode 0 is stored, with the dialog's volume.
        {false, false, 80, true, "Disabled", "Volume-normalizing is disabled",
         "TYPE\\PlaylistOptions|NormalizeAllTracks|4|00000000\n"
         "TYPE\\PlaylistOptions|VolumeDB|4|401F0000\n"},
        // Cancel changes nothing.
        {true, true, 89, false, "Disabled", "Volume-normalizing is disabled",
         "TYPE\\PlaylistOptions|NormalizeAllTracks|4|00000000\n"
         "TYPE\\PlaylistOptions|VolumeDB|4|401F0000\n"},
        // Automatic: 89 dB.
        {true, true, 89, true, "to: 89.0 dB",
         "the volume of all tracks on the CD will be normalized to a equal value of 89.0 dB",
         "TYPE\\PlaylistOptions|NormalizeAllTracks|4|01000000\n"
         "TYPE\\PlaylistOptions|VolumeDB|4|C4220000\n"},
        // Manual 91 dB.
        {true, false, 91, true, "to: 91.0 dB",
         "the volume of all tracks on the CD will be normalized to a equal value of 91.0 dB",
         "TYPE\\PlaylistOptions|NormalizeAllTracks|4|02000000\n"
         "TYPE\\PlaylistOptions|VolumeDB|4|8C230000\n"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        // The answer is set up before the button is pressed, because it has to act while the
        // dialog is open. The count in seen shows afterwards that the dialog came up exactly once.
        CDialogAnswer<CNormalizeOptionsDialog> answer([&](CNormalizeOptionsDialog& dialog) {
            command(dialog.GetNormalizeCheckBox(), wxEVT_CHECKBOX, step.normalize);
            // The automatic choice is touched only with normalisation on, as it belongs to that
            // setting.
            if (step.normalize) {
                command(dialog.GetAutomaticCheckBox(), wxEVT_CHECKBOX, step.automatic);
            }
            // The first step moves the slider too, although normalisation is off, which is why 80
            // dB is stored beside mode 0. In the automatic steps the slider is left alone, so the
            // 89 dB stored there comes from the dialog.
            if (!step.automatic) {
                wxSlider& slider = dialog.GetSlider();
                slider.SetValue(step.slider);
                // Like the check boxes, the slider sends nothing when its value is set by code, so
                // the release of the thumb is reported by hand.
                wxScrollEvent event(wxEVT_SCROLL_THUMBRELEASE, slider.GetId(), step.slider,
                                    wxHORIZONTAL);
                event.SetEventObject(&slider);
                slider.GetEventHandler()->ProcessEvent(event);
            }
            // The casts give both branches the one type wxWindow&, which the conditional
            // expression needs to yield a reference.
            clickButton(step.ok ? static_cast<wxWindow&>(dialog.GetOkButton())
                                : static_cast<wxWindow&>(dialog.GetCancelButton()));
        });
        CAudioCdFlow::press(*page, ids::kNormalizeChange);
        EXPECT_EQ(answer.seen, 1);
        EXPECT_EQ(page->GetNormalizeLabel()->GetLabel(), step.label);
        EXPECT_EQ(page->GetNormalizeLabel()->GetToolTipText(), step.tip);
        // The section of the audio-CD project type, named as the application names it.
        std::string stored = step.stored;
        const std::string type = flow.app->GetProjectTypeName(kTypeAudioCd).toStdString();
        // The search goes on behind the inserted name, so a type name that contained the
        // placeholder would not be replaced again without end.
        for (std::size_t at = stored.find("TYPE"); at != std::string::npos;
             at = stored.find("TYPE", at + type.size())) {
            stored.replace(at, 4, type);
        }
        EXPECT_EQ(storedPlaylistOptions(flow), stored);
    }
    // After the last step the playlist itself has the manual mode and its volume, in decibels and
    // not in the stored hundredths.
    EXPECT_EQ(flow.list().GetNormalizationMode(), 2);
    EXPECT_DOUBLE_EQ(flow.list().GetNormalizationVolume(), 91.0);
}

TEST(PlaylistOptions, PauseDialogNoneThenStandard) {
    CAudioCdFlow flow;
    CPlaylistDlg* const page = flow.startAudioCd();
    ASSERT_NE(page, nullptr);
    flow.addFiles({flow.wav("a.wav", 0.5), flow.wav("b.wav", 0.5)});
    page->SetPlaylist(&flow.list());
    // The page starts with the standard pause, so None comes first: that way both steps are real
    // changes. In the playlist None is mode 1 and the standard pause mode 0.
    const struct {
        bool none;
        const char* label;
        const char* tip;
        std::int32_t mode;
    } steps[] = {
        {true, "None", "No pause will be inserted between the tracks of the CD", 1},
        {false, "2 seconds", "A two second pause will be inserted between the tracks of the CD", 0},
    };
    for (const auto& step : steps) {
        CDialogAnswer<CPlaylistTrackPauseDialog> answer([&](CPlaylistTrackPauseDialog& dialog) {
            // Individual pauses are not part of this build.
            EXPECT_FALSE(dialog.GetIndividualChoice().IsShown() &&
                         dialog.GetIndividualChoice().IsEnabled());
            // The chosen radio button is set and its event sent before OK, so that the dialog
            // knows the choice when it closes.
            command(step.none ? dialog.GetNoPauseChoice() : dialog.GetStandardChoice(),
                    wxEVT_RADIOBUTTON, true);
            clickButton(dialog.GetOkButton());
        });
        CAudioCdFlow::press(*page, ids::kPauseChange);
        EXPECT_EQ(answer.seen, 1);
        EXPECT_EQ(page->GetPauseLabel()->GetLabel(), step.label);
        EXPECT_EQ(page->GetPauseLabel()->GetToolTipText(), step.tip);
        EXPECT_EQ(flow.list().GetPauseMode(), step.mode);
    }
}

TEST(PlaylistOptions, EqualizerAndShuffleWithTheirFeatures) {
    // Feature 43 also reaches the playlist, whose constructor is told whether the equalizer is on.
    CAudioCdFlow flow(thisBuildWith(43, 72), EPlaylist::wavFiles);
    CPlaylistDlg* const page = flow.startAudioCd();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetButton(ids::kEqualizer)->IsShown());
    EXPECT_TRUE(page->GetButton(ids::kShuffle)->IsShown());
    EXPECT_EQ(page->GetButton(ids::kShuffle)->GetToolTipText(), "Shuffle all tracks");
    EXPECT_EQ(page->GetButton(ids::kEqualizer)->GetToolTipText(), "Change equalizer effects");
    // The feature makes the button visible, but it stays disabled until there is a track to
    // change.
    EXPECT_FALSE(page->GetButton(ids::kEqualizer)->IsEnabled());
    flow.playlist->AddEntry(u"T1", 60'000);
    page->SetPlaylist(flow.playlist.get());
    // One track has no other order, so Shuffle stays disabled, while the equalizer already has
    // something to work on.
    EXPECT_FALSE(page->GetButton(ids::kShuffle)->IsEnabled());
    EXPECT_TRUE(page->GetButton(ids::kEqualizer)->IsEnabled());
    // Adds T2 to T10, with 2 to 10 seconds. The titles are all different, so a changed order can
    // be seen from them alone.
    for (int i = 2; i <= 10; ++i) {
        flow.playlist->AddEntry(u"T" + u16(std::to_string(i)), i * 1000);
    }
    page->SetPlaylist(flow.playlist.get());
    const wxString caption = page->GetTimeGroup()->GetLabel();
    const std::vector<std::string> before = CAudioCdFlow::titles(*page);
    std::vector<std::string> after;
    // A shuffle may keep the order by chance; a few give another one.
    for (int tries = 0; tries < 5 && (after.empty() || after == before); ++tries) {
        // The loop ends with the first order that differs from the start, and after five presses
        // at the latest. The empty list of the first round makes it press at least once.
        CAudioCdFlow::press(*page, ids::kShuffle);
        after = CAudioCdFlow::titles(*page);
    }
    EXPECT_NE(after, before);
    // The shuffle must reorder the playlist itself, not just the rows on the page.
    EXPECT_EQ(flow.playlist->Titles(), after);
    // Sorted copies are compared to show that no track was lost or doubled, whatever the new order
    // is.
    std::vector<std::string> sorted = after;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> sortedBefore = before;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(sorted, sortedBefore);
    const auto rows = page->GetRowTexts();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The number belongs to the place and not to the track, so it still counts up after a
        // shuffle: index 8 gives 09 and index 9 gives 10.
        EXPECT_EQ(utf8(rows[i][0]), (i < 9 ? "0" : "") + std::to_string(i + 1));
    }
    EXPECT_EQ(page->GetTimeGroup()->GetLabel(), caption);
    // The equalizer dialog cancelled leaves every row as it was. Its preview panel is the
    // program's player.
    page->SetPreviewPlayerFactory([&] { return createAudioPreviewPlayer(*flow.app); });
    // The player factory had to be replaced before this dialog opens, because startAudioCd
    // installs the recording player, whose createPanel throws.
    CDialogAnswer<CEqualizerDialog> answer(
        [](CEqualizerDialog& dialog) { dialog.EndModal(wxID_CANCEL); });
    CAudioCdFlow::press(*page, ids::kEqualizer);
    EXPECT_EQ(answer.seen, 1);
    EXPECT_EQ(page->GetRowTexts(), rows);
}

TEST(PlaylistOptions, FilledPageAndItsContextMenu) {
    CAudioCdFlow flow(EPlaylist::wavFiles);
    CPlaylistDlg* const page = flow.startAudioCd();
    ASSERT_NE(page, nullptr);
    const std::pair<const char16_t*, std::int32_t> tracks[] = {
        {u"01 Morning Light", 254'300},   {u"02 Harbour Walk", 318'900},
        {u"03 Glass Rain", 201'400},      {u"04 Northern Line", 412'700},
        {u"05 Slow Tide", 289'000},       {u"06 Paper Boats", 366'200},
        {u"07 Lanterns", 233'800},        {u"08 The Long Field", 521'600},
        {u"09 Quiet Engines", 298'100},   {u"10 Evening", 264'500},
        {u"11 Harbour Reprise", 905'000}, {u"12 Coda", 480'000},
    };
    for (const auto& [title, ms] : tracks) {
        flow.playlist->AddEntry(title, ms);
    }
    page->SetPlaylist(flow.playlist.get());
    // Row 3 counts from zero and is the fourth track; the context menu is opened over the same row
    // further down.
    page->SelectRows({3});
    // The lengths add up to 4,545,500 ms. That is 75 minutes and 45.5 seconds, and the caption
    // drops the half second that the time bar keeps.
    EXPECT_EQ(page->GetTimeGroup()->GetLabel(), "Duration on Audio-CD (75:45):");
    EXPECT_NEAR(page->GetTimeBar()->GetValue(), 4545.5, 0.01);
    flow.shoot("audiocd-filled");

    // The context menu over the row under the mouse. The test display does not show the
    // toolkit's popup menus to a capture, so the test draws the menu the page built (its
    // items, pictures, separator and enabled states) over the page's picture where it pops up.
    wxImage picture;
    wxRect row;
    page->GetList()->GetItemRect(3, row);
    const wxPoint click = row.GetPosition() + wxPoint(120, row.height / 2);
    // The page hands its finished menu to this function instead of popping it up. It runs inside
    // OnListRightClick, so the picture is ready when that call returns.
    page->SetMenuChooser([&](wxMenu& menu) {
        // The window is brought to the front and its events are handled first, so that the capture
        // shows it fully painted.
        flow.window->Raise();
        gt::yieldToEvents();
        wxBitmap shot(gt::captureWindow(*flow.window));
        wxMemoryDC dc(shot);
        dc.SetFont(flow.window->GetFont());
        // The click is known in the list's coordinates, while the picture is of the main window,
        // so the point is converted by way of the screen.
        const wxPoint at = flow.window->ScreenToClient(page->GetList()->ClientToScreen(click));
        const int itemHeight = flow.window->FromDIP(26);
        int width = flow.window->FromDIP(180);
        // The box is at least 180 DIP wide and otherwise fits the longest label. The extra 56 DIP
        // are the 36 before the text, where the picture goes, and 20 behind it.
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            width = std::max(width, dc.GetTextExtent(wxStripMenuCodes(item->GetItemLabelText())).x +
                                        flow.window->FromDIP(56));
        }
        // The 8 DIP are the margin of 4 above and below the items. The heights added here must
        // match the steps of y in the drawing loop, or the items would not fit the box.
        int height = flow.window->FromDIP(8);
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            height += item->IsSeparator() ? flow.window->FromDIP(9) : itemHeight;
        }
        dc.SetPen(wxPen(wxColour(0xB0, 0xB8, 0xC2)));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(at.x, at.y, width, height);
        int y = at.y + flow.window->FromDIP(4);
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            if (item->IsSeparator()) {
                dc.SetPen(wxPen(wxColour(0xDD, 0xE2, 0xE8)));
                dc.DrawLine(at.x + 8, y + 4, at.x + width - 8, y + 4);
                y += flow.window->FromDIP(9);
                continue;
            }
            const wxBitmap bitmap = item->GetBitmap();
            if (bitmap.IsOk()) {
                // Disabled items get a greyed picture and, below, a paler text, so the enabled
                // state can be seen in the image. The picture is centred in its line: 16 pixels in
                // a line of 26 leave 5 above.
                dc.DrawBitmap(item->IsEnabled() ? bitmap : bitmap.ConvertToDisabled(),
                              at.x + flow.window->FromDIP(10),
                              y + (itemHeight - bitmap.GetHeight()) / 2, true);
            }
            dc.SetTextForeground(item->IsEnabled() ? wxColour(0x1F, 0x29, 0x33)
                                                   : wxColour(0xA0, 0xA8, 0xB2));
            const wxString label = wxStripMenuCodes(item->GetItemLabelText());
            dc.DrawText(label, at.x + flow.window->FromDIP(36),
                        y + (itemHeight - dc.GetTextExtent(label).y) / 2);
            y += itemHeight;
        }
        // The bitmap has to be released from the drawing context before it is converted, since
        // wxWidgets does not allow other use of a bitmap that is still selected.
        dc.SelectObject(wxNullBitmap);
        picture = shot.ConvertToImage();
        // Zero stands for no choice, so the page carries out no command after the menu.
        return 0;
    });
    // The handler is called directly, with the point relative to the list's inner area, so the
    // position of that area is taken off the click.
    page->OnListRightClick(click - page->GetList()->GetListArea()->GetPosition());
    // An invalid picture here would mean that the page never offered its menu.
    ASSERT_TRUE(picture.IsOk());
    gt::saveScreenshot(picture, "audiocd-menu");
    // Opening the menu without a choice must leave the twelve tracks in place.
    EXPECT_EQ(flow.playlist->GetCount(), 12);
}

}  // namespace
