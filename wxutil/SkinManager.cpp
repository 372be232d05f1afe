/*
 * Finds, loads and caches skin bitmaps. getBitmap looks in the cache first, then checks the image
 * folder, lets the resolver replace the path, loads the file and rescales it if asked. setSkin
 * empties the caches, because the keys name neither the module nor the skin.
 */
#include "wxutil/SkinManager.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

namespace wxutil {

CSkinManager::CSkinManager() {
    wxInitAllImageHandlers();
}

// CleanUpHandlers removes the image handlers of the whole wx library, not just those this object
// added.
CSkinManager::~CSkinManager() {
    clearCaches();
    wxImage::CleanUpHandlers();
    m_resolver = nullptr;
}

void CSkinManager::setSkin(const vanto::P<ISkinFileResolver>& resolver,
                           const wxString& moduleName) {
    m_resolver = resolver;
    m_moduleName = moduleName;
    clearCaches();
}

const wxBitmap* CSkinManager::getBitmap(const wxString& name, int width, int height) {
    const bool scaled = width > 0 && height > 0;
    // "ok.png" at 16 x 24 gets the key "ok.png-16-24". With one side zero or negative the bitmap
    // counts as unscaled and the key is the bare name.
    const wxString key = scaled ? wxString::Format("%s-%d-%d", name, width, height) : name;
    if (const auto it = m_bitmaps.find(key); it != m_bitmaps.end()) {
        return it->second.get();
    }
    const wxFileName file(m_imageFolder, name);
    // The file has to exist in the image folder even when the resolver would supply another one.
    if (!file.FileExists()) {
        return nullptr;
    }
    wxString path = file.GetFullPath();
    if (m_resolver) {
        const wxString skinFile = m_resolver->resolveSkinFile(m_moduleName, file.GetFullName());
        if (!skinFile.empty()) {
            path = skinFile;
        }
    }
    std::unique_ptr<wxBitmap> bitmap;
    {
        // An undecodable file is answered with null below; wx's message box is not wanted.
        wxLogNull quiet;
        if (!scaled) {
            bitmap = std::make_unique<wxBitmap>(path, wxBITMAP_TYPE_ANY);
        } else {
            wxImage image(path, wxBITMAP_TYPE_ANY);
            if (image.IsOk()) {
                image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
                bitmap = std::make_unique<wxBitmap>(image);
            }
        }
    }
    if (!bitmap || !bitmap->IsOk()) {
        return nullptr;
    }
    // The map holds the bitmap by pointer, so later insertions do not move what callers were
    // given.
    return m_bitmaps.emplace(key, std::move(bitmap)).first->second.get();
}

void CSkinManager::clearCaches() {
    m_bitmaps.clear();
    m_images.clear();
    m_iconBundles.clear();
}

}  // namespace wxutil

void vanto::TGlobalObjectCreator<wxutil::CSkinManager>::create(
    vanto::P<wxutil::CSkinManager>& out) {
    out = vanto::newObject<wxutil::CSkinManager>();
}
