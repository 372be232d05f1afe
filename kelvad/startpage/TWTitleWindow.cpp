/*
 * Dresses a title window in the active skin during construction: first two colours, then a
 * background picture looked up by name in the skin folders. Each part is optional, and one that
 * can't be found or loaded leaves the base class's setting alone. The lookup yields a path, and
 * the loader picks the format from that path's extension.
 */
#include "kelvad/startpage/TWTitleWindow.h"

#include <wx/filename.h>
#include <wx/image.h>

#include "kelvad/controls/SkinLookups.h"
#include "kelvad/support/AppServices.h"
#include "wxutil/WxText.h"

namespace {

// The lowest byte is red and the third is blue: 0x00F0A010 gives red 16, green 160 and blue 240.
wxColour colourOf(std::uint32_t bgr) {
    return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// An empty folder stays empty, because a lone slash would name the root.
std::u16string withSlash(std::u16string folder) {
    if (!folder.empty() && folder.back() != u'/') {
        folder += u'/';
    }
    return folder;
}

}  // namespace

CTWTitleWindow::CTWTitleWindow(wxWindow* parent, wxWindowID id, const wxPoint& position,
                               const wxSize& size, long style, const wxString& name)
    : CTitleWindow(parent, id, position, size, style, name) {
    if (const auto title = skinlookup::controlSkinColour(0)) {
        setTitleColour(colourOf(*title));
    }
    if (const auto subtitle = skinlookup::controlSkinColour(2)) {
        setSubtitleColour(colourOf(*subtitle));
    }
    std::vector<std::u16string> folders;
    if (IAppServices* const services = getAppServices()) {
        // The active skin's folder comes first, so its picture wins over the default one. Without
        // the services the list stays empty and no picture is found.
        folders = {services->GetSkinFolder(), services->GetDefaultSkinImagesFolder()};
    }
    const std::u16string path = FindSkinPicture(folders, u"pagebar_background");
    m_picture = path.empty() ? wxBitmap() : LoadSkinPicture(path);
    if (m_picture.IsOk()) {
        // Only the height follows the picture; the width stays as it was.
        SetSize(wxSize(GetSize().GetWidth(), m_picture.GetHeight()));
        setBackgroundBitmap(m_picture, true);
    }
}

std::u16string CTWTitleWindow::FindSkinPicture(const std::vector<std::u16string>& folders,
                                               const std::u16string& name) {
    for (const std::u16string& folder : folders) {
        if (folder.empty()) {
            continue;
        }
        // One folder is tried with all three endings before the next folder; the empty ending lets
        // a name bring its own extension.
        for (const char16_t* extension : {u"", u".jng", u".png"}) {
            const std::u16string path = withSlash(folder) + name + extension;
            if (wxFileName::FileExists(wxutil::toWxString(vanto::String::copyOf(path.c_str())))) {
                return path;
            }
        }
    }
    return {};
}

wxBitmap CTWTitleWindow::LoadSkinPicture(const std::u16string& path) {
    const wxFileName file(wxutil::toWxString(vanto::String::copyOf(path.c_str())));
    // Lower case makes the comparison accept "PNG" as well as "png".
    const wxString extension = file.GetExt().Lower();
    wxImage image;
    if (extension == "jng") {
        if (!image.LoadFile(file.GetFullPath())) {
            return {};
        }
    } else if (extension == "png") {
        if (!image.LoadFile(file.GetFullPath(), wxBITMAP_TYPE_PNG)) {
            return {};
        }
    } else {
        return {};
    }
    return wxBitmap(image);
}
