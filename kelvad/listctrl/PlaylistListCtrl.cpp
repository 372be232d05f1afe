/*
 * Shows a skin picture behind the rows of the list. SetBackgroundImage looks for the file in the
 * skin folders, blends it onto the list's background colour and gives the opaque result to the
 * base list, which paints it at the lower right. DrawBackgroundPart is for owners that draw items
 * themselves: backgroundPartOf works out which part of the picture an item covers, and that part
 * is copied.
 */
#include "kelvad/listctrl/PlaylistListCtrl.h"

#include <algorithm>
#include <vector>

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "kelvad/controls/ControlsHost.h"

namespace {

// Pixels at 96 DPI between a cell's text and the column's edges.
constexpr int kTextPadding = 6;

// The converter reads raw bytes, so the length is given in bytes, two for each char16_t.
wxString toWx(const std::u16string& text) {
    return wxString(reinterpret_cast<const char*>(text.data()), wxMBConvUTF16(),
                    text.size() * sizeof(char16_t));
}

// The folders that may hold a skin picture: the current skin's images, then the default
// skin's.
std::vector<wxString> pictureFolders() {
    // Folder and file names are joined without a separator, so the host's folders must end with
    // one. Without a host the list is empty and no picture loads.
    std::vector<wxString> folders;
    if (IControlsHost* const host = getControlsHost()) {
        folders.push_back(toWx(host->GetSkinImagesFolder()));
        folders.push_back(toWx(host->GetSkinsFolder()) + "default/images/");
    }
    return folders;
}

wxImage loadPicture(const std::u16string& name) {
    const wxString file = toWx(name);
    for (const wxString& folder : pictureFolders()) {
        // Both spellings are tried in one folder before moving to the next. A file that exists but
        // does not load is passed over, and the search goes on.
        for (const wxString& candidate : {folder + file, folder + file + ".png"}) {
            if (!wxFileName::FileExists(candidate)) {
                continue;
            }
            wxImage image;
            if (image.LoadFile(candidate)) {
                return image;
            }
        }
    }
    return {};
}

// The picture composed over the colour: no alpha or mask left.
wxBitmap blendOnto(wxImage image, const wxColour& background) {
    // InitAlpha turns the mask into alpha values, so masked pixels take the background colour in
    // the loop below.
    if (image.HasMask() && !image.HasAlpha()) {
        image.InitAlpha();
    }
    if (image.HasAlpha()) {
        const int pixels = image.GetWidth() * image.GetHeight();
        unsigned char* rgb = image.GetData();
        const unsigned char* alpha = image.GetAlpha();
        const unsigned char back[3] = {background.Red(), background.Green(), background.Blue()};
        for (int i = 0; i < pixels; ++i) {
            for (int c = 0; c < 3; ++c) {
                // Adding 127 rounds to the nearest value: 200 over 101 at alpha 128 is 38427 / 255
                // = 150.7 and gives 151, where plain division would give 150.
                rgb[i * 3 + c] = static_cast<unsigned char>(
                    (rgb[i * 3 + c] * alpha[i] + back[c] * (255 - alpha[i]) + 127) / 255);
            }
        }
        image.ClearAlpha();
    }
    return wxBitmap(image);
}

}  // namespace

// For a client of 400 by 300 and a picture of 100 by 80, the picture covers 300,220,400,300. An
// item from 210 to 230 keeps 300,220,400,230, while one ending at exactly 220 keeps nothing, as
// bottom edges are exclusive.
SEdges backgroundPartOf(const SEdges& client, STextSize picture, const SEdges* item) {
    SEdges part{client.right - picture.width, client.bottom - picture.height, client.right,
                client.bottom};
    if (item == nullptr) {
        return part;
    }
    if (item->bottom <= part.top || item->top >= client.bottom) {
        return {};
    }
    part.top = std::max(part.top, item->top);
    part.bottom = std::min(client.bottom, item->bottom);
    return part;
}

CPlaylistListCtrl::CPlaylistListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                     const wxSize& size, long style)
    : CListCtrlEx(parent, id, position, size, style) {
    // Dropped files go on to the parent (the list area hands them over).
    DragAcceptFiles(true);
    // Air between the columns' texts, as file lists have it.
    SetTextPadding(FromDIP(kTextPadding));
}

// The old picture is dropped before loading, so a failure leaves none. The blend uses the
// background colour of this moment, so that colour must be set beforehand.
bool CPlaylistListCtrl::SetBackgroundImage(const std::u16string& name) {
    m_picture = wxBitmap();
    SetBkImage(wxBitmap(), 100, 100);
    const wxImage image = loadPicture(name);
    if (!image.IsOk()) {
        return false;
    }
    m_picture = blendOnto(image, GetBkColor());
    SetBkImage(m_picture, 100, 100);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
    return true;
}

void CPlaylistListCtrl::DrawBackgroundPart(wxDC& dc, const wxBitmap& bitmap,
                                           std::int32_t item) const {
    if (!bitmap.IsOk()) {
        return;
    }
    const wxSize client = GetListArea()->GetClientSize();
    const STextSize picture{bitmap.GetWidth(), bitmap.GetHeight()};
    const SEdges area{0, 0, client.x, client.y};
    SEdges part;
    if (item < 0) {
        part = backgroundPartOf(area, picture, nullptr);
    } else {
        wxRect bounds;
        if (!GetItemRect(item, bounds)) {
            return;
        }
        // Item bounds are relative to the whole control, while the DC uses the area's coordinates:
        // an item at y 44 with the area at y 24 lies at 20.
        const wxPoint offset = GetListArea()->GetPosition();
        const SEdges rows{bounds.x - offset.x, bounds.y - offset.y,
                          bounds.x - offset.x + bounds.width, bounds.y - offset.y + bounds.height};
        part = backgroundPartOf(area, picture, &rows);
    }
    if (part.width() <= 0 || part.height() <= 0) {
        return;
    }
    wxMemoryDC source;
    source.SelectObjectAsSource(bitmap);
    // Turns the place on screen into a place in the picture: for a client height of 300, a picture
    // height of 80 and a part starting at 240, copying starts at picture row 240 - 220 = 20.
    const wxPoint from{part.left - (client.x - picture.width),
                       part.top - (client.y - picture.height)};
    dc.Blit(part.left, part.top, part.width(), part.height(), &source, from.x, from.y, wxCOPY);
    source.SelectObject(wxNullBitmap);
}
