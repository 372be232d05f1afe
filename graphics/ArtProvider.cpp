/*
 * Finds a picture by file name in the folder, lets the skin name another file for it, and decodes
 * whichever path results. The folder and the skin lookup are read anew at each call and no bitmap
 * is kept, so a change to either takes effect with the next picture.
 */
#include "graphics/ArtProvider.h"

#include <wx/image.h>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "wxutil/WxText.h"

namespace graphics {

void CArtProvider::setSkinLookup(const vanto::P<vanto::gui::IBaseSkinProvider>& skin,
                                 const wxString& section) {
    m_skin = skin;
    m_section = section;
}

std::unique_ptr<wxBitmap> CArtProvider::getBitmap(const wxString& name, bool) {
    const wxFileName file(m_folder.GetFullPath(), name);
    if (!file.FileExists()) {
        return nullptr;
    }
    wxString path = file.GetFullPath();
    if (m_skin != nullptr) {
        const vanto::P<vanto::IURI> replacement = m_skin->openResource(
            wxutil::fromWxString(m_section), wxutil::fromWxString(file.GetFullName()));
        if (replacement != nullptr && !replacement->isEmpty()) {
            const wxString local = wxutil::toWxString(
                vanto::globalObject<vanto::IPathes>()->uriToPath(*replacement, false));
            // A replacement that has no local path leaves the folder's own file in use.
            if (!local.empty()) {
                path = local;
            }
        }
    }
    auto bitmap = std::make_unique<wxBitmap>();
    wxImage image;
    if (image.LoadFile(path, wxBITMAP_TYPE_ANY)) {
        *bitmap = wxBitmap(image);
    }
    return bitmap;
}

}  // namespace graphics
