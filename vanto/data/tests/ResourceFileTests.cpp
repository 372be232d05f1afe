/*
 * Checks how language files are parsed, using bytes that the tests build themselves. BodyWriter
 * encodes the values of one chunk, put() turns such a body into a chunk, and set() packs nested
 * chunks that serve as the body of a STMP chunk. LanguageFile collects the chunks in memory; its
 * done() must come last, because it closes the writer and rewinds the stream that CResourceFile
 * then loads. Other tests call CResString, CLanguageTag and CResourceTable directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TextFileTestSupport.h"
#include "vanto/data/ChunkFile.h"
#include "vanto/data/ResourceFile.h"

namespace {

using namespace chf;
using vanto::CLanguageTag;
using vanto::CResourceFile;
using vanto::CResourceTable;
using vanto::CResString;
using Bytes = std::vector<std::uint8_t>;

// Writes the values of a language file into a chunk body.
class BodyWriter {
public:
    // Appends v with its lowest byte first on every machine: 0x00410042 becomes 42 00 41 00, the
    // two 16-bit units B and A.
    BodyWriter& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    // A text with its terminator; absent texts have the count 0.
    BodyWriter& text(const std::u16string& t) {
        // The count is in 16-bit units and includes the terminator, so u"app" has count 4 and
        // takes 4 + 3 * 2 + 2 = 12 bytes. An empty text has count 1.
        u32(static_cast<std::uint32_t>(t.size() + 1));
        for (char16_t c : t) {
            m_bytes.push_back(static_cast<std::uint8_t>(c));
            m_bytes.push_back(static_cast<std::uint8_t>(c >> 8));
        }
        m_bytes.push_back(0);
        m_bytes.push_back(0);
        return *this;
    }
    BodyWriter& absent() { return u32(0); }
    // The alternative text is derived from value, so a test can tell the two apart after loading;
    // the fourth text is absent.
    BodyWriter& entry(std::uint32_t flags, const std::u16string& key, const std::u16string& value) {
        return u32(flags).text(key).text(value).text(u"alt-" + value).absent();
    }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

void put(CChunkIterator& it, const char (&id)[5], const Bytes& body) {
    auto chunk = it.insertChunkAndSkip(chunkId(id), 0);
    // An empty body gives a chunk without content; data() of an empty vector may be null.
    if (!body.empty()) {
        chunk->write(body.data(), static_cast<int>(body.size()));
    }
}

// A resource set: optional identifiers and languages, then the entries.
Bytes set(const std::vector<std::u16string>& ids, const std::vector<std::u16string>& langs,
          const BodyWriter& data) {
    auto stream = Ref<CMemStream>::adopt(new CMemStream());
    {
        // The inner scope destroys the writer before the bytes are taken, so they include whatever
        // it writes at its end.
        auto file = createChunkFile(stream.get(), "");
        for (const auto& id : ids) {
            put(*file, "RSID", BodyWriter().text(id).bytes());
        }
        for (const auto& lang : langs) {
            put(*file, "lang", BodyWriter().text(lang).absent().absent().bytes());
        }
        put(*file, "data", data.bytes());
    }
    return Bytes(stream->bytes().begin() + 16, stream->bytes().end());
}

struct LanguageFile {
    Ref<CMemStream> stream = Ref<CMemStream>::adopt(new CMemStream());
    Ref<CChunkFile> file;
    explicit LanguageFile(const char* magic = "URESFILE")
        : file(createChunkFile(stream.get(), magic)) {}
    LanguageFile& chunk(const char (&id)[5], const Bytes& body) {
        put(*file, id, body);
        return *this;
    }
    // Finishes the file and gives a stream over it, positioned at its start.
    Ref<CMemStream> done() {
        // From here on file is null, so chunk() must not be called again on this object.
        file.reset();
        stream->seek(0);
        return stream;
    }
};

BodyWriter header() {
    return BodyWriter().text(u"de-DE").text(u"Deutsch").text(u"German");
}

// The dictionary sets the key other to x and then names it again with an absent value. The later
// pair removes the earlier one, so count() gives 0 below.
TEST(ResourceFile, AWholeFileReadsBack) {
    LanguageFile f;
    f.chunk("lang", header().bytes())
        .chunk("apid", BodyWriter().text(u"app").text(u"").bytes())
        .chunk("cmnt", BodyWriter().text(u"a comment").bytes())
        .chunk("xdid", BodyWriter()
                           .u32(3)
                           .text(u"ZUB_LANG_AUTHOR")
                           .text(u"Someone")
                           .text(u"other")
                           .text(u"x")
                           .text(u"other")
                           .absent()
                           .bytes())
        .chunk("vers", BodyWriter().u32(7).bytes())
        .chunk("STMP",
               set({}, {}, BodyWriter().u32(2).entry(3, u"k1", u"one").entry(0, u"k2", u"two")));
    auto stream = f.done();
    CResourceFile file;
    file.load(*stream);
    EXPECT_EQ(file.getLanguageTag().units(), u"de-DE");
    EXPECT_EQ(file.getLanguageText2().toStdU16String(), u"Deutsch");
    EXPECT_EQ(file.getLanguageText3().toStdU16String(), u"German");
    EXPECT_EQ(file.getApplicationId1().toStdU16String(), u"app");
    EXPECT_EQ(file.getApplicationId2().toStdU16String(), u"");
    EXPECT_EQ(file.getComment().toStdU16String(), u"a comment");
    EXPECT_EQ(file.getAuthor().toStdU16String(), u"Someone");
    EXPECT_EQ(file.getDictionary().count(u"other"), 0u);
    EXPECT_EQ(file.getVersion(), 7);
    ASSERT_EQ(file.getTable().getCount(), 2u);
    const auto* k1 = file.getTable().find(vanto::String(u"k1"));
    ASSERT_NE(k1, nullptr);
    EXPECT_EQ(k1->text.units(), u"one");
    EXPECT_EQ(k1->alternativeText.units(), u"alt-one");
    EXPECT_FALSE(k1->fourthText.isPresent());
    // Entry k1 was written with flags 3, so the loader keeps only part of the stored value.
    EXPECT_EQ(k1->flags, 1u);
}

// With apid in front, the later lang chunk has no effect, while apid itself is still read. Values
// without a chunk come back as empty texts, version 0 and an empty table, without an error.
TEST(ResourceFile, TheLanguageMustComeFirstAndMissingChunksStayEmpty) {
    LanguageFile f;
    f.chunk("apid", BodyWriter().text(u"a").text(u"b").bytes()).chunk("lang", header().bytes());
    auto stream = f.done();
    CResourceFile file;
    file.load(*stream);
    EXPECT_EQ(file.getLanguageTag().units(), u"");
    EXPECT_EQ(file.getApplicationId2().toStdU16String(), u"b");
    EXPECT_EQ(file.getComment().toStdU16String(), u"");
    EXPECT_EQ(file.getAuthor().toStdU16String(), u"");
    EXPECT_EQ(file.getVersion(), 0);
    EXPECT_EQ(file.getTable().getCount(), 0u);
}

// A leading RSID chunk does not take the first place from lang, unlike apid in the test before.
// load() ends with the entries of the second set alone, so a set replaces the table and does not
// add to it.
TEST(ResourceFile, TheLastSetWithDataWins) {
    LanguageFile f;
    f.chunk("RSID", BodyWriter().text(u"ignored").bytes())
        .chunk("lang", header().bytes())
        .chunk("STMP", set({u"main"}, {u"de"}, BodyWriter().u32(1).entry(0, u"first", u"1")))
        .chunk("STMP", set({u"other"}, {u"fr-FR"}, BodyWriter().u32(1).entry(0, u"second", u"2")));
    auto stream = f.done();
    CResourceFile all;
    all.load(*stream);
    EXPECT_EQ(all.getLanguageTag().units(), u"de-DE");
    EXPECT_EQ(all.getTable().getCount(), 1u);
    EXPECT_NE(all.getTable().find(vanto::String(u"second")), nullptr);

    const std::u16string main = u"MAIN";
    CResourceFile byId;
    byId.loadSets(*stream, &main, nullptr, 0);
    EXPECT_NE(byId.getTable().find(vanto::String(u"first")), nullptr);
    const CLanguageTag french(u"fr");
    CResourceFile byLanguage;
    byLanguage.loadSets(*stream, nullptr, &french, 1);
    EXPECT_NE(byLanguage.getTable().find(vanto::String(u"second")), nullptr);
    CResourceFile none;
    // Both conditions must hold for the same set. The first set matches MAIN without regard to
    // case but has the language de; the second matches fr through fr-FR but is named other.
    none.loadSets(*stream, &main, &french, 1);
    EXPECT_EQ(none.getTable().getCount(), 0u);
}

TEST(ResourceFile, LanguageTagsSplitAndMatch) {
    const CLanguageTag priv(u"x-klingon-foo");
    ASSERT_EQ(priv.getParts().size(), 2u);
    EXPECT_EQ(priv.getParts()[0], u"x-klingon");
    EXPECT_EQ(priv.getParts()[1], u"foo");
    const CLanguageTag enUS(u"en-US"), en(u"EN"), enGB(u"en-gb"), de(u"de");
    EXPECT_EQ(enUS.matchingParts(en), 1);
    struct MatchCase {
        const CLanguageTag& set;
        const CLanguageTag& wanted;
        int kind;
        bool matches;
    };
    // The direction matters: kind 4 accepts the set en for the wanted en-US but not the reverse,
    // while kind 0 accepts the set en-US for the wanted en but not en for en-GB.
    const MatchCase cases[] = {
        {enUS, en, 1, true},   {enUS, de, 1, false}, {enUS, en, 4, false}, {en, enUS, 4, true},
        {enUS, enUS, 6, true}, {en, enUS, 6, false}, {enUS, en, 0, true},  {en, enGB, 0, false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(c.set.matches(c.wanted, c.kind), c.matches)
            << c.set.getText().toStdString() << " " << c.wanted.getText().toStdString() << " "
            << c.kind;
    }
}

// Each unit c turns the hash h into h ^ ((h << 5) + (h >> 2) + c). For ab, the first unit gives
// 0x61, then 0xC20 + 0x18 + 0x62 = 0xC9A, and 0x61 ^ 0xC9A is 0xCFB.
TEST(ResourceFile, TheTableHashesGrowsAndWalksItsBuckets) {
    EXPECT_EQ(CResourceTable::hash(CResString(u"a")), 0x61u);
    EXPECT_EQ(CResourceTable::hash(CResString(u"ab")), 0xCFBu);
    EXPECT_EQ(CResourceTable::hash(CResString()), 0u);
    // The shift keeps the sign: a hash with the top bit set stays negative when shifted.
    std::uint32_t h = 0;
    // The loop also sees the terminating zero of the literal, which the check below skips. After
    // the fourth unit the hash is 0x894F19C6, so the signed shift matters from the fifth unit on.
    for (char16_t c : u"\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF\xFFFF") {
        if (c) {
            h ^= (h << 5) + static_cast<std::uint32_t>(static_cast<std::int32_t>(h) >> 2) + c;
        }
    }
    EXPECT_EQ(CResourceTable::hash(CResString(std::u16string(7, u'\xFFFF'))), h);

    CResourceTable table;
    for (int i = 0; i < 801; ++i) {
        auto entry = std::make_unique<vanto::CResourceEntry>();
        entry->key = CResString(u"key" + vanto::String::fromInt(i).toStdU16String());
        table.insert(std::move(entry));
        // The 800th insertion, with i at 799, still leaves 1000 buckets; the 801st doubles them.
        EXPECT_EQ(table.getBucketCount(), i < 800 ? 1000u : 2000u) << i;
    }
    std::set<std::u16string> walked;
    std::uint32_t lastBucket = 0;
    table.begin();
    while (table.next()) {
        const CResString key(table.getKey().toStdU16String());
        const std::uint32_t bucket = CResourceTable::hash(key) % 2000;
        EXPECT_GE(bucket, lastBucket);
        lastBucket = bucket;
        walked.insert(key.units());
    }
    EXPECT_EQ(walked.size(), 801u);
    EXPECT_NE(table.find(vanto::String(u"key0")), nullptr);
    EXPECT_NE(table.find(vanto::String(u"key800")), nullptr);
}

TEST(ResourceFile, EmptyAndAbsentTextsBothReadAsEmpty) {
    auto stream = Ref<CMemStream>::adopt(new CMemStream());
    // Three texts back to back: count 1 with just a terminator, count 0, and count 2 with the
    // units B and A. Each read must consume exactly its 6, 4 or 8 bytes for the next to start
    // correctly.
    const Bytes bytes = BodyWriter().text(u"").absent().u32(2).u32(0x00410042).bytes();
    stream->write(bytes.data(), static_cast<int>(bytes.size()));
    stream->seek(0);
    const CResString empty = CResString::read(*stream);
    const CResString absent = CResString::read(*stream);
    const CResString unterminated = CResString::read(*stream);
    EXPECT_TRUE(empty.isPresent());
    EXPECT_FALSE(absent.isPresent());
    EXPECT_EQ(empty.toString().toStdU16String(), u"");
    EXPECT_EQ(absent.toString().toStdU16String(), u"");
    EXPECT_EQ(unterminated.units(), u"B");  // the last unit is the terminator, whatever it holds
}

TEST(ResourceFile, WrongMagicIsRefused) {
    for (const char* magic : {"URESFIL", "OTHERMAG", ""}) {
        LanguageFile f(magic);
        f.chunk("lang", header().bytes());
        auto stream = f.done();
        CResourceFile file;
        EXPECT_THROW(file.readHeader(*stream), std::exception) << magic;
    }
}

TEST(ResourceFile, CountsBeyondTheFileAreErrors) {
    struct Hostile {
        const char* name;
        const char* id;
        Bytes body;
    };
    // Each body ends before the data it calls for. The second row announces 3 units, which need 6
    // bytes, and only 4 follow. In the last row 0x40000000 units would take 0x80000000 bytes,
    // beyond a signed 32-bit size.
    const Hostile cases[] = {
        {"text count", "cmnt", BodyWriter().u32(0x7FFFFFFF).bytes()},
        {"text past its chunk", "cmnt", BodyWriter().u32(3).u32(0).bytes()},
        {"dictionary count", "xdid", BodyWriter().u32(0xFFFFFFFF).bytes()},
        {"short version", "vers", Bytes{1, 2}},
        {"entry count", "STMP", set({}, {}, BodyWriter().u32(0xFFFFFFFF))},
        {"entry text count", "STMP",
         set({}, {}, BodyWriter().u32(1).u32(0).u32(0x40000000).u32(0).u32(0).u32(0))},
    };
    for (const Hostile& c : cases) {
        LanguageFile f;
        f.chunk("lang", header().bytes());
        // chunk() takes an array of five char, but the table holds plain pointers. The cast
        // restores the array type, which requires each id to be a literal of four characters.
        const char(&id)[5] = *reinterpret_cast<const char(*)[5]>(c.id);
        f.chunk(id, c.body);
        auto stream = f.done();
        CResourceFile file;
        try {
            file.load(*stream);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const CChunkFileError& e) {
            EXPECT_EQ(e.code(), CChunkFileError::kReadBeyondEnd) << c.name;
        }
    }
}

TEST(ResourceFile, DamagedFilesGiveErrorsAndNeverCrash) {
    LanguageFile f;
    f.chunk("lang", header().bytes())
        .chunk("xdid", BodyWriter().u32(1).text(u"ZUB_LANG_AUTHOR").text(u"me").bytes())
        .chunk("STMP", set({u"id"}, {u"de"},
                           BodyWriter().u32(2).entry(0, u"a", u"b").entry(0, u"c", u"d")));
    const Bytes good = f.done()->bytes();
    std::mt19937 random(7);
    int errors = 0;
    for (int round = 0; round < 2000; ++round) {
        Bytes damaged = good;
        if (round % 3 == 0) {
            damaged.resize(random() % good.size());
        }
        for (int flips = 0; flips < 2; ++flips) {
            // An empty file has no byte to change, and the modulo would divide by zero.
            if (!damaged.empty()) {
                damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
            }
        }
        auto stream = Ref<CMemStream>::adopt(new CMemStream(damaged));
        CResourceFile file;
        try {
            file.load(*stream);
        } catch (const std::exception&) {
            ++errors;
        }
    }
    // A new byte may equal the old one or fall inside a text, so single rounds can load without an
    // error; only the total is checked.
    EXPECT_GT(errors, 0);
}

TEST(ResourceFile, AFileOnDiskLoadsThroughItsPath) {
    LanguageFile f;
    f.chunk("lang", header().bytes())
        .chunk("STMP", set({}, {}, BodyWriter().u32(1).entry(0, u"key", u"text")));
    vanto::test::CTempFolder folder;
    const auto path = folder / "de.zublang";
    vanto::test::writeFileBytes(path, f.done()->bytes());
    CResourceFile file;
    file.load(vanto::String::fromUTF8(path.string().c_str()));
    EXPECT_EQ(file.getLanguageTag().units(), u"de-DE");
    file.getTable().begin();
    ASSERT_TRUE(file.getTable().next());
    EXPECT_EQ(file.getTable().getText().toStdU16String(), u"text");
    EXPECT_EQ(file.getTable().getAlternativeText().toStdU16String(), u"alt-text");
    EXPECT_FALSE(file.getTable().next());
    EXPECT_ANY_THROW(file.load(vanto::String::fromUTF8((folder / "missing").string().c_str())));
}

}  // namespace
