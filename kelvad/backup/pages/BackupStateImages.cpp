/*
 * Fills a view's image list with empty pictures followed by one picture for each entry of
 * kItemStateIcons, and answers state queries through the selection. Positions rest on this order:
 * with offset 1, state 2 uses image 3.
 */
#include "kelvad/backup/pages/BackupStateImages.h"

#include <memory>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include "kelvad/backup/BackupItemStateProvider.h"
#include "kelvad/backup/pages/BackupSelection.h"
#include "kelvad/skin/SkinImagePaths.h"

namespace {

wxBitmap emptyPicture(const wxSize& side) {
    wxImage clear(side);
    clear.InitAlpha();
    // Alpha 0 in every pixel makes the picture fully transparent; the buffer holds one byte per
    // pixel.
    std::fill_n(clear.GetAlpha(), side.GetWidth() * side.GetHeight(), 0);
    return wxBitmap(clear);
}

wxBitmap statePicture(const char* name, const wxSize& side) {
    const std::unique_ptr<wxBitmap> loaded(loadSkinWxBitmap(vanto::String::fromUTF8Bytes(name)));
    if (!loaded || !loaded->IsOk()) {
        // A picture is returned even on failure, since leaving one out would shift the images of
        // the later states.
        return emptyPicture(side);
    }
    if (loaded->GetSize() == side) {
        return *loaded;
    }
    wxImage image = loaded->ConvertToImage();
    image.Rescale(side.GetWidth(), side.GetHeight(), wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

}  // namespace

CBackupStateImages::CBackupStateImages(CBackupSelection& selection, int offset)
    : m_selection(selection), m_offset(offset) {
    wxImageList& images = *GetImageList();
    const wxSize side = images.GetSize();
    for (int index = 0; index < offset; ++index) {
        images.Add(emptyPicture(side));
    }
    for (const char* const name : kItemStateIcons) {
        images.Add(statePicture(name, side));
    }
}

int CBackupStateImages::GetState(const std::u16string& path) {
    return m_selection.GetItemState(path);
}
