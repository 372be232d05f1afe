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
// - the file list: "text/uri-list" (wxDF_FILENAME, RFC 2483), one file URI per line, each line
//   ending in CR LF;
// - a single URL: "text/x-moz-url", UTF-16 (little endian) of the address, LF and a title;
//   reading also takes "_NETSCAPE_URL", the same two lines in UTF-8;
// - an object of this program: "vanto.objectPtr:contentType=C&format=F" (C and F escaped
//   fully), a 12-byte block of the writing process's id (32 bits) and the object's address
//   (64 bits), little endian. An address is honoured only inside the process that wrote it and
//   only while a data object that handed it out lives (the record below); no reference travels
//   with it.
namespace vanto::win32 {

inline constexpr const char* kObjectFormatPrefix = "vanto.objectPtr:";
inline constexpr const char* kUrlFormatName = "text/x-moz-url";
inline constexpr const char* kNetscapeUrlFormatName = "_NETSCAPE_URL";
inline constexpr std::size_t kObjectBlockSize = 12;

wxDataFormat fileListFormat();
wxDataFormat urlFormat();
wxDataFormat netscapeUrlFormat();
bool isFileListFormat(const wxDataFormat& format);

// The registered name of the object format for a content type and format name.
String objectFormatName(const String& contentType, const String& format);
// The content type and format name of an object format's name; none for any other name.
struct SObjectFormat {
    String contentType;
    String format;
};
std::optional<SObjectFormat> parseObjectFormatName(const std::string& name);

// The record of the object addresses handed out by live data objects. recordObjectAddress
// keeps the object alive until forgetObjectAddress is called as often for its address; an
// address handed out twice stays recorded until both are forgotten. Thread-safe.
std::uint64_t recordObjectAddress(IBase* object);
void forgetObjectAddress(std::uint64_t address);
// The object of a block written by this process for a recorded address; empty otherwise.
P<IBase> objectOfBlock(const std::uint8_t* block, std::size_t size);
std::vector<std::uint8_t> objectBlock(std::uint64_t address);
// The same block as another process with the given id would write it.
std::vector<std::uint8_t> objectBlockOf(std::uint32_t processId, std::uint64_t address);

// A "text/uri-list" block: each URI with CR LF, non-ASCII characters percent-escaped (UTF-8).
std::vector<std::uint8_t> uriListBlock(const std::vector<String>& uris);
// The URIs of a uri-list block (comment lines and empty lines left out).
std::vector<String> parseUriList(const std::uint8_t* block, std::size_t size);
// A "text/x-moz-url" block; the title is the address itself when none is given.
std::vector<std::uint8_t> urlBlock(const String& uri, const String& title = String());
// The address of a "text/x-moz-url" block (UTF-16, up to its first LF or zero unit; a
// leading byte-order mark is skipped).
String parseUrlBlock(const std::uint8_t* block, std::size_t size);
// The address of a "_NETSCAPE_URL" block (UTF-8, up to its first line end or zero byte).
String parseNetscapeUrlBlock(const std::uint8_t* block, std::size_t size);

}  // namespace vanto::win32
