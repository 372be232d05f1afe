/*
 * Turns the skin's check pictures into one image list sized for the screen's scale. Each table row
 * leads to one Add call, even when its bitmap can't be loaded, because a skipped row would shift
 * the index of the pictures after it.
 */
#include "kelvad/backup/restore/RestoreCheckImages.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include "kelvad/skin/SkinImagePaths.h"
#include "wxutil/DpiScale.h"

namespace {

// The row is the check state + 1, so state 0 shows row 1 and state 2 row 3.
constexpr const char* kPictures[] = {
    "backup_simpleexc.png",
    "backup_simpleexc.png",
    "backup_simpleinc.png",
    "backup_containssimpleinc.png",
};

wxBitmap picture(const char* name, const wxSize& side) {
    const std::unique_ptr<wxBitmap> loaded(loadSkinWxBitmap(vanto::String::fromUTF8Bytes(name)));
    if (!loaded || !loaded->IsOk()) {
        wxImage clear(side);
        clear.InitAlpha();
        // Alpha 0 makes the picture fully transparent; without it a black square would show.
        std::fill_n(clear.GetAlpha(), side.GetWidth() * side.GetHeight(), 0);
        return wxBitmap(clear);
    }
    if (loaded->GetSize() == side) {
        return *loaded;
    }
    wxImage image = loaded->ConvertToImage();
    image.Rescale(side.GetWidth(), side.GetHeight(), wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

}  // namespace

std::unique_ptr<wxImageList> MakeRestoreCheckImages() {
    const int side = wxutil::dpiScale(16);
    auto images = std::make_unique<wxImageList>(side, side, true, 0);
    for (const char* const name : kPictures) {
        images->Add(picture(name, wxSize(side, side)));
    }
    return images;
}
