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
#include "vanto/data/CsvText.h"

namespace playlistpage {

// The fields are written as RFC 4180 asks (vanto/data/CsvText.h).
using vanto::csvField;
using vanto::csvLine;

// The header's fields and each track's fields, in playlist order.
std::vector<std::u16string> exportHeader(bool artist);
std::vector<std::u16string> exportFields(const CPlaylist& playlist, std::int32_t index, bool artist,
                                         const PathText& pathText);

// Writes the file anew at the URI. Raises the framework's error when the file cannot be made
// (nothing written) or written (what was written stays).
void exportTrackList(const vanto::IURI& uri, const CPlaylist& playlist, bool artist,
                     const PathText& pathText);

}  // namespace playlistpage
