// The pause dialog as a real window over the program's application with its engine and skin,
// driven by its events: the three choices with the grid shown and hidden, the pause cells'
// editor with typed texts, OK setting the playlist's pauses and storing the mode, Cancel
// changing nothing, and the individual choice left out where the caller does not offer it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "kelvad/audiocd/pages/PlaylistTrackPauseDialog.h"
#include "kelvad/audiocd/pages/tests/PauseDialogTestSupport.h"

namespace {

using audiocddialogtest::click;
using audiocddialogtest::CTestPlaylist;
using audiocddialogtest::runModal;
using audiocddialogtest::storedDword;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

using CTrackInfo = CPlaylistTrackPauseDialog::CTrackInfo;

// The individual pauses of the build's feature 74, switched on.
constexpr std::uint32_t kFeatureIndividualPauses = 74;

// Pairs cell texts with the pause they parse to, nullopt meaning refused. Spaces around a number
// are ignored, a blank text stands for the standard 2.0, and the accepted values end at 5. "2s"
// shows that the whole text must be a number, and "nan" and "inf" are refused although common
// number parsers accept them.
TEST(PauseText, CellTextsAndShownPauses) {
    struct SCase {
        const char* text;
        std::optional<double> pause;
    };
    const SCase cases[] = {
        {"0", 0.0},
        {"5", 5.0},
        {"2.5", 2.5},
        {" 1.5 ", 1.5},
        {"", 2.0},
        {"  ", 2.0},
        {"5.5", std::nullopt},
        {"-1", std::nullopt},
        {"abc", std::nullopt},
        {"1,5", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"2s", std::nullopt},
    };
    // Both sides are optionals, so a refused text compares equal to nullopt without being
    // dereferenced. The quotes in the message keep the blank texts readable when a case fails.
    for (const SCase& c : cases) {
        EXPECT_EQ(CTrackInfo::ParsePauseText(c.text), c.pause) << '"' << c.text << '"';
    }
    // A negative pause is the mark of the standard pause and shows as 2.0, while 7.5 is cut to the
    // limit of 5.0. Zero is a real pause and must not be taken for that mark.
    EXPECT_DOUBLE_EQ(CTrackInfo::ShownPause(-1.0), 2.0);
    EXPECT_DOUBLE_EQ(CTrackInfo::ShownPause(7.5), 5.0);
    EXPECT_DOUBLE_EQ(CTrackInfo::ShownPause(0.0), 0.0);
    EXPECT_DOUBLE_EQ(CTrackInfo::ShownPause(4.5), 4.5);
}

// Each test gets a new fixture, hence its own application and its own three-entry playlist. Within
// one test the playlist persists, so tests that loop over cases must set the pause mode again in
// each pass.
class PauseDialogGui : public ::testing::Test, public insertpagestest::CInsertApp {
protected:
    PauseDialogGui() : CInsertApp(audiocddialogtest::withFeature(kFeatureIndividualPauses)) {}

    // The three entries cover the kinds of stored pause: the standard mark -1.0, a value above the
    // editor's limit (7.5) and one that is shown unchanged (3.0).
    void SetUp() override {
        playlist.Add(u"Morning Song", -1.0);
        playlist.Add(u"Noon, with commas", 7.5);
        playlist.Add(u"Evening", 3.0);
        // -7 is no pause mode. Finding it afterwards proves that nothing was stored, and it also
        // differs from the -1 that stored() returns for a missing value.
        app->GetSettings().WriteProjectProfileInt(kSection, kRemovePauses, -7);
    }

    // The action runs inside the dialog's modal loop and has to end it by OK, Cancel or closing.
    // Otherwise the guard in runModal records a failure and cancels after 20 seconds. The result
    // is that of ShowCentered: true after OK.
    bool run(CPlaylistTrackPauseDialog& dialog, std::function<void()> action) {
        return runModal(
            dialog, [&dialog] { return dialog.ShowCentered(); }, std::move(action));
    }
    static void choose(CPlaylistTrackPauseDialog& dialog, wxRadioButton& choice) {
        // SetValue changes the button without sending an event, so the event a user's click would
        // cause is built by hand. The value is set first because a handler may read the buttons'
        // state.
        choice.SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, choice.GetId());
        event.SetEventObject(&choice);
        event.SetInt(1);
        choice.GetEventHandler()->ProcessEvent(event);
        yieldToEvents();
    }
    // Types the text into the row's pause cell and leaves the cell, as Enter does.
    static void type(CPlaylistTrackPauseDialog& dialog, int row, const wxString& text) {
        wxGrid& grid = dialog.GetGrid();
        // The grid edits the cell under its cursor, so the cursor has to be placed before the
        // editor is enabled.
        grid.SetGridCursor(row, 1);
        grid.EnableCellEditControl();
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
        // checks.
        ASSERT_TRUE(grid.IsCellEditControlEnabled());
        // GetCellEditor hands out a counted reference, which the DecRef below gives back. Its text
        // control is used after editing was enabled, since the grid creates it on demand.
        wxGridCellEditor* const editor = grid.GetCellEditor(row, 1);
        static_cast<wxTextCtrl*>(editor->GetControl())->SetValue(text);
        editor->DecRef();
        // Saving comes before hiding and disabling because the grid saves a value only while the
        // cell is being edited. This step lets the dialog accept or refuse the text.
        grid.SaveEditControlValue();
        grid.HideCellEditControl();
        grid.DisableCellEditControl();
        yieldToEvents();
    }
    static std::string cell(CPlaylistTrackPauseDialog& dialog, int row, int column) {
        return dialog.GetGrid().GetCellValue(row, column).ToStdString(wxConvUTF8);
    }
    // Reads the mode from the application's settings: 0 for the standard pause, 1 for none, 2 for
    // individual pauses, and -1 if there is no value.
    std::int32_t stored() const {
        return app->GetSettings().GetProjectProfileInt(kSection, kRemovePauses, -1);
    }

    const vanto::String kSection{u"PlaylistOptions"};
    const vanto::String kRemovePauses{u"RemovePauses"};
    CTestPlaylist playlist;
};

TEST_F(PauseDialogGui, TheGridEditsEachPauseAndOkWritesThemIntoTheEntries) {
    // The mode is set before SetPlaylist, which chooses the radio button and fills the grid from
    // the playlist. Both can therefore be checked before the dialog runs.
    playlist.SetPauseMode(CPlaylist::kPausePerTrack);
    CPlaylistTrackPauseDialog dialog(*app, nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Pauses");
    dialog.SetPlaylist(&playlist, app->IsFeatureEnabled(kFeatureIndividualPauses));
    ASSERT_EQ(dialog.GetGrid().GetNumberRows(), 3);
    EXPECT_TRUE(dialog.GetIndividualChoice().GetValue());

    const bool confirmed = run(dialog, [&] {
        EXPECT_TRUE(dialog.GetIndividualChoice().IsShown());
        EXPECT_TRUE(dialog.GetGrid().IsShown());
        EXPECT_EQ(dialog.GetGrid().GetColLabelValue(0), "Title");
        EXPECT_EQ(dialog.GetGrid().GetColLabelValue(1), "Pause (seconds)");
        EXPECT_EQ(dialog.GetStandardChoice().GetLabel(),
                  "Insert the standard 2 second pause between the tracks of the CD");
        EXPECT_EQ(dialog.GetNoPauseChoice().GetLabel(), "No pauses between the tracks of the CD");
        EXPECT_EQ(cell(dialog, 1, 0), "Noon, with commas");
        EXPECT_TRUE(dialog.GetGrid().IsReadOnly(1, 0));
        // The standard pause shows as 2.0, a longer one than 5 as 5.0.
        EXPECT_EQ(cell(dialog, 0, 1), "2.0");
        EXPECT_EQ(cell(dialog, 1, 1), "5.0");
        EXPECT_EQ(cell(dialog, 2, 1), "3.0");
        // Raising the window and letting pending events run gives it the chance to be in front and
        // painted before the picture is taken.
        dialog.Raise();
        yieldToEvents();
        saveScreenshot(captureWindow(dialog), "audiocd-pause");

        // Refused texts leave the cell and its row as they were.
        for (const char* refused : {"5.5", "-1", "abc"}) {
            // One text above the range, one below it and one that is no number. The cell and the
            // record behind it are checked separately, as each could change without the other.
            type(dialog, 2, refused);
            EXPECT_EQ(cell(dialog, 2, 1), "3.0") << refused;
            EXPECT_DOUBLE_EQ(dialog.GetTracks().at(2)->pause, 3.0) << refused;
        }
        type(dialog, 0, "0");
        EXPECT_DOUBLE_EQ(dialog.GetTracks().at(0)->pause, 0.0);
        type(dialog, 2, "5");
        EXPECT_DOUBLE_EQ(dialog.GetTracks().at(2)->pause, 5.0);
        // An emptied cell stands for the standard pause.
        type(dialog, 1, "");
        // The cell stays empty although its record now holds 2.0: the standard value is not
        // written back as text.
        EXPECT_EQ(cell(dialog, 1, 1), "");
        EXPECT_DOUBLE_EQ(dialog.GetTracks().at(1)->pause, 2.0);
        // Nothing reaches the playlist before OK.
        EXPECT_EQ(playlist.Pauses(), (std::vector<double>{-1.0, 7.5, 3.0}));
        click(dialog.GetOkButton());
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(playlist.GetPauseMode(), CPlaylist::kPausePerTrack);
    // Entry 0 went from -1.0 to the typed 0, entry 1 from 7.5 to the 2.0 of an emptied cell, and
    // entry 2 from 3.0 to the typed 5.
    EXPECT_EQ(playlist.Pauses(), (std::vector<double>{0.0, 2.0, 5.0}));
    EXPECT_EQ(stored(), 2);
    // The rows and their records are gone after the run.
    EXPECT_EQ(dialog.GetGrid().GetNumberRows(), 0);
    EXPECT_TRUE(dialog.GetTracks().empty());
}

// OK writes what the grid shows, even if no cell was touched. The mark -1.0 becomes an explicit
// 2.0 and 7.5 is shortened to 5.0, so the former values do not survive a plain OK in this mode.
TEST_F(PauseDialogGui, ShownValuesBecomeTheEntriesPausesWithoutAnEdit) {
    playlist.SetPauseMode(CPlaylist::kPausePerTrack);
    CPlaylistTrackPauseDialog dialog(*app, nullptr);
    dialog.SetPlaylist(&playlist, true);
    EXPECT_TRUE(run(dialog, [&] { click(dialog.GetOkButton()); }));
    EXPECT_EQ(playlist.Pauses(), (std::vector<double>{2.0, 5.0, 3.0}));
}

TEST_F(PauseDialogGui, NoPauseAndTheStandardPauseSetEveryEntryAndStoreTheMode) {
    struct SCase {
        bool noPause;
        std::int32_t mode;
        double pause;
        const char* dword;
    };
    // The stored DWORD is compared as hex with the least significant byte first, so mode 1 reads
    // "01000000".
    for (const SCase& c : {SCase{true, CPlaylist::kPauseNone, 0.0, "01000000"},
                           SCase{false, CPlaylist::kPauseStandard, -1.0, "00000000"}}) {
        SCOPED_TRACE(c.mode);
        // Both passes share the playlist, so the second starts with the 0.0 pauses of the first.
        // Resetting the mode makes each dialog open with the individual choice.
        playlist.SetPauseMode(CPlaylist::kPausePerTrack);
        CPlaylistTrackPauseDialog dialog(*app, nullptr);
        dialog.SetPlaylist(&playlist, true);
        EXPECT_TRUE(run(dialog, [&] {
            choose(dialog, c.noPause ? dialog.GetNoPauseChoice() : dialog.GetStandardChoice());
            EXPECT_FALSE(dialog.GetGrid().IsShown());
            click(dialog.GetOkButton());
        }));
        EXPECT_EQ(playlist.GetPauseMode(), c.mode);
        // The round brackets matter: they make three equal pauses, where braces would make a list
        // of the two values 3 and c.pause.
        EXPECT_EQ(playlist.Pauses(), std::vector<double>(3, c.pause));
        EXPECT_EQ(stored(), c.mode);
        // The settings file holds it under the project type's section.
        EXPECT_EQ(storedDword("PlaylistOptions", "RemovePauses"), c.dword);
    }
}

// No mode is set here, so the dialog opens with the standard choice and a hidden grid. The
// individual choice is selected again before the standard one, so that each of the other two is
// seen hiding a visible grid.
TEST_F(PauseDialogGui, SelectingAChoiceShowsOrHidesTheGrid) {
    CPlaylistTrackPauseDialog dialog(*app, nullptr);
    dialog.SetPlaylist(&playlist, true);
    EXPECT_TRUE(dialog.GetStandardChoice().GetValue());
    run(dialog, [&] {
        EXPECT_FALSE(dialog.GetGrid().IsShown());
        choose(dialog, dialog.GetIndividualChoice());
        EXPECT_TRUE(dialog.GetGrid().IsShown());
        choose(dialog, dialog.GetNoPauseChoice());
        EXPECT_FALSE(dialog.GetGrid().IsShown());
        choose(dialog, dialog.GetIndividualChoice());
        choose(dialog, dialog.GetStandardChoice());
        EXPECT_FALSE(dialog.GetGrid().IsShown());
        click(dialog.GetCancelButton());
    });
}

// Runs once with the Cancel button and once by closing the window. Both must leave the playlist
// and the stored mode as they were, and the second pass would also notice a change left by the
// first.
TEST_F(PauseDialogGui, CancelAndClosingChangeNothing) {
    for (const bool close : {false, true}) {
        playlist.SetPauseMode(CPlaylist::kPausePerTrack);
        CPlaylistTrackPauseDialog dialog(*app, nullptr);
        dialog.SetPlaylist(&playlist, true);
        const bool confirmed = run(dialog, [&] {
            // Two changes are pending when the dialog ends, an edited pause and another choice,
            // and neither may reach the playlist.
            type(dialog, 0, "4");
            choose(dialog, dialog.GetNoPauseChoice());
            if (close) {
                dialog.Close();
            } else {
                click(dialog.GetCancelButton());
            }
        });
        EXPECT_FALSE(confirmed);
        EXPECT_EQ(playlist.GetPauseMode(), CPlaylist::kPausePerTrack);
        EXPECT_EQ(playlist.Pauses(), (std::vector<double>{-1.0, 7.5, 3.0}));
        EXPECT_EQ(stored(), -7);
    }
}

// With individual pauses not offered, a playlist in that mode gets no rows and opens on the
// standard choice. OK then replaces the 7.5 and 3.0 of its entries with the standard mark -1.0 and
// stores mode 0.
TEST_F(PauseDialogGui, WithoutIndividualPausesAPerTrackPlaylistOpensWithTheStandardPause) {
    playlist.SetPauseMode(CPlaylist::kPausePerTrack);
    CPlaylistTrackPauseDialog dialog(*app, nullptr);
    dialog.SetPlaylist(&playlist, false);
    EXPECT_EQ(dialog.GetGrid().GetNumberRows(), 0);
    EXPECT_TRUE(dialog.GetStandardChoice().GetValue());
    EXPECT_TRUE(run(dialog, [&] {
        EXPECT_FALSE(dialog.GetIndividualChoice().IsShown());
        EXPECT_FALSE(dialog.GetGrid().IsShown());
        click(dialog.GetOkButton());
    }));
    EXPECT_EQ(playlist.GetPauseMode(), CPlaylist::kPauseStandard);
    EXPECT_EQ(playlist.Pauses(), std::vector<double>(3, -1.0));
    EXPECT_EQ(stored(), 0);
}

TEST_F(PauseDialogGui, APlaylistWithoutPausesOpensWithNoPauseChosen) {
    playlist.SetPauseMode(CPlaylist::kPauseNone);
    CPlaylistTrackPauseDialog dialog(*app, nullptr);
    dialog.SetPlaylist(&playlist, true);
    EXPECT_TRUE(dialog.GetNoPauseChoice().GetValue());
    EXPECT_TRUE(run(dialog, [&] {
        EXPECT_FALSE(dialog.GetGrid().IsShown());
        // Help goes to the program's help, which the build tree has none of.
        click(dialog.GetHelpButton());
        click(dialog.GetOkButton());
    }));
    // Comparing the whole list shows that the help button led to this one message and that OK
    // added none. The help click must also leave the dialog open, or OK could not confirm it.
    EXPECT_EQ(app->shown, std::vector<std::string>{"There is no help available for this program."});
    EXPECT_EQ(stored(), 1);
}

}  // namespace
