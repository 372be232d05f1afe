// The plain WMA converter and the WMA writing: codec and format choice, attributes, the key.

#include <gtest/gtest.h>

#include "kelvad/audio/WmaStreamWriter.h"
#include "kelvad/audio/tests/CachedConverterTestSupport.h"
#include "vorx/Populate.h"

using namespace cachedtest;
using kuv2::wmf::SWmaCodecFormat;

// The result is the index of the first name that matches, or -1.
TEST(WmaCodecChoiceTest, TheWantedNameMatchesAloneOrWithADigitSuffix) {
    const std::vector<std::string> names{"Windows Media Audio 9 Voice", "Windows Media Audio 9.2",
                                         "Windows Media Audio 9"};
    // Index 0 fails because of the word after the 9. Index 1 matches with its suffix .2 and wins
    // over the exact name at index 2 because it comes first.
    EXPECT_EQ(findWmaCodec(names, "Windows Media Audio 9"), 1);
    // Upper and lower case make no difference.
    EXPECT_EQ(findWmaCodec({"windows media audio 9"}, "Windows Media Audio 9"), 0);
    // A suffix needs a digit after the dot and nothing but digits to the end, so "9." and "9.2a"
    // both fail.
    EXPECT_EQ(findWmaCodec({"Windows Media Audio 9.", "Windows Media Audio 9.2a"},
                           "Windows Media Audio 9"),
              -1);
    EXPECT_EQ(findWmaCodec({}, "Windows Media Audio 9"), -1);
}

// Each case sets formats against one wish, and most differ in a single property so that one rule
// decides: distance in bit rate (or in quality with VBR), then channels, then sample rate.
TEST(WmaCodecChoiceTest, TheFormatTableOfTheEdgeCases) {
    struct SCase {
        const char* what;
        std::vector<SWmaCodecFormat> formats;
        bool vbr;
        std::int32_t bitRate;
        double quality;
        std::int32_t channels;
        std::int32_t rate;
        // Index into formats, or -1 when there is nothing to choose from.
        std::int32_t expected;
    };
    // Some distances worked out: for 150000 wanted, 96000 is 54000 away and 160000 only 10000, so
    // index 1 wins. For 112000 both formats are 16000 away, and a later one must be strictly
    // nearer to replace the first. In the VBR case the fourth value is the quality in percent:
    // 0.75 wanted means 75, which index 1 meets exactly, although its bit rate is further from the
    // 0 passed in.
    const SCase cases[] = {
        {"the 44100 Hz format of two at the wanted bit rate",
         {{128000, 48000, 2, 16000, false}, {128000, 44100, 2, 16000, false}},
         false,
         128000,
         0,
         2,
         44100,
         1},
        {"the nearer bit rate wins",
         {{96000, 44100, 2, 12000, false}, {160000, 44100, 2, 20000, false}},
         false,
         150000,
         0,
         2,
         44100,
         1},
        {"more channels, not more than wanted",
         {{64000, 44100, 1, 8000, false}, {64000, 44100, 2, 8000, false}},
         false,
         64000,
         0,
         2,
         44100,
         1},
        {"mono wanted keeps mono",
         {{64000, 44100, 1, 8000, false}, {64000, 44100, 2, 8000, false}},
         false,
         64000,
         0,
         1,
         44100,
         0},
        {"a higher rate up to the wanted one",
         {{48000, 22050, 2, 6000, false}, {48000, 32000, 2, 6000, false}},
         false,
         48000,
         0,
         2,
         44100,
         1},
        {"a lower rate not below the wanted one",
         {{48000, 48000, 2, 6000, false},
          {48000, 44100, 2, 6000, false},
          {48000, 32000, 2, 6000, false}},
         false,
         48000,
         0,
         2,
         44100,
         1},
        {"equal distances on both sides: the first stays",
         {{96000, 44100, 2, 12000, false}, {128000, 44100, 2, 16000, false}},
         false,
         112000,
         0,
         2,
         44100,
         0},
        {"with vbr the quality distance governs",
         {{128000, 44100, 2, 90, true}, {192000, 44100, 2, 75, true}},
         true,
         0,
         0.75,
         2,
         44100,
         1},
        {"no formats", {}, false, 128000, 0, 2, 44100, -1},
    };
    for (const SCase& c : cases) {
        // An expectation, not an assertion, so that one failing case is named and the rest still
        // run.
        EXPECT_EQ(chooseWmaCodecFormat(c.formats, c.vbr, c.bitRate, c.quality, c.channels, c.rate),
                  c.expected)
            << c.what;
    }
}

// The album artist is absent and the genre present but empty: neither may produce an attribute.
// Comparing vectors also fixes the order of the attributes.
TEST(WmaCodecChoiceTest, TheAttributesSkipMissingAndEmptyValues) {
    CTagMap tags = encodertest::sampleTags();
    tags.erase(u"albumartist");
    tags[u"genre"] = u"";
    const std::vector<std::pair<std::string, std::u16string>> expected{
        {"Author", u"The Lanterns"},
        {"Title", u"Glasswing"},
        {"WM/AlbumTitle", u"Harbour"},
        {"WM/TrackNumber", u"7"},
        {"WM/Year", u"1999"}};
    EXPECT_EQ(wmaAttributesOf(tags), expected);
}

TEST_F(CachedConverterTest, PlainWmaKeysEveryParameterAndWritesItsAttributes) {
    auto track = source(cdAudio(3));
    CTagMap tags = encodertest::sampleTags();
    tags.erase(u"albumartist");
    tags[u"genre"] = u"";
    auto first = CreateWMAStreamConverter(services, track.get(), u"file:///music/a.flac");
    ASSERT_EQ(first->Init(2, 44100, 2, false, 0.0, 128000, -1.0, &tags, nullptr, nullptr),
              kConverterReady);
    // What the track has delivered so far tells whether a later Init encoded again or found a
    // finished file.
    const std::uint64_t onePass = track->delivered;
    ASSERT_EQ(containerFiles().size(), 1u);
    const stdfs::path file = dir / "a.wma";
    // The tags are read from a copy, which leaves the container itself alone for the second
    // converter to find.
    stdfs::copy_file(containerFiles()[0], file);
    const std::string seen = encodertest::mutagenTags(file);
    for (const char* line : {"title=Glasswing", "artist=The Lanterns", "album=Harbour",
                             "tracknumber=7", "date=1999"}) {
        EXPECT_NE(seen.find(line), std::string::npos) << line << "\n" << seen;
    }
    EXPECT_EQ(seen.find("albumartist="), std::string::npos) << seen;
    EXPECT_EQ(seen.find("genre="), std::string::npos) << seen;
    // The 7 skips "length=", so that the number behind it is parsed.
    EXPECT_NEAR(std::stod(seen.substr(seen.find("length=") + 7)), 3.0, 0.1) << seen;
    stdfs::remove(file);

    // The same parameters: the file is found, nothing is encoded.
    auto second = CreateWMAStreamConverter(services, track.get(), u"file:///music/a.flac");
    ASSERT_EQ(second->Init(2, 44100, 2, false, 0.0, 128000, -1.0, &tags, nullptr, nullptr),
              kConverterReady);
    EXPECT_EQ(track->delivered, onePass);
    EXPECT_EQ(second->GetSize(), first->GetSize());
    // Another bit rate is encoded again, into a file of its own.
    auto third = CreateWMAStreamConverter(services, track.get(), u"file:///music/a.flac");
    ASSERT_EQ(third->Init(2, 44100, 2, false, 0.0, 64000, -1.0, &tags, nullptr, nullptr),
              kConverterReady);
    // Only the bit rate differs from the first Init, so it must be part of the key: the source is
    // read through a second time.
    EXPECT_EQ(track->delivered, 2 * onePass);
    EXPECT_EQ(containerFiles().size(), 2u);
    // Half the bit rate over the same three seconds has to give a smaller file.
    EXPECT_LT(third->GetSize(), first->GetSize());
}

namespace {

// A populate feedback whose cancel answer the test sets.
class CCancellingFeedback final : public vorx::CInterface_Impl<vorx::IPopulateDirectoryFeedback,
                                                               vorx::kIdPopulateDirectoryFeedback> {
public:
    void OnPopulateStart() override {}
    void OnPopulateEnd() override {}
    bool OnFolder(vorx::IDirectory*) override { return false; }
    bool ConfirmReplace(vorx::INode*, vorx::INode*) override { return false; }
    // Says no to the first question and yes from the second on, so the conversion is let through
    // once before it is cancelled.
    bool IsCancelled() override { return ++asked > 1; }
    bool IsFilteredOut(vorx::IString*) override { return false; }
    int asked = 0;
};

}  // namespace

TEST_F(CachedConverterTest, PlainWmaCancelledThroughTheFeedbackOrFailingLeavesNoFile) {
    auto track = source(cdAudio(5));
    auto feedback = vorx::Ref<CCancellingFeedback>::adopt(new CCancellingFeedback);
    auto converter = CreateWMAStreamConverter(services, track.get(), u"file:///music/b.flac");
    EXPECT_EQ(
        converter->Init(2, 44100, 2, false, 0.0, 128000, -1.0, nullptr, feedback.get(), nullptr),
        kConverterCancelled);
    // The converter stops at the first yes and does not ask again.
    EXPECT_EQ(feedback->asked, 2);
    // What had been written before the cancel must be gone, or a later Init could take it for a
    // finished file.
    EXPECT_TRUE(containerFiles().empty());
    // The source dries up after one of its five seconds. The same converter is then initialised
    // again, without feedback, so only the source can end the run.
    track->stallAt = 176400;
    EXPECT_EQ(converter->Init(2, 44100, 2, false, 0.0, 128000, -1.0, nullptr, nullptr, nullptr),
              kConverterSourceFailed);
    EXPECT_TRUE(containerFiles().empty());
}

TEST(WmaStreamWriterTest, BlocksAreTimedByTheirLength) {
    // Called by hand because this test does not belong to that fixture, so the framework would not
    // run its suite setup here.
    encodertest::EncoderTest::SetUpTestSuite();
    std::string pattern = (stdfs::path(::testing::TempDir()) / "wma-times.XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so the string has to be writable and the
    // path may be taken from it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const stdfs::path dir = pattern;
    CWmaStreamWriter writer;
    ASSERT_TRUE(writer.SetUp(encodertest::widePath(dir / "t.wma"), 44100, 2, 128000))
        << std::string(writer.GetError().begin(), writer.GetError().end());
    EXPECT_EQ(writer.GetChosenFormat().sampleRate, 44100);
    const auto pcm = cdAudio(1);
    // 44100 frames at 44100 Hz last one second, which is 10000000 units of 100 ns. The time is
    // asked before each block, so the first starts at 0.
    for (const std::int64_t expected : {0LL, 10000000LL, 20000000LL}) {
        EXPECT_EQ(writer.NextSampleTime100ns(), expected);
        ASSERT_TRUE(writer.WriteBlock(pcm.data(), 44100));
    }
    EXPECT_TRUE(writer.EndWriting());
    // Three seconds at 128000 bits per second make about 48000 bytes; the bound leaves some room
    // below that.
    EXPECT_GT(stdfs::file_size(dir / "t.wma"), 40000u);
    stdfs::remove_all(dir);
}
