#pragma once

#include <cstdint>
#include <string>

#include "vanto/core/String.h"

namespace vanto::imaging::win32 {

// The kinds of object a device holds.
enum class WpdContentType {
    Unspecified,
    Folder,
    FunctionalObject,
    GenericFile,
    Audio,
    Video,
    Image,
    Document,
    Program,
    Playlist,
};

// The formats of objects a device knows.
enum class WpdFormat {
    Unspecified,
    Exif,
    Jfif,
    ThreeGp,
    Aac,
    Aiff,
    Asf,
    AsxPlaylist,
    Avi,
    Bmp,
    Ciff,
    Dpof,
    Executable,
    Flac,
    Gif,
    Html,
    Icon,
    Jp2,
    Jpx,
    M3uPlaylist,
    MicrosoftExcel,
    MicrosoftPowerpoint,
    MicrosoftWfc,
    MicrosoftWord,
    Mp2,
    Mp3,
    M4a,
    Mp4,
    Mpeg,
    MplPlaylist,
    Ogg,
    Pcd,
    Pict,
    PlsPlaylist,
    Png,
    Text,
    Tiff,
    Tiffit,
    Wave,
    Wma,
    Wmv,
    WplPlaylist,
    Xml,
    Script,
    VCalendar1,
    AbstractMediaCast,
    WindowsImageFormat,
};

// The extension an object of the format takes when its name has none; empty for a format
// without one. The DPOF and FLAC entries are ".dopf" and ".flacc", as stored names have them.
String extensionForFormat(WpdFormat format);

// The extension of a name: "." and the part after its last "."; empty without a ".".
String extensionOf(const String& name);

// Content type and format of a new object of the name, from its extension and the MIME
// table.
struct ContentTypeAndFormat {
    WpdContentType contentType;
    WpdFormat format;
};
ContentTypeAndFormat contentTypeForFileName(const String& name);

// The device type code of a WPD device type (0 generic -> 6, 1 camera -> 1, 2 player -> 5,
// 3 phone -> 4, 4 video -> 3; any other -> 0).
std::int32_t deviceTypeCode(std::int32_t wpdDeviceType);

// The serial number a device id implies: "##" read as "#", the second-to-last of more than two
// '#' parts, trimmed, with '&', '\' and '/' turned into '-'; empty otherwise.
std::string serialFromDeviceId(const std::string& id);

// Whether the device id or name marks a device the system also shows as a drive.
bool isDriveDeviceId(const std::string& id);
bool isDriveName(const std::string& name);

}  // namespace vanto::imaging::win32
