#pragma once
// Path texts of the main program: local paths told from other URI schemes, paths and "file:"
// URL texts, the Windows extended-length prefix, splitting, extensions and file-name
// cleaning. Paths here are POSIX paths; the Windows forms (drive letters, "\\server\share",
// "\\?\") that stored data may carry are handled as pure text. pathToFileUrl (a path as "file:"
// URL text) comes with kelvad/support/TextHelpers.h. Texts are UTF-16 (CString and the wide
// standard string), except where the name says Narrow (UTF-8). Any thread.

#include <functional>
#include <string>
#include <string_view>

#include "kelvad/support/TextHelpers.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"

// True for "file:" texts, drive paths, "\\" network paths and texts without a scheme; false
// for a text that holds a ":" elsewhere (another scheme, such as "shellid:" or "wpd:").
bool isLocalFilePath(const std::u16string& path);
// The path of a "file:" URL text (the scheme compared without case); any other text is
// returned unchanged. "file:///home/a" gives "/home/a" (a POSIX path keeps every character),
// "file:///C:/a" gives "C:\a", "file://server/a" gives "\\server\a".
std::u16string fileUrlToPath(const std::u16string& url);
// fileUrlToPath of a URL given as UTF-8 text.
std::u16string fileUrlObjectToPath(std::string_view utf8Url);
// The same rules on a UTF-8 URL text, with the result in UTF-8.
std::string fileUrlToPathNarrow(std::string_view url);
// A relative path resolved against the current folder ("." and ".." folded); texts that begin
// with "file://" or hold a ":" are returned unchanged; empty when there is no current folder.
std::u16string toAbsolutePath(const std::u16string& path);
// "\\?\" before drive paths and "\\?\UNC" before network paths of 240 characters or more;
// every other path unchanged.
std::u16string addLongPathPrefix(const std::u16string& path);
// The inverse of addLongPathPrefix.
std::u16string removeLongPathPrefix(const std::u16string& path);
// The folder up to and with the last "/" or "\", and the name after it; without a separator
// the folder is empty and the name the whole path.
void splitPath(const std::u16string& path, std::u16string& folder, std::u16string& name);
// The name's extension with its dot, empty without one.
std::u16string fileExtensionW(const std::u16string& path);
std::u16string fileExtension(const std::u16string& path);
// From the last "." of the whole text (folders included) to the end; empty without one.
std::u16string extensionFromLastDot(const std::u16string& text);
// Without its last character when that is "/" or "\".
std::u16string stripTrailingSeparator(const std::u16string& path);
// The path shortened with "..." in place of middle folders (then of the name's end) until it
// fits the width in pixels of the measure; unchanged for a width <= 0, when it fits, or when
// it is 260 characters or longer.
using TextWidthMeasure = std::function<int(const std::u16string&)>;
std::u16string compactPathToWidth(const std::u16string& path, int width,
                                  const TextWidthMeasure& measure);
// POSIX file systems have no short names: the path itself.
std::u16string shortPathName(const std::u16string& path);
// The name without characters below U+0020 and without * \ : ; ? / < > | ".
std::u16string removeInvalidFileNameChars(const std::u16string& name);
// The local path text of a URI (through the framework's path service).
std::u16string pathTextFromUri(const vanto::P<vanto::IURI>& uri);
