#pragma once

#include <cstdint>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "common/components/wx/StatePicture.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace common::components::wx {

// Alignment bits of icons, badges and label lines.
inline constexpr std::int32_t kAlignCentreHorizontal = 0x100;
inline constexpr std::int32_t kAlignRight = 0x200;
inline constexpr std::int32_t kAlignBottom = 0x400;
inline constexpr std::int32_t kAlignCentreVertical = 0x800;
inline constexpr std::int32_t kAlignMask = 0xF00;

// The look of one interaction state of a bitmap control: background colours or gradient, a
// background picture with its scale margins, label, font, colours, label margins, tooltip, an
// icon with offset and alignment, a badge picture, and the size computed for the state.
// Unset values (no picture, empty text, null font or colour, negative margins and offsets,
// background kind -1) let the state fall back to another one (merge). Pictures are owned or
// borrowed (CStatePicture). Reference counted; GUI thread only.
class CBitmapControlState : public vanto::CObject {
public:
    CBitmapControlState();
    // Every value of the other state except the computed size; its pictures borrowed.
    CBitmapControlState(const CBitmapControlState& other);
    CBitmapControlState& operator=(const CBitmapControlState&) = delete;

    // A new state: a copy of this one whose unset values come from the fallback (which may be
    // null: then a plain copy).
    virtual vanto::P<CBitmapControlState> merge(const CBitmapControlState* fallback) const;

    const CStatePicture& getBackgroundImage() const { return m_background; }
    // The picture (null clears it) and its scale margins: left/top and right/bottom.
    void setBackgroundImage(wxBitmap* image, bool owned, const wxPoint& leftTop,
                            const wxPoint& rightBottom);
    wxPoint getBackgroundMarginLeftTop(bool clamp = false) const;
    wxPoint getBackgroundMarginRightBottom(bool clamp = false) const;

    const wxString& getText() const { return m_text; }
    void setText(const wxString& text) { m_text = text; }
    const wxFont& getFont() const { return m_font; }
    void setFont(const wxFont& font) { m_font = font; }
    const wxColour& getTextColour() const { return m_textColour; }
    void setTextColour(const wxColour& colour) { m_textColour = colour; }
    // Negative coordinates mean "not set"; clamp answers 0 for them.
    wxPoint getTextMarginLeftTop(bool clamp = false) const;
    wxPoint getTextMarginRightBottom(bool clamp = false) const;
    void setTextMargins(const wxPoint& leftTop, const wxPoint& rightBottom);
    const wxString& getToolTip() const { return m_toolTip; }
    void setToolTip(const wxString& text) { m_toolTip = text; }

    const CStatePicture& getIcon() const { return m_icon; }
    // The icon (null clears it); the alignment is kept only with an icon, else 0.
    void setIcon(wxBitmap* icon, bool owned, std::int32_t alignment);
    wxPoint getIconPosition(bool clamp = false) const;
    void setIconPosition(const wxPoint& position) { m_iconPosition = position; }
    std::int32_t getIconAlignment() const { return m_iconAlignment; }
    void setIconAlignment(std::int32_t alignment) { m_iconAlignment = alignment & kAlignMask; }

    const wxSize& getSize() const { return m_size; }
    void setSize(const wxSize& size) { m_size = size; }

    const wxColour& getBackgroundColour1() const { return m_backgroundColour1; }
    const wxColour& getBackgroundColour2() const { return m_backgroundColour2; }
    // -1 not set; 1-4 linear gradient up, down, right, left; 5 concentric; else solid.
    std::int32_t getBackgroundKind() const { return m_backgroundKind; }
    void setBackgroundColours(const wxColour& colour1, const wxColour& colour2, std::int32_t kind);

    const CStatePicture& getBadgeImage() const { return m_badge; }
    const wxPoint& getBadgeOffset() const { return m_badgeOffset; }
    std::int32_t getBadgeAlignment() const { return m_badgeAlignment; }
    const wxColour& getBadgeTextColour() const { return m_badgeTextColour; }
    const wxFont& getBadgeFont() const { return m_badgeFont; }
    void setBadge(wxBitmap* image, bool owned, const wxColour& textColour, const wxFont& font,
                  const wxPoint& offset, std::int32_t alignment);
    // Where a badge of the size sits in the rectangle: from the left (or, with kAlignRight,
    // the right) by the offset's x, from the top (or bottom with kAlignBottom) by its y.
    wxPoint getBadgePosition(const wxRect& area, const wxSize& badgeSize) const;

private:
    CStatePicture m_background;
    wxPoint m_backgroundLeftTop{0, 0};
    wxPoint m_backgroundRightBottom{0, 0};
    wxString m_text;
    wxFont m_font;
    wxColour m_textColour;
    wxPoint m_textLeftTop{-1, -1};
    wxPoint m_textRightBottom{-1, -1};
    wxString m_toolTip;
    CStatePicture m_icon;
    wxPoint m_iconPosition{-1, -1};
    std::int32_t m_iconAlignment = 0;
    wxSize m_size{0, 0};
    wxColour m_backgroundColour1;
    wxColour m_backgroundColour2;
    std::int32_t m_backgroundKind = -1;
    CStatePicture m_badge;
    wxPoint m_badgeOffset{0, 0};
    std::int32_t m_badgeAlignment = kAlignRight | kAlignBottom;
    wxColour m_badgeTextColour;
    wxFont m_badgeFont;
};

}  // namespace common::components::wx
