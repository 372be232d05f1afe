#pragma once

#include "playlist/Playlist.h"

namespace playlist {

// An M3U playlist: ".m3u" files in the code page (Windows-1252), ".m3u8" files in UTF-8. An
// extended file ("#EXTM3U" first) names each entry's title in the "#EXTINF:" line before it;
// other lines starting with "#" are comments. Written with CR LF line ends; titles with line
// breaks get blanks in their place, and entries whose path holds a line break are left out.
// Reading raises the text reader's vanto::CFileNotFoundError for a missing file.
class CM3uPlaylist : public CPlaylistBase {
public:
    explicit CM3uPlaylist(const P<vanto::IURI>& uri);
    void load(const P<vanto::IURI>& uri) override { read(uri); }
    void read(const P<vanto::IURI>& uri);
    // Nothing is written for a playlist without entries.
    static void write(const P<IPlaylist>& list, const P<vanto::IURI>& target);
};

// A PLS playlist in UTF-8: "FileN=" lines, each optionally followed by its "TitleN=" line.
class CPlsPlaylist : public CPlaylistBase {
public:
    explicit CPlsPlaylist(const P<vanto::IURI>& uri);
    void load(const P<vanto::IURI>& uri) override { read(uri); }
    void read(const P<vanto::IURI>& uri);
    // Nothing is written when no entry has a path text.
    static void write(const P<IPlaylist>& list, const P<vanto::IURI>& target);
};

}  // namespace playlist
