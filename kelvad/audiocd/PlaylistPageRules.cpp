/*
 * Holds the decisions behind a playlist page apart from any window: whether the page may be left,
 * which commands are enabled, where a selection goes when it is moved, and the filter strings for
 * the file dialog. Selections are lists of row indexes in ascending order, and several functions
 * take the first and last element as the extremes. Moving is split in two: moveSteps plans the
 * single moves and applyMove plays them on the playlist in exactly that order.
 */
#include "kelvad/audiocd/PlaylistPageRules.h"

#include <algorithm>

#include "kelvad/audiocd/PlaylistPageTexts.h"

namespace playlistpage {

// The first reason that applies wins, so a list with too many tracks and too many minutes is
// refused for its tracks.
ELeaveRefusal leaveRefusal(std::int32_t rows, std::int64_t minutes) {
    if (rows < 1) {
        return ELeaveRefusal::empty;
    }
    if (rows > kMaxTracks) {
        return ELeaveRefusal::tooManyTracks;
    }
    if (minutes > kMaxMinutes) {
        return ELeaveRefusal::tooLong;
    }
    return ELeaveRefusal::none;
}

std::u16string leaveMessage(ELeaveRefusal refusal, const std::u16string& contentType) {
    switch (refusal) {
        case ELeaveRefusal::empty:
            return text(u"CPlaylistDlg.EmptyPlaylist",
                        u"Please add at least one song to the playlist");
        case ELeaveRefusal::tooManyTracks:
            return withContentType(text(u"CPlaylistDlg.PlaylistTooManyItems",
                                        u"%CONTENTTYPE%s cannot contain more than 99 tracks."),
                                   contentType);
        case ELeaveRefusal::tooLong:
            return withContentType(
                text(u"CPlaylistDlg.PlaylistTooLongNew",
                     u"Not enough space on %CONTENTTYPE%. Please remove one or more tracks."),
                contentType);
        case ELeaveRefusal::none:
            break;
    }
    return {};
}

// Rounds up: 4800000 ms give 80, 4800001 ms give 81. The sum is formed in 64 bits because adding
// 59999 to a large 32-bit total would wrap round.
std::int64_t totalMinutes(std::uint32_t totalMs) {
    // Every minute begun counts: 80:00.001 no longer fits on an 80-minute disc.
    return (static_cast<std::int64_t>(totalMs) + 59999) / 60000;
}

// With rows 0 and 2 selected out of 5, moving up is off because row 0 is already at the top, and
// moving down is on.
SCommandStates commandStates(const std::vector<std::int32_t>& selected, std::int32_t rows) {
    SCommandStates states;
    states.equalizer = rows > 0;
    states.shuffle = rows > 1;
    if (selected.empty()) {
        return states;
    }
    states.remove = states.play = true;
    states.moveUp = selected.front() > 0;
    states.moveDown = selected.back() < rows - 1;
    return states;
}

// Upward moves run from the first row, downward ones from the last, so no step disturbs a selected
// row that is still to move. Rows 1 and 2 of 5 moved down by 5 are held to 2, giving 2 to 4, then
// 1 to 3.
std::vector<SMoveStep> moveSteps(const std::vector<std::int32_t>& selected, std::int32_t rows,
                                 std::int32_t distance) {
    if (selected.empty()) {
        return {};
    }
    const std::int32_t first = selected.front();
    const std::int32_t last = selected.back();
    std::vector<SMoveStep> steps;
    if (distance <= 0) {
        // Limited by the first row for the whole selection, so the gaps between the rows stay as
        // they are.
        distance = -std::min(-distance, first);
        if (distance == 0) {
            return {};
        }
        for (const std::int32_t row : selected) {
            steps.push_back({row, row + distance});
        }
        return steps;
    }
    distance = std::min(distance, rows - last - 1);
    if (distance <= 0) {
        return {};
    }
    for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
        steps.push_back({*row, *row + distance});
    }
    return steps;
}

std::vector<std::int32_t> applyMove(CPlaylist& playlist, const std::vector<std::int32_t>& selected,
                                    std::int32_t distance) {
    const std::vector<SMoveStep> steps = moveSteps(selected, playlist.GetCount(), distance);
    if (steps.empty()) {
        return selected;
    }
    std::vector<std::int32_t> moved;
    for (const SMoveStep& step : steps) {
        playlist.MoveEntry(step.from, step.to);
        moved.push_back(step.to);
    }
    // Downward steps come last row first, for example 3 then 2, while a selection has to be
    // ascending.
    std::sort(moved.begin(), moved.end());
    return moved;
}

// When the end of the list was removed, the new last row is taken; with no rows left the result is
// -1.
std::int32_t selectionAfterRemoval(std::int32_t firstSelected, std::int32_t rowsLeft) {
    return std::min(firstSelected, rowsLeft - 1);
}

namespace {

// For "..mp3", a single pass leaves ".mp3" and all leaves "mp3".
std::u16string withoutLeadingDots(std::u16string extension, bool all) {
    while (!extension.empty() && extension.front() == u'.') {
        extension.erase(0, 1);
        if (!all) {
            break;
        }
    }
    return extension;
}

std::u16string filterEntry(const char16_t* key, const char16_t* english,
                           const std::u16string& extension) {
    std::u16string description = text(key, english);
    const std::size_t at = description.find(u"%s");
    // A translation without the placeholder is used as it stands.
    if (at != std::u16string::npos) {
        description.replace(at, 2, extension);
    }
    return description + u"|*." + extension + u"|";
}

}  // namespace

SAudioFilters buildAudioFileFilters(const std::vector<std::u16string>& extensions) {
    // The leading bar will close the description that addDialogFilter puts in front. For ".mp3"
    // the results are "mp3 Files|*.mp3|" and "|*.mp3;".
    SAudioFilters filters{{}, u"|"};
    for (const std::u16string& raw : extensions) {
        const std::u16string extension = withoutLeadingDots(raw, false);
        filters.filter += filterEntry(u"Global.Ext.QuotedFiles", u"%s Files", extension);
        filters.extensions += u"*." + extension + u";";
    }
    return filters;
}

std::u16string addDialogFilter(const SAudioFilters& formats,
                               const std::vector<std::u16string>& playlistExtensions) {
    std::u16string filter = formats.filter;
    std::u16string extensions = formats.extensions;
    for (const std::u16string& raw : playlistExtensions) {
        const std::u16string extension = withoutLeadingDots(raw, true);
        filter += filterEntry(u"Global.Ext.Playlists", u"%s Playlist", extension);
        extensions += u"*." + extension + u";";
    }
    // A length of 1 is the leading bar alone: there is no extension, so the combined entry is left
    // out.
    if (extensions.size() >= 2) {
        // The last semicolon becomes the bar that closes the pattern, as in "|*.mp3;*.m3u|".
        extensions.back() = u'|';
        filter = text(u"Global.Ext.AllSupportedAudioFiles", u"All supported audio files") +
                 extensions + filter;
    }
    // Two bars in a row end the list of filters.
    return filter + text(u"Global.Ext.AllFiles", u"All Files") + u"(*.*)|*.*|" + u"|";
}

// Splits at semicolons and bars alike, so "|*.mp3;*.ogg|" gives "mp3" and "ogg"; the empty pieces
// at the ends are dropped.
std::vector<std::u16string> extensionsOfList(const std::u16string& list) {
    std::vector<std::u16string> extensions;
    std::size_t start = 0;
    // A start equal to the size is still valid for substr and gives an empty piece; the step past
    // the end then stops the loop.
    while (start <= list.size()) {
        std::size_t end = list.find_first_of(u";|", start);
        if (end == std::u16string::npos) {
            end = list.size();
        }
        std::u16string item = list.substr(start, end - start);
        if (item.rfind(u"*.", 0) == 0) {
            item.erase(0, 2);
        }
        if (!item.empty()) {
            extensions.push_back(item);
        }
        start = end + 1;
    }
    return extensions;
}

}  // namespace playlistpage
