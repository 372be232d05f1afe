#pragma once

#include <wx/dataobj.h>

#include "vanto/gui/MultiFormatData.h"

namespace vanto::win32 {

// Reads data that wx drag and drop delivers into framework multi-format data, once, at
// construction (see DragDropFormats.h), in the order the data lists its formats: a file list
// becomes "multipleURIs" with "stringEnum" (and "string" for a list of one), a URL "uri" with
// "string", and an object of this program its own content type and format, when this
// process recorded its address for a data object that still lives. The first format read
// decides the content type; formats it cannot read are left out, so unreadable data gives
// empty data. GUI thread only.
class CDataObjectToMultiFormatData : public CMultiFormatData {
public:
    explicit CDataObjectToMultiFormatData(const wxDataObject& data);
};

}  // namespace vanto::win32
