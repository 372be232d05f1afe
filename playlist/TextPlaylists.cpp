/*
 * Reads and writes the two line-based playlist formats. Each constructor opens its file through a
 * text reader and turns path lines into locations relative to the playlist's folder, adding the
 * entries to the list held by the base class. The static write functions go the other way: they
 * collect the whole text in memory, leave out entries that cannot stand on one line, and replace
 * the target in a single step. Both readers work line by line and carry a little state between
 * lines, a waiting title in one and a line read ahead in the other, so the order of their steps
 * matters.
 */
#include "playlist/TextPlaylists.h"

#include <algorithm>
#include <string_view>

#include "playlist/PlaylistWriting.h"
#include "vanto/core/Exception.h"
#include "vanto/data/TextFileReader.h"

namespace playlist {

namespace {

constexpr std::int32_t kCodePage = 0;
constexpr std::int32_t kUTF8 = 2;

bool isM3u8(const vanto::IURI& uri) {
    return uri.getExtension()->equalsIgnoreCase(".m3u8", 0, -1);
}

bool startsWith(const String& text, const char* prefix) {
    return text->startsWith(prefix, 0);
}

// The text after the first "=" (or the whole line without one).
String valueOf(const String& line) {
    // Later "=" signs belong to the value: "File1=a=b.mp3" gives "a=b.mp3".
    const std::u16string units = line.toStdU16String();
    const std::size_t equals = units.find(u'=');
    return equals == std::u16string::npos ? line : String::copyOf(units.substr(equals + 1).c_str());
}

std::string utf8(const String& text) {
    return text.toStdString();
}

// The line without the blanks around it.
std::u16string trimmed(const String& line) {
    const std::u16string units = line.toStdU16String();
    const std::size_t first = units.find_first_not_of(u" \t");
    if (first == std::u16string::npos) {
        return {};
    }
    // A non-blank character exists here, so the second search cannot fail. For "  ab " the first
    // is at 2 and the last at 3, which gives a length of 2.
    return units.substr(first, units.find_last_not_of(u" \t") - first + 1);
}

bool isPlaylistSection(const std::u16string& line) {
    static constexpr std::u16string_view kSection = u"[playlist]";
    // The sizes are compared first because std::equal walks the section text for as long as the
    // line lasts. Only A to Z are folded, so "[Playlist]" matches.
    return line.size() == kSection.size() &&
           std::equal(line.begin(), line.end(), kSection.begin(), [](char16_t a, char16_t b) {
               return (a >= u'A' && a <= u'Z' ? a - u'A' + u'a' : a) == b;
           });
}

// A relative path that starts with "#" would read as a comment: "./" keeps it a path.
String m3uPathText(const String& path) {
    return startsWith(path, "#") ? String::copyOf((u"./" + path.toStdU16String()).c_str()) : path;
}

// Needs an item with a location, since the fallback reads its file name. The M3U writer calls it
// only after isWritableLineEntry has accepted the item.
String titleOrName(const IPlaylistItem& item) {
    const String title = const_cast<IPlaylistItem&>(item).getTitle();
    if (!title.isNull() && !title.isEmpty()) {
        return title;
    }
    const std::u16string name =
        const_cast<IPlaylistItem&>(item).getLocation()->getFileName().toStdU16String();
    const std::size_t dot = name.rfind(u'.');
    return String::copyOf(name.substr(0, dot == std::u16string::npos ? name.size() : dot).c_str());
}

}  // namespace

CM3uPlaylist::CM3uPlaylist(const P<vanto::IURI>& uri) {
    read(uri);
}

void CM3uPlaylist::read(const P<vanto::IURI>& uri) {
    const P<vanto::IURI> folder = uri->getFolderURI();
    vanto::CTextFileReader reader(*uri, isM3u8(*uri) ? kUTF8 : kCodePage);
    bool extended = false;
    // The marker line is consumed only when it matches exactly. Any other first line may already
    // be an entry, so the reader goes back to the start.
    if (reader.hasMoreLines()) {
        extended = reader.readLine() == "#EXTM3U";
        if (!extended) {
            reader.rewind();
        }
    }
    String title;
    while (reader.hasMoreLines()) {
        const String line = reader.readLine();
        if (line.isEmpty()) {
            continue;
        }
        if (startsWith(line, "#")) {
            if (extended && startsWith(line, "#EXTINF:")) {
                const std::u16string units = line.toStdU16String();
                const std::size_t comma = units.find(u',');
                // The text is cut at the first comma only, so a title may hold commas itself:
                // "#EXTINF:123,A, B" gives "A, B".
                title = comma == std::u16string::npos
                            ? line
                            : String::copyOf(units.substr(comma + 1).c_str());
            }
            // Any other "#" line is a comment (or a directive this reader does not use).
            continue;
        }
        // Blank and "#" lines have been skipped above without touching the title, so it waits for
        // the next path line, however many of them lie between.
        if (const P<vanto::IURI> location = locationFromText(line, folder)) {
            m_items.push_back(createPlaylistItem(location, title));
        }
        // Cleared even when the line gave no location; otherwise the title would move on to the
        // following entry.
        title = String();
    }
}

void CM3uPlaylist::write(const P<IPlaylist>& list, const P<vanto::IURI>& target) {
    // Returning here leaves a file that already exists at the target as it is.
    if (!list || list->getItems().empty()) {
        return;
    }
    std::u16string text = u"#EXTM3U\r\n";
    for (const P<IPlaylistItem>& item : list->getItems()) {
        if (!item || !isWritableLineEntry(*item)) {
            continue;
        }
        const String path = pathOfLocation(item->getLocation());
        if (hasLineBreak(path)) {
            continue;
        }
        text += u"#EXTINF:-1," + singleLine(titleOrName(*item)).toStdU16String() + u"\r\n" +
                m3uPathText(path).toStdU16String() + u"\r\n";
    }
    // The text is encoded once, at the end, by the same extension test that read uses, so a file
    // is decoded with the encoding it was written in.
    const String whole = String::copyOf(text.c_str());
    writeWholeFile(*target, isM3u8(*target) ? utf8(whole) : codePageBytes(whole));
}

CPlsPlaylist::CPlsPlaylist(const P<vanto::IURI>& uri) {
    read(uri);
}

void CPlsPlaylist::read(const P<vanto::IURI>& uri) {
    const P<vanto::IURI> folder = uri->getFolderURI();
    vanto::CTextFileReader reader(*uri, kUTF8);
    // The section header comes first: a file without it (empty, or anything else) is no
    // playlist of this kind.
    bool section = false;
    // Blank lines before the header are passed over; the first line with content decides.
    while (!section && reader.hasMoreLines()) {
        const std::u16string first = trimmed(reader.readLine());
        if (first.empty()) {
            continue;
        }
        if (!isPlaylistSection(first)) {
            break;
        }
        section = true;
    }
    if (!section) {
        throw vanto::CException("Error loading playlist: " + uri->toUTF8String() +
                                    ": the file does not start with a [playlist] section",
                                "Error");
    }
    String line;
    // Set when the line after a "File" line was not its title. That line is already read, so the
    // next round must look at it instead of fetching another, or "File2=" directly after "File1="
    // would be lost.
    bool pending = false;
    // A pending line is still handled when the reader has reached the end.
    while (pending || reader.hasMoreLines()) {
        if (!pending) {
            line = reader.readLine();
        }
        pending = false;
        // Only the prefix is tested. The numbers in the keys are not compared; a title belongs to
        // the "File" line directly before it.
        if (!startsWith(line, "File")) {
            continue;
        }
        const P<vanto::IURI> location = locationFromText(valueOf(line), folder);
        String title;
        if (reader.hasMoreLines()) {
            line = reader.readLine();
            if (startsWith(line, "Title")) {
                title = valueOf(line);
            } else {
                pending = true;
            }
        }
        if (location) {
            m_items.push_back(createPlaylistItem(location, title));
        }
    }
}

void CPlsPlaylist::write(const P<IPlaylist>& list, const P<vanto::IURI>& target) {
    if (!list || list->getItems().empty()) {
        return;
    }
    std::string entries;
    std::int32_t written = 0;
    // Counts every position, skipped ones included, while "written" counts the entries put out. If
    // the second of three is skipped, the keys are File1 and File3 and NumberOfEntries is 2.
    std::int32_t number = 0;
    for (const P<IPlaylistItem>& item : list->getItems()) {
        ++number;
        if (!item) {
            continue;
        }
        const String path = pathOfLocation(item->getLocation());
        if (path.isNull() || path.isEmpty() || hasLineBreak(path)) {
            continue;
        }
        const std::string n = std::to_string(number);
        entries += "File" + n + "=" + utf8(path) + "\r\n";
        const String title = item->getTitle();
        if (!title.isNull() && !title.isEmpty()) {
            entries += "Title" + n + "=" + utf8(singleLine(title)) + "\r\n";
        }
        entries += "Length" + n + "=-1\r\n";
        ++written;
    }
    if (written == 0) {
        return;
    }
    // The entry count stands before the entries, which is why their text was collected first.
    writeWholeFile(*target, "[playlist]\r\nNumberOfEntries=" + std::to_string(written) + "\r\n" +
                                entries + "Version=2\r\n");
}

}  // namespace playlist
