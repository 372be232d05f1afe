#include "common/components/wx/ScaledPictureControl.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/image.h>

namespace common::components::wx {

wxSize fittedPictureSize(int bw, int bh, int width, int height) {
    if (bw <= 0 || bh <= 0 || (bw <= width && bh <= height)) {
        return wxSize(bw, bh);
    }
    const float byWidth = static_cast<float>(width) / static_cast<float>(bw);
    const float byHeight = static_cast<float>(height) / static_cast<float>(bh);
    if (byWidth <= byHeight) {
        return wxSize(std::max(width, 1), std::max(static_cast<int>(bh * byWidth), 1));
    }
    return wxSize(std::max(static_cast<int>(bw * byHeight), 1), std::max(height, 1));
}

wxBitmap fitBitmap(const wxBitmap& bitmap, int width, int height) {
    const wxSize fitted = fittedPictureSize(bitmap.GetWidth(), bitmap.GetHeight(), width, height);
    if (fitted == bitmap.GetSize()) {
        return bitmap;
    }
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(fitted.x, fitted.y, wxIMAGE_QUALITY_NORMAL);
    return wxBitmap(image);
}

wxBEGIN_EVENT_TABLE(CScaledPictureControl, wxWindow) EVT_PAINT(CScaledPictureControl::onPaint)
    wxEND_EVENT_TABLE()

        CScaledPictureControl::CScaledPictureControl(wxWindow* parent, wxWindowID id,
                                                     const wxPoint& position, const wxSize& size,
                                                     long, const wxString& name)
    : wxWindow(parent, id, position, size, wxBORDER_STATIC, name) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

CScaledPictureControl::~CScaledPictureControl() = default;

void CScaledPictureControl::setBitmap(const wxBitmap& bitmap) {
    m_picture = std::make_unique<wxBitmap>(bitmap);
    Refresh(true);
}

void CScaledPictureControl::clearBitmap() {
    m_picture.reset();
    Refresh(true);
}

void CScaledPictureControl::drawPicture(wxDC& dc, int width, int height) const {
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, width, height);
    if (m_picture && m_picture->IsOk()) {
        const wxBitmap fitted = fitBitmap(*m_picture, width, height);
        dc.DrawBitmap(fitted, (width - fitted.GetWidth()) / 2, (height - fitted.GetHeight()) / 2,
                      true);
    }
}

void CScaledPictureControl::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // The area inside the border: the picture is centred on what shows.
    const wxSize size = GetClientSize();
    drawPicture(dc, size.x, size.y);
}

}  // namespace common::components::wx
