#include "common/components/wx/FileListIcons.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/window.h>

#include <memory>

#include "common/skin/IBaseSkinProvider.h"
#include "vanto/core/Exception.h"
#include "vanto/win32/IconURIs.h"
#include "vanto/win32/SystemImageList.h"
#include "wxutil/ScaledImageBitmap.h"

namespace common::components::wx {

const char* fileListStockIconName(std::int32_t kind) {
    switch (kind) {
        case 3:
            return "folder";
        case 5:
            return "network-workgroup";
        case 8:
            return "accessories-text-editor";
        case 11:
            return "folder-new";
        case 12:
            return "user-desktop";
        default:
            return "x-office-document";
    }
}

vanto::P<vanto::IURI> fileListStockIconUri(std::int32_t kind) {
    return vanto::win32::makeSystemIconUri(
        vanto::win32::CSystemImageList::get().indexOf(vanto::String(fileListStockIconName(kind))));
}

namespace {

vanto::gui::EImage skinBoxImage(int boxState) {
    switch (boxState) {
        case kListBoxChecked:
            return vanto::gui::EImage::CheckBox_Checked;
        case kListBoxUndetermined:
        case kListBoxUndeterminedFlag:
            return vanto::gui::EImage::CheckBox_Undetermined;
        case kListBoxHover:
            return vanto::gui::EImage::CheckBox_Hover;
        default:
            return vanto::gui::EImage::CheckBox_Normal;
    }
}

void drawBox(wxMemoryDC& dc, int boxState, vanto::gui::IBaseSkinProvider* skin, int size) {
    if (skin != nullptr) {
        try {
            const vanto::gui::SSkinImage image = skin->getImage(skinBoxImage(boxState));
            if (image.uri) {
                const std::unique_ptr<wxBitmap> box(
                    wxutil::loadScaledImageBitmap(*image.uri, size, size));
                if (box->GetWidth() != size || box->GetHeight() != size) {
                    wxImage scaled = box->ConvertToImage();
                    scaled.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
                    dc.DrawBitmap(wxBitmap(scaled), 0, 0, true);
                } else {
                    dc.DrawBitmap(*box, 0, 0, true);
                }
                return;
            }
        } catch (const vanto::CException&) {
            // A skin without check-box pictures: the theme draws the box.
        }
    }
    int flags = 0;
    if (boxState == kListBoxChecked) {
        flags = wxCONTROL_CHECKED;
    } else if (boxState == kListBoxUndetermined) {
        flags = wxCONTROL_CHECKED | wxCONTROL_DISABLED;
    } else if (boxState == kListBoxHover) {
        flags = wxCONTROL_CURRENT;
    } else if (boxState == kListBoxUndeterminedFlag) {
        flags = wxCONTROL_UNDETERMINED;
    }
    wxWindow* const window = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (window != nullptr) {
        wxRendererNative::Get().DrawCheckBox(window, dc, wxRect(0, 0, size, size), flags);
    }
}

}  // namespace

wxBitmap composeListImage(const wxBitmap& icon, bool withBox, int boxState,
                          const wxColour& background, vanto::gui::IBaseSkinProvider* skin,
                          int size) {
    const bool wide = withBox || boxState >= 0;
    wxBitmap picture(wide ? 2 * size : size, size, 24);
    wxMemoryDC dc(picture);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    if (boxState >= 0) {
        drawBox(dc, boxState, skin, size);
    }
    if (icon.IsOk()) {
        dc.DrawBitmap(icon, wide ? size : 0, 0, true);
    }
    dc.SelectObject(wxNullBitmap);
    return picture;
}

}  // namespace common::components::wx
