/*
 * Checks the metadata map functions against tags held in memory, so no media file is needed.
 * CFakeTag records field values and the order of setter calls, and CFakeCoverTag adds a list of
 * pictures; the mask given to the constructor decides what the functions under test may touch. The
 * tests cover the picture names, the year rule, reading, writing, and a full trip of pictures from
 * one tag through the map into another. Base64 output is compared with that of Python, which must
 * be installed as python3.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/trackmeta/TrackMetadata.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Object.h"

namespace {

using vanto::P;
using vanto::String;

// The maps hold UTF-16 while the expected values are plain byte strings; this function and u16
// convert between the two so that comparisons print readable text.
std::string utf8(const std::u16string& text) {
    return String(text.c_str(), static_cast<std::int32_t>(text.size())).toStdString();
}
std::u16string u16(const std::string& text) {
    return String::fromUTF8Bytes(text).toStdU16String();
}

// A picture as the fakes store it. Empty bytes stand for a picture that has no data block at all.
struct SPicture {
    std::string mime;
    std::string bytes;
    std::int32_t type = 0;
};

// Works on its own copy of the picture, so later changes to the tag's list do not reach it. The
// setters do nothing, since the functions under test only read from a cover.
class CFakeCoverArt : public vanto::CObject, public filetag::ICoverArt {
public:
    explicit CFakeCoverArt(const SPicture& picture) : m_picture(picture) {}
    bool isRepaired() override { return false; }
    vanto::CMimeType getMimeType() override {
        return vanto::CMimeType(String::fromUTF8Bytes(m_picture.mime));
    }
    void setMimeType(const vanto::CMimeType&) override {}
    std::int32_t getPictureType() override { return m_picture.type; }
    void setPictureType(std::int32_t) override {}
    P<vanto::IMemoryBlock> getData() override {
        // Returning null here, and not an empty block, takes readMetadataFromTag down the path
        // that skips a picture.
        if (m_picture.bytes.empty()) {
            return nullptr;
        }
        P<vanto::IMemoryBlock> block = vanto::newObject<vanto::CMemoryBlock>();
        block->setData(m_picture.bytes.data(), static_cast<std::int32_t>(m_picture.bytes.size()));
        return block;
    }
    void setData(const P<vanto::IMemoryBlock>&) override {}
    std::uint64_t getDataSize() override { return m_picture.bytes.size(); }

private:
    SPicture m_picture;
};

// A tag that keeps its fields in memory, stores the fields of its mask only and writes down the
// order of the setter calls. Pictures are offered only when the class implements
// ICoverArtFileTag (CFakeCoverTag).
class CFakeTag : public vanto::CObject, public virtual filetag::IFileTag {
public:
    // The mask is only reported through getSupportedFields; the setters do not check it. A call
    // for an unsupported field would therefore show up in the records and fail a test.
    explicit CFakeTag(std::int32_t supported) : m_supported(supported) {}

    // The fake uses names of its own, such as "album", "track" and "comment" where the map has
    // "albumtitle", "tracknumber" and "description".
    std::map<std::string, std::string> fields;
    // One entry for each setter call, in call order, including calls that pass empty text.
    std::vector<std::string> calls;

    bool isOpen() override { return true; }
    void open() override {}
    void close() override {}
    P<vanto::IURI> getURI() override { return nullptr; }
    void save() override {}
    void setTitle(const String& v) override { set("title", v); }
    String getTitle() override { return get("title"); }
    void setArtist(const String& v) override { set("artist", v); }
    String getArtist() override { return get("artist"); }
    void setAlbumTitle(const String& v) override { set("album", v); }
    String getAlbumTitle() override { return get("album"); }
    void setAlbumArtist(const String& v) override { set("albumartist", v); }
    String getAlbumArtist() override { return get("albumartist"); }
    void setTrackNumber(const String& v) override { set("track", v); }
    String getTrackNumber() override { return get("track"); }
    void setDate(const String& v) override { set("date", v); }
    String getDate() override { return get("date"); }
    void setGenre(const String& v) override { set("genre", v); }
    String getGenre() override { return get("genre"); }
    void setDescription(const String& v) override { set("comment", v); }
    String getDescription() override { return get("comment"); }
    std::int32_t getSupportedFields() override { return m_supported; }

private:
    void set(const std::string& name, const String& value) {
        calls.push_back(name);
        fields[name] = value.toStdString();
    }
    String get(const std::string& name) {
        // Uses find, so that asking for a field never set gives empty text without creating an
        // entry.
        const auto found = fields.find(name);
        return String::fromUTF8Bytes(found == fields.end() ? std::string() : found->second);
    }
    std::int32_t m_supported;
};

// Implements the picture interface on top of the text fields, so the cast to ICoverArtFileTag
// succeeds here and gives null for a plain CFakeTag.
class CFakeCoverTag : public CFakeTag, public virtual filetag::ICoverArtFileTag {
public:
    using CFakeTag::CFakeTag;
    // Serves both directions: a test fills it to act as the source, and addCoverArt appends to it
    // when the tag is the target.
    std::vector<SPicture> pictures;

    void setMemoryManager(const P<vanto::IMemoryManager>&) override {}
    std::int32_t getCoverArtCount() override { return static_cast<std::int32_t>(pictures.size()); }
    P<filetag::ICoverArt> getCoverArt(std::int32_t index) override {
        if (index < 0 || index >= getCoverArtCount()) {
            return nullptr;
        }
        return vanto::newObject<CFakeCoverArt>(pictures[static_cast<std::size_t>(index)]);
    }
    // Copies the bytes out by length, so zero bytes inside a picture survive and the block is not
    // needed after the call. The block must not be null.
    void addCoverArt(const P<vanto::IMemoryBlock>& data, const vanto::CMimeType& type,
                     std::int32_t pictureType) override {
        const auto* bytes = reinterpret_cast<const char*>(data->getData());
        pictures.push_back({type.toString().toStdString(),
                            std::string(bytes, bytes + data->getSize()), pictureType});
    }
    void addCoverArtFromFile(const P<vanto::IURI>&, std::int32_t) override {}
    void removeCoverArt(std::int32_t) override {}
};

// The eight low bits, 0x1 to 0x80, are the text fields; kAllFields adds 0x100, the bit for
// pictures.
constexpr std::int32_t kAllText = 0xff;
constexpr std::int32_t kAllFields = 0x1ff;

// Bytes of a small PNG picture: the signature, then every byte value, so the Base64 text uses
// the whole alphabet and needs padding.
std::string pictureBytes() {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The signature's 8 bytes and these 256 make 264, which Base64 turns into 352 characters. A
    // zero byte is among them, so code that stopped at a terminator would lose most of the
    // picture.
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<char>(i));
    }
    return bytes;
}

// Python's base64 encoding of the bytes, as a peer of our encoder.
std::string pythonBase64(const std::string& bytes) {
    // The process id in the name keeps test programs that run at the same time from overwriting
    // each other's file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("trackmeta-" + std::to_string(::getpid()) + ".bin");
    // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
    // before Python opens the file.
    std::ofstream(file, std::ios::binary) << bytes;
    // The program writes with sys.stdout.write, which adds no line break, so its output can be
    // compared as it stands.
    const std::string command =
        "python3 -c \"import base64,sys; sys.stdout.write(base64.b64encode(open(sys.argv[1],'rb')"
        ".read()).decode())\" '" +
        file.string() + "'";
    std::string out;
    // If the command cannot be started, or Python fails, the result stays empty; the caller checks
    // for that so a missing interpreter is not taken for a wrong encoding.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, n);
        }
        ::pclose(pipe);
    }
    std::filesystem::remove(file);
    return out;
}

}  // namespace

TEST(TrackMetadataTest, CoverArtCodesAndNames) {
    const std::vector<std::pair<std::int32_t, std::string>> table = {
        {0, "COVERARTTYPE_FRONTCOVER"},
        {1, "COVERARTTYPE_BACKCOVER"},
        {2, "COVERARTTYPE_OTHER"},
        {3, "COVERARTTYPE_FILEICON"},
        {4, "COVERARTTYPE_OTHERFILEICON"},
        {5, "COVERARTTYPE_LEAFLETPAGE"},
        {6, "COVERARTTYPE_MEDIA"},
        {7, "COVERARTTYPE_LEADARTIST"},
        {8, "COVERARTTYPE_ARTIST"},
        {9, "COVERARTTYPE_CONDUCTOR"},
        {10, "COVERARTTYPE_BAND"},
        {11, "COVERARTTYPE_COMPOSER"},
        {12, "COVERARTTYPE_LYRICIST"},
        {13, "COVERARTTYPE_RECORDINGLOCATION"},
        {14, "COVERARTTYPE_DURINGRECORDING"},
        {15, "COVERARTTYPE_DURINGPERFORMANCE"},
        {16, "COVERARTTYPE_MOVIESCREENCAPTURE"},
        {17, "COVERARTTYPE_COLOUREDFISH"},
        {18, "COVERARTTYPE_ILLUSTRATION"},
        {19, "COVERARTTYPE_BANDLOGO"},
        {20, "COVERARTTYPE_PUBLISHERLOGO"},
    };
    // Checks each pair in both directions, so a name moved to another place in the list fails
    // twice.
    for (const auto& [code, name] : table) {
        EXPECT_EQ(coverArtTypeName(code).toStdString(), name) << code;
        EXPECT_EQ(coverArtTypeFromText(String::fromUTF8Bytes(name)), code) << name;
    }
    for (const std::int32_t code : {-1, 21, 1000}) {
        EXPECT_EQ(coverArtTypeName(code).toStdString(), "COVERARTTYPE_UNKNOWN") << code;
    }
    // The match is exact: the name for unknown codes, empty text, lower case and a trailing blank
    // all fall back to 2. The unknown name therefore does not lead back to the code it came from.
    for (const char* text :
         {"COVERARTTYPE_UNKNOWN", "", "coverarttype_frontcover", "COVERARTTYPE_FRONTCOVER "}) {
        EXPECT_EQ(coverArtTypeFromText(String(text)), 2) << text;
    }
}

TEST(TrackMetadataTest, YearsOfDates) {
    // "June 2003" has no number at its start and is saved by its last four characters. "19999"
    // fails both ways, as 19999 and as 9999, and "2101" lies just past the upper limit. " 1999"
    // shows that leading blanks are skipped.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"2015-06-01", "2015"}, {"01.06.2015", "2015"}, {"1850", ""},     {"99", ""},
        {"2015", "2015"},       {"1900", "1900"},       {"2100", "2100"}, {"2101", ""},
        {" 1999", "1999"},      {"June 2003", "2003"},  {"abcd", ""},     {"", ""},
        {"19999", ""},
    };
    for (const auto& [date, year] : table) {
        EXPECT_EQ(utf8(yearFromDateText(u16(date))), year) << date;
    }
}

TEST(TrackMetadataTest, ReadingFillsTheKeyOfEveryField) {
    // One row per supported-field bit: only that field is read, under its key.
    const std::vector<std::pair<std::int32_t, std::string>> table = {
        {0x1, "title"},        {0x2, "artist"}, {0x4, "albumtitle"}, {0x8, "albumartist"},
        {0x10, "tracknumber"}, {0x20, "date"},  {0x40, "genre"},     {0x80, "description"},
    };
    for (const auto& [bit, key] : table) {
        P<CFakeTag> tag = vanto::newObject<CFakeTag>(bit);
        // All eight fields are filled although the mask holds one bit, so a map of size 1 proves
        // that the other seven were left alone.
        for (const char* field :
             {"title", "artist", "album", "albumartist", "track", "date", "genre", "comment"}) {
            tag->fields[field] = std::string("value of ") + field;
        }
        const CTrackMetadataMap map = readMetadataFromTag(tag.get());
        ASSERT_EQ(map.size(), 1u) << key;
        EXPECT_EQ(utf8(map.begin()->first), key);
        // rfind with start position 0 can match only at the beginning, so this tests for the
        // prefix.
        EXPECT_EQ(utf8(map.begin()->second).rfind("value of ", 0), 0u) << key;
    }
    EXPECT_TRUE(readMetadataFromTag(nullptr).empty());
}

TEST(TrackMetadataTest, WritingSetsSupportedFieldsInOrderWithEmptyValues) {
    const CTrackMetadataMap map = {{u"title", u"T"},         {u"artist", u"Y"},
                                   {u"performer", u"X"},     {u"albumtitle", u"A"},
                                   {u"tracknumber", u"7"},   {u"date", u"2015-06-01"},
                                   {u"description", u"note"}};
    P<CFakeTag> tag = vanto::newObject<CFakeTag>(kAllText);
    writeMetadataToTag(map, *tag);
    // This list is what proves that the setters for albumartist and genre ran, although the map
    // has neither key: reading fields with operator[] below would give empty text for a field
    // never set as well.
    EXPECT_EQ(tag->calls, (std::vector<std::string>{"title", "artist", "album", "albumartist",
                                                    "track", "date", "genre", "comment"}));
    // Both keys are in the map, and performer "X" wins over artist "Y".
    EXPECT_EQ(tag->fields["artist"], "X");
    EXPECT_EQ(tag->fields["albumartist"], "");
    EXPECT_EQ(tag->fields["date"], "2015");
    EXPECT_EQ(tag->fields["genre"], "");

    CTrackMetadataMap noPerformer = map;
    // The key stays in the map with empty text, which must fall back to the artist just as a
    // missing key does.
    noPerformer[u"performer"] = u"";
    P<CFakeTag> second = vanto::newObject<CFakeTag>(filetag::kFieldArtist | filetag::kFieldDate);
    writeMetadataToTag(noPerformer, *second);
    EXPECT_EQ(second->calls, (std::vector<std::string>{"artist", "date"}));
    EXPECT_EQ(second->fields["artist"], "Y");

    P<CFakeTag> third = vanto::newObject<CFakeTag>(kAllText);
    // "99" is too short to hold a year, so the date is written as empty text and not passed on as
    // it is.
    writeMetadataToTag({{u"date", u"99"}}, *third);
    EXPECT_EQ(third->fields["date"], "");
}

TEST(TrackMetadataTest, PicturesTravelAsBase64EqualToPython) {
    const std::string bytes = pictureBytes();
    P<CFakeCoverTag> source = vanto::newObject<CFakeCoverTag>(kAllFields);
    source->fields["title"] = "Song";
    // Two front covers show that the later one replaces the earlier, the back cover has no bytes
    // and is dropped, and the band logo has a type code far from 0. Of the four, two should reach
    // the map.
    source->pictures = {{"image/jpeg", "old front", 0},
                        {"image/png", bytes, 0},
                        {"image/png", "", 1},
                        {"image/gif", "GIF89a", 19}};
    const CTrackMetadataMap map = readMetadataFromTag(source.get());

    const std::string expected = pythonBase64(bytes);
    ASSERT_FALSE(expected.empty()) << "python3 gave no output";
    EXPECT_EQ(utf8(map.at(u"COVERARTTYPE_FRONTCOVER")), "TRUE");
    EXPECT_EQ(utf8(map.at(u"COVERARTTYPE_FRONTCOVER_MIMETYPE")), "image/png");
    EXPECT_EQ(utf8(map.at(u"COVERARTTYPE_FRONTCOVER_DATA")), expected);
    EXPECT_EQ(utf8(map.at(u"COVERARTTYPE_BANDLOGO_DATA")), pythonBase64("GIF89a"));
    EXPECT_EQ(map.count(u"COVERARTTYPE_BACKCOVER"), 0u) << "a picture without bytes is left out";

    P<CFakeCoverTag> target = vanto::newObject<CFakeCoverTag>(kAllFields);
    writeMetadataToTag(map, *target);
    ASSERT_EQ(target->pictures.size(), 2u);
    // In the map BANDLOGO sorts before FRONTCOVER, so finding type 0 first shows that pictures are
    // written in code order and not in key order.
    EXPECT_EQ(target->pictures[0].type, 0);
    EXPECT_EQ(target->pictures[0].mime, "image/png");
    EXPECT_EQ(target->pictures[0].bytes, bytes);
    EXPECT_EQ(target->pictures[1].type, 19);
    EXPECT_EQ(target->pictures[1].bytes, "GIF89a");
    EXPECT_EQ(target->fields["title"], "Song");
}

TEST(TrackMetadataTest, IncompletePicturesAndTagsWithoutPicturesAreSkipped) {
    // Only the front cover is complete. The back cover has "true" in lower case, the media picture
    // has no MIME text, and the artist picture has no "TRUE" entry.
    const CTrackMetadataMap map = {
        {u"COVERARTTYPE_FRONTCOVER", u"TRUE"},
        {u"COVERARTTYPE_FRONTCOVER_MIMETYPE", u"image/png"},
        {u"COVERARTTYPE_FRONTCOVER_DATA", u"iVBORw=="},
        {u"COVERARTTYPE_BACKCOVER", u"true"},
        {u"COVERARTTYPE_BACKCOVER_MIMETYPE", u"image/png"},
        {u"COVERARTTYPE_BACKCOVER_DATA", u"iVBORw=="},
        {u"COVERARTTYPE_MEDIA", u"TRUE"},
        {u"COVERARTTYPE_MEDIA_DATA", u"iVBORw=="},
        {u"COVERARTTYPE_ARTIST_MIMETYPE", u"image/png"},
        {u"COVERARTTYPE_ARTIST_DATA", u"iVBORw=="},
    };
    P<CFakeCoverTag> withPictures = vanto::newObject<CFakeCoverTag>(kAllFields);
    writeMetadataToTag(map, *withPictures);
    ASSERT_EQ(withPictures->pictures.size(), 1u);
    // The eight characters "iVBORw==" decode to four bytes: 0x89 followed by the letters PNG.
    EXPECT_EQ(withPictures->pictures[0].bytes, "\x89PNG");

    // Picture support switched off in the mask, and a tag without the picture interface.
    P<CFakeCoverTag> masked = vanto::newObject<CFakeCoverTag>(kAllText);
    writeMetadataToTag(map, *masked);
    EXPECT_TRUE(masked->pictures.empty());
    // The opposite case to the masked tag: the mask offers pictures but the class lacks the
    // interface, so both writing and reading must stop at the failed cast.
    P<CFakeTag> plain = vanto::newObject<CFakeTag>(kAllFields);
    writeMetadataToTag(map, *plain);
    EXPECT_EQ(readMetadataFromTag(plain.get()).count(u"COVERARTTYPE_FRONTCOVER"), 0u);
}

TEST(TrackMetadataTest, MissingKeysGiveEmptyValues) {
    const CTrackMetadataMap map = {{u"title", u"T\u00e9"}};
    // The accented letter U+00E9 becomes the two bytes C3 A9 in UTF-8, which shows that text
    // outside ASCII passes through whole.
    EXPECT_EQ(metadataValue(map, u"title").toStdString(), "T\xc3\xa9");
    // Keys are compared exactly, so a capital letter is enough to miss the entry.
    EXPECT_TRUE(metadataValue(map, u"Title").isEmpty());
    EXPECT_TRUE(metadataValue(map, u"genre").isEmpty());
}
