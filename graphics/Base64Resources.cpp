/*
 * Stores resources as base64 text in child elements of an XML node and reads them back. Writing
 * turns a rich text, picture or memory block into bytes and hands them to appendResource; reading
 * goes through decodeResource, whose bytes are then decoded by kind. Pictures bypass both when
 * m_useSourceFiles is set and a source file is usable, so the writing and the reading store need
 * the same setting. Shared resources go through m_reusables, which lives as long as the store and
 * is handed the store itself.
 */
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
#include <memory>
#include <new>

#include "graphics/Base64Coder.h"
#include "graphics/ResourceCoding.h"
#include "graphics/SkinManager.h"
#include "vanto/core/Exception.h"
#include "wxjng/JngImageHandler.h"

namespace graphics {

using namespace resourcecoding;

// The factory is fetched once, here; setRichTextFactory replaces it for this store alone.
CBase64Resources::CBase64Resources()
    : m_richTextFactory(vanto::globalObject<CSkinManager>()->getRichTextFactory()) {}

CBase64Resources::~CBase64Resources() = default;

void CBase64Resources::setRichTextFactory(const vanto::P<ICreateRichTextBufferFactory>& factory) {
    m_richTextFactory = factory;
}

int CBase64Resources::bitmapTypeOfExtension(const wxString& extension) {
    return resourcecoding::bitmapTypeOfExtension(extension);
}

wxXmlNode* CBase64Resources::findResourceNode(wxXmlNode* parent, const wxString& name) {
    return resourcecoding::findResourceNode(parent, name);
}

// The parent takes ownership of the new element through AddChild, so the returned pointer is only
// borrowed, for adding attributes. Zero bytes still give an element, but its text is empty and
// decodeResource reads it as no resource.
wxXmlNode* CBase64Resources::appendResource(wxXmlNode* parent, const wxString& name,
                                            const std::uint8_t* bytes, std::size_t count) {
    // The string has exactly the encoded size, as encodeBase64 writes no terminator: 4 bytes give
    // 6 characters.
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
    // The loop stops at the first child whose trimmed text is not empty; later text nodes are not
    // joined to it.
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
    try {
        const wxScopedCharBuffer characters = text.utf8_str();
        // The size is an upper bound that the decoder's result then cuts down. For "QUI=" it
        // reserves 3 bytes, the decoder drops the padding and writes 2, and the resize leaves
        // those 2.
        std::vector<std::uint8_t> bytes(base64DecodedLength(characters.length()));
        const std::optional<std::size_t> length =
            decodeBase64(characters.data(), characters.length(), bytes.data());
        if (!length) {
            return std::nullopt;
        }
        bytes.resize(*length);
        return bytes;
    } catch (const std::bad_alloc&) {
        // A text too large for the memory at hand reads like a missing resource instead of ending
        // the whole read.
        return std::nullopt;
    }
}

void CBase64Resources::writeRichText(wxXmlNode* parent, const wxString& name,
                                     wxRichTextBuffer* buffer) {
    if (parent == nullptr) {
        return;
    }
    // When the buffer yields no bytes, no element is written, and the reader later finds the
    // resource missing.
    if (const auto bytes = richTextBytes(buffer)) {
        appendResource(parent, name, bytes->data(), bytes->size());
    }
}

void CBase64Resources::writeImage(wxXmlNode* parent, const wxString& name, const wxBitmap* bitmap,
                                  const wxFileName* sourceFile) {
    // This test comes first because a picture with an existing source file needs no element at
    // all: the reading side loads it from the file name it is given.
    if (m_useSourceFiles && sourceFile != nullptr && sourceFile->IsOk() &&
        sourceFile->FileExists()) {
        return;
    }
    if (parent == nullptr || bitmap == nullptr) {
        return;
    }
    wxString extension;
    // encodeImage chooses the format and reports it in extension. The attribute has to record it,
    // since readImage picks the decoder from it and gives null without it.
    if (const auto bytes = encodeImage(*bitmap, false, extension)) {
        wxXmlNode* element = appendResource(parent, name, bytes->data(), bytes->size());
        element->AddAttribute(kExtensionAttribute, extension);
    }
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
    m_reusables.write(node, type, resource, *this);
}

// Gives a new bitmap that the caller owns, or null when the file cannot be loaded.
wxBitmap* CBase64Resources::loadSourceFile(const wxFileName& sourceFile) const {
    // Silences wx's own log messages until the function returns, so that a failed load shows only
    // as null.
    wxLogNull quiet;
    // Has to precede LoadFile, which with wxBITMAP_TYPE_ANY can only choose among the handlers
    // already registered.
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
    // A usable source file name decides the matter: if that file fails to load, the result is null
    // and embedded data is not tried.
    if (m_useSourceFiles && sourceFile != nullptr && sourceFile->IsOk()) {
        return loadSourceFile(*sourceFile);
    }
    const wxXmlNode* element = findResourceNode(parent, name);
    if (element == nullptr) {
        return nullptr;
    }
    // A missing or unknown extension ends the read here; readImageOfType serves callers that know
    // the type from elsewhere and ignores the attribute.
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
    wxBitmap* bitmap = bitmapFromBytes(*bytes, bitmapType);
    // The picture came from embedded data, so the caller's file name no longer describes it and is
    // cleared, even if the bytes did not decode to a bitmap. When the resource itself is missing,
    // the early return leaves the name as it was.
    if (sourceFile != nullptr) {
        sourceFile->Clear();
    }
    return bitmap;
}

wxRichTextBuffer* CBase64Resources::readRichText(wxXmlNode* parent, const wxString& name) {
    const std::optional<std::vector<std::uint8_t>> bytes = decodeResource(parent, name);
    return bytes ? richTextFromBytes(*bytes, m_richTextFactory.get()) : nullptr;
}

vanto::P<vanto::IMemoryBlock> CBase64Resources::readMemory(wxXmlNode* parent,
                                                           const wxString& name) {
    const std::optional<std::vector<std::uint8_t>> bytes = decodeResource(parent, name);
    return bytes ? memoryBlockOf(*bytes) : nullptr;
}

wxString CBase64Resources::getResourceType(wxXmlNode* node) {
    return node != nullptr ? node->GetAttribute(kTypeAttribute) : wxString();
}

vanto::P<IReusableResource> CBase64Resources::readReusable(wxXmlNode* node, const wxString& type,
                                                           IReusableResource* fresh) {
    return m_reusables.read(node, type, fresh, *this);
}

}  // namespace graphics
