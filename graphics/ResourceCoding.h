#pragma once
// What the resource stores share: the bytes of pictures, rich texts and memory blocks, the
// resource element of a name, and the bookkeeping of shared resources within one pass.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <wx/string.h>

#include "graphics/RichTextBufferFactory.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Ptr.h"

class wxBitmap;
class wxRichTextBuffer;
class wxXmlNode;

namespace graphics {

class IReusableResource;
class IResourceInputStore;
class IResourceOutputStore;

namespace resourcecoding {

// The attributes resource elements carry.
extern const wxString kExtensionAttribute;
extern const wxString kUniqueAttribute;
extern const wxString kTypeAttribute;

// The wx handlers of the picture types the stores write and read; added once, when missing.
void ensureImageHandlers();
// A picture from bytes of the type; null when it does not load (nothing is reported).
wxBitmap* bitmapFromBytes(const std::vector<std::uint8_t>& bytes, int bitmapType);
// The picture encoded: lossless PNG, else JNG with a mask or alpha and JPEG without; the
// extension ("png", "jng", "jpg") it is stored under. None when it cannot be encoded.
std::optional<std::vector<std::uint8_t>> encodeImage(const wxBitmap& bitmap, bool lossless,
                                                     wxString& extension);
// The picture in the format of the wx bitmap type; none when it cannot be encoded (an icon
// larger than 256 pixels a side, for one).
std::optional<std::vector<std::uint8_t>> encodeImageAs(const wxBitmap& bitmap, int bitmapType);
// The wx bitmap type that an extension names (bmp, ico, jng, jpg, png; case ignored);
// wxBITMAP_TYPE_INVALID for any other.
int bitmapTypeOfExtension(const wxString& extension);
// The rich text as XML bytes; none when it cannot be saved.
std::optional<std::vector<std::uint8_t>> richTextBytes(wxRichTextBuffer* buffer);
// A new buffer of the factory read from the bytes; null when they do not load.
wxRichTextBuffer* richTextFromBytes(const std::vector<std::uint8_t>& bytes,
                                    ICreateRichTextBufferFactory* factory);
// A memory block with the bytes (and room to append); null when they are too many.
vanto::P<vanto::IMemoryBlock> memoryBlockOf(const std::vector<std::uint8_t>& bytes);
// The first child element of parent whose name equals name without regard to case.
wxXmlNode* findResourceNode(wxXmlNode* parent, const wxString& name);

// The shared resources of one write or one read: written once, at their first reference,
// every referencing node carrying "unique" (the id) and "type"; read once per id. Id 0 marks a
// resource that is not shared: it is written in full at every reference and read anew. Any
// other id is shared, also one below 0 (older writers stored unsigned ids as signed numbers);
// a missing or malformed "unique" reads as not shared. A shared resource met again with
// another type raises vanto::CException.
class CReusableTable {
public:
    void write(wxXmlNode* node, const wxString& type, IReusableResource* resource,
               IResourceOutputStore& store);
    vanto::P<IReusableResource> read(wxXmlNode* node, const wxString& type,
                                     IReusableResource* fresh, IResourceInputStore& store);
    // Forgets what was written, so that the next document writes every shared resource in
    // full again.
    void forgetWritten() { m_writeTypes.clear(); }

private:
    struct SReadResource {
        wxString type;
        vanto::P<IReusableResource> object;
    };
    // Hashed: a document of many elements looks up every one of them.
    std::unordered_map<std::int64_t, SReadResource> m_read;
    std::unordered_map<std::int64_t, wxString> m_writeTypes;
};

}  // namespace resourcecoding
}  // namespace graphics
