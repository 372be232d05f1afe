#pragma once

#include "playlist/XmlPlaylists.h"

namespace playlist {

// An iTunes playlist export: the property-list XML form (".xml") or the tab-separated text
// form (".txt"), chosen by the exact extension; any other raises "Format not supported".
// Reading the XML form takes the first playlist's items in order and their tracks' names and
// locations ("No Body Tag found", "No Tracks found", "No Playlists found" when parts are
// missing).
class CITunesPlaylist : public CPlaylistXmlBase {
public:
    explicit CITunesPlaylist(const P<vanto::IURI>& uri);
    void load(const P<vanto::IURI>& uri) override { read(uri); }
    void read(const P<vanto::IURI>& uri);
    void readText(const P<vanto::IURI>& uri);
    static void write(const P<IPlaylist>& list, const P<vanto::IURI>& target);
    static void writeXml(const P<IPlaylist>& list, const P<vanto::IURI>& target);
    static void writeText(const P<IPlaylist>& list, const P<vanto::IURI>& target);
    // The value element that follows the "key" element with this text; null when none.
    static const TiXmlElement* findDictValue(const TiXmlElement* dict, const char* key);

protected:
    void parseDocument(const TiXmlElement& root, const P<vanto::IURI>& uri) override;
};

}  // namespace playlist
