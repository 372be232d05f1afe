// The medium panel and its note control as windows: the note follows the panel, fits its
// width, both show the hand over a link; the screenshot shows CD-R, DVD+R DL and M-Disc.

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "kelvad/mediainfo/MediaInfoControl.h"
#include "kelvad/mediainfo/tests/MediaInfoTestSupport.h"
#include "kelvad/mediainfo/tests/TestMedium.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// The pointer is only lent, which is why the tests keep each medium in a named Ref while the
// panels read it.
vorx::IInterface* objectOf(const vorx::Ref<mediatest::CTestMedium>& medium) {
    return static_cast<vorx::IDisc*>(medium.get());
}

// Sets only what the panels here depend on; the other facts keep their defaults.
mediatest::SMediumFacts facts(std::int32_t type, std::vector<double> speeds, bool mDisc = false) {
    mediatest::SMediumFacts f;
    f.discType = type;
    f.speeds = std::move(speeds);
    f.mDisc = mDisc;
    return f;
}

// One column of the page: a caption, the panel and, for the insert-and-options page, the note.
struct SColumn {
    kelvat::CMediaInfoControl* panel = nullptr;
    // Stays null for a column made without a note, so only tests that ask for one may use it.
    kelvat::CMediaInfoControlBuddy* note = nullptr;
};

// The fixture owns the frame alone. Panels, notes and labels are its child windows and go with it,
// so the raw pointers in SColumn must not be used after the frame is destroyed.
class MediaInfoWindows : public ::testing::Test {
protected:
    MediaInfoWindows() {
        // Comes before the first window, because the FromDIP sizes and the font sizes checked
        // below depend on the DPI.
        vanto::gui::win32::testing::pinTestDpi(vanto::gui::win32::testing::kTestDpi);
        // Pairs of disc type and size class. Class 4 for type 14 is neither 6 nor 7, so that disc
        // does not count as medium_bd-xl.
        world.media.sizeClasses = {{1, 0}, {9, 3}, {14, 4}};
        frame = new wxFrame(nullptr, wxID_ANY, "Tarnwell Suite", wxPoint(30, 30), wxSize(780, 300));
        frame->SetBackgroundColour(*wxWHITE);
        row = new wxBoxSizer(wxHORIZONTAL);
        frame->SetSizer(row);
    }
    ~MediaInfoWindows() override {
        // A destroyed frame is deleted later, from the event loop. Yielding gives that a chance to
        // happen while world still exists.
        frame->Destroy();
        yieldToEvents();
    }

    // Adds to row without a layout, so the caller has to call Layout on the frame once its columns
    // are in place.
    SColumn addColumn(const wxString& caption, std::int32_t mode, bool withNote) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* label = new wxStaticText(frame, wxID_ANY, caption);
        label->SetFont(label->GetFont().Bold());
        column->Add(label, wxSizerFlags().Border(wxBOTTOM, 6));
        SColumn made;
        made.panel = new kelvat::CMediaInfoControl(frame, wxID_ANY, wxDefaultPosition,
                                                   frame->FromDIP(wxSize(230, 150)));
        made.panel->SetInsertPurpose(0);
        made.panel->SetMode(mode);
        column->Add(made.panel);
        if (withNote) {
            made.note = new kelvat::CMediaInfoControlBuddy(frame, wxID_ANY, wxDefaultPosition,
                                                           frame->FromDIP(wxSize(230, 44)));
            made.panel->SetBuddy(made.note);
            column->Add(made.note, wxSizerFlags().Border(wxTOP, 4));
        }
        row->Add(column, wxSizerFlags().Border(wxALL, 12));
        return made;
    }

    mediatest::SPanelWorld world;
    wxFrame* frame;
    wxBoxSizer* row;
};

// Checks the note first through the panel, then with texts set directly on it, and last with a
// medium that takes it away.
TEST_F(MediaInfoWindows, TheNoteFollowsThePanelAndFitsItsWidth) {
    const SColumn column = addColumn("M-Disc", kelvat::kMediaInfoModePicture, true);
    frame->Layout();
    frame->Show();
    const auto mdisc = mediatest::makeMedium(facts(14, {2, 4}, true));
    // The same M-Disc is passed twice, so the checks below see what a repeated update leaves and
    // not just the first one.
    column.panel->UpdateFromMedium(objectOf(mdisc));
    column.panel->UpdateFromMedium(objectOf(mdisc));
    yieldToEvents();
    EXPECT_FALSE(column.note->GetNoteText().empty());
    EXPECT_EQ(column.note->GetLink(), u"https://www.mdisc.com/m-ready/");
    // Paints at once instead of at the next paint event; the painted font size is known only after
    // that.
    column.note->Update();
    // The long note does not fit at 14: the first size that fits or 8 is used.
    EXPECT_GE(column.note->GetPaintedFontSize(), 8);
    EXPECT_LT(column.note->GetPaintedFontSize(), 14);
    // A short note fits at 14; a note too wide even at 8 is drawn at 8 (centred, clipped).
    column.note->SetNote(u"M-Disc", u"https://www.mdisc.com/m-ready/");
    column.note->Update();
    EXPECT_EQ(column.note->GetPaintedFontSize(), 14);
    // 400 wide letters cannot fit a control 230 units wide at any size from 14 down to 8, which
    // forces the lower limit.
    column.note->SetNote(std::u16string(400, u'w'), u"https://www.mdisc.com/m-ready/");
    column.note->Update();
    EXPECT_EQ(column.note->GetPaintedFontSize(), 8);
    // The notes above were set past the panel, so one more update brings back the state in which
    // the cursor is to be checked.
    column.panel->UpdateFromMedium(objectOf(mdisc));

    // Both show the hand while they have a link.
    for (wxWindow* window :
         {static_cast<wxWindow*>(column.panel), static_cast<wxWindow*>(column.note)}) {
        // Sends the cursor event straight to the window, so the test does not depend on where the
        // real mouse is. HasCursor turns true only when a handler sets a cursor.
        wxSetCursorEvent event(5, 5);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(event.HasCursor());
    }
    // Another medium clears the note and the hand.
    const auto cd = mediatest::makeMedium(facts(1, {16, 24}));
    column.panel->UpdateFromMedium(objectOf(cd));
    EXPECT_TRUE(column.note->GetNoteText().empty());
    // A new event starts without a cursor; one used before would still carry the hand.
    wxSetCursorEvent event(5, 5);
    column.panel->GetEventHandler()->ProcessEvent(event);
    EXPECT_FALSE(event.HasCursor());
}

// Covers an empty link, schemes other than web ones and text with no scheme at all. Each must be
// refused with false.
TEST(MediaInfoLinks, OnlyWebAddressesAreOpened) {
    for (const std::u16string link :
         {u"", u"file:///etc/passwd", u"javascript:alert(1)", u"mailto:a@b.c", u"not a link"}) {
        EXPECT_FALSE(kelvat::openMediaInfoLink(link));
    }
}

TEST_F(MediaInfoWindows, ScreenshotOfThePanels) {
    const SColumn cd = addColumn("Blank CD-R", kelvat::kMediaInfoModePicture, false);
    const SColumn dvd = addColumn("Blank DVD+R DL", kelvat::kMediaInfoModePicture, false);
    const SColumn mdisc = addColumn("M-Disc BD-R", kelvat::kMediaInfoModePicture, false);
    // The insert-and-options page puts the note under the panels, across the page.
    auto* const note = new kelvat::CMediaInfoControlBuddy(frame, wxID_ANY, wxDefaultPosition,
                                                          frame->FromDIP(wxSize(750, 40)));
    // Only the M-Disc panel is tied to the note, so the other two panels cannot change it although
    // it lies under all three.
    mdisc.panel->SetBuddy(note);
    auto* const page = new wxBoxSizer(wxVERTICAL);
    // Detaches row without deleting it. Otherwise setting page as the frame's sizer would delete
    // row, which page holds by then.
    frame->SetSizer(nullptr, false);
    page->Add(row);
    page->Add(note, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, 12));
    frame->SetSizer(page);
    frame->Layout();
    frame->Fit();
    frame->Show();
    mediatest::SMediumFacts dl = facts(9, {16, 12, 8, 6, 4, 2.4});
    dl.capacityBlocks = 4'173'824;
    const auto cdMedium = mediatest::makeMedium(facts(1, {48, 40, 32, 24, 16}));
    const auto dlMedium = mediatest::makeMedium(dl);
    const auto mdiscMedium = mediatest::makeMedium(facts(14, {2, 4}, true));
    cd.panel->UpdateFromMedium(objectOf(cdMedium));
    dvd.panel->UpdateFromMedium(objectOf(dlMedium));
    // The M-Disc is updated twice here too, so the picture shows the state after a repeated
    // update.
    mdisc.panel->UpdateFromMedium(objectOf(mdiscMedium));
    mdisc.panel->UpdateFromMedium(objectOf(mdiscMedium));
    // The line runs from the lowest to the highest speed although the medium lists them from 16
    // down to 2.4.
    EXPECT_EQ(dvd.panel->GetModel().GetWriteSpeedLine(), u"Write speeds: 2.4x...16.0x");
    EXPECT_FALSE(note->GetNoteText().empty());
    yieldToEvents();
    // Needs the yield before it, so that the windows have handled their paint events.
    const wxImage shot = captureWindow(*frame);
    EXPECT_FALSE(saveScreenshot(shot, "media-info").empty());
}

}  // namespace
