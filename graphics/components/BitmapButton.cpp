/*
 * Turns mouse events into press and hover state, asks for a repaint after each event it handles,
 * and leaves all drawing to onPaint, which picks the bitmaps from that state. The constructor and
 * size events run layout, whose stored label height and position onPaint relies on. With fading
 * on, a second thread owns a value between 0 and 1: the pointer's entry and exit only set its
 * direction, and onPaint reads it to blend the hover look over the normal one. That thread refers
 * to the button, so it must be stopped before the button goes.
 */
#include "graphics/components/BitmapButton.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>

#include "wxutil/DCHelper.h"

namespace graphics::components {

namespace {

// Label lines keep this much room to the control's edges together.
constexpr int kLabelInset = 8;
// How often the fade thread moves the fade value on.
constexpr int kFadeTickMs = 30;

}  // namespace

// Moves the fade value by the step the button sets, within 0..1, every kFadeTickMs, and asks
// the button to repaint while the value changes. The value is read under its own critical
// section; the button is reached only through queued calls on the GUI thread.
class CFadeThread : public wxThread {
public:
    // Joinable, so the object stays after Entry returns and its owner has to delete it, as
    // setFading does.
    explicit CFadeThread(CBitmapButton& button) : wxThread(wxTHREAD_JOINABLE), m_button(button) {}

    double getValue() const {
        const wxCriticalSectionLocker lock(m_section);
        return m_value;
    }
    void setStep(double step) {
        const wxCriticalSectionLocker lock(m_section);
        m_step = step;
    }

protected:
    ExitCode Entry() override {
        while (!TestDestroy()) {
            bool changed = false;
            {
                // The lock ends with this block, before the queued call and the sleep; held any
                // longer, it would make onPaint wait in getValue for up to a whole tick.
                const wxCriticalSectionLocker lock(m_section);
                // The clamp also ends the animation: with a step of 0.1 the value climbs from 0 to
                // 1 in about ten ticks, roughly 0.3 seconds, then stays equal and no more repaints
                // are queued.
                const double next = std::clamp(m_value + m_step, 0.0, 1.0);
                changed = next != m_value;
                m_value = next;
            }
            if (changed) {
                // The queued call captures the window pointer and not this, because the thread
                // object may already be deleted when the GUI thread gets to run it.
                wxWindow* const window = &m_button;
                window->GetEventHandler()->CallAfter([window] { window->Refresh(false); });
            }
            wxMilliSleep(kFadeTickMs);
        }
        return nullptr;
    }

private:
    CBitmapButton& m_button;
    mutable wxCriticalSection m_section;
    double m_value = 0.0;
    // Stays 0 until the pointer next enters or leaves, so a newly started thread idles at the
    // normal look.
    double m_step = 0.0;
};

CBitmapButton::CBitmapButton(wxWindow* parent, wxWindowID id, const wxString& label,
                             const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed,
                             const wxPoint& position, const wxSize& size, long,
                             const wxValidator& validator, const wxString& name)
    : m_label(label) {
    // wxAutoBufferedPaintDC in onPaint needs this style; it also keeps the system from erasing the
    // background before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (normal.IsOk()) {
        m_normal = normal;
        wxImage image = normal.ConvertToImage();
        unsigned char* data = image.GetData();
        const std::size_t bytes =
            static_cast<std::size_t>(image.GetWidth()) * image.GetHeight() * 3;
        // Halves each of the three colour bytes of a pixel, so 200 becomes 100 and 255 becomes
        // 127. wxImage keeps alpha in a separate array, so transparency is unchanged.
        for (std::size_t i = 0; i < bytes; ++i) {
            data[i] = static_cast<unsigned char>(data[i] / 2);
        }
        m_disabled = wxBitmap(image);
    }
    if (hover.IsOk()) {
        m_hoverBitmap = hover;
    }
    if (pressed.IsOk()) {
        m_pressedBitmap = pressed;
    }
    Create(parent, id, position, size, wxBORDER_NONE | wxCLIP_CHILDREN, validator, name);
    SetLabel(label);
    SetBackgroundColour(parent->GetBackgroundColour());
    SetForegroundColour(parent->GetForegroundColour());
    SetFont(parent->GetFont());
    Bind(wxEVT_PAINT, &CBitmapButton::onPaint, this);
    Bind(wxEVT_SIZE, &CBitmapButton::onSize, this);
    for (const wxEventTypeTag<wxMouseEvent>& type :
         std::initializer_list<wxEventTypeTag<wxMouseEvent>>{
             wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
             wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK,
             wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL}) {
        Bind(type, &CBitmapButton::onMouse, this);
    }
    // Create may send size events before onSize is bound, and the label is measured with the font
    // set above, so the first layout is made here explicitly.
    layout();
    Refresh();
}

// wxWidgets requires a window to give up the mouse capture before it is destroyed. The fade thread
// is stopped here as well, while the button it refers to still exists.
CBitmapButton::~CBitmapButton() {
    if (HasCapture()) {
        ReleaseMouse();
    }
    setFading(false);
}

// Does nothing when the state already matches, so repeated calls start no second thread. If the
// thread can't start, the unique_ptr frees it and isFading stays false, leaving hard switches
// between looks. Turning fading off blocks until Entry sees the request at its next TestDestroy,
// which can take about one tick, and only then deletes the object.
void CBitmapButton::setFading(bool fading) {
    if (fading == isFading()) {
        return;
    }
    if (fading) {
        auto thread = std::make_unique<CFadeThread>(*this);
        if (thread->Run() == wxTHREAD_NO_ERROR) {
            m_fadeThread = thread.release();
        }
        return;
    }
    m_fadeThread->Delete();
    delete m_fadeThread;
    m_fadeThread = nullptr;
}

double CBitmapButton::getFadeValue() const {
    return m_fadeThread != nullptr ? m_fadeThread->getValue() : 0.0;
}

void CBitmapButton::setBadge(int count, const wxBitmap& badge) {
    m_badgeCount = count;
    m_badge = badge.IsOk() ? std::make_unique<wxBitmap>(badge) : nullptr;
    Refresh();
}

void CBitmapButton::setCentreIcon(bool centre) {
    m_centreIcon = centre;
    Refresh();
}

bool CBitmapButton::Enable(bool enable) {
    const bool changed = wxControl::Enable(enable);
    if (changed) {
        Refresh();
    }
    return changed;
}

// layout, computeBestSize and onPaint all break the label through this method, so measured height
// and painted lines agree for equal widths. A width of 100 leaves 92 pixels for the text.
wxString CBitmapButton::wrappedLabel(int width) const {
    return wxutil::getDCHelper().wrapText(m_label, width - kLabelInset, GetFont());
}

void CBitmapButton::layout() {
    const wxSize size = GetClientSize();
    const bool hasIcon = m_normal.IsOk();
    m_labelHeight = 0;
    if (!m_label.empty()) {
        m_labelHeight =
            wxutil::getDCHelper().measureText(wrappedLabel(size.GetWidth()), GetFont()).GetHeight();
    }
    const int iconHeight = hasIcon ? m_normal.GetHeight() : 0;
    // The spacing counts only between an icon and a label. In a height of 100, an icon of 40 and a
    // label of 20 make a block of 62, so top is 50 - 31 = 19 and the label starts at 19 + 40 + 2 =
    // 61.
    const int block =
        m_labelHeight + iconHeight + (hasIcon && !m_label.empty() ? m_spacing.GetHeight() : 0);
    const int top = size.GetHeight() / 2 - block / 2;
    int labelTop = top;
    if (hasIcon) {
        m_iconPosition = wxPoint(size.GetWidth() / 2 - m_normal.GetWidth() / 2, top);
        labelTop = top + iconHeight + m_spacing.GetHeight();
    }
    m_labelPosition = wxPoint(0, labelTop);
}

void CBitmapButton::onSize(wxSizeEvent& event) {
    layout();
    Refresh();
    event.Skip();
}

// The label is wrapped at the current client width, so the result changes with the button's
// present size. A 32 × 32 icon with a label measuring 50 × 16 gives a width of max(36, 58) = 58
// and a height of 32 + 16 + 2 = 50.
wxSize CBitmapButton::computeBestSize() const {
    const bool hasIcon = m_normal.IsOk();
    const wxSize icon = hasIcon ? m_normal.GetSize() : wxSize(0, 0);
    wxSize label(0, 0);
    if (!m_label.empty()) {
        label =
            wxutil::getDCHelper().measureText(wrappedLabel(GetClientSize().GetWidth()), GetFont());
    }
    const int width = std::max(icon.GetWidth() + 2 * m_spacing.GetWidth(),
                               label.GetWidth() + 2 * m_textMargins.GetWidth());
    int height = icon.GetHeight() + label.GetHeight();
    if (hasIcon && !m_label.empty()) {
        height += m_spacing.GetHeight();
    }
    return {width, height < 1 ? 0 : height};
}

// Handlers run before this returns, and onMouse still calls Refresh afterwards, so a handler must
// not delete the button directly.
void CBitmapButton::sendClick() {
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    click.SetExtraLong(wxEVT_LEFT_UP);
    GetEventHandler()->ProcessEvent(click);
}

void CBitmapButton::onMouse(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        if (!HasCapture()) {
            CaptureMouse();
        }
        ++m_pressed;
    } else if (type == wxEVT_LEFT_DCLICK) {
        // The second press of a quick pair arrives as a double click instead of a left down, so it
        // is counted here too; its release then sends a click of its own.
        ++m_pressed;
    } else if (type == wxEVT_LEFT_UP) {
        if (HasCapture()) {
            ReleaseMouse();
        }
        const wxSize size = GetClientSize();
        const bool inside =
            wxRect(0, 0, size.GetWidth(), size.GetHeight()).Contains(event.GetPosition());
        // Cleared before sendClick, so that a handler asking for the pressed count already sees
        // the button released.
        m_pressed = 0;
        if (inside) {
            sendClick();
        }
    } else if (type == wxEVT_ENTER_WINDOW) {
        if (m_fadeThread != nullptr) {
            m_fadeThread->setStep(0.1);
        }
        m_hover = true;
        // While the button holds the capture, dragging out with the left button down takes back
        // one press and dragging in restores it, so the pressed look follows the pointer.
        if (event.LeftIsDown() && HasCapture()) {
            ++m_pressed;
        }
        SetCursor(wxCursor(wxCURSOR_HAND));
    } else if (type == wxEVT_LEAVE_WINDOW) {
        if (m_fadeThread != nullptr) {
            m_fadeThread->setStep(-0.1);
        }
        m_hover = false;
        if (event.LeftIsDown() && HasCapture()) {
            --m_pressed;
        }
        SetCursor(wxCursor(wxCURSOR_ARROW));
    } else {
        event.Skip();
        return;
    }
    Refresh();
}

// Leaves the bold system font selected in dc, which onPaint needs to measure and draw the count. A
// badge too small for the text is scaled to a square: text of 14 × 16 gives a side of 16 + 4 = 20.
wxBitmap CBitmapButton::getPaintedBadge(wxDC& dc) const {
    if (!m_badge || m_badgeCount <= 0) {
        return wxBitmap();
    }
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    const wxSize text = dc.GetTextExtent(wxString::Format(wxT("%d"), m_badgeCount));
    if (m_badge->GetWidth() >= text.GetWidth() && m_badge->GetHeight() >= text.GetHeight()) {
        return *m_badge;
    }
    const int side = std::max(text.GetWidth(), text.GetHeight()) + 4;
    return wxBitmap(m_badge->ConvertToImage().Scale(side, side, wxIMAGE_QUALITY_HIGH));
}

void CBitmapButton::onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    if (!m_pressedBitmap.IsOk() || !m_hoverBitmap.IsOk() || !m_normal.IsOk()) {
        return;
    }
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(wxPen(GetBackgroundColour(), 1));
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());

    const wxSize icon = m_normal.GetSize();
    wxPoint origin(0, 0);
    if (m_centreIcon) {
        origin = wxPoint((size.GetWidth() - icon.GetWidth()) / 2,
                         (size.GetHeight() - m_labelHeight - icon.GetHeight()) / 2);
    }
    if (m_fadeThread != nullptr) {
        if (m_pressed != 0) {
            dc.DrawBitmap(m_pressedBitmap, origin, true);
        } else {
            dc.DrawBitmap(m_normal, origin, true);
            wxImage hover = m_hoverBitmap.ConvertToImage();
            if (hover.HasAlpha()) {
                // The fade value caps each pixel's alpha instead of scaling it: at 0.5 the limit
                // is 127, so 255 drops to 127 while a faint edge pixel of 60 stays 60.
                const auto limit = static_cast<unsigned char>(
                    std::clamp(static_cast<int>(m_fadeThread->getValue() * 255.0), 0, 255));
                unsigned char* alpha = hover.GetAlpha();
                const std::size_t count =
                    static_cast<std::size_t>(hover.GetWidth()) * hover.GetHeight();
                for (std::size_t i = 0; i < count; ++i) {
                    alpha[i] = std::min(alpha[i], limit);
                }
            }
            dc.DrawBitmap(wxBitmap(hover), origin, true);
        }
    } else {
        // A press takes precedence over hovering, and hovering over the normal look.
        const wxBitmap& look =
            m_pressed != 0 ? m_pressedBitmap : (m_hover ? m_hoverBitmap : m_normal);
        dc.DrawBitmap(look, origin, true);
    }
    wxColour textColour = GetForegroundColour();
    if (!IsEnabled()) {
        // Goes on top of the look already painted. It is valid here because the check above
        // demands a valid m_normal, from which the constructor made it.
        dc.DrawBitmap(m_disabled, origin, true);
        textColour = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    }
    const wxBitmap badge = getPaintedBadge(dc);
    if (badge.IsOk()) {
        const wxPoint corner(origin.x + icon.GetWidth() - badge.GetWidth() - 4,
                             origin.y + icon.GetHeight() - badge.GetHeight() - 4);
        dc.DrawBitmap(badge, corner, true);
        const wxString count = wxString::Format(wxT("%d"), m_badgeCount);
        const wxSize text = dc.GetTextExtent(count);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(count, corner.x + (badge.GetWidth() - text.GetWidth()) / 2,
                    corner.y + (badge.GetHeight() - text.GetHeight()) / 2);
    }
    if (!m_label.empty()) {
        dc.SetFont(GetFont());
        dc.SetTextBackground(GetBackgroundColour());
        dc.SetTextForeground(textColour);
        const int lineHeight = dc.GetCharHeight();
        int y = m_labelPosition.y;
        // Empty tokens are kept, so that a blank line in the label still takes up one line height.
        wxStringTokenizer lines(wrappedLabel(size.GetWidth()), wxT("\n"), wxTOKEN_RET_EMPTY_ALL);
        while (lines.HasMoreTokens()) {
            const wxString line = lines.GetNextToken();
            dc.DrawText(line, (size.GetWidth() - dc.GetTextExtent(line).GetWidth()) / 2, y);
            y += lineHeight;
        }
    }
}

}  // namespace graphics::components
