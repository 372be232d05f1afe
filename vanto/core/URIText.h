#pragma once

// Internal text operations of the URI classes, on UTF-16 buffers.

#include <cstdint>
#include <string>
#include <string_view>

#include "vanto/core/String.h"
#include "vanto/core/URI.h"

namespace vanto::uri_detail {

// Characters that stay unescaped in each component, besides letters, digits and the marks.
inline constexpr std::u16string_view kUserInfoAllowed = u";:,&=+$";
inline constexpr std::u16string_view kPathAllowed = u";:,/@&=+$";
inline constexpr std::u16string_view kQueryAllowed = u";:,/?@&=+$";

// Escaping and decoding (see CURI::escape and CURI::unescape).
std::u16string escape(std::u16string_view text, std::u16string_view allowed);
std::u16string unescape(std::u16string_view text, char32_t lowerBound);
std::u16string escapeNonASCII(std::u16string_view text);
void appendUTF8Escapes(std::u16string& out, char32_t codePoint);

Text escaped(const Text& text, std::u16string_view allowed);
Text decoded(const Text& text);

// Equal code points, each pair folded to lower case where it differs.
bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b);

Text textOf(const String& text);
String stringOf(const Text& text);
String makeString(std::u16string_view text);

// Removes the "." and ".." segments of a path that can be resolved.
std::u16string normalisePath(std::u16string path);

// The path parts (file name, name, extension, folder) split from the escaped path, escaped
// and decoded.
void splitPath(Fields& fields);
// User info, host, port text and port from the escaped authority. A port text that is not a
// port number drops user info, host and port text.
void parseAuthority(Fields& fields);
// Stores an escaped path; an empty path of a hierarchical URI is absent.
void setEscapedPath(Fields& fields, std::u16string path);
// The escaped scheme-specific part from authority, path, query and fragment.
void rebuildSchemeSpecificPart(Fields& fields);
// Every decoded field from its escaped field, then the path parts. The decoded path of a
// hierarchical URI is normalised when normalise is set.
void computeDecoded(Fields& fields, bool normalise);

// The port number of a port text: an unsigned decimal number that fits the port. Raises
// CParseError otherwise.
std::int32_t parsePort(const std::u16string& portText);

}  // namespace vanto::uri_detail
