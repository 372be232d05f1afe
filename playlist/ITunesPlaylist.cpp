/*
 * Reads and writes iTunes playlists in two forms, a property-list XML tree and a tab-separated
 * table, with the file extension choosing the branch on both sides. Reading appends to the
 * inherited item list: the XML branch resolves track numbers through the track dictionary, and the
 * text branch picks the name and location columns. Writing is static and takes any IPlaylist,
 * leaving out entries that isWritableFileEntry rejects. The XML writer stores complete URLs and
 * the text writer stores paths, so each reader converts locations in its own way.
 */
#include "playlist/ITunesPlaylist.h"

#include <strings.h>

#include <tinyxml.h>

#include "playlist/PlaylistWriting.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/TextFileReader.h"

namespace playlist {

namespace {

constexpr std::int32_t kUTF8 = 2;
constexpr const char* kDocType =
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
// The column order is part of the format: readText and writeText count tabs by it, so moving a
// column means changing both.
constexpr const char* kTextHeader =
    "Name\tArtist\tComposer\tAlbum\tGrouping\tGenre\tSize\tTime\tDisc Number\tDisc Count\t"
    "Track Number\tTrack Count\tYear\tDate Modified\tDate Added\tBit Rate\tSample Rate\t"
    "Volume Adjustment\tKind\tEqualizer\tComments\tPlays\tLast Played\tSkips\tLast Skipped\t"
    "My Rating\tLocation";
// Zero-based index of "Location" in the header above, so a usable line has at least 27 fields.
constexpr std::size_t kLocationField = 26;

enum class EForm { xml, text };

// Called before anything is read or written, so a wrong extension raises even when the list to be
// saved is null or empty.
EForm formOf(const vanto::IURI& uri) {
    const String extension = uri.getExtension();
    if (extension == ".xml") {
        return EForm::xml;
    }
    if (extension == ".txt") {
        return EForm::text;
    }
    throw vanto::CException("Format not supported", "Error");
}

std::string utf8(const String& text) {
    return text.toStdString();
}

// The search resumes after the inserted text, so a replacement that contains the searched text
// cannot loop forever. The searched text must not be empty.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The parent takes ownership of the new element and the element owns its text; the returned
// pointer is borrowed and lives as long as the tree.
TiXmlElement* add(TiXmlElement& parent, const char* name, const std::string& text) {
    auto* element = new TiXmlElement(name);
    element->LinkEndChild(new TiXmlText(text.c_str()));
    parent.LinkEndChild(element);
    return element;
}

std::string locationText(const vanto::IURI& location) {
    std::string text = utf8(location.toASCIIString());
    if (text.rfind("file:///", 0) == 0) {
        replaceAll(text, "file:///", "file://localhost/");
    }
    return text;
}

}  // namespace

CITunesPlaylist::CITunesPlaylist(const P<vanto::IURI>& uri) {
    // By the time this body runs, the class's own parseDocument override is in place; the same
    // call from the base constructor would not reach it.
    read(uri);
}

void CITunesPlaylist::read(const P<vanto::IURI>& uri) {
    if (formOf(*uri) == EForm::xml) {
        loadDocument(uri);
    } else {
        readText(uri);
    }
}

// A property-list dictionary is a flat run of siblings, key then value, so the value is simply the
// next element. The tag name is compared without case, the key text exactly. A null dictionary
// gives null, which lets callers chain lookups and check once at the end.
const TiXmlElement* CITunesPlaylist::findDictValue(const TiXmlElement* dict, const char* key) {
    for (const TiXmlElement* e = dict ? dict->FirstChildElement() : nullptr; e;
         e = e->NextSiblingElement()) {
        if (strcasecmp(e->Value(), "key") == 0 && e->GetText() &&
            std::strcmp(e->GetText(), key) == 0) {
            return e->NextSiblingElement();
        }
    }
    return nullptr;
}

void CITunesPlaylist::parseDocument(const TiXmlElement& root, const P<vanto::IURI>&) {
    const TiXmlElement* top = root.FirstChildElement("dict");
    if (!top) {
        throw vanto::CException("No Body Tag found", "Error");
    }
    const TiXmlElement* tracks = findDictValue(top, "Tracks");
    if (!tracks) {
        throw vanto::CException("No Tracks found", "Error");
    }
    const TiXmlElement* playlists = findDictValue(top, "Playlists");
    // Missing playlists, an empty array or a missing item list all arrive as null at the single
    // check below.
    const TiXmlElement* first = playlists ? playlists->FirstChildElement("dict") : nullptr;
    const TiXmlElement* items = findDictValue(first, "Playlist Items");
    if (!items) {
        throw vanto::CException("No Playlists found", "Error");
    }
    for (const TiXmlElement* item = items->FirstChildElement("dict"); item;
         item = item->NextSiblingElement()) {
        const TiXmlElement* id = findDictValue(item, "Track ID");
        if (!id || !id->GetText()) {
            continue;
        }
        // The track dictionary is keyed by the number as text: an item with Track ID 7 needs the
        // value after the key "7". An unknown number gives a null track, and both lookups below
        // then give null too.
        const TiXmlElement* track = findDictValue(tracks, id->GetText());
        const TiXmlElement* location = findDictValue(track, "Location");
        const TiXmlElement* name = findDictValue(track, "Name");
        // GetText is null for an element without text, and a std::string must not be built from
        // null.
        if (!location || !name || !location->GetText()) {
            continue;
        }
        std::string text = location->GetText();
        if (text.rfind("file://localhost//", 0) == 0) {
            replaceAll(text, "file://localhost//", "file://");
        } else if (text.rfind("file://localhost/", 0) == 0) {
            // Local files: "file://localhost/C:/..." from Windows, "file://localhost/home/..."
            // from here both name the local file.
            replaceAll(text, "file://localhost/", "file:///");
        }
        try {
            m_items.push_back(createPlaylistItem(
                P<vanto::IURI>(vanto::newObject<vanto::CURI>(String::fromUTF8Bytes(text))),
                textOf(name)));
        } catch (const vanto::CException&) {
            // An unreadable location is passed over like any unusable item.
        }
    }
}

// Relative paths in the table are resolved against the folder of the playlist file.
void CITunesPlaylist::readText(const P<vanto::IURI>& uri) {
    const P<vanto::IURI> folder = uri->getFolderURI();
    vanto::CTextFileReader reader(*uri, kUTF8);
    // The first line holds the column names and is dropped unchecked; an empty file simply gives
    // no items.
    if (reader.hasMoreLines()) {
        reader.readLine();
    }
    while (reader.hasMoreLines()) {
        const std::string line = utf8(reader.readLine());
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Empty fields are kept so that column numbers stay right: "a\t\tb" gives "a", "" and "b".
        // The text after the last tab is pushed before the loop ends.
        for (std::size_t tab = line.find('\t');; tab = line.find('\t', start)) {
            fields.push_back(
                line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) {
                break;
            }
            start = tab + 1;
        }
        if (fields.size() <= kLocationField) {
            continue;
        }
        std::string path = fields[kLocationField];
        // Only outer spaces go: "  /a b.mp3 " has begin 2 and end 9, so 8 characters remain. An
        // all-space field becomes empty, for which locationFromText returns null, and the line is
        // skipped.
        const std::size_t begin = path.find_first_not_of(' ');
        const std::size_t end = path.find_last_not_of(' ');
        path = begin == std::string::npos ? std::string() : path.substr(begin, end - begin + 1);
        if (const P<vanto::IURI> location = locationFromText(String::fromUTF8Bytes(path), folder)) {
            m_items.push_back(createPlaylistItem(location, String::fromUTF8Bytes(fields[0])));
        }
    }
}

void CITunesPlaylist::write(const P<IPlaylist>& list, const P<vanto::IURI>& target) {
    if (formOf(*target) == EForm::xml) {
        writeXml(list, target);
    } else {
        writeText(list, target);
    }
}

// A null or empty list leaves the target untouched. A list whose entries are all unusable still
// produces a file, with no tracks in it.
void CITunesPlaylist::writeXml(const P<IPlaylist>& list, const P<vanto::IURI>& target) {
    if (!list || list->getItems().empty()) {
        return;
    }
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* plist = new TiXmlElement("plist");
    plist->SetAttribute("version", "1.0");
    document.LinkEndChild(plist);
    auto* top = new TiXmlElement("dict");
    plist->LinkEndChild(top);
    add(*top, "key", "Major Version");
    add(*top, "integer", "1");
    add(*top, "key", "Minor Version");
    add(*top, "integer", "1");
    add(*top, "key", "Tracks");
    auto* tracks = new TiXmlElement("dict");
    top->LinkEndChild(tracks);
    // Filled in the same loop as the tracks but linked last, because the playlists follow the
    // track dictionary in the file. Until then it has no parent.
    auto* order = new TiXmlElement("array");
    const P<vanto::IURI> folder = target->getFolderURI();
    const ItemList& items = list->getItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const P<IPlaylistItem>& item = items[i];
        if (!item || !isWritableFileEntry(*item)) {
            continue;
        }
        // The number is the list position, so skipped entries leave gaps: if the second of three
        // is unusable, tracks 1 and 3 are written. The track and its playlist entry must use the
        // same number.
        const std::string number = std::to_string(i + 1);
        add(*tracks, "key", number);
        auto* track = new TiXmlElement("dict");
        tracks->LinkEndChild(track);
        add(*track, "key", "Track ID");
        add(*track, "integer", number);
        const String title = item->getTitle();
        if (!title.isNull() && !title.isEmpty()) {
            add(*track, "key", "Name");
            add(*track, "string", utf8(title));
        }
        add(*track, "key", "Location");
        // The player reads complete URLs: a relative entry is written as the file it names.
        P<vanto::IURI> location = item->getLocation();
        if (location->isRelative() && folder) {
            location = vanto::newObject<vanto::CURI>(*folder, *location);
        }
        add(*track, "string", locationText(*location));
        auto* entry = new TiXmlElement("dict");
        add(*entry, "key", "Track ID");
        add(*entry, "integer", number);
        order->LinkEndChild(entry);
    }
    add(*top, "key", "Playlists");
    auto* playlists = new TiXmlElement("array");
    top->LinkEndChild(playlists);
    auto* playlist = new TiXmlElement("dict");
    playlists->LinkEndChild(playlist);
    add(*playlist, "key", "Name");
    // An empty name is an empty string: a key always has its value.
    add(*playlist, "string", utf8(playlistNameOf(*target)));
    add(*playlist, "key", "All Items");
    playlist->LinkEndChild(new TiXmlElement("true"));
    add(*playlist, "key", "Playlist Items");
    playlist->LinkEndChild(order);
    std::string text = printDocument(document);
    // The document type goes in as text, directly after the declaration. This relies on
    // printDocument ending the declaration with a line break.
    const std::size_t afterDeclaration = text.find('\n') + 1;
    text.insert(afterDeclaration, std::string(kDocType) + "\n");
    writeWholeFile(*target, text);
}

void CITunesPlaylist::writeText(const P<IPlaylist>& list, const P<vanto::IURI>& target) {
    if (!list || list->getItems().empty() || target->isEmpty() || target->isFolder()) {
        return;
    }
    std::string text = std::string(kTextHeader) + "\r\n";
    const ItemList& items = list->getItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const P<IPlaylistItem>& item = items[i];
        if (!item || !isWritableFileEntry(*item)) {
            continue;
        }
        // One line is one record, so a path with a line break cannot be stored and its entry is
        // left out.
        const String path = pathOfLocation(item->getLocation());
        if (path.isNull() || path.isEmpty() || hasLineBreak(path)) {
            continue;
        }
        const String title = item->getTitle();
        std::string titleText = title.isNull() ? std::string() : utf8(singleLine(title));
        // A tab in the title would shift all later columns, the location among them.
        for (char& c : titleText) {
            c = c == '\t' ? ' ' : c;
        }
        // Ten tabs lead from column 0 to the track number in column 10, and sixteen more to the
        // location in column 26. The columns between stay empty.
        text += titleText + std::string(10, '\t') + std::to_string(i + 1) + std::string(16, '\t') +
                utf8(path) + "\r\n";
    }
    writeWholeFile(*target, text);
}

}  // namespace playlist
