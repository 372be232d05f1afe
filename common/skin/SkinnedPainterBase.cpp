/*
 * Turns the messages of a skinned control into repaints, colours and calls of the derived
 * painter's paint(). processMessage first offers a message to reflectNotify, and what that does
 * not claim is answered by kind. A paint goes through paintBuffered, which fills the background,
 * sets the font, lets paint() draw into the shared bitmap and copies the result, or through
 * paintDirect for windows marked transparent. Setting handled to true ends the handling of a
 * message; left false, the message goes on. The static helpers answer questions about a widget's
 * state and make bitmaps with alpha.
 */
#include "common/skin/SkinnedPainterBase.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "common/skin/GlobalBitmapCache.h"
#include "common/skin/NotifyCodes.h"
#include "common/skin/SkinBitmaps.h"
#include "common/skin/WidgetQueries.h"
#include "common/skin/WindowMap.h"

namespace common::skin {

using vanto::gui::EColor;

namespace {
// Name under which setTransparentStyle stores its mark on the widget and hasTransparentStyle looks
// for it, so the mark lives with the widget and not with a painter.
constexpr const char* kTransparentKey = "tw-skin-transparent";

// Sets a flag for the length of a scope.
class CFlagScope {
public:
    explicit CFlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    // Clears the flag instead of restoring an earlier value, so a scope must be entered with the
    // flag down; reflectNotify sees to that by returning early while it is up. The destructor also
    // runs when a skin look-up throws.
    ~CFlagScope() { m_flag = false; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    bool& m_flag;
};
}  // namespace

// Red sits in the lowest byte: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF. The top byte
// is ignored and the colour is made opaque.
wxColour toWxColour(std::uint32_t skinColor) {
    return wxColour(skinColor & 0xFF, (skinColor >> 8) & 0xFF, (skinColor >> 16) & 0xFF, 255);
}

CSkinnedPainterBase::CSkinnedPainterBase(vanto::P<vanto::gui::IBaseSkinProvider> provider)
    : m_provider(std::move(provider)) {}

CSkinnedPainterBase::~CSkinnedPainterBase() = default;

MessageResult CSkinnedPainterBase::processMessage(WindowHandle window, SSkinMessage& message,
                                                  bool& handled) {
    const MessageResult reflected = reflectNotify(window, message, handled);
    if (handled) {
        return reflected;
    }
    switch (message.kind) {
        // Focus asks for a repaint but leaves handled alone, so the control still gets the
        // message; the state changes below are claimed.
        case EMessage::SetFocus:
            invalidateWindow(window);
            return 0;
        case EMessage::Enable:
        case EMessage::StateChanged:
            invalidateWindow(window);
            handled = true;
            return 1;
        // Claimed without drawing, because paintBuffered fills the background in the bitmap;
        // erasing on the screen first would flicker.
        case EMessage::EraseBackground:
            handled = true;
            return 1;
        case EMessage::Paint:
            // Stays unhandled when there is no DC or no size yet, so the message is not swallowed
            // without anything having been drawn.
            handled = paintBuffered(window, message);
            return 0;
        case EMessage::NonClientPaint:
            handled = true;
            return 0;
        case EMessage::CtlColorEdit:
        case EMessage::CtlColorStatic:
            return onCtlColor(message, handled);
        default:
            return 0;
    }
}

void CSkinnedPainterBase::afterMessage(WindowHandle window, SSkinMessage& message) {
    if (message.kind == EMessage::SetText || message.kind == EMessage::Size) {
        invalidateWindow(window);
    }
}

void CSkinnedPainterBase::setPreviousWindowProc(WindowProc previous) {
    m_previous = previous;
}

wxString CSkinnedPainterBase::getWindowText(WindowHandle window) {
    wxString text = widgetText(window);
    text.Replace("&", "");
    return text;
}

wxFont CSkinnedPainterBase::getFont() {
    return makeSkinFont(*m_provider, vanto::gui::EFont::FormDefault);
}

wxColour CSkinnedPainterBase::getColour(EColor color) const {
    return toWxColour(m_provider->getColor(color));
}

// Only FormBackground depends on where the window sits; other colours pass through unchanged. The
// parents are walked on each call, so a window moved into a notebook gets the right colour at its
// next paint.
wxColour CSkinnedPainterBase::getBackgroundColour(WindowHandle window, EColor color) const {
    if (color == EColor::FormBackground && isInsideTabControl(window)) {
        color = EColor::TabsheetBackground;
    }
    return getColour(color);
}

void CSkinnedPainterBase::fillBackground(WindowHandle window, wxDC& dc) const {
    const std::optional<wxRect> rect = windowRect(window);
    if (!rect) {
        return;
    }
    const wxColour colour = getBackgroundColour(window, EColor::FormBackground);
    // Without a pen the rectangle gets no outline in another colour.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, rect->width, rect->height);
}

MessageResult CSkinnedPainterBase::onCtlColor(SSkinMessage& message, bool& handled) {
    if (message.kind == EMessage::CtlColorEdit) {
        message.foreground = getColour(EColor::EditForeground);
        message.background = getColour(EColor::EditBackground);
        if (!m_editBrush.IsOk()) {
            m_editBrush = wxBrush(message.background, wxBRUSHSTYLE_SOLID);
        }
    } else if (message.kind == EMessage::CtlColorStatic) {
        message.foreground = getColour(EColor::FormForeground);
        message.background = getColour(EColor::FormBackground);
        if (!m_staticBrush.IsOk()) {
            m_staticBrush = wxBrush(message.background, wxBRUSHSTYLE_SOLID);
        }
    } else {
        return 0;
    }
    handled = true;
    return 1;
}

// Works only for a mapped list or tree view and the four codes below; anything else returns 0 with
// handled untouched.
MessageResult CSkinnedPainterBase::reflectNotify(WindowHandle, SSkinMessage& message,
                                                 bool& handled) {
    // The message keeps its source while it is dispatched, so if it comes back to this painter it
    // would be reflected again without end. The flag stops that second round.
    if (m_notifyReentry || message.kind != EMessage::Notify || message.source == nullptr) {
        return 0;
    }
    const std::shared_ptr<CProcMapping> source = CWindowMap::instance().find(message.source);
    if (!source ||
        (source->m_kind != EPainterKind::ListView && source->m_kind != EPainterKind::TreeView)) {
        return 0;
    }
    switch (message.code) {
        case kNotifyCustomDraw:
        case kNotifyHeaderTrack:
        case kNotifyListEndLabelEdit:
        case kNotifyTreeEndLabelEdit:
            break;
        default:
            return 0;
    }
    // Custom draw and header tracking end with the view's answer. The end of a label edit is shown
    // to the view but stays unhandled, so it also goes on along its normal way.
    handled = message.code != kNotifyListEndLabelEdit && message.code != kNotifyTreeEndLabelEdit;
    const CFlagScope reentry(m_notifyReentry);
    return dispatchSkinMessage(message.source, message).result;
}

// The DC is checked first, then the transparent style, then the size. The bitmap belongs to the
// cache and is shared by all painters, so paint() must not start another buffered paint before the
// copy below is done.
bool CSkinnedPainterBase::paintBuffered(WindowHandle window, SSkinMessage& message) {
    if (message.dc == nullptr) {
        return false;
    }
    if (hasTransparentStyle(window)) {
        return paintDirect(window, message);
    }
    const std::optional<wxRect> rect = windowRect(window);
    if (!rect) {
        return false;
    }
    const wxSize size = rect->GetSize();
    wxBitmap* bitmap = CGlobalBitmapCache::instance().getBitmap(size);
    {
        wxMemoryDC memory(*bitmap);
        fillBackground(window, memory);
        memory.SetFont(getFont());
        paint(window, size, memory);
    }
    wxMemoryDC source(*bitmap);
    message.dc->Blit(0, 0, size.x, size.y, &source, 0, 0, wxCOPY, false);
    return true;
}

// Fills no background, so that what the parent has drawn stays visible around the control.
bool CSkinnedPainterBase::paintDirect(WindowHandle window, SSkinMessage& message) {
    const std::optional<wxRect> rect = windowRect(window);
    if (message.dc == nullptr || !rect) {
        return false;
    }
    message.dc->SetFont(getFont());
    paint(window, rect->GetSize(), *message.dc);
    return true;
}

// The walk starts at the window itself, so a notebook counts as inside; a null window gives false.
bool CSkinnedPainterBase::isInsideTabControl(WindowHandle window) {
    for (GtkWidget* widget = window; widget != nullptr; widget = gtk_widget_get_parent(widget)) {
        if (GTK_IS_NOTEBOOK(widget)) {
            return true;
        }
    }
    return false;
}

// GTK's effective sensitivity includes the ancestors, so a control in a disabled group also counts
// as disabled.
bool CSkinnedPainterBase::isEnabled(WindowHandle window) {
    return window != nullptr && gtk_widget_is_sensitive(window);
}

// A GTK grab or wx capture counts before the pointer's position, so a control being dragged stays
// hot after the pointer has left it. A window without a rectangle is not hot, even with a grab.
bool CSkinnedPainterBase::isHot(WindowHandle window) {
    const std::optional<wxRect> rect = windowRect(window);
    if (!rect) {
        return false;
    }
    if (gtk_widget_has_grab(window)) {
        return true;
    }
    if (wxWindow* owner = findWxWindow(window);
        owner != nullptr && wxWindow::GetCapture() == owner) {
        return true;
    }
    return rect->Contains(wxGetMousePosition());
}

bool CSkinnedPainterBase::hasTransparentStyle(WindowHandle window) {
    return window != nullptr && g_object_get_data(G_OBJECT(window), kTransparentKey) != nullptr;
}

void CSkinnedPainterBase::setTransparentStyle(WindowHandle window, bool transparent) {
    // The value only has to differ from null to serve as a mark; storing null removes it.
    g_object_set_data(G_OBJECT(window), kTransparentKey,
                      transparent ? GINT_TO_POINTER(1) : nullptr);
}

wxBitmap* CSkinnedPainterBase::fadeBitmap(const wxBitmap* bitmap, double factor) {
    if (bitmap == nullptr || !bitmap->IsOk()) {
        return nullptr;
    }
    factor = std::clamp(factor, 0.0, 1.0);
    wxImage image = bitmap->ConvertToImage();
    // The loop below needs an alpha channel. A picture without one starts out opaque, apart from
    // masked pixels, which become transparent.
    if (!image.HasAlpha()) {
        image.InitAlpha();
    }
    unsigned char* alpha = image.GetAlpha();
    const size_t count = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < count; ++i) {
        // The product is cut off, not rounded: factor 0.5 turns 255 into 127. The image is a copy,
        // so the caller's bitmap keeps its alpha.
        alpha[i] = static_cast<unsigned char>(static_cast<int>(factor * alpha[i]));
    }
    return new wxBitmap(image, 32);
}

wxBitmap* CSkinnedPainterBase::createTransparentBitmap(int width, int height) {
    // A width or height of zero or less becomes 1, because wx cannot make an empty image.
    wxImage image(std::max(1, width), std::max(1, height), true);
    image.InitAlpha();
    // InitAlpha leaves the image opaque, so the alpha has to be cleared by hand.
    std::fill_n(image.GetAlpha(), static_cast<size_t>(image.GetWidth()) * image.GetHeight(), 0);
    return new wxBitmap(image, 32);
}

}  // namespace common::skin
