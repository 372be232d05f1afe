// The MP3 format catalogue: its fixed order, the lookup, the choice for a bit rate and its XML.

#include <gtest/gtest.h>

#include "kelvad/audio/Mp3Catalogue.h"
#include "legacy/fs/tests/ToolSupport.h"

namespace {

// Checks the MP3 catalogue both as the built-in list and as small lists made from hand-built
// format details. This helper makes such details, which buildMp3Catalogue filters into a
// catalogue; entryText then turns a chosen index into "rate/channels/bit rate", so that a failed
// choice shows readable values. The last test passes the XML list to xmllint as an outside judge
// of its form.
SAcmFormatDetails details(std::uint32_t rate, std::uint16_t channels, std::uint32_t bitRate,
                          HACMDRIVERID driver = kMp3DriverId, std::u16string description = u"") {
    SAcmFormatDetails d;
    d.format.nSamplesPerSec = rate;
    d.format.nChannels = channels;
    d.format.nAvgBytesPerSec = bitRate / 8;
    d.driver = driver;
    d.description = std::move(description);
    return d;
}

// A negative index, the answer when nothing fits, becomes "none" instead of being cast to a huge
// unsigned index.
std::string entryText(const Mp3Catalogue& catalogue, int index) {
    if (index < 0) {
        return "none";
    }
    const SMp3CatalogueEntry& e = catalogue.at(static_cast<std::size_t>(index));
    return std::to_string(e.format.nSamplesPerSec) + "/" + std::to_string(e.format.nChannels) +
           "/" + std::to_string(e.BitRate());
}

}  // namespace

TEST(Mp3Catalogue, HoldsMpeg1ThenMpeg2RatesEachBitRateStereoThenMono) {
    // Three sample rates, 14 bit rates and two channel counts give 84 entries for each MPEG
    // version, 168 together.
    ASSERT_EQ(getMP3FormatCount(), 3 * 14 * 2 + 3 * 14 * 2);
    Mp3Catalogue all;
    for (int i = 0; i < getMP3FormatCount(); ++i) {
        all.push_back(*getMP3Format(i));
        EXPECT_EQ(getMP3Format(i)->driver, kMp3DriverId);
    }
    // An index is 28 per sample rate plus 2 per bit rate, plus 1 for mono. MPEG-2 starts at 84, so
    // the last entry is 84 + 2 * 28 + 27 = 167.
    EXPECT_EQ(entryText(all, 0), "32000/2/32000");
    EXPECT_EQ(entryText(all, 1), "32000/1/32000");
    EXPECT_EQ(entryText(all, 27), "32000/1/320000");
    EXPECT_EQ(entryText(all, 28), "44100/2/32000");
    EXPECT_EQ(entryText(all, 84), "16000/2/8000");
    EXPECT_EQ(entryText(all, 167), "24000/1/160000");
    EXPECT_EQ(findMP3Format(44100, 2, 192000), 28 + 2 * 10);
    // The lookup is exact: a bit rate that is not in the catalogue gives -1, not a neighbour.
    EXPECT_EQ(findMP3Format(44100, 2, 100000), -1);
    EXPECT_EQ(findMP3Format(22050, 1, 8000), 84 + 28 + 1);
}

TEST(Mp3Catalogue, ChoosesTheWantedRateAndChannelsOrTheNearestFit) {
    Mp3Catalogue all;
    for (int i = 0; i < getMP3FormatCount(); ++i) {
        all.push_back(*getMP3Format(i));
    }
    struct Row {
        int bitRate;
        const char* chosen;
    };
    // A bit rate between two entries goes up, not to the nearer one: 100000 gives 112000 although
    // 96000 is closer. Requests beyond either end take the end, as 500000 and 1000 show. 144000
    // leads to 24000 Hz because the MPEG-1 rates do not have it.
    for (const Row& row : std::vector<Row>{{320000, "44100/2/320000"},
                                           {192000, "44100/2/192000"},
                                           {128000, "44100/2/128000"},
                                           {112000, "32000/2/112000"},
                                           {96000, "32000/2/96000"},
                                           {80000, "22050/2/80000"},
                                           {64000, "22050/2/64000"},
                                           {56000, "16000/2/56000"},
                                           {48000, "16000/2/48000"},
                                           {40000, "16000/1/40000"},
                                           {8000, "16000/1/8000"},
                                           {144000, "24000/2/144000"},
                                           {100000, "32000/2/112000"},
                                           {500000, "44100/2/320000"},
                                           {1000, "16000/1/8000"}}) {
        EXPECT_EQ(entryText(all, chooseMP3Format(row.bitRate)), row.chosen) << row.bitRate;
        EXPECT_EQ(chooseMP3Format(row.bitRate), chooseMP3FormatIn(all, row.bitRate));
    }
}

TEST(Mp3Catalogue, SmallCataloguesFollowTheSameRules) {
    // The full catalogue answers 40000 with mono; with no mono entry the stereo one is taken.
    const Mp3Catalogue stereoOnly = buildMp3Catalogue({details(16000, 2, 40000)});
    EXPECT_EQ(entryText(stereoOnly, chooseMP3FormatIn(stereoOnly, 40000)), "16000/2/40000");
    const Mp3Catalogue both = buildMp3Catalogue(
        {details(24000, 2, 64000), details(22050, 2, 64000), details(44100, 2, 128000)});
    // 22050 Hz wins although 24000 Hz comes first in the list, so the position does not decide.
    EXPECT_EQ(entryText(both, chooseMP3FormatIn(both, 64000)), "22050/2/64000");
    EXPECT_EQ(entryText(both, chooseMP3FormatIn(both, 128000)), "44100/2/128000");
    EXPECT_EQ(chooseMP3FormatIn({}, 128000), -1);
    EXPECT_EQ(mp3FormatListXmlOf({}),
              u"<mp3acm:formatlist xmlns:mp3acm=\"http://tech.quilmont.com/report/mp3acm\">\r\n"
              u"</mp3acm:formatlist>\r\n");

    SAcmFormatDetails wma = details(44100, 2, 128000);
    wma.format.wFormatTag = 353;
    SAcmFormatDetails odd = details(44100, 2, 160000);
    odd.format.cbSize = 0;
    // Two of six survive. Of the two equal 128000 formats the first, from driver 7, is kept. The
    // 192000 entry falls out for the "ABR" in its description, while "VBR" alone does not exclude
    // the 224000 one, and the 160000 entry falls out for its cbSize of 0.
    const Mp3Catalogue filtered = buildMp3Catalogue({
        details(44100, 2, 128000, 7),
        details(44100, 2, 128000, 9),
        details(44100, 2, 192000, 7, u"192 kBit/s ABR and VBR"),
        details(44100, 2, 224000, 7, u"224 kBit/s, VBR"),
        wma,
        odd,
    });
    ASSERT_EQ(filtered.size(), 2u);
    EXPECT_EQ(filtered[0].driver, 7u);
    EXPECT_EQ(entryText(filtered, 1), "44100/2/224000");
}

TEST(Mp3Catalogue, TheFormatListIsWellFormedXml) {
    const std::u16string xml = getMP3FormatListXml();
    const std::string text(xml.begin(), xml.end());
    EXPECT_NE(text.find("  <mp3acm:format bitrate=\"192000\" samplerate=\"44100\" channels=\"2\" "
                        "driverid=\"4C414D45\" />\r\n"),
              std::string::npos);
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "mp3acm-formats.xml";
    tooltest::writeFile(file, text);
    int status = 0;
    const std::string out =
        tooltest::captureAll("xmllint --noout " + tooltest::quote(file), &status);
    // Not fatal, so the temporary file is removed below even when xmllint complains.
    EXPECT_EQ(status, 0) << out;
    std::filesystem::remove(file);
}
