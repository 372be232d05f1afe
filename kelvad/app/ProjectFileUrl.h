#pragma once
// Project files as the engine addresses them: local paths turned into percent-encoded "file://"
// addresses and back.

#include <optional>
#include <string>
#include <string_view>

// The engine address of a project file. An absolute local path becomes "file://" and the path
// with every character an address cannot carry percent-encoded ("#", "%", "?", blanks and
// non-ASCII bytes among them); a relative path is taken from the current folder first. Stored
// Windows forms keep their meaning: a drive path "C:\a\b" gives "file:///C:/a/b", a network
// path "\\server\share\p" gives "file://server/share/p". A text that already is an address
// (a scheme of two or more letters and ":") is returned unchanged.
std::string projectPathToUrl(std::string_view path);

// The local path of a "file://" address (escapes decoded), or of an absolute path; none for
// another scheme or a malformed address.
std::optional<std::string> projectUrlToPath(std::string_view url);

// The file-name extension of a path: from its last "." (inclusive) when that dot is in the
// last path element; empty without one.
std::string projectFileExtension(std::string_view path);
