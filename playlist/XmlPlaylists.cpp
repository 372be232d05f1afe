/*
 * Reads and writes the XML playlists with TinyXML. Loading is shared: the base class reads the
 * file into memory, checks the nesting depth, parses the text and passes the root element to the
 * parseDocument of the concrete format, which adds the entries. Writing is separate for each
 * format: a static function builds an element tree, prints it to a string and replaces the target
 * file. Elements linked into a tree belong to it, so raw pointers to them serve only to add
 * attributes and children while the tree lives.
 */
#include "playlist/XmlPlaylists.h"

#include <tinyxml.h>

#include "playlist/PlaylistWriting.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/XmlSyntaxCheck.h"

namespace playlist {

namespace {

std::string readAll(const vanto::IURI& uri) {
    const P<vanto::IInStream> in = vanto::getStreamManager()->createInStream(uri, 1);
    // A negative size counts as 0 and gives an empty text, which the parser then reports as an
    // error.
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(in->getSize(), 0)), '\0');
    if (!bytes.empty()) {
        in->readFully(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    in->close();
    return bytes;
}

// The parent takes ownership through release(). A null child adds nothing, so an optional element
// with empty text is simply left out.
void insert(TiXmlElement& parent, std::unique_ptr<TiXmlElement> child) {
    if (child) {
        parent.LinkEndChild(child.release());
    }
}

std::string utf8(const String& text) {
    return text.toStdString();
}

}  // namespace

void CPlaylistXmlBase::loadDocument(const P<vanto::IURI>& uri) {
    std::string bytes;
    // Whatever stopped the read, callers get one kind of message with the URI in it.
    try {
        bytes = readAll(*uri);
    } catch (const vanto::CException&) {
        throw vanto::CException("Error loading playlist: " + uri->toUTF8String(), "Error");
    }
    // TinyXML goes one call deeper per level, reading and freeing alike: a document nested
    // beyond the framework's bound is refused before it is parsed.
    if (vanto::CXmlSyntaxCheck::nestsTooDeep(bytes)) {
        throw vanto::CException(
            "Error loading playlist: " + uri->toUTF8String() + ": elements nested deeper than " +
                String::fromInt(vanto::CXmlSyntaxCheck::kMaxNesting) + " levels",
            "Error");
    }
    TiXmlDocument document;
    document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error() || !document.RootElement()) {
        throw vanto::CException("Error loading playlist: " + uri->toUTF8String(), "Error");
    }
    // The document lives only until this function returns, so parseDocument must copy what it
    // needs and keep no pointer to an element.
    parseDocument(*document.RootElement(), uri);
}

std::unique_ptr<TiXmlElement> makeTextElement(const char* name, const String& text) {
    if (!name || !*name || text.isEmpty()) {
        return nullptr;
    }
    auto element = std::make_unique<TiXmlElement>(name);
    // The element owns the text node from here on and deletes it with itself.
    element->LinkEndChild(new TiXmlText(utf8(text).c_str()));
    return element;
}

std::string printDocument(const TiXmlDocument& document) {
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    document.Accept(&printer);
    return printer.Str();
}

String textOf(const TiXmlElement* element) {
    // A null element is accepted, so callers can pass the result of FirstChildElement directly.
    const char* text = element ? element->GetText() : nullptr;
    return text ? String::fromUTF8Bytes(text) : String();
}

CWplPlaylist::CWplPlaylist(const P<vanto::IURI>& uri) {
    loadDocument(uri);
}

void CWplPlaylist::parseDocument(const TiXmlElement& root, const P<vanto::IURI>& uri) {
    const P<vanto::IURI> folder = uri->getFolderURI();
    const TiXmlElement* body = root.FirstChildElement("body");
    if (!body) {
        throw vanto::CException("No Body Tag found", "Error");
    }
    const TiXmlElement* seq = body->FirstChildElement("seq");
    if (!seq) {
        throw vanto::CException("No Seq Element found", "Error");
    }
    // Every child element counts, whatever its tag. One whose "src" yields no location is passed
    // over without an error.
    for (const TiXmlElement* media = seq->FirstChildElement(); media;
         media = media->NextSiblingElement()) {
        const char* src = media->Attribute("src");
        if (const P<vanto::IURI> location =
                locationFromText(src ? String::fromUTF8Bytes(src) : String(), folder)) {
            // The title stays empty because this reader takes nothing but "src" from an element.
            m_items.push_back(createPlaylistItem(location, String()));
        }
    }
}

void CWplPlaylist::write(const P<IPlaylist>& list, const P<vanto::IURI>& target) {
    if (!list || list->getItems().empty()) {
        return;
    }
    // Built before the rest of the tree because "ItemCount" in the head needs the final count. It
    // stays in a unique_ptr until the body takes it over.
    auto seq = std::make_unique<TiXmlElement>("seq");
    std::int32_t count = 0;
    for (const P<IPlaylistItem>& item : list->getItems()) {
        if (item && isWritableLineEntry(*item)) {
            auto media = std::make_unique<TiXmlElement>("media");
            media->SetAttribute("src", utf8(pathOfLocation(item->getLocation())).c_str());
            seq->LinkEndChild(media.release());
            ++count;
        }
    }
    TiXmlDocument document;
    auto* smil = new TiXmlElement("smil");
    document.LinkEndChild(smil);
    auto* head = new TiXmlElement("head");
    smil->LinkEndChild(head);
    auto* meta = new TiXmlElement("meta");
    meta->SetAttribute("name", "ItemCount");
    meta->SetAttribute("content", count);
    head->LinkEndChild(meta);
    insert(*head, makeTextElement("title", playlistNameOf(*target)));
    auto* body = new TiXmlElement("body");
    smil->LinkEndChild(body);
    body->LinkEndChild(seq.release());
    // The "wpl" line is not part of the tree, so it is put in front of the printed text.
    writeWholeFile(*target, "<?wpl version=\"1.0\"?>\n" + printDocument(document));
}

CXspfPlaylist::CXspfPlaylist(const P<vanto::IURI>& uri) {
    loadDocument(uri);
}

void CXspfPlaylist::parseDocument(const TiXmlElement& root, const P<vanto::IURI>& uri) {
    const P<vanto::IURI> folder = uri->getFolderURI();
    const auto fail = [] { throw vanto::CException("Error loading playlist", "Error"); };
    const TiXmlElement* list = root.FirstChildElement("trackList");
    if (!list) {
        fail();
    }
    const TiXmlElement* first = list->FirstChildElement("track");
    // The walk starts at the first "track"; from there on every sibling element is treated as a
    // track, whatever its name.
    for (const TiXmlElement* track = first; track; track = track->NextSiblingElement()) {
        const String text = textOf(track->FirstChildElement("location"));
        // One track without a location refuses the whole list, unlike the WPL reader, which goes
        // on with the next element.
        if (text.isEmpty()) {
            fail();
        }
        const TiXmlElement* titleElement = track->FirstChildElement("title");
        // A missing title is allowed, an empty title element is not. The writer below agrees with
        // this: makeTextElement gives null for an empty title, so no such element is written.
        if (titleElement && !titleElement->GetText()) {
            fail();
        }
        try {
            P<vanto::IURI> location = vanto::newObject<vanto::CURI>(text);
            if (location->isRelative() && folder) {
                location = vanto::newObject<vanto::CURI>(*folder, *location);
            }
            m_items.push_back(createPlaylistItem(location, textOf(titleElement)));
        } catch (const vanto::CException&) {
            // Replaces the URI or item error with the message used for every other unreadable
            // track.
            fail();
        }
    }
}

void CXspfPlaylist::write(const P<IPlaylist>& list, const P<vanto::IURI>& target) {
    if (!list || list->getItems().empty()) {
        return;
    }
    TiXmlDocument document;
    // Linked first so that the declaration is printed ahead of the root element.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement("playlist");
    root->SetAttribute("xmlns", "http://xspf.org/ns/0/");
    root->SetAttribute("version", "1");
    document.LinkEndChild(root);
    insert(*root, makeTextElement("title", playlistNameOf(*target)));
    auto* tracks = new TiXmlElement("trackList");
    root->LinkEndChild(tracks);
    for (const P<IPlaylistItem>& item : list->getItems()) {
        if (!item || !isWritableFileEntry(*item)) {
            continue;
        }
        auto* track = new TiXmlElement("track");
        // The ASCII form is percent-encoded, which is what the reader expects when it parses this
        // text as a URI.
        insert(*track, makeTextElement("location", item->getLocation()->toASCIIString()));
        const String title = item->getTitle();
        if (!title.isNull()) {
            insert(*track, makeTextElement("title", title));
        }
        tracks->LinkEndChild(track);
    }
    writeWholeFile(*target, printDocument(document));
}

}  // namespace playlist
