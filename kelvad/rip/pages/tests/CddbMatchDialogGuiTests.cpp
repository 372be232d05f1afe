// The CD-database match dialog as a real window over the program's application and skin, and
// the lookup through the program's host: the wait window runs the requests while the windows
// stay responsive, the dialog's OK and Cancel decide what is read.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <wx/timer.h>

#include "curlpp/TransferSettings.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/engine/feedback/PleaseWaitDlg.h"
#include "kelvad/rip/FreeDBInfoRetriever.h"
#include "kelvad/rip/pages/AppFreeDBLookupHost.h"
#include "kelvad/rip/pages/AudioCDDataSelectionDialog.h"
#include "kelvad/rip/tests/support/CddbTestServer.h"
#include "kelvad/startpage/TWTitleWindow.h"
#include "kelvad/status/tests/DialogAnswer.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using insertpagestest::runModally;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// Handles the press synchronously: ProcessEvent returns after the handler has run, so a caller can
// check the outcome in its next statement. No mouse input is involved, and neither focus nor the
// position of the window matters.
void click(wxButton& button) {
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

// A row clicked: focused and selected.
void pickRow(wxListCtrl& list, long row) {
    list.SetItemState(row, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED,
                      wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
}

// The first two matches share the disc id 0x10034e02 and differ in category, so the id alone does
// not tell them apart. A read has to carry the category of the chosen row as well.
std::vector<CFreeDBMatch> threeMatches() {
    return {{u"rock", 0x10034e02, u"Harbour Lights / Blue Harbour"},
            {u"jazz", 0x10034e02, u"The Quiet Pier Trio / Evening Tide"},
            {u"misc", 0x10034e03, u"Various Artists / Songs from the Coast"}};
}

// The pointers lead into the caller's vector, which therefore has to outlive them and must not
// grow meanwhile. That is why the tests keep matches in a named local instead of passing
// threeMatches() straight in.
std::vector<const CFreeDBMatch*> pointersTo(const std::vector<CFreeDBMatch>& matches) {
    std::vector<const CFreeDBMatch*> pointers;
    for (const CFreeDBMatch& match : matches) {
        pointers.push_back(&match);
    }
    return pointers;
}

class CddbMatchDialogGui : public ::testing::Test, public insertpagestest::CInsertApp {};

TEST_F(CddbMatchDialogGui, ListsTheMatchesAndOkReturnsTheClickedOne) {
    const std::vector<CFreeDBMatch> matches = threeMatches();
    CAudioCDDataSelectionDialog dialog(*app, nullptr, pointersTo(matches));
    EXPECT_EQ(dialog.GetTitle(), "CD selection");
    EXPECT_EQ(dialog.GetOkButton().GetLabel(), "OK");
    EXPECT_EQ(dialog.GetCancelButton().GetLabel(), "Cancel");
    wxListCtrl& list = dialog.GetMatchList();
    EXPECT_TRUE(list.HasFlag(wxLC_NO_SORT_HEADER));
    EXPECT_TRUE(list.HasFlag(wxLC_SINGLE_SEL));
    wxListItem column;
    // GetColumn fills only the fields named in the mask, so both text and width have to be asked
    // for before they are compared.
    column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
    ASSERT_TRUE(list.GetColumn(0, column));
    EXPECT_EQ(column.GetText(), "Album");
    EXPECT_EQ(column.GetWidth(), 325);
    ASSERT_EQ(list.GetItemCount(), 3);
    for (long row = 0; row < 3; ++row) {
        // The title is narrowed one UTF-16 unit at a time, which gives the right text only while
        // the titles in threeMatches stay ASCII.
        EXPECT_EQ(list.GetItemText(row).ToStdString(),
                  std::string(matches[row].title.begin(), matches[row].title.end()));
    }
    // Starting at -1 makes the search include row 0, so the answer 0 means that the first row is
    // selected before anything is clicked.
    EXPECT_EQ(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    EXPECT_TRUE(dialog.HasCdIcon()) << "the default skin has cd_16x16";

    std::string shot;
    const int result = runModally(dialog, [&] {
        pickRow(list, 2);
        // Lets the new selection be painted before the window is captured.
        yieldToEvents();
        shot = saveScreenshot(captureWindow(dialog), "cddb-matches");
        click(dialog.GetOkButton());
    });
    EXPECT_FALSE(shot.empty());
    EXPECT_EQ(result, CAudioCDDataSelectionDialog::kConfirmed);
    // Compares addresses, not contents: the dialog hands back the very pointer it was given for
    // row 2.
    EXPECT_EQ(dialog.getSelection(), &matches[2]);
    EXPECT_TRUE(app->shown.empty());
}

TEST_F(CddbMatchDialogGui, TheFirstRowIsTakenWhenNothingElseIsClicked) {
    // Selecting the first row also focuses it here: OK takes it as it stands.
    const std::vector<CFreeDBMatch> matches = threeMatches();
    CAudioCDDataSelectionDialog dialog(*app, nullptr, pointersTo(matches));
    // No row is picked before OK, so the answer rests on the selection the dialog made itself.
    const int result = runModally(dialog, [&] { click(dialog.GetOkButton()); });
    EXPECT_EQ(result, CAudioCDDataSelectionDialog::kConfirmed);
    EXPECT_EQ(dialog.getSelection(), &matches[0]);
}

TEST_F(CddbMatchDialogGui, WithoutAMatchOkAsksAndCancelReturnsNone) {
    CAudioCDDataSelectionDialog dialog(*app, nullptr, {});
    EXPECT_EQ(dialog.GetMatchList().GetItemCount(), 0);
    // Both clicks happen inside one modal run. The first must leave the dialog open, and the
    // second ends it, since runModally returns only once the dialog has closed.
    const int result = runModally(dialog, [&] {
        click(dialog.GetOkButton());
        EXPECT_TRUE(dialog.IsModal()) << "OK without a row leaves the dialog open";
        click(dialog.GetCancelButton());
    });
    EXPECT_EQ(result, CAudioCDDataSelectionDialog::kCancelled);
    EXPECT_EQ(dialog.getSelection(), nullptr);
    // One message for two clicks: OK asked for a choice, Cancel closed without a word.
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_EQ(app->shown[0], "Please select your CD from the list.");
    EXPECT_EQ(app->styles[0], 0x30u);
}

// The lookup as the select-tracks page runs it: the program's host over a wait window.
class CddbLookupGui : public CddbMatchDialogGui {
protected:
    // The server is a member, so it already has its port when SetUp runs. The settings have to be
    // written before a test builds its lookup host, which takes the server from them.
    void SetUp() override {
        CAppRipSettingsHost settings(*app);
        settings.WriteProfileString(CAppFreeDBLookupHost::kSection, CAppFreeDBLookupHost::kHostKey,
                                    u"127.0.0.1");
        settings.WriteProfileInt(CAppFreeDBLookupHost::kSection, CAppFreeDBLookupHost::kPortKey,
                                 server.Port());
    }
    // The transfer settings are shared by the whole process. Restoring them here also covers a
    // test that stops at a failed ASSERT after changing them.
    void TearDown() override { curlpp::setTransferSettings(saved); }

    static vorx::Ref<vorx::IAudioDisc> disc() {
        return vorx::Ref<vorx::IAudioDisc>::adopt(new CTwoTrackDisc());
    }
    // The protocol's two-track example disc.
    class CTwoTrackDisc final
        : public vorx::CThreadSafeInterface_Impl<vorx::IAudioDisc, vorx::kIdAudioDisc> {
        class CTrack final : public vorx::CThreadSafeInterface_Impl<vorx::IAudioDiscTrack,
                                                                    vorx::kIdAudioDiscTrack> {
        public:
            explicit CTrack(int32_t index) : m_index(index) {}
            int32_t GetNumber() override { return m_index + 1; }
            // Positions count CD frames, 75 to the second. Track 2 starts where track 1 ends, and
            // the disc has 18450 + 45000 = 63450 frames, or 846 seconds (0x34e). With the 150
            // frames of lead-in the tracks start at 2 and 248 seconds, whose digits add up to 2 +
            // 14 = 16 (0x10). Together with the two tracks this gives the disc id 10034e02 used in
            // the replies.
            int64_t GetStart() override { return m_index == 0 ? 0 : 18450; }
            int64_t GetLength() override { return m_index == 0 ? 18450 : 45000; }
            int64_t GetPregap() override { return m_index == 0 ? 150 : 0; }
            void GetLengthMsf(int32_t*, int32_t*, int32_t*) override {}
            bool IsListedForRipping() override { return true; }
            vorx::IReadStream* CreateReadingStream() override { return nullptr; }
            uint64_t GetByteSize() override { return 0; }
            vorx::IString* GetTitle() override { return nullptr; }
            vorx::IString* GetPerformer() override { return nullptr; }

        private:
            int32_t m_index;
        };

    public:
        int32_t GetTrackCount() override { return 2; }
        // Numbers count from 1 and indexes from 0: GetTrack(2) becomes GetTrackAt(1), whose track
        // reports number 2 again. GetTrack(0) becomes index -1 and yields null.
        vorx::IAudioDiscTrack* GetTrack(int32_t number) override { return GetTrackAt(number - 1); }
        vorx::IAudioDiscTrack* GetTrackAt(int32_t index) override {
            // Each valid call makes a new track object, so two calls for the same index give
            // different pointers with equal values.
            return index == 0 || index == 1 ? new CTrack(index) : nullptr;
        }
        int32_t GetFirstTrackKind() override { return 0; }
        vorx::IReadSpeedControl* GetReadSpeedControl() override { return nullptr; }
        vorx::IString* GetTitle() override { return nullptr; }
        vorx::IString* GetPerformer() override { return nullptr; }
    };

    // Steps the lookup as the page's timer does, until Done.
    static void stepToDone(CFreeDBInfoRetriever& lookup) {
        // The limit of five keeps a lookup that never finishes from looping forever; the test then
        // fails at its own checks. A single step may take long, as the wait window or the match
        // dialog can run inside it.
        for (int step = 0; step < 5 && !lookup.IsDone(); ++step) {
            lookup.Step();
        }
    }

    riptest::CCddbTestServer server;
    // Read while the fixture is constructed, before a test can change the settings, so TearDown
    // restores the values from before the test.
    const curlpp::TransferSettings saved = curlpp::getTransferSettings();
};

// The raw string keeps the backslashes, so \r\n reaches the server as a JSON escape and becomes a
// line end there. A line with a single dot closes each list. The read reply describes the jazz
// disc, so a test that reads has to choose row 1.
const char* const kTwoMatches =
    R"({"query": {"status": 200, "body": "210 list\r\nrock 10034e02 Harbour Lights / Blue Harbour\r\njazz 10034e02 The Quiet Pier Trio / Evening Tide\r\n.\r\n"},
        "read": {"status": 200, "body": "210 jazz 10034e02\r\nDTITLE=The Quiet Pier Trio / Evening Tide\r\nTTITLE0=Low Water\r\nTTITLE1=Lanterns\r\n.\r\n"}})";

TEST_F(CddbLookupGui, OkInTheMatchDialogReadsTheChosenDisc) {
    server.SetScenario(kTwoMatches);
    CPleaseWait wait(wxString("Searching the CD database..."), 0, CPleaseWait::kCancellable);
    CAppFreeDBLookupHost host(*app, wait);
    // The named reference keeps the disc alive for the whole test, because the lookup is given
    // only a raw pointer.
    const auto cd = disc();
    CFreeDBInfoRetriever lookup(cd.get(), {}, host, false);
    // The dialog is found among the top-level windows: the display's focus may stay elsewhere.
    pagetest::CDialogAnswer<CAudioCDDataSelectionDialog> chooser(
        [](CAudioCDDataSelectionDialog& dialog) {
            pickRow(dialog.GetMatchList(), 1);
            click(dialog.GetOkButton());
        });
    stepToDone(lookup);
    chooser.Stop();
    EXPECT_EQ(chooser.seen, 1);
    EXPECT_FALSE(lookup.IsFailed());
    ASSERT_NE(lookup.GetResult(), nullptr);
    // DTITLE holds artist and album in one line; the album is the part after the slash.
    EXPECT_EQ(lookup.GetResult()->albumTitle, u"Evening Tide");
    ASSERT_EQ(lookup.GetResult()->tracks.size(), 2u);
    EXPECT_EQ(lookup.GetResult()->tracks[1].title, u"Lanterns");
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The category comes from the chosen row, and the spaces of the command are sent as plus
    // signs. The closing ampersand makes sure the id ends there.
    EXPECT_NE(requests[1].find("cmd=cddb+read+jazz+10034e02&"), std::string::npos);
}

TEST_F(CddbLookupGui, CancelInTheMatchDialogReadsNothing) {
    server.SetScenario(kTwoMatches);
    CPleaseWait wait(wxString("Searching the CD database..."), 0, CPleaseWait::kCancellable);
    CAppFreeDBLookupHost host(*app, wait);
    const auto cd = disc();
    CFreeDBInfoRetriever lookup(cd.get(), {}, host, false);
    pagetest::CDialogAnswer<CAudioCDDataSelectionDialog> chooser(
        [](CAudioCDDataSelectionDialog& dialog) { click(dialog.GetCancelButton()); });
    stepToDone(lookup);
    chooser.Stop();
    EXPECT_EQ(chooser.seen, 1);
    // A cancel counts as a failure too, so IsAborted is what sets it apart from a server error.
    EXPECT_TRUE(lookup.IsFailed());
    EXPECT_TRUE(lookup.IsAborted());
    EXPECT_EQ(lookup.GetMessageText(), u"The user has aborted the process.");
    EXPECT_EQ(lookup.GetResult(), nullptr);
    // The query that produced the list was sent; the read that would follow a choice was not.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(CddbLookupGui, AStalledServerTimesOutWhileTheWindowsStayResponsive) {
    // Starts from the saved settings so that only the stall limit differs from the usual ones.
    curlpp::TransferSettings quick = saved;
    quick.stallTimeoutMs = 1000;
    curlpp::setTransferSettings(quick);
    server.SetScenario(R"({"query": {"status": 200, "body": "202 none", "stall": 30}})");
    CPleaseWait wait(wxString("Searching the CD database..."), 0, CPleaseWait::kCancellable);
    CAppFreeDBLookupHost host(*app, wait);
    const auto cd = disc();
    CFreeDBInfoRetriever lookup(cd.get(), {}, host, false);
    int ticks = 0;
    wxTimer heartbeat;
    // The timer ticks only while the GUI thread dispatches events. A step that blocked the thread
    // would leave the count near zero.
    heartbeat.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    heartbeat.Start(50);
    const auto started = std::chrono::steady_clock::now();
    stepToDone(lookup);
    heartbeat.Stop();
    // Far above the one-second stall limit to allow for a slow machine, yet low enough to show
    // that the lookup did not wait without end.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    EXPECT_TRUE(lookup.IsFailed());
    const std::u16string message = lookup.GetMessageText();
    EXPECT_NE(message.find(u"could not be reached"), std::u16string::npos);
    // Leaves out the first letter so that both Timeout and timeout match.
    EXPECT_NE(message.find(u"imeout"), std::u16string::npos);
    // The GUI thread handled its events all the while.
    EXPECT_GT(ticks, 10);
}

TEST_F(CddbLookupGui, CancelInTheWaitWindowAbortsTheRequest) {
    server.SetScenario(R"({"query": {"status": 200, "body": "202 none", "stall": 30}})");
    CPleaseWait wait(wxString("Searching the CD database..."), 0, CPleaseWait::kCancellable);
    CAppFreeDBLookupHost host(*app, wait);
    const auto cd = disc();
    CFreeDBInfoRetriever lookup(cd.get(), {}, host, false);
    wxTimer canceller;
    // Asks again every 200 ms, because the wait window may not exist yet at the first tick. The
    // timer is stopped before the click so that Cancel is pressed just once.
    canceller.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (CPleaseWaitDlg* const window = wait.GetDialog()) {
            canceller.Stop();
            ASSERT_NE(window->GetCancelButton(), nullptr);
            click(*window->GetCancelButton());
        }
    });
    canceller.Start(200);
    const auto started = std::chrono::steady_clock::now();
    stepToDone(lookup);
    canceller.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(lookup.IsAborted());
    EXPECT_EQ(lookup.GetResult(), nullptr);
}

TEST_F(CddbLookupGui, WithoutAServerSetNothingIsSent) {
    // Replaces the host that SetUp wrote, which works because SetUp has finished before the test
    // body starts. The port stays as it was.
    CAppRipSettingsHost(*app).WriteProfileString(CAppFreeDBLookupHost::kSection,
                                                 CAppFreeDBLookupHost::kHostKey, u"");
    CPleaseWait wait(wxString("Searching the CD database..."), 0, CPleaseWait::kCancellable);
    CAppFreeDBLookupHost host(*app, wait);
    EXPECT_TRUE(host.Server().host.empty());
    const auto cd = disc();
    CFreeDBInfoRetriever lookup(cd.get(), {}, host, false);
    stepToDone(lookup);
    // Done, not failed and without a result is an outcome of its own, distinct from the cancelled
    // lookups above, which count as failed.
    EXPECT_TRUE(lookup.IsDone());
    EXPECT_FALSE(lookup.IsFailed());
    EXPECT_EQ(lookup.GetResult(), nullptr);
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
