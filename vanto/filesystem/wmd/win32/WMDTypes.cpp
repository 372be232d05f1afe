/*
 * Converts between the forms the framework uses and those a device uses: paths into segments, file
 * names into format codes, canonical names into serials, and times into date records and back. The
 * functions keep no state between calls and need no order. Two results depend on more than the
 * arguments: a format code on the shared MIME table, and the record of a negative time on the
 * clock.
 */
#include "vanto/filesystem/wmd/win32/WMDTypes.h"

#include <algorithm>
#include <cctype>

#include "vanto/data/DateTime.h"
#include "vanto/data/MimeTypeTable.h"

namespace vanto::filesystem::wmd::win32 {

namespace {

// The search resumes behind the inserted text, so a replacement is not matched again: "####" with
// "##" made "#" gives "##". from must not be empty, as an empty text is found at each position.
std::string replaceAllOf(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string trimSpaces(const std::string& text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::string lowerAscii(std::string text) {
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF, which bytes above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool oneOf(const std::string& text, std::initializer_list<const char*> options) {
    return std::any_of(options.begin(), options.end(),
                       [&](const char* option) { return text == option; });
}

}  // namespace

std::vector<std::string> splitStoragePath(const std::string& path) {
    std::string text = path;
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.starts_with('/')) {
        text.erase(0, 1);
    }
    if (text.ends_with('/')) {
        text.pop_back();
    }
    // One pass, as "///" becomes "//".
    std::string once;
    // Each slash swallows at most one that follows it. "a//b" becomes "a/b", while "a///b" becomes
    // "a//b" and so yields an empty element between "a" and "b".
    for (std::size_t i = 0; i < text.size(); ++i) {
        once += text[i];
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            ++i;
        }
    }
    std::vector<std::string> elements;
    // The loop below would turn an empty text into one empty element; callers take an empty list
    // to mean the device itself.
    if (once.empty()) {
        return elements;
    }
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = once.find('/', begin);
        elements.push_back(once.substr(begin, end - begin));
        if (end == std::string::npos) {
            break;
        }
        begin = end + 1;
    }
    return elements;
}

// Only "/" separates here. "/a/b" gives "/a" and "b", and "/b" gives an empty folder, not "/".
FolderAndName splitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {"/", ""};
    }
    return {path.substr(0, slash), path.substr(slash + 1)};
}

bool isDevicePath(const std::string& path) {
    return path.empty() || path == "/" || path == "\\";
}

std::uint16_t formatCodeForFileName(const std::string& name) {
    std::string extension;
    if (!name.empty()) {
        const std::size_t dot = name.rfind('.');
        // A name without a dot is taken as an extension itself, so "mp3" and "song.MP3" both end
        // up as ".mp3".
        extension = dot == std::string::npos ? "." + name : name.substr(dot);
        extension = lowerAscii(extension);
        if (!extension.starts_with('.')) {
            extension.insert(0, ".");
        }
    }
    const std::string mime =
        extension.empty() ? std::string() : CMimeTypeTable::shared().findByExtension(extension);
    if (mime.starts_with("application")) {
        if (extension == ".exe") {
            return 0x3003;
        }
        return mime == "application/x-javascript" ? 0x3002 : 0xBE80;
    }
    if (mime.starts_with("text")) {
        return mime == "text/calendar" ? 0xBE00 : 0x3004;
    }
    if (mime.starts_with("audio")) {
        if (mime == "audio/x-aiff") {
            return 0x3007;
        }
        if (mime == "audio/x-mpegurl") {
            return 0xBA11;
        }
        if (mime == "audio/mpeg") {
            return extension == ".mp3" ? 0x3009 : 0x300B;
        }
        if (mime == "audio/x-wav") {
            return 0x3008;
        }
        return mime == "audio/x-ms-wma" ? 0xB901 : 0xB900;
    }
    if (mime.starts_with("video")) {
        if (mime == "video/x-msvideo") {
            return 0x300A;
        }
        if (mime == "video/mpeg" || mime == "video/mp4") {
            return 0x300B;
        }
        if (mime == "video/x-ms-asf") {
            return 0x300C;
        }
        return mime == "video/x-ms-wmv" ? 0xB981 : 0xB980;
    }
    if (mime.starts_with("image")) {
        static const std::pair<const char*, std::uint16_t> kImages[] = {
            {"image/bmp", 0x3804},  {"image/gif", 0x3807},  {"image/jp2", 0x380F},
            {"image/jpeg", 0x3801}, {"image/pict", 0x380A}, {"image/png", 0x380B},
            {"image/tiff", 0x380D},
        };
        for (const auto& [type, code] : kImages) {
            if (mime == type) {
                return code;
            }
        }
        return 0x3800;
    }
    // The extension decides from here on, but only for names whose MIME type starts with none of
    // the groups above.
    if (extension == ".vb") {
        return 0x3002;
    }
    if (oneOf(extension, {".html", ".htm", ".shtm"})) {
        return 0x3005;
    }
    if (extension == ".wpl") {
        return 0xBA10;
    }
    if (extension == ".asx") {
        return 0xBA13;
    }
    if (oneOf(extension, {".jpx", ".jpf"})) {
        return 0x3810;
    }
    if (extension == ".xwd") {
        return 0x3800;
    }
    if (extension == ".dpof") {
        return 0x3006;
    }
    if (extension == ".ciff") {
        return 0x3805;
    }
    if (extension == ".pcd") {
        return 0x3809;
    }
    if (oneOf(extension, {".fp", ".ct", ".lw", ".hc", ".mp", ".bp", ".bl", ".sd"})) {
        return 0x380E;
    }
    return 0x3000;
}

std::string serialFromCanonicalName(const std::string& canonicalName) {
    const std::string text = replaceAllOf(canonicalName, "##", "#");
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find('#', begin);
        parts.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos) {
            break;
        }
        begin = end + 1;
    }
    // Traced through: "x##y#0012&3#z" splits into "x", "y", "0012&3" and "z". The last but one
    // becomes "0012-3" and then, without its zeros, "12-3".
    if (parts.size() <= 2) {
        return {};
    }
    std::string serial = trimSpaces(parts[parts.size() - 2]);
    std::replace_if(
        serial.begin(), serial.end(), [](char c) { return c == '&' || c == '\\' || c == '/'; },
        '-');
    // For a serial of zeros only, the search returns npos; the minimum limits that to the length,
    // and the result is empty.
    serial.erase(0, std::min(serial.find_first_not_of('0'), serial.size()));
    return serial;
}

// Fractions of a second are lost, as the record has no field for them: 1500000 microseconds become
// second 1, which microsOfDateRecord turns back into 1000000.
DateRecord dateRecordOfMicros(std::int64_t micros) {
    std::int64_t millis = micros / 1000;
    if (micros < 0) {
        millis = CDateTime::nowUtc().toMilliseconds();
    }
    const CDateTime time = CDateTime::fromMilliseconds(millis);
    return {static_cast<std::uint16_t>(time.year),   static_cast<std::uint16_t>(time.month),
            static_cast<std::uint16_t>(time.day),    static_cast<std::uint16_t>(time.hour),
            static_cast<std::uint16_t>(time.minute), static_cast<std::uint16_t>(time.second)};
}

std::int64_t microsOfDateRecord(const DateRecord& record) {
    // Year 0 is what a default record holds, with month and day 0 too, so no date is built from
    // it.
    if (record.year == 0) {
        return 0;
    }
    return CDateTime(record.year, record.month, record.day, record.hour, record.minute,
                     record.second, CDateTime::kZoneUtc)
        .toMicroseconds();
}

bool isSafeName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace vanto::filesystem::wmd::win32
