#include <wx/dc.h>
#include <wx/renderer.h>

#include "vanto/gui/win32/WindowSystem.h"
#include "vanto/gui/win32/WxConversions.h"

// The themed parts come from wx's native renderer; only the push button of "BUTTON" exists.
namespace vanto::gui::win32 {

namespace {

// How far the renderer's push button draws its frame inside its rectangle.
constexpr std::int32_t kButtonFrame = 3;

bool isPushButton(HTHEME theme, std::int32_t part) {
    return theme && theme->window && part == kPushButtonPart;
}

int rendererFlags(std::int32_t state) {
    switch (state) {
        case kPushButtonHot:
            return wxCONTROL_CURRENT;
        case kPushButtonPressed:
            return wxCONTROL_PRESSED | wxCONTROL_CURRENT;
        case kPushButtonDisabled:
            return wxCONTROL_DISABLED;
        case kPushButtonDefaulted:
            return wxCONTROL_ISDEFAULT;
        default:
            return 0;
    }
}

}  // namespace

HTHEME CWindowSystem::openThemeData(wxWindow* window, const String& classList) {
    if (!window || !(classList.toLowerCase() == "button")) {
        return nullptr;
    }
    return new SThemeData{window};
}

std::int32_t CWindowSystem::closeThemeData(HTHEME theme) {
    delete theme;
    return kThemeOk;
}

std::int32_t CWindowSystem::drawThemeBackground(HTHEME theme, wxDC& dc, std::int32_t part,
                                                std::int32_t state, const CRect& rect,
                                                const CRect* clip) {
    if (!isPushButton(theme, part)) {
        return kThemeFailed;
    }
    if (clip) {
        dc.SetClippingRegion(toWxRect(*clip));
    }
    wxRendererNative::Get().DrawPushButton(theme->window, dc, toWxRect(rect), rendererFlags(state));
    if (clip) {
        dc.DestroyClippingRegion();
    }
    return kThemeOk;
}

bool CWindowSystem::isThemeBackgroundPartiallyTransparent(HTHEME theme, std::int32_t part,
                                                          std::int32_t) {
    // The native button has rounded corners.
    return isPushButton(theme, part);
}

std::int32_t CWindowSystem::getThemeBackgroundContentRect(HTHEME theme, wxDC&, std::int32_t part,
                                                          std::int32_t, const CRect& bounds,
                                                          CRect& content) {
    if (!isPushButton(theme, part)) {
        return kThemeFailed;
    }
    content = CRect{bounds.x + kButtonFrame, bounds.y + kButtonFrame,
                    std::max(0, bounds.width - 2 * kButtonFrame),
                    std::max(0, bounds.height - 2 * kButtonFrame)};
    return kThemeOk;
}

std::int32_t CWindowSystem::getThemeBackgroundExtent(HTHEME theme, wxDC&, std::int32_t part,
                                                     std::int32_t, const CRect& content,
                                                     CRect& extent) {
    if (!isPushButton(theme, part)) {
        return kThemeFailed;
    }
    extent = CRect{content.x - kButtonFrame, content.y - kButtonFrame,
                   content.width + 2 * kButtonFrame, content.height + 2 * kButtonFrame};
    return kThemeOk;
}

std::int32_t CWindowSystem::drawThemeText(HTHEME theme, wxDC& dc, std::int32_t part,
                                          std::int32_t state, const String& text, std::uint32_t,
                                          const CRect& rect) {
    if (!isPushButton(theme, part)) {
        return kThemeFailed;
    }
    dc.SetTextForeground(wxSystemSettings::GetColour(
        state == kPushButtonDisabled ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_BTNTEXT));
    dc.DrawLabel(toWxString(text), toWxRect(rect), wxALIGN_CENTRE);
    return kThemeOk;
}

}  // namespace vanto::gui::win32
