/*
 * Maps file names to the content type and format a new device object is created with, maps formats
 * back to extensions, and picks facts out of device ids and names. A file name goes through
 * extensionOf to the MIME table; an answer in one of five families is settled by byMimeType, and
 * other names fall to the extension rows. The two extension tables here are independent, one for
 * each direction, so a new format may need a row in both.
 */
#include "vanto/imaging/win32/WpdTypes.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "vanto/data/MimeTypeTable.h"

namespace vanto::imaging::win32 {

namespace {

struct FormatExtension {
    WpdFormat format;
    const char* extension;
};

constexpr FormatExtension kFormatExtensions[] = {
    {WpdFormat::Exif, ".exif"},
    {WpdFormat::Jfif, ".jpg"},
    {WpdFormat::ThreeGp, ".3gp"},
    {WpdFormat::Aac, ".aac"},
    {WpdFormat::Aiff, ".aiff"},
    {WpdFormat::Asf, ".asf"},
    {WpdFormat::AsxPlaylist, ".asx"},
    {WpdFormat::Avi, ".avi"},
    {WpdFormat::Bmp, ".bmp"},
    {WpdFormat::Ciff, ".ciff"},
    {WpdFormat::Dpof, ".dopf"},
    {WpdFormat::Executable, ".exe"},
    {WpdFormat::Flac, ".flacc"},
    {WpdFormat::Gif, ".gif"},
    {WpdFormat::Html, ".html"},
    {WpdFormat::Icon, ".ico"},
    {WpdFormat::Jp2, ".jp2"},
    {WpdFormat::Jpx, ".jpx"},
    {WpdFormat::M3uPlaylist, ".m3u"},
    {WpdFormat::MicrosoftExcel, ".xls"},
    {WpdFormat::MicrosoftPowerpoint, ".ppt"},
    {WpdFormat::MicrosoftWfc, ".wfc"},
    {WpdFormat::MicrosoftWord, ".doc"},
    {WpdFormat::Mp2, ".mp2"},
    {WpdFormat::Mp3, ".mp3"},
    {WpdFormat::M4a, ".m4a"},
    {WpdFormat::Mp4, ".mp4"},
    {WpdFormat::Mpeg, ".mpg"},
    {WpdFormat::MplPlaylist, ".mpl"},
    {WpdFormat::Ogg, ".ogg"},
    {WpdFormat::Pcd, ".pcd"},
    {WpdFormat::Pict, ".pict"},
    {WpdFormat::PlsPlaylist, ".pls"},
    {WpdFormat::Png, ".png"},
    {WpdFormat::Text, ".txt"},
    {WpdFormat::Tiff, ".tiff"},
    {WpdFormat::Wave, ".wav"},
    {WpdFormat::Wma, ".wma"},
    {WpdFormat::Wmv, ".wmv"},
    {WpdFormat::WplPlaylist, ".wpl"},
    {WpdFormat::Xml, ".xml"},
};

using C = WpdContentType;
using F = WpdFormat;

struct ExtensionRow {
    std::vector<std::string_view> extensions;
    WpdContentType contentType;
    WpdFormat format;
};

// Extensions the MIME table does not decide.
const std::vector<ExtensionRow>& extensionRows() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. Entries are lower case with their dot, because contentTypeForFileName lowers the name
    // and then compares exactly.
    static const std::vector<ExtensionRow> rows = {
        {{".html", ".htm", ".shtm"}, C::Document, F::Html},
        {{".wpl"}, C::GenericFile, F::WplPlaylist},
        {{".asx"}, C::Playlist, F::AsxPlaylist},
        {{".jpx", ".jpf"}, C::Image, F::Jpx},
        {{".xwd"}, C::GenericFile, F::WindowsImageFormat},
        {{".dpof"}, C::Image, F::Dpof},
        {{".doc", ".docx", ".dot", ".dotx"}, C::Document, F::MicrosoftWord},
        {{".xls", ".xlsx"}, C::Document, F::MicrosoftExcel},
        {{".ppt", ".pptx", ".ppa", ".ppax", ".ppz", ".pot", ".potx", ".potm", ".pptm"},
         C::Document,
         F::MicrosoftPowerpoint},
        {{".ciff"}, C::Image, F::Ciff},
        {{".pcd"}, C::Image, F::Pcd},
        {{".ogg"}, C::Audio, F::Ogg},
        {{".m4a"}, C::Audio, F::M4a},
        {{".mp2"}, C::Video, F::Mp2},
        {{".ico"}, C::Image, F::Icon},
        {{".flac", ".flacc"}, C::Audio, F::Flac},
        {{".aac"}, C::Audio, F::Aac},
        {{".3gp"}, C::Video, F::ThreeGp},
        {{".fp", ".ct", ".lw", ".hc", ".mp", ".bp", ".bl", ".sd"}, C::Image, F::Tiffit},
    };
    return rows;
}

// Expects a MIME type from one of the five families its caller tests, since whatever is not
// application, text, audio or video ends as an image. Exact names come before their family's
// general answer, which would otherwise catch them.
ContentTypeAndFormat byMimeType(const std::string& mime, const std::string& extension) {
    if (mime == "application/x-javascript") {
        return {C::Program, F::Script};
    }
    if (mime.starts_with("application")) {
        return {C::Program, F::Executable};
    }
    if (mime == "text/calendar") {
        return {C::GenericFile, F::VCalendar1};
    }
    if (mime.starts_with("text")) {
        return {C::GenericFile, F::Text};
    }
    if (mime.starts_with("audio")) {
        if (mime == "audio/x-aiff") {
            return {C::Audio, F::Aiff};
        }
        if (mime == "audio/x-mpegurl") {
            return {C::Audio, F::M3uPlaylist};
        }
        if (mime == "audio/mpeg") {
            // Here the MIME type alone does not decide: ".mp3" gives Mp3, another extension with
            // "audio/mpeg" gives Mpeg.
            return {C::Audio, extension == ".mp3" ? F::Mp3 : F::Mpeg};
        }
        if (mime == "audio/x-wav") {
            return {C::Audio, F::Wave};
        }
        if (mime == "audio/x-ms-wma") {
            return {C::Audio, F::Wma};
        }
        return {C::Audio, F::AbstractMediaCast};
    }
    if (mime.starts_with("video")) {
        if (mime == "video/x-msvideo") {
            return {C::Video, F::Avi};
        }
        if (mime == "video/mpeg" || mime == "video/mp4") {
            return {C::Video, F::Mp4};
        }
        if (mime == "video/x-ms-asf") {
            return {C::Video, F::Asf};
        }
        if (mime == "video/x-ms-wmv") {
            return {C::Video, F::Wmv};
        }
        return {C::Video, F::AbstractMediaCast};
    }
    static const std::pair<const char*, WpdFormat> images[] = {
        {"image/bmp", F::Bmp},   {"image/gif", F::Gif},   {"image/jp2", F::Jp2},
        {"image/jpeg", F::Exif}, {"image/pict", F::Pict}, {"image/png", F::Png},
        {"image/tiff", F::Tiff}};
    for (const auto& [type, format] : images) {
        if (mime == type) {
            return {C::Image, format};
        }
    }
    // An image type without a row, such as "image/x-icon", ends here.
    return {C::Image, F::WindowsImageFormat};
}

std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) {
        return {};
    }
    // Only spaces are stripped, not tabs. The last search cannot fail once a non-space was found:
    // "  ab " has begin 2 and last 3, so the length is 2.
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

}  // namespace

// A format without a row, such as Script, gives an empty string.
String extensionForFormat(WpdFormat format) {
    for (const FormatExtension& entry : kFormatExtensions) {
        if (entry.format == format) {
            return String(entry.extension);
        }
    }
    return String("");
}

// Cuts at the last dot and keeps it: "a.tar.gz" gives ".gz", "README" gives an empty string. Upper
// and lower case stay as they are, so callers that compare must lower the result.
String extensionOf(const String& name) {
    const std::u16string units = name.toStdU16String();
    const auto dot = units.rfind(u'.');
    if (dot == std::u16string::npos) {
        return String("");
    }
    return String::copyOf(units.substr(dot).c_str());
}

ContentTypeAndFormat contentTypeForFileName(const String& name) {
    std::string extension = extensionOf(name).toLowerCase().toStdString();
    if (!extension.empty() && extension[0] != '.') {
        extension.insert(0, ".");
    }
    const std::string mime = CMimeTypeTable::shared().findByExtension(extension);
    // The MIME table has the first word: an extension row counts only when the type found starts
    // with none of these families.
    for (const char* family : {"application", "text", "audio", "video", "image"}) {
        if (mime.starts_with(family)) {
            return byMimeType(mime, extension);
        }
    }
    if (extension == ".vb") {
        return {C::GenericFile, F::Script};
    }
    for (const ExtensionRow& row : extensionRows()) {
        if (std::find(row.extensions.begin(), row.extensions.end(), extension) !=
            row.extensions.end()) {
            return {row.contentType, row.format};
        }
    }
    return {C::GenericFile, F::Unspecified};
}

// Unlisted codes, negative ones included, give 0, and no listed one does.
std::int32_t deviceTypeCode(std::int32_t wpdDeviceType) {
    switch (wpdDeviceType) {
        case 0:
            return 6;
        case 1:
            return 1;
        case 2:
            return 5;
        case 3:
            return 4;
        case 4:
            return 3;
        default:
            return 0;
    }
}

// Takes the second-last part between hashes. "usb##vid#A&1#{x}" first becomes "usb#vid#A&1#{x}",
// which splits into four parts; the third, "A&1", is returned as "A-1".
std::string serialFromDeviceId(const std::string& id) {
    std::string text = id;
    for (std::size_t at = text.find("##"); at != std::string::npos; at = text.find("##", at + 1)) {
        text.erase(at, 1);
    }
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t hash = text.find('#', begin);
        // At the last part hash is npos and the length comes out far too large; substr cuts it at
        // the end of the text.
        parts.push_back(text.substr(begin, hash - begin));
        if (hash == std::string::npos) {
            break;
        }
        begin = hash + 1;
    }
    // The serial needs a part before it and one after it, so fewer than three parts give an empty
    // string.
    if (parts.size() <= 2) {
        return {};
    }
    std::string serial = trimmed(parts[parts.size() - 2]);
    std::replace_if(
        serial.begin(), serial.end(), [](char c) { return c == '&' || c == '\\' || c == '/'; },
        '-');
    return serial;
}

// All three words must occur, in any order but in exactly this case.
bool isDriveDeviceId(const std::string& id) {
    return id.find("STORAGE") != std::string::npos && id.find("VOLUME") != std::string::npos &&
           id.find("RemovableMedia") != std::string::npos;
}

// Matches a root such as "E:\", but neither "E:" nor "E:\x".
bool isDriveName(const std::string& name) {
    return name.size() == 3 && name.ends_with(":\\");
}

}  // namespace vanto::imaging::win32
