/*
 * Draws combo boxes with the button painter, using the choice images and adding a scaled arrow at
 * the right. The overridden hooks replace what the base class would read from a button: state,
 * alignment and text. Painting sets the right text margin first, lets the base draw image and
 * label, and puts the arrow on top. Changes of selection or text invalidate the window.
 */
#include "common/skin/ChoicePainter.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dc.h>
#include <wx/image.h>

#include "common/skin/SkinBitmaps.h"
#include "common/skin/WidgetQueries.h"
#include "wxutil/DpiScale.h"

namespace common::skin {

using vanto::gui::EColor;
using vanto::gui::EImage;

namespace {
// The gap between the arrow and the right edge at 96 DPI.
constexpr int kArrowGap = 4;
}  // namespace

CSkinnedChoicePainter::CSkinnedChoicePainter(vanto::P<vanto::gui::IBaseSkinProvider> provider)
    : CSkinnedButtonPainter(std::move(provider), false, EColor::ChoiceFont,
                            EColor::ChoiceFontDisabled, EColor::ChoiceFont,
                            {EImage::Choice_Normal, EImage::Choice_Hover, EImage::Choice_Pressed,
                             EImage::Choice_Disabled}) {
    // Long items are cut to the space left of the arrow instead of running beneath it.
    m_alwaysShorten = true;
    // The arrow is kept at its loaded size; paint() scales it from there, so repeated resizing
    // does not degrade it.
    m_arrow = makeSkinBitmap(this->provider(), EImage::Choice_Arrow).first;
}

CSkinnedChoicePainter::~CSkinnedChoicePainter() = default;

unsigned CSkinnedChoicePainter::stateOf(WindowHandle) const {
    return 0;
}

long CSkinnedChoicePainter::alignmentOf(WindowHandle) const {
    return wxBU_LEFT;
}

wxString CSkinnedChoicePainter::getWindowText(WindowHandle window) {
    // The cast goes to the item interface, not to one control class, so any wx control that
    // implements it is served. A handle without a wxWindow gives null here and falls through to
    // the GTK branch.
    if (auto* choice = dynamic_cast<wxItemContainerImmutable*>(findWxWindow(window))) {
        const int selection = choice->GetSelection();
        if (selection == wxNOT_FOUND) {
            return wxString();
        }
        const wxString item = choice->GetString(selection);
        // A selected item with empty text shows the control's label instead.
        return item.empty() ? findWxWindow(window)->GetLabel() : item;
    }
    if (GTK_IS_COMBO_BOX_TEXT(window)) {
        // GTK returns a newly allocated string or NULL. It is converted before being freed, and
        // g_free accepts NULL.
        gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(window));
        const wxString result = text != nullptr ? wxString::FromUTF8(text) : wxString();
        g_free(text);
        return result;
    }
    return wxString();
}

void CSkinnedChoicePainter::paint(WindowHandle window, const wxSize& size, wxDC& dc) {
    const int w = size.x;
    const int h = size.y;
    const int side = h / 3;
    const int right = side + wxutil::dpiScale(kArrowGap);
    // Must be set before the base paints, which reads it for shortening the label. At 96 DPI a
    // height of 24 gives a side of 8 and a margin of 12, so the arrow starts 12 from the right
    // edge and ends 4 before it.
    m_textMargins.right = right;
    CSkinnedButtonPainter::paint(window, size, dc);
    // A height below 3 makes the side 0, and wxImage cannot be scaled to an empty size.
    if (side > 0 && m_arrow && m_arrow->IsOk()) {
        const wxBitmap arrow(m_arrow->ConvertToImage().Scale(side, side, wxIMAGE_QUALITY_HIGH));
        dc.DrawBitmap(arrow, w - right, (h - side) / 2, false);
    }
}

MessageResult CSkinnedChoicePainter::processMessage(WindowHandle window, SSkinMessage& message,
                                                    bool& handled) {
    // The selected item is the label, so a new selection needs a repaint. The message still goes
    // on to the base class, which decides the result.
    if (message.kind == EMessage::SelectionChanged) {
        invalidateWindow(window);
    }
    return CSkinnedPainterBase::processMessage(window, message, handled);
}

void CSkinnedChoicePainter::afterMessage(WindowHandle window, SSkinMessage& message) {
    if (message.kind == EMessage::SetText) {
        invalidateWindow(window);
    }
}

}  // namespace common::skin
