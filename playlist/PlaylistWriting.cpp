/*
 * Small helpers behind the playlist writers. Two checks decide whether an entry may be written,
 * two text functions guard line-based output, and two more turn text into bytes and bytes into the
 * target file. None of them keeps state, so they can be called in any order. A writer checks its
 * entries first, builds its whole output in memory and then hands it to the file function in one
 * call.
 */
#include "playlist/PlaylistWriting.h"

#include "vanto/data/FileReplacement.h"

namespace playlist {

String playlistNameOf(const vanto::IURI& target) {
    const std::u16string name = target.getFileName().toStdU16String();
    // Only the last dot counts: "a.b.pls" gives "a.b", a name without a dot stays whole, and
    // ".xml" gives an empty name.
    const std::size_t dot = name.rfind(u'.');
    return String::copyOf(name.substr(0, dot == std::u16string::npos ? name.size() : dot).c_str());
}

bool isWritableLineEntry(const IPlaylistItem& item) {
    const P<vanto::IURI> location = const_cast<IPlaylistItem&>(item).getLocation();
    if (!location || location->isEmpty()) {
        return false;
    }
    if (location->getPath().toStdU16String().ends_with(u"/")) {
        return false;
    }
    if (location->isScheme("wpd") || location->isScheme("wmd")) {
        return false;
    }
    const String path = pathOfLocation(location);
    return !path.isNull() && !path.isEmpty();
}

bool isWritableFileEntry(const IPlaylistItem& item) {
    const P<vanto::IURI> location = const_cast<IPlaylistItem&>(item).getLocation();
    if (!location || location->isEmpty() || location->getPath().toStdU16String().ends_with(u"/")) {
        return false;
    }
    // A location without a scheme passes too, so relative entries are kept.
    return !location->hasScheme() || location->isScheme("file");
}

bool hasLineBreak(const String& text) {
    const std::u16string units = text.toStdU16String();
    return units.find_first_of(u"\r\n") != std::u16string::npos;
}

String singleLine(const String& text) {
    std::u16string units = text.toStdU16String();
    for (char16_t& c : units) {
        if (c == u'\r' || c == u'\n') {
            c = u' ';
        }
    }
    return String::copyOf(units.c_str());
}

void writeWholeFile(const vanto::IURI& target, const std::string& bytes) {
    vanto::replaceFileContent(target, [&](vanto::IOutStream& out) {
        // With no bytes the write is skipped, but the replacement itself still runs.
        if (!bytes.empty()) {
            out.write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        }
    });
}

std::string codePageBytes(const String& text) {
    const String bytes = text.toCodePage();
    return std::string(static_cast<const char*>(bytes->getData()),
                       static_cast<std::size_t>(bytes->getByteLength()));
}

}  // namespace playlist
