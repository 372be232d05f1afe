#pragma once
// What the media synchronisation's tests share: URIs from texts and local paths, and XML value
// stores read back from the text the configuration wrote.

#include <filesystem>
#include <string>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/URI.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/XmlValueStore.h"

namespace MediaSync::test {

inline vanto::P<vanto::IURI> uri(const std::string& text) {
    return vanto::newObject<vanto::CURI>(vanto::String::fromUTF8Bytes(text));
}

inline vanto::P<vanto::IURI> uriOf(const std::filesystem::path& path, bool folder = false) {
    std::string text = path.string();
    if (folder && !text.ends_with('/')) {
        text += '/';
    }
    return vanto::globalObject<vanto::IPathes>()->pathToUri(vanto::String::fromUTF8Bytes(text));
}

inline std::string text(const vanto::String& value) {
    return value.isNull() ? "<null>" : value.toStdString();
}

inline std::string text(const vanto::P<vanto::IURI>& value) {
    return value ? value->toString().toStdString() : "<none>";
}

// A memory stream holding the bytes, at position 0.
inline vanto::P<vanto::CMemoryIOStream> streamOf(const std::string& bytes) {
    const auto stream = vanto::newObject<vanto::CMemoryIOStream>();
    if (!bytes.empty()) {
        stream->write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    stream->seek(0);
    return stream;
}

inline std::string bytesOf(vanto::CMemoryIOStream& stream) {
    std::string bytes(static_cast<std::size_t>(stream.getSize()), '\0');
    stream.seek(0);
    if (!bytes.empty()) {
        stream.readFully(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    return bytes;
}

// An XML store over the document, read in the current layout (values as child elements).
inline vanto::P<vanto::CXmlValueStore> storeOf(const std::string& xml) {
    const auto store =
        vanto::newObject<vanto::CXmlValueStore>(vanto::P<vanto::IInStream>(streamOf(xml)));
    store->setValuesAsAttributes(false);
    return store;
}

}  // namespace MediaSync::test
