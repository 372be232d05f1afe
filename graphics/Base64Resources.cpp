#include "graphics/Base64Resources.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextxml.h>
#include <wx/xml/xml.h>

#include <cstring>
#include <exception>
#include <limits>

#include "graphics/Base64Coder.h"
#include "graphics/SkinManager.h"
#include "vanto/core/Exception.h"
#include "wxjng/JngImageHandler.h"

namespace graphics {

namespace {

const wxString kExtensionAttribute = wxS("extension");
const wxString kUniqueAttribute = wxS("unique");
const wxString kTypeAttribute = wxS("type");

// The wx handlers of the picture types the store writes and reads; added once, when missing.
void ensureImageHandlers() {
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) {
        wxImage::AddHandler(new wxJPEGHandler);
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxjng::registerJngImageHandler();
}

std::vector<std::uint8_t> streamBytes(const wxMemoryOutputStream& stream) {
    const wxStreamBuffer* buffer = stream.GetOutputStreamBuffer();
    const auto* start = static_cast<const std::uint8_t*>(buffer->GetBufferStart());
    return {start, start + stream.GetLength()};
}

// A picture from a memory stream; null when it does not load. Decoders report damaged data
// through wx's log or, for JNG, as framework errors: neither reaches the user here.
wxBitmap* bitmapFromStream(wxInputStream& stream, wxBitmapType type) {
    wxLogNull quiet;
    wxImage image;
    try {
        if (!image.LoadFile(stream, type, -1) || !image.IsOk()) {
            return nullptr;
        }
    } catch (const std::exception&) {
        return nullptr;
    }
    return new wxBitmap(image);
}

}  // namespace

CBase64Resources::CBase64Resources()
    : m_richTextFactory(vanto::globalObject<CSkinManager>()->getRichTextFactory()) {}

CBase64Resources::~CBase64Resources() = default;

void CBase64Resources::setRichTextFactory(const vanto::P<ICreateRichTextBufferFactory>& factory) {
    m_richTextFactory = factory;
}

int CBase64Resources::bitmapTypeOfExtension(const wxString& extension) {
    if (extension.IsSameAs(wxS("bmp"), false)) {
        return wxBITMAP_TYPE_BMP;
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

wxXmlNode* CBase64Resources::findResourceNode(wxXmlNode* parent, const wxString& name) {
    if (parent == nullptr) {
        return nullptr;
    }
    for (wxXmlNode* child = parent->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName().IsSameAs(name, false)) {
            return child;
        }
    }
    return nullptr;
}

wxXmlNode* CBase64Resources::appendResource(wxXmlNode* parent, const wxString& name,
                                            const std::uint8_t* bytes, std::size_t count) {
    std::string text(base64EncodedLength(count), '\0');
    encodeBase64(bytes, count, text.data());
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    element->AddChild(new wxXmlNode(wxXML_CDATA_SECTION_NODE, wxS("base64"),
                                    wxString::FromAscii(text.data(), text.size())));
    parent->AddChild(element);
    return element;
}

std::optional<std::vector<std::uint8_t>> CBase64Resources::decodeResource(wxXmlNode* parent,
                                                                          const wxString& name) {
    const wxXmlNode* element = findResourceNode(parent, name);
    if (element == nullptr) {
        return std::nullopt;
    }
    // The first text with content: a file laid out with indentation has blank text around the
    // CDATA section when its reader keeps whitespace.
    wxString text;
    for (const wxXmlNode* child = element->GetChildren(); child != nullptr && text.empty();
         child = child->GetNext()) {
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE) {
            text = child->GetContent();
            text.Trim(true);
            text.Trim(false);
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // Characters beyond ASCII become bytes of 0x80 and above, none of which is base64.
    const wxScopedCharBuffer characters = text.utf8_str();
    std::vector<std::uint8_t> bytes(base64DecodedLength(characters.length()));
    const std::optional<std::size_t> length =
        decodeBase64(characters.data(), characters.length(), bytes.data());
    if (!length) {
        return std::nullopt;
    }
    bytes.resize(*length);
    return bytes;
}

void CBase64Resources::writeRichText(wxXmlNode* parent, const wxString& name,
                                     wxRichTextBuffer* buffer) {
    if (parent == nullptr || buffer == nullptr) {
        return;
    }
    wxMemoryOutputStream stream;
    wxRichTextXMLHandler handler;
    if (!handler.SaveFile(buffer, stream)) {
        return;
    }
    const std::vector<std::uint8_t> bytes = streamBytes(stream);
    appendResource(parent, name, bytes.data(), bytes.size());
}

void CBase64Resources::writeImage(wxXmlNode* parent, const wxString& name, const wxBitmap* bitmap,
                                  const wxFileName* sourceFile) {
    if (m_useSourceFiles && sourceFile != nullptr && sourceFile->IsOk() &&
        sourceFile->FileExists()) {
        return;
    }
    if (parent == nullptr || bitmap == nullptr || !bitmap->IsOk()) {
        return;
    }
    ensureImageHandlers();
    wxImage image = bitmap->ConvertToImage();
    const bool transparent = image.HasMask() || image.HasAlpha();
    const int type = transparent ? wxjng::kJngBitmapType : wxBITMAP_TYPE_JPEG;
    wxMemoryOutputStream stream;
    {
        wxLogNull quiet;
        if (!image.SaveFile(stream, static_cast<wxBitmapType>(type))) {
            return;
        }
    }
    const std::vector<std::uint8_t> bytes = streamBytes(stream);
    wxXmlNode* element = appendResource(parent, name, bytes.data(), bytes.size());
    element->AddAttribute(kExtensionAttribute, transparent ? wxS("jng") : wxS("jpg"));
}

void CBase64Resources::writeMemory(wxXmlNode* parent, const wxString& name,
                                   const vanto::IMemoryBlock* buffer) {
    if (parent == nullptr || buffer == nullptr) {
        return;
    }
    appendResource(parent, name, buffer->getData(), static_cast<std::size_t>(buffer->getSize()));
}

void CBase64Resources::writeReusable(wxXmlNode* node, const wxString& type,
                                     IReusableResource* resource) {
    if (resource == nullptr || node == nullptr) {
        return;
    }
    const std::int64_t id = resource->getResourceId();
    wxString& known = m_writeTypes[id];
    if (!known.empty() && !known.IsSameAs(type, false)) {
        throw vanto::CException(u"Error adding unique resource. Type not equal", vanto::null);
    }
    node->AddAttribute(kUniqueAttribute, wxString::Format(wxS("%lld"), static_cast<long long>(id)));
    if (!type.empty()) {
        node->AddAttribute(kTypeAttribute, type);
    }
    if (known.empty()) {
        known = type;
        resource->writeXml(node, *this);
    }
}

wxBitmap* CBase64Resources::loadSourceFile(const wxFileName& sourceFile) const {
    wxLogNull quiet;
    ensureImageHandlers();
    wxImage image;
    try {
        if (!image.LoadFile(sourceFile.GetFullPath(), wxBITMAP_TYPE_ANY, -1) || !image.IsOk()) {
            return nullptr;
        }
    } catch (const std::exception&) {
        return nullptr;
    }
    return new wxBitmap(image);
}

wxBitmap* CBase64Resources::readImage(wxXmlNode* parent, const wxString& name,
                                      wxFileName* sourceFile) {
    if (m_useSourceFiles && sourceFile != nullptr && sourceFile->IsOk()) {
        return loadSourceFile(*sourceFile);
    }
    const wxXmlNode* element = findResourceNode(parent, name);
    if (element == nullptr) {
        return nullptr;
    }
    const int type = bitmapTypeOfExtension(element->GetAttribute(kExtensionAttribute));
    if (type == wxBITMAP_TYPE_INVALID) {
        return nullptr;
    }
    return readImageOfType(parent, name, type, sourceFile);
}

wxBitmap* CBase64Resources::readImageOfType(wxXmlNode* parent, const wxString& name, int bitmapType,
                                            wxFileName* sourceFile) {
    if (m_useSourceFiles && sourceFile != nullptr && sourceFile->IsOk()) {
        return loadSourceFile(*sourceFile);
    }
    const std::optional<std::vector<std::uint8_t>> bytes = decodeResource(parent, name);
    if (!bytes) {
        return nullptr;
    }
    ensureImageHandlers();
    wxMemoryInputStream stream(bytes->data(), bytes->size());
    wxBitmap* bitmap = bitmapFromStream(stream, static_cast<wxBitmapType>(bitmapType));
    if (sourceFile != nullptr) {
        sourceFile->Clear();
    }
    return bitmap;
}

wxRichTextBuffer* CBase64Resources::readRichText(wxXmlNode* parent, const wxString& name) {
    const std::optional<std::vector<std::uint8_t>> bytes = decodeResource(parent, name);
    if (!bytes || !m_richTextFactory) {
        return nullptr;
    }
    wxMemoryInputStream stream(bytes->data(), bytes->size());
    wxRichTextBuffer* buffer = m_richTextFactory->createBuffer(nullptr);
    wxRichTextXMLHandler handler;
    {
        wxLogNull quiet;
        handler.LoadFile(buffer, stream);
    }
    buffer->Invalidate(wxRICHTEXT_ALL);
    return buffer;
}

vanto::P<vanto::IMemoryBlock> CBase64Resources::readMemory(wxXmlNode* parent,
                                                           const wxString& name) {
    // Room for the bytes read plus the slack that callers append into without reallocating.
    constexpr std::size_t kSlack = 1024;
    const std::optional<std::vector<std::uint8_t>> bytes = decodeResource(parent, name);
    if (!bytes || bytes->size() > std::numeric_limits<std::int32_t>::max() - kSlack) {
        return nullptr;
    }
    const auto size = static_cast<std::int32_t>(bytes->size());
    vanto::P<vanto::IMemoryBlock> block;
    vanto::newMemoryBlock(0, block);
    block->setCapacity(size + static_cast<std::int32_t>(kSlack));
    std::memcpy(block->getData(), bytes->data(), bytes->size());
    block->setSize(size);
    return block;
}

wxString CBase64Resources::getResourceType(wxXmlNode* node) {
    return node != nullptr ? node->GetAttribute(kTypeAttribute) : wxString();
}

vanto::P<IReusableResource> CBase64Resources::readReusable(wxXmlNode* node, const wxString& type,
                                                           IReusableResource* fresh) {
    if (node == nullptr || fresh == nullptr) {
        return fresh;
    }
    long long id = -1;
    wxString unique;
    if (!node->GetAttribute(kUniqueAttribute, &unique) || !unique.ToLongLong(&id)) {
        id = -1;
    }
    if (id > 0) {
        const wxString known = m_readTypes[id];
        if (!known.empty() && !known.IsSameAs(type, false)) {
            throw vanto::CException(u"Error get reuseable resource. Type different", vanto::null);
        }
        if (const auto found = m_readObjects.find(id); found != m_readObjects.end()) {
            return found->second;
        }
        m_readObjects[id] = fresh;
        m_readTypes[id] = type;
    }
    fresh->readXml(node, *this);
    return fresh;
}

}  // namespace graphics
