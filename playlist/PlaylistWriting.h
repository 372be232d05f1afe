#pragma once

#include <string>

#include "playlist/Playlist.h"

namespace playlist {

// What the writers share: the playlist's name, the entry rules, and writing a whole file.

// The target's file name without its extension.
String playlistNameOf(const vanto::IURI& target);
// The entries the line and WPL writers leave out: no location, an empty or folder location,
// portable-device locations ("wpd", "wmd"), and locations without a path text.
bool isWritableLineEntry(const IPlaylistItem& item);
// The entries the XSPF and iTunes writers leave out: as above, and any scheme but "file".
bool isWritableFileEntry(const IPlaylistItem& item);
// Whether a text holds a line break, which would split a line-based entry.
bool hasLineBreak(const String& text);
// The title with each line break made a blank.
String singleLine(const String& text);
// Replaces the file's content: the bytes go to a file beside it that is moved over it.
void writeWholeFile(const vanto::IURI& target, const std::string& bytes);
// The text in the code page (Windows-1252); characters it lacks become "?".
std::string codePageBytes(const String& text);

}  // namespace playlist
