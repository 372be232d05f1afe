/*
 * Shows one image on a plain background. SetImage only stores the reference and requests a
 * repaint; the fitting is done anew in each paint, so a resized control needs no other update.
 */
#include "kelvad/dialogs/ImageControl.h"

#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/dialogs/ImageFit.h"

CImageControl::CImageControl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                             const wxSize& size)
    : wxWindow(parent, id, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_background(skinlookup::controlSkinColour(2)) {
    // OnPaint covers the whole client area itself, so the system need not erase the background
    // first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
}

void CImageControl::SetImage(const vanto::P<vanto::gui::IImage>& image) {
    m_image = image;
    Refresh(true);
}

std::uint32_t CImageControl::FaceColour() const {
    // The classic button face is the colour of dialogs; here that is the parent's background.
    if (const wxWindow* const parent = GetParent()) {
        const wxColour colour = parent->GetBackgroundColour();
        return vanto::CColor::fromRGB(colour.Red(), colour.Green(), colour.Blue()).getValue();
    }
    return buttonFaceColour();
}

void CImageControl::OnPaint() {
    paintOffscreen(*this, [this](vanto::gui::win32::CDIBDraw& surface) {
        const vanto::CSize client = surface.getSize();
        // The fill takes its colour from the surface's text colour, so this must be set before
        // fillRect.
        surface.setTextColor(vanto::CColor(m_background.value_or(FaceColour())));
        surface.fillRect({0, 0, client.width, client.height});
        if (!m_image) {
            return;
        }
        const vanto::CRect target =
            fitImageRect({0, 0, client.width, client.height}, m_image->getSize());
        // The rectangle is empty for an image without pixels, and also when scaling cuts a side to
        // 0.
        if (target.width > 0 && target.height > 0) {
            surface.drawImageScaled(target, *m_image, nullptr, true);
        }
    });
}
