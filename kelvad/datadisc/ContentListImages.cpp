/*
 * Rebuilds the state image list with four skin images in a fixed order, each brought to the list's
 * own size.
 */
#include "kelvad/datadisc/ContentListImages.h"

#include <algorithm>
#include <array>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include "kelvad/util/ImageHelpers.h"

void loadContentStateImages(wxImageList& images) {
    images.RemoveAll();
    const wxSize size = images.GetSize();
    // The position decides the state number, so "newnode.png" fills two slots, for states 2 and 4.
    static constexpr std::array<const char16_t*, 4> kNames{u"changedn.png", u"newnode.png",
                                                           u"nosource.png", u"newnode.png"};
    for (const char16_t* name : kNames) {
        const wxIcon icon = skinIconFromImage(name);
        wxImage image;
        if (icon.IsOk()) {
            wxBitmap bitmap;
            bitmap.CopyFromIcon(icon);
            image = bitmap.ConvertToImage();
        }
        if (!image.IsOk()) {
            // Full transparency makes the placeholder invisible while it still takes up its index.
            image.Create(size);
            image.InitAlpha();
            std::fill_n(image.GetAlpha(), size.x * size.y, 0);
        } else if (image.GetSize() != size) {
            image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
        }
        images.Add(wxBitmap(image));
    }
}
