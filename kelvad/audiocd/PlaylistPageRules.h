#pragma once
// The rules of the audio-CD track-list page, without a display: when the page may be left and
// which message refuses it, which commands the selection enables, how a selection moves
// through the list, and the file filters of the Add command. The page applies what they
// answer; they hold no state. GUI thread.

#include <cstdint>
#include <string>
#include <vector>

#include "kelvad/audiocd/Playlist.h"

namespace playlistpage {

// The limits of an audio CD, checked when the page is left forward.
inline constexpr std::int32_t kMaxTracks = 99;
inline constexpr std::int32_t kMaxMinutes = 80;

// Why leaving forward is refused (none: it is allowed).
enum class ELeaveRefusal { none, empty, tooManyTracks, tooLong };
// rows: the list's rows; minutes: the total length in whole minutes (truncated). The empty
// list is answered first, then the track count, then the length.
ELeaveRefusal leaveRefusal(std::int32_t rows, std::int64_t minutes);
// The message of the refusal, %CONTENTTYPE% replaced; empty for none.
std::u16string leaveMessage(ELeaveRefusal refusal, const std::u16string& contentType);
// The minutes begun by the total, as the leave check counts them (80:00 is 80, 80:01 is 81).
std::int64_t totalMinutes(std::uint32_t totalMs);

// What the selection enables. selected: the selected rows in ascending order.
struct SCommandStates {
    bool remove = false;
    bool moveUp = false;
    bool moveDown = false;
    bool play = false;
    bool equalizer = false;
    bool shuffle = false;
};
SCommandStates commandStates(const std::vector<std::int32_t>& selected, std::int32_t rows);

// One step of a move: the entry at from goes to to (counted after its removal, as MoveEntry
// takes it); the rows between the two are rewritten, from loses the selection, to gets it.
struct SMoveStep {
    std::int32_t from = 0;
    std::int32_t to = 0;
};
// The steps that move every selected row (ascending) by distance, clamped so that no row
// leaves the list; none when the clamped distance is 0. Upwards the rows go first to last,
// downwards last to first, so a block stays together.
std::vector<SMoveStep> moveSteps(const std::vector<std::int32_t>& selected, std::int32_t rows,
                                 std::int32_t distance);
// Applies the steps to the playlist (through its MoveEntry); the new selection, ascending.
std::vector<std::int32_t> applyMove(CPlaylist& playlist, const std::vector<std::int32_t>& selected,
                                    std::int32_t distance);

// The rows left selected after removing the selected rows: the first selected row, moved to
// the new last row when it is past it; none for an empty list.
std::int32_t selectionAfterRemoval(std::int32_t firstSelected, std::int32_t rowsLeft);

// The file-dialog filters of adding: per extension of the decodable formats, "mp3 Files|*.mp3|";
// the extension list "|*.mp3;*.wav;".
struct SAudioFilters {
    std::u16string filter;
    std::u16string extensions;
};
// extensions: each format's extensions in the engine's order (one leading "." is dropped).
SAudioFilters buildAudioFileFilters(const std::vector<std::u16string>& extensions);
// The Add dialog's filter: the all-supported entry (when there is an extension), the entries
// of the formats and of the playlist types (playlistExtensions, every leading "." dropped;
// given only with the build's playlist expansion), and All Files, ended by "||".
std::u16string addDialogFilter(const SAudioFilters& formats,
                               const std::vector<std::u16string>& playlistExtensions);
// "*.mp3;*.wav" (or "|*.mp3;*.wav;") as extensions without the "*." and separators.
std::vector<std::u16string> extensionsOfList(const std::u16string& list);

}  // namespace playlistpage
