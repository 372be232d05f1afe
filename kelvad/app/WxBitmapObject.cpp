/*
 * Holds a bitmap and draws it or hands out scaled copies, converting through wxImage whenever
 * another size is wanted. The held bitmap itself is never changed.
 */
#include "kelvad/app/WxBitmapObject.h"

#include <wx/dc.h>

CwxBitmapObject::CwxBitmapObject(const wxBitmap& bitmap) : m_bitmap(bitmap) {}

void CwxBitmapObject::draw(wxDC& dc, int width, int height, bool smooth) const {
    if (!m_bitmap.IsOk() || width <= 0 || height <= 0) {
        return;
    }
    // A matching size skips the conversion and resampling, so the pixels are drawn exactly as
    // stored and smooth has no effect.
    if (m_bitmap.GetWidth() == width && m_bitmap.GetHeight() == height) {
        dc.DrawBitmap(m_bitmap, 0, 0, true);
        return;
    }
    dc.DrawBitmap(wxBitmap(scaledImage(wxSize(width, height), smooth)), 0, 0, true);
}

wxImage CwxBitmapObject::scaledImage(const wxSize& size, bool smooth) const {
    if (!m_bitmap.IsOk() || size.GetWidth() <= 0 || size.GetHeight() <= 0) {
        return wxImage();
    }
    return m_bitmap.ConvertToImage().Scale(size.GetWidth(), size.GetHeight(),
                                           smooth ? wxIMAGE_QUALITY_HIGH : wxIMAGE_QUALITY_NORMAL);
}

wxSize CwxBitmapObject::size() const {
    return m_bitmap.IsOk() ? m_bitmap.GetSize() : wxSize(0, 0);
}
