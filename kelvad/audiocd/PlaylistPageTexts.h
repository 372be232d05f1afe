#pragma once
// The texts of the audio-CD track-list page, without a display: the cells of a track row, the
// duration caption, the labels and tool tips of the two disc-wide options in both looks of the
// page, and the run-report line of the chosen parameters. Formats come from the localizer
// (English defaults here); a translated format is read by our own substitution, never handed
// to printf, so a stray "%s" in a language file cannot read past the arguments. GUI thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kelvad/audiocd/Playlist.h"

namespace playlistpage {

// The look of the page: ordinary buttons, or the small image buttons with the shorter labels.
enum class ELook { plain, imageButtons };

// A path text as the user reads it (a "file:" locator becomes its plain path).
using PathText = std::function<std::u16string(const std::u16string&)>;

// The format with its integer conversions ("%d", "%02d", "%3d") replaced by the values in
// order and "%%" by "%"; a conversion without a value left stands as it is, other
// conversions ("%s") too.
std::u16string formatInts(const std::u16string& format, const std::vector<std::int64_t>& values);

// Minutes and seconds of a length in milliseconds: the seconds rounded to the nearest whole
// one, a full minute of them carried into the minutes (179,600 ms is 03:00).
struct SMinSec {
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
};
SMinSec roundedMinSec(std::uint32_t milliseconds);
// Both truncated (the export's lengths).
SMinSec truncatedMinSec(std::uint32_t milliseconds);

// The cells of one track row, in column order: Track, Artist (with the artist column), Title,
// Length, Equalizer (with the equalizer column), File Path.
struct SColumns {
    bool artist = false;
    bool equalizer = false;
};
std::vector<std::u16string> trackCells(const CPlaylist& playlist, std::int32_t index,
                                       const SColumns& columns, const PathText& pathText);
// "01": the track number format with the 1-based position.
std::u16string trackNumberText(std::int32_t index);
std::u16string lengthText(std::uint32_t milliseconds);

// The sum of the entries' lengths in milliseconds (pauses not counted).
std::uint32_t totalLength(const CPlaylist& playlist);
// The caption of the duration frame for the total: "Duration on CD (02:59):", the whole
// seconds truncated; contentType replaces %CONTENTTYPE%.
std::u16string durationCaption(std::uint32_t totalMs, const std::u16string& contentType);

// The option labels and tool tips.
std::u16string pauseLabel(ELook look, std::int32_t pauseMode);
std::u16string normalizeLabel(ELook look, bool enabled, double volume);
std::u16string pauseToolTip(std::int32_t pauseMode);
std::u16string normalizeToolTip(bool enabled, double volume);
// "89.0": the volume as the labels show it.
std::u16string volumeText(double volume);

// "Audio CD parameters: Tracks: 3 - NormalizeMode: automatic - NormalizeVolume: 89.00 - Add
// Pause: 0".
std::u16string audioCdParametersLine(const CPlaylist& playlist);

// The localised text of the key, English default.
std::u16string text(const char16_t* key, const char16_t* english);
// The text with every "%CONTENTTYPE%" replaced.
std::u16string withContentType(std::u16string text, const std::u16string& contentType);

}  // namespace playlistpage
