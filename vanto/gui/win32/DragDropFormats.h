#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <wx/dataobj.h>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

// The formats in which framework data crosses wx drag and drop, shared by the two data-object
// adapters:
// - the file list: "text/uri-list" (wxDF_FILENAME), one URI per line, each line ending in
//   CR LF;
// - a single URL: "UniformResourceLocatorW", the URI in UTF-16 with a terminating zero unit;
// - an object of this program: "vanto.objectPtr:contentType=C&format=F" (C and F escaped
//   fully), an 8-byte block of the writing process's id and a token (32 bits each, little
//   endian). The token names the object only inside this process and only while the data
//   object that handed it out lives; no reference travels with it.
namespace vanto::win32 {

inline constexpr const char* kObjectFormatPrefix = "vanto.objectPtr:";
inline constexpr const char* kUrlFormatName = "UniformResourceLocatorW";
inline constexpr std::size_t kObjectBlockSize = 8;

wxDataFormat fileListFormat();
wxDataFormat urlFormat();
bool isFileListFormat(const wxDataFormat& format);

// The registered name of the object format for a content type and format name.
String objectFormatName(const String& contentType, const String& format);
// The content type and format name of an object format's name; none for any other name.
struct SObjectFormat {
    String contentType;
    String format;
};
std::optional<SObjectFormat> parseObjectFormatName(const std::string& name);

// The tokens handed out for objects: issue keeps the object alive until revoke.
std::uint32_t issueObjectToken(IBase* object);
void revokeObjectToken(std::uint32_t token);
// The object of a block written by this process for a live token; empty otherwise.
P<IBase> objectOfBlock(const std::uint8_t* block, std::size_t size);
std::vector<std::uint8_t> objectBlock(std::uint32_t token);

std::vector<std::uint8_t> uriListBlock(const std::vector<String>& uris);
// The URIs of a uri-list block (comment lines and empty lines left out).
std::vector<String> parseUriList(const std::uint8_t* block, std::size_t size);
std::vector<std::uint8_t> urlBlock(const String& uri);
// The text of a URL block up to its zero unit.
String parseUrlBlock(const std::uint8_t* block, std::size_t size);

}  // namespace vanto::win32
