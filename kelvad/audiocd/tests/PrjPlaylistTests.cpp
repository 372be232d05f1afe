// The project playlist over the engine's own audio project: entry i and track i stay one after
// every change, the pauses and filters the engine gets, the rebuild from a project's tracks, and
// what happens when the engine makes no track or has no filter.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "kelvad/audio/tests/CdAudioWav.h"
#include "kelvad/audiocd/PrjPlaylist.h"
#include "vorx/Component.h"
#include "vorx/Manager.h"
#include "vorx/Objects.h"
#include "vorx/engine/AudioEntryPoints.h"
#include "vorx/engine/AudioFilters.h"
#include "vorx/engine/AudioProject.h"

namespace {

namespace stdfs = std::filesystem;
using vorx::Ref;

// Narrows unit by unit without any conversion, so paths and titles have to be ASCII to come
// through unchanged.
std::string utf8(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// The counterpart of utf8, widening each char to one UTF-16 unit under the same ASCII limit.
std::u16string wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The application's side with the engine's own functions; features and failures are the
// test's to set.
class CTestHost : public IPrjPlaylistHost {
public:
    // The source text becomes the engine's URL object as it stands, without a scheme being added.
    // The new object's reference passes to the Ref through adopt.
    Ref<vorx::IInterface> MakeEngineUrl(const std::u16string& source) override {
        const std::string text = utf8(source);
        return Ref<vorx::IInterface>::adopt(vorx::makeNarrowText(text.c_str(), -1));
    }
    std::u16string EngineUrlText(const std::u16string& text) override {
        return text.rfind(u"file://", 0) == 0 ? text.substr(7) : text;
    }
    // The engine hands back a general interface, which is held by its own Ref while the media
    // interface is queried from it.
    Ref<vorx::IMediaSourceInfo> GetMediaInfo(vorx::IInterface* url) override {
        const auto info = Ref<vorx::IInterface>::adopt(vorx::engine::getMediaSourceInfo(url, 0));
        return vorx::query<vorx::IMediaSourceInfo>(info.get(), vorx::kIdMediaSourceInfo);
    }
    // With filters set to false this answers an empty Ref, the way a test plays an engine that has
    // no such filter.
    Ref<vorx::IAudioFilter> CreateAudioFilter(const char* kind, std::int32_t id) override {
        ++filtersMade;
        if (!filters) {
            return {};
        }
        const auto made = Ref<vorx::IInterface>::adopt(vorx::engine::createTrackFilter(kind, id));
        return vorx::query<vorx::IAudioFilter>(made.get(), vorx::kIdAudioFilter);
    }
    vanto::P<CEqualizerData> MakeEqualizerData(std::int32_t preset) override {
        return vanto::newObject<CEqualizerData>(preset, vanto::String(u"preset"));
    }
    Ref<vorx::ISoundStream> CreateSoundStream(vorx::IInterface*) override { return {}; }
    bool IsFeatureEnabled(std::uint32_t feature) override { return features.count(feature) > 0; }
    // The exception leaves before title or artist is written, so a failed read gives the caller no
    // half-filled result. On success the title is built from the file name, as in "Tagged
    // song.wav".
    void ReadTags(const std::u16string& path, std::u16string& title,
                  std::u16string& artist) override {
        if (tagError) {
            throw std::runtime_error("tags of " + utf8(path) + " unreadable");
        }
        title = u"Tagged " + path.substr(path.rfind(u'/') + 1);
        artist = u"Someone";
    }
    // Reports are collected in order instead of shown, so tests can check both their number and
    // their text.
    void ReportError(const std::u16string& text) override { reported.push_back(utf8(text)); }

    std::set<std::uint32_t> features;
    bool filters = true;
    bool tagError = false;
    int filtersMade = 0;
    std::vector<std::string> reported;
};

// Gives each test a folder of its own, an engine manager and an empty audio project. The tests
// reach the tracks through the project directly, which lets them compare the engine's state with
// what the playlist says about itself.
class PrjPlaylistTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test's name go into the folder name, so tests of one run do not
        // share files.
        m_folder =
            stdfs::temp_directory_path() /
            ("prjplaylist-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        stdfs::create_directories(m_folder);
        // The manager comes first because the project is created from it, and it stays a member
        // because one test makes further projects with it.
        m_manager = Ref<vorx::IManager>::adopt(vorx::createManager());
        m_project = Ref<vorx::engine::CAudioProject_Impl>::adopt(
            vorx::engine::CAudioProject_Impl::create(m_manager.get()));
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw on a file system error, so a failed
        // clean-up cannot fail the test.
        stdfs::remove_all(m_folder, ignored);
    }

    // A WAV file of that many seconds' silence.
    std::u16string wav(const std::string& name, double seconds = 1.0) {
        const stdfs::path path = m_folder / name;
        // The length is passed as a sample count at 44100 per second: 2.5 seconds become 110250.
        cdaudiowav::write(path, cdaudiowav::silence(static_cast<std::uint32_t>(seconds * 44100)));
        return wide(path.string());
    }

    Ref<vorx::IAudioComponent> component() {
        // The fixture keeps its own hold on the project, so this takes a further reference with
        // share instead of adopting the one m_project owns.
        return Ref<vorx::IAudioComponent>::share(m_project.get());
    }

    // The playlist attached to the (empty) project.
    void attach(CPrjPlaylist& playlist) { playlist.SetAudioProject(component()); }

    // The title is the part after the last slash, or the whole source if there is none. The
    // default pause of -1.0 is the value the engine tracks carry in standard mode.
    static CPlaylist::CEntry entryOf(const std::u16string& source, double pause = -1.0) {
        CPlaylist::CEntry entry;
        entry.SetSource(source);
        entry.SetTitle(source.substr(source.rfind(u'/') + 1));
        entry.SetPause(pause);
        return entry;
    }

    Ref<vorx::IAudioTrack> track(std::int32_t index) {
        return Ref<vorx::IAudioTrack>::adopt(m_project->GetTrack(index));
    }

    std::u16string trackSource(std::int32_t index) {
        const auto name = Ref<vorx::IString>::adopt(track(index)->GetSourceName());
        return wide(name->GetText());
    }

    // Walks all filters of the track and keeps those of one kind in the order they come. The kind
    // is compared as a string, so equal text at another address still matches.
    std::vector<Ref<vorx::IAudioFilter>> filtersOf(std::int32_t index, const char* kind) {
        std::vector<Ref<vorx::IAudioFilter>> found;
        const auto all = Ref<vorx::IEnum>::adopt(track(index)->EnumFilters());
        while (all->HasMore()) {
            auto filter = Ref<vorx::IAudioFilter>::adopt(
                static_cast<vorx::IAudioFilter*>(all->Next(vorx::kIdAudioFilter)));
            // The cast result may be null when Next has no filter to give, so it is tested before
            // its kind is read.
            if (filter && std::string(filter->GetKind()) == kind) {
                found.push_back(std::move(filter));
            }
        }
        return found;
    }

    // Entry i and track i name the same file, and there are as many of each.
    void expectMirrored(CPrjPlaylist& playlist, const std::string& step) {
        // A failed ASSERT leaves only this helper, not the calling test. It keeps the loop from
        // asking for tracks that do not exist when the counts differ.
        ASSERT_EQ(m_project->GetTrackCount(), playlist.GetCount()) << step;
        for (std::int32_t i = 0; i < playlist.GetCount(); ++i) {
            EXPECT_EQ(utf8(trackSource(i)), utf8(playlist.GetEntry(i).GetSource()))
                << step << ", index " << i;
        }
    }

    stdfs::path m_folder;
    CTestHost m_host;
    Ref<vorx::IManager> m_manager;
    Ref<vorx::engine::CAudioProject_Impl> m_project;
};

TEST_F(PrjPlaylistTest, EngineTrackIStaysEntryIThroughEveryChange) {
    CPrjPlaylist playlist(m_host);
    attach(playlist);
    std::vector<std::u16string> files;
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"}) {
        files.push_back(wav(name));
    }
    for (const auto& file : files) {
        playlist.InsertEntry(entryOf(file), -1);
    }
    expectMirrored(playlist, "appended");
    // The length is in milliseconds and comes from the media: entryOf sets none, and the file
    // holds one second.
    EXPECT_EQ(playlist.GetEntry(0).GetLength(), 1000);

    struct SStep {
        const char* name;
        std::function<void()> run;
    };
    // This file lasts 2.5 seconds where the others last one, so its length identifies it after the
    // shuffles.
    const std::u16string extra = wav("f.wav", 2.5);
    const SStep steps[] = {
        {"move 0 to 3", [&] { playlist.MoveEntry(0, 3); }},
        {"move 4 to 0", [&] { playlist.MoveEntry(4, 0); }},
        {"remove 2", [&] { playlist.RemoveEntry(2); }},
        {"insert at 1", [&] { playlist.InsertEntry(entryOf(extra), 1); }},
        {"shuffle", [&] { playlist.Shuffle(); }},
        {"shuffle again", [&] { playlist.Shuffle(); }},
        // Attaching the same project again rebuilds the entries and keeps its tracks.
        {"rebuild", [&] { playlist.SetAudioProject(component()); }},
    };
    // The steps build on each other and have to run in this order. The mirror is checked after
    // each one, so a failure names the first step that broke it.
    for (const SStep& step : steps) {
        step.run();
        expectMirrored(playlist, step.name);
    }
    // Five files less one removed plus one inserted; moves, shuffles and the rebuild leave the
    // number alone.
    EXPECT_EQ(playlist.GetCount(), 5);
    // The rebuilt entry of the inserted file keeps its length.
    for (std::int32_t i = 0; i < playlist.GetCount(); ++i) {
        // The shuffles put the file at an unknown index, so it is looked up by its source.
        if (playlist.GetEntry(i).GetSource() == extra) {
            EXPECT_EQ(playlist.GetEntry(i).GetLength(), 2500);
        }
    }
}

TEST_F(PrjPlaylistTest, NewTracksGetTheStandardPauseOrNoneWhatTheEntryCarries) {
    struct SCase {
        std::int32_t mode;
        double entryPause;
        double trackPause;
    };
    // The entry's 5.0 or 0.0 does not reach the new track in any of these cases: only mode none
    // gives 0.0, and the other two give 2.0, per track included.
    const SCase cases[] = {
        {CPlaylist::kPauseNone, 5.0, 0.0},
        {CPlaylist::kPauseStandard, 5.0, 2.0},
        {CPlaylist::kPausePerTrack, 5.0, 2.0},
        {CPlaylist::kPausePerTrack, 0.0, 2.0},
    };
    const std::u16string file = wav("pause.wav");
    for (const SCase& c : cases) {
        CPrjPlaylist playlist(m_host);
        attach(playlist);
        playlist.SetPauseMode(c.mode);
        playlist.InsertEntry(entryOf(file, c.entryPause), -1);
        EXPECT_DOUBLE_EQ(track(0)->GetPause(), c.trackPause) << "mode " << c.mode;
        // The entry keeps its own pause even where the track got another, so the two may differ
        // until a pause mode is applied again.
        EXPECT_DOUBLE_EQ(playlist.GetEntry(0).GetPause(), c.entryPause);
        // Each pass looks at index 0 again, so the project must hold no track of this pass when
        // the next playlist attaches.
        playlist.SetAudioProject({});
    }
}

TEST_F(PrjPlaylistTest, AMovedEntryKeepsItsPauseWhileItsNewTrackGetsTheStandardOne) {
    for (const std::int32_t mode : {CPlaylist::kPausePerTrack, CPlaylist::kPauseNone}) {
        CPrjPlaylist playlist(m_host);
        attach(playlist);
        playlist.InsertEntry(entryOf(wav("one.wav")), -1);
        playlist.InsertEntry(entryOf(wav("two.wav")), -1);
        // The mode is set before the 4.0 because mode none writes 0.0 into the entries and would
        // wipe it out.
        playlist.SetPauseMode(mode);
        playlist.GetEntry(0).SetPause(4.0);
        // The move removes the engine's track and inserts a new one, so the track's pause is
        // chosen afresh by the mode while the entry is carried over with its 4.0.
        playlist.MoveEntry(0, 1);
        EXPECT_DOUBLE_EQ(playlist.GetEntry(1).GetPause(), 4.0);
        EXPECT_DOUBLE_EQ(track(1)->GetPause(), mode == CPlaylist::kPauseNone ? 0.0 : 2.0);
        playlist.SetAudioProject({});
    }
}

TEST_F(PrjPlaylistTest, PauseModesReachEveryTrack) {
    CPrjPlaylist playlist(m_host);
    attach(playlist);
    playlist.InsertEntry(entryOf(wav("one.wav")), -1);
    playlist.InsertEntry(entryOf(wav("two.wav")), -1);
    playlist.SetPauseMode(CPlaylist::kPauseNone);
    EXPECT_DOUBLE_EQ(track(0)->GetPause(), 0.0);
    EXPECT_DOUBLE_EQ(track(1)->GetPause(), 0.0);
    // Changing the entry alone does not say anything about the track; the SetPauseMode call after
    // it has to bring the 3.5 to the engine.
    playlist.GetEntry(1).SetPause(3.5);
    playlist.SetPauseMode(CPlaylist::kPausePerTrack);
    EXPECT_DOUBLE_EQ(track(1)->GetPause(), 3.5);
    // The standard mode hands the engine its standard pause.
    playlist.SetPauseMode(CPlaylist::kPauseStandard);
    // Here the tracks hold -1.0, whereas a freshly inserted track holds 2.0. A rebuild takes both
    // values for the standard pause.
    EXPECT_DOUBLE_EQ(track(0)->GetPause(), -1.0);
    EXPECT_DOUBLE_EQ(track(1)->GetPause(), -1.0);
}

TEST_F(PrjPlaylistTest, ARebuildFindsThePauseModeOfTheTracks) {
    struct SCase {
        std::vector<double> pauses;
        std::int32_t mode;
    };
    // Pauses up to 0.05 away from 2.0 still count as standard, and so does -1.0. A mode must fit
    // all tracks: 2.0 beside 0.0 is per track, and so is 3.0 beside 2.0 although the second alone
    // would be standard.
    const SCase cases[] = {
        {{2.0, 2.05, 1.95}, CPlaylist::kPauseStandard}, {{-1.0, -1.0}, CPlaylist::kPauseStandard},
        {{2.0, 0.0}, CPlaylist::kPausePerTrack},        {{0.0}, CPlaylist::kPauseNone},
        {{0.0, 0.05, 0.5}, CPlaylist::kPausePerTrack},  {{3.0, 2.0}, CPlaylist::kPausePerTrack},
    };
    const std::u16string file = wav("rebuild.wav");
    for (const SCase& c : cases) {
        // Every case needs a new project, since tracks left from the case before would take part
        // in finding the mode.
        m_project = Ref<vorx::engine::CAudioProject_Impl>::adopt(
            vorx::engine::CAudioProject_Impl::create(m_manager.get()));
        for (const double pause : c.pauses) {
            const auto url = m_host.MakeEngineUrl(file);
            // The tracks go straight into the engine, past the playlist, as they would stand in a
            // project that was filled before a playlist was attached.
            Ref<vorx::IAudioTrack>::adopt(m_project->InsertTrack(-1, url.get()))->SetPause(pause);
        }
        CPrjPlaylist playlist(m_host);
        playlist.SetAudioProject(component());
        EXPECT_EQ(playlist.GetPauseMode(), c.mode) << c.pauses.size() << " tracks";
        // No pause was changed by the rebuild.
        for (std::size_t i = 0; i < c.pauses.size(); ++i) {
            EXPECT_DOUBLE_EQ(playlist.GetEntry(static_cast<std::int32_t>(i)).GetPause(),
                             c.pauses[i]);
            EXPECT_DOUBLE_EQ(track(static_cast<std::int32_t>(i))->GetPause(), c.pauses[i]);
        }
        playlist.SetAudioProject({});
    }
}

TEST_F(PrjPlaylistTest, ARebuildTakesNormalisationTitlesAndEqualizersFromTheTracks) {
    // The feature is on for the whole test, so an entry without an equalizer means that its track
    // has no such filter.
    m_host.features.insert(CPrjPlaylist::kFeaturePerTrackEqualizer);
    // An empty project leaves the settings as they were.
    {
        CPrjPlaylist playlist(m_host);
        // Manual and 84.0 both differ from a new playlist's automatic and 89.0, so a reset to the
        // defaults would be noticed.
        playlist.SetNormalization(CPlaylist::kNormalizeManual, 84.0);
        playlist.SetAudioProject(component());
        EXPECT_EQ(playlist.GetNormalizationMode(), CPlaylist::kNormalizeManual);
        EXPECT_DOUBLE_EQ(playlist.GetNormalizationVolume(), 84.0);
        playlist.SetAudioProject({});
    }
    // The names carry extra dots to show that only the last extension is cut: "01 Intro.flac.wav"
    // becomes "01 Intro.flac".
    const std::u16string intro = wav("01 Intro.flac.wav");
    const std::u16string plain = wav("Track.Two.wav");
    for (const auto& file : {intro, plain}) {
        Ref<vorx::IAudioTrack>::adopt(m_project->InsertTrack(-1, m_host.MakeEngineUrl(file).get()));
    }
    // Tracks without a normaliser switch it off.
    {
        CPrjPlaylist playlist(m_host);
        // The 92.0 set here must not survive: without a normaliser on the tracks the volume goes
        // back to 89.0.
        playlist.SetNormalization(CPlaylist::kNormalizeAutomatic, 92.0);
        playlist.SetAudioProject(component());
        EXPECT_EQ(playlist.GetNormalizationMode(), CPlaylist::kNormalizeOff);
        EXPECT_DOUBLE_EQ(playlist.GetNormalizationVolume(), 89.0);
        ASSERT_EQ(playlist.GetCount(), 2);
        EXPECT_EQ(utf8(playlist.GetEntry(0).GetTitle()), "01 Intro.flac");
        EXPECT_EQ(utf8(playlist.GetEntry(1).GetTitle()), "Track.Two");
        EXPECT_FALSE(playlist.GetEntry(0).GetEqualizer());
        // Going, the playlist leaves the tracks to their project.
    }
    // The block's playlist has been destroyed without detaching first, and both tracks are still
    // in the project for the next rebuild.
    ASSERT_EQ(m_project->GetTrackCount(), 2);
    // A normaliser on a track and an equalizer come back.
    track(1)->AddFilter(
        Ref<vorx::INormalizeFilter>::adopt(vorx::engine::createNormalizeFilter(91.0)).get());
    // The equalizer goes on track 0 and the normaliser on track 1 only, so the rebuild has to look
    // beyond the first track to find the volume.
    track(0)->AddFilter(
        Ref<vorx::IEqualizerFilter>::adopt(vorx::engine::createEqualizerFilter(7)).get());
    CPrjPlaylist playlist(m_host);
    playlist.SetAudioProject(component());
    ASSERT_EQ(playlist.GetCount(), 2);
    EXPECT_EQ(playlist.GetNormalizationMode(), CPlaylist::kNormalizeAutomatic);
    EXPECT_DOUBLE_EQ(playlist.GetNormalizationVolume(), 91.0);
    ASSERT_TRUE(playlist.GetEntry(0).GetEqualizer());
    // The preset 7 comes from the engine filter's parameter and is turned back into settings by
    // the host's MakeEqualizerData.
    EXPECT_EQ(playlist.GetEntry(0).GetEqualizer()->preset(), 7);
    // The normalisers are made anew, one shared by both tracks.
    ASSERT_EQ(filtersOf(0, vorx::kNormalizeFilterKind).size(), 1u);
    ASSERT_EQ(filtersOf(1, vorx::kNormalizeFilterKind).size(), 1u);
    // Equal pointers prove one shared object. Track 0 had no normaliser before the rebuild, so its
    // filter was added by the playlist.
    EXPECT_EQ(filtersOf(0, vorx::kNormalizeFilterKind)[0].get(),
              filtersOf(1, vorx::kNormalizeFilterKind)[0].get());
}

TEST_F(PrjPlaylistTest, NormalisationGivesEveryTrackOneSharedFilterOrNone) {
    CPrjPlaylist playlist(m_host);
    attach(playlist);
    // A new playlist normalises automatically, so it is switched off before the insertions to get
    // tracks that start without a filter.
    playlist.SetNormalization(CPlaylist::kNormalizeOff, 89.0);
    for (const char* name : {"x.wav", "y.wav", "z.wav"}) {
        playlist.InsertEntry(entryOf(wav(name)), -1);
    }
    EXPECT_TRUE(filtersOf(0, vorx::kNormalizeFilterKind).empty());
    for (const std::int32_t mode : {CPlaylist::kNormalizeAutomatic, CPlaylist::kNormalizeManual}) {
        // The second pass finds filters from the first already in place. A count of one per track
        // afterwards shows that they were replaced and not piled up.
        playlist.SetNormalization(mode, 86.0);
        const auto first = filtersOf(0, vorx::kNormalizeFilterKind);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_DOUBLE_EQ(first[0]->GetParameter(), 86.0);
        for (std::int32_t i = 1; i < 3; ++i) {
            const auto filters = filtersOf(i, vorx::kNormalizeFilterKind);
            ASSERT_EQ(filters.size(), 1u);
            EXPECT_EQ(filters[0].get(), first[0].get());
        }
    }
    // A track added while normalising gets its own filter at the volume.
    playlist.InsertEntry(entryOf(wav("w.wav")), -1);
    ASSERT_EQ(filtersOf(3, vorx::kNormalizeFilterKind).size(), 1u);
    EXPECT_DOUBLE_EQ(filtersOf(3, vorx::kNormalizeFilterKind)[0]->GetParameter(), 86.0);
    playlist.SetNormalization(CPlaylist::kNormalizeOff, 86.0);
    // Four tracks now, so the one inserted with a filter of its own has to lose it as well as the
    // three that shared one.
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(filtersOf(i, vorx::kNormalizeFilterKind).empty());
    }
}

TEST_F(PrjPlaylistTest, EqualizersFollowTheEntries) {
    m_host.features.insert(CPrjPlaylist::kFeaturePerTrackEqualizer);
    CPrjPlaylist playlist(m_host);
    attach(playlist);
    playlist.InsertEntry(entryOf(wav("e1.wav")), -1);
    playlist.InsertEntry(entryOf(wav("e2.wav")), -1);
    // Only the entry changes here. The engine's track gets its filter from ApplyEqualizers, which
    // therefore has to follow each change.
    playlist.GetEntry(0).SetEqualizer(vanto::newObject<CEqualizerData>(5, vanto::String(u"x")));
    playlist.ApplyEqualizers();
    // The second call checks that applying is repeatable: the track must end with one equalizer,
    // not two.
    playlist.ApplyEqualizers();
    const auto equalizers = filtersOf(0, vorx::kEqualizerFilterKind);
    ASSERT_EQ(equalizers.size(), 1u);
    EXPECT_DOUBLE_EQ(equalizers[0]->GetParameter(), 5.0);
    EXPECT_TRUE(filtersOf(1, vorx::kEqualizerFilterKind).empty());
    playlist.GetEntry(0).SetEqualizer(nullptr);
    // With the settings cleared, applying also has to take the old filter off the track.
    playlist.ApplyEqualizers();
    EXPECT_TRUE(filtersOf(0, vorx::kEqualizerFilterKind).empty());
}

TEST_F(PrjPlaylistTest, WhatTheEngineCannotDoAddsNothingOrLeavesTheFilterOut) {
    CPrjPlaylist playlist(m_host);
    attach(playlist);
    playlist.InsertEntry(entryOf(wav("good.wav")), -1);
    // No track of a file that holds no audio: nothing is added and the error names the file.
    const stdfs::path text = m_folder / "notes.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // playlist tries the file.
    std::ofstream(text) << "no audio here";
    // A try block is used because the exception's text and source are both checked, not just its
    // type.
    try {
        playlist.InsertEntry(entryOf(wide(text.string())), -1);
        ADD_FAILURE() << "a file without audio was added";
    } catch (const CPrjPlaylistError& error) {
        EXPECT_NE(std::string(error.what()).find("notes.txt"), std::string::npos) << error.what();
        EXPECT_EQ(utf8(error.source()), text.string());
    }
    // The refused insertion must leave no trace on either side: one entry and one track, still
    // naming the same file.
    expectMirrored(playlist, "refused");
    EXPECT_EQ(playlist.GetCount(), 1);
    // Without the engine's normaliser the track comes without one, and the report says so.
    m_host.filters = false;
    playlist.InsertEntry(entryOf(wav("plain.wav")), -1);
    expectMirrored(playlist, "without filter");
    EXPECT_TRUE(filtersOf(1, vorx::kNormalizeFilterKind).empty());
    // Asserted first because calling back on an empty vector is undefined.
    ASSERT_FALSE(m_host.reported.empty());
    EXPECT_NE(m_host.reported.back().find("audio.filter.normalize"), std::string::npos);
}

TEST_F(PrjPlaylistTest, TagsNameTheEntryAndTheirFailureNeverStopsAnInsertion) {
    m_host.features.insert(CPrjPlaylist::kFeatureTags);
    CPrjPlaylist playlist(m_host);
    attach(playlist);
    playlist.InsertEntry(entryOf(wav("song.wav")), -1);
    // The entry was passed in with the title "song.wav", so the tag's title replaces one that is
    // already set.
    EXPECT_EQ(utf8(playlist.GetEntry(0).GetTitle()), "Tagged song.wav");
    EXPECT_EQ(utf8(playlist.GetEntry(0).GetArtist()), "Someone");
    m_host.tagError = true;
    playlist.InsertEntry(entryOf(wav("broken.wav")), -1);
    EXPECT_EQ(playlist.GetCount(), 2);
    // When the tags cannot be read the entry keeps the title it came with, and the insertion goes
    // through.
    EXPECT_EQ(utf8(playlist.GetEntry(1).GetTitle()), "broken.wav");
    // Exactly one report: the song read before the failure was set must not have caused any.
    ASSERT_EQ(m_host.reported.size(), 1u);
    EXPECT_NE(m_host.reported[0].find("broken.wav"), std::string::npos);
}

}  // namespace
