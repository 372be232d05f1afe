#pragma once
// "Save items as text" of the audio-CD track list: a header line and one comma-separated line
// per track (number, artist with the artist column, title, length with the seconds truncated,
// file path), UTF-8 with the byte-order mark EF BB BF, "\n" after every line. A field that
// holds a comma, a quote or a line break is written in quotes with its quotes doubled
// (RFC 4180), as the data disc's listing does, so that a CSV reader gets the fields back.
// GUI thread.

#include <string>
#include <vector>

#include "kelvad/audiocd/Playlist.h"
#include "kelvad/audiocd/PlaylistPageTexts.h"
#include "vanto/core/IURI.h"

namespace playlistpage {

// The field as a CSV file holds it: quoted with doubled quotes when it has a comma, a quote,
// a carriage return or a line feed; else as it is.
std::u16string csvField(const std::u16string& field);
std::u16string csvLine(const std::vector<std::u16string>& fields);

// The header's fields and each track's fields, in playlist order.
std::vector<std::u16string> exportHeader(bool artist);
std::vector<std::u16string> exportFields(const CPlaylist& playlist, std::int32_t index, bool artist,
                                         const PathText& pathText);

// Writes the file anew at the URI. Raises the framework's error when the file cannot be made
// (nothing written) or written (what was written stays).
void exportTrackList(const vanto::IURI& uri, const CPlaylist& playlist, bool artist,
                     const PathText& pathText);

}  // namespace playlistpage
