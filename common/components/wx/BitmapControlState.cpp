#include "common/components/wx/BitmapControlState.h"

#include <wx/settings.h>

namespace common::components::wx {

namespace {

wxPoint clamped(const wxPoint& point, bool clamp) {
    return clamp ? wxPoint(std::max(point.x, 0), std::max(point.y, 0)) : point;
}

// Each coordinate below 0 taken from the fallback.
wxPoint filled(const wxPoint& point, const wxPoint& fallback) {
    return wxPoint(point.x < 0 ? fallback.x : point.x, point.y < 0 ? fallback.y : point.y);
}

}  // namespace

CBitmapControlState::CBitmapControlState()
    : m_backgroundColour1(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)),
      m_badgeTextColour(*wxWHITE),
      m_badgeFont(*wxNORMAL_FONT) {}

CBitmapControlState::CBitmapControlState(const CBitmapControlState& other)
    : vanto::CObject(),
      m_background(other.m_background.borrowed()),
      m_backgroundLeftTop(other.m_backgroundLeftTop),
      m_backgroundRightBottom(other.m_backgroundRightBottom),
      m_text(other.m_text),
      m_font(other.m_font),
      m_textColour(other.m_textColour),
      m_textLeftTop(other.m_textLeftTop),
      m_textRightBottom(other.m_textRightBottom),
      m_toolTip(other.m_toolTip),
      m_icon(other.m_icon.borrowed()),
      m_iconPosition(other.m_iconPosition),
      m_iconAlignment(other.m_iconAlignment),
      m_backgroundColour1(other.m_backgroundColour1),
      m_backgroundColour2(other.m_backgroundColour2),
      m_backgroundKind(other.m_backgroundKind),
      m_badge(other.m_badge.borrowed()),
      m_badgeOffset(other.m_badgeOffset),
      m_badgeAlignment(other.m_badgeAlignment),
      m_badgeTextColour(other.m_badgeTextColour),
      m_badgeFont(other.m_badgeFont) {}

vanto::P<CBitmapControlState> CBitmapControlState::merge(
    const CBitmapControlState* fallback) const {
    auto result = vanto::newObject<CBitmapControlState>(*this);
    if (fallback == nullptr) {
        return result;
    }
    CBitmapControlState& merged = *result;
    if (!merged.m_background) {
        merged.m_background = fallback->m_background.borrowed();
        merged.m_backgroundLeftTop = fallback->m_backgroundLeftTop;
        merged.m_backgroundRightBottom = fallback->m_backgroundRightBottom;
    }
    if (merged.m_text.empty()) {
        merged.m_text = fallback->m_text;
    }
    if (!merged.m_font.IsOk()) {
        merged.m_font = fallback->m_font;
    }
    if (!merged.m_textColour.IsOk()) {
        merged.m_textColour = fallback->m_textColour;
    }
    merged.m_textLeftTop = filled(merged.m_textLeftTop, fallback->m_textLeftTop);
    merged.m_textRightBottom = filled(merged.m_textRightBottom, fallback->m_textRightBottom);
    if (merged.m_toolTip.empty()) {
        merged.m_toolTip = fallback->m_toolTip;
    }
    if (!merged.m_icon) {
        merged.m_icon = fallback->m_icon.borrowed();
        merged.m_iconPosition = filled(merged.m_iconPosition, fallback->m_iconPosition);
        if (merged.m_iconAlignment == 0) {
            merged.m_iconAlignment = fallback->m_iconAlignment & kAlignMask;
        }
    }
    if (merged.m_backgroundKind < 0 && fallback->m_backgroundKind >= 0) {
        merged.m_backgroundColour1 = fallback->m_backgroundColour1;
        merged.m_backgroundColour2 = fallback->m_backgroundColour2;
        merged.m_backgroundKind = fallback->m_backgroundKind;
    }
    if (!merged.m_badge) {
        merged.m_badge = fallback->m_badge.borrowed();
        merged.m_badgeTextColour = fallback->m_badgeTextColour;
        merged.m_badgeFont = fallback->m_badgeFont;
        merged.m_badgeOffset = fallback->m_badgeOffset;
        merged.m_badgeAlignment = fallback->m_badgeAlignment;
    }
    return result;
}

void CBitmapControlState::setBackgroundImage(wxBitmap* image, bool owned, const wxPoint& leftTop,
                                             const wxPoint& rightBottom) {
    m_background = CStatePicture(image, owned);
    m_backgroundLeftTop = leftTop;
    m_backgroundRightBottom = rightBottom;
}

wxPoint CBitmapControlState::getBackgroundMarginLeftTop(bool clamp) const {
    return clamped(m_backgroundLeftTop, clamp);
}

wxPoint CBitmapControlState::getBackgroundMarginRightBottom(bool clamp) const {
    return clamped(m_backgroundRightBottom, clamp);
}

wxPoint CBitmapControlState::getTextMarginLeftTop(bool clamp) const {
    return clamped(m_textLeftTop, clamp);
}

wxPoint CBitmapControlState::getTextMarginRightBottom(bool clamp) const {
    return clamped(m_textRightBottom, clamp);
}

void CBitmapControlState::setTextMargins(const wxPoint& leftTop, const wxPoint& rightBottom) {
    m_textLeftTop = leftTop;
    m_textRightBottom = rightBottom;
}

void CBitmapControlState::setIcon(wxBitmap* icon, bool owned, std::int32_t alignment) {
    m_icon = CStatePicture(icon, owned);
    m_iconAlignment = icon != nullptr ? alignment & kAlignMask : 0;
}

wxPoint CBitmapControlState::getIconPosition(bool clamp) const {
    return clamped(m_iconPosition, clamp);
}

void CBitmapControlState::setBackgroundColours(const wxColour& colour1, const wxColour& colour2,
                                               std::int32_t kind) {
    m_backgroundColour1 = colour1;
    m_backgroundColour2 = colour2;
    m_backgroundKind = kind;
}

void CBitmapControlState::setBadge(wxBitmap* image, bool owned, const wxColour& textColour,
                                   const wxFont& font, const wxPoint& offset,
                                   std::int32_t alignment) {
    m_badge = CStatePicture(image, owned);
    m_badgeTextColour = textColour;
    m_badgeFont = font;
    m_badgeOffset = offset;
    m_badgeAlignment = alignment;
}

wxPoint CBitmapControlState::getBadgePosition(const wxRect& area, const wxSize& badgeSize) const {
    const int x = (m_badgeAlignment & kAlignRight) != 0
                      ? area.x + area.width - m_badgeOffset.x - badgeSize.x
                      : area.x + m_badgeOffset.x;
    const int y = (m_badgeAlignment & kAlignBottom) != 0
                      ? area.y + area.height - m_badgeOffset.y - badgeSize.y
                      : area.y + m_badgeOffset.y;
    return wxPoint(x, y);
}

}  // namespace common::components::wx
