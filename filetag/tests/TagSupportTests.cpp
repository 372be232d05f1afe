// What the formats share (picture recognition, picture-type numbers and names, text from
// TagLib, the factory's choice) and the repairs and failures of single formats.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>

#include <taglib/apefile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include "TagFixtures.h"
#include "filetag/APETag.h"
#include "filetag/CoverArtSupport.h"
#include "filetag/FileTagFactory.h"
#include "filetag/TagLibIOStream.h"
#include "filetag/TagLibText.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Errors.h"
#include "vanto/core/URI.h"

namespace filetag::testing {
namespace {

using vanto::P;
using vanto::String;

P<ICoverArtFileTag> coversOf(const P<IFileTag>& tag) {
    return P<ICoverArtFileTag>(vanto::strictCast<ICoverArtFileTag>(tag));
}

// Accepted signatures stand beside shorter or changed ones. A JPEG needs its first ten bytes, up
// to the last F of JFIF: nine give no type, and neither does an Exif header. Two bytes are enough
// for BMP, and empty input gives no type without an error.
TEST(CoverArtSupport, RecognisesImagesByTheirFirstBytes) {
    struct SCase {
        std::vector<std::uint8_t> bytes;
        const char* type;  // null: none
    } cases[] = {
        {{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'}, "image/jpeg"},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I'}, nullptr},
        {{0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f'}, nullptr},
        {{0x89, 'P', 'N', 'G'}, "image/png"},
        {{0x89, 'P', 'N'}, nullptr},
        {{'B', 'M'}, "image/bmp"},
        {{'M', 'B'}, nullptr},
        {{'G', 'I', 'F'}, nullptr},
        {{'G', 'I', 'F', '8', '9', 'a'}, "image/gif"},
        {{}, nullptr},
    };
    for (const SCase& c : cases) {
        const P<vanto::CMimeType> type = detectImageMimeType(c.bytes);
        EXPECT_EQ(c.type ? std::string(c.type) : std::string(),
                  type ? type->toString().toStdString() : std::string())
            << c.bytes.size() << " bytes";
    }
    EXPECT_TRUE(isValidMimeType("image/png"));
    EXPECT_FALSE(isValidMimeType("png"));
    EXPECT_FALSE(isValidMimeType(""));
}

// Both tables are indexed by our own type number, so their order is fixed. Type 0 pairs with ID3
// number 3 and FRONT, type 2 with 0 and OTHER; from 5 on the two numberings agree. Each type is
// taken to ID3 and back, and to its APE item name and back.
TEST(CoverArtSupport, PictureTypesMapToID3AndAPENames) {
    const int id3[] = {3, 4, 0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const char* names[] = {
        "FRONT",        "BACK",      "OTHER",         "ICON",        "OTHER ICON",  "LEAFLET",
        "MEDIA",        "LEAD",      "ARTIST",        "CONDUCTOR",   "BAND",        "COMPOSER",
        "LYRICIST",     "STUDIO",    "RECORDING",     "PERFORMANCE", "MOVIE SCENE", "COLORED FISH",
        "ILLUSTRATION", "BAND LOGO", "PUBLISHER LOGO"};
    // The tables hold 21 entries, so they must grow together with kPictureTypeCount or the loop
    // reads past their end.
    for (int type = 0; type < kPictureTypeCount; ++type) {
        EXPECT_EQ(id3[type], pictureTypeToID3(type)) << type;
        EXPECT_EQ(type, pictureTypeFromID3(id3[type])) << type;
        EXPECT_EQ(String(names[type]), apetag::pictureTypeName(type));
        EXPECT_EQ(type, apetag::pictureTypeFromItemName(apetag::coverArtItemName(type)));
    }
    // Numbers outside the list fall back to the other kind: 21 is one past the last ID3 type, and
    // -1 gives 0, which is ID3's number for it.
    EXPECT_EQ(kPictureOther, pictureTypeFromID3(21));
    EXPECT_EQ(0, pictureTypeToID3(-1));
    EXPECT_EQ(String("Cover Art (front)"), apetag::coverArtItemName(0));
    EXPECT_EQ(String("Cover Art (other)"), apetag::coverArtItemName(99));
    // Upper and lower case may mix in an item name; a name without a kind, or without the space in
    // Cover Art, counts as other.
    EXPECT_EQ(19, apetag::pictureTypeFromItemName("Cover Art (Band Logo)"));
    EXPECT_EQ(kPictureOther, apetag::pictureTypeFromItemName("Cover Art"));
    EXPECT_EQ(kPictureOther, apetag::pictureTypeFromItemName("CoverArt (Front)"));
}

// Eight-bit strings go through a code page: 0x80 becomes the euro sign, where true Latin-1 would
// give the control character U+0080. The literal with 0x81 is split because the hex escape would
// otherwise take the b that follows as another digit.
TEST(TagLibText, EightBitTextReadsInTheCodePage) {
    EXPECT_EQ(String(u"\u00e9"),
              taglib::fromTagLibString(TagLib::String("\xe9", TagLib::String::Latin1)));
    EXPECT_EQ(String(u"\u20ac"),
              taglib::fromTagLibString(TagLib::String("\x80", TagLib::String::Latin1)));
    // Bytes the code page leaves unassigned keep a code point of their own; the rest stays.
    EXPECT_EQ(String(u"a\u0081b"),
              taglib::fromTagLibString(TagLib::String("a\x81"
                                                      "b",
                                                      TagLib::String::Latin1)));
    EXPECT_EQ(String(u"\u0416"), taglib::fromTagLibString(TagLib::String(L"\u0416")));
    EXPECT_EQ(TagLib::String(L"\u0416\u00e9"), taglib::toTagLibString(String(u"\u0416\u00e9")));
}

TEST(FileTagFactory, ChoosesByTheLastExtensionIgnoringCase) {
    tooltest::TempDir dir("filetag-factory");
    auto& factory = vanto::globalObject<CFileTagFactory>();
    // tag says whether the factory makes a tag at all, and supported what isSupported answers; ape
    // gets a tag but is reported as not supported.
    struct SCase {
        const char* name;
        bool tag;
        bool supported;
    } cases[] = {{"Song.MP3", true, true},   {"song.mp3.bak", false, false},
                 {"track.ape", true, false}, {"noextension", false, false},
                 {"x.M4A", true, true},      {"y.aac", true, true}};
    for (const SCase& c : cases) {
        // 64 zero bytes are no audio, so the tag sits over a file it cannot read and must still be
        // open and empty.
        tooltest::writeFile(dir.path / c.name, std::string(64, '\0'));
        const P<vanto::IURI> uri = uriOf(dir.path / c.name);
        const P<IFileTag> tag = factory->createFileTag(uri);
        EXPECT_EQ(c.tag, tag != nullptr) << c.name;
        if (tag) {
            EXPECT_TRUE(tag->isOpen());
            EXPECT_EQ(String(), tag->getTitle());  // unreadable: empty, not an error
        }
        EXPECT_EQ(c.supported, factory->isSupported(uri)) << c.name;
    }
    // A place that is no local file: the tag opens empty and its save writes nothing.
    const P<IFileTag> remote = factory->createFileTag(
        vanto::newObject<vanto::CURI>(String("http://example.invalid/a.mp3")));
    ASSERT_TRUE(remote);
    EXPECT_EQ(String(), remote->getArtist());
    remote->setArtist("x");
    EXPECT_NO_THROW(remote->save());
}

// The parent prepares a read-only file and judges the child by its exit code: 0 when save threw
// CFileError, 1 when it returned, 3 when the user could not be changed.
TEST(FileTagSave, AFileThatCannotBeWrittenIsReported) {
    if (!haveFixtureTools()) {
        GTEST_SKIP() << "encoders missing";
    }
    tooltest::TempDir dir("filetag-readonly");
    const fs::path file = copyFixture(dir.path, "flac");
    // The file gets mode 0444 and the folder 0711. An unrelated user can then open the file by its
    // name but cannot write it or create a copy beside it, while the owner keeps full rights on
    // the folder.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir.path,
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // Root may write anything: the save runs as an ordinary user in a child process.
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) {
            // _exit runs no destructors, so the child's copy of dir does not act on the folder the
            // parent still uses.
            _exit(3);
        }
        const P<IFileTag> tag = vanto::globalObject<CFileTagFactory>()->createFileTag(uriOf(file));
        tag->setTitle("Never");
        try {
            tag->save();
        } catch (const vanto::CFileError&) {
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: the failed save was reported as success";
}

// Two pictures are damaged in different ways and repaired at different times: the type by the time
// the cover is fetched, the data when it is first read. The save then has to store the repaired
// type.
TEST(ID3Tag, RepairsPictureTypesAndCutJfifData) {
    if (!haveFixtureTools()) {
        GTEST_SKIP() << "encoders missing";
    }
    tooltest::TempDir dir("filetag-id3");
    const fs::path file = copyFixture(dir.path, "mp3");
    const std::string png = readBytes(fixtureFolder() / "cover.png");
    const std::string jpeg = readBytes(fixtureFolder() / "cover.jpg");
    {
        // Pictures as careless writers store them: a bare "PNG" and a JFIF without its start.
        TagLib::MPEG::File mpeg(file.c_str());
        // Plain new without delete: addFrame hands the frame to the tag, which frees it.
        auto* a = new TagLib::ID3v2::AttachedPictureFrame();
        a->setMimeType("PNG");
        a->setPicture(TagLib::ByteVector(png.data(), static_cast<unsigned int>(png.size())));
        auto* b = new TagLib::ID3v2::AttachedPictureFrame();
        b->setMimeType("image/jpeg");
        // Skips the first five bytes, FF D8 FF E0 00 in a JFIF file, so the data starts at the
        // byte 10 followed by JFIF.
        b->setPicture(
            TagLib::ByteVector(jpeg.data() + 5, static_cast<unsigned int>(jpeg.size() - 5)));
        mpeg.ID3v2Tag(true)->addFrame(a);
        mpeg.ID3v2Tag(true)->addFrame(b);
        ASSERT_TRUE(mpeg.save());
    }
    {
        const P<IFileTag> tag = vanto::globalObject<CFileTagFactory>()->createFileTag(uriOf(file));
        const P<ICoverArtFileTag> covers = coversOf(tag);
        const P<ICoverArt> first = covers->getCoverArt(0);
        EXPECT_TRUE(first->isRepaired());
        EXPECT_EQ(String("image/png"), first->getMimeType().toString());
        const P<ICoverArt> second = covers->getCoverArt(1);
        // This check must come before getData, which triggers the repair and turns the flag to
        // true.
        EXPECT_FALSE(second->isRepaired());
        const P<vanto::IMemoryBlock> data = second->getData();
        EXPECT_TRUE(second->isRepaired());
        EXPECT_EQ(jpeg,
                  std::string(reinterpret_cast<const char*>(data->getData()), data->getSize()));
        tag->setTrackNumber("3/12");
        EXPECT_EQ(String("3/12"), tag->getTrackNumber());
        tag->save();
    }
    const std::string read = mutagenRead(file);
    // The first frame had no type set, so it is stored as 0, and the bare PNG must have become
    // image/png.
    EXPECT_NE(std::string::npos, read.find("picture=0|image/png|")) << read;
    TagLib::MPEG::File reread(file.c_str());
    // ID3v1 has room for a single track number and no total, so 3/12 ends up there as 3.
    EXPECT_EQ(3u, reread.ID3v1Tag()->track());
}

// Covers two oddities: an album artist under the key ALBUMARTIST, which is read as it is and
// renamed by the save, and a cover item without the zero byte that ends the file name.
TEST(APETag, RenamesOldKeysAndRefusesCoversWithoutFileName) {
    if (!haveFixtureTools()) {
        GTEST_SKIP() << "mutagen missing";
    }
    tooltest::TempDir dir("filetag-ape");
    const fs::path file = copyFixture(dir.path, "ape");
    // The braces follow SFields, so Old Key is the album artist. The extra JSON begins with a
    // comma because it is placed right behind the pictures list.
    mutagenWrite(file, {"T", "A", "B", "Old Key", "1", "2001", "G"}, {},
                 ", \"albumArtistKey\": \"ALBUMARTIST\"");
    {
        TagLib::APE::File ape(file.c_str());
        // An APE cover value is a file name, a zero byte and the picture bytes; here nothing marks
        // where the picture starts. The last argument makes the item binary.
        ape.APETag()->setItem(
            "COVER ART (FRONT)",
            TagLib::APE::Item("Cover Art (Front)", TagLib::ByteVector("no zero byte"), true));
        ASSERT_TRUE(ape.save());
    }
    const P<IFileTag> tag = vanto::globalObject<CFileTagFactory>()->createFileTag(uriOf(file));
    EXPECT_EQ(String("Old Key"), tag->getAlbumArtist());
    // The broken item still comes back as a cover, so callers must expect one whose data is null
    // and whose size is 0.
    const P<ICoverArt> cover = coversOf(tag)->getCoverArt(0);
    ASSERT_TRUE(cover);
    EXPECT_EQ(nullptr, cover->getData());
    EXPECT_EQ(0u, cover->getDataSize());
    tag->save();
    TagLib::APE::File saved(file.c_str());
    // TagLib's item map has upper-case keys. The old key must be gone as well, or the file would
    // carry the album artist twice.
    EXPECT_TRUE(saved.APETag()->itemListMap().contains("ALBUM ARTIST"));
    EXPECT_FALSE(saved.APETag()->itemListMap().contains("ALBUMARTIST"));
}

// A picture field can hold several values. One that does not parse as a picture is left out of the
// cover count, yet a save that changes the title must write it back untouched.
TEST(XiphTags, PictureValuesThatAreNoPicturesSurviveASave) {
    if (!haveFixtureTools()) {
        GTEST_SKIP() << "encoders or mutagen missing";
    }
    tooltest::TempDir dir("filetag-badpicture");
    for (const char* extension : {"ogg", "opus"}) {
        const fs::path file = copyFixture(dir.path, extension);
        mutagenWrite(file, {"T", "A", "B", "C", "1", "2000", "G"},
                     {{3, "image/png", fixtureFolder() / "cover.png"}});
        // One more value beside the real picture: Base64 of text, no picture block.
        ASSERT_EQ(0, tooltest::run(
                         "/usr/bin/python3 -c \"import mutagen,sys; f=mutagen.File(sys.argv[1]); "
                         "f['METADATA_BLOCK_PICTURE']=f['METADATA_BLOCK_PICTURE']+"
                         "['bm90IGEgcGljdHVyZQ==']; f.save()\" " +
                         tooltest::quote(file.string())));
        {
            const P<IFileTag> tag =
                vanto::globalObject<CFileTagFactory>()->createFileTag(uriOf(file));
            EXPECT_EQ(1, coversOf(tag)->getCoverArtCount());
            tag->setTitle("Changed");
            tag->save();
        }
        // Prints the title, the number of values and whether the odd one is among them: Changed 2
        // True means the save kept both.
        const std::string values = tooltest::capture(
            "/usr/bin/python3 -c \"import mutagen,sys; f=mutagen.File(sys.argv[1]); "
            "print(f['TITLE'][0], len(f['METADATA_BLOCK_PICTURE']), "
            "'bm90IGEgcGljdHVyZQ==' in f['METADATA_BLOCK_PICTURE'])\" " +
            tooltest::quote(file.string()));
        EXPECT_EQ("Changed 2 True\n", values) << extension;
    }
}

TEST(XiphTags, OtherToolsReadWhatWeWrote) {
    if (!tooltest::haveTools({"metaflac", "vorbiscomment", "opusinfo", "exiftool"}) ||
        !haveFixtureTools()) {
        GTEST_SKIP() << "tools missing";
    }
    tooltest::TempDir dir("filetag-tools");
    for (const char* extension : {"flac", "ogg", "opus", "mp3"}) {
        const fs::path file = copyFixture(dir.path, extension);
        {
            const P<IFileTag> tag =
                vanto::globalObject<CFileTagFactory>()->createFileTag(uriOf(file));
            tag->setTitle(String(u"Tit\u00e9l"));
            tag->setTrackNumber("4/9");
            coversOf(tag)->addCoverArtFromFile(uriOf(fixtureFolder() / "cover.png"),
                                               kPictureBackCover);
            tag->save();
        }
        const std::string q = tooltest::quote(file.string());
        const std::string ext = extension;
        if (ext == "flac") {
            const std::string list = tooltest::capture("metaflac --list " + q);
            EXPECT_NE(std::string::npos, list.find("TITLE=Titél")) << list;
            // metaflac prints the stored picture type: our back cover must be written as 4, the
            // number ID3 and FLAC share.
            EXPECT_NE(std::string::npos, list.find("type: 4 (Cover (back))")) << list;
            EXPECT_NE(std::string::npos, list.find("MIME type: image/png")) << list;
        } else if (ext == "ogg") {
            const std::string list = tooltest::capture("vorbiscomment -l " + q);
            EXPECT_NE(std::string::npos, list.find("TITLE=Titél")) << list;
            EXPECT_NE(std::string::npos, list.find("TRACKNUMBER=4/9")) << list;
        } else if (ext == "opus") {
            int status = 0;
            const std::string info = tooltest::capture("opusinfo " + q + " 2>&1", &status);
            EXPECT_EQ(0, status) << info;
            EXPECT_NE(std::string::npos, info.find("TITLE=Titél")) << info;
            EXPECT_NE(std::string::npos, info.find("image/png")) << info;
        } else {
            const std::string exif =
                tooltest::capture("exiftool -s -Title -Track -PictureMIMEType -PictureType " + q);
            EXPECT_NE(std::string::npos, exif.find("Titél")) << exif;
            EXPECT_NE(std::string::npos, exif.find("4/9")) << exif;
            EXPECT_NE(std::string::npos, exif.find("image/png")) << exif;
        }
    }
}

// TagLib's insert through our stream: what grows the file moves its rest in large blocks from
// the end, and every case leaves the bytes TagLib's own insert would.
TEST(TagLibIOStream, InsertLeavesTheBytesInOrder) {
    struct SCase {
        const char* name;
        unsigned long start, replace, size;  // size: the new bytes
    };
    // 2.5 MiB and 7 bytes: the rest of the file spans three move blocks.
    const std::size_t fileSize = (5u << 19) + 7;
    // The cases differ in how the tail must move: up by 69980 bytes when 70000 replace 20, down by
    // 2983 when 17 replace 3000, and not at all when the sizes match or nothing follows the
    // insert.
    const SCase cases[] = {
        {"grows at the start", 0, 0, 4096 + 13},
        {"grows a block in the middle", 1000, 20, 70000},
        {"grows at the end", fileSize, 0, 9},
        {"same size", 500, 300, 300},
        {"shrinks", 500, 3000, 17},
    };
    std::string original(fileSize, '\0');
    for (std::size_t i = 0; i < fileSize; ++i) {
        // The pattern shifts by one after 251 bytes, so it does not repeat every 256: byte 0 is 0
        // and byte 256 is 1. A block moved to the wrong place then shows up.
        original[i] = static_cast<char>((i * 7 + i / 251) % 256);
    }
    tooltest::TempDir dir("filetag-insert");
    const fs::path file = dir.path / "stream.bin";
    for (const SCase& c : cases) {
        tooltest::writeFile(file, original);
        const std::string data(c.size, 'x');
        {
            taglib::CTagLibIOStream stream(*uriOf(file));
            ASSERT_TRUE(stream.isOpen());
            stream.insert(TagLib::ByteVector(data.data(), static_cast<unsigned int>(data.size())),
                          c.start, c.replace);
            // Insert works on a copy, so the file must hold its old bytes until commit.
            // EXPECT_TRUE keeps a mismatch from printing megabytes.
            EXPECT_TRUE(original == readBytes(file)) << c.name << ": changed before the commit";
            stream.commit();
        }
        // Joins the bytes before start, the new data and the bytes behind the replaced range. For
        // the insert at the end, the last substr starts at the size itself, which is allowed and
        // gives an empty string.
        const std::string expected =
            original.substr(0, c.start) + data + original.substr(c.start + c.replace);
        const std::string bytes = readBytes(file);
        EXPECT_EQ(expected.size(), bytes.size()) << c.name;
        EXPECT_TRUE(expected == bytes) << c.name;
        EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()));
    }
    // A stream given up without its commit leaves the file and takes its copy away.
    tooltest::writeFile(file, original);
    {
        taglib::CTagLibIOStream stream(*uriOf(file));
        stream.insert(TagLib::ByteVector("abc", 3), 10, 0);
    }
    EXPECT_TRUE(original == readBytes(file));
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()));
}

// A FLAC file as an encoder leaves it, without padding: its first tag makes the file grow.
TEST(XiphTags, AFlacFileWithoutPaddingGetsItsTagsAndKeepsItsAudio) {
    if (!tooltest::haveTools({"metaflac"}) || !haveFixtureTools()) {
        GTEST_SKIP() << "tools missing";
    }
    tooltest::TempDir dir("filetag-nopadding");
    const fs::path file = copyFixture(dir.path, "flac");
    const std::string q = tooltest::quote(file.string());
    // By default metaflac puts padding in place of a removed block; with this option it rewrites
    // the file without it.
    ASSERT_EQ(0, tooltest::run("metaflac --remove --block-type=PADDING --dont-use-padding " + q));
    const std::string audio = decodedAudioDigest(file);
    {
        const P<IFileTag> tag = vanto::globalObject<CFileTagFactory>()->createFileTag(uriOf(file));
        tag->setTitle("First title");
        tag->setArtist("Some band");
        tag->save();
    }
    EXPECT_EQ("TITLE=First title\n", tooltest::capture("metaflac --show-tag=TITLE " + q));
    EXPECT_EQ("ARTIST=Some band\n", tooltest::capture("metaflac --show-tag=ARTIST " + q));
    // flac -t decodes the whole file and compares it with the checksum the encoder stored, so
    // damaged audio frames fail here.
    EXPECT_EQ(0, tooltest::run("flac -t -s " + q + " 2>/dev/null"));
    EXPECT_EQ(audio, decodedAudioDigest(file));
}

}  // namespace
}  // namespace filetag::testing
