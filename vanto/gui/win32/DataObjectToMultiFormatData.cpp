#include "vanto/gui/win32/DataObjectToMultiFormatData.h"

#include <cstdint>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/DragDropFormats.h"

namespace vanto::win32 {

namespace {

// A URI of a file list as the framework names it: a local file by its file URI, any other
// URI as it stands. Empty when it cannot be read.
String normalisedUri(const String& text) {
    try {
        P<IURI> uri;
        newURIFromString(uri, text);
        if (!uri->isScheme("file")) {
            return text;
        }
        const String path = nativePathOfURI(*uri, false);
        return path.isEmpty() ? String() : uriOfNativePath(path)->toString();
    } catch (const CException&) {
        return String();
    }
}

}  // namespace

CDataObjectToMultiFormatData::CDataObjectToMultiFormatData(const wxDataObject& data) {
    const std::size_t count = data.GetFormatCount(wxDataObject::Get);
    std::vector<wxDataFormat> formats(count);
    data.GetAllFormats(formats.data(), wxDataObject::Get);
    for (const wxDataFormat& format : formats) {
        const std::size_t size = data.GetDataSize(format);
        // Room for the block and zeros behind it, so that a text always ends.
        std::vector<std::uint8_t> block(size + 10, 0);
        if (size == 0 || !data.GetDataHere(format, block.data())) {
            continue;
        }
        const std::string name = format.GetId().ToStdString(wxConvUTF8);
        if (const auto object = parseObjectFormatName(name)) {
            if (const P<IBase> target = objectOfBlock(block.data(), size)) {
                addFormat(object->contentType, object->format, target.get());
            }
        } else if (isFileListFormat(format)) {
            std::vector<String> uris;
            for (const String& text : parseUriList(block.data(), size)) {
                if (const String uri = normalisedUri(text); !uri.isEmpty()) {
                    uris.push_back(uri);
                }
            }
            addFormat("multipleURIs", "stringEnum", newStringEnum(uris).get());
            if (uris.size() == 1) {
                addFormat("multipleURIs", "string", uris.front().get());
            }
        } else if (name == kUrlFormatName) {
            addFormat("uri", "string", parseUrlBlock(block.data(), size).get());
        } else if (name == kNetscapeUrlFormatName) {
            addFormat("uri", "string", parseNetscapeUrlBlock(block.data(), size).get());
        }
    }
}

}  // namespace vanto::win32
