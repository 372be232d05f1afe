// Every format's tag read and written beside mutagen: what mutagen wrote we read, what we write
// mutagen reads back, and the audio stays as it was.

#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "TagFixtures.h"
#include "filetag/CoverArtSupport.h"
#include "filetag/FileTagFactory.h"
#include "vanto/core/Cast.h"

namespace filetag::testing {
namespace {

using vanto::P;
using vanto::String;

std::string utf8(const String& text) {
    return text.toStdString();
}

// Splits each byte into two lower-case hex digits, so 0xA7 gives a7; the picture lines from
// mutagen are compared with this text.
std::string sha1Hex(const std::uint8_t* data, std::size_t size) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(data, size, digest);
    std::ostringstream out;
    for (const unsigned char byte : digest) {
        out << "0123456789abcdef"[byte >> 4] << "0123456789abcdef"[byte & 15];
    }
    return out.str();
}

std::string sha1Hex(const std::string& bytes) {
    return sha1Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// What each format keeps: how the track number reads back and whether pictures carry a type.
struct SFormat {
    const char* extension;
    const char* trackRead;  // the track number 3/12 as our tag reads it
    // False for m4a, whose covers come back from mutagen with -1 as their type.
    bool pictureTypes;
    bool mimeTypes;
};

// Holds characters such as ☃ and ✓ that Latin-1 lacks, so text forced through an eight-bit
// encoding would not come back equal. The track carries a total, which must survive as well.
const SFields kFields{"Héllo Wörld ☃ #1",
                      "Ærøskøbing Ensemble",
                      "Ålbum – ünïcode ✓",
                      "Various Ärtists",
                      "3/12",
                      "2015",
                      "Synthpop"};

// m4a pads our reading to 03/12, while mutagen is still expected to print 3/12 for it, so
// trackRead applies to our side alone.
const std::vector<SFormat> kFormats = {
    {"mp3", "3/12", true, true},  {"flac", "3/12", true, true}, {"ogg", "3/12", true, true},
    {"opus", "3/12", true, true}, {"wma", "3/12", true, true},  {"m4a", "03/12", false, true},
    {"ape", "3/12", true, false},
};

// A skip in SetUp keeps the test body from running. Googletest builds a new fixture object for
// each test, so m_dir is a fresh folder for each format and direction.
class TagRoundTrip : public ::testing::TestWithParam<SFormat> {
protected:
    void SetUp() override {
        if (!haveFixtureTools()) {
            GTEST_SKIP() << "encoders or mutagen missing";
        }
    }
    tooltest::TempDir m_dir{"filetag-roundtrip"};
};

// The comparisons take the text as a whole, so names, order and line ends here must match what the
// mutagen script prints.
std::string fieldLines(const SFields& f) {
    return "title=" + f.title + "\nartist=" + f.artist + "\nalbum=" + f.album +
           "\nalbumartist=" + f.albumartist + "\ntrack=" + f.track + "\ndate=" + f.date +
           "\ngenre=" + f.genre + "\n";
}

// Our tag's fields in mutagen's lines (the track as given).
std::string ourFieldLines(IFileTag& tag, const std::string& track) {
    // The braces fill SFields by position, so these calls must keep the order of its members. The
    // track comes from the caller because m4a reads it back differently.
    SFields f{utf8(tag.getTitle()),
              utf8(tag.getArtist()),
              utf8(tag.getAlbumTitle()),
              utf8(tag.getAlbumArtist()),
              track,
              utf8(tag.getDate()),
              utf8(tag.getGenre())};
    return fieldLines(f);
}

// Drops the picture lines, which mutagenPictures collects, and puts back the line end that getline
// removes.
std::string mutagenFieldLines(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        if (line.rfind("picture=", 0) != 0) {
            out += line + "\n";
        }
    }
    return out;
}

std::vector<std::string> mutagenPictures(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> out;
    while (std::getline(in, line)) {
        if (line.rfind("picture=", 0) == 0) {
            // The prefix is 8 characters long, so picture=3|image/png leaves 3|image/png.
            out.push_back(line.substr(8));
        }
    }
    return out;
}

TEST_P(TagRoundTrip, ReadsWhatMutagenWrote) {
    const SFormat& format = GetParam();
    const fs::path file = copyFixture(m_dir.path, format.extension);
    const fs::path jpeg = fixtureFolder() / "cover.jpg";
    const fs::path png = fixtureFolder() / "cover.png";
    // 3 and 4 are the ID3 numbers of the front and back cover; our own numbers differ and are
    // checked below.
    mutagenWrite(file, kFields, {{3, "image/jpeg", jpeg}, {4, "image/png", png}});

    const P<IFileTag> tag = vanto::globalObject<CFileTagFactory>()->createFileTag(uriOf(file));
    ASSERT_TRUE(tag);
    EXPECT_EQ(format.trackRead, utf8(tag->getTrackNumber()));
    EXPECT_EQ(fieldLines(kFields), ourFieldLines(*tag, kFields.track));

    const P<ICoverArtFileTag> covers =
        P<ICoverArtFileTag>(vanto::strictCast<ICoverArtFileTag>(tag));
    ASSERT_EQ(2, covers->getCoverArtCount());
    const std::string jpegBytes = readBytes(jpeg), pngBytes = readBytes(png);
    std::map<std::string, int> seen;  // sha1 -> our picture type
    for (int i = 0; i < 2; ++i) {
        const P<ICoverArt> cover = covers->getCoverArt(i);
        ASSERT_TRUE(cover);
        const P<vanto::IMemoryBlock> data = cover->getData();
        ASSERT_TRUE(data);
        EXPECT_EQ(static_cast<std::uint64_t>(data->getSize()), cover->getDataSize());
        const std::string digest =
            sha1Hex(data->getData(), static_cast<std::size_t>(data->getSize()));
        // Keyed by content, so the test does not depend on the order in which a format returns its
        // covers. Two equal covers would share a key and fail the counts below.
        seen[digest] = cover->getPictureType();
        EXPECT_EQ(digest == sha1Hex(jpegBytes) ? "image/jpeg" : "image/png",
                  utf8(cover->getMimeType().toString()));
    }
    // These checks must stop the test first: operator[] below would insert a missing digest with
    // type 0 and blur the loss.
    ASSERT_EQ(1u, seen.count(sha1Hex(jpegBytes)));
    ASSERT_EQ(1u, seen.count(sha1Hex(pngBytes)));
    if (format.pictureTypes) {
        EXPECT_EQ(kPictureFrontCover, seen[sha1Hex(jpegBytes)]);
        EXPECT_EQ(kPictureBackCover, seen[sha1Hex(pngBytes)]);
    }
    // An index one past the last cover gives null and no error.
    EXPECT_EQ(nullptr, covers->getCoverArt(2));
}

TEST_P(TagRoundTrip, MutagenReadsWhatWeWrote) {
    const SFormat& format = GetParam();
    const fs::path file = copyFixture(m_dir.path, format.extension);
    // The ape fixture holds no sound to decode, so its digest stays empty, which also switches off
    // the comparison at the end.
    const std::string audioBefore =
        format.extension == std::string("ape") ? std::string() : decodedAudioDigest(file);
    {
        const P<IFileTag> tag = vanto::globalObject<CFileTagFactory>()->createFileTag(uriOf(file));
        ASSERT_TRUE(tag);
        tag->setTitle(String::fromUTF8Bytes(kFields.title));
        tag->setArtist(String::fromUTF8Bytes(kFields.artist));
        tag->setAlbumTitle(String::fromUTF8Bytes(kFields.album));
        tag->setAlbumArtist(String::fromUTF8Bytes(kFields.albumartist));
        tag->setTrackNumber(String::fromUTF8Bytes(kFields.track));
        tag->setDate(String::fromUTF8Bytes(kFields.date));
        tag->setGenre(String::fromUTF8Bytes(kFields.genre));
        const P<ICoverArtFileTag> covers =
            P<ICoverArtFileTag>(vanto::strictCast<ICoverArtFileTag>(tag));
        covers->addCoverArtFromFile(uriOf(fixtureFolder() / "cover.jpg"), kPictureFrontCover);
        const std::string png = readBytes(fixtureFolder() / "cover.png");
        P<vanto::IMemoryBlock> block;
        vanto::newMemoryBlock(static_cast<std::int32_t>(png.size()), block);
        // The PNG goes in from memory and the JPEG from a file, so both ways of adding are
        // covered. The block must have the size of the data before the copy.
        std::memcpy(block->getData(), png.data(), png.size());
        covers->addCoverArt(block, vanto::CMimeType(String("image/png")), kPictureBackCover);
        if (format.pictureTypes) {
            // Leaflet page (5) set afterwards: adding knows fewer kinds in some formats.
            covers->getCoverArt(1)->setPictureType(5);
        }
        tag->save();
    }
    const std::string read = mutagenRead(file);
    SFields expected = kFields;
    EXPECT_EQ(fieldLines(expected), mutagenFieldLines(read));

    const std::vector<std::string> pictures = mutagenPictures(read);
    ASSERT_EQ(2u, pictures.size()) << read;
    const std::string jpeg = readBytes(fixtureFolder() / "cover.jpg");
    const std::string png = readBytes(fixtureFolder() / "cover.png");
    // Builds the part of a picture line after the type: MIME type, byte count and SHA-1, with bars
    // between.
    const auto tail = [](const std::string& mime, const std::string& bytes) {
        return mime + "|" + std::to_string(bytes.size()) + "|" + sha1Hex(bytes);
    };
    if (format.extension == std::string("ape")) {
        // An APE picture is named by its item and the MIME place stays empty, hence the two bars.
        // The second is a leaflet because type 5 replaced the back cover.
        EXPECT_EQ("Cover Art (front)||" + std::to_string(jpeg.size()) + "|" + sha1Hex(jpeg),
                  pictures[0]);
        EXPECT_EQ("Cover Art (leaflet)||" + std::to_string(png.size()) + "|" + sha1Hex(png),
                  pictures[1]);
    } else if (format.pictureTypes) {
        EXPECT_EQ("3|" + tail("image/jpeg", jpeg), pictures[0]);
        EXPECT_EQ("5|" + tail("image/png", png), pictures[1]);
    } else {
        EXPECT_EQ("-1|" + tail("image/jpeg", jpeg), pictures[0]);
        EXPECT_EQ("-1|" + tail("image/png", png), pictures[1]);
    }
    if (!audioBefore.empty()) {
        EXPECT_EQ(audioBefore, decodedAudioDigest(file));
    }
}

// Names the cases by extension, which must stay unique and alphanumeric, as in
// Formats/TagRoundTrip.ReadsWhatMutagenWrote/mp3.
INSTANTIATE_TEST_SUITE_P(Formats, TagRoundTrip, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.extension); });

}  // namespace
}  // namespace filetag::testing
