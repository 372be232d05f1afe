/*
 * Paints push and toggle buttons, check boxes and radio buttons from skin images. Both painters
 * work in layers, background, then state image, then label, so the order of the drawing calls
 * matters. The button painter fetches bitmaps and colours at construction and lets subclasses
 * steer it through the state and alignment hooks, the text margins and the shortening flag. The
 * check and radio painter renders its bitmaps during painting instead, because their side depends
 * on the size of the control.
 */
#include "common/skin/ButtonPainters.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/window.h>

#include "common/skin/SkinBitmaps.h"
#include "common/skin/WidgetQueries.h"
#include "graphics/ImagePainter.h"
#include "vanto/core/SystemInformation.h"
#include "wxutil/DCHelper.h"
#include "wxutil/DpiScale.h"

namespace common::skin {

using vanto::gui::EColor;
using vanto::gui::EImage;

namespace {
// Text insets of buttons at 96 DPI: 4 pixels left and right, 2 above and below.
constexpr int kTextMarginX = 4;
constexpr int kTextMarginY = 2;
// The side of a check or radio box at 96 DPI, and the gap before its label.
constexpr int kBoxSide = 12;
constexpr int kBoxGap = 4;

// A handle without a wxWindow yields 0, which has no alignment bits, so the label ends up centred.
long windowStyle(WindowHandle window) {
    const wxWindow* owner = findWxWindow(window);
    return owner != nullptr ? owner->GetWindowStyleFlag() : 0;
}
}  // namespace

CSkinnedButtonPainter::CSkinnedButtonPainter(vanto::P<vanto::gui::IBaseSkinProvider> provider,
                                             bool emboss, EColor text, EColor disabledText,
                                             EColor embossColour, const SImages& images)
    : CSkinnedPainterBase(std::move(provider)), m_emboss(emboss) {
    const int dpi = vanto::getSystemInformation()->getPrimaryMonitorDpi();
    // Integer division rounds down: at 144 DPI the insets are 6 and 3, at 120 DPI they are 5 and
    // 2. They are computed once, from the primary monitor.
    const int x = kTextMarginX * dpi / 96;
    const int y = kTextMarginY * dpi / 96;
    m_textMargins = graphics::CRealMargins(x, y, x, y);
    const auto load = [this](EImage id, SImage& into) {
        // The this-> is needed because the constructor parameter of the same name hides the
        // accessor, and that parameter has already been moved from.
        auto [bitmap, margins] = makeSkinBitmap(this->provider(), id);
        into.bitmap = std::move(bitmap);
        into.margins = margins;
    };
    load(images.normal, m_normal);
    load(images.hover, m_hover);
    load(images.pressed, m_pressed);
    load(images.disabled, m_disabled);
    m_text = getColour(text);
    m_disabledText = getColour(disabledText);
    m_embossColour = getColour(embossColour);
}

CSkinnedButtonPainter::~CSkinnedButtonPainter() = default;

unsigned CSkinnedButtonPainter::stateOf(WindowHandle window) const {
    return buttonState(window);
}

long CSkinnedButtonPainter::alignmentOf(WindowHandle window) const {
    return windowStyle(window);
}

const CSkinnedButtonPainter::SImage& CSkinnedButtonPainter::imageFor(WindowHandle window) const {
    // Checked and pushed are tested before the enabled state, so a checked button keeps the
    // pressed image while disabled; only its text colour then changes.
    if ((stateOf(window) & (kButtonChecked | kButtonPushed)) != 0) {
        return m_pressed;
    }
    if (isEnabled(window)) {
        return isHot(window) ? m_hover : m_normal;
    }
    return m_disabled;
}

void CSkinnedButtonPainter::paint(WindowHandle window, const wxSize& size, wxDC& dc) {
    const int w = size.x;
    const int h = size.y;
    const wxColour background = getBackgroundColour(window, EColor::FormBackground);
    // DrawRectangle outlines with the current pen, so a transparent pen keeps a border from
    // appearing around the background.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBackground(wxBrush(background));
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(0, 0, w, h);

    const SImage& image = imageFor(window);
    // Without a usable bitmap the button is still painted, as a plain background with its label.
    if (image.bitmap && image.bitmap->IsOk()) {
        graphics::CImagePainterDC painter(dc, 0);
        painter.drawScaledRect(graphics::CRealRect(0, 0, w, h), *image.bitmap, image.margins);
    }

    const wxFont font = getFont();
    dc.SetFont(font);
    wxString text = getWindowText(window);
    const int left = static_cast<int>(m_textMargins.left);
    const int right = static_cast<int>(m_textMargins.right);
    const int top = static_cast<int>(m_textMargins.top);
    const int bottom = static_cast<int>(m_textMargins.bottom);
    // Shortening comes before measuring, since the position below depends on the final text width.
    // A button 100 wide with insets of 4 leaves 92 for the text.
    if (m_alwaysShorten) {
        text = wxutil::getDCHelper().ellipsize(text, w - left - right, font);
        dc.SetFont(font);
    }
    wxCoord tw = 0;
    wxCoord th = 0;
    dc.GetTextExtent(text, &tw, &th);
    const long style = alignmentOf(window);
    const bool alignLeft = (style & wxBU_LEFT) != 0;
    const bool alignRight = (style & wxBU_RIGHT) != 0;
    const bool alignTop = (style & wxBU_TOP) != 0;
    const bool alignBottom = (style & wxBU_BOTTOM) != 0;
    // Opposite flags set together cancel out and leave the label centred. For a width of 100, a
    // text of 40 and insets of 4, x is 30 when centred, 56 at the right and 4 at the left. A
    // centred text wider than the button gets a negative x and overhangs both sides.
    int x = (w - tw) / 2;
    if (alignRight && !alignLeft) {
        x = w - tw - right;
    } else if (alignLeft && !alignRight) {
        x = left;
    }
    int y = (h - th) / 2;
    if (alignTop && !alignBottom) {
        y = top;
    } else if (alignBottom && !alignTop) {
        y = h - th - bottom;
    }
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // The emboss copy lies one pixel right and down and must be drawn first, so the label proper
    // covers it.
    if (m_emboss) {
        dc.SetTextForeground(m_embossColour);
        dc.DrawText(text, x + 1, y + 1);
    }
    dc.SetTextForeground(isEnabled(window) ? m_text : m_disabledText);
    dc.DrawText(text, x, y);
}

CSkinnedRadioCheckButtonPainter::CSkinnedRadioCheckButtonPainter(
    vanto::P<vanto::gui::IBaseSkinProvider> provider, bool checkBox)
    : CSkinnedPainterBase(std::move(provider)), m_checkBox(checkBox) {}

CSkinnedRadioCheckButtonPainter::~CSkinnedRadioCheckButtonPainter() = default;

// Both image tables must follow the order of EBox, because the same index picks the image and the
// slot in m_boxes. A new box state needs an entry in the enum and in both tables.
void CSkinnedRadioCheckButtonPainter::renderBoxes(int side) {
    static constexpr std::array<EImage, kBoxCount> kCheckImages = {
        EImage::CheckBox_Normal, EImage::CheckBox_Hover, EImage::CheckBox_Checked,
        EImage::CheckBox_Disabled, EImage::CheckBox_Checked_Disabled};
    static constexpr std::array<EImage, kBoxCount> kRadioImages = {
        EImage::RadioButton_Normal, EImage::RadioButton_Hover, EImage::RadioButton_Checked,
        EImage::RadioButton_Disabled, EImage::RadioButton_Checked_Disabled};
    const auto& images = m_checkBox ? kCheckImages : kRadioImages;
    for (size_t i = 0; i < kBoxCount; ++i) {
        const vanto::gui::SSkinImage entry = provider().getImage(images[i]);
        // An entry without a URI gets a transparent bitmap of the same side, so paint() has a
        // bitmap to draw and its size check still matches.
        m_boxes[i] = entry.uri ? renderSkinImage(*entry.uri, side, side)
                               : std::unique_ptr<wxBitmap>(createTransparentBitmap(side, side));
    }
}

void CSkinnedRadioCheckButtonPainter::paint(WindowHandle window, const wxSize& size, wxDC& dc) {
    const int w = size.x;
    const int h = size.y;
    // At 96 DPI a control of 100 by 20 gets a box of 12, and one of 100 by 8 a box of 8. The lower
    // bound of 1 keeps a collapsed control from asking for bitmaps without area.
    const int side = std::max(1, std::min({w, h, wxutil::dpiScale(kBoxSide)}));
    const wxBitmap* normal = m_boxes[kNormal].get();
    // Checking the normal box is enough, because renderBoxes() fills all slots with the same side.
    // The pointer is null before the first paint.
    if (normal == nullptr || normal->GetWidth() != side || normal->GetHeight() != side) {
        renderBoxes(side);
    }
    fillBackground(window, dc);

    const bool checked = (buttonState(window) & kButtonChecked) != 0;
    const int boxY = (h - side) / 2;
    const bool enabled = isEnabled(window);
    if (enabled) {
        dc.DrawBitmap(*m_boxes[isHot(window) ? kHover : kNormal], 0, boxY, false);
        // While enabled, the checked image is laid over the normal or hover box, so the hover look
        // stays visible beneath it. The disabled state has one combined image instead.
        if (checked) {
            dc.DrawBitmap(*m_boxes[kChecked], 0, boxY, false);
        }
    } else {
        dc.DrawBitmap(*m_boxes[checked ? kCheckedDisabled : kDisabled], 0, boxY, false);
    }

    const wxFont font = getFont();
    dc.SetFont(font);
    const int boxWidth = m_boxes[kNormal]->GetWidth();
    const int gap = wxutil::dpiScale(kBoxGap);
    wxutil::CDCHelper& helper = wxutil::getDCHelper();
    // The text is wrapped before it is measured, so that the vertical centring counts all its
    // lines. At 96 DPI a control 100 wide with a box of 12 and a gap of 4 leaves 84 for the label.
    const wxString text = helper.wrapText(getWindowText(window), w - boxWidth - gap, font);
    const wxSize extent = helper.measureText(text, font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(
        getColour(enabled ? EColor::FormForeground : EColor::FormForegroundDisabled));
    helper.drawText(dc, text, boxWidth + gap, (h - extent.y) / 2, font, false);
}

}  // namespace common::skin
