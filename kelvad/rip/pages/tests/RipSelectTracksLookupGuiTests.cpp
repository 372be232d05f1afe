// The select-tracks page's CD-database lookup against a local server and its cover picture:
// titles and tags from the record, the outcomes that show a message or nothing, the picture
// from a file, cleared, and one that cannot be read.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "freedb/protocol/FreeDBDiscRecord.h"
#include "kelvad/dialogs/ImageControl.h"
#include "kelvad/editlist/EditableListCtrl.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/engine/feedback/PleaseWaitDlg.h"
#include "kelvad/rip/pages/tests/RipFlowTestSupport.h"
#include "kelvad/rip/tests/support/CddbTestServer.h"
#include "vanto/core/HexBase64.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace riptest {
namespace {

namespace ids = selecttracksids;

// Opens the select-tracks page on a disc of four tracks and checks what a lookup or a cover choice
// leaves in the rip context, the tracks' tags and the list's columns. The lookup tests set the
// server's scenario before openSelectTracks, because the lookup has already run when that call
// returns. The cover tests replace the page's menu, file chooser and cover search with functions
// of their own, so a press on the Change button runs through without anyone answering a dialog.
// Messages shown to the user collect in the app's list, which the tests search or expect to be
// empty.
const std::vector<std::uint32_t> kTracks = {frames(2, 10), frames(3, 5, 20), frames(0, 44),
                                            frames(4, 1)};

// One exact match; its record names three of the four tracks, the second without a title.
const char* const kHarbourDisc =
    R"({"query": {"status": 200, "body": "200 rock 2c0b6104 harbour LIGHTS / blue harbour\r\n"},
        "read": {"status": 200, "body": "210 rock 2c0b6104\r\nDTITLE=harbour LIGHTS / blue harbour\r\nDYEAR=1998\r\nDGENRE=Rock\r\nTTITLE0=low water\r\nTTITLE1=\r\nTTITLE2=the lanterns (live)\r\n.\r\n"}})";

class RipSelectTracksLookup : public ::testing::Test {
protected:
    // Members are built in the order of their declaration before this body runs, so the server
    // already has its port. It is also destroyed after the flow that asks it.
    RipSelectTracksLookup() { flow.useServer(u"127.0.0.1", server.Port()); }

    CCddbTestServer server;
    CRipFlow flow{kTracks};
};

TEST_F(RipSelectTracksLookup, TitlesComeFromTheCdDatabase) {
    server.SetScenario(kHarbourDisc);
    CRipSelectTracksPage* const page = flow.openSelectTracks();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_TRUE(flow.context().IsLookupDone());
    EXPECT_EQ(flow.context().GetAlbum(), u"blue harbour");
    EXPECT_EQ(flow.context().GetAlbumArtist(), u"harbour LIGHTS");
    // The record gives track 2 an empty title and track 4 none at all; both keep the title they
    // had. Titles are taken over in the record's own case.
    EXPECT_EQ(CRipFlow::column(*page, 1),
              (std::vector<std::string>{"low water", "Track 2", "the lanterns (live)", "Track 4"}));
    // Track 4 has no record: it keeps its title and carries no tags of the record.
    EXPECT_EQ(flow.tag(1, u"title"), "Track 2");
    EXPECT_EQ(flow.tag(1, u"tracknumber"), "2");
    EXPECT_EQ(flow.tag(2, u"albumtitle"), "blue harbour");
    EXPECT_EQ(flow.tag(2, u"artist"), "harbour LIGHTS");
    EXPECT_EQ(flow.tag(3, u"albumtitle"), "<none>");
    EXPECT_TRUE(flow.app->shown.empty()) << flow.allMessages();

    // The user's part: one track unticked, one renamed, every name capitalised.
    page->GetList()->CheckItem(2, false);
    // This changes the context behind the page's back; UpdateControls then brings the list up to
    // date with it before the button is pressed.
    flow.context().SetTrackTitle(3, u"a hidden bonus");
    page->UpdateControls();
    CRipFlow::press(*page, ids::kCapitalization);
    EXPECT_EQ(CRipFlow::column(*page, 1),
              (std::vector<std::string>{"Low Water", "Track 2", "The Lanterns (Live)",
                                        "A Hidden Bonus"}));
    EXPECT_EQ(CRipFlow::column(*page, 2)[0], "Harbour Lights");
    EXPECT_EQ(page->GetRowChecks(), (std::vector<bool>{true, true, false, true}));
    page->SelectRow(3);
    flow.shoot("rip-select-tracks");
    // The lookup ran for this disc: Next goes on without asking again.
    ASSERT_TRUE(flow.next());
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(RipSelectTracksLookup, OutcomesWithoutARecordKeepTheTitles) {
    struct SCase {
        const char* name;
        const char* scenario;
        bool server;
        const char* message;  // empty: none
        std::size_t requests;
    };
    const SCase cases[] = {
        {"no match", R"({"query": {"status": 200, "body": "202 No match found\r\n"}})", true, "",
         1},
        {"server error", R"({"query": {"status": 500, "body": ""}})", true,
         "Error retrieving CD information from internet database: ", 1},
        {"no server set", kHarbourDisc, false, "", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server and flow, so request counts and shown messages start from
        // nothing. In the last case the server has a full record ready, so a request sent by
        // mistake would show in the count and in the titles.
        CCddbTestServer own;
        own.SetScenario(c.scenario);
        CRipFlow local(kTracks);
        local.useServer(c.server ? u"127.0.0.1" : u"", own.Port());
        CRipSelectTracksPage* const page = local.openSelectTracks();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(own.Requests().size(), c.requests);
        EXPECT_EQ(CRipFlow::column(*page, 1)[0], "Track 1");
        EXPECT_EQ(local.context().GetAlbum(), u"unknown Album");
        // Done means that the lookup is over, whatever came of it: a server error and a lookup
        // that sent no request count as well.
        EXPECT_TRUE(local.context().IsLookupDone());
        if (*c.message) {
            EXPECT_TRUE(local.shownMessage(c.message)) << local.allMessages();
        } else {
            EXPECT_TRUE(local.app->shown.empty()) << local.allMessages();
        }
    }
}

TEST_F(RipSelectTracksLookup, CancelInTheWaitWindowKeepsTheTitles) {
    server.SetScenario(R"({"query": {"status": 200, "body": "202 none", "stall": 30}})");
    // openSelectTracks returns only when the lookup is over, so the click has to come from inside
    // the event loop that runs meanwhile. A timer does that, looking every 200 ms until the wait
    // window and its Cancel button exist.
    wxTimer canceller;
    bool clicked = false;
    canceller.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        auto* const page = flow.current<CRipSelectTracksPage>();
        CPleaseWait* const wait = page ? page->GetLookupWait() : nullptr;
        if (wait && wait->GetDialog() && wait->GetDialog()->GetCancelButton()) {
            // Stopped before the click is sent, so that a further tick cannot click a second time
            // while the event is being handled.
            canceller.Stop();
            clicked = true;
            wxCommandEvent event(wxEVT_BUTTON, wait->GetDialog()->GetCancelButton()->GetId());
            event.SetEventObject(wait->GetDialog()->GetCancelButton());
            wait->GetDialog()->GetCancelButton()->GetEventHandler()->ProcessEvent(event);
        }
    });
    canceller.Start(200);
    const auto started = std::chrono::steady_clock::now();
    CRipSelectTracksPage* const page = flow.openSelectTracks();
    canceller.Stop();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(clicked);
    // The scenario stalls the answer far longer than this limit, so coming back in time shows that
    // Cancel ended the lookup and not the server's reply.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    EXPECT_FALSE(page->IsLookingUp());
    EXPECT_TRUE(flow.context().IsLookupDone());
    EXPECT_EQ(CRipFlow::column(*page, 1)[0], "Track 1");
    EXPECT_TRUE(flow.app->shown.empty()) << flow.allMessages();
    EXPECT_TRUE(flow.window->IsEnabled());
}

TEST_F(RipSelectTracksLookup, BackwardsLooksTheDiscUpAgain) {
    server.SetScenario(kHarbourDisc);
    CRipSelectTracksPage* const page = flow.openSelectTracks();
    ASSERT_NE(page, nullptr);
    page->GetList()->CheckItem(0, false);
    ASSERT_TRUE(flow.back());
    ASSERT_TRUE(flow.waitForPage<CInsertPage>());
    ASSERT_EQ(flow.chooseDrive(kAudioSlot), kStateAccepted);
    // The same page object must come back, which is why the tick removed from the first row is
    // still missing at the end. Going back to the insert page makes the lookup run again: two
    // requests each time, four in all.
    ASSERT_EQ(flow.nextUntil<CRipSelectTracksPage>(1), page);
    ASSERT_TRUE(flow.waitForLookup(*page));
    EXPECT_EQ(server.Requests().size(), 4u);
    EXPECT_EQ(page->GetRowChecks(), (std::vector<bool>{false, true, true, true}));
}

// -- The cover --

class RipSelectTracksCover : public ::testing::Test {
protected:
    // The menu's answer for the next Change click, and whether Clear could be chosen.
    void answerMenu(CRipSelectTracksPage& page, int command) {
        // The page calls this function with the menu it would show and takes the returned id as
        // the user's choice. The state of Clear is noted at that moment, so clearEnabled changes
        // only with a press.
        page.SetMenuChooser([this, command](wxMenu& menu) {
            clearEnabled = menu.IsEnabled(ids::kMenuClear);
            return command;
        });
    }
    // A PNG picture: a dusk sky over a dark sea.
    stdfs::path writePicture(const std::string& name) {
        const stdfs::path path = flow.folder / name;
        wxImage picture(96, 96);
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96; ++x) {
                const bool sea = y > 60;
                // Rows 0 to 60 are sky, with red falling from 240 to 180 and green rising from 120
                // to 180. Below, green runs from 50 to 73 across the width, since 95 / 4 is 23.
                // All values stay within a byte.
                picture.SetRGB(x, y, sea ? 20 : 240 - y, sea ? 50 + x / 4 : 120 + y,
                               sea ? 90 : 200);
            }
        }
        EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG));
        return path;
    }
    CRipFlow flow{kTracks, thisBuildWithCoverArt()};
    // Starts as true so that the first check for false can pass only if the menu was really
    // offered.
    bool clearEnabled = true;
};

TEST_F(RipSelectTracksCover, AFileBecomesEveryTracksFrontCoverAndClearRemovesIt) {
    CRipSelectTracksPage* const page = flow.openSelectTracks();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->GetControl(ids::kChangeCover)->IsShown());
    const stdfs::path cover = writePicture("front.png");
    std::ifstream in(cover, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    page->SetCoverFileChooser([&](wxWindow*) { return u16(cover.string()); });
    answerMenu(*page, ids::kMenuLoadFile);
    CRipFlow::press(*page, ids::kChangeCover);
    EXPECT_FALSE(clearEnabled) << "no cover to clear yet";
    EXPECT_EQ(utf8(flow.context().GetCoverArtPath()), cover.string());
    flow.shoot("rip-select-tracks-cover");
    // The expected tag is the Base64 text of the file's bytes as they are on disk, so a picture
    // that was decoded and saved again on its way into the tags would not match.
    const std::string encoded =
        vanto::base64Encode(bytes.data(), static_cast<std::int32_t>(bytes.size())).toStdString();
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(flow.tag(i, u"COVERARTTYPE_FRONTCOVER"), "TRUE") << i;
        EXPECT_EQ(flow.tag(i, u"COVERARTTYPE_FRONTCOVER_MIMETYPE"), "image/png") << i;
        EXPECT_EQ(flow.tag(i, u"COVERARTTYPE_FRONTCOVER_DATA"), encoded) << i;
    }

    answerMenu(*page, ids::kMenuClear);
    CRipFlow::press(*page, ids::kChangeCover);
    EXPECT_TRUE(clearEnabled);
    EXPECT_TRUE(flow.context().GetCoverArtPath().empty());
    for (std::int32_t i = 0; i < 4; ++i) {
        // Clearing does not remove the tags: the flag turns to "FALSE", and type and data stay as
        // empty strings.
        EXPECT_EQ(flow.tag(i, u"COVERARTTYPE_FRONTCOVER"), "FALSE") << i;
        EXPECT_EQ(flow.tag(i, u"COVERARTTYPE_FRONTCOVER_MIMETYPE"), "") << i;
        EXPECT_EQ(flow.tag(i, u"COVERARTTYPE_FRONTCOVER_DATA"), "") << i;
    }
    EXPECT_TRUE(flow.app->shown.empty()) << flow.allMessages();

    // The cover search looks for the album artist and title; the cover it takes counts.
    wxString searched;
    page->SetCoverSearch([&](wxWindow*, const wxString& text) {
        searched = text;
        return u16(cover.string());
    });
    flow.context().SetAlbumArtist(u"Harbour Lights");
    flow.context().SetAlbum(u"Blue Harbour");
    answerMenu(*page, ids::kMenuInternetSearch);
    CRipFlow::press(*page, ids::kChangeCover);
    EXPECT_EQ(searched, "Harbour Lights Blue Harbour");
    EXPECT_EQ(flow.tag(3, u"COVERARTTYPE_FRONTCOVER"), "TRUE");
}

TEST_F(RipSelectTracksCover, AnUnreadableCoverIsReportedAndCleared) {
    CRipSelectTracksPage* const page = flow.openSelectTracks();
    ASSERT_NE(page, nullptr);
    const stdfs::path missing = flow.folder / "gone" / "cover.jpg";
    struct SCase {
        const char* name;
        std::function<void()> apply;
    };
    const SCase cases[] = {
        {"chosen file",
         [&] {
             page->SetCoverFileChooser([&](wxWindow*) { return u16(missing.string()); });
             answerMenu(*page, ids::kMenuLoadFile);
             CRipFlow::press(*page, ids::kChangeCover);
         }},
        {"record of the lookup",
         [&] {
             CFreeDBDiscRecord record;
             record.albumTitle = u"Found";
             record.coverImagePath = u16(missing.string());
             record.tracks.push_back({u"First", u"2001", u"", u"Pop"});
             page->ApplyDiscRecord(record);
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases expect the same message, so the one left by the first must not satisfy the
        // check of the second.
        flow.app->shown.clear();
        c.apply();
        EXPECT_TRUE(flow.shownMessage("The cover picture could not be read")) << flow.allMessages();
        EXPECT_TRUE(flow.context().GetCoverArtPath().empty());
        // Compared with "TRUE" and not for "FALSE", so a tag that was never set passes as well as
        // one that was reset.
        EXPECT_NE(flow.tag(0, u"COVERARTTYPE_FRONTCOVER"), "TRUE");
        EXPECT_NE(page->GetCoverPreview()->GetImage(), nullptr) << "the empty disc shows";
    }
    // The second case ran last: its record's title was taken over although its cover could not be
    // read.
    EXPECT_EQ(flow.tag(0, u"title"), "First");
}

}  // namespace
}  // namespace riptest
