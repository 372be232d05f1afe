#pragma once

#include <memory>
#include <string>

#include "playlist/Playlist.h"

class TiXmlElement;
class TiXmlDocument;

namespace playlist {

// What the XML playlists share: loading a file (vanto::CException "Error loading playlist: "
// and the URI when it is missing or no well-formed XML) and handing its root to the format.
class CPlaylistXmlBase : public CPlaylistBase {
public:
    void load(const P<vanto::IURI>& uri) override { loadDocument(uri); }
    void loadDocument(const P<vanto::IURI>& uri);

protected:
    virtual void parseDocument(const TiXmlElement& root, const P<vanto::IURI>& uri) = 0;
};

// An element with one text child in UTF-8; null when name or text is empty.
std::unique_ptr<TiXmlElement> makeTextElement(const char* name, const String& text);
// The document as the XML playlists print it: tab indents, LF line ends, UTF-8, no mark.
std::string printDocument(const TiXmlDocument& document);
// The text of an element (UTF-8); empty when it has none.
String textOf(const TiXmlElement* element);

// A Windows Media playlist: "smil" / "body" / "seq" with one element per entry whose "src" is
// the entry's path. Raises "No Body Tag found" and "No Seq Element found".
class CWplPlaylist : public CPlaylistXmlBase {
public:
    explicit CWplPlaylist(const P<vanto::IURI>& uri);
    // Writes a document without entries when every entry is left out.
    static void write(const P<IPlaylist>& list, const P<vanto::IURI>& target);

protected:
    void parseDocument(const TiXmlElement& root, const P<vanto::IURI>& uri) override;
};

// An XSPF playlist: "playlist" / "trackList" / "track" with a "location" (a URI, percent
// encoded) and a "title" each. Raises "Error loading playlist" for tracks it cannot read.
class CXspfPlaylist : public CPlaylistXmlBase {
public:
    explicit CXspfPlaylist(const P<vanto::IURI>& uri);
    static void write(const P<IPlaylist>& list, const P<vanto::IURI>& target);

protected:
    void parseDocument(const TiXmlElement& root, const P<vanto::IURI>& uri) override;
};

}  // namespace playlist
