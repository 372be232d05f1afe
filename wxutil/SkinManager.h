#pragma once

#include <map>
#include <memory>

#include <wx/bitmap.h>
#include <wx/iconbndl.h>
#include <wx/string.h>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace wxutil {

// The host's redirection of a module's skin file to the current skin's version of it.
class ISkinFileResolver : public virtual vanto::IBase {
public:
    // The skin's file for the module's file name (name and extension); empty for none.
    virtual wxString resolveSkinFile(const wxString& moduleName, const wxString& fileName) = 0;
};

// The cache of a wx module's skin bitmaps: loaded by file name from the module's image folder,
// redirected to the current skin's file when a resolver is set, optionally scaled, and kept
// under the name (or "name-width-height"). Bitmaps stay owned by the manager and valid until
// setSkin, clearCaches or its end. One per process (vanto::globalObject); GUI thread only.
class CSkinManager : public vanto::CObject {
public:
    CSkinManager();
    ~CSkinManager() override;

    void setImageFolder(const wxString& folder) { m_imageFolder = folder; }
    // Sets the resolver (may be null) and the module name; empties the caches.
    void setSkin(const vanto::P<ISkinFileResolver>& resolver, const wxString& moduleName);
    // The bitmap of the file in the image folder, scaled to width x height when both are
    // positive; null when the folder has no such file or wx cannot decode it (nothing is
    // cached then, so a file put right later loads).
    const wxBitmap* getBitmap(const wxString& name, int width = 0, int height = 0);
    void clearCaches();

private:
    wxString m_imageFolder;
    vanto::P<ISkinFileResolver> m_resolver;
    wxString m_moduleName;
    std::map<wxString, std::unique_ptr<wxBitmap>> m_bitmaps;
    std::map<wxString, std::unique_ptr<wxObject>> m_images;
    std::map<wxString, std::unique_ptr<wxIconBundle>> m_iconBundles;
};

}  // namespace wxutil

template <>
struct vanto::TGlobalObjectCreator<wxutil::CSkinManager> {
    static void create(vanto::P<wxutil::CSkinManager>& out);
};
