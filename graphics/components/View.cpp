#include "graphics/components/View.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

#include "graphics/EffectDC.h"
#include "graphics/PaintContext.h"
#include "graphics/TransformStack.h"

namespace graphics::components {

CView::CView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE),
      m_textColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CView::onPaint, this);
    Bind(wxEVT_SIZE, &CView::onSize, this);
}

CView::~CView() = default;

void CView::setText(const wxString& text) {
    m_text = text;
    Refresh();
}

void CView::setCaptionMode(int mode) {
    m_captionMode = mode;
    Refresh();
}

void CView::setTextColour(const wxColour& colour) {
    m_textColour = colour;
    Refresh();
}

void CView::setBackground(const CBackgroundFill& fill) {
    m_background = fill;
    Refresh();
}

void CView::setDocument(vanto::P<CGraphicDocument> document) {
    m_document = std::move(document);
    Refresh();
}

int CView::captionHeight() const {
    if (m_text.empty()) {
        return 0;
    }
    return GetTextExtent(m_text).GetHeight() + 2 * kMargin;
}

wxRect CView::pictureArea() const {
    wxRect area(GetClientSize());
    if (m_captionMode == 1) {
        const int caption = captionHeight();
        area.y += caption;
        area.height -= caption;
    }
    return area.Deflate(kMargin);
}

wxRect CView::getPictureRect() const {
    if (!m_document) {
        return {};
    }
    const CRealRect& box = m_document->getContentBox();
    const wxRect area = pictureArea();
    if (box.width <= 0.0 || box.height <= 0.0 || area.width <= 0 || area.height <= 0) {
        return {};
    }
    const double scale = std::min({1.0, area.width / box.width, area.height / box.height});
    const int width = static_cast<int>(box.width * scale + 0.5);
    const int height = static_cast<int>(box.height * scale + 0.5);
    return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
}

void CView::paintBackground(wxDC& dc, const wxRect& area) const {
    if (!m_background.isSet) {
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        return;
    }
    switch (m_background.kind) {
        case CBackgroundFill::Bitmap:
            if (m_background.bitmap.IsOk()) {
                const wxImage scaled = m_background.bitmap.ConvertToImage().Scale(
                    std::max(1, area.width), std::max(1, area.height), wxIMAGE_QUALITY_HIGH);
                dc.DrawBitmap(wxBitmap(scaled), area.GetTopLeft());
                return;
            }
            break;
        case CBackgroundFill::Checkerboard: {
            constexpr int kSquare = 8;
            dc.SetPen(*wxTRANSPARENT_PEN);
            for (int y = area.y; y < area.GetBottom() + 1; y += kSquare) {
                for (int x = area.x; x < area.GetRight() + 1; x += kSquare) {
                    const bool first = ((x - area.x) / kSquare + (y - area.y) / kSquare) % 2 == 0;
                    dc.SetBrush(wxBrush(first ? m_background.colour1 : m_background.colour2));
                    dc.DrawRectangle(x, y, kSquare, kSquare);
                }
            }
            return;
        }
        case CBackgroundFill::Bands: {
            wxRect top = area;
            top.height /= 2;
            wxRect bottom = area;
            bottom.y += top.height;
            bottom.height -= top.height;
            dc.GradientFillLinear(top, m_background.colour1, m_background.colour2, wxSOUTH);
            dc.GradientFillLinear(bottom, m_background.colour2, m_background.colour1, wxSOUTH);
            return;
        }
        default:
            break;
    }
    dc.GradientFillLinear(area, m_background.colour1, m_background.colour2, wxSOUTH);
}

void CView::onPaint(wxPaintEvent& /*event*/) {
    wxAutoBufferedPaintDC dc(this);
    const wxRect client(GetClientSize());
    paintBackground(dc, client);

    const wxRect picture = getPictureRect();
    if (!picture.IsEmpty()) {
        const CRealRect& box = m_document->getContentBox();
        CTransformStack transform;
        transform.pushTransform(makeTranslationMatrix(picture.x, picture.y));
        transform.pushTransform(
            makeScaleMatrix(picture.width / box.width, picture.height / box.height));
        transform.pushTransform(makeTranslationMatrix(-box.x, -box.y));
        TEffectDC<wxDC&> effect(dc);
        const wxDCClipper clip(effect, picture);
        CPaintContext context(effect, m_document.get());
        context.setMatrix(transform.getCurrent());
        context.setDeviceArea(CRealRect::fromIntegers(0, 0, client.width, client.height));
        context.setVisibleArea(
            CRealRect::fromIntegers(picture.x, picture.y, picture.width, picture.height));
        context.setQuality(1);
        m_document->paint(context);
    }

    if (!m_text.empty()) {
        dc.SetFont(GetFont());
        dc.SetTextForeground(m_textColour);
        const wxSize extent = dc.GetTextExtent(m_text);
        const int x = (client.width - extent.GetWidth()) / 2;
        const int y = m_captionMode == 1 ? kMargin : (client.height - extent.GetHeight()) / 2;
        dc.DrawText(m_text, x, y);
    }
}

void CView::onSize(wxSizeEvent& event) {
    Refresh();
    event.Skip();
}

}  // namespace graphics::components
