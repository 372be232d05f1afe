/*
 * Checks the rules of the playlist base class through a small subclass that logs the insertions
 * and removals reaching its overrides. The helpers make entries and fill a list, and the tests
 * then compare titles, indices, pauses and the log with what is expected. The log shows which
 * operations go through the overridable insertion and removal and in what order, something a
 * derived playlist with its own parallel data depends on. Each test builds its own list, so
 * nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kelvad/audiocd/Playlist.h"
#include "vanto/core/Object.h"

namespace {

// A playlist that records the elementary changes a derived playlist gets to see.
class CRecordingPlaylist : public CPlaylist {
public:
    explicit CRecordingPlaylist(bool perTrackEqualizer = false) : CPlaylist(perTrackEqualizer) {}

    // The base inserts first because only its return value tells the real index: a position of -1
    // on a list of two is logged as "at 2", not "at -1".
    std::int32_t InsertEntry(const CEntry& entry, std::int32_t position) override {
        const std::int32_t index = CPlaylist::InsertEntry(entry, position);
        calls.push_back("insert " + narrow(entry.GetTitle()) + " at " + std::to_string(index));
        return index;
    }
    // The index is logged before the base acts, so the log gives the position the entry had while
    // it was still in the list.
    void RemoveEntry(std::int32_t index) override {
        calls.push_back("remove " + std::to_string(index));
        CPlaylist::RemoveEntry(index);
    }
    vorx::Ref<vorx::ISoundStream> GetSoundStream(std::int32_t) override { return nullptr; }

    // Copies each UTF-16 unit into one char, which keeps the text only for ASCII titles such as
    // those used here.
    static std::string narrow(const std::u16string& text) { return {text.begin(), text.end()}; }
    std::vector<std::string> titles() const {
        std::vector<std::string> all;
        for (std::int32_t i = 0; i < GetCount(); ++i) {
            all.push_back(narrow(GetEntry(i).GetTitle()));
        }
        return all;
    }

    std::vector<std::string> calls;
};

CPlaylist::CEntry entry(const std::string& title, bool unusable = false) {
    CPlaylist::CEntry made;
    made.SetTitle(std::u16string(title.begin(), title.end()));
    made.SetUnusable(unusable);
    return made;
}

// Appends the titles in order and then empties the log, so that a test sees only the calls its own
// action causes.
CRecordingPlaylist& fill(CRecordingPlaylist& list, const std::vector<std::string>& titles) {
    for (const std::string& title : titles) {
        list.InsertEntry(entry(title), -1);
    }
    list.calls.clear();
    return list;
}

TEST(Playlist, StartsNormalisingAutomaticallyWithStandardPausesAndNoEntries) {
    CRecordingPlaylist list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(list.IsNormalizationEnabled());
    EXPECT_EQ(list.GetNormalizationMode(), CPlaylist::kNormalizeAutomatic);
    EXPECT_DOUBLE_EQ(list.GetNormalizationVolume(), 89.0);
    EXPECT_EQ(list.GetPauseMode(), CPlaylist::kPauseStandard);
    // The volume is kept even with the mode off: 85.5 is read back although nothing is normalised.
    list.SetNormalization(CPlaylist::kNormalizeOff, 85.5);
    EXPECT_FALSE(list.IsNormalizationEnabled());
    EXPECT_DOUBLE_EQ(list.GetNormalizationVolume(), 85.5);
}

TEST(Playlist, InsertionPlacesAndAnswersTheIndex) {
    CRecordingPlaylist list;
    EXPECT_EQ(list.InsertEntry(entry("a"), -1), 0) << "appended to an empty list";
    EXPECT_EQ(list.InsertEntry(entry("c"), 1), 1) << "position count appends";
    // Position 1 lies inside the list a, c, so b goes in front of c and c moves on to index 2.
    EXPECT_EQ(list.InsertEntry(entry("b"), 1), 1);
    EXPECT_EQ(list.InsertEntry(entry("d"), -1), 3);
    EXPECT_EQ(list.titles(), (std::vector<std::string>{"a", "b", "c", "d"}));
    list.RemoveEntry(1);
    EXPECT_EQ(list.titles(), (std::vector<std::string>{"a", "c", "d"}));
}

// A move is one removal and one insertion, the target counted after the removal.
TEST(Playlist, MovesGoThroughRemovalAndInsertion) {
    struct SCase {
        std::int32_t from;
        std::int32_t to;
        std::vector<std::string> titles;
    };
    // For 0 to 2, taking a out leaves b, c, and inserting at 2 then appends it: b, c, a. The case
    // 1 to 1 leaves the order as it was but still has to log one removal and one insertion.
    const SCase cases[] = {
        {0, 2, {"b", "c", "a"}},
        {2, 0, {"c", "a", "b"}},
        {1, 1, {"a", "b", "c"}},
        {0, 1, {"b", "a", "c"}},
    };
    for (const SCase& c : cases) {
        CRecordingPlaylist list;
        fill(list, {"a", "b", "c"});
        list.MoveEntry(c.from, c.to);
        EXPECT_EQ(list.titles(), c.titles) << c.from << " -> " << c.to;
        // After the move the entry stands at the target index, so its title is read there to build
        // the expected log line.
        const std::string moved = list.titles()[static_cast<std::size_t>(c.to)];
        EXPECT_EQ(list.calls,
                  (std::vector<std::string>{"remove " + std::to_string(c.from),
                                            "insert " + moved + " at " + std::to_string(c.to)}));
    }
}

TEST(Playlist, UnusableEntriesGoFromTheLastToTheFirst) {
    CRecordingPlaylist list;
    list.InsertEntry(entry("a"), -1);
    list.InsertEntry(entry("b", true), -1);
    list.InsertEntry(entry("c"), -1);
    list.InsertEntry(entry("d", true), -1);
    list.calls.clear();
    list.RemoveUnusableEntries();
    // Going from the back, the removal of 3 leaves index 1 pointing at b. From the front, d would
    // slide from 3 to 2 once b had gone.
    EXPECT_EQ(list.calls, (std::vector<std::string>{"remove 3", "remove 1"}));
    EXPECT_EQ(list.titles(), (std::vector<std::string>{"a", "c"}));
}

TEST(Playlist, PauseModesOverwriteOrKeepTheTracksPauses) {
    CRecordingPlaylist list;
    fill(list, {"a", "b"});
    list.SetPauseMode(CPlaylist::kPausePerTrack);
    list.GetEntry(0).SetPause(4.5);
    list.GetEntry(1).SetPause(0.5);
    // The mode is already per track here. Setting it again must not write pauses, so the 4.5 and
    // 0.5 set just above survive.
    list.SetPauseMode(CPlaylist::kPausePerTrack);
    EXPECT_DOUBLE_EQ(list.GetEntry(0).GetPause(), 4.5) << "each track's own changes nothing";
    list.SetPauseMode(CPlaylist::kPauseNone);
    EXPECT_DOUBLE_EQ(list.GetEntry(0).GetPause(), 0.0);
    EXPECT_DOUBLE_EQ(list.GetEntry(1).GetPause(), 0.0);
    list.SetPauseMode(CPlaylist::kPauseStandard);
    EXPECT_DOUBLE_EQ(list.GetEntry(0).GetPause(), CPlaylist::kStandardPause);
    // The standard mode wrote its pause over the entries, so returning to per track finds that
    // value and not the earlier 0.5.
    list.SetPauseMode(CPlaylist::kPausePerTrack);
    EXPECT_DOUBLE_EQ(list.GetEntry(1).GetPause(), CPlaylist::kStandardPause)
        << "the old values do not come back";
    EXPECT_EQ(list.GetPauseMode(), CPlaylist::kPausePerTrack);
}

TEST(Playlist, ShuffleKeepsTheEntriesAndCallsNoInsertOrRemove) {
    // Sizes zero and one are the edges where no reordering is possible; eight entries give a real
    // shuffle.
    for (const std::vector<std::string>& titles :
         {std::vector<std::string>{}, std::vector<std::string>{"a"},
          std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h"}}) {
        CRecordingPlaylist list;
        fill(list, titles);
        list.Shuffle();
        EXPECT_TRUE(list.calls.empty());
        const std::vector<std::string> after = list.titles();
        // The order after a shuffle is not predictable, so the titles are compared as multisets,
        // which still catches a lost or doubled entry.
        EXPECT_EQ(std::multiset<std::string>(after.begin(), after.end()),
                  std::multiset<std::string>(titles.begin(), titles.end()));
        if (titles.size() <= 1) {
            EXPECT_EQ(after, titles);
        }
    }
}

// The settings are shared between copies; an entry answers them only inside a playlist of a
// build with the per-track equalizer.
TEST(Playlist, EqualizerSettingsAreSharedAndShownOnlyWithThePerTrackEqualizer) {
    const auto dance = vanto::newObject<CEqualizerData>(7, vanto::String("Dance"));
    CPlaylist::CEntry track = entry("a");
    track.SetEqualizer(dance);
    EXPECT_EQ(track.GetEqualizer(), nullptr) << "outside a playlist";
    for (const bool perTrack : {false, true}) {
        CRecordingPlaylist list(perTrack);
        list.InsertEntry(track, -1);
        const vanto::P<CEqualizerData> shown = list.GetEntry(0).GetEqualizer();
        // Pointers are compared, not contents: the inserted copy has to refer to the very object
        // that was set on the track outside the list.
        EXPECT_EQ(shown.get(), perTrack ? dance.get() : nullptr) << perTrack;
        // A move copies the entry: the same settings object follows it.
        list.InsertEntry(entry("b"), -1);
        list.MoveEntry(0, 1);
        EXPECT_EQ(list.GetEntry(1).GetEqualizer().get(), perTrack ? dance.get() : nullptr);
    }
    // Clearing the settings on the track must show even in a list that has the equalizer on, so
    // this null comes from the entry and not from the list's setting.
    track.SetEqualizer(nullptr);
    CRecordingPlaylist list(true);
    list.InsertEntry(track, -1);
    EXPECT_EQ(list.GetEntry(0).GetEqualizer(), nullptr);
}

}  // namespace
