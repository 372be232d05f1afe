// The Ogg Opus writer: its two header packets byte for byte, the encoder rates, and a file
// that opusinfo accepts with the input's length.

#include "kuv2/AudioContext.h"
#include "kuv2/writers/OpusFormat.h"
#include "kuv2/writers/OpusHeaders.h"
#include "kuv2/writers/tests/WriterTestSupport.h"

using namespace writertest;

namespace {

// Checks the Opus writer at three depths: the header packets on their own, the numbers a writer
// derives before it is opened, and whole files written to a scratch folder. Header bytes are
// compared as hex text, so a mismatch prints readably. Finished files are either split into Ogg
// pages by a small parser here or handed to opusinfo and ffmpeg. The file tests set the bit rate,
// open, write and close in that order, and read the file only after the close, which adds the last
// packet.
std::string hexOf(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char two[3];
    for (const std::uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

// What the tests need of one Ogg page header. In the flags, bit 2 marks the first page of a stream
// and bit 4 the last.
struct Page {
    std::int64_t granule;
    std::uint8_t flags;
    std::int32_t packets;  // packets that end on the page
};

// Walks the file page by page and stops at the first place that lacks a full 27-byte header or the
// "OggS" mark, so trailing junk ends the list without an error. The checksum is not looked at.
std::vector<Page> pagesOf(const std::string& bytes) {
    std::vector<Page> pages;
    std::size_t at = 0;
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        Page page{0, static_cast<std::uint8_t>(bytes[at + 5]), 0};
        // The granule position is little-endian in bytes 6 to 13, so it is built from byte 13
        // downwards.
        for (int i = 7; i >= 0; --i) {
            page.granule = page.granule << 8 | static_cast<std::uint8_t>(bytes[at + 6 + i]);
        }
        const std::size_t segments = static_cast<std::uint8_t>(bytes[at + 26]);
        std::size_t body = 0;
        for (std::size_t s = 0; s < segments; ++s) {
            const std::uint8_t lace = static_cast<std::uint8_t>(bytes[at + 27 + s]);
            body += lace;
            // A lacing value of 255 means the packet goes on; a smaller one ends it. A 764-byte
            // packet is laced 255, 255, 254 and counts once.
            page.packets += lace < 255 ? 1 : 0;
        }
        pages.push_back(page);
        at += 27 + segments + body;
    }
    return pages;
}

using OpusWriterTest = ScratchTest;

}  // namespace

TEST(OpusHeaders, IdentificationAndCommentPacketsByteForByte) {
    // Multi-byte fields are little-endian: 312 is 0x0138 and appears as 3801, 44100 is 0xAC44 and
    // appears as 44ac0000.
    EXPECT_EQ(hexOf(kuv2::opus::COpusHeader(2, 44100, 312).serialize()),
              "4f707573486561640102380144ac0000000000");
    EXPECT_EQ(hexOf(kuv2::opus::COpusHeader(1, 8000, 0).serialize()),
              "4f7075734865616401010000401f0000000000");

    kuv2::opus::COpusTags tags{vanto::String(u"sixteen-chars!!!")};
    // The second ENCODER replaces the first and the comment without a name is dropped, which is
    // why the packet below holds a count of 1.
    tags.addComment("ENCODER", "old");
    tags.addComment("", "ignored");
    tags.addComment("ENCODER", "Quilmont Media Foundation 2");
    const std::vector<std::uint8_t> packet = tags.serialize();
    ASSERT_EQ(packet.size(), 764u);
    const std::string text(packet.begin(), packet.begin() + 71);
    // The explicit length 36 keeps the zero bytes inside the literal: 8 for the mark, 4 + 16 for
    // the vendor, 4 for the count and 4 for the comment length 0x23, which is 35. With the 35
    // characters of text that makes 71, and padding follows.
    EXPECT_EQ(text, std::string("OpusTags\x10\0\0\0sixteen-chars!!!\x01\0\0\0\x23\0\0\0", 36) +
                        "ENCODER=Quilmont Media Foundation 2");
    EXPECT_TRUE(
        std::all_of(packet.begin() + 71, packet.end(), [](std::uint8_t b) { return b == 0; }));

    struct Row {
        std::size_t vendor;
        std::size_t total;
    };
    // The unpadded size is 55 plus the vendor length. 180 gives 235 and still pads to 764, while
    // 200 gives 255 and moves on to 1019. Both totals are one less than a multiple of 255, so the
    // last lacing value is 254 and no extra zero value is needed to end the packet.
    for (const Row& row : std::vector<Row>{{16, 764}, {180, 764}, {200, 1019}, {220, 1019}}) {
        kuv2::opus::COpusTags sized{vanto::String(std::string(row.vendor, 'v').c_str())};
        sized.addComment("ENCODER", "Quilmont Media Foundation 2");
        const std::size_t total = sized.serialize().size();
        EXPECT_EQ(total, row.total) << row.vendor;
        EXPECT_EQ(total % 255, 254u) << row.vendor;
    }
    // An empty vendor text stands for the library's version text.
    const std::vector<std::uint8_t> library = kuv2::opus::COpusTags{vanto::String()}.serialize();
    EXPECT_EQ(std::string(library.begin() + 12, library.begin() + 19), "libopus");
    EXPECT_EQ(std::u16string(kuv2::opus::opusErrorText(-1)).substr(0, 1), u"\t");
    EXPECT_EQ(std::u16string(kuv2::opus::opusErrorText(-99)), u"Unknown error");
}

TEST(OpusRates, EncoderRateFrameSizeAndBitRateClamp) {
    struct Row {
        std::int32_t input;
        std::int32_t encoder;
        std::int32_t frame;
    };
    const auto ctx = kuv2::audio::createAudioContext();
    // The frame is 60 ms at the encoder rate, for example 48000 * 0.06 = 2880. 44100 still goes up
    // to 48000, but 44099 drops to 24000.
    for (const Row& row : std::vector<Row>{{96000, 48000, 2880},
                                           {44100, 48000, 2880},
                                           {44099, 24000, 1440},
                                           {32000, 24000, 1440},
                                           {22050, 16000, 960},
                                           {12000, 12000, 720},
                                           {11025, 8000, 480}}) {
        auto writer = vanto::newObject<kuv2::opus::COpusFormat>(ctx, u"kuv2_opus", uriOf("/x.opus"),
                                                                row.input, 2, 2);
        EXPECT_EQ(writer->getEncoderRate(), row.encoder) << row.input;
        EXPECT_EQ(writer->getFrameSize(), row.frame) << row.input;
    }
    auto writer =
        vanto::newObject<kuv2::opus::COpusFormat>(ctx, u"kuv2_opus", uriOf("/x.opus"), 44100, 2, 2);
    // One writer takes the rows in turn, so each call must replace the rate kept before. The
    // limits are 6000 and 510000.
    for (const auto& [asked, kept] : std::vector<std::pair<int, int>>{
             {5000, 6000}, {6000, 6000}, {600000, 510000}, {96000, 96000}}) {
        writer->setAudioBitRate(asked, -1, -1);
        EXPECT_EQ(writer->getBitRate(), kept) << asked;
    }
}

TEST_F(OpusWriterTest, TwoFramesThenCloseGiveThreePacketsEndingTheStream) {
    const auto ctx = kuv2::audio::createAudioContext();
    const stdfs::path file = dir / "frames.opus";
    auto writer =
        vanto::newObject<kuv2::opus::COpusFormat>(ctx, u"kuv2_opus", uriOf(file), 48000, 2, 2);
    writer->setAudioBitRate(96000, -1, -1);
    writer->open();
    ASSERT_TRUE(writer->isOpened());
    // 5760 frames are exactly two encoder frames of 2880, so the third packet counted below can
    // come only from close().
    const auto pcm = musicPcm(48000, 2, 5760);
    writer->writeAudioChunk(chunkOf(pcm.data(), static_cast<std::int32_t>(pcm.size() * 2)));
    writer->close();
    const std::vector<Page> pages = pagesOf(tooltest::readFile<std::string>(file));
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pages[0].flags & 2, 2);  // beginning of stream: the identification header
    std::int32_t audioPackets = 0;
    // Pages 0 and 1 carry the two header packets; audio starts at page 2.
    for (std::size_t i = 2; i < pages.size(); ++i) {
        audioPackets += pages[i].packets;
    }
    EXPECT_EQ(audioPackets, 3);
    // The end position counts whole packets: 3 * 2880 = 8640.
    EXPECT_EQ(pages.back().granule, 8640);
    EXPECT_EQ(pages.back().flags & 4, 4);
}

TEST_F(OpusWriterTest, OpusInfoAcceptsTheFileAndTheLengthIsTheInputsWithinAFrame) {
    const auto ctx = kuv2::audio::createAudioContext();
    const stdfs::path file = dir / "out.opus";
    const std::int32_t rate = 44100;
    const auto pcm = musicPcm(rate, 2, rate * 3);
    auto writer =
        vanto::newObject<kuv2::opus::COpusFormat>(ctx, u"kuv2_opus", uriOf(file), rate, 2, 2);
    writer->setAudioBitRate(128000, -1, -1);
    writer->open();
    writeAll(*writer, pcm, 2);
    writer->close();
    int status = 0;
    const std::string report = tooltest::captureAll("opusinfo " + tooltest::quote(file), &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(report.find("WARNING"), std::string::npos) << report;
    EXPECT_NE(report.find("ENCODER=Quilmont Media Foundation 2"), std::string::npos) << report;
    // The header keeps the input's rate, although the encoder runs at 48000 for it.
    EXPECT_NE(report.find("Original sample rate: 44100 Hz"), std::string::npos) << report;
    // ffmpeg decodes at 48 kHz, the pre-skip removed.
    const double decoded = static_cast<double>(decodeWithFfmpeg(file).size() / 2) / 48000.0;
    EXPECT_GE(decoded, 3.0);
    // Whole packets may lengthen the sound by up to one frame, 2880 / 48000 = 0.060 s, but must
    // not shorten it.
    EXPECT_LE(decoded, 3.0 + 0.060);
}
