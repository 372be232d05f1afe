// The WMA codec table and the choice of its format for a wanted bit rate or quality.

#include <gtest/gtest.h>

#include "kuv2/writers/WMACodecTable.h"

using kuv2::wmf::SWmaCodecFormat;

// Pins down how a WMA format is picked, without writing a file: first which codec names are
// accepted, then how ties are broken on a small hand-made list, then what the real tables give for
// typical wishes. The chooser returns an index into the list it was given, or -1 for an empty
// list, so the result makes sense only together with that same list.
TEST(WmaCodecNames, OnlyTheNameAloneOrWithAVersionNumberIsTaken) {
    const std::string wanted = "Windows Media Audio 9";
    // A version suffix needs a dot followed by digits and nothing after them: "9.2" passes, while
    // a bare "9." and "9.2 Lossless" fail.
    for (const auto& [name, taken] :
         std::vector<std::pair<std::string, bool>>{{"Windows Media Audio 9", true},
                                                   {"Windows Media Audio 9.2", true},
                                                   {"Windows Media Audio 9.", false},
                                                   {"Windows Media Audio 9 Voice", false},
                                                   {"Windows Media Audio 9.2 Lossless", false},
                                                   {"Windows Media Audio 10 Professional", false},
                                                   {"Windows Media Audio", false}}) {
        EXPECT_EQ(kuv2::wmf::wmaCodecNameMatches(name, wanted), taken) << name;
    }
    ASSERT_EQ(kuv2::wmf::wmaCodecNames().size(), 1u);
    EXPECT_TRUE(kuv2::wmf::wmaCodecNameMatches(kuv2::wmf::wmaCodecNames()[0], wanted));
}

TEST(WmaChooser, TiesPreferMoreChannelsThenTheRateNearerFromAbove) {
    // The bit rates are all equal, so only channels and sample rate can decide.
    const std::vector<SWmaCodecFormat> formats{{128000, 32000, 2, 16000, false},
                                               {128000, 44100, 2, 16000, false},
                                               {128000, 48000, 2, 16000, false},
                                               {128000, 44100, 1, 16000, false}};
    EXPECT_EQ(kuv2::wmf::chooseWmaFormat(formats, false, 128000, 0, 2, 44100), 1);
    // One channel is wanted and entry 3 is an exact mono match, yet the stereo entry 1 wins,
    // because more channels come before closeness to the wish.
    EXPECT_EQ(kuv2::wmf::chooseWmaFormat(formats, false, 128000, 0, 1, 44100), 1);
    EXPECT_EQ(kuv2::wmf::chooseWmaFormat(formats, false, 128000, 0, 2, 48000), 2);
    EXPECT_EQ(kuv2::wmf::chooseWmaFormat({}, false, 128000, 0, 2, 44100), -1);
}

TEST(WmaChooser, OnOurTable) {
    struct Row {
        bool vbr;
        std::int32_t bitRate;
        double quality;
        std::int32_t channels;
        std::int32_t rate;
        SWmaCodecFormat expected;
    };
    // At a constant rate the nearest bit rate wins: 150000 is 10000 from 160000 but 22000 from
    // 128000, and 500000 ends at the largest, 320000. In the quality rows the wanted 160000 does
    // not steer the result. There the low byte of the average bytes per second holds the quality:
    // (24000 & ~0xFF) | 90 is 23808 + 90 = 23898.
    const std::vector<Row> rows{
        {false, 160000, 0.0, 2, 44100, {160000, 44100, 2, 20000, false}},
        {false, 128000, 0.0, 2, 48000, {128000, 48000, 2, 16000, false}},
        {false, 150000, 0.0, 2, 44100, {160000, 44100, 2, 20000, false}},
        {false, 64000, 0.0, 1, 22050, {64000, 22050, 1, 8000, false}},
        {false, 32000, 0.0, 1, 8000, {32000, 8000, 1, 4000, false}},
        {false, 500000, 0.0, 2, 44100, {320000, 44100, 2, 40000, false}},
        {true, 160000, 0.9, 2, 44100, {192000, 44100, 2, (24000 & ~0xFF) | 90, true}},
        {true, 160000, 0.5, 1, 48000, {48000, 48000, 1, (6000 & ~0xFF) | 50, true}},
        {true, 160000, 0.97, 2, 44100, {256000, 44100, 2, (32000 & ~0xFF) | 98, true}},
    };
    for (const Row& row : rows) {
        // Constant and quality formats are separate tables, so the index must be used on the table
        // picked here.
        const auto& formats = kuv2::wmf::wmaCodecFormats(row.vbr);
        const std::int32_t index = kuv2::wmf::chooseWmaFormat(formats, row.vbr, row.bitRate,
                                                              row.quality, row.channels, row.rate);
        // Stops before a -1 is cast to an unsigned index.
        ASSERT_GE(index, 0);
        const SWmaCodecFormat& got = formats[static_cast<std::size_t>(index)];
        EXPECT_EQ(got.bitRate, row.expected.bitRate) << row.bitRate << " q" << row.quality;
        EXPECT_EQ(got.sampleRate, row.expected.sampleRate) << row.bitRate << " q" << row.quality;
        EXPECT_EQ(got.channels, row.expected.channels) << row.bitRate << " q" << row.quality;
        EXPECT_EQ(got.avgBytesPerSec, row.expected.avgBytesPerSec) << row.bitRate;
        EXPECT_EQ(got.quality, row.vbr);
    }
}
