/*
 * Puts pictures, memory blocks and rich texts into a zip archive and leaves under the parent an
 * element naming each entry. Every writer of bytes encodes first, then takes a number, then calls
 * addEntry, which completes the entry before it adds the element, so no element refers to an entry
 * that failed. The archive holds one open entry at a time, so the caller must finish its own
 * before calling a writer.
 */
#include "graphics/ZipResources.h"

#include <wx/bitmap.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "wxutil/XmlAttributes.h"

namespace graphics {

using namespace resourcecoding;

// CZipCatalogue looks for the same names, so changing them cuts it off from archives already
// written.
const wxString CZipResources::kNameAttribute = wxS("name");
const wxString CZipResources::kSizeAttribute = wxS("size");

CZipResources::CZipResources(wxZipOutputStream& archive) : m_archive(archive) {
    ensureImageHandlers();
}

CZipResources::~CZipResources() = default;

wxXmlNode* CZipResources::addEntry(wxXmlNode* parent, const wxString& name,
                                   const wxString& entryName, const std::uint8_t* bytes,
                                   std::size_t count) {
    // Tested before the archive is touched, so no entry is written that nothing could refer to.
    if (parent == nullptr) {
        return nullptr;
    }
    if (!m_archive.PutNextEntry(entryName, wxDateTime::Now()) ||
        !m_archive.WriteAll(bytes, count) || !m_archive.CloseEntry()) {
        return nullptr;
    }
    wxXmlNode* element = wxutil::appendXmlChild(parent, name);
    wxutil::setXmlStringAttribute(element, kNameAttribute, entryName);
    return element;
}

void CZipResources::writeRichText(wxXmlNode* parent, const wxString& name,
                                  wxRichTextBuffer* buffer) {
    if (const auto bytes = richTextBytes(buffer)) {
        // The number is taken only once there are bytes. A text, a picture kept as png and a
        // memory block in turn become "text0.xml", "image1.png" and "memory2".
        const wxString entryName = wxString::Format(wxS("text%d.xml"), m_entryNumbers.next());
        addEntry(parent, name, entryName, bytes->data(), bytes->size());
    }
}

void CZipResources::writeImage(wxXmlNode* parent, const wxString& name, const wxBitmap* bitmap,
                               const wxFileName* sourceFile) {
    if (bitmap == nullptr || !bitmap->IsOk()) {
        return;
    }
    wxString extension;
    std::optional<std::vector<std::uint8_t>> bytes;
    if (sourceFile != nullptr && sourceFile->GetExt().IsSameAs(wxS("ico"), false)) {
        extension = wxS("ico");
        bytes = encodeImageAs(*bitmap, wxBITMAP_TYPE_ICO);
    }
    // An icon the format cannot hold (beyond 256 pixels a side) is kept as any other picture.
    if (!bytes) {
        // Sets extension to match the form it chose, replacing an "ico" from above, so the entry
        // name can be built only afterwards.
        bytes = encodeImage(*bitmap, m_lossless, extension);
    }
    if (bytes) {
        const wxString entryName =
            wxString::Format(wxS("image%d.%s"), m_entryNumbers.next(), extension);
        addEntry(parent, name, entryName, bytes->data(), bytes->size());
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
    const auto size = static_cast<std::size_t>(buffer->getSize());
    const wxString entryName = wxString::Format(wxS("memory%d"), m_entryNumbers.next());
    if (wxXmlNode* element = addEntry(parent, name, entryName, buffer->getData(), size)) {
        // Lets CZipCatalogue::readMemory notice an entry that holds fewer bytes than were written.
        wxutil::setXmlInt64Attribute(element, kSizeAttribute, static_cast<std::int64_t>(size));
    }
}

}  // namespace graphics
