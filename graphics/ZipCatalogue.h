#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/zipstrm.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/ResourceCoding.h"
#include "graphics/ResourceStore.h"
#include "vanto/core/Object.h"

class wxBitmap;
class wxInputStream;

namespace graphics {

// The input store of module documents and the reader of animation archives: the list of a
// zip archive's entries, read on first use, opening one entry at a time, and decoding the
// opened entry as a picture of the kind its extension names ("bmp", "jng", "jpg" or "png", in
// any case), fitted into a maximum size. As a resource input store it reads what
// CZipResources wrote: the element's "name" names the archive entry ("entry" in files of the
// first module hosts), a memory element's "size" its byte count. Entry names are compared in
// the zip's internal form ("/" separators), exactly; of two entries of one name the later
// counts. It owns the zip stream it is made over; entries handed out live as long as the
// catalogue. GUI thread (wx image handlers); raises nothing but the shared-resource type
// error: missing, damaged or truncated entries answer false or null.
class CZipCatalogue : public vanto::CObject, public IResourceInputStore {
public:
    // Limit (-1, -1) or any negative extent: no fitting in that direction.
    static constexpr int kNoLimit = -1;

    explicit CZipCatalogue(std::unique_ptr<wxZipInputStream> stream);
    ~CZipCatalogue() override;

    // False when the archive's directory could not be read.
    bool isOk();
    std::size_t getEntryCount();
    // Null for an index past the end.
    const wxZipEntry* getEntry(std::size_t index);
    // Makes the entry at the index the one that reads and readImage use; false when there is
    // no such entry or it cannot be opened.
    bool openEntry(std::size_t index);
    // The entry of that name (backslashes read as "/"); null when there is none.
    const wxZipEntry* findEntry(const wxString& entryName);
    bool openEntry(const wxString& entryName);
    bool openEntry(const wxZipEntry& entry);
    // The opened entry's data.
    wxInputStream& getStream() { return *m_stream; }

    // Decodes the opened entry as the picture kind that entryName's extension names and fits
    // it into maximumSize (fitImageSize); a new bitmap, or null for another extension or data
    // that does not decode.
    std::unique_ptr<wxBitmap> readImage(const wxString& entryName, const wxSize& maximumSize);
    // The same as a picture; not ok where readImage gives null.
    wxImage readImageData(const wxString& entryName, const wxSize& maximumSize);

    // The wx bitmap type for a file name's extension (bmp, jng, jpg, png in any case; ico for
    // resource elements only);
    // wxBITMAP_TYPE_INVALID for any other.
    static int imageTypeForName(const wxString& entryName);
    // The size that keeps the picture's aspect ratio and fits the limit: aspect a = w / h;
    // when W / a > H the size is (a * H, H), else (W, W / a), each rounded half up. A negative
    // extent of the limit leaves that direction free; (-1, -1) keeps the size. Never below 1.
    static wxSize fitImageSize(const wxSize& imageSize, const wxSize& maximumSize);

    // The bytes of the entry of that name; none when there is none or it cannot be read. With
    // a limit, at most that many bytes are read.
    std::optional<std::vector<std::uint8_t>> readEntry(
        const wxString& entryName, std::optional<std::size_t> limit = std::nullopt);
    // The factory of the rich-text buffers read back (by default the skin manager's).
    void setRichTextFactory(const vanto::P<ICreateRichTextBufferFactory>& factory) {
        m_richTextFactory = factory;
    }

    // Input store.
    wxRichTextBuffer* readRichText(wxXmlNode* parent, const wxString& name) override;
    wxBitmap* readImage(wxXmlNode* parent, const wxString& name, wxFileName* sourceFile) override;
    wxBitmap* readImageOfType(wxXmlNode* parent, const wxString& name, int bitmapType,
                              wxFileName* sourceFile) override;
    vanto::P<vanto::IMemoryBlock> readMemory(wxXmlNode* parent, const wxString& name) override;
    wxString getResourceType(wxXmlNode* node) override;
    vanto::P<IReusableResource> readReusable(wxXmlNode* node, const wxString& type,
                                             IReusableResource* fresh) override;

private:
    void readCatalogue();
    // The entry name the element name under parent refers to; empty when there is none.
    static wxString resourceEntryName(wxXmlNode* parent, const wxString& name);

    std::unique_ptr<wxZipInputStream> m_stream;
    std::vector<std::unique_ptr<wxZipEntry>> m_entries;
    std::map<wxString, std::size_t> m_entryIndex;
    bool m_catalogueRead = false;
    bool m_ok = false;
    vanto::P<ICreateRichTextBufferFactory> m_richTextFactory;
    resourcecoding::CReusableTable m_reusables;
};

}  // namespace graphics
