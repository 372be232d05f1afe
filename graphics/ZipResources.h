#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "graphics/ResourceCoding.h"
#include "graphics/ResourceStore.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

class wxZipOutputStream;

namespace graphics {

// A resource output store that puts every resource into a zip archive (the attachments of a
// module project): a resource named N under a parent node is a child element N whose "entry"
// names the archive entry holding its bytes ("<n>.bin", pictures "<n>.png" when kept lossless,
// else "<n>.jng" or "<n>.jpg", rich texts "<n>.xml"); pictures also carry "extension". Shared
// resources are written once, at their first reference. CZipCatalogue reads them back. The
// archive is the caller's and outlives the store; entry names are ASCII. GUI thread; a shared
// resource met again with another type raises vanto::CException, a failed entry is left out.
class CZipResources : public vanto::CObject, public IResourceOutputStore {
public:
    explicit CZipResources(wxZipOutputStream& archive);
    ~CZipResources() override;

    void writeRichText(wxXmlNode* parent, const wxString& name, wxRichTextBuffer* buffer) override;
    void writeImage(wxXmlNode* parent, const wxString& name, const wxBitmap* bitmap,
                    const wxFileName* sourceFile) override;
    void writeReusable(wxXmlNode* node, const wxString& type, IReusableResource* resource) override;
    void writeMemory(wxXmlNode* parent, const wxString& name,
                     const vanto::IMemoryBlock* buffer) override;
    void setLosslessImages(bool lossless) override { m_lossless = lossless; }
    bool getLosslessImages() override { return m_lossless; }

    // The element attribute that names the entry.
    static const wxString kEntryAttribute;

private:
    // A new entry with the bytes and the element that refers to it; null when the entry
    // could not be written.
    wxXmlNode* addEntry(wxXmlNode* parent, const wxString& name, const wxString& extension,
                        const std::uint8_t* bytes, std::size_t count);

    wxZipOutputStream& m_archive;
    bool m_lossless = false;
    int m_count = 0;
    resourcecoding::CReusableTable m_reusables;
};

}  // namespace graphics
