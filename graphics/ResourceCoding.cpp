/*
 * Converts pictures and rich text to and from bytes, and writes or reads resources that several
 * XML nodes may share. The picture functions register the wx image handlers themselves before they
 * use them, and failed conversions come back as an empty optional or nullptr. CReusableTable keeps
 * separate records for writing and reading: with a named type, the first node of a shared id
 * carries the body and later ones only refer to it. Reading therefore has to meet the nodes in the
 * order in which they were written.
 */
#include "graphics/ResourceCoding.h"

#include <cstring>
#include <exception>
#include <limits>
#include <memory>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextxml.h>
#include <wx/xml/xml.h>

#include "graphics/ReusableResource.h"
#include "vanto/core/Exception.h"
#include "wxjng/JngImageHandler.h"
#include "wxutil/XmlAttributes.h"

namespace graphics::resourcecoding {

// These names are part of the stored XML. A node whose id stands under another name than
// kUniqueAttribute would be read as an unshared resource.
const wxString kExtensionAttribute = wxS("extension");
const wxString kUniqueAttribute = wxS("unique");
const wxString kTypeAttribute = wxS("type");

namespace {

std::vector<std::uint8_t> streamBytes(const wxMemoryOutputStream& stream) {
    const wxStreamBuffer* buffer = stream.GetOutputStreamBuffer();
    // The bytes are copied out, so the result outlives the stream.
    const auto* start = static_cast<const std::uint8_t*>(buffer->GetBufferStart());
    return {start, start + stream.GetLength()};
}

}  // namespace

void ensureImageHandlers() {
    // Looking for a handler first makes repeated calls harmless for this list. wxImage takes
    // ownership of each handler added, so none is deleted here.
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) {
        wxImage::AddHandler(new wxJPEGHandler);
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr) {
        wxImage::AddHandler(new wxBMPHandler);
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_ICO) == nullptr) {
        wxImage::AddHandler(new wxICOHandler);
    }
    wxjng::registerJngImageHandler();
}

// Decoders report damaged data through wx's log or, for JNG, as framework errors: neither
// reaches the user here.
wxBitmap* bitmapFromBytes(const std::vector<std::uint8_t>& bytes, int bitmapType) {
    ensureImageHandlers();
    // The stream reads from the vector in place, so bytes must stay alive and unchanged until
    // loading is done.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxLogNull quiet;
    wxImage image;
    try {
        if (!image.LoadFile(stream, static_cast<wxBitmapType>(bitmapType), -1) || !image.IsOk()) {
            return nullptr;
        }
    } catch (const std::exception&) {
        return nullptr;
    }
    // The caller owns the new bitmap.
    return new wxBitmap(image);
}

std::optional<std::vector<std::uint8_t>> encodeImage(const wxBitmap& bitmap, bool lossless,
                                                     wxString& extension) {
    if (!bitmap.IsOk()) {
        return std::nullopt;
    }
    ensureImageHandlers();
    const wxImage image = bitmap.ConvertToImage();
    // JPEG cannot hold transparency, so a lossy picture with a mask or an alpha channel becomes
    // JNG and an opaque one JPEG. The extension is set before the encoding is tried and keeps its
    // value if that fails.
    const bool transparent = image.HasMask() || image.HasAlpha();
    int type = wxBITMAP_TYPE_PNG;
    extension = wxS("png");
    if (!lossless) {
        type = transparent ? wxjng::kJngBitmapType : wxBITMAP_TYPE_JPEG;
        extension = transparent ? wxS("jng") : wxS("jpg");
    }
    return encodeImageAs(bitmap, type);
}

std::optional<std::vector<std::uint8_t>> encodeImageAs(const wxBitmap& bitmap, int bitmapType) {
    if (!bitmap.IsOk()) {
        return std::nullopt;
    }
    ensureImageHandlers();
    wxImage image = bitmap.ConvertToImage();
    wxMemoryOutputStream stream;
    // Silences wx's log until the function returns; a failure shows only as the empty result.
    wxLogNull quiet;
    try {
        if (!image.SaveFile(stream, static_cast<wxBitmapType>(bitmapType))) {
            return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return streamBytes(stream);
}

// Case is ignored but a leading dot is not: "PNG" gives the PNG type, ".png" the invalid one. The
// extensions that encodeImage hands out are all known here.
int bitmapTypeOfExtension(const wxString& extension) {
    if (extension.IsSameAs(wxS("bmp"), false)) {
        return wxBITMAP_TYPE_BMP;
    }
    if (extension.IsSameAs(wxS("ico"), false)) {
        return wxBITMAP_TYPE_ICO;
    }
    if (extension.IsSameAs(wxS("jng"), false)) {
        return wxjng::kJngBitmapType;
    }
    if (extension.IsSameAs(wxS("jpg"), false)) {
        return wxBITMAP_TYPE_JPEG;
    }
    if (extension.IsSameAs(wxS("png"), false)) {
        return wxBITMAP_TYPE_PNG;
    }
    return wxBITMAP_TYPE_INVALID;
}

std::optional<std::vector<std::uint8_t>> richTextBytes(wxRichTextBuffer* buffer) {
    if (buffer == nullptr) {
        return std::nullopt;
    }
    wxMemoryOutputStream stream;
    wxRichTextXMLHandler handler;
    if (!handler.SaveFile(buffer, stream)) {
        return std::nullopt;
    }
    return streamBytes(stream);
}

wxRichTextBuffer* richTextFromBytes(const std::vector<std::uint8_t>& bytes,
                                    ICreateRichTextBufferFactory* factory) {
    if (factory == nullptr) {
        return nullptr;
    }
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    // Held by a smart pointer so that a failed load frees the buffer; on success ownership passes
    // to the caller.
    std::unique_ptr<wxRichTextBuffer> buffer(factory->createBuffer(nullptr));
    wxRichTextXMLHandler handler;
    {
        wxLogNull quiet;
        if (!handler.LoadFile(buffer.get(), stream)) {
            return nullptr;
        }
    }
    // Marks the whole content as needing layout, since only its text and attributes were loaded.
    buffer->Invalidate(wxRICHTEXT_ALL);
    return buffer.release();
}

vanto::P<vanto::IMemoryBlock> memoryBlockOf(const std::vector<std::uint8_t>& bytes) {
    // Room for the bytes read plus the slack that callers append into without reallocating.
    constexpr std::size_t kSlack = 1024;
    // Keeps the size plus the slack within 32 bits: the largest input accepted is 2147483647 -
    // 1024 = 2147482623 bytes.
    if (bytes.size() > std::numeric_limits<std::int32_t>::max() - kSlack) {
        return nullptr;
    }
    const auto size = static_cast<std::int32_t>(bytes.size());
    vanto::P<vanto::IMemoryBlock> block;
    vanto::newMemoryBlock(0, block);
    // Capacity comes first so that the copy has room, and the size is set once the data is in
    // place: 100 bytes give a capacity of 1124 and a size of 100.
    block->setCapacity(size + static_cast<std::int32_t>(kSlack));
    if (size > 0) {
        std::memcpy(block->getData(), bytes.data(), bytes.size());
    }
    block->setSize(size);
    return block;
}

wxXmlNode* findResourceNode(wxXmlNode* parent, const wxString& name) {
    if (parent == nullptr) {
        return nullptr;
    }
    // Looks at direct children only and takes the first match; text and comment nodes are passed
    // over, and case is ignored.
    for (wxXmlNode* child = parent->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName().IsSameAs(name, false)) {
            return child;
        }
    }
    return nullptr;
}

namespace {

// The id a node shares; none when "unique" is missing, malformed or 0.
std::optional<std::int64_t> sharedResourceIdOf(const wxXmlNode* node) {
    std::int64_t id = 0;
    try {
        if (!wxutil::readXmlInt64Attribute(node, kUniqueAttribute, id)) {
            return std::nullopt;
        }
    } catch (const vanto::CParseError&) {
        // A malformed id does not stop the reading: the node is then treated as holding a resource
        // of its own.
        return std::nullopt;
    }
    return id != 0 ? std::optional<std::int64_t>(id) : std::nullopt;
}

}  // namespace

void CReusableTable::write(wxXmlNode* node, const wxString& type, IReusableResource* resource,
                           IResourceOutputStore& store) {
    if (resource == nullptr || node == nullptr) {
        return;
    }
    const std::int64_t id = resource->getResourceId();
    // Id 0 means not shared: the body is written at every use and nothing is recorded.
    if (id == 0) {
        wxutil::setXmlInt64Attribute(node, kUniqueAttribute, id);
        if (!type.empty()) {
            wxutil::setXmlStringAttribute(node, kTypeAttribute, type);
        }
        resource->writeXml(node, store);
        return;
    }
    // An empty entry means that no type is recorded for this id yet. If id 7 was written as "a", a
    // later "A" is accepted and "b" throws before the node is touched.
    wxString& known = m_writeTypes[id];
    if (!known.empty() && !known.IsSameAs(type, false)) {
        throw vanto::CException(u"Error adding unique resource. Type not equal", vanto::null);
    }
    wxutil::setXmlInt64Attribute(node, kUniqueAttribute, id);
    if (!type.empty()) {
        wxutil::setXmlStringAttribute(node, kTypeAttribute, type);
    }
    if (known.empty()) {
        // Recorded before the body is written, so that if writeXml comes back to this table with
        // the same id and type, it adds a reference instead of the body again.
        known = type;
        resource->writeXml(node, store);
    }
}

vanto::P<IReusableResource> CReusableTable::read(wxXmlNode* node, const wxString& type,
                                                 IReusableResource* fresh,
                                                 IResourceInputStore& store) {
    if (node == nullptr || fresh == nullptr) {
        return fresh;
    }
    if (const std::optional<std::int64_t> id = sharedResourceIdOf(node)) {
        // Looks up and reserves the id in one step; added tells whether this is its first node.
        const auto [entry, added] = m_read.try_emplace(*id);
        if (!added) {
            if (!entry->second.type.empty() && !entry->second.type.IsSameAs(type, false)) {
                throw vanto::CException(u"Error get reuseable resource. Type different",
                                        vanto::null);
            }
            // Later nodes yield the object of the first one and fresh stays unread, so callers
            // must go on with the returned object.
            return entry->second.object;
        }
        entry->second.type = type;
        // Registered before readXml runs, so a nested node with the same id gets this object,
        // though it may be only partly read by then.
        entry->second.object = fresh;
    }
    fresh->readXml(node, store);
    return fresh;
}

}  // namespace graphics::resourcecoding
