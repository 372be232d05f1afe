#pragma once
// The locator texts the engine reads: "file://" locators of local files and folders, and
// "embobj:" locators of files inside a file system embedded in a disc, track or image file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorx::engine {

// The local path of a "file://" locator (host empty or "localhost"; the path percent-decoded:
// "%23" gives '#', "%5c" '\'), or of a text that is an absolute path already. None for any
// other text, for a bad escape and for a decoded 0 byte.
std::optional<std::string> localPathOf(std::string_view text);

// "file://" and the path with '%', '?', '#', '\' and the characters a locator cannot carry
// percent-encoded ('/' kept): the locator of a local absolute path.
std::string fileLocatorOf(std::string_view path);

// The parts of "embobj:" + object + "#fs@" + byte offset + ":/" + tree + "/" + path.
struct EmbeddedLocator {
    // The locator text of the disc, track or image file (a "file://" locator or a path).
    std::string object;
    int64_t offset = 0;
    // The tree: "joliet", "udf" or else "iso9660".
    bool joliet = false;
    bool udf = false;
    // The path inside the tree, without its leading "/"; a directory's ends in "/", a
    // pattern's in "*.*" (the pattern itself is cut off, see below).
    std::string path;
    // The text ended in "*.*": path names the directory to list.
    bool pattern = false;
};

// None for a text that is not such a locator (no "embobj:", no "#fs@" followed by a decimal
// offset and ":/", an unknown tree, a negative offset or one that does not fit 64 bits).
std::optional<EmbeddedLocator> parseEmbeddedLocator(std::string_view text);

// "embobj:" + object + "#fs@" + offset + ":/": the base of every locator of that file system.
std::string embeddedBaseOf(std::string_view object, int64_t offset);

}  // namespace vorx::engine
