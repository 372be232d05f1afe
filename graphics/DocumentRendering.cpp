/*
 * Paints the documents twice through one matrix, in their own colours and then as a white
 * silhouette, both on black bitmaps, and joins the two with the silhouette as alpha channel. The
 * single-document functions wrap their arguments and end in renderDocumentsToBitmap. That one
 * turns away sizes and content it cannot scale, builds the matrix, paints, and lets the drawing
 * contexts go before the pixels are read.
 */
#include "graphics/DocumentRendering.h"

#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/EffectColours.h"
#include "graphics/EffectDC.h"
#include "graphics/GraphicDocument.h"
#include "graphics/PaintContext.h"
#include "graphics/TransformStack.h"

namespace graphics {
namespace {

// The smallest bitmap side that leaves room inside the margin of one pixel on each side.
constexpr int kSmallestRenderSide = 3;

wxBitmap transparentRenderBitmap(int width, int height) {
    wxImage image(width, height, true);
    image.SetAlpha();
    // SetAlpha() without data only allocates the alpha bytes, so they are zeroed here to make each
    // pixel transparent.
    std::memset(image.GetAlpha(), 0, static_cast<std::size_t>(width) * height);
    return wxBitmap(image, 32);
}

wxBitmap blackRenderBitmap(int width, int height) {
    return wxBitmap(wxImage(width, height, true), 24);
}

void paintRenderedDocuments(CPaintContext& context,
                            std::span<const vanto::P<CGraphicContainer>> documents,
                            std::span<const vanto::P<CGraphicDocumentMask>> masks) {
    // Masks are matched by index, so an empty document is skipped without shifting the masks of
    // those after it.
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (!documents[i]) {
            continue;
        }
        CGraphicDocumentMask* const mask = i < masks.size() ? masks[i].get() : nullptr;
        if (mask != nullptr) {
            documents[i]->paintMasked(context, mask);
        } else {
            documents[i]->paint(context);
        }
    }
}

}  // namespace

wxBitmap renderDocumentsToBitmap(int width, int height, const CRealRect& content,
                                 std::span<const vanto::P<CGraphicContainer>> documents,
                                 std::span<const vanto::P<CGraphicDocumentMask>> masks, bool centre,
                                 const CRealPoint& offset, std::int32_t mode) {
    if (width < 1 || height < 1) {
        return {};
    }
    const bool anyDocument = std::any_of(documents.begin(), documents.end(),
                                         [](const auto& document) { return bool(document); });
    // Written as !(x > 0) so that a NaN width or height is turned away as well.
    if (width < kSmallestRenderSide || height < kSmallestRenderSide || !(content.width > 0.0) ||
        !(content.height > 0.0) || !anyDocument) {
        return transparentRenderBitmap(width, height);
    }
    // The smaller factor keeps both sides inside: content 200 × 100 in a 102 × 102 bitmap gives
    // min(100 / 200, 100 / 100) = 0.5.
    const double scale = std::min((width - 2) / content.width, (height - 2) / content.height);
    // An infinitely large content gives scale 0 and an extremely small one can overflow to
    // infinity; neither makes a usable matrix.
    if (!std::isfinite(scale) || !(scale > 0.0)) {
        return transparentRenderBitmap(width, height);
    }

    CTransformStack stack;
    // Offset and centring count in bitmap pixels and stand before the scale; the content's origin
    // counts in content units and stands after it. The order of the pushes must stay.
    stack.pushTransform(makeTranslationMatrix(offset.x, offset.y));
    if (centre) {
        CRealRect united;
        bool first = true;
        for (const vanto::P<CGraphicContainer>& document : documents) {
            if (document) {
                const CRealRect box = document->getContentBox();
                // The first box is taken over whole, so that the default rectangle never enters
                // the union.
                if (first) {
                    united = box;
                    first = false;
                } else {
                    united.unionWith(box);
                }
            }
        }
        // With a union of 200 × 100 at scale 0.5 in 102 × 102 pixels this moves by 51 - 50 = 1 and
        // 51 - 25 = 26.
        stack.pushTransform(makeTranslationMatrix(width / 2.0 - united.width * scale / 2.0,
                                                  height / 2.0 - united.height * scale / 2.0));
    }
    stack.pushTransform(makeScaleMatrix(scale, scale));
    stack.pushTransform(makeTranslationMatrix(-content.x, -content.y));

    const CRealRect all = CRealRect::fromIntegers(0, 0, width, height);
    wxBitmap colour = blackRenderBitmap(width, height);
    wxBitmap coverage = blackRenderBitmap(width, height);
    {
        // The block ends before the bitmaps are read, because a wxMemoryDC keeps its bitmap
        // selected until it is destroyed.
        TEffectDC<wxMemoryDC> dc(colour);
        CPaintContext context(dc, nullptr);
        context.setMatrix(stack.getCurrent());
        context.setDeviceArea(all);
        context.setVisibleArea(all);
        context.setQuality(0);
        context.setMode(mode);
        paintRenderedDocuments(context, documents, masks);

        // The same painting as a white silhouette on black: each pixel's coverage.
        TEffectDC<wxMemoryDC> maskDC(coverage);
        maskDC.setEffect(true);
        // Nothing is set on the clone, so matrix, areas, quality and mode must be set on the first
        // context before this.
        CPaintContext maskContext = context.cloneForDC(maskDC, nullptr);
        paintRenderedDocuments(maskContext, documents, masks);
    }
    return alphaFromMask(colour, coverage, 255);
}

wxBitmap renderDocumentToBitmap(int width, int height, const CRealRect& content,
                                const vanto::P<CGraphicContainer>& document,
                                const vanto::P<CGraphicDocumentMask>& mask, bool centre,
                                const CRealPoint& offset, std::int32_t mode) {
    const vanto::P<CGraphicContainer> documents[] = {document};
    // An empty mask becomes a null entry, which paints the document unmasked.
    const vanto::P<CGraphicDocumentMask> masks[] = {mask};
    return renderDocumentsToBitmap(width, height, content, documents, masks, centre, offset, mode);
}

wxBitmap renderDocumentContentToBitmap(int width, int height,
                                       const vanto::P<CGraphicContainer>& document,
                                       const vanto::P<CGraphicDocumentMask>& mask, bool centre,
                                       const CRealPoint& offset, std::int32_t mode) {
    const CRealRect content = document ? document->getContentBox() : CRealRect();
    return renderDocumentToBitmap(width, height, content, document, mask, centre, offset, mode);
}

}  // namespace graphics
