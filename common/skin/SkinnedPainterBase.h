#pragma once

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "common/skin/IBaseSkinProvider.h"
#include "common/skin/SkinMessage.h"
#include "vanto/core/Ptr.h"

class wxDC;

namespace common::skin {

// The base of every painter of skinned controls. It holds the skin provider and answers what
// all skinned controls treat alike: focus and state changes repaint, background erasing and
// the non-client frame are left out, child edits and labels get their colours, list and tree
// notifications go back to the view that sent them, and a paint becomes a call of paint() on
// a wx DC, double-buffered through the one shared bitmap of CGlobalBitmapCache. One painter
// serves every window of its kind under one provider (made by the message override); it owns
// its provider reference and brushes. GUI thread only. Skin look-ups may raise
// vanto::CException; the painter does not catch them (the hooks do).
class CSkinnedPainterBase {
public:
    explicit CSkinnedPainterBase(vanto::P<vanto::gui::IBaseSkinProvider> provider);
    virtual ~CSkinnedPainterBase();
    CSkinnedPainterBase(const CSkinnedPainterBase&) = delete;
    CSkinnedPainterBase& operator=(const CSkinnedPainterBase&) = delete;

    // Draws the control of the given size (the whole widget) into dc.
    virtual void paint(WindowHandle window, const wxSize& size, wxDC& dc) = 0;
    virtual MessageResult processMessage(WindowHandle window, SSkinMessage& message, bool& handled);
    // After a new text or size: repaint.
    virtual void afterMessage(WindowHandle window, SSkinMessage& message);
    virtual void setPreviousWindowProc(WindowProc previous);
    // The control's text with every "&" removed.
    virtual wxString getWindowText(WindowHandle window);
    virtual wxFont getFont();

    wxColour getColour(vanto::gui::EColor color) const;
    // As getColour, but "FormBackground" is "TabsheetBackground" inside a notebook.
    wxColour getBackgroundColour(WindowHandle window, vanto::gui::EColor color) const;
    // Fills the whole window with its background colour; nothing without a size.
    void fillBackground(WindowHandle window, wxDC& dc) const;
    // Answers the colour questions of a child edit or label.
    MessageResult onCtlColor(SSkinMessage& message, bool& handled);
    // Sends a list or tree notification back to the view that sent it.
    MessageResult reflectNotify(WindowHandle window, SSkinMessage& message, bool& handled);

    vanto::gui::IBaseSkinProvider& provider() const { return *m_provider; }
    WindowProc previousWindowProc() const { return m_previous; }

    // True when the window or one of its ancestors is a notebook (a tab control).
    static bool isInsideTabControl(WindowHandle window);
    static bool isEnabled(WindowHandle window);
    // The pointer lies in the window, or the window holds the pointer grab.
    static bool isHot(WindowHandle window);
    // Windows marked transparent are painted straight onto their parent's drawing.
    static bool hasTransparentStyle(WindowHandle window);
    static void setTransparentStyle(WindowHandle window, bool transparent);
    // A new bitmap with every alpha value scaled by factor (clamped to 0..1), owned by the
    // caller; null for a bitmap that is not valid.
    static wxBitmap* fadeBitmap(const wxBitmap* bitmap, double factor);
    // A new, fully transparent bitmap with alpha, owned by the caller.
    static wxBitmap* createTransparentBitmap(int width, int height);

protected:
    // The double-buffered paint of the base; false when the window has no size yet.
    bool paintBuffered(WindowHandle window, SSkinMessage& message);
    // Paints straight into the message's DC without buffering or background.
    bool paintDirect(WindowHandle window, SSkinMessage& message);

private:
    bool m_notifyReentry = false;
    vanto::P<vanto::gui::IBaseSkinProvider> m_provider;
    wxBrush m_editBrush;
    wxBrush m_staticBrush;
    WindowProc m_previous = nullptr;
};

// A skin colour (0x00BBGGRR) as an opaque wx colour.
wxColour toWxColour(std::uint32_t skinColor);

}  // namespace common::skin
