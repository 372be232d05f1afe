/*
 * Lists the entries of a zip archive once, on first use, and then reads them through the single
 * stream it owns. That stream has one current entry: openEntry selects it, and readImageData and
 * getStream work on whatever was opened last, so no other open may come between. The resource
 * readers go further by themselves: they turn an element into an entry name, fetch the bytes with
 * readEntry, which opens the entry, and pass them to the resourcecoding decoders.
 */
#include "graphics/ZipCatalogue.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <exception>
#include <limits>

#include "graphics/RealMath.h"
#include "graphics/SkinManager.h"
#include "graphics/ZipResources.h"
#include "vanto/core/Exception.h"
#include "wxjng/JngImageHandler.h"
#include "wxutil/XmlAttributes.h"

namespace graphics {

namespace {

// Adds the wx handler that decodes the type unless one is there already.
void ensureImageHandler(int type) {
    // The handler list of wxImage is global to the process, so the handler may have been added
    // elsewhere. The list owns what is added to it, which is why nothing here deletes the
    // handlers.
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

// Reads nothing from the stream yet; that waits for the first call that needs the list.
CZipCatalogue::CZipCatalogue(std::unique_ptr<wxZipInputStream> stream)
    : m_stream(std::move(stream)) {
    resourcecoding::ensureImageHandlers();
}

CZipCatalogue::~CZipCatalogue() = default;

void CZipCatalogue::readCatalogue() {
    if (m_catalogueRead) {
        return;
    }
    // Set before the attempt, so a failed one is not repeated: m_ok stays false and the list keeps
    // what was read.
    m_catalogueRead = true;
    if (!m_stream || !m_stream->IsOk()) {
        return;
    }
    // A damaged archive answers false and no entries, without a message box.
    wxLogNull quiet;
    while (wxZipEntry* entry = m_stream->GetNextEntry()) {
        // The size before the append is the index of the new entry. A repeated name overwrites the
        // index of the earlier entry, which then can be reached by its number only. GetNextEntry
        // hands over ownership, which m_entries takes.
        m_entryIndex[entry->GetInternalName()] = m_entries.size();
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
    // With a null stream the list stays empty, so this test also keeps the stream from being used.
    if (index >= m_entries.size()) {
        return false;
    }
    wxLogNull quiet;
    return m_stream->OpenEntry(*m_entries[index]);
}

const wxZipEntry* CZipCatalogue::findEntry(const wxString& entryName) {
    readCatalogue();
    // Names are brought to the form used as key in readCatalogue: "images\a.png" is looked up as
    // "images/a.png".
    const auto found = m_entryIndex.find(wxZipEntry::GetInternalName(entryName, wxPATH_DOS));
    return found != m_entryIndex.end() ? m_entries[found->second].get() : nullptr;
}

bool CZipCatalogue::openEntry(const wxString& entryName) {
    readCatalogue();
    const auto found = m_entryIndex.find(wxZipEntry::GetInternalName(entryName, wxPATH_DOS));
    return found != m_entryIndex.end() && openEntry(found->second);
}

// Only the name of the given entry counts, so where two entries share a name this opens the later
// one.
bool CZipCatalogue::openEntry(const wxZipEntry& entry) {
    return openEntry(entry.GetInternalName());
}

// The spelling must match one of the four after lowering: "A.JPG" is a JPEG, while "a.jpeg" and
// "a.ico" give wxBITMAP_TYPE_INVALID.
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

// With a limit of 100 x 100, a picture of 400 x 200 has aspect 2; 100 / 2 = 50 is within the
// height, so it becomes 100 x 50. One of 200 x 400 has aspect 0.5; 100 / 0.5 = 200 exceeds the
// height, so it becomes 50 x 100. Smaller pictures are enlarged in the same way: 50 x 25 also
// becomes 100 x 50.
wxSize CZipCatalogue::fitImageSize(const wxSize& imageSize, const wxSize& maximumSize) {
    const bool limitWidth = maximumSize.x >= 0;
    const bool limitHeight = maximumSize.y >= 0;
    // The tests of the picture's own extents also keep the divisions by its height and by the
    // aspect away from zero. A limit of 0 does count as a limit.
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

// The name only selects the decoder; the data come from the entry opened last, so openEntry has to
// succeed first.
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
    // A picture that has the right size already is not resampled, which would cost time and
    // sharpness.
    if (fitted != image.GetSize()) {
        image.Rescale(fitted.x, fitted.y, wxIMAGE_QUALITY_HIGH);
    }
    return image;
}

std::optional<std::vector<std::uint8_t>> CZipCatalogue::readEntry(
    const wxString& entryName, std::optional<std::size_t> limit) {
    if (!openEntry(entryName)) {
        return std::nullopt;
    }
    wxLogNull quiet;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[16384];
    while (!limit || bytes.size() < *limit) {
        // A limit of 20000 asks for 16384 bytes first and, if they all come, for 3616 next, so the
        // result never exceeds the limit.
        const std::size_t wanted =
            limit ? std::min(sizeof chunk, *limit - bytes.size()) : sizeof chunk;
        m_stream->Read(chunk, wanted);
        const std::size_t got = m_stream->LastRead();
        // Appended before the tests below, since the read that reaches the end can still deliver
        // bytes.
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got == 0 || m_stream->Eof() || !m_stream->IsOk()) {
            break;
        }
    }
    // A damaged entry fails its check at the end.
    if (m_stream->GetLastError() != wxSTREAM_EOF && m_stream->GetLastError() != wxSTREAM_NO_ERROR) {
        return std::nullopt;
    }
    // Fewer bytes than the limit are no failure here; a caller that needs an exact count compares
    // it, as readMemory does.
    return bytes;
}

wxString CZipCatalogue::resourceEntryName(wxXmlNode* parent, const wxString& name) {
    const wxXmlNode* element = resourcecoding::findResourceNode(parent, name);
    if (element == nullptr) {
        return wxString();
    }
    // GetAttribute gives an empty string for a missing attribute, so an element with neither
    // attribute looks to the callers like no element at all.
    wxString entry = element->GetAttribute(CZipResources::kNameAttribute);
    // The first module hosts named the entry in "entry".
    return entry.empty() ? element->GetAttribute(wxS("entry")) : entry;
}

wxRichTextBuffer* CZipCatalogue::readRichText(wxXmlNode* parent, const wxString& name) {
    const wxString entry = resourceEntryName(parent, name);
    const auto bytes = entry.empty() ? std::nullopt : readEntry(entry);
    if (!bytes) {
        return nullptr;
    }
    // Asked for only when a text is read and no factory was set, then kept for the texts that
    // follow.
    if (!m_richTextFactory) {
        m_richTextFactory = vanto::globalObject<CSkinManager>()->getRichTextFactory();
    }
    wxRichTextBuffer* buffer = resourcecoding::richTextFromBytes(*bytes, m_richTextFactory.get());
    if (buffer != nullptr) {
        buffer->Modify(true);
    }
    return buffer;
}

wxBitmap* CZipCatalogue::readImage(wxXmlNode* parent, const wxString& name,
                                   wxFileName* sourceFile) {
    const wxString entry = resourceEntryName(parent, name);
    // Returns before sourceFile is cleared, so a missing element leaves the caller's file name as
    // it was.
    if (entry.empty()) {
        return nullptr;
    }
    if (sourceFile != nullptr) {
        sourceFile->Clear();
    }
    // This lookup is separate from imageTypeForName, which answers invalid for the "ico" entries
    // that CZipResources writes.
    const int type = resourcecoding::bitmapTypeOfExtension(wxFileName(entry).GetExt());
    return type == wxBITMAP_TYPE_INVALID ? nullptr
                                         : readImageOfType(parent, name, type, sourceFile);
}

// The caller's type selects the decoder here, whatever the extension of the entry says.
wxBitmap* CZipCatalogue::readImageOfType(wxXmlNode* parent, const wxString& name, int bitmapType,
                                         wxFileName* sourceFile) {
    const wxString entry = resourceEntryName(parent, name);
    const auto bytes = entry.empty() ? std::nullopt : readEntry(entry);
    if (!bytes) {
        return nullptr;
    }
    if (sourceFile != nullptr) {
        sourceFile->Clear();
    }
    return resourcecoding::bitmapFromBytes(*bytes, bitmapType);
}

vanto::P<vanto::IMemoryBlock> CZipCatalogue::readMemory(wxXmlNode* parent, const wxString& name) {
    const wxXmlNode* element = resourcecoding::findResourceNode(parent, name);
    const wxString entry = resourceEntryName(parent, name);
    // A missing element gives an empty entry name too, so element is not null below this test.
    if (entry.empty()) {
        return nullptr;
    }
    // "size" counts the block's bytes; the entry itself tells how many there are, so a size
    // the entry does not hold gives no block instead of a buffer of that size.
    std::int64_t size = -1;
    try {
        // -1 stands for "no size given". A size that is no number raises CParseError and ends in
        // null instead.
        if (!wxutil::readXmlInt64Attribute(element, CZipResources::kSizeAttribute, size)) {
            size = -1;
        }
    } catch (const vanto::CParseError&) {
        return nullptr;
    }
    if (size == -1 && element->HasAttribute(wxS("entry"))) {
        // The first module hosts wrote no size: the whole entry is the block.
        const auto bytes = readEntry(entry);
        return bytes ? resourcecoding::memoryBlockOf(*bytes) : nullptr;
    }
    // Reached with -1 when the element has no "entry" attribute; that and a size of 0 give no
    // block.
    if (size <= 0 || size > std::numeric_limits<std::int32_t>::max()) {
        return nullptr;
    }
    // The size is also the read limit: for a size of 10, an entry of 20 bytes gives its first 10,
    // and one of 6 bytes fails the comparison and gives null.
    const auto bytes = readEntry(entry, static_cast<std::size_t>(size));
    if (!bytes || bytes->size() != static_cast<std::size_t>(size)) {
        return nullptr;
    }
    return resourcecoding::memoryBlockOf(*bytes);
}

wxString CZipCatalogue::getResourceType(wxXmlNode* node) {
    return node != nullptr ? node->GetAttribute(resourcecoding::kTypeAttribute) : wxString();
}

// The table belongs to this catalogue and is handed the catalogue as the store to read from.
vanto::P<IReusableResource> CZipCatalogue::readReusable(wxXmlNode* node, const wxString& type,
                                                        IReusableResource* fresh) {
    return m_reusables.read(node, type, fresh, *this);
}

}  // namespace graphics
