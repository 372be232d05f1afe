/*
 * Checks the texts and rules behind the playlist page without opening a window. The text tests
 * cover cells, captions, labels and the report line; the rule tests cover the leave checks,
 * command states, moves, the selection after a removal and the file filters. Most run a table of
 * cases through one function and compare the result as narrow text. Where a playlist is needed, a
 * small subclass of the real CPlaylist is filled with entries that have only a title, a length and
 * a source. The move test is the one whose cases build on each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/audiocd/Playlist.h"
#include "kelvad/audiocd/PlaylistPageRules.h"
#include "kelvad/audiocd/PlaylistPageTexts.h"

using namespace playlistpage;

namespace {

// A real playlist whose sound streams are null, so entries can be made up without audio files.
// Code that needs a stream cannot be tested with it.
class CPlainPlaylist : public CPlaylist {
public:
    explicit CPlainPlaylist(bool equalizer = false) : CPlaylist(equalizer) {}
    vorx::Ref<vorx::ISoundStream> GetSoundStream(std::int32_t) override { return nullptr; }

    void add(const std::u16string& title, std::int32_t ms, const std::u16string& source = {}) {
        CEntry entry;
        entry.SetTitle(title);
        entry.SetLength(ms);
        entry.SetSource(source);
        // The index -1 appends, so entries stand in the order of the add calls; the expected
        // orders and row numbers below rely on this.
        InsertEntry(entry, -1);
    }
    // Joins the titles from first to last. With one-letter titles the whole order is one short
    // string, such as "ABC", that can be compared at once.
    std::string order() const {
        std::string all;
        for (std::int32_t i = 0; i < GetCount(); ++i) {
            const std::u16string& title = GetEntry(i).GetTitle();
            all += std::string(title.begin(), title.end());
        }
        return all;
    }
};

// Cuts each UTF-16 unit down to a char, which is right only for ASCII; the expected texts keep to
// that.
std::string narrow(const std::u16string& text) {
    return {text.begin(), text.end()};
}

// The length is rounded to the nearest second before it is split: 59,499 ms gives 59 s, but 59,500
// ms gives 60 s and so 01:00, never 00:60. Minutes do not turn into hours: 4,859,999 ms rounds to
// 4,860 s, shown as 81:00.
TEST(PlaylistPageTexts, LengthCellRoundsSecondsAndCarriesAFullMinute) {
    const struct {
        std::uint32_t ms;
        const char* shown;
    } cases[] = {
        {0, "00:00"},         {499, "00:00"},     {500, "00:01"},     {59'499, "00:59"},
        {59'500, "01:00"},    {179'600, "03:00"}, {185'900, "03:06"}, {4'859'999, "81:00"},
        {3'599'999, "60:00"}, {61'000, "01:01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(narrow(lengthText(c.ms)), c.shown) << c.ms;
    }
}

// The caption drops the fraction where the length cell rounds: 179,600 ms is 02:59 here but 03:00
// in the cell. The name passed in becomes part of the text.
TEST(PlaylistPageTexts, DurationCaptionTruncatesToWholeSeconds) {
    const struct {
        std::uint32_t ms;
        const char* caption;
    } cases[] = {
        {179'600, "Duration on CD (02:59):"},
        {2'700'000, "Duration on CD (45:00):"},
        {0, "Duration on CD (00:00):"},
        {4'859'999, "Duration on CD (80:59):"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(narrow(durationCaption(c.ms, u"CD")), c.caption) << c.ms;
    }
}

// Values are used up from left to right, and %% takes none. In the case with %s, that conversion
// stays as text without using the value, the first %d gets the 1 and the second, with nothing
// left, stays too. The width counts the sign, so -5 in %03d is -05.
TEST(PlaylistPageTexts, FormatsReadOnlyIntegerConversions) {
    const struct {
        const char16_t* format;
        std::vector<std::int64_t> values;
        const char* result;
    } cases[] = {
        {u"%02d", {7}, "07"},
        {u"%02d:%02d", {3, 5}, "03:05"},
        {u"%d%%", {50}, "50%"},
        {u"%3d|", {5}, "  5|"},
        // A translation with a stray text conversion keeps it as text instead of reading past
        // the values.
        {u"%s %d %d", {1}, "%s 1 %d"},
        {u"%03d", {-5}, "-05"},
        {u"%02dmin", {80}, "80min"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(narrow(formatInts(c.format, c.values)), c.result) << narrow(c.format);
    }
}

// The first flag puts the artist before the title, the second puts a further cell between length
// and path. The row number is counted from 1 and has at least two digits.
TEST(PlaylistPageTexts, RowCellsFollowTheColumnsOfTheBuild) {
    CPlainPlaylist playlist;
    playlist.add(u"Intro", 179'600, u"file:///music/01%20Intro.flac");
    playlist.GetEntry(0).SetArtist(u"Band");
    // Returns the same path whatever it is given. Its text in the last cell therefore shows that
    // the file URL went through the converter.
    const PathText path = [](const std::u16string&) {
        return std::u16string(u"/music/01 Intro.flac");
    };
    const struct {
        SColumns columns;
        std::vector<std::string> cells;
    } cases[] = {
        {{false, false}, {"01", "Intro", "03:00", "/music/01 Intro.flac"}},
        {{true, false}, {"01", "Band", "Intro", "03:00", "/music/01 Intro.flac"}},
        {{false, true}, {"01", "Intro", "03:00", "-", "/music/01 Intro.flac"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> cells;
        for (const auto& cell : trackCells(playlist, 0, c.columns, path)) {
            cells.push_back(narrow(cell));
        }
        EXPECT_EQ(cells, c.cells);
    }
    // A plain path is shown as it is.
    playlist.add(u"B", 1000, u"/music/b.wav");
    // The converter would have returned the Intro path here, so seeing /music/b.wav proves that it
    // was not used for a source that is already a plain path.
    EXPECT_EQ(narrow(trackCells(playlist, 1, {}, path).back()), "/music/b.wav");
    EXPECT_EQ(narrow(trackCells(playlist, 1, {}, path).front()), "02");
}

// Pause mode 7 is outside the known modes and gets the text of mode 0. The volume is printed with
// one decimal and is not limited to a range, as 5.0 and 100.0 show; with normalization off it does
// not appear.
TEST(PlaylistPageTexts, OptionLabelsAndToolTipsOfBothLooks) {
    const struct {
        ELook look;
        std::int32_t pause;
        bool normalize;
        double volume;
        const char* pauseText;
        const char* normalizeText;
    } cases[] = {
        {ELook::plain, 0, true, 89.0, "Insert pause", "Normalize to: 89.0 dB"},
        {ELook::plain, 1, false, 89.0, "Remove pause", "Disable normalization"},
        {ELook::plain, 2, true, 92.5, "Custom pause", "Normalize to: 92.5 dB"},
        {ELook::plain, 7, true, 5.0, "Insert pause", "Normalize to: 5.0 dB"},
        {ELook::imageButtons, 0, true, 89.0, "2 seconds", "to: 89.0 dB"},
        {ELook::imageButtons, 1, false, 89.0, "None", "Disabled"},
        {ELook::imageButtons, 2, true, 100.0, "Customized", "to: 100.0 dB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(narrow(pauseLabel(c.look, c.pause)), c.pauseText);
        EXPECT_EQ(narrow(normalizeLabel(c.look, c.normalize, c.volume)), c.normalizeText);
    }
    EXPECT_EQ(narrow(pauseToolTip(0)),
              "A two second pause will be inserted between the tracks of the CD");
    EXPECT_EQ(narrow(pauseToolTip(1)), "No pause will be inserted between the tracks of the CD");
    EXPECT_EQ(narrow(pauseToolTip(2)),
              "Custom pause will be inserted between the tracks of the CD");
    EXPECT_EQ(narrow(normalizeToolTip(false, 89.0)), "Volume-normalizing is disabled");
    EXPECT_EQ(narrow(normalizeToolTip(true, 89.0)),
              "the volume of all tracks on the CD will be normalized to a equal value of 89.0 dB");
}

// The mode is written as a word, the pause as its bare number. The volume has two decimals here,
// against one in the labels, and is also written when the mode is disabled.
TEST(PlaylistPageTexts, RunReportLineNamesTheModes) {
    CPlainPlaylist playlist;
    playlist.add(u"A", 1000);
    playlist.add(u"B", 1000);
    const struct {
        std::int32_t mode;
        double volume;
        std::int32_t pause;
        const char* line;
    } cases[] = {
        {0, 89.0, 1,
         "Audio CD parameters: Tracks: 2 - NormalizeMode: disabled - "
         "NormalizeVolume: 89.00 - Add Pause: 1"},
        {1, 89.0, 0,
         "Audio CD parameters: Tracks: 2 - NormalizeMode: automatic - "
         "NormalizeVolume: 89.00 - Add Pause: 0"},
        {2, 91.25, 2,
         "Audio CD parameters: Tracks: 2 - NormalizeMode: manual - "
         "NormalizeVolume: 91.25 - Add Pause: 2"},
    };
    for (const auto& c : cases) {
        // The one playlist serves every case, so both settings are written each time and nothing
        // is left over from the case before.
        playlist.SetNormalization(c.mode, c.volume);
        playlist.SetPauseMode(c.pause);
        EXPECT_EQ(narrow(audioCdParametersLine(playlist)), c.line);
    }
}

// The order of the checks matters when several apply: no rows is reported as empty and 100 rows as
// too many tracks, even with a total far over the limit. 99 tracks and exactly 80 minutes still
// pass.
TEST(PlaylistPageRules, LeaveChecksOfAnAudioCd) {
    const struct {
        std::int32_t rows;
        std::uint32_t totalMs;
        ELeaveRefusal refusal;
    } cases[] = {
        {0, 0, ELeaveRefusal::empty},
        {0, 99'000'000, ELeaveRefusal::empty},
        {1, 1000, ELeaveRefusal::none},
        {99, 99 * 4000, ELeaveRefusal::none},
        {100, 100 * 4000, ELeaveRefusal::tooManyTracks},
        {100, 99'000'000, ELeaveRefusal::tooManyTracks},
        {3, 4'800'000, ELeaveRefusal::none},
        {3, 4'800'001, ELeaveRefusal::tooLong},
        {3, 80 * 60'000 + 1000, ELeaveRefusal::tooLong},
        {3, 4'860'000, ELeaveRefusal::tooLong},
    };
    for (const auto& c : cases) {
        // The minutes must keep what goes beyond a full minute: 4,800,000 ms is exactly 80 and
        // passes, while one millisecond more has to be refused. Cutting down to whole minutes
        // would let it through.
        EXPECT_EQ(leaveRefusal(c.rows, totalMinutes(c.totalMs)), c.refusal)
            << c.rows << " rows, " << c.totalMs << " ms";
    }
    EXPECT_EQ(narrow(leaveMessage(ELeaveRefusal::empty, u"CD")),
              "Please add at least one song to the playlist");
    EXPECT_EQ(narrow(leaveMessage(ELeaveRefusal::tooManyTracks, u"CD")),
              "CDs cannot contain more than 99 tracks.");
    EXPECT_EQ(narrow(leaveMessage(ELeaveRefusal::tooLong, u"CD")),
              "Not enough space on CD. Please remove one or more tracks.");
    EXPECT_TRUE(leaveMessage(ELeaveRefusal::none, u"CD").empty());
}

// A move is possible only if the whole selection can go that way. Rows 0 and 2 of three can move
// neither up nor down, since one touches the top and the other the bottom. Removing and playing
// need a selection, the equalizer needs only a row in the list, and shuffling is off for a single
// row.
TEST(PlaylistPageRules, CommandStatesOfTheSelection) {
    const struct {
        std::vector<std::int32_t> selected;
        std::int32_t rows;
        SCommandStates states;
    } cases[] = {
        {{}, 0, {false, false, false, false, false, false}},
        {{}, 3, {false, false, false, false, true, true}},
        {{0}, 3, {true, false, true, true, true, true}},
        {{2}, 3, {true, true, false, true, true, true}},
        {{0, 2}, 3, {true, false, false, true, true, true}},
        {{1}, 3, {true, true, true, true, true, true}},
        {{0}, 1, {true, false, false, true, true, false}},
    };
    for (const auto& c : cases) {
        const SCommandStates s = commandStates(c.selected, c.rows);
        // The flags are compared as lists, so a failure prints all six values and not just that
        // the structures differ.
        EXPECT_EQ(
            (std::vector<bool>{s.remove, s.moveUp, s.moveDown, s.play, s.equalizer, s.shuffle}),
            (std::vector<bool>{c.states.remove, c.states.moveUp, c.states.moveDown, c.states.play,
                               c.states.equalizer, c.states.shuffle}))
            << c.selected.size() << " selected of " << c.rows;
    }
}

// Checks the move on a real playlist first and then the bare list of steps. In the first case D
// and F, at rows 3 and 5, go up by one: D changes places with C, then F with E, giving ABDCFEGHIJ
// and the new selection 2 and 4.
TEST(PlaylistPageRules, MovesKeepTheSelectionTogetherAndInsideTheList) {
    const struct {
        std::vector<std::int32_t> selected;
        std::int32_t distance;
        const char* order;
        std::vector<std::int32_t> after;
    } cases[] = {
        // Rows 3 and 5 of ten up twice, step by step, then against the top.
        {{3, 5}, -1, "ABDCFEGHIJ", {2, 4}},
        {{2, 4}, -1, "ADBFCEGHIJ", {1, 3}},
        {{1, 3}, -1, "DAFBCEGHIJ", {0, 2}},
        {{0, 2}, -1, "DAFBCEGHIJ", {0, 2}},
    };
    CPlainPlaylist playlist;
    for (const char16_t title : std::u16string(u"ABCDEFGHIJ")) {
        playlist.add(std::u16string(1, title), 1000);
    }
    // The cases form a chain: each starts from the order the previous one left, and its selection
    // is the previous result. They cannot be reordered or run alone. In the last one row 0 is
    // already at the top, so row 2 stays as well and the gap between them is kept.
    for (const auto& c : cases) {
        EXPECT_EQ(applyMove(playlist, c.selected, c.distance), c.after);
        EXPECT_EQ(playlist.order(), c.order);
    }

    // The distance is cut to the room of the outermost row and then used for the whole selection:
    // rows 2 and 3 of ten, moved down by 20, have room for 6 and go to 8 and 9. Steps down start
    // with the last row, steps up with the first, so that no step shifts a selected row still
    // waiting for its turn.
    const struct {
        std::vector<std::int32_t> selected;
        std::int32_t rows;
        std::int32_t distance;
        std::vector<std::pair<std::int32_t, std::int32_t>> steps;
    } stepCases[] = {
        {{9}, 10, 1, {}},
        {{0}, 10, -1, {}},
        {{}, 10, 1, {}},
        {{2, 3}, 10, 1, {{3, 4}, {2, 3}}},
        {{2, 3}, 10, 20, {{3, 9}, {2, 8}}},
        {{4, 6}, 10, -10, {{4, 0}, {6, 2}}},
        {{2}, 5, 2, {{2, 4}}},
    };
    for (const auto& c : stepCases) {
        std::vector<std::pair<std::int32_t, std::int32_t>> steps;
        for (const SMoveStep& step : moveSteps(c.selected, c.rows, c.distance)) {
            steps.emplace_back(step.from, step.to);
        }
        EXPECT_EQ(steps, c.steps) << c.distance;
    }
}

// The second argument works as the number of rows left. The old position is kept if it still
// exists, 5 with three rows left becomes the last row, 2, and an empty list gives -1 for no
// selection.
TEST(PlaylistPageRules, SelectionAfterRemoval) {
    EXPECT_EQ(selectionAfterRemoval(0, 1), 0);
    EXPECT_EQ(selectionAfterRemoval(5, 3), 2);
    EXPECT_EQ(selectionAfterRemoval(0, 0), -1);
    EXPECT_EQ(selectionAfterRemoval(1, 4), 1);
}

// Leading dots are dropped, one or several, so .wav and ..m3u give the same patterns as without
// them. The dialog filter joins the patterns into a first entry for everything supported,
// including playlists, and puts the playlist's own entry after the audio formats.
TEST(PlaylistPageRules, AddFilters) {
    const SAudioFilters two = buildAudioFileFilters({u"mp3", u".wav"});
    EXPECT_EQ(narrow(two.filter), "mp3 Files|*.mp3|wav Files|*.wav|");
    EXPECT_EQ(narrow(two.extensions), "|*.mp3;*.wav;");
    EXPECT_EQ(narrow(addDialogFilter(two, {})),
              "All supported audio files|*.mp3;*.wav|mp3 Files|*.mp3|wav Files|*.wav|"
              "All Files(*.*)|*.*||");
    EXPECT_EQ(narrow(addDialogFilter(two, {u"..m3u"})),
              "All supported audio files|*.mp3;*.wav;*.m3u|mp3 Files|*.mp3|wav Files|*.wav|"
              "m3u Playlist|*.m3u|All Files(*.*)|*.*||");
    // Without a decodable format only All Files is offered.
    EXPECT_EQ(narrow(addDialogFilter(buildAudioFileFilters({}), {})), "All Files(*.*)|*.*||");
    // The way back from patterns to bare extensions, in the order given.
    const std::vector<std::u16string> parsed = extensionsOfList(u"*.mp3;*.flac;*.ogg");
    EXPECT_EQ(parsed, (std::vector<std::u16string>{u"mp3", u"flac", u"ogg"}));
    // The leading bar and closing semicolon, as buildAudioFileFilters writes them, add no empty
    // extension to the result.
    EXPECT_EQ(extensionsOfList(u"|*.wav;"), (std::vector<std::u16string>{u"wav"}));
}

}  // namespace
