#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "graphics/ResourceCoding.h"
#include "graphics/ResourceStore.h"
#include "graphics/RichTextBufferFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace graphics {

// A resource store that keeps every resource inside the document's XML: a resource named N
// under a parent node is a child element N whose one CDATA section holds the base64 text of the
// resource's bytes (see Base64Coder.h). Pictures carry "extension": "jng" when they have a mask
// or alpha, else "jpg". Shared resources are written once, at their first reference, and every
// node that references them carries "unique" (the id) and "type". One store serves one write or
// one read of a document; sharing works within that pass only.
//
// Missing resources, text that is not base64 and pictures that do not load read as null;
// nothing is reported. A shared resource met again with another type raises vanto::CException.
// GUI thread (wx pictures and rich texts).
class CBase64Resources : public vanto::CObject,
                         public IResourceOutputStore,
                         public IResourceInputStore {
public:
    // The rich-text factory is the process-wide skin manager's.
    CBase64Resources();
    ~CBase64Resources() override;

    // With it set, pictures whose source file exists are referenced by the element's own file
    // name instead of being embedded, and read back from that file.
    void setUseSourceFiles(bool use) { m_useSourceFiles = use; }
    bool getUseSourceFiles() const { return m_useSourceFiles; }
    // The factory of the rich-text buffers read back; it also styles the texts of shared
    // resources that are text elements.
    void setRichTextFactory(const vanto::P<ICreateRichTextBufferFactory>& factory);
    vanto::P<ICreateRichTextBufferFactory> getRichTextFactory() const { return m_richTextFactory; }

    // Output store.
    void writeRichText(wxXmlNode* parent, const wxString& name, wxRichTextBuffer* buffer) override;
    void writeImage(wxXmlNode* parent, const wxString& name, const wxBitmap* bitmap,
                    const wxFileName* sourceFile) override;
    void writeReusable(wxXmlNode* node, const wxString& type, IReusableResource* resource) override;
    void writeMemory(wxXmlNode* parent, const wxString& name,
                     const vanto::IMemoryBlock* buffer) override;
    // Pictures are always stored as JNG or JPEG: the flag is ignored and reads false.
    void setLosslessImages(bool) override {}
    bool getLosslessImages() override { return false; }

    // Input store.
    wxRichTextBuffer* readRichText(wxXmlNode* parent, const wxString& name) override;
    wxBitmap* readImage(wxXmlNode* parent, const wxString& name, wxFileName* sourceFile) override;
    wxBitmap* readImageOfType(wxXmlNode* parent, const wxString& name, int bitmapType,
                              wxFileName* sourceFile) override;
    vanto::P<vanto::IMemoryBlock> readMemory(wxXmlNode* parent, const wxString& name) override;
    wxString getResourceType(wxXmlNode* node) override;
    vanto::P<IReusableResource> readReusable(wxXmlNode* node, const wxString& type,
                                             IReusableResource* fresh) override;

    // The wx bitmap type that an "extension" value names (bmp, jng, jpg, png; case ignored);
    // wxBITMAP_TYPE_INVALID for any other.
    static int bitmapTypeOfExtension(const wxString& extension);
    // The first child element of parent whose name equals name without regard to case.
    static wxXmlNode* findResourceNode(wxXmlNode* parent, const wxString& name);

private:
    // Appends the resource element name with the base64 text of the bytes to parent.
    static wxXmlNode* appendResource(wxXmlNode* parent, const wxString& name,
                                     const std::uint8_t* bytes, std::size_t count);
    // The bytes of the resource named name, or none when it is missing, empty or not base64.
    static std::optional<std::vector<std::uint8_t>> decodeResource(wxXmlNode* parent,
                                                                   const wxString& name);
    wxBitmap* loadSourceFile(const wxFileName& sourceFile) const;

    bool m_useSourceFiles = false;
    resourcecoding::CReusableTable m_reusables;
    vanto::P<ICreateRichTextBufferFactory> m_richTextFactory;
};

}  // namespace graphics
