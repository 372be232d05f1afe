#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/dataobj.h>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/MultiFormatData.h"

namespace vanto::win32 {

// Shows framework multi-format data to wx drag and drop (see DragDropFormats.h): a "uri"
// that is a file URI as a file list, any "uri" as a URL; a "multipleURIs" list of file URIs
// (or an empty one) as a file list, a list of one also as a URL; and every format as an
// object of this program. The offered formats are fixed at construction, which raises
// CCastError when a known format's object is not of its kind. It holds the data, and keeps
// the addresses of its objects recorded, until it is destroyed. The answers of a refusal: a
// format it does not offer has no formats listed and size 0, GetDataHere gives false and
// SetData is refused (false). GUI thread only.
class CMultiFormatDataToDataObject : public wxDataObject {
public:
    explicit CMultiFormatDataToDataObject(IMultiFormatData* data);
    ~CMultiFormatDataToDataObject() override;
    CMultiFormatDataToDataObject(const CMultiFormatDataToDataObject&) = delete;
    CMultiFormatDataToDataObject& operator=(const CMultiFormatDataToDataObject&) = delete;

    const P<IMultiFormatData>& getSource() const { return m_source; }

    // The block of a format; none when no format of that kind is offered.
    std::optional<std::vector<std::uint8_t>> getBlock(const wxDataFormat& format) const;

    wxDataFormat GetPreferredFormat(Direction dir = Get) const override;
    size_t GetFormatCount(Direction dir = Get) const override;
    void GetAllFormats(wxDataFormat* formats, Direction dir = Get) const override;
    size_t GetDataSize(const wxDataFormat& format) const override;
    bool GetDataHere(const wxDataFormat& format, void* buf) const override;
    bool SetData(const wxDataFormat& format, size_t len, const void* buf) override;

private:
    enum class EKind { kWindows, kObject };
    struct FormatAssoc {
        String contentType;
        String format;
        std::size_t offered;  // index into m_offered
        EKind kind;
        std::uint64_t address;  // of the object, recorded while this data object lives
    };

    void offer(const wxDataFormat& format, const String& contentType, const String& name,
               EKind kind);
    const FormatAssoc* findAssoc(const wxDataFormat& format) const;
    std::optional<std::vector<std::uint8_t>> fill(const FormatAssoc& assoc) const;

    P<IMultiFormatData> m_source;
    std::vector<wxDataFormat> m_offered;
    std::vector<FormatAssoc> m_assocs;
};

}  // namespace vanto::win32
