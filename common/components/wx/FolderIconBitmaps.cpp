/*
 * Turns a framework icon into a square wxBitmap, either painted over a solid colour or with its
 * transparency kept; both functions take the picture from smallBitmapOf.
 */
#include "common/components/wx/FolderIconBitmaps.h"

#include <wx/dcmemory.h>

#include "vanto/gui/win32/CoreTableView.h"

namespace common::components::wx {

wxBitmap iconOnBackground(vanto::IIcon& icon, std::int32_t side, const wxColour& background) {
    const wxBitmap picture = vanto::gui::win32::smallBitmapOf(icon, side, side);
    // At 24 bits the bitmap has no alpha channel, so the background must be filled before the icon
    // is drawn over it with its mask.
    wxBitmap bitmap(side, side, 24);
    wxMemoryDC dc(bitmap);
    dc.SetPen(wxPen(background, 1));
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(0, 0, side, side);
    dc.DrawBitmap(picture, 0, 0, true);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxBitmap iconOnTransparent(vanto::IIcon& icon, std::int32_t side) {
    return vanto::gui::win32::smallBitmapOf(icon, side, side);
}

}  // namespace common::components::wx
