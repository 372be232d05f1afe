/*
 * Tests the log line helpers and drives two real controls, the log view and the rich text view,
 * inside a shown frame. The ViewFrame fixture builds an empty window; a test adds its control to
 * the shared sizer, calls ShowFrame, and then feeds in text. Positions and scroll values are read
 * only after the layout has run and events have been handled, because they depend on the control's
 * real size. The view tests end by saving a screenshot of the frame.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "kelvad/engine/DiscFormat.h"
#include "kelvad/textviews/LogLine.h"
#include "kelvad/textviews/LogView.h"
#include "kelvad/textviews/MyRichEditCtrl.h"
#include "kelvad/textviews/tests/UnrtfPeer.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// The date is fixed, so an expected stamp depends on the three arguments alone: localTime(9, 5, 3)
// must come out as 09:05:03, with leading zeros.
std::int64_t localTime(int hour, int minute, int second) {
    return TimeValue::FromFields(2026, 3, 14, hour, minute, second).seconds;
}

TEST(LogLine, StampsTheLocalTimeOfDay) {
    EXPECT_EQ(FormatLogLine(localTime(9, 5, 3), "Caching completed."),
              "09:05:03: Caching completed.\n");
    // A count of 2^60 seconds lies billions of years ahead, so no time of day is expected; the
    // stamp keeps its width with question marks and the message is still written.
    EXPECT_EQ(FormatLogLine(std::int64_t{1} << 60, "x"), "??:??:??: x\n");
    EXPECT_EQ(FirstVisibleLogLine(3), 0);
    EXPECT_EQ(FirstVisibleLogLine(12), 7);
}

// The three pointers are plain because wxWidgets owns the objects: the frame owns the panel, and
// the panel owns its sizer and the controls that tests create on it. Tests must not delete them.
class ViewFrame : public ::testing::Test {
protected:
    ViewFrame() {
        frame = new wxFrame(nullptr, wxID_ANY, "Writing", wxDefaultPosition, wxSize(560, 360));
        panel = new wxPanel(frame);
        panel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        sizer = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(sizer);
    }
    ~ViewFrame() override {
        // Destroy may put off deleting a top-level window until events are handled, so the yield
        // that follows lets this frame go before the next test builds its own.
        frame->Destroy();
        yieldToEvents();
    }
    // Call this after the controls are in the sizer and the client size is set, since Layout
    // places only what the sizer holds at that moment.
    void ShowFrame() {
        panel->Layout();
        frame->Show();
        yieldToEvents();
    }

    wxFrame* frame;
    wxPanel* panel;
    wxBoxSizer* sizer;
};

TEST_F(ViewFrame, TheLogViewAppendsStampedLinesAndKeepsTheNewestInView) {
    sizer->Add(new wxStaticText(panel, wxID_ANY, "Messages"), wxSizerFlags().Border());
    auto* log = new CLogView(panel, wxID_ANY);
    // As high as a status page's log: the text scrolls.
    log->SetMinSize(wxSize(-1, 110));
    sizer->Add(log, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM));
    frame->SetClientSize(560, 150);
    ShowFrame();
    int second = 0;
    // The clock reads second by reference, so each AddLine sees the value the loop has reached.
    // The lambda is valid only while this test body runs.
    log->SetClock([&second] { return localTime(9, 5, second); });
    const char* const lines[] = {"Preparing the medium...",
                                 "Caching completed.",
                                 "Writing track 1 Length: 00:04:12",
                                 "Writing track 2",
                                 "Writing track 3",
                                 "Closing the session...",
                                 "Verifying written data",
                                 "Verification completed.",
                                 "Ejecting the medium",
                                 "Writing ended successfully."};
    for (const char* line : lines) {
        log->AddLine(line);
        second += 3;
        yieldToEvents();
        // The counter reaches 9 just after the third line, while the text still fits the view and
        // must not have scrolled.
        if (second == 9) {
            EXPECT_EQ(log->GetScrollPos(wxVERTICAL), 0) << "three lines: the first stays in view";
        }
    }
    yieldToEvents();
    EXPECT_TRUE(
        log->GetValue().StartsWith("09:05:00: Preparing the medium...\n"
                                   "09:05:03: Caching completed.\n"));
    EXPECT_TRUE(log->GetValue().EndsWith("09:05:27: Writing ended successfully.\n"));
    EXPECT_FALSE(log->IsEditable());
    // The newest lines are in view: the text is scrolled to its end.
    EXPECT_GT(log->GetScrollPos(wxVERTICAL), 0);
    // A scroll bar is at its end when the position plus the visible part equals the whole range.
    EXPECT_EQ(log->GetScrollPos(wxVERTICAL) + log->GetScrollThumb(wxVERTICAL),
              log->GetScrollRange(wxVERTICAL));
    EXPECT_EQ(log->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    saveScreenshot(captureWindow(*frame), "log-view");
}

TEST_F(ViewFrame, TheLogViewWrapsALongMessageWithinItsWidth) {
    auto* log = new CLogView(panel, wxID_ANY);
    log->SetMinSize(wxSize(-1, 110));
    sizer->Add(log, wxSizerFlags().Expand().Border());
    frame->SetClientSize(360, 150);
    ShowFrame();
    log->SetClock([] { return localTime(9, 5, 0); });
    const wxString path =
        "Restoring from part 01 (/home/anna/Backups/Daily/Documents-and-Pictures/Daily.zubbak)";
    log->AddLine(path);
    log->AddLine("Restored backed up files and folders successfully.");
    yieldToEvents();
    const long end = log->XYToPosition(0, 1) - 2;
    const wxPoint first = log->PositionToCoords(0);
    const wxPoint last = log->PositionToCoords(end);
    // A failed lookup gives (-1, -1), whose x would pass the width check below, so it has to be
    // ruled out first.
    ASSERT_NE(last, wxDefaultPosition);
    // The message's last character lies inside the view, on a row below its first.
    EXPECT_LT(last.x, log->GetClientSize().GetWidth());
    EXPECT_GT(last.y, first.y);
    // The whole message is still one line of the text, so the wrapping is only visual and adds no
    // line breaks.
    EXPECT_EQ(log->GetLineText(0), "09:05:00: " + path);
    // The rows it wraps onto begin where its text began, past the stamp.
    const wxPoint text = log->PositionToCoords(10);
    for (long position = 10; position <= end; ++position) {
        const wxPoint at = log->PositionToCoords(position);
        if (at.y > first.y) {
            EXPECT_NEAR(at.x, text.x, 1) << "the first character of a further row";
            break;
        }
    }
    // The next message begins at the left edge, on a row of its own.
    const wxPoint next = log->PositionToCoords(log->XYToPosition(0, 1));
    EXPECT_EQ(next.x, first.x);
    EXPECT_GT(next.y, last.y);
    saveScreenshot(captureWindow(*frame), "log-view-wrapped");
}

TEST_F(ViewFrame, TheRichTextShowsTheDocumentWithLinks) {
    auto* text = new CMyRichEditCtrl(panel, wxID_ANY, wxDefaultPosition, wxSize(520, 300));
    text->SetBackgroundColour(*wxWHITE);
    text->SetAutoUrlDetect(true);
    sizer->Add(text, wxSizerFlags(1).Expand().Border());
    ShowFrame();
    text->SetRTF(
        u"{\\rtf1\\ansi\\ud\\uc0\\deff0\\deftab720{\\fonttbl{\\f0\\fnil MS Sans Serif;}"
        u"{\\f4\\fswiss\\fprq2 Microsoft Sans Serif;}}{\\colortbl\\red0\\green0\\blue0;"
        u"\\red29\\green85\\blue172;}\\deflang1033\\plain\\f4\\fs16 "
        u"\\pard\\plain\\f4\\fs20\\b Tarnwell Suite - Version 3.1\\plain\\f4\\fs16 \n\\par "
        u"Copyright \\u169  2026 Tarnwell. Visit https://tarnwell.example/ for news.\\par\n\\par"
        u"\\pard\\plain\\f4\\fs16 \\tx2820\\tab {\\i Disc engine}\\tab vorx\\line "
        u"\\tx2820\\tab {\\i Grüße}\\tab M\\u228 rchen \\u937 \\u8594  \\u8364 \\par\n\\par"
        u"\\pard\\plain\\f4\\fs16 {\\cf1\\ul Underlined in blue} and {\\b bold}.\\par}");
    yieldToEvents();
    const SRtfDocument& document = text->GetDocument();
    ASSERT_EQ(document.paragraphs.size(), 6u);
    const wxString shown = text->GetValue();
    EXPECT_NE(shown.Find(wxString::FromUTF8("M\u00E4rchen \u03A9\u2192 \u20AC")), wxNOT_FOUND)
        << shown;
    EXPECT_NE(shown.Find("Visit https://tarnwell.example/ for news."), wxNOT_FOUND);
    EXPECT_FALSE(text->IsEditable());
    // The address is a link, which the control's URL event reports when it is clicked.
    const long at = shown.Find("https://") + 3;
    wxRichTextAttr attr;
    ASSERT_TRUE(text->GetStyle(at, attr));
    EXPECT_EQ(attr.GetURL(), "https://tarnwell.example/");
    saveScreenshot(captureWindow(*frame), "rtf-view");
}

}  // namespace
