#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/filename.h>

#include "common/skin/IBaseSkinProvider.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace graphics {

// Loads the pictures of the graphic editors' skin from a folder; the active skin may replace
// any picture the folder holds. GUI thread.
class IArtProvider : public virtual vanto::IBase {
public:
    virtual void setFolder(const wxFileName& folder) = 0;
    virtual wxFileName getFolder() const = 0;
    // The skin (none for the folder's own pictures) and the section of its replacements.
    virtual void setSkinLookup(const vanto::P<vanto::gui::IBaseSkinProvider>& skin,
                               const wxString& section) = 0;
    // The picture of that file name in the folder, or the skin's replacement of it; none when
    // the folder lacks the file, an invalid bitmap when the file cannot be decoded.
    virtual std::unique_ptr<wxBitmap> getBitmap(const wxString& name, bool flag) = 0;
};

class CArtProvider : public vanto::CObject, public IArtProvider {
public:
    static vanto::P<CArtProvider> create() { return vanto::newObject<CArtProvider>(); }

    void setFolder(const wxFileName& folder) override { m_folder = folder; }
    wxFileName getFolder() const override { return m_folder; }
    void setSkinLookup(const vanto::P<vanto::gui::IBaseSkinProvider>& skin,
                       const wxString& section) override;
    std::unique_ptr<wxBitmap> getBitmap(const wxString& name, bool flag) override;

private:
    wxFileName m_folder;
    wxString m_section;
    vanto::P<vanto::gui::IBaseSkinProvider> m_skin;
};

}  // namespace graphics
