/*
 * Shows a skin image stretched as a nine-patch over the owner's background. Applying a skin stores
 * the image, margins and padding and requests a repaint; the paint handler then passes an
 * off-screen surface to Render, which draws the layers from back to front. The padding does not
 * affect the drawing and is kept for the owner to read.
 */
#include "kelvad/controls/PaintedTextCtrl.h"

#include <tinyxml.h>

#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/controls/PaintedDrawing.h"
#include "kelvad/controls/PaintedSkinReader.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "vanto/gui/ImagePainter.h"

CPaintedTextCtrl::CPaintedTextCtrl(IMasterBackgroundProvider* provider, std::int32_t backgroundKind)
    : m_provider(provider), m_backgroundKind(backgroundKind) {}

CPaintedTextCtrl::CPaintedTextCtrl(IMasterBackgroundProvider* provider, std::int32_t backgroundKind,
                                   wxWindow* parent, wxWindowID id, const wxPoint& position,
                                   const wxSize& size)
    : m_provider(provider), m_backgroundKind(backgroundKind) {
    Create(parent, id, position, size);
}

bool CPaintedTextCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                              const wxSize& size) {
    // This style stops wx from erasing the background before a paint, which would flicker; it is
    // set before the window is created.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The nine-patch depends on the whole size, so a resize must repaint everything and not just
    // the uncovered strip.
    if (!wxWindow::Create(parent, id, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)) {
        return false;
    }
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    return true;
}

void CPaintedTextCtrl::ApplySkin(const TiXmlElement* element, const char* section) {
    const TiXmlElement* const found =
        element != nullptr && section != nullptr ? element->FirstChildElement(section) : nullptr;
    // A missing section keeps the previous look and requests no repaint.
    if (found == nullptr) {
        return;
    }
    if (const TiXmlElement* const file = found->FirstChildElement("file")) {
        const char* const uri = file->Attribute("uri");
        // A "file" without "uri" clears the image, unlike a missing "file".
        m_image =
            uri != nullptr
                ? loadSkinImage(paintedSkinFolder() + vanto::String::fromUTF8Bytes(uri), false)
                : nullptr;
    }
    // Margins and padding are replaced each time a section is found, so leaving out a child resets
    // its four values to 0.
    m_margins = readMarginsElement(*found, "scalemargins");
    m_padding = readMarginsElement(*found, "contentpadding");
    Refresh(false);
}

void CPaintedTextCtrl::ApplySkin(const TiXmlDocument* document, const char* section) {
    ApplySkin(document != nullptr ? document->RootElement() : nullptr, section);
}

void CPaintedTextCtrl::DrawMasterBackground(vanto::gui::IDraw& draw, const vanto::CRect& onScreen) {
    drawMasterBackground(draw, m_provider, m_backgroundKind, onScreen);
}

void CPaintedTextCtrl::Render(vanto::gui::IDraw& draw, vanto::CSize client) {
    fillControlFace(draw, client);
    // The background is matched in screen coordinates, so the client origin is converted first.
    const wxPoint corner = ClientToScreen(wxPoint(0, 0));
    DrawMasterBackground(draw, {corner.x, corner.y, client.width, client.height});
    if (m_image) {
        vanto::gui::CImagePainter().drawNinePatch(
            draw, {0, 0, client.width, client.height}, *m_image,
            {m_margins.left, m_margins.top, m_margins.right, m_margins.bottom});
    }
}

void CPaintedTextCtrl::OnPaint() {
    paintOffscreen(*this, [this](vanto::gui::win32::CDIBDraw& surface) {
        Render(surface, surface.getSize());
    });
}
