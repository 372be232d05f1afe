/*
 * Paints one interaction state of a bitmap control in layers: colour fill, background picture,
 * icon, label, then badge. A control's back-buffer render ends up in the paint function here,
 * which throws before drawing anything when it has no state or lacks a required picture. Earlier
 * layers steer later ones: the icon decides how much room the label loses and where the badge
 * sits. Resized pictures live in a cache owned by the control and keyed by picture alone, so an
 * entry has to be released before the same picture can appear at another size.
 */
#include "common/components/wx/BitmapControlPainting.h"

#include <algorithm>

#include <wx/image.h>

#include "graphics/ImagePainter.h"
#include "vanto/core/Exception.h"
#include "wxutil/DCHelper.h"
#include "wxutil/DCStyle.h"
#include "wxutil/DpiScale.h"

namespace common::components::wx {

namespace {

// The bitmap controls' own measuring and drawing helper, apart from the process-wide one, so
// that painting a control never changes the font that helper keeps selected.
wxutil::CDCHelper& labelHelper() {
    // Built on the first call and then shared by all bitmap controls, which works because painting
    // stays on the GUI thread.
    static const vanto::P<wxutil::CDCHelper> helper = vanto::newObject<wxutil::CDCHelper>();
    return *helper;
}

wxPoint scaled(const wxPoint& point, bool noDpiScaling) {
    return wxPoint(scaledLength(point.x, noDpiScaling), scaledLength(point.y, noDpiScaling));
}

// Hands back the picture itself when scaling is off or the bitmap is invalid, otherwise a copy
// owned by the cache. The reference is good only while the source and its cache entry both live.
const wxBitmap& scaledPicture(const wxBitmap& picture, const SBitmapControlLook& look,
                              CScaledBitmapCache& cache) {
    if (look.noDpiScaling || !picture.IsOk()) {
        return picture;
    }
    return cache.get(picture, wxSize(scaledLength(picture.GetWidth(), false),
                                     scaledLength(picture.GetHeight(), false)));
}

// Kinds 1 to 5 need both colours; without a valid second one, or with a kind outside that range,
// the area gets colour1 alone. Linear gradients start from colour1 on the side opposite the
// direction, so kind 1 (wxUP) has colour1 at the bottom.
void fillBackground(wxDC& dc, int width, int height, const CBitmapControlState& state) {
    const wxRect area(0, 0, width, height);
    std::int32_t kind = state.getBackgroundKind();
    if (kind > 0 && !state.getBackgroundColour2().IsOk()) {
        kind = 0;
    }
    const wxColour& colour1 = state.getBackgroundColour1();
    const wxColour& colour2 = state.getBackgroundColour2();
    switch (kind) {
        case 1:
            dc.GradientFillLinear(area, colour1, colour2, wxUP);
            break;
        case 2:
            dc.GradientFillLinear(area, colour1, colour2, wxDOWN);
            break;
        case 3:
            dc.GradientFillLinear(area, colour1, colour2, wxRIGHT);
            break;
        case 4:
            dc.GradientFillLinear(area, colour1, colour2, wxLEFT);
            break;
        case 5:
            dc.GradientFillConcentric(area, colour1, colour2);
            break;
        default:
            dc.SetPen(wxPen(colour1, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(colour1, wxBRUSHSTYLE_SOLID));
            dc.DrawRectangle(area);
            break;
    }
}

}  // namespace

const wxBitmap& CScaledBitmapCache::get(const wxBitmap& source, const wxSize& size) {
    if (source.GetSize() == size || size.x <= 0 || size.y <= 0) {
        return source;
    }
    // The key is the bitmap's shared data, so wxBitmap copies of one picture share an entry. The
    // size is not part of it: once an entry exists, a request for a different size still gets the
    // first result until release is called.
    std::unique_ptr<wxBitmap>& kept = m_bitmaps[source.GetRefData()];
    if (!kept) {
        wxImage image = source.ConvertToImage();
        image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
        kept = std::make_unique<wxBitmap>(image);
    }
    return *kept;
}

// Call this while the source still holds the old picture, because the key is read from it;
// setBadge therefore releases before it replaces the badge. References that get returned for this
// entry dangle afterwards.
void CScaledBitmapCache::release(const wxBitmap* source) {
    if (source != nullptr) {
        m_bitmaps.erase(source->GetRefData());
    }
}

// Stars toggle bold and are dropped from the text; run positions count in the text without them.
// "a*bc*d" gives "abcd" with one run, start 1 and length 2. A star left open at the end of the
// line yields no run.
SBoldRuns splitBoldRuns(const wxString& line) {
    SBoldRuns result;
    int open = -1;
    for (const wxUniChar c : line) {
        if (c != '*') {
            result.text += c;
        } else if (open < 0) {
            open = static_cast<int>(result.text.length());
        } else {
            result.runs.emplace_back(open, static_cast<int>(result.text.length()) - open);
            open = -1;
        }
    }
    return result;
}

wxString withoutMnemonics(const wxString& text) {
    wxString result = text;
    result.Replace("&", "");
    return result;
}

int scaledLength(int length, bool noDpiScaling) {
    return noDpiScaling ? length : wxutil::dpiScale(length);
}

void paintBitmapControlState(wxDC& dc, int width, int height, const CBitmapControlState* state,
                             const SBitmapControlLook& look, CScaledBitmapCache& cache) {
    if (state == nullptr) {
        throw vanto::CError(vanto::String(u"No state data available"));
    }
    if (look.requireBackground && !state->getBackgroundImage()) {
        throw vanto::CError(vanto::String(u"No state bitmap available"));
    }
    // Needed even under a picture: the back buffer is reused between paints, so old pixels could
    // show through transparent parts.
    fillBackground(dc, width, height, *state);

    if (const wxBitmap* background = state->getBackgroundImage().get()) {
        const wxBitmap& picture = scaledPicture(*background, look, cache);
        // Margins scale along with the picture, so that they still mark the same parts of it.
        const wxPoint leftTop = scaled(state->getBackgroundMarginLeftTop(), look.noDpiScaling);
        const wxPoint rightBottom =
            scaled(state->getBackgroundMarginRightBottom(), look.noDpiScaling);
        const bool noMargins =
            leftTop.x == 0 && leftTop.y == 0 && rightBottom.x == 0 && rightBottom.y == 0;
        // An exact fit without margins is copied pixel for pixel, avoiding a resampling pass;
        // everything else goes through the stretching painter.
        if (noMargins && picture.GetWidth() == width && picture.GetHeight() == height) {
            dc.DrawBitmap(picture, 0, 0, false);
        } else {
            graphics::CImagePainterDC painter(dc, wxIMAGE_QUALITY_HIGH);
            painter.setMode(graphics::CImagePainter::kStretch);
            painter.drawScaledRect(graphics::CRealRect(0, 0, width, height), picture,
                                   graphics::CRealMargins::fromIntegers(
                                       leftTop.x, leftTop.y, rightBottom.x, rightBottom.y));
        }
    }

    // Icon; the space it keeps free of the label when the label goes beside it.
    wxRect iconRect(0, 0, width, height);
    int reserveLeft = 0;
    int reserveTop = 0;
    int reserveRight = 0;
    int reserveBottom = 0;
    // Read outside the icon branch because the label's horizontal centring follows it too, even
    // when there is no icon.
    const std::int32_t alignment = state->getIconAlignment();
    if (const wxBitmap* iconSource = state->getIcon().get()) {
        const wxBitmap& icon = scaledPicture(*iconSource, look, cache);
        const wxPoint offset = scaled(state->getIconPosition(true), look.noDpiScaling);
        const int iw = icon.GetWidth();
        const int ih = icon.GetHeight();
        int x = offset.x;
        // Right wins over centre, and left is the fallback; centring ignores the offset. With
        // width 100, a 16 wide icon and offset 4, x is 80 on the right, 42 centred and 4 on the
        // left.
        if ((alignment & kAlignRight) != 0) {
            x = width - iw - offset.x;
        } else if ((alignment & kAlignCentreHorizontal) != 0) {
            x = (width - iw) / 2;
        }
        int y = offset.y;
        if ((alignment & kAlignBottom) != 0) {
            y = height - ih - offset.y;
        } else if ((alignment & kAlignCentreVertical) != 0) {
            y = (height - ih) / 2;
        }
        dc.DrawBitmap(icon, x, y, true);
        iconRect = wxRect(x, y, iw, ih);
        // An icon of width 16 at offset 4 takes 20 pixels from the label on its side; a centred
        // axis takes none. getStateSize adds the same amounts when measuring, so the two must
        // change together.
        if (look.labelBesideIcon) {
            if ((alignment & kAlignCentreHorizontal) == 0) {
                ((alignment & kAlignRight) != 0 ? reserveRight : reserveLeft) = iw + offset.x;
            }
            if ((alignment & kAlignCentreVertical) == 0) {
                ((alignment & kAlignBottom) != 0 ? reserveBottom : reserveTop) = ih + offset.y;
            }
        }
    }

    // Label.
    const wxString label =
        withoutMnemonics(state->getText().empty() ? look.windowLabel : state->getText());
    if (!label.empty()) {
        // getStateSize passes the same clamp value, which keeps measured and painted margins in
        // agreement.
        const bool clamp = !look.labelBesideIcon;
        const wxPoint leftTop = scaled(state->getTextMarginLeftTop(clamp), look.noDpiScaling);
        const wxPoint rightBottom =
            scaled(state->getTextMarginRightBottom(clamp), look.noDpiScaling);
        const int left = leftTop.x + reserveLeft;
        const int top = leftTop.y + reserveTop;
        const wxRect area(left, top, width - rightBottom.x - reserveRight - left,
                          height - rightBottom.y - reserveBottom - top);
        // Has to come before wrapping and the line height, as both depend on the font selected in
        // the DC.
        dc.SetFont(state->getFont().IsOk() ? state->getFont() : look.windowFont);
        const wxColour colour = state->getTextColour().IsOk()    ? state->getTextColour()
                                : look.explicitForeground.IsOk() ? look.explicitForeground
                                                                 : *wxBLACK;
        dc.SetTextForeground(colour);
        wxutil::CDCHelper* const wrapper = &labelHelper();
        // Margins and reserved space can exceed a narrow control, making the area's width zero or
        // negative, hence the minimum of 1.
        const wxString wrapped = wrapper->wrapText(label, std::max(area.width, 1), dc.GetFont());
        // The NUL escape turns off wxSplit's default backslash escaping, so a backslash before a
        // line break does not suppress the split.
        const wxArrayString lines = wxSplit(wrapped, '\n', '\0');
        const int lineHeight = dc.GetCharHeight();
        // Centres the block of lines: two lines of 16 in an area 60 high start 14 below its top.
        // Text taller than the area starts above it and overflows about equally at both ends.
        int y = (area.height - static_cast<int>(lines.size()) * lineHeight) / 2 + area.y;
        wxFont bold = dc.GetFont();
        bold.SetWeight(wxFONTWEIGHT_BOLD);
        for (const wxString& line : lines) {
            // Each wrapped line is split separately, so bold does not carry over from one line to
            // the next.
            const SBoldRuns runs = splitBoldRuns(line);
            int x = area.x;
            if ((alignment & kAlignCentreHorizontal) != 0) {
                x = area.x + (area.width - dc.GetTextExtent(runs.text).x) / 2;
            }
            const auto style = vanto::newObject<wxutil::CDCStyle>();
            style->setFont(0, static_cast<int>(runs.text.length()), dc.GetFont());
            for (const auto& [start, length] : runs.runs) {
                style->setFont(start, length, bold);
            }
            wrapper->drawStyledText(dc, runs.text, x, y, *style, false);
            y += lineHeight;
        }
    }

    // Badge.
    const wxBitmap* badgeSource = state->getBadgeImage().get();
    if (look.badgeCount > 0 && badgeSource != nullptr) {
        dc.SetFont(state->getBadgeFont().IsOk() ? state->getBadgeFont() : look.windowFont);
        const wxString text = wxString::Format("%d", look.badgeCount);
        const wxSize extent = dc.GetTextExtent(text);
        // A square around the longer side of the number plus 4 pixels: text of 14 by 16 gives 20.
        // The extent is already in device pixels, so the badge skips scaledPicture. Since the side
        // varies with the number, setBadgeCount releases the cached badges before repainting.
        const int side = std::max(extent.x, extent.y) + 4;
        const wxBitmap& badge = cache.get(*badgeSource, wxSize(side, side));
        // Without an icon, iconRect is still the whole control, so the badge is placed against the
        // control's own bounds.
        const wxPoint at = state->getBadgePosition(iconRect, badge.GetSize());
        // Transparency is requested only if the badge has a mask or alpha channel.
        dc.DrawBitmap(badge, at.x, at.y, badge.GetMask() != nullptr || badge.HasAlpha());
        dc.SetTextForeground(state->getBadgeTextColour().IsOk() ? state->getBadgeTextColour()
                             : look.explicitForeground.IsOk()   ? look.explicitForeground
                                                                : *wxBLACK);
        dc.DrawText(text, at.x + (badge.GetWidth() - extent.x) / 2,
                    at.y + (badge.GetHeight() - extent.y) / 2);
    }
}

}  // namespace common::components::wx
