#include "graphics/ZipCatalogue.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <exception>

#include "graphics/RealMath.h"
#include "graphics/ZipResources.h"
#include "wxjng/JngImageHandler.h"

namespace graphics {

namespace {

// Adds the wx handler that decodes the type unless one is there already.
void ensureImageHandler(int type) {
    if (wxImage::FindHandler(static_cast<wxBitmapType>(type)) != nullptr) {
        return;
    }
    switch (type) {
        case wxBITMAP_TYPE_BMP:
            wxImage::AddHandler(new wxBMPHandler);
            break;
        case wxBITMAP_TYPE_PNG:
            wxImage::AddHandler(new wxPNGHandler);
            break;
        case wxBITMAP_TYPE_JPEG:
            wxImage::AddHandler(new wxJPEGHandler);
            break;
        case wxjng::kJngBitmapType:
            wxjng::registerJngImageHandler();
            break;
        default:
            break;
    }
}

int roundSizeHalfUp(double value) {
    return static_cast<int>(roundHalfUp(value));
}

}  // namespace

CZipCatalogue::CZipCatalogue(std::unique_ptr<wxZipInputStream> stream)
    : m_stream(std::move(stream)) {}

CZipCatalogue::~CZipCatalogue() = default;

void CZipCatalogue::readCatalogue() {
    if (m_catalogueRead) {
        return;
    }
    m_catalogueRead = true;
    if (!m_stream || !m_stream->IsOk()) {
        return;
    }
    // A damaged archive answers false and no entries, without a message box.
    wxLogNull quiet;
    while (wxZipEntry* entry = m_stream->GetNextEntry()) {
        m_entries.emplace_back(entry);
    }
    // The end of the directory leaves the stream at EOF; anything else is damage.
    m_ok =
        m_stream->GetLastError() == wxSTREAM_EOF || m_stream->GetLastError() == wxSTREAM_NO_ERROR;
}

bool CZipCatalogue::isOk() {
    readCatalogue();
    return m_ok;
}

std::size_t CZipCatalogue::getEntryCount() {
    readCatalogue();
    return m_entries.size();
}

const wxZipEntry* CZipCatalogue::getEntry(std::size_t index) {
    readCatalogue();
    return index < m_entries.size() ? m_entries[index].get() : nullptr;
}

bool CZipCatalogue::openEntry(std::size_t index) {
    readCatalogue();
    if (index >= m_entries.size()) {
        return false;
    }
    return m_stream->OpenEntry(*m_entries[index]);
}

int CZipCatalogue::imageTypeForName(const wxString& entryName) {
    const wxString extension = wxFileName(entryName).GetExt().Lower();
    if (extension == "bmp") {
        return wxBITMAP_TYPE_BMP;
    }
    if (extension == "jng") {
        return wxjng::kJngBitmapType;
    }
    if (extension == "jpg") {
        return wxBITMAP_TYPE_JPEG;
    }
    if (extension == "png") {
        return wxBITMAP_TYPE_PNG;
    }
    return wxBITMAP_TYPE_INVALID;
}

wxSize CZipCatalogue::fitImageSize(const wxSize& imageSize, const wxSize& maximumSize) {
    const bool limitWidth = maximumSize.x >= 0;
    const bool limitHeight = maximumSize.y >= 0;
    if ((!limitWidth && !limitHeight) || imageSize.x <= 0 || imageSize.y <= 0) {
        return imageSize;
    }
    const double aspect = double(imageSize.x) / double(imageSize.y);
    wxSize fitted;
    if (!limitWidth) {
        fitted = {roundSizeHalfUp(aspect * maximumSize.y), maximumSize.y};
    } else if (!limitHeight) {
        fitted = {maximumSize.x, roundSizeHalfUp(maximumSize.x / aspect)};
    } else if (maximumSize.x / aspect > maximumSize.y) {
        fitted = {roundSizeHalfUp(aspect * maximumSize.y), maximumSize.y};
    } else {
        fitted = {maximumSize.x, roundSizeHalfUp(maximumSize.x / aspect)};
    }
    // A picture of no pixels cannot be drawn; the smallest one keeps something to show.
    return {std::max(fitted.x, 1), std::max(fitted.y, 1)};
}

std::unique_ptr<wxBitmap> CZipCatalogue::readImage(const wxString& entryName,
                                                   const wxSize& maximumSize) {
    const wxImage image = readImageData(entryName, maximumSize);
    return image.IsOk() ? std::make_unique<wxBitmap>(image) : nullptr;
}

wxImage CZipCatalogue::readImageData(const wxString& entryName, const wxSize& maximumSize) {
    const int type = imageTypeForName(entryName);
    if (type == wxBITMAP_TYPE_INVALID || !m_stream) {
        return wxImage();
    }
    ensureImageHandler(type);
    wxImage image;
    try {
        // Damaged entries are skipped without a message box.
        wxLogNull quiet;
        if (!image.LoadFile(*m_stream, static_cast<wxBitmapType>(type), -1) || !image.IsOk()) {
            return wxImage();
        }
    } catch (const std::exception&) {
        return wxImage();
    }
    const wxSize fitted = fitImageSize(image.GetSize(), maximumSize);
    if (fitted != image.GetSize()) {
        image.Rescale(fitted.x, fitted.y, wxIMAGE_QUALITY_HIGH);
    }
    return image;
}

std::optional<std::vector<std::uint8_t>> CZipCatalogue::readEntry(const wxString& entryName) {
    readCatalogue();
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        if (m_entries[index]->GetName(wxPATH_UNIX) != entryName) {
            continue;
        }
        if (!openEntry(index)) {
            return std::nullopt;
        }
        wxLogNull quiet;
        std::vector<std::uint8_t> bytes;
        std::uint8_t chunk[16384];
        while (true) {
            m_stream->Read(chunk, sizeof chunk);
            const std::size_t got = m_stream->LastRead();
            bytes.insert(bytes.end(), chunk, chunk + got);
            if (got == 0 || m_stream->Eof() || !m_stream->IsOk()) {
                break;
            }
        }
        // A damaged entry fails its check at the end.
        if (m_stream->GetLastError() != wxSTREAM_EOF &&
            m_stream->GetLastError() != wxSTREAM_NO_ERROR) {
            return std::nullopt;
        }
        return bytes;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> CZipCatalogue::readResource(wxXmlNode* parent,
                                                                     const wxString& name) {
    const wxXmlNode* element = resourcecoding::findResourceNode(parent, name);
    if (element == nullptr) {
        return std::nullopt;
    }
    const wxString entry = element->GetAttribute(CZipResources::kEntryAttribute);
    return entry.empty() ? std::nullopt : readEntry(entry);
}

wxRichTextBuffer* CZipCatalogue::readRichText(wxXmlNode* parent, const wxString& name) {
    const auto bytes = readResource(parent, name);
    return bytes ? resourcecoding::richTextFromBytes(*bytes, m_richTextFactory.get()) : nullptr;
}

wxBitmap* CZipCatalogue::readImage(wxXmlNode* parent, const wxString& name,
                                   wxFileName* sourceFile) {
    const wxXmlNode* element = resourcecoding::findResourceNode(parent, name);
    if (element == nullptr) {
        return nullptr;
    }
    const int type = resourcecoding::bitmapTypeOfExtension(
        element->GetAttribute(resourcecoding::kExtensionAttribute));
    return type == wxBITMAP_TYPE_INVALID ? nullptr
                                         : readImageOfType(parent, name, type, sourceFile);
}

wxBitmap* CZipCatalogue::readImageOfType(wxXmlNode* parent, const wxString& name, int bitmapType,
                                         wxFileName* sourceFile) {
    const auto bytes = readResource(parent, name);
    if (!bytes) {
        return nullptr;
    }
    if (sourceFile != nullptr) {
        sourceFile->Clear();
    }
    return resourcecoding::bitmapFromBytes(*bytes, bitmapType);
}

vanto::P<vanto::IMemoryBlock> CZipCatalogue::readMemory(wxXmlNode* parent, const wxString& name) {
    const auto bytes = readResource(parent, name);
    return bytes ? resourcecoding::memoryBlockOf(*bytes) : nullptr;
}

wxString CZipCatalogue::getResourceType(wxXmlNode* node) {
    return node != nullptr ? node->GetAttribute(resourcecoding::kTypeAttribute) : wxString();
}

vanto::P<IReusableResource> CZipCatalogue::readReusable(wxXmlNode* node, const wxString& type,
                                                        IReusableResource* fresh) {
    return m_reusables.read(node, type, fresh, *this);
}

}  // namespace graphics
