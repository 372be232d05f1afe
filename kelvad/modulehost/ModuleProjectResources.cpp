/*
 * Keeps a module's settings in the project as two resources, an XML document and a zip archive of
 * attachments. Save lets the caller's writer fill both side by side, then stores their bytes; Load
 * fetches both, checks them and hands them to the caller's reader. The root element's name must be
 * the same in both directions.
 */
#include "kelvad/modulehost/ModuleProjectResources.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/strconv.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "graphics/ZipCatalogue.h"
#include "graphics/ZipResources.h"
#include "kelvad/engine/volumes/EngineEntries.h"
#include "vorx/Project.h"
#include "wxutil/XmlReader.h"
#include "wxutil/XmlWriter.h"

namespace modulehost {

namespace {

std::vector<std::uint8_t> bytesOf(const wxMemoryOutputStream& stream) {
    const auto* start =
        static_cast<const std::uint8_t*>(stream.GetOutputStreamBuffer()->GetBufferStart());
    return {start, start + stream.GetLength()};
}

// The code page of the archive's entry names.
wxCSConv& entryNames() {
    // The zip streams keep a reference to the converter, so it has to outlive them; sharing it
    // makes written names read back alike.
    static wxCSConv conv(wxFONTENCODING_CP1252);
    return conv;
}

}  // namespace

CModuleProjectResources::CModuleProjectResources(vorx::IProject& project, const std::string& prefix)
    : m_project(project), m_prefix(prefix) {}

bool CModuleProjectResources::Save(const wxString& rootName, const Writer& write) const {
    wxXmlDocument document;
    // The document owns the root from SetRoot on, so nothing here deletes it.
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, rootName);
    document.SetRoot(root);
    wxMemoryOutputStream zipBytes;
    {
        wxZipOutputStream archive(zipBytes, -1, entryNames());
        const auto store = vanto::newObject<graphics::CZipResources>(archive);
        store->setLosslessImages(true);
        write(root, *store);
        // Close writes the zip's central directory, without which the archive cannot be read back.
        // Neither resource has been set at this point, so a failure here or in the XML step stores
        // nothing.
        if (!archive.Close()) {
            return false;
        }
    }
    wxMemoryOutputStream xmlBytes;
    document.SetFileEncoding("UTF-8");
    if (!wxutil::saveXmlDocument(document, xmlBytes, 1)) {
        return false;
    }
    const std::vector<std::uint8_t> xml = bytesOf(xmlBytes);
    const std::vector<std::uint8_t> zip = bytesOf(zipBytes);
    return m_project.SetResource(volumes::makeText(XmlName()).get(), xml.data(), xml.size(), 0) &&
           m_project.SetResource(volumes::makeText(AttachmentsName()).get(), zip.data(), zip.size(),
                                 0);
}

ELoadResult CModuleProjectResources::Load(const wxString& rootName, const Reader& read) const {
    std::vector<std::uint8_t> xml;
    if (!m_project.GetResource(volumes::makeText(XmlName()).get(), xml)) {
        return ELoadResult::kNoXml;
    }
    std::vector<std::uint8_t> zip;
    if (!m_project.GetResource(volumes::makeText(AttachmentsName()).get(), zip)) {
        return ELoadResult::kNoAttachments;
    }
    // Silences wx's log messages until the function returns, the reader's call included; damage is
    // reported through the result alone.
    wxLogNull quiet;
    wxXmlDocument document;
    wxString error;
    if (!wxutil::loadXmlDocument(document, reinterpret_cast<const char*>(xml.data()), xml.size(),
                                 error) ||
        document.GetRoot() == nullptr || document.GetRoot()->GetName() != rootName) {
        return ELoadResult::kDamaged;
    }
    // The memory stream reads directly from the local zip vector without copying it, so the reader
    // must not use the archive after Load has returned. The zip stream owns the memory stream
    // passed by pointer.
    auto archive = std::make_unique<wxZipInputStream>(
        new wxMemoryInputStream(zip.data(), zip.size()), entryNames());
    const auto catalogue = vanto::newObject<graphics::CZipCatalogue>(std::move(archive));
    if (!catalogue->isOk()) {
        return ELoadResult::kDamaged;
    }
    read(document.GetRoot(), *catalogue);
    return ELoadResult::kLoaded;
}

}  // namespace modulehost
