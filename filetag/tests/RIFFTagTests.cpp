// The WAVE tag: the INFO chunk read and written (always by a rewrite), word alignment,
// bounds, and a save that fails while moving the new file in.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "TagFixtures.h"
#include "filetag/RIFFTag.h"
#include "vanto/data/FileFormatError.h"
#include "vanto/data/FileReplacement.h"

namespace filetag::testing {
namespace {

using vanto::P;
using vanto::String;

// The lowest byte comes first, as RIFF sizes are stored: 400 gives 90 01 00 00.
std::string le32(std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

// The size field counts the data without the pad byte. For 3 bytes of data it says 3, while the
// chunk takes 8 + 3 + 1 = 12 bytes, so the next one starts at an even offset.
std::string chunk(const std::string& id, const std::string& data) {
    std::string out = id + le32(static_cast<std::uint32_t>(data.size())) + data;
    if (data.size() & 1) {
        out += '\0';
    }
    return out;
}

// The length 16 is given because the text holds zero bytes, at which a plain literal would end.
const std::string kFormat = chunk(
    "fmt ", std::string("\x01\x00\x01\x00\x44\xac\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00", 16));
const std::string kData = chunk("data", std::string(400, '\x11'));

// The RIFF size leaves out its own 8-byte header but counts the 4 bytes of kind. The two
// parameters let a test write lower-case ids or a form that is not WAVE.
std::string wave(const std::string& chunks, const char* riff = "RIFF", const char* kind = "WAVE") {
    return riff + le32(static_cast<std::uint32_t>(4 + chunks.size())) + kind + chunks;
}

// "INFO" is part of the list's data, so the LIST size includes its 4 bytes.
std::string info(const std::string& entries) {
    return chunk("LIST", "INFO" + entries);
}

// Googletest builds a new fixture for each test, so each has a folder of its own and can count the
// files in it.
class RIFFTagTest : public ::testing::Test {
protected:
    fs::path write(const std::string& bytes, const char* name = "song.wav") {
        const fs::path path = m_dir.path / name;
        tooltest::writeFile(path, bytes);
        return path;
    }
    P<rifftag::CRIFFTag> openTag(const fs::path& path) {
        auto tag = vanto::newObject<rifftag::CRIFFTag>(*uriOf(path));
        tag->open();
        return tag;
    }
    tooltest::TempDir m_dir{"filetag-riff"};
};

TEST_F(RIFFTagTest, TitleOnAFileWithoutInfoEndsTheFile) {
    const fs::path path = write(wave(kFormat + kData));
    const auto tag = openTag(path);
    tag->setTitle("Abc");
    tag->save();
    const std::string bytes = readBytes(path);
    // The entry takes 8 + 4 bytes and "INFO" 4 more, which makes the list size 16. With the 8-byte
    // LIST header that is the last 24 bytes of the file.
    EXPECT_EQ(std::string("LIST") + le32(16) + "INFO" + "INAM" + le32(4) + std::string("Abc\0", 4),
              bytes.substr(bytes.size() - 24));
    // The RIFF size has to grow with the new chunk: it is the file size less the 8 bytes of id and
    // size.
    EXPECT_EQ(le32(static_cast<std::uint32_t>(bytes.size() - 8)), bytes.substr(4, 4));
    EXPECT_EQ(0xE3, tag->getSupportedFields());
}

TEST_F(RIFFTagTest, ReadsAcrossOddChunksAndEntries) {
    // An odd chunk (with its pad byte) before the list, odd entries inside it, lower-case ids.
    const std::string entries = chunk("INAM", std::string("Odd\0", 4) + "x").substr(0) +
                                chunk("IART", std::string("Ab\0", 3)) +
                                chunk("TRCK", std::string("7\0", 2));
    const fs::path path =
        write(wave(chunk("junk", "abc") + kFormat + info(entries) + kData, "riff", "wave"));
    const auto tag = openTag(path);
    // A zero inside the text does not end it: all 5 bytes of the entry come back, while the
    // closing zero of "Ab" and "7" below is dropped.
    EXPECT_EQ(String::fromLatin1("Odd\0x", 5), tag->getTitle());
    EXPECT_EQ(String("Ab"), tag->getArtist());
    EXPECT_EQ(String("7"), tag->getTrackNumber());
    // A field without an entry reads as empty.
    EXPECT_EQ(String(), tag->getAlbumTitle());
}

// The RIFF header is in order here; the form type alone must make open fail, and the tag must stay
// closed.
TEST_F(RIFFTagTest, RejectsWhatIsNoWaveFile) {
    const fs::path path = write(wave(kFormat, "RIFF", "AVI "));
    auto tag = vanto::newObject<rifftag::CRIFFTag>(*uriOf(path));
    EXPECT_THROW(tag->open(), vanto::CFileFormatNotSupportedError);
    EXPECT_FALSE(tag->isOpen());
}

TEST_F(RIFFTagTest, InfoSizesBeyondTheFileReadAsNoTag) {
    // The list claims far more than the file holds: nothing is allocated for it.
    const std::string bad = std::string("LIST") + le32(0x7FFFFFF0) + "INFO" + chunk("INAM", "X");
    const auto tag = openTag(write(wave(kFormat + kData + bad)));
    // Opening does not throw, and the entry after the false size is not read either.
    EXPECT_EQ(String(), tag->getTitle());
}

TEST_F(RIFFTagTest, SaveMovesInfoLastKeepsOtherChunksAndWritesOddEntriesAligned) {
    // The INFO list stands in the middle and holds a comment that no setter touches, so the test
    // shows both the move to the end and the survival of other entries.
    const std::string before =
        kFormat + info(chunk("ICMT", std::string("old\0", 4))) + chunk("odd ", "12345") + kData;
    const fs::path path = write(wave(before));
    const auto tag = openTag(path);
    tag->setTitle("Tune");  // 5 bytes with its zero: padded
    // Of the four new texts, "Band X" (7 bytes with its zero) and the date (5) are odd as well,
    // while "Pop" (4) needs no padding.
    tag->setArtist("Band X");
    tag->setGenre("Pop");
    tag->setDate(String::fromLatin1("Caf\xe9", 4));
    tag->save();
    const std::string bytes = readBytes(path);
    // What must remain, in its old order: all chunks but the INFO list, with the odd chunk's pad
    // byte.
    const std::string kept = kFormat + chunk("odd ", "12345") + kData;
    // The chunks start at 12, after "RIFF", the size and "WAVE".
    EXPECT_EQ(kept, bytes.substr(12, kept.size()));
    EXPECT_EQ("LIST", bytes.substr(12 + kept.size(), 4));
    // Read through a second tag, so the values come from the file and not from the setters.
    const auto reread = openTag(path);
    EXPECT_EQ(String("Tune"), reread->getTitle());
    EXPECT_EQ(String("Band X"), reread->getArtist());
    EXPECT_EQ(String::fromLatin1("Caf\xe9", 4), reread->getDate());
    EXPECT_EQ(String("Pop"), reread->getGenre());
    EXPECT_EQ(String("old"), reread->getDescription());

    // Other programs must find the entries too. Without both tools installed this part is skipped
    // and the checks above still count.
    if (tooltest::haveTools({"ffprobe", "exiftool"})) {
        const std::string probe =
            tooltest::capture("ffprobe -v error -show_entries format_tags -of default=nw=1 " +
                              tooltest::quote(path.string()));
        EXPECT_NE(std::string::npos, probe.find("TAG:title=Tune\n")) << probe;
        EXPECT_NE(std::string::npos, probe.find("TAG:artist=Band X\n")) << probe;
        EXPECT_NE(std::string::npos, probe.find("TAG:genre=Pop\n")) << probe;
        EXPECT_NE(std::string::npos, probe.find("TAG:comment=old")) << probe;
        const std::string exif = tooltest::capture("exiftool -s -Title -Artist -Genre " +
                                                   tooltest::quote(path.string()));
        EXPECT_NE(std::string::npos, exif.find(": Tune\n")) << exif;
        EXPECT_NE(std::string::npos, exif.find(": Band X\n")) << exif;
        EXPECT_NE(std::string::npos, exif.find(": Pop\n")) << exif;
    }
}

// The INFO list is placed before the samples on purpose: a rewrite would move it to the end, so
// equal bytes show that save wrote nothing.
TEST_F(RIFFTagTest, SaveWithoutChangesLeavesTheFile) {
    const std::string original = wave(kFormat + info(chunk("INAM", std::string("T\0", 2))) + kData);
    const fs::path path = write(original);
    openTag(path)->save();
    EXPECT_EQ(original, readBytes(path));
}

// A replacer that counts the files it moves in, so a test tells a rewrite from a save in place.
class CCountingReplacer : public vanto::CObject, public vanto::IFileReplacer {
public:
    explicit CCountingReplacer(P<vanto::IFileReplacer> real) : m_real(std::move(real)) {}
    P<vanto::IURI> createSibling(const vanto::IURI& target) override {
        return m_real->createSibling(target);
    }
    // Counted before the call is passed on, so a move that throws counts too.
    void replace(const vanto::IURI& sibling, const vanto::IURI& target) override {
        ++m_replaced;
        m_real->replace(sibling, target);
    }
    void discard(const vanto::IURI& sibling) override { m_real->discard(sibling); }
    int replaced() const { return m_replaced; }

private:
    P<vanto::IFileReplacer> m_real;
    int m_replaced = 0;
};

// The RIFF form of chunks, its size taken from them as they stand (a pad byte may be missing).
std::string form(const std::string& chunks) {
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

std::string title(const std::string& text) {
    return chunk("INAM", text + '\0');
}

// One file layout and the exact result of saving a new title into it. The name also becomes the
// file name and the test's name, so it must hold just letters, digits or underscores.
struct SSaveCase {
    const char* name;
    std::string before;    // the chunks after the file header
    const char* newTitle;  // set before save
    std::string after;     // the chunks save leaves
};

class RIFFTagSaveTest : public RIFFTagTest, public ::testing::WithParamInterface<SSaveCase> {};

// The samples ("data", 400 bytes) come through every save unchanged, the RIFF size is the file's
// size, and every file is rewritten beside itself and moved in: none is changed in place.
TEST_P(RIFFTagSaveTest, RewritesEveryLayoutBesideTheFile) {
    const SSaveCase& c = GetParam();
    const fs::path path = write(form(c.before), (std::string(c.name) + ".wav").c_str());
    const auto tag = openTag(path);
    tag->setTitle(c.newTitle);
    // A reference to the global slot, so that assigning to it changes the replacer found by the
    // code under test.
    P<vanto::IFileReplacer>& replacer = vanto::globalObject<vanto::IFileReplacer>();
    // A second pointer to the real replacer: it keeps the object alive while the slot holds the
    // counting one, and serves to restore it.
    const P<vanto::IFileReplacer> real = replacer;
    const auto counting = vanto::newObject<CCountingReplacer>(real);
    replacer = counting;
    tag->save();
    // Restored before the checks, since the slot is shared with the tests that follow in this
    // process.
    replacer = real;

    // The whole file is compared, so a wrong size, a missing pad byte or a chunk out of order
    // fails here.
    EXPECT_EQ(form(c.after), readBytes(path));
    EXPECT_EQ(1, counting->replaced());
    EXPECT_EQ(String(c.newTitle), openTag(path)->getTitle());
    // One entry in the folder means that the sibling was moved over the target and no temporary
    // file is left.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(m_dir.path), fs::directory_iterator()));

    const std::string quoted = tooltest::quote(path.string());
    if (tooltest::haveTools({"ffprobe"})) {
        const std::string probe = tooltest::capture(
            "ffprobe -v error -show_entries format_tags=title -of "
            "default=nw=1 " +
            quoted);
        EXPECT_EQ("TAG:title=" + std::string(c.newTitle) + "\n", probe);
    }
    if (tooltest::haveTools({"exiftool"})) {
        const std::string exif = tooltest::capture("exiftool -s -s -s -Title " + quoted);
        EXPECT_EQ(std::string(c.newTitle) + "\n", exif);
    }
    if (tooltest::haveTools({"sox"})) {
        // The 400 bytes of "data" hold two bytes a sample, hence 200. A changed count would mean
        // that the sample chunk was damaged or no longer found.
        EXPECT_EQ("200\n", tooltest::capture("sox --i -s " + quoted + " 2>/dev/null"));
    }
}

// 5 bytes of text, so this entry is padded. It follows the title in the "InfoLastAndLonger" case
// and must stay there when the title grows.
const std::string kArtist = chunk("IART", std::string("Band\0", 5));
const std::string kOddLast = chunk("odd ", "12345");

// Made in a function: the instantiation's own lambda has a parameter that hides info.
std::vector<SSaveCase> saveCases() {
    // INFO ends up last in each case, whether it was last, in the middle or absent. Cutting the
    // final byte of kOddLast takes away its pad byte; save has to add it, from 13 bytes to 14, so
    // that LIST starts at an even offset. The "junk" chunk claims 100 bytes but holds 3, and its
    // size becomes 3. The loose "xyz" is too short for a chunk header and is dropped.
    return {SSaveCase{"FreshFileWithoutInfo", kFormat + kData, "New title",
                      kFormat + kData + info(title("New title"))},
            SSaveCase{"InfoLastAndLonger", kFormat + kData + info(title("Old") + kArtist),
                      "A longer title", kFormat + kData + info(title("A longer title") + kArtist)},
            SSaveCase{"InfoLastAndAsLong", kFormat + kData + info(title("Abc")), "Xyz",
                      kFormat + kData + info(title("Xyz"))},
            SSaveCase{"InfoLastAndShorter", kFormat + kData + info(title("A long old title")),
                      "Short", kFormat + kData + info(title("Short"))},
            SSaveCase{"InfoInTheMiddle", kFormat + info(title("Old")) + kData, "New",
                      kFormat + kData + info(title("New"))},
            SSaveCase{"OddSizedLastChunk", kFormat + kData + kOddLast, "Tune",
                      kFormat + kData + kOddLast + info(title("Tune"))},
            SSaveCase{"OddSizedLastChunkWithoutItsPadByte",
                      kFormat + kData + kOddLast.substr(0, kOddLast.size() - 1), "Tune",
                      kFormat + kData + kOddLast + info(title("Tune"))},
            // The chunk keeps the bytes it has and says so, or no reader would find the INFO.
            SSaveCase{"LastChunkCutShort", kFormat + kData + "junk" + le32(100) + "abc", "Tune",
                      kFormat + kData + chunk("junk", "abc") + info(title("Tune"))},
            SSaveCase{"StrayBytesAtTheEnd", kFormat + kData + "xyz", "Tune",
                      kFormat + kData + info(title("Tune"))}};
}

INSTANTIATE_TEST_SUITE_P(Layouts, RIFFTagSaveTest, ::testing::ValuesIn(saveCases()),
                         [](const ::testing::TestParamInfo<SSaveCase>& param) {
                             // Shows the layout's name in the test output in place of a running
                             // number.
                             return param.param.name;
                         });

// A replacer whose move fails, standing in for a full disk or a vanished folder.
class CFailingReplacer : public vanto::CObject, public vanto::IFileReplacer {
public:
    // Creating and discarding siblings still go to the real replacer, so the new file is really
    // written before the move fails and has to be cleaned up.
    explicit CFailingReplacer(P<vanto::IFileReplacer> real) : m_real(std::move(real)) {}
    P<vanto::IURI> createSibling(const vanto::IURI& target) override {
        return m_real->createSibling(target);
    }
    void replace(const vanto::IURI&, const vanto::IURI& target) override {
        // Thrown without touching either file, so a change to the target would come from save
        // itself.
        throw vanto::CFileError("move failed", &target);
    }
    void discard(const vanto::IURI& sibling) override { m_real->discard(sibling); }

private:
    P<vanto::IFileReplacer> m_real;
};

TEST_F(RIFFTagTest, FailedMoveLeavesTheOriginalWhole) {
    // The INFO chunk before the samples: this file is rewritten.
    const std::string original =
        wave(kFormat + info(chunk("INAM", std::string("Old\0", 4))) + kData);
    const fs::path path = write(original);
    const auto tag = openTag(path);
    tag->setTitle("New");
    P<vanto::IFileReplacer>& replacer = vanto::globalObject<vanto::IFileReplacer>();
    const P<vanto::IFileReplacer> real = replacer;
    // real keeps the working replacer alive for the forwarded calls and for the second save.
    replacer = vanto::newObject<CFailingReplacer>(real);
    EXPECT_THROW(tag->save(), vanto::CFileError);
    // The second save below needs the working replacer again.
    replacer = real;
    EXPECT_EQ(original, readBytes(path));
    // The original is the one file left: save has discarded the sibling it wrote.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(m_dir.path), fs::directory_iterator()));
    tag->save();  // still changed: a second try writes it
    EXPECT_EQ(String("New"), openTag(path)->getTitle());
}

}  // namespace
}  // namespace filetag::testing
