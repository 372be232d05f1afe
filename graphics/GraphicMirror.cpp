/*
 * Paints the mirror's own document upside down into its box, with a fading alpha. The part of the
 * document just above the box is first rendered into a bitmap, in one pass for colour and one for
 * coverage. That bitmap is flipped, faded from the top and drawn at the box. The document is held
 * by reference: copyFrom shares it, while clone and readXml put a new document object in its
 * place.
 */
#include "graphics/GraphicMirror.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include <algorithm>

#include "graphics/EffectColours.h"
#include "graphics/EffectDC.h"
#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"
#include "graphics/SkinManager.h"
#include "graphics/TransformStack.h"
#include "vanto/core/Cast.h"
#include "wxutil/XmlAttributes.h"

namespace graphics {
namespace {

// The mirrored document painted into a w x h bitmap, the band of height h above the box at
// (x, y) landing in it, as colour with the coverage as alpha.
wxBitmap paintMirroredBand(const CGraphicDocument& document, const CPaintContext& context,
                           const CRealRect& box, int width, int height) {
    // Together the transforms move the band above the box to the bitmap's origin: with the box at
    // (20, 100) and a height of 30, device point (20, 70) lands on (0, 0).
    CTransformStack stack;
    stack.pushTransform(makeTranslationMatrix(-box.x, -box.y));
    stack.pushTransform(makeTranslationMatrix(0, height));
    stack.pushTransform(context.getMatrix());
    // Both passes draw the same elements with the same matrix, so their pixels match one to one
    // when the mask becomes the alpha.
    const auto paintPass = [&](bool effect) {
        wxBitmap bitmap(wxImage(width, height, true), 24);
        {
            // The inner scope ends the DC before the bitmap is returned, as a bitmap should not be
            // used elsewhere while it is selected into a memory DC.
            TEffectDC<wxMemoryDC> dc(bitmap);
            dc.setEffect(effect);
            CPaintContext inner = context.cloneForDC(dc, &document);
            inner.setMatrix(stack.getCurrent());
            for (std::int32_t i = 0; i < document.getCount(); ++i) {
                if (const vanto::P<CGraphicElement> element = document.getElement(i)) {
                    element->paint(inner);
                }
            }
        }
        return bitmap;
    };
    const wxBitmap colour = paintPass(false);
    const wxBitmap mask = paintPass(true);
    return alphaFromMask(colour, mask, 255);
}

}  // namespace

// Height 4 gives the limits 100, 75, 50 and 25; height 3 gives 100, 66 and 33. Pixels already
// below the limit keep their alpha, so empty areas stay empty.
void fadeMirrorReflection(wxImage& image) {
    if (!image.HasAlpha()) {
        image.InitAlpha();
    }
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // Keeps the division below from a height of 0.
    if (height <= 0) {
        return;
    }
    double limit = 100.0;
    const double step = 100.0 / height;
    unsigned char* const alpha = image.GetAlpha();
    for (int y = 0; y < height; ++y) {
        const auto cap = static_cast<unsigned char>(static_cast<int>(limit));
        for (int x = 0; x < width; ++x) {
            unsigned char& a = alpha[static_cast<std::size_t>(y) * width + x];
            a = std::min(a, cap);
        }
        limit = limit - step > 0 ? limit - step : 0.0;
    }
}

CGraphicMirror::CGraphicMirror() {
    addFlags(kFlagSelectable);
}

void CGraphicMirror::paint(CPaintContext& context) {
    const CRealAnchorFrame rotated = getRotatedAnchors();
    CRealAnchorFrame anchors(rotated.count);
    transformAnchorFrame(anchors, context.getMatrix(), rotated);
    const CRealRect box = anchors.getBoundingBox();
    // Truncated, so a box 0.9 pixels wide gives 0 and shows no reflection.
    const int width = static_cast<int>(box.width);
    const int height = static_cast<int>(box.height);
    wxDC& dc = context.getDC();
    if (m_document != nullptr && width >= 1 && height >= 1) {
        wxImage reflection =
            paintMirroredBand(*m_document, context, box, width, height).ConvertToImage();
        // Mirror(false) flips top to bottom, which brings the row nearest the mirror to the top.
        // The fade must come after it, since it counts its rows from the top.
        reflection = reflection.Mirror(false);
        fadeMirrorReflection(reflection);
        dc.DrawBitmap(wxBitmap(reflection, 32), static_cast<int>(box.x), static_cast<int>(box.y),
                      false);
    }
    if (context.getQuality() == 1 || context.getQuality() == 2) {
        // Without the transparent brush the outline's rectangle would be filled over the
        // reflection.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(vanto::globalObject<CSkinManager>()->getColour(0), 1, wxPENSTYLE_DOT));
        dc.DrawRectangle(static_cast<int>(box.x), static_cast<int>(box.y), width, height);
    }
}

vanto::P<CGraphicElement> CGraphicMirror::clone() const {
    vanto::P<CGraphicMirror> copy = create();
    copy->copyFrom(this);
    if (m_document != nullptr) {
        // copyFrom has just made the copy share the document; a document of its own lets the
        // clone's list change without changing this one's.
        vanto::P<CGraphicDocument> own = CGraphicDocument::create();
        own->assignFrom(*m_document);
        copy->m_document = own;
    }
    return copy;
}

void CGraphicMirror::copyFrom(const vanto::IBase* object) {
    CGraphicElement::copyFrom(object);
    if (const auto* other = vanto::interfaceCast<CGraphicMirror>(object); other && other != this) {
        m_document = other->m_document;
    }
}

int CGraphicMirror::getType() const {
    return kGraphicTypeMirror;
}

void CGraphicMirror::writeXml(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::writeXml(node, store);
    if (m_document != nullptr) {
        m_document->writeXml(wxutil::appendXmlChild(node, wxS("graphic-document")), store);
    }
}

void CGraphicMirror::readXml(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::readXml(node, store);
    if (wxXmlNode* const child = wxutil::findXmlChildNoCase(node, wxS("graphic-document"))) {
        // Read into a new document, as the current one may be shared with copies. Without the
        // child node the current document stays.
        vanto::P<CGraphicDocument> document = CGraphicDocument::create();
        document->readXml(child, store);
        m_document = document;
    }
}

}  // namespace graphics
