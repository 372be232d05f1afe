/*
 * Converts between URIs and POSIX paths, tests paths and file names, and swaps environment
 * variables in texts for their values and back. The string work is done on UTF-16 copies, with
 * UTF-8 used only towards the system calls and the environment. Both directions of the environment
 * conversion look variables up through environmentValue and pass their result through checkFits.
 * No state is kept between calls, but a change of the environment changes later results.
 */
#include "vanto/win32/Pathes.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"

namespace vanto {

void TGlobalObjectCreator<IPathes>::create(P<IPathes>& out) {
    out = newObject<win32::CPathes>();
}

namespace win32 {
namespace {

constexpr std::u16string_view kForbiddenInFileNames = u"\"*/:<>?\\|";

// The environment variables whose folders unexpandEnvironmentStrings puts back.
constexpr std::array<const char*, 6> kFolderVariables = {
    "HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
    "XDG_CACHE_HOME", "XDG_STATE_HOME",  "XDG_RUNTIME_DIR",
};

// A copy of the characters (String of a char16_t pointer would only refer to them).
String textOf(const std::u16string& text) {
    return String(text.data(), static_cast<std::int32_t>(text.size()));
}

// The value of an environment variable as UTF-16; false when it is not defined.
bool environmentValue(const std::u16string& name, std::u16string& value) {
    const std::string utf8Name = textOf(name).toStdString();
    // An environment entry has the form NAME=value, so an empty name or one with "=" cannot be
    // looked up. The empty name comes from "%%" in a text, which therefore stays as it is.
    if (utf8Name.empty() || utf8Name.find('=') != std::string::npos) {
        return false;
    }
    const char* raw = std::getenv(utf8Name.c_str());
    if (raw == nullptr) {
        return false;
    }
    // A variable that is defined but empty counts as found, so its "%NAME%" expands to nothing.
    value = String::fromUTF8Bytes(raw).toStdU16String();
    return true;
}

// Folds A to Z only, independent of the locale; other characters are compared as they are.
char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool sameScheme(const IURI& a, const IURI& b) {
    if (a.hasScheme() != b.hasScheme()) {
        return false;
    }
    const std::u16string x = a.getScheme().toStdU16String();
    const std::u16string y = b.getScheme().toStdU16String();
    if (x.size() != y.size()) {
        return false;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (asciiLower(x[i]) != asciiLower(y[i])) {
            return false;
        }
    }
    return true;
}

// With a buffer of 32000, a result of 31999 characters passes and one of 32000 raises the error.
void checkFits(const std::u16string& result, const char* message) {
    // The buffer keeps one place for the terminating zero.
    if (result.size() >= static_cast<std::size_t>(CPathes::kEnvironmentBufferSize)) {
        throw CError(String(message));
    }
}

}  // namespace

String CPathes::uriToPath(const IURI& uri, bool keepNonFileUris) {
    // An empty URI goes on to the path conversion; any other that is not a local file ends here,
    // as its own text or as null.
    if (!uri.isEmpty() && !isLocalFileURI(uri)) {
        return keepNonFileUris ? uri.toString() : String(null);
    }
    return nativePathOfURI(uri, keepNonFileUris);
}

P<IURI> CPathes::pathToUri(const String& path) {
    return uriOfNativePath(path);
}

bool CPathes::isRelativePath(const String& path) {
    return !path.toStdU16String().starts_with(u'/');
}

String CPathes::getPathSeparator() {
    return String("/");
}

bool CPathes::fileExists(const IURI& uri) {
    const String path = uriToPath(uri, false);
    if (path.isNull() || path.isEmpty()) {
        return false;
    }
    struct stat info {};
    // Only folders are excluded, so a device or a socket counts as existing too. A link whose
    // target is missing makes stat fail and gives false.
    return ::stat(path.toStdString().c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool CPathes::checkFileName(const String& name, String& offenders) {
    // Offenders already in the caller's string are kept and the new ones follow: "x" and the name
    // "a*b?" give "x, *, ?". A character that occurs twice is listed twice.
    std::u16string found = offenders.isNull() ? std::u16string() : offenders.toStdU16String();
    bool valid = true;
    for (const char16_t c : name.toStdU16String()) {
        if (kForbiddenInFileNames.find(c) == std::u16string_view::npos) {
            continue;
        }
        valid = false;
        if (!found.empty()) {
            found += u", ";
        }
        found += c;
    }
    // A valid name leaves the caller's string untouched, null included.
    if (!valid) {
        offenders = textOf(found);
    }
    return valid;
}

bool CPathes::isSameOrInside(const IURI& uri, const IURI& other) {
    // Parsing the text again gives the normal form of the path.
    const CURI a(uri.toString());
    const CURI b(other.toString());
    if (!sameScheme(a, b) || !a.isHierarchical() || !b.isHierarchical()) {
        return false;
    }
    const std::u16string path = a.getPath().toStdU16String();
    const std::u16string otherPath = b.getPath().toStdU16String();
    // With the folder path "/a/b/", "/a/b/c" is inside, while "/a/bc" is not, because the closing
    // slash is part of the comparison.
    return b.isFolder() ? path.starts_with(otherPath) : path == otherPath;
}

String CPathes::expandEnvironmentStrings(const String& text) {
    const std::u16string source = text.toStdU16String();
    std::u16string result;
    std::size_t i = 0;
    while (i < source.size()) {
        const std::size_t open = source.find(u'%', i);
        if (open == std::u16string::npos) {
            result.append(source, i);
            break;
        }
        result.append(source, i, open - i);
        const std::size_t close = source.find(u'%', open + 1);
        if (close == std::u16string::npos) {
            result.append(source, open);
            break;
        }
        std::u16string value;
        // In "a%X%b" the signs stand at 1 and 3, so the name is the one character between them. An
        // unknown name is copied back with both its signs.
        if (environmentValue(source.substr(open + 1, close - open - 1), value)) {
            result += value;
        } else {
            result.append(source, open, close - open + 1);
        }
        // Goes on behind the closing sign, so an inserted value is not searched for further
        // variables.
        i = close + 1;
    }
    checkFits(result, "error expanding environmental string");
    return textOf(result);
}

String CPathes::unexpandEnvironmentStrings(const String& text) {
    const std::u16string source = text.toStdU16String();
    std::u16string bestName;
    std::size_t bestLength = 0;
    for (const char* variable : kFolderVariables) {
        const std::u16string name = String(variable).toStdU16String();
        std::u16string value;
        if (!environmentValue(name, value)) {
            continue;
        }
        // "/home/u/" becomes "/home/u", so that the slash after the folder stays in the text; a
        // lone "/" is kept here and refused by the length test below.
        while (value.size() > 1 && value.ends_with(u'/')) {
            value.pop_back();
        }
        // The root or a relative value would match texts that are not inside it.
        if (!value.starts_with(u'/') || value.size() < 2 || !source.starts_with(value)) {
            continue;
        }
        // The value must end where a path segment ends: "/home/u" matches "/home/u/x" but not
        // "/home/u2". The index is valid because the text begins with the value and is longer than
        // it.
        const bool wholeFolder = source.size() == value.size() || source[value.size()] == u'/';
        // With HOME "/home/u" and XDG_CONFIG_HOME "/home/u/.config", the text
        // "/home/u/.config/app" gives "%XDG_CONFIG_HOME%/app". Of two equal values the one earlier
        // in the table wins.
        if (wholeFolder && value.size() > bestLength) {
            bestName = name;
            bestLength = value.size();
        }
    }
    if (bestLength == 0) {
        checkFits(source, "error unexpanding environmental string");
        return text;
    }
    const std::u16string result = u"%" + bestName + u"%" + source.substr(bestLength);
    checkFits(result, "error unexpanding environmental string");
    return textOf(result);
}

}  // namespace win32
}  // namespace vanto
