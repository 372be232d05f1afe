// The numeric field: reading numbers, normalising set values, the keystroke filter over a
// table of texts, ranges and keys, typing through the display; the tracking tooltip; a
// screenshot of both.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <memory>
#include <utility>

#include "common/components/wx/NumericTextCtrl.h"
#include "common/components/wx/TrackingToolTip.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::components::wx {
namespace {

namespace gt = vanto::gui::win32::testing;

// A field whose mode a derived control would set, counting its bells.
class CTestField : public CNumericTextCtrl {
public:
    using CNumericTextCtrl::CNumericTextCtrl;
    // Changes only the flag and leaves the text alone, so the tests choose the mode before they
    // set a text or send a key.
    void setIntegerMode(bool on) { m_integerMode = on; }
    void setBell(bool on) { m_bell = on; }
    int bells = 0;

protected:
    // Counts instead of sounding. The count is what lets the filter test tell a refused key from
    // one the field consumed, as neither of them is skipped.
    void ringBell() override { ++bells; }
};

// The frame owns the panel, and the panel owns the controls the tests create with plain new, so no
// test deletes a control. The member order matters: frame is declared before panel because the
// panel's initialiser uses it as parent.
struct CFrame {
    explicit CFrame(const wxString& title = "Numbers")
        : frame(new wxFrame(nullptr, wxID_ANY, title)), panel(new wxPanel(frame)) {
        frame->SetClientSize(480, 300);
        frame->Show();
    }
    // Destroy() on a top-level window defers the deletion to later event processing, so the
    // windows and their bound handlers can outlive this object and the test's local variables.
    ~CFrame() { frame->Destroy(); }
    wxFrame* frame;
    wxPanel* panel;
};

TEST(NumericTextCtrl, ReadsNumbersAsTheLibraryDoes) {
    struct Real {
        const char* text;
        bool valid;
        double value;
    } const reals[] = {
        {"12.5", true, 12.5}, {"-3", true, -3.0},   {"abc", true, 0.0}, {"", true, 0.0},
        {"7kg", true, 7.0},   {"1e-400", false, 0}, {"0.0", true, 0.0}, {"  4", true, 4.0},
    };
    // "1e-400" lies below the smallest double, and that underflow is expected to give no value,
    // while a text without any digits reads as 0 and counts as valid.
    for (const Real& r : reals) {
        SCOPED_TRACE(r.text);
        // An error left over from earlier work must not make a good text bad.
        errno = ERANGE;
        const std::optional<double> value = readRealNumber(r.text);
        EXPECT_EQ(value.has_value(), r.valid);
        if (value && r.valid) {
            EXPECT_DOUBLE_EQ(*value, r.value);
        }
    }
    struct Integer {
        const char* text;
        bool valid;
        long value;
    } const integers[] = {
        {"42", true, 42},
        {"0", true, 0},
        {"x", true, 0},
        {"-17", true, -17},
        {"99999999999999999999999", true, LONG_MAX},
    };
    // Overflow is treated differently here than in the real reader: the 23-digit text is expected
    // to yield a value, held at LONG_MAX, rather than none.
    for (const Integer& i : integers) {
        SCOPED_TRACE(i.text);
        errno = ERANGE;
        const std::optional<long> value = readIntegerNumber(i.text);
        EXPECT_EQ(value.has_value(), i.valid);
        // A missing value has already been reported by the check above; the guard keeps the test
        // from dereferencing an empty optional.
        if (value) {
            EXPECT_EQ(*value, i.value);
        }
    }
}

TEST(NumericTextCtrl, SetTextsAreNormalisedAndRangesOrdered) {
    CFrame frame;
    auto* field = new CTestField(frame.panel, wxID_ANY);
    EXPECT_EQ(field->getMinimum(), -DBL_MAX);
    EXPECT_EQ(field->getMaximum(), DBL_MAX);
    // The real cases show two kinds of zero: "abc" reads as 0 and is shown as "0", while "1e-400"
    // cannot be read and becomes "0.0". 1250000 turns into "1.25e+06" because the shown form keeps
    // few digits. In integer mode the fraction is dropped, so 12.7 becomes 12.
    struct Case {
        bool integer;
        const char* given;
        const char* shown;
    } const cases[] = {
        {false, "abc", "0"},       {false, "2.500", "2.5"},
        {false, "1e-400", "0.0"},  {false, "1250000", "1.25e+06"},
        {false, "-0.75", "-0.75"}, {true, "abc", "0"},
        {true, "12.7", "12"},      {true, "-8", "-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        field->setIntegerMode(c.integer);
        int changes = 0;
        // The handler has a name because Unbind finds a functor by its identity: the very same
        // object must be passed to both calls.
        const auto count = [&](wxCommandEvent&) { ++changes; };
        field->Bind(wxEVT_TEXT, count);
        // One event is expected although the given text is also rewritten, so listeners do not see
        // the unnormalised text as a change of its own.
        field->SetValue(c.given);
        EXPECT_EQ(field->GetValue(), c.shown);
        EXPECT_EQ(changes, 1);
        field->ChangeValue(c.given);
        EXPECT_EQ(field->GetValue(), c.shown);
        EXPECT_EQ(changes, 1);  // ChangeValue sends no event
        // The handler refers to this round's counter, so it has to be gone before the round ends;
        // left bound, it would write to a dead variable in the next one.
        field->Unbind(wxEVT_TEXT, count);
    }
    field->setIntegerMode(false);
    // The ends are given in the wrong order on purpose; the field is expected to swap them to
    // 1..10.
    field->setRange(10, 1);
    EXPECT_EQ(field->getMinimum(), 1);
    EXPECT_EQ(field->getMaximum(), 10);
    field->setDouble(2.50);
    EXPECT_EQ(field->GetValue(), "2.5");
    EXPECT_DOUBLE_EQ(field->getDouble(), 2.5);
    // The qualified call goes past the field's own ChangeValue, which would have turned this text
    // into "0.0", and so leaves an unreadable text in place.
    field->wxTextCtrl::ChangeValue("1e-400");
    EXPECT_DOUBLE_EQ(field->getDouble(), 1);  // not a number: the minimum
}

TEST(NumericTextCtrl, KeystrokeFilter) {
    CFrame frame;
    auto* field = new CTestField(frame.panel, wxID_ANY);
    constexpr int kNone = wxMOD_NONE;
    // The filter judges the text that would result from the key, not the present one. "4" with a 7
    // typed at the end gives 47, refused with a maximum of 45; "-" followed by 5 gives -5, which
    // fits -9..0; a minus before "5" gives -5, which fits -50..50.
    struct Case {
        bool integer;
        double minimum, maximum;
        const char* text;
        long from, to;  // selection, or the insertion point twice
        int key;
        int modifiers;
        const char* outcome;  // "pass", "consume" or "refuse"
        const char* after;    // the text afterwards, where the filter writes
    } const cases[] = {
        {false, 0, 100, "1", 1, 1, '5', kNone, "pass", "1"},
        {false, 0, 100, "10", 2, 2, '5', kNone, "refuse", "10"},  // 105 above the maximum
        {false, 0, 100, "10", 0, 2, '5', kNone, "pass", "10"},    // replaces the selection
        {false, 0, 100, "10", 1, 1, '5', kNone, "refuse", "10"},  // 150
        {false, 0, 100, "", 0, 0, '-', kNone, "refuse", ""},      // no negatives
        {false, -50, 50, "", 0, 0, '-', kNone, "pass", ""},
        {false, -50, 50, "", 0, 0, WXK_NUMPAD_SUBTRACT, kNone, "pass", ""},
        {false, -50, 50, "", 0, 0, '-', wxMOD_SHIFT, "refuse", ""},
        {false, -50, 50, "5", 0, 0, '-', kNone, "pass", "5"},
        {false, 0, 100, "4", 1, 1, '2', wxMOD_SHIFT, "refuse", "4"},
        {false, 0, 100, "4", 1, 1, WXK_NUMPAD2, kNone, "pass", "4"},
        {false, 0, 45, "4", 1, 1, WXK_NUMPAD7, kNone, "refuse", "4"},
        {false, 0, 100, "4", 1, 1, '.', kNone, "pass", "4"},
        {false, 0, 100, "4", 1, 1, '.', wxMOD_SHIFT, "refuse", "4"},
        {false, 0, 100, "4", 1, 1, ',', kNone, "consume", "4."},  // the point written at once
        {false, 0, 100, "4", 1, 1, WXK_NUMPAD_DECIMAL, kNone, "consume", "4."},
        {false, 0, 100, "4", 1, 1, 'a', kNone, "refuse", "4"},
        {false, 0, 100, "4", 1, 1, 'v', wxMOD_CONTROL, "consume", "4"},
        {false, 0, 100, "4", 1, 1, WXK_BACK, kNone, "pass", "4"},
        {false, 0, 100, "4", 1, 1, WXK_LEFT, kNone, "pass", "4"},
        {false, 0, 100, "4", 1, 1, WXK_TAB, kNone, "pass", "4"},
        {false, 0, 100, "4", 1, 1, WXK_UP, kNone, "refuse", "4"},
        {false, 0, 100, "4", 9, 9, '0', kNone, "pass", "4"},  // caret past the end: appended
        {true, 0, 100, "4", 1, 1, '.', kNone, "refuse", "4"},
        {true, 0, 100, "4", 1, 1, ',', kNone, "refuse", "4"},
        {true, 0, 100, "4", 1, 1, '2', kNone, "pass", "4"},
        {true, -9, 0, "-", 1, 1, '5', kNone, "pass", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.text << " [" << c.from << "," << c.to << "] key " << c.key << " range "
                     << c.minimum << ".." << c.maximum << (c.integer ? " integer" : ""));
        field->setIntegerMode(c.integer);
        field->setRange(c.minimum, c.maximum);
        // Set through the base class so that half-typed texts such as "-" or an empty one reach
        // the filter exactly as the table gives them.
        field->wxTextCtrl::ChangeValue(c.text);
        field->SetSelection(c.from, c.to);
        // The outcome below is read from this count, so a bell from the previous row must not
        // carry over.
        field->bells = 0;
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.SetEventObject(field);
        event.m_keyCode = c.key;
        event.m_shiftDown = (c.modifiers & wxMOD_SHIFT) != 0;
        event.m_controlDown = (c.modifiers & wxMOD_CONTROL) != 0;
        // This runs the field's handlers but does not make the toolkit insert a character. A key
        // that passes therefore leaves the text as it was, and a changed text can only come from
        // the filter itself, as with the comma that turns "4" into "4.".
        field->HandleWindowEvent(event);
        // A skipped event goes on to the default handling, hence "pass". Otherwise a bell means
        // "refuse", and silence means "consume": Ctrl+V on "4" is neither skipped nor rung for.
        const std::string outcome = event.GetSkipped() ? "pass"
                                    : field->bells > 0 ? "refuse"
                                                       : "consume";
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(field->GetValue(), c.after);
    }
    // Without the bell a refused key is swallowed quietly.
    field->setBell(false);
    field->setRange(0, 100);
    field->wxTextCtrl::ChangeValue("1");
    field->bells = 0;
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = 'x';
    field->HandleWindowEvent(event);
    EXPECT_FALSE(event.GetSkipped());
    EXPECT_EQ(field->bells, 0);
}

// Keys typed on the display's keyboard reach the field through the filter.
TEST(NumericTextCtrl, TypedKeys) {
    // Declared before the frame, so it is held until after the frame's destructor has run.
    const gt::CInputLock input;
    CFrame frame;
    auto* field = new CTestField(frame.panel, wxID_ANY, "", wxPoint(10, 10), wxSize(160, -1));
    field->setRange(0, 100);
    field->SetFocus();
    // Simulated keys go to whichever window has the focus, so there is no point in typing before
    // the field has it.
    ASSERT_TRUE(gt::waitFor([&] { return field->HasFocus(); }));
    wxUIActionSimulator sim;
    // The 4 passes, the x is refused with a bell, the 7 makes 47, the comma is written as a point,
    // and the 5 makes 47.5.
    sim.Text("4x7,5");
    EXPECT_TRUE(gt::waitFor([&] { return field->GetValue() == "47.5"; })) << field->GetValue();
    sim.Char('9');  // 47.59 is fine, 947.59 would not be
    sim.Char(WXK_HOME);
    sim.Char('9');
    EXPECT_TRUE(gt::waitFor([&] { return field->GetValue() == "47.59"; })) << field->GetValue();
    // One bell for the x and one for the 9 typed in front; the comma rings none.
    EXPECT_EQ(field->bells, 2);
}

// What the display shows in the rectangle of the screen.
wxImage screenArea(const wxRect& area) {
    GdkPixbuf* const pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.x,
                                                         area.y, area.width, area.height);
    wxImage image(area.width, area.height);
    // Without a readable screen the caller still gets an image of the requested size, all black,
    // so later pasting and pixel reads stay within bounds.
    if (pixbuf == nullptr) {
        return image;
    }
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* const pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            // Rows may be padded and pixels may carry an alpha byte, so the address comes from the
            // stride and channel count rather than from the width times three.
            const guchar* const p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    }
    // The pixbuf was returned as a new reference that belongs to this function; the pixels were
    // copied into the image before it is released.
    g_object_unref(pixbuf);
    return image;
}

// Positions are in the owner's client coordinates. The events are handed straight to the tooltip,
// so these checks do not depend on the real pointer.
wxMouseEvent mouseEvent(wxEventType type, int x, int y) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    return event;
}

TEST(TrackingToolTip, FollowsTheMouseWhileThereIsAText) {
    CFrame frame;
    auto* owner = new wxPanel(frame.panel, wxID_ANY, wxPoint(20, 20), wxSize(300, 100));
    gt::yieldToEvents();
    const auto tip = vanto::newObject<CTrackingToolTip>(owner);
    wxWindow* window = tip->getTipWindow();
    ASSERT_NE(window, nullptr);

    // No text: moving shows nothing.
    tip->onMouseMessage(mouseEvent(wxEVT_MOTION, 50, 60));
    EXPECT_FALSE(tip->isTracking());
    EXPECT_FALSE(window->IsShown());

    tip->setText("0:01:12");
    tip->onMouseMessage(mouseEvent(wxEVT_MOTION, 80, 60));
    EXPECT_TRUE(tip->isTracking());
    EXPECT_TRUE(window->IsShown());
    // The tooltip sits 10 to the right of the pointer and 20 above it: (80, 60) gives (90, 40) in
    // the owner, converted because the tip window is placed in screen coordinates.
    EXPECT_EQ(window->GetScreenPosition(), owner->ClientToScreen(wxPoint(80 + 10, 60 - 20)));
    // A move to the same place changes nothing; another moves the tooltip along.
    tip->onMouseMessage(mouseEvent(wxEVT_MOTION, 80, 60));
    tip->onMouseMessage(mouseEvent(wxEVT_MOTION, 120, 70));
    EXPECT_EQ(window->GetScreenPosition(), owner->ClientToScreen(wxPoint(130, 50)));
    // A longer text widens the tooltip.
    const int narrow = window->GetSize().x;
    // The new size is expected at once, without another mouse move.
    tip->setText("0:01:12 - chapter 3");
    EXPECT_GT(window->GetSize().x, narrow);

    // Leaving hides it; coming back shows it again.
    tip->onMouseMessage(mouseEvent(wxEVT_LEAVE_WINDOW, 0, 0));
    EXPECT_FALSE(tip->isTracking());
    EXPECT_FALSE(window->IsShown());
    // No text is set again here: the one from before the leave must have been kept for the tooltip
    // to come back.
    tip->onMouseMessage(mouseEvent(wxEVT_MOTION, 90, 40));
    EXPECT_TRUE(window->IsShown());
    // An empty text hides it.
    tip->setText("");
    EXPECT_FALSE(tip->isTracking());
    EXPECT_FALSE(window->IsShown());
}

// A clip dialog's numeric fields and a time line whose tooltip follows the pointer.
TEST(NumericTextCtrl, Screenshot) {
    const gt::CInputLock input;
    CFrame frame("Trim clip");
    frame.panel->SetBackgroundColour(wxColour(0xF4, 0xF5, 0xF7));
    const wxFont font = wxFontInfo(9).FaceName(gt::kTestFontFamily);
    // Set before the children are created, since they take over the panel's font at creation.
    frame.panel->SetFont(font);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(12, 8));
    const auto field = [&](const wxString& label, const wxString& value, double low, double high) {
        grid->Add(new wxStaticText(frame.panel, wxID_ANY, label), 0, wxALIGN_CENTRE_VERTICAL);
        auto* control =
            new CNumericTextCtrl(frame.panel, wxID_ANY, "", wxDefaultPosition, wxSize(120, -1));
        // The range is in place before the value is set. The value is then normalised, so "12.50"
        // appears as 12.5.
        control->setRange(low, high);
        control->SetValue(value);
        grid->Add(control);
        return control;
    };
    field("Start (s)", "12.50", 0, 3600);
    field("Length (s)", "45", 0, 3600);
    field("Volume (%)", "80.0", 0, 200);
    sizer->Add(grid, 0, wxALL, 16);

    auto* timeline = new wxPanel(frame.panel, wxID_ANY, wxDefaultPosition, wxSize(440, 48));
    timeline->SetBackgroundColour(wxColour(0x2B, 0x33, 0x3D));
    timeline->Bind(wxEVT_PAINT, [timeline](wxPaintEvent&) {
        wxPaintDC dc(timeline);
        const wxSize size = timeline->GetClientSize();
        dc.SetPen(wxPen(wxColour(0x6B, 0x78, 0x86)));
        // The 440 pixels stand for 120 seconds, as in the motion handler below, so a tick every 22
        // pixels marks 6 seconds and the taller one every 110 marks 30.
        for (int x = 0; x < size.x; x += 22) {
            dc.DrawLine(x, size.y - (x % 110 == 0 ? 16 : 8), x, size.y);
        }
        dc.SetBrush(wxBrush(wxColour(0x2F, 0x6F, 0xD0)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        // On the same scale this bar runs from pixel 66 to 264, which is 18 to 72 seconds.
        dc.DrawRoundedRectangle(66, 8, 198, 20, 3);
    });
    sizer->Add(new wxStaticText(frame.panel, wxID_ANY, "Time line"), 0, wxLEFT, 16);
    sizer->Add(timeline, 0, wxALL, 16);
    sizer->AddSpacer(24);
    frame.panel->SetSizer(sizer);
    frame.frame->SetClientSize(sizer->GetMinSize());
    frame.panel->Layout();
    gt::captureWindow(*frame.panel);  // shown on the display

    // The handlers keep what they use: they may see events until the frame is gone.
    const vanto::P<CTrackingToolTip> tip = vanto::newObject<CTrackingToolTip>(timeline);
    // Shared rather than captured by reference, because the handlers can still run after this
    // function's locals are gone.
    const auto counts = std::make_shared<std::pair<int, int>>(0, 0);  // motions, leaves
    timeline->Bind(wxEVT_MOTION, [tip, counts](wxMouseEvent& event) {
        // Pixel 160 gives 160 / 440 * 120 = 43.6 seconds, shown as "0:43.6". The format pads the
        // seconds to four characters, so 3.5 would read "03.5".
        const double seconds = event.GetX() / 440.0 * 120.0;
        tip->setText(wxString::Format("%d:%04.1f", static_cast<int>(seconds) / 60,
                                      std::fmod(seconds, 60.0)));
        // The text has to be set first: a motion with an empty text shows nothing, so the first
        // move would otherwise leave the tooltip hidden.
        tip->onMouseMessage(event);
        ++counts->first;
        event.Skip();
    });
    timeline->Bind(wxEVT_LEAVE_WINDOW, [tip, counts](wxMouseEvent& event) {
        ++counts->second;
        tip->onMouseMessage(event);
        event.Skip();
    });
    wxUIActionSimulator sim;
    // Two different places, because the pointer has to move for a motion event to arrive, and the
    // wait below asks for two.
    sim.MouseMove(timeline->GetScreenPosition() + wxPoint(150, 30));
    sim.MouseMove(timeline->GetScreenPosition() + wxPoint(160, 30));
    ASSERT_TRUE(gt::waitFor([&] { return tip->isTracking() && counts->first >= 2; }))
        << counts->first << " " << counts->second << " " << tip->getText();
    EXPECT_EQ(counts->second, 0);  // the tooltip never comes between the pointer and the time line
    EXPECT_EQ(tip->getText(), "0:43.6");
    gt::yieldToEvents();
    // Reading the panel raises its frame over the tooltip: the tooltip is read on its own and
    // laid over the panel where it shows.
    wxImage shot = gt::captureWindow(*frame.panel);
    wxWindow& popup = *tip->getTipWindow();
    // The capture just above brought the frame to the front, so the popup has to be raised again
    // before the screen is read, or the frame could cover it.
    gdk_window_raise(gtk_widget_get_window(popup.GetHandle()));
    popup.Refresh();
    popup.Update();
    for (int round = 0; round < 10; ++round) {  // let the display catch up
        wxMilliSleep(20);
        gt::yieldToEvents();
    }
    const wxImage tipShot = screenArea(popup.GetScreenRect());
    // The shot begins at the panel's corner while the popup knows its place on the screen, so the
    // difference of the two positions is where it belongs in the image.
    shot.Paste(tipShot, popup.GetScreenPosition().x - frame.panel->GetScreenPosition().x,
               popup.GetScreenPosition().y - frame.panel->GetScreenPosition().y);
    gt::saveScreenshot(shot, "numeric-tooltip");
    // The tooltip shows over the panel, right of and above the pointer.
    const wxPoint at = timeline->GetPosition() + wxPoint(160 + 10 + 3, 30 - 20 + 3);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    // Both colours are rebuilt from red, green and blue, so transparency plays no part, and
    // compared as text so that a failure prints readable values.
    EXPECT_EQ(wxColour(shot.GetRed(at.x, at.y), shot.GetGreen(at.x, at.y), shot.GetBlue(at.x, at.y))
                  .GetAsString(wxC2S_HTML_SYNTAX),
              wxColour(face.Red(), face.Green(), face.Blue()).GetAsString(wxC2S_HTML_SYNTAX));
    // This point near the frame's corner lies outside the time line, so the real leave event must
    // reach the handler and end the tracking.
    sim.MouseMove(frame.frame->GetScreenPosition() + wxPoint(5, 5));
    EXPECT_TRUE(gt::waitFor([&] { return !tip->isTracking(); }));
}

}  // namespace
}  // namespace common::components::wx
