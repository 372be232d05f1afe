// The rip settings over a host of the test: the track list bound to a disc, the effective
// formats with the encoders there or not, the stored defaults and their round trip, the
// bitrates offered, the encoder check, the texts and capitalisation.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kelvad/audio/WriterEncoders.h"
#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/tests/RipTestSupport.h"
#include "vanto/core/Exception.h"

namespace {

using riptest::CTestDisc;
using riptest::CTestRipHost;
using riptest::narrow;

// GoogleTest builds a new fixture for each test, so changes to the host or the context do not
// carry over. The host is declared before the context because members are initialised in that
// order and the context is constructed from it. Both share the host object, which lets a test
// switch encoders or stored values after the context exists.
class RipAudioContextTest : public ::testing::Test {
protected:
    std::shared_ptr<CTestRipHost> host = std::make_shared<CTestRipHost>();
    CRipAudioContext context{host};
};

TEST_F(RipAudioContextTest, BindingListsAudioTracksNumberedInListOrder) {
    // Audio before track 1 shown as track 0, then a data track: the list holds tracks 2 ... 4
    // as "Track 1" ... "Track 3".
    const auto disc = CTestDisc::make({{0, true}, {1, false}, {2, true}, {3, true}, {4, true}});
    context.SetDisc(disc.get());
    ASSERT_EQ(context.GetTrackCount(), 3);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(narrow(context.GetTrack(index).GetTitle()), "Track " + std::to_string(index + 1));
        // The title follows the position in the list, the engine number follows the disc. Position
        // 0 is engine track 2 because entries 0 and 1 were left out, hence the offset of two.
        EXPECT_EQ(context.GetTrack(index).GetEngineTrack()->GetNumber(), index + 2);
        EXPECT_TRUE(context.GetTrack(index).IsSelected());
    }
    EXPECT_EQ(narrow(context.GetAlbum()), "unknown Album");
    EXPECT_EQ(narrow(context.GetAlbumArtist()), "unknown Artist");
    EXPECT_EQ(context.GetDisc().get(), disc.get());
    EXPECT_EQ(context.GetPlaceholderCount(), 14);
}

// Walks through three bindings in a fixed order: the same object, an equal disc in a new object,
// and a different disc. The edits made first must outlive the first two and be gone after the
// third.
TEST_F(RipAudioContextTest, SameDiscKeepsEditsAnotherResetsAlbumData) {
    const auto disc = CTestDisc::audio(2);
    context.SetDisc(disc.get());
    context.SetTrackTitle(1, u"Lantern");
    context.GetTrack(0).SetSelected(false);
    context.SetAlbum(u"Blue Evening");
    context.SetGenre(u"Jazz");
    context.SetYear(u"1999");
    context.SetCoverArtPath(u"/tmp/cover.png");
    context.SetLookupDone(true);
    context.SetDisc(disc.get());
    EXPECT_EQ(narrow(context.GetTrack(1).GetTitle()), "Lantern");
    EXPECT_FALSE(context.GetTrack(0).IsSelected());
    EXPECT_EQ(narrow(context.GetAlbum()), "Blue Evening");
    EXPECT_TRUE(context.IsLookupDone());
    // The engine reads the medium anew into a new object: the same tracks at the same places
    // are the disc bound already.
    const auto reread = CTestDisc::audio(2);
    context.SetDisc(reread.get());
    // The context keeps the object it bound first and does not take over the equal one, so edits
    // and engine tracks stay tied to the original disc.
    EXPECT_EQ(context.GetDisc().get(), disc.get());
    EXPECT_EQ(narrow(context.GetTrack(1).GetTitle()), "Lantern");
    EXPECT_TRUE(context.IsLookupDone());

    // A third track makes this a different disc. Track titles return to their numbered defaults,
    // album and genre data are dropped, and the lookup flag is cleared so that the new disc counts
    // as not looked up.
    const auto other = CTestDisc::audio(3);
    context.SetDisc(other.get());
    EXPECT_EQ(context.GetTrackCount(), 3);
    EXPECT_EQ(narrow(context.GetTrack(1).GetTitle()), "Track 2");
    EXPECT_EQ(narrow(context.GetAlbum()), "unknown Album");
    EXPECT_TRUE(context.GetGenre().empty() && context.GetYear().empty());
    EXPECT_TRUE(context.GetCoverArtPath().empty());
    EXPECT_FALSE(context.IsLookupDone());

    context.Reset();
    EXPECT_EQ(context.GetTrackCount(), 0);
    EXPECT_FALSE(context.GetDisc());
}

TEST_F(RipAudioContextTest, TrackListHoldsAndReleasesEngineTracks) {
    auto disc = CTestDisc::audio(1);
    context.SetDisc(disc.get());
    vorx::Ref<vorx::IAudioDiscTrack> track = context.GetTrack(0).GetEngineTrack();
    // AddRef returns the count after its own increment, so subtracting one gives the count before
    // the call, and the Release that follows restores it. The local Ref keeps the track alive
    // across Reset, which makes the second reading valid.
    const int held = track->AddRef() - 1;
    track->Release();
    context.Reset();
    // A drop of exactly one shows that the track list owned one reference and gave it back. A
    // higher count would be a leak, a lower one a release too many.
    EXPECT_EQ(track->AddRef() - 1, held - 1);
    track->Release();
}

// Two tracks make 0 and 1 the valid indices. The test takes 2 as the first value past the end, -1
// below the start and 5 well outside, and expects getters and setters to raise the same exception
// type.
TEST_F(RipAudioContextTest, BadIndexRaisesInvalidArgument) {
    const auto disc = CTestDisc::audio(2);
    context.SetDisc(disc.get());
    EXPECT_THROW(context.GetTrack(2), vanto::CInvalidArgError);
    EXPECT_THROW(context.GetTrack(-1), vanto::CInvalidArgError);
    EXPECT_THROW(context.SetTrackTitle(5, u"x"), vanto::CInvalidArgError);
    EXPECT_THROW(context.SetTrackArtist(5, u"x"), vanto::CInvalidArgError);
    EXPECT_THROW(context.GetTrackArtist(2), vanto::CInvalidArgError);
    EXPECT_THROW(context.GetTrackTitle(2), vanto::CInvalidArgError);
}

// A track without an artist of its own reports the album artist, while track 1 keeps its own. The
// title read through the context has characters replaced one for one: the question mark, slash,
// colon and final dot each become an underscore, and the spaces stay.
TEST_F(RipAudioContextTest, TrackArtistFallsBackTitleIsMadeValid) {
    const auto disc = CTestDisc::audio(2);
    context.SetDisc(disc.get());
    context.SetAlbumArtist(u"Harbour Band");
    context.SetTrackArtist(1, u"Guest");
    context.SetTrackTitle(0, u"What? A/B: c.");
    EXPECT_EQ(narrow(context.GetTrackArtist(0)), "Harbour Band");
    EXPECT_EQ(narrow(context.GetTrackArtist(1)), "Guest");
    EXPECT_EQ(narrow(context.GetTrackTitle(0)), "What_ A_B_ c_");
}

TEST_F(RipAudioContextTest, ReplacedTagsWithoutTitleReadEmptyAndGainTheKey) {
    const auto disc = CTestDisc::audio(1);
    context.SetDisc(disc.get());
    CRipAudioTrack& track = context.GetTrack(0);
    track.SetTags({{u"albumtitle", u"X"}});
    // Passes the track its own map, so SetTags has to cope with a source that is the very object
    // it replaces. The one entry must still be there afterwards.
    track.SetTags(track.GetTags());
    // The order of these checks matters. The size is taken before GetTitle runs, because reading a
    // missing title inserts an empty entry under that key, which the count in the last check then
    // finds.
    EXPECT_EQ(track.GetTags().size(), 1u);
    EXPECT_TRUE(track.GetTitle().empty());
    EXPECT_EQ(track.GetTags().count(u"title"), 1u);
}

// One row of the fallback table: the format number as stored, which of the two optional encoders
// the host offers, and the format number the rip would use. The numbers index the name table in
// the next test, from 0 for WAV to 6 for APE.
struct SEffectiveCase {
    int stored;
    bool wma;
    bool mp3;
    int effective;
};

TEST_F(RipAudioContextTest, EffectiveFormatsFallBack) {
    // WMA and MP3 stand in for each other before WAV is used: stored 1 without WMA gives 2 if MP3
    // is there, otherwise 0, and stored 2 without MP3 gives 1 or 0 likewise. Stored 6 becomes 3
    // with or without encoders. The unknown number 9 passes through unchanged, so callers cannot
    // rely on the result being a listed format.
    const std::vector<SEffectiveCase> cases{
        {1, true, true, 1},   {1, false, true, 2},  {1, false, false, 0}, {1, true, false, 1},
        {2, true, true, 2},   {2, true, false, 1},  {2, false, false, 0}, {2, false, true, 2},
        {0, false, false, 0}, {3, false, false, 3}, {4, false, false, 4}, {5, false, false, 5},
        {6, true, true, 3},   {6, false, false, 3}, {9, false, false, 9},
    };
    for (const SEffectiveCase& c : cases) {
        host->wma = c.wma;
        host->SetMp3(c.mp3);
        context.SetFormat(c.stored);
        EXPECT_EQ(context.GetEffectiveFormat(), c.effective)
            << "stored " << c.stored << " wma " << c.wma << " mp3 " << c.mp3;
    }
}

TEST_F(RipAudioContextTest, FormatsOfferedAndTheirTexts) {
    host->wma = false;
    host->SetMp3(false);
    EXPECT_FALSE(context.IsFormatAvailable(1));
    EXPECT_FALSE(context.IsFormatAvailable(2));
    // Format 6 is not offered here, in line with its replacement by 3 in the fallback table, yet
    // it still has a name and an extension below.
    EXPECT_FALSE(context.IsFormatAvailable(6));
    for (int format : {0, 3, 4, 5}) {
        EXPECT_TRUE(context.IsFormatAvailable(format)) << format;
    }
    host->wma = true;
    host->SetMp3(true);
    EXPECT_TRUE(context.IsFormatAvailable(1));
    EXPECT_TRUE(context.IsFormatAvailable(2));

    // The position in this table is the format number, so the order of the rows is part of the
    // expectation.
    const std::vector<std::pair<std::string, std::string>> table{
        {"WAV (uncompressed)", ".wav"},
        {"WMA (Windows Media Audio)", ".wma"},
        {"MP3", ".mp3"},
        {"FLAC (Free Lossless Audio Codec)", ".flac"},
        {"OGG Vorbis", ".ogg"},
        {"OPUS", ".opus"},
        {"APE (Monkey's Audio)", ".ape"},
    };
    for (int format = 0; format < 7; ++format) {
        EXPECT_EQ(narrow(context.GetFormatName(format)), table[format].first);
        EXPECT_EQ(narrow(CRipAudioContext::GetFormatExtension(format)), table[format].second);
    }
    // Numbers just outside 0 to 6 give empty text and do not raise, unlike a bad track index.
    EXPECT_TRUE(context.GetFormatName(7).empty());
    EXPECT_TRUE(CRipAudioContext::GetFormatExtension(-1).empty());
}

TEST_F(RipAudioContextTest, Mp3TakesRateAndChannelsFromTheCodec) {
    host->SetMp3(true);
    context.SetFormat(2);
    context.SetBitrate(192000);
    context.SetSampleRate(22050);
    context.SetChannels(1);
    // The expected entry is found with the chooser run over the host's own catalogue, so the test
    // does not depend on which entry that is. The assertion that follows stops the test before a
    // negative index could be cast to a huge unsigned one.
    const int index = chooseMP3FormatIn(host->mp3, 192000);
    ASSERT_GE(index, 0);
    const SMp3CatalogueEntry& chosen = host->mp3[static_cast<std::size_t>(index)];
    EXPECT_EQ(context.GetEffectiveSampleRate(), static_cast<int>(chosen.format.nSamplesPerSec));
    EXPECT_EQ(context.GetEffectiveChannels(), chosen.format.nChannels);
    EXPECT_EQ(context.GetEffectiveBitrate(), chosen.BitRate());
    // Guards the comparison above: had the chosen entry happened to use 22050 Hz, a context that
    // simply returned its stored rate would pass unnoticed.
    EXPECT_NE(context.GetEffectiveSampleRate(), 22050);

    // Another format keeps the stored values.
    context.SetFormat(3);
    EXPECT_EQ(context.GetEffectiveSampleRate(), 22050);
    EXPECT_EQ(context.GetEffectiveChannels(), 1);
    EXPECT_EQ(context.GetEffectiveBitrate(), 192000);
}

TEST_F(RipAudioContextTest, BitratesOfferedPerFormat) {
    host->SetMp3(true);
    host->wma = true;
    std::vector<std::int32_t> rates;
    context.SetFormat(2);
    context.GetAvailableBitrates(rates);
    ASSERT_FALSE(rates.empty());
    // Sorting is checked first because adjacent_find compares neighbours only; in a sorted list,
    // no equal neighbours means no duplicates at all.
    EXPECT_TRUE(std::is_sorted(rates.begin(), rates.end()));
    EXPECT_EQ(std::adjacent_find(rates.begin(), rates.end()), rates.end());

    // Stored WMA without a writer rips as MP3 and offers MP3's bitrates.
    host->wma = false;
    context.SetFormat(1);
    std::vector<std::int32_t> fallback;
    context.GetAvailableBitrates(fallback);
    EXPECT_EQ(fallback, rates);
    EXPECT_EQ(narrow(CRipAudioContext::GetFormatExtension(context.GetEffectiveFormat())), ".mp3");

    const std::vector<std::pair<int, std::vector<int>>> fixed{
        {4, {500000, 320000, 256000, 224000, 192000, 160000, 128000, 112000, 96000, 64000}},
        {5, {510000, 320000, 256000, 192000, 160000, 128000, 96000, 64000}},
        {0, {}},
        {3, {}},
        {6, {}},
    };
    for (const auto& [format, expected] : fixed) {
        context.SetFormat(format);
        // The list starts with a marker value that must survive, which shows that
        // GetAvailableBitrates appends to the vector and does not clear it. A caller reusing a
        // vector has to empty it first. Formats 4 and 5 add their rates from high to low, the
        // reverse of the MP3 order, and 0, 3 and 6 add nothing.
        std::vector<std::int32_t> list{1};
        context.GetAvailableBitrates(list);
        std::vector<std::int32_t> want{1};
        want.insert(want.end(), expected.begin(), expected.end());
        EXPECT_EQ(list, want) << format;
    }
}

// A missing MP3 encoder is no error at this point, since the effective format moves on to one that
// can be written. The check therefore passes and leaves no message with the host.
TEST_F(RipAudioContextTest, EncoderCheckPassesWhenMp3FallsBackToWav) {
    host->SetMp3(false);
    context.SetFormat(2);
    EXPECT_TRUE(context.CheckEncoder());
    EXPECT_TRUE(host->errors.empty());
    host->SetMp3(true);
    EXPECT_TRUE(context.CheckEncoder());
    EXPECT_TRUE(host->errors.empty());
}

TEST_F(RipAudioContextTest, DefaultsOfFreshSettings) {
    struct SCase {
        bool wma;
        bool mp3;
        int fileType;
    };
    // MP3 is preferred, then WMA, then WAV. The rounds share one host, so Load must not write the
    // chosen default back: otherwise the second round would find the 2 of the first and not arrive
    // at 1.
    for (const SCase& c : {SCase{true, true, 2}, SCase{true, false, 1}, SCase{false, false, 0},
                           SCase{false, true, 2}}) {
        host->wma = c.wma;
        host->SetMp3(c.mp3);
        context.Load();
        EXPECT_EQ(context.GetFormat(), c.fileType) << c.wma << c.mp3;
    }
    EXPECT_EQ(narrow(context.GetOutputPath()), "/home/user/Music/");
    EXPECT_EQ(context.GetSampleRate(), 44100);
    EXPECT_EQ(context.GetChannels(), 2);
    EXPECT_DOUBLE_EQ(context.GetQuality(), 0.9);
    EXPECT_EQ(context.GetBitrate(), 192000);
    EXPECT_EQ(context.GetReadSpeed(), 0);
    EXPECT_TRUE(context.GetPlaylistExtension().empty());

    const auto disc = CTestDisc::audio(1);
    context.SetDisc(disc.get());
    EXPECT_TRUE(context.GetFileAutoNumber());
    EXPECT_FALSE(context.GetFileAutoAlbum() || context.GetFileAutoArtist() ||
                 context.GetFolderAutoAlbum() || context.GetFolderAutoArtist() ||
                 context.IsCustomNaming());
    // With numbering on and the album and artist parts off, the pattern consists of the track
    // number and the title.
    EXPECT_EQ(narrow(context.GetNamingOptionString()), "%TRACK% %TITLE%");
}

// The values differ from the defaults of fresh settings, such as 48000 against 44100 Hz and 128000
// against 192000 bit/s, so a setting that failed to be saved or loaded would show up as its
// default.
TEST_F(RipAudioContextTest, SaveAndLoadRoundTrip) {
    context.SetOutputPath(u"/srv/rips/");
    context.SetFormat(4);
    context.SetSampleRate(48000);
    context.SetChannels(1);
    context.SetQuality(0.7);
    context.SetBitrate(128000);
    context.SetReadSpeed(8);
    context.SetPlaylistExtension(u".m3u");
    context.Save();
    EXPECT_EQ(host->ints.at("OutFormat\\FileType"), 4);
    EXPECT_EQ(host->ints.at("OutFormat\\Quality"), 70);
    EXPECT_EQ(host->ints.at("ReadOptions\\Speed"), 8);
    EXPECT_EQ(narrow(host->texts.at("OutLocation\\Path")), "/srv/rips/");
    EXPECT_EQ(narrow(host->texts.at("CreatePlaylist\\Extension")), ".m3u");
    // The naming keys are not written by Save.
    EXPECT_EQ(host->ints.count("CRipAudioContext\\FileAutoNumber"), 0u);

    // A second context over the same host can get these values from the stored settings alone, not
    // from members left over from the setters.
    CRipAudioContext loaded(host);
    loaded.Load();
    EXPECT_EQ(narrow(loaded.GetOutputPath()), "/srv/rips/");
    EXPECT_EQ(loaded.GetFormat(), 4);
    EXPECT_EQ(loaded.GetSampleRate(), 48000);
    EXPECT_EQ(loaded.GetChannels(), 1);
    EXPECT_DOUBLE_EQ(loaded.GetQuality(), 0.7);
    EXPECT_EQ(loaded.GetBitrate(), 128000);
    EXPECT_EQ(loaded.GetReadSpeed(), 8);
    EXPECT_EQ(narrow(loaded.GetPlaylistExtension()), ".m3u");
}

TEST_F(RipAudioContextTest, QualityIsStoredInWholePercent) {
    // The percentage is cut off, not rounded: 0.567 gives 56, where rounding would give 57. Plain
    // truncation is not enough either, because 0.57 * 100 and 0.29 * 100 come out just below 57
    // and 29 in double arithmetic and would be stored as 56 and 28.
    const std::vector<std::pair<double, int>> cases{{0.9, 90},  {0.567, 56}, {0.57, 57}, {0.29, 29},
                                                    {1.0, 100}, {0.1, 10},   {0.0, 0}};
    for (const auto& [quality, percent] : cases) {
        context.SetQuality(quality);
        context.Save();
        EXPECT_EQ(host->ints.at("OutFormat\\Quality"), percent) << quality;
    }
    host->ints["OutFormat\\Quality"] = 90;
    context.Load();
    EXPECT_DOUBLE_EQ(context.GetQuality(), 0.9);
}

// Either kind of slash at the end counts as a separator and is left alone; a path without one
// gains a forward slash. Code that appends a file name to the loaded path can rely on this.
TEST_F(RipAudioContextTest, OutputPathGainsAFinalSeparator) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/srv/music", "/srv/music/"},
        {"/srv/music/", "/srv/music/"},
        {"C:\\Music\\", "C:\\Music\\"},
    };
    for (const auto& [stored, loaded] : cases) {
        // Copies the text character by character into UTF-16, which is correct for the plain ASCII
        // paths used here.
        host->texts["OutLocation\\Path"] = std::u16string(stored.begin(), stored.end());
        context.Load();
        EXPECT_EQ(narrow(context.GetOutputPath()), loaded);
    }
    host->texts["OutLocation\\Path"] = u"";
    // The folder supplied by the host follows the same rule: it is set without a final separator
    // and comes back with one.
    host->musicFolder = u"/home/user/Musik";
    context.Load();
    EXPECT_EQ(narrow(context.GetOutputPath()), "/home/user/Musik/");
}

TEST_F(RipAudioContextTest, TextsOfValues) {
    EXPECT_EQ(narrow(context.FormatBitrate(128000)), "128 kBit/s");
    // The division by 1000 drops the remainder, so anything under 1000 bit/s reads as 0.
    EXPECT_EQ(narrow(context.FormatBitrate(999)), "0 kBit/s");
    EXPECT_EQ(narrow(context.FormatChannels(1)), "Mono");
    EXPECT_EQ(narrow(context.FormatChannels(2)), "Stereo");
    // A channel count without a name of its own yields empty text, not a number.
    EXPECT_TRUE(context.FormatChannels(6).empty());
    EXPECT_EQ(narrow(context.FormatSampleRate(44100)), "44100 Hz");
    EXPECT_EQ(narrow(CRipAudioContext::FormatQuality(0.9)), "0.9");
    // One decimal is kept even for a whole number.
    EXPECT_EQ(narrow(CRipAudioContext::FormatQuality(7)), "7.0");
    // Zero is the default read speed and means automatic, so it is not shown as a factor.
    EXPECT_EQ(narrow(context.FormatReadSpeed(0)), "Auto");
    EXPECT_EQ(narrow(context.FormatReadSpeed(8)), "8 x");
    EXPECT_TRUE(CRipAudioContext::IsAllDigits(u""));
    EXPECT_TRUE(CRipAudioContext::IsAllDigits(u"1999"));
    EXPECT_FALSE(CRipAudioContext::IsAllDigits(u"19a9"));
}

// Types 0 to 20 have names; the values next to both ends, -1 and 21, give the unknown name.
TEST_F(RipAudioContextTest, CoverArtTypeNames) {
    const std::vector<std::pair<int, std::string>> cases{
        {0, "COVERARTTYPE_FRONTCOVER"},     {1, "COVERARTTYPE_BACKCOVER"},
        {10, "COVERARTTYPE_BAND"},          {17, "COVERARTTYPE_COLOUREDFISH"},
        {20, "COVERARTTYPE_PUBLISHERLOGO"}, {21, "COVERARTTYPE_UNKNOWN"},
        {-1, "COVERARTTYPE_UNKNOWN"},
    };
    for (const auto& [type, name] : cases) {
        EXPECT_EQ(narrow(GetCoverArtTypeName(type)), name) << type;
    }
}

TEST_F(RipAudioContextTest, Capitalize) {
    // A letter is raised at the start and after a space, bracket, hyphen or one of the signs in
    // the sixth row, and other letters are lowered, so BEST becomes Best. In "rock -" the
    // separator comes last and nothing follows it to raise. The last row requires case mapping
    // beyond ASCII in both directions.
    const std::vector<std::pair<std::u16string, std::u16string>> cases{
        {u"", u""},
        {u"a", u"A"},
        {u"the BEST of (live)", u"The Best Of (Live)"},
        {u"ac-dc", u"Ac-Dc"},
        {u"rock -", u"Rock -"},
        {u"#one+two*three[four", u"#One+Two*Three[Four"},
        {u"\u00c9T\u00c9 \u00e0 paris", u"\u00c9t\u00e9 \u00c0 Paris"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(narrow(CRipAudioContext::Capitalize(text)), narrow(expected)) << narrow(text);
        // Compares the UTF-16 text itself, so the accented letters are checked without depending
        // on the conversion done by narrow.
        EXPECT_TRUE(CRipAudioContext::Capitalize(text) == expected) << narrow(text);
    }
    const auto disc = CTestDisc::audio(1);
    context.SetDisc(disc.get());
    context.SetTrackArtist(0, u"harbour BAND");
    context.SetTrackTitle(0, u"blue evening");
    // The album's tags as a lookup leaves them.
    context.GetTrack(0).GetTags()[u"albumtitle"] = u"lanterns at DUSK";
    context.GetTrack(0).GetTags()[u"albumartist"] = u"harbour band";
    context.CapitalizeAll();
    // The placeholder texts are capitalised like real ones. The context's album name is separate
    // from the albumtitle tag set above, so both have to be handled.
    EXPECT_EQ(narrow(context.GetAlbum()), "Unknown Album");
    EXPECT_EQ(narrow(context.GetAlbumArtist()), "Unknown Artist");
    EXPECT_EQ(narrow(context.GetTrack(0).GetArtist()), "Harbour Band");
    EXPECT_EQ(narrow(context.GetTrack(0).GetTitle()), "Blue Evening");
    // The const view selects the const overload, and at throws on a missing key where the index
    // operator would add one, so these checks cannot create the entries they look for.
    const CTagMap& tags = std::as_const(context.GetTrack(0)).GetTags();
    EXPECT_EQ(narrow(tags.at(u"albumtitle")), "Lanterns At Dusk");
    EXPECT_EQ(narrow(tags.at(u"albumartist")), "Harbour Band");
}

}  // namespace
