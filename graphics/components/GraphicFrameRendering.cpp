/*
 * Composes single frames for a given time. Paged frames pick one element, render it on a clear
 * bitmap, and cap its alpha along a fade curve before it goes over the background or is returned
 * alone. Scrolled frames turn the time into a moving view and let the tile cache draw it. Memory
 * DCs release their bitmap before it is read or handed on, as wxWidgets requires.
 */
#include "graphics/components/GraphicFrameRendering.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/EffectDC.h"
#include "graphics/PaintContext.h"
#include "graphics/TransformStack.h"
#include "graphics/components/GraphicBitmapTiling.h"

namespace graphics::components {

std::unique_ptr<wxBitmap> makeAlphaBitmap(int width, int height, const wxBitmap* background) {
    // Sizes below 1 are raised to 1, because wxImage can't hold an empty picture.
    wxImage image(std::max(width, 1), std::max(height, 1), true);
    image.SetAlpha();
    // SetAlpha without data only allocates the channel, so it has to be zeroed to make the picture
    // transparent.
    std::memset(image.GetAlpha(), 0,
                static_cast<std::size_t>(image.GetWidth()) * image.GetHeight());
    auto bitmap = std::make_unique<wxBitmap>(image, 32);
    if (background != nullptr && background->IsOk()) {
        wxMemoryDC dc(*bitmap);
        dc.DrawBitmap(*background, 0, 0, false);
        dc.SelectObject(wxNullBitmap);
    }
    return bitmap;
}

void renderElement(wxBitmap& bitmap, CGraphicElement& element, int width, int height,
                   const CRealRect& source) {
    if (!(source.width > 0.0) || !(source.height > 0.0) || width <= 0 || height <= 0) {
        return;
    }
    // The smaller ratio keeps the whole source visible: 200 × 100 units into 400 × 400 pixels
    // gives min(2, 4) = 2, filling 400 × 200 pixels.
    const double scale = std::min(width / source.width, height / source.height);
    CTransformStack transform;
    transform.pushTransform(makeScaleMatrix(scale, scale));
    transform.pushTransform(makeTranslationMatrix(-source.x, -source.y));
    TEffectDC<wxMemoryDC> dc(bitmap);
    {
        const wxDCClipper clip(dc, wxRect(0, 0, width, height));
        CPaintContext context(dc, nullptr);
        context.setMatrix(transform.getCurrent());
        const CRealRect all = CRealRect::fromIntegers(0, 0, width, height);
        context.setDeviceArea(all);
        context.setVisibleArea(all);
        element.paint(context);
    }
    dc.getTarget().SelectObject(wxNullBitmap);
}

std::unique_ptr<wxBitmap> limitAlpha(const wxBitmap& bitmap, int alpha) {
    wxImage image = bitmap.ConvertToImage();
    if (!image.HasAlpha()) {
        image.InitAlpha();
    }
    const auto limit = static_cast<unsigned char>(std::clamp(alpha, 0, 255));
    unsigned char* values = image.GetAlpha();
    const std::size_t count = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
    for (std::size_t i = 0; i < count; ++i) {
        // Takes the minimum and doesn't multiply: with a limit of 100, 255 becomes 100 but 40
        // stays 40.
        values[i] = std::min(values[i], limit);
    }
    return std::make_unique<wxBitmap>(image, 32);
}

// The peak of 270 lies above 255, so full alpha is reached after about 79 percent of the fade.
// With a slot of 10 and a fade of 1, both t = 0.5 and t = 9.5 give 270 × sin(π/4), cut to 190. The
// maximum caps the curve without stretching it, and a fade of 0 gives the maximum throughout.
int fadeAlpha(double t, double slot, double fade, int maximum) {
    static const double halfPi = std::acos(0.0);
    double x = 0.0;
    if (fade > 0.0 && t <= fade) {
        x = t / fade;
    } else if (fade > 0.0 && slot - t <= fade) {
        x = (slot - t) / fade;
    } else {
        return std::clamp(maximum, 0, 255);
    }
    const double a = 270.0 * std::sin(halfPi * x);
    return std::clamp(static_cast<int>(std::min(a, static_cast<double>(maximum))), 0, 255);
}

std::unique_ptr<wxBitmap> renderPage(const std::vector<vanto::P<CGraphicElement>>& elements,
                                     const wxBitmap* background, const wxString& backgroundType,
                                     double duration, int width, int height, double time,
                                     int opacity) {
    // The first element is needed even when another page is shown, since its bounding box frames
    // every page.
    if (elements.empty() || !elements.front()) {
        return nullptr;
    }
    const double slot = duration / static_cast<double>(elements.size());
    const double fade = slot / 10.0;
    std::size_t page = 0;
    double t = time;
    // With 3 pages over 30 seconds, time 25 becomes t = 5 on page 2. A time exactly on a boundary
    // still belongs to the ending page, whose alpha is then 0. A duration of 0 skips the loop and
    // shows the first page unfaded.
    while (slot > 0.0 && t > slot && page < elements.size()) {
        t -= slot;
        ++page;
    }
    if (page >= elements.size() || !elements[page]) {
        return nullptr;
    }
    std::unique_ptr<wxBitmap> picture = makeAlphaBitmap(width, height, nullptr);
    renderElement(*picture, *elements[page], width, height, elements.front()->getBoundingRect());
    if (backgroundType != kTransparentBackground) {
        std::unique_ptr<wxBitmap> frame = makeAlphaBitmap(width, height, background);
        const std::unique_ptr<wxBitmap> faded = limitAlpha(*picture, fadeAlpha(t, slot, fade, 255));
        wxMemoryDC dc(*frame);
        dc.DrawBitmap(*faded, 0, 0, true);
        dc.SelectObject(wxNullBitmap);
        return frame;
    }
    return limitAlpha(*picture, fadeAlpha(t, slot, fade, opacity));
}

std::unique_ptr<wxBitmap> renderScrolled(CGraphicBitmapTiling* tiling, int width, int height,
                                         double duration, const wxBitmap* background,
                                         const CRealRect& content, const CRealPoint& viewSize,
                                         double time) {
    std::unique_ptr<wxBitmap> frame = makeAlphaBitmap(width, height, background);
    if (tiling != nullptr && duration > 0.0) {
        // The view's top runs from one view height above the content to the content's end: for
        // content at 0 of height 300, a view height of 100 and a duration of 10, it is -100 at
        // time 0, 100 at time 5 and 300 at time 10.
        const CRealRect view(
            content.x, content.y - viewSize.y + (content.height + viewSize.y) * time / duration,
            viewSize.x, viewSize.y);
        wxMemoryDC dc(*frame);
        tiling->draw(dc, view);
        dc.SelectObject(wxNullBitmap);
    }
    return frame;
}

}  // namespace graphics::components
