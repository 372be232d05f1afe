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

// The running numbers of one store's entries: 0, 1, 2, ...
class CIdGenerator : public vanto::CObject {
public:
    std::int32_t next() { return m_counter++; }

private:
    std::int32_t m_counter = 0;
};

// A resource output store that puts every resource into a zip archive (the attachments of a
// module project). A resource named N under a parent node is a child element N whose "name"
// names the archive entry holding its bytes, stamped with the current time: pictures
// "image<n>.<ext>" (ico when the source file is an icon, else png when kept lossless, else
// jng with a mask or alpha and jpg without), memory blocks "memory<n>" (the element also
// carries "size"), rich texts "text<n>.xml"; one running number for all three, from 0.
// Shared resources are written once, at their first reference. CZipCatalogue reads them back.
// The archive is the caller's and outlives the store; the caller writes the document's XML
// entry after its resources. GUI thread; a shared resource met again with another type raises
// vanto::CException, an entry that cannot be written is left out with its element.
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
    // The next document written through the store writes every shared resource in full.
    void resetReusableResources() { m_reusables.forgetWritten(); }

    // The element attributes that name the entry and a memory block's byte count.
    static const wxString kNameAttribute;
    static const wxString kSizeAttribute;

private:
    // A new entry with the bytes and the element that refers to it; null when the entry
    // could not be written.
    wxXmlNode* addEntry(wxXmlNode* parent, const wxString& name, const wxString& entryName,
                        const std::uint8_t* bytes, std::size_t count);

    wxZipOutputStream& m_archive;
    CIdGenerator m_entryNumbers;
    bool m_lossless = false;
    resourcecoding::CReusableTable m_reusables;
};

}  // namespace graphics
