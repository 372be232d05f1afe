#include "common/skin/SkinBitmaps.h"

#include <wx/image.h>
#include <wx/settings.h>

#include "vanto/core/System.h"
#include "wxutil/ScaledImageBitmap.h"
#include "wxutil/WxText.h"

namespace common::skin {

wxFont makeSkinFont(vanto::gui::IBaseSkinProvider& provider, vanto::gui::EFont font) {
    wxFont result = *wxNORMAL_FONT;
    const vanto::gui::SSkinFont entry = provider.getFont(font);
    if (!entry.face.isNull() && !entry.face.isEmpty() && entry.size > 0) {
        result.SetFaceName(wxutil::toWxString(entry.face));
        result.SetPointSize(entry.size);
        result.SetUnderlined(entry.underline);
        if (entry.bold) {
            result.SetWeight(wxFONTWEIGHT_BOLD);
        }
        if (entry.italic) {
            result.SetStyle(wxFONTSTYLE_ITALIC);
        }
    }
    return result;
}

wxString skinImagePath(const vanto::IURI& uri) {
    return wxutil::toWxString(vanto::getSystem()->getLocalPath(uri, false));
}

std::pair<std::unique_ptr<wxBitmap>, graphics::CRealMargins> makeSkinBitmap(
    vanto::gui::IBaseSkinProvider& provider, vanto::gui::EImage image) {
    const vanto::gui::SSkinImage entry = provider.getImage(image);
    auto bitmap = std::make_unique<wxBitmap>();
    if (entry.uri) {
        bitmap->LoadFile(skinImagePath(*entry.uri), wxBITMAP_TYPE_ANY);
    }
    return {std::move(bitmap), graphics::CRealMargins::fromIntegers(entry.left(), entry.top(),
                                                                    entry.right(), entry.bottom())};
}

std::unique_ptr<wxBitmap> renderSkinImage(const vanto::IURI& uri, int width, int height) {
    std::unique_ptr<wxBitmap> bitmap(wxutil::loadScaledImageBitmap(uri, width, height));
    if (bitmap->GetWidth() != width || bitmap->GetHeight() != height) {
        // Pictures of a fixed size (PNG) come back at their own size.
        wxImage image = bitmap->ConvertToImage();
        if (!image.HasAlpha()) {
            image.InitAlpha();
        }
        image.Rescale(std::max(1, width), std::max(1, height), wxIMAGE_QUALITY_HIGH);
        bitmap = std::make_unique<wxBitmap>(image, 32);
    }
    return bitmap;
}

}  // namespace common::skin
