// The naming of ripped files and folders: the default patterns from the flags, custom naming
// behind its feature, the placeholders' values and order, the validity rules and the folder
// and file names of the tracks, and the default music folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/RipNaming.h"
#include "kelvad/rip/tests/RipTestSupport.h"

namespace {

using riptest::CTestDisc;
using riptest::CTestRipHost;
using riptest::narrow;

// Checks how a rip context turns patterns, flags and tag values into folder and file names. The
// fixture builds the context over a test host, whose ints, texts and features play the part of
// stored settings and enabled features. A typical test binds a disc with a given number of tracks,
// sets values through the context and compares the narrowed results with a table of cases. Where
// storing matters, a second context over the same host is bound to its own disc and must show the
// same settings. The music folder test uses no context: it points the environment at a temporary
// folder instead.
std::u16string wide(const std::string& text) {
    // Each char becomes one UTF-16 unit, with no UTF-8 decoding, so test texts passed through here
    // have to stay ASCII.
    return {text.begin(), text.end()};
}

class RipNamingTest : public ::testing::Test {
protected:
    // The context gets a plain pointer, so the fixture's own reference in disc keeps the disc
    // alive while the test body runs.
    void Bind(int tracks) {
        disc = CTestDisc::audio(tracks);
        context.SetDisc(disc.get());
    }
    // The naming option is set last, after the five flags, so that the pattern read next is the
    // default those flags give while custom naming is off.
    void SetFlags(bool number, bool artist, bool album, bool folderArtist, bool folderAlbum) {
        context.SetFileAutoNumber(number);
        context.SetFileAutoArtist(artist);
        context.SetFileAutoAlbum(album);
        context.SetFolderAutoArtist(folderArtist);
        context.SetFolderAutoAlbum(folderAlbum);
        context.SetNamingOptionString(u"");
    }

    // Has to stand before context, whose initializer uses it: members are initialised in the order
    // of declaration. It is shared so that a test can build a second context on the same settings.
    std::shared_ptr<CTestRipHost> host = std::make_shared<CTestRipHost>();
    CRipAudioContext context{host};
    vorx::Ref<vorx::IAudioDisc> disc;
};

// The folder flags give levels ended by a backslash, and the file flags give the name after them,
// with the title at the end. The number is followed by a space, artist and album by an underscore.
// In the last case album and folderAlbum are both on, so %ALBUM% appears twice: once as a level
// and once in the file name.
TEST_F(RipNamingTest, DefaultPatternsFromTheFlags) {
    struct SCase {
        bool number, artist, album, folderArtist, folderAlbum;
        const char* pattern;
    };
    const std::vector<SCase> cases{
        {true, false, false, false, false, "%TRACK% %TITLE%"},
        {true, true, true, true, true, "%ALBUMARTIST%\\%ALBUM%\\%TRACK% %ARTIST%_%ALBUM%_%TITLE%"},
        {false, true, false, false, false, "%ARTIST%_%TITLE%"},
        {false, false, false, false, false, "%TITLE%"},
        {false, false, true, false, true, "%ALBUM%\\%ALBUM%_%TITLE%"},
    };
    Bind(1);
    for (const SCase& c : cases) {
        SetFlags(c.number, c.artist, c.album, c.folderArtist, c.folderAlbum);
        EXPECT_EQ(narrow(context.GetNamingOptionString()), c.pattern);
    }
}

TEST_F(RipNamingTest, FlagSettersStoreAtOnceAndBindingReadsThem) {
    Bind(1);
    SetFlags(false, true, false, true, false);
    EXPECT_EQ(host->ints.at("CRipAudioContext\\FileAutoNumber"), 0);
    EXPECT_EQ(host->ints.at("CRipAudioContext\\FileAutoArtist"), 1);
    EXPECT_EQ(host->ints.at("CRipAudioContext\\FolderAutoArtist"), 1);
    // This context never had a flag set on it, so what it reports after binding can only come from
    // the host. Folder artist and file artist are on, which gives one level and then
    // "%ARTIST%_%TITLE%".
    CRipAudioContext other(host);
    const auto otherDisc = CTestDisc::audio(1);
    other.SetDisc(otherDisc.get());
    EXPECT_FALSE(other.GetFileAutoNumber());
    EXPECT_TRUE(other.GetFileAutoArtist());
    EXPECT_EQ(narrow(other.GetNamingOptionString()), "%ALBUMARTIST%\\%ARTIST%_%TITLE%");
}

TEST_F(RipNamingTest, CustomNamingNeedsItsFeature) {
    Bind(1);
    // Both settings are planted in the host directly, after binding, as if custom naming had been
    // in use before.
    host->texts["CRipAudioContext\\NamingOptionString"] = u"%YEAR%\\%TITLE%";
    host->ints["CRipAudioContext\\CustomNaming"] = 1;
    // Without the feature the request is refused, and the refusal is also stored: the planted 1
    // becomes 0. The pattern given next is ignored too, and the getter answers with the default
    // for numbering alone.
    context.SetCustomNaming(true);
    EXPECT_FALSE(context.IsCustomNaming());
    EXPECT_EQ(host->ints.at("CRipAudioContext\\CustomNaming"), 0);
    context.SetNamingOptionString(u"%GENRE% - %TITLE%");
    EXPECT_EQ(narrow(context.GetNamingOptionString()), "%TRACK% %TITLE%");

    // With feature 71 in the host the same two calls take effect and the pattern is stored. The
    // feature is looked up when the setter runs, so the context needs no new binding.
    host->features.push_back(71);
    context.SetCustomNaming(true);
    EXPECT_TRUE(context.IsCustomNaming());
    context.SetNamingOptionString(u"%GENRE% - %TITLE%");
    EXPECT_EQ(narrow(context.GetNamingOptionString()), "%GENRE% - %TITLE%");
    EXPECT_EQ(narrow(host->texts.at("CRipAudioContext\\NamingOptionString")), "%GENRE% - %TITLE%");

    CRipAudioContext other(host);
    const auto otherDisc = CTestDisc::audio(1);
    other.SetDisc(otherDisc.get());
    EXPECT_TRUE(other.IsCustomNaming());
    EXPECT_EQ(narrow(other.GetNamingOptionString()), "%GENRE% - %TITLE%");
}

TEST_F(RipNamingTest, PlaceholderTable) {
    Bind(1);
    // The order is part of the check, since placeholders and labels are fetched by index. A new
    // placeholder has to be added here at the same position as in the context.
    const std::vector<std::pair<std::string, std::string>> table{
        {"%ARTIST%", "Artist"},
        {"%ALBUMARTIST%", "Album Artist"},
        {"%ALBUM%", "Album"},
        {"%TRACK%", "Track Number"},
        {"%TRACKCOUNT%", "Track Count"},
        {"%EXT%", "Extension"},
        {"%TITLE%", "Title"},
        {"%GENRE%", "Genre"},
        {"%YEAR%", "Year"},
        {"%BITRATE%", "Bitrate"},
        {"%SAMPLERATE%", "Samplerate"},
        {"%READSPEED%", "Read speed"},
        {"%CHANNELS%", "Channel"},
        {"%QUALITY%", "Quality"},
    };
    // This must stop the test on a mismatch: the loop runs to the context's count, and a larger
    // count would read past the end of the table.
    ASSERT_EQ(context.GetPlaceholderCount(), static_cast<int>(table.size()));
    for (int index = 0; index < context.GetPlaceholderCount(); ++index) {
        EXPECT_EQ(narrow(context.GetPlaceholder(index)), table[index].first);
        EXPECT_EQ(narrow(context.GetPlaceholderLabel(index)), table[index].second);
    }
}

TEST_F(RipNamingTest, ExpansionOfEachPlaceholder) {
    Bind(3);
    host->SetMp3(false);
    context.SetFormat(4);
    context.SetBitrate(160000);
    context.SetSampleRate(48000);
    context.SetChannels(1);
    context.SetQuality(0.5);
    context.SetReadSpeed(0);
    context.SetAlbumArtist(u"Harbour Band");
    context.SetAlbum(u"Greatest Hits: Vol. 1");
    context.SetGenre(u"Jazz/Soul");
    context.SetYear(u"1999");
    // Only index 2 gets a title and only index 1 an artist, so the other tracks show the
    // fallbacks: index 0 has the title "Track 1" and takes the album artist as its artist.
    context.SetTrackTitle(2, u"What?");
    context.SetTrackArtist(1, u"  Guest  ");
    // Track indexes start at 0, so index 2 prints as "03". Album and genre lose forbidden
    // characters ("Jazz/Soul" becomes "JazzSoul"), while a title gets an underscore for them
    // ("What?" becomes "What_"). The bitrate is shown in thousands, 160000 as "160", and the
    // quality keeps its decimal point. Names are case-sensitive: "%track%" stays as it is.
    const std::vector<std::tuple<std::string, int, std::string>> cases{
        {"%ARTIST%", 0, "Harbour Band"},
        {"%ARTIST%", 1, "Guest"},
        {"%ALBUMARTIST%", 1, "Harbour Band"},
        {"%ALBUM%", 0, "Greatest Hits Vol 1"},
        {"%TRACK%", 2, "03"},
        {"%TRACKCOUNT%", 0, "03"},
        {"%EXT%", 0, "ogg"},
        {"%TITLE%", 2, "What_"},
        {"%TITLE%", 0, "Track 1"},
        {"%GENRE%", 0, "JazzSoul"},
        {"%YEAR%", 0, "1999"},
        {"%BITRATE%", 0, "160"},
        {"%SAMPLERATE%", 0, "48000"},
        {"%READSPEED%", 0, "Auto"},
        {"%CHANNELS%", 0, "Mono"},
        {"%QUALITY%", 0, "0.5"},
        {"%track%", 0, "%track%"},
        {"%ALBUMARTIST%-%ARTIST%", 1, "Harbour Band-Guest"},
    };
    for (const auto& [pattern, index, expected] : cases) {
        EXPECT_EQ(narrow(context.ExpandPattern(wide(pattern), index)), expected) << pattern;
    }
    context.SetReadSpeed(8);
    EXPECT_EQ(narrow(context.ExpandPattern(u"%READSPEED%", 0)), "8 x");
    // The brackets show that an unknown format expands to nothing, rather than leaving the
    // placeholder in the text.
    context.SetFormat(77);
    EXPECT_EQ(narrow(context.ExpandPattern(u"[%EXT%]", 0)), "[]");
}

TEST_F(RipNamingTest, TrackNumbersOfLongLists) {
    // Numbers are padded to two digits at least, not to the width of the count: with 123 tracks
    // the first is "01", not "001", and index 99 gives "100". The slash of the pattern survives,
    // as expansion cleans the values and not the literal text.
    Bind(123);
    EXPECT_EQ(narrow(context.ExpandPattern(u"%TRACK%/%TRACKCOUNT%", 0)), "01/123");
    EXPECT_EQ(narrow(context.ExpandPattern(u"%TRACK%", 99)), "100");
}

TEST_F(RipNamingTest, ValueHoldingPlaceholderTextIsExpandedLater) {
    Bind(1);
    // Text put in for one placeholder is still open to expansion: %ALBUMARTIST% becomes "%TITLE%",
    // which then becomes "Lantern".
    context.SetAlbumArtist(u"%TITLE%");
    context.SetTrackTitle(0, u"Lantern");
    EXPECT_EQ(narrow(context.ExpandPattern(u"%ALBUMARTIST%", 0)), "Lantern");
}

TEST_F(RipNamingTest, SanitizeRules) {
    // The flag says whether a backslash counts as forbidden; a slash is replaced either way.
    // Spaces at the ends are trimmed, so a text of spaces alone ends up empty. "end." with the
    // replacement "x." gives "endx": a period brought in by the replacement does not remain at the
    // end.
    const std::vector<std::tuple<std::string, std::string, bool, std::string>> cases{
        {"Mr. Jones", "", true, "Mr Jones"},
        {"AC/DC", "", true, "ACDC"},
        {"a\\b", "", true, "ab"},
        {"a\\b", "", false, "a\\b"},
        {"a:b*c?d\"e<f>g|h.i/j", "_", false, "a_b_c_d_e_f_g_h_i_j"},
        {"  spaced  ", "", true, "spaced"},
        {"   ", "", true, ""},
        {"..", "", true, ""},
        {"end.", "x.", true, "endx"},
        {"", "_", true, ""},
    };
    for (const auto& [text, replacement, backslash, expected] : cases) {
        EXPECT_EQ(narrow(CRipAudioContext::SanitizeName(wide(text), wide(replacement), backslash)),
                  expected)
            << text;
    }
    // The first flag turns backslashes into underscores like other forbidden characters, so
    // "A\B.c" becomes "A_B_c". The second trims the spaces around each level and matters where
    // backslashes are kept as separators.
    EXPECT_EQ(narrow(CRipAudioContext::MakeValidPathPart(u"A \\  B \\C", false, true)), "A\\B\\C");
    EXPECT_EQ(narrow(CRipAudioContext::MakeValidPathPart(u"A \\ B", false, false)), "A \\ B");
    EXPECT_EQ(narrow(CRipAudioContext::MakeValidPathPart(u"A\\B.c", true, false)), "A_B_c");
}

TEST_F(RipNamingTest, FolderAndFileNamesOfTracks) {
    struct SCase {
        bool folderArtist, folderAlbum;
        std::string albumArtist, album;
        std::string folder;
        std::string file;
    };
    // Patterns separate levels with a backslash, but the resulting folders use "/". The album
    // "..\.." loses all its characters, so its level disappears and only "ACDC" remains.
    const std::vector<SCase> cases{
        {false, false, "Harbour Band", "Blue Evening", "/srv/music/", "03 Lantern"},
        {true, true, "Harbour Band", "Blue Evening", "/srv/music/Harbour Band/Blue Evening/",
         "03 Lantern"},
        {false, true, "Harbour Band", "Greatest Hits: Vol. 1", "/srv/music/Greatest Hits Vol 1/",
         "03 Lantern"},
        // Values lose "/" and "\", so they cannot add levels or climb out of the folder.
        {true, true, "AC/DC", "..\\..", "/srv/music/ACDC/", "03 Lantern"},
        // An empty album artist makes no empty level.
        {true, true, "   ", "Blue Evening", "/srv/music/Blue Evening/", "03 Lantern"},
    };
    Bind(3);
    context.SetOutputPath(u"/srv/music/");
    context.SetTrackTitle(2, u"Lantern");
    // One context serves all the cases, so flags, album artist and album are set anew each time
    // and nothing carries over.
    for (const SCase& c : cases) {
        SetFlags(true, false, false, c.folderArtist, c.folderAlbum);
        context.SetAlbumArtist(wide(c.albumArtist));
        context.SetAlbum(wide(c.album));
        EXPECT_EQ(narrow(context.GetOutputFolder()), c.folder) << c.album;
        EXPECT_EQ(narrow(context.GetOutputFileName(2)), c.file) << c.album;
    }
}

TEST_F(RipNamingTest, CustomPatternsSplitAtTheLastSeparator) {
    host->features.push_back(71);
    Bind(2);
    // Needs the feature added above; without it the patterns below would be ignored in favour of
    // the default.
    context.SetCustomNaming(true);
    context.SetOutputPath(u"/srv/music/");
    context.SetAlbumArtist(u"Harbour Band");
    context.SetYear(u"1999");
    context.SetTrackTitle(0, u"Lantern");
    context.SetTrackTitle(1, u"Tide");
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases{
        // pattern, relative folder, file of track 0, file of track 1
        {"%TRACK% %TITLE%", "", "01 Lantern", "02 Tide"},
        {"%TRACK%. %TITLE%", "", "01_ Lantern", "02_ Tide"},
        {"%YEAR% \\ %ALBUMARTIST%/%TITLE%", "1999/Harbour Band/", "Lantern", "Tide"},
        // Folder levels from track values take the first track's for all tracks.
        {"%TITLE%\\%TRACK%", "Lantern/", "01", "02"},
        {"a:b\\%TITLE%", "a_b/", "Lantern", "Tide"},
    };
    for (const auto& [pattern, folder, file0, file1] : cases) {
        context.SetNamingOptionString(wide(pattern));
        EXPECT_EQ(narrow(context.GetRelativeFolder()), folder) << pattern;
        EXPECT_EQ(narrow(context.GetOutputFolder()), "/srv/music/" + folder) << pattern;
        EXPECT_EQ(narrow(context.GetOutputFileName(0)), file0) << pattern;
        EXPECT_EQ(narrow(context.GetOutputFileName(1)), file1) << pattern;
    }
}

TEST_F(RipNamingTest, NamesWithoutTracksUseAlbumValues) {
    // No disc is bound, so there is no first track to supply folder values, and the album artist
    // set on the context has to be enough.
    context.SetFolderAutoArtist(true);
    context.SetNamingOptionString(u"");
    context.SetAlbumArtist(u"Harbour Band");
    context.SetOutputPath(u"/srv/music/");
    EXPECT_EQ(narrow(context.GetOutputFolder()), "/srv/music/Harbour Band/");
}

TEST(RipMusicFolderTest, FollowsTheUserDirectories) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / ("rip-xdg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config);
    // $HOME is written literally, so the function under test has to replace it with the HOME set
    // below. The temporary stream closes at the end of the statement, so the text is on disk
    // before it is read.
    std::ofstream(config / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Klang\"\n";
    const char* const oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied before the variables change, because setenv may invalidate the text getenv returned.
    // The old pointer serves afterwards only to tell an unset variable from an empty one.
    const std::string saved = oldConfig ? oldConfig : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("HOME", "/home/tester", 1);
    EXPECT_EQ(narrow(xdgMusicFolder()), "/home/tester/Klang/");
    // Opening the stream again truncates the file, so the music entry is gone and the home folder
    // is the fallback.
    std::ofstream(config / "user-dirs.dirs") << "# none\n";
    EXPECT_EQ(narrow(xdgMusicFolder()), "/home/tester/");
    if (oldConfig) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    ::setenv("HOME", savedHome.c_str(), 1);
    std::filesystem::remove_all(config);
}

}  // namespace
