#include "graphics/ZipResources.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

namespace graphics {

using namespace resourcecoding;

const wxString CZipResources::kEntryAttribute = wxS("entry");

CZipResources::CZipResources(wxZipOutputStream& archive) : m_archive(archive) {}

CZipResources::~CZipResources() = default;

wxXmlNode* CZipResources::addEntry(wxXmlNode* parent, const wxString& name,
                                   const wxString& extension, const std::uint8_t* bytes,
                                   std::size_t count) {
    if (parent == nullptr) {
        return nullptr;
    }
    const wxString entry = wxString::Format(wxS("%d.%s"), ++m_count, extension);
    if (!m_archive.PutNextEntry(entry) || !m_archive.WriteAll(bytes, count) ||
        !m_archive.CloseEntry()) {
        return nullptr;
    }
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    element->AddAttribute(kEntryAttribute, entry);
    parent->AddChild(element);
    return element;
}

void CZipResources::writeRichText(wxXmlNode* parent, const wxString& name,
                                  wxRichTextBuffer* buffer) {
    if (const auto bytes = richTextBytes(buffer)) {
        addEntry(parent, name, wxS("xml"), bytes->data(), bytes->size());
    }
}

void CZipResources::writeImage(wxXmlNode* parent, const wxString& name, const wxBitmap* bitmap,
                               const wxFileName*) {
    if (bitmap == nullptr) {
        return;
    }
    wxString extension;
    if (const auto bytes = encodeImage(*bitmap, m_lossless, extension)) {
        if (wxXmlNode* element = addEntry(parent, name, extension, bytes->data(), bytes->size())) {
            element->AddAttribute(kExtensionAttribute, extension);
        }
    }
}

void CZipResources::writeReusable(wxXmlNode* node, const wxString& type,
                                  IReusableResource* resource) {
    m_reusables.write(node, type, resource, *this);
}

void CZipResources::writeMemory(wxXmlNode* parent, const wxString& name,
                                const vanto::IMemoryBlock* buffer) {
    if (buffer == nullptr) {
        return;
    }
    addEntry(parent, name, wxS("bin"), buffer->getData(),
             static_cast<std::size_t>(buffer->getSize()));
}

}  // namespace graphics
