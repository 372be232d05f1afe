#include "graphics/EffectGraphicsContext.h"

#include <wx/bitmap.h>
#include <wx/dcgraph.h>

namespace graphics {

namespace {

wxInterpolationQuality toWxQuality(EInterpolationMode mode) {
    switch (mode) {
        case EInterpolationMode::LowQuality:
            return wxINTERPOLATION_FAST;
        case EInterpolationMode::NearestNeighbor:
            return wxINTERPOLATION_NONE;
        case EInterpolationMode::Bilinear:
            return wxINTERPOLATION_GOOD;
        case EInterpolationMode::HighQuality:
        case EInterpolationMode::Bicubic:
            return wxINTERPOLATION_BEST;
        case EInterpolationMode::Default:
            break;
    }
    return wxINTERPOLATION_DEFAULT;
}

}  // namespace

TEffectGraphicsContext::TEffectGraphicsContext(wxGraphicsContext& context) : m_context(&context) {}

TEffectGraphicsContext::TEffectGraphicsContext(std::unique_ptr<wxGraphicsContext> context)
    : m_owned(std::move(context)), m_context(m_owned.get()) {}

TEffectGraphicsContext::~TEffectGraphicsContext() {
    // Leave a borrowed context as it was found.
    while (!m_savedModes.empty()) {
        restoreState();
    }
}

void TEffectGraphicsContext::drawBitmap(const wxBitmap& bitmap, double x, double y, double width,
                                        double height) {
    if (!bitmap.IsOk()) {
        return;
    }
    m_context->DrawBitmap(bitmap, x, y, width, height);
}

void TEffectGraphicsContext::saveState() {
    m_context->PushState();
    m_savedModes.push_back(m_mode);
}

void TEffectGraphicsContext::restoreState() {
    if (m_savedModes.empty()) {
        return;
    }
    m_context->PopState();
    setInterpolationMode(m_savedModes.back());
    m_savedModes.pop_back();
}

void TEffectGraphicsContext::setInterpolationMode(EInterpolationMode mode) {
    m_mode = mode;
    m_context->SetInterpolationQuality(toWxQuality(mode));
}

wxGraphicsMatrix TEffectGraphicsContext::createMatrix(double a, double b, double c, double d,
                                                      double tx, double ty) const {
    return m_context->CreateMatrix(a, b, c, d, tx, ty);
}

wxGraphicsMatrix TEffectGraphicsContext::getTransform() const {
    return m_context->GetTransform();
}

void TEffectGraphicsContext::setTransform(const wxGraphicsMatrix& matrix) {
    m_context->SetTransform(matrix);
}

vanto::P<TEffectGraphicsContext> createEffectGraphicsContext(wxGCDC& dc) {
    return vanto::newObject<TEffectGraphicsContext>(*dc.GetGraphicsContext());
}

}  // namespace graphics
