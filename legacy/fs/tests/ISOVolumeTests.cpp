// Volumes opened from images made by the outside tools, hostile images, new volumes and their
// build into an image the outside tools read back.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "legacy/fs/ISODirectory.h"
#include "legacy/fs/ISOFilesystem.h"
#include "legacy/fs/ISONameConverters.h"
#include "legacy/fs/ISOVolume.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/Component.h"
#include "vorx/FileSystem.h"
#include "vorx/tests/TestObjects.h"

namespace {

namespace stdfs = std::filesystem;
using vorx::Ref;

using namespace tooltest;

// The engine is declared before the file system because members are initialised in order and
// destroyed in reverse: the constructor of fs already needs the engine pointer, and fs must be
// gone before the engine is released. Each adopt takes over the reference a create call or new
// returns, without adding another.
struct Fixture {
    Ref<vorx::IManager> engine = Ref<vorx::IManager>::adopt(vorx::createManager());
    Ref<CISOFilesystem> fs;
    explicit Fixture(int32_t flags)
        : fs(Ref<CISOFilesystem>::adopt(new CISOFilesystem(engine.get(), flags))) {}
};

std::string text(vorx::IString* s) {
    return s ? s->GetText() : "<none>";
}

// Names of a directory's children read from the medium, directories with a trailing "/".
std::set<std::string> list(vorx::IDirectory* dir) {
    // A set makes the comparison independent of the order on the medium. It also means that two
    // children with the same name would count once in the size checks below.
    std::set<std::string> names;
    dir->Load(3);
    auto e = Ref<vorx::IEnum>::adopt(dir->Enumerate(vorx::kEnumAll));
    while (e && e->HasMore()) {
        // Next hands over a reference along with the pointer, so each node is adopted and released
        // at the end of its turn.
        auto node = Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(e->Next(vorx::kIdNode)));
        auto name = Ref<vorx::IString>::adopt(node->GetName());
        // Whether a node is a directory is decided by the interface it answers, not by its name or
        // a flag.
        const bool isDir =
            static_cast<bool>(vorx::query<vorx::IDirectory>(node.get(), vorx::kIdDirectory));
        names.insert(text(name.get()) + (isDir ? "/" : ""));
    }
    return names;
}

// Finds a direct subdirectory by its exact, case-sensitive name and gives null when there is none.
// It does not load the directory, so the caller has to list it first. The pointer returned carries
// a reference that the caller must adopt.
vorx::IDirectory* child(vorx::IDirectory* dir, const std::string& name) {
    auto e = Ref<vorx::IEnum>::adopt(dir->Enumerate(vorx::kEnumDirectories));
    while (e && e->HasMore()) {
        auto d = Ref<vorx::IDirectory>::adopt(
            static_cast<vorx::IDirectory*>(e->Next(vorx::kIdDirectory)));
        auto n = Ref<vorx::IString>::adopt(d->GetName());
        if (text(n.get()) == name) {
            // detach gives up the reference without releasing it; otherwise d would release the
            // directory on return and the caller would adopt a dead reference.
            return d.detach();
        }
    }
    return nullptr;
}

// Each case runs a tool on the same source tree and opens the result with its own flags. Bit 0x8
// selects the Joliet names: the image made with -J shows "Docs/" under 0x9 but "DOCS/" under 0x1,
// although both name trees are on it.
TEST(ISOOpenImageTest, ListsTheTreesOfImagesMadeByTheOutsideTools) {
    TempDir tmp;
    writeFile(tmp.path / "src/readme.txt", "hello");
    writeFile(tmp.path / "src/Docs/Guide.txt", std::string(5000, 'g'));
    writeFile(tmp.path / "src/Docs/deep/x.bin", "x");
    struct Case {
        const char* name;
        std::string tool;  // the command up to its output option
        const char* image;
        int32_t flags;
        std::set<std::string> root;
        std::string label;
    };
    const std::string src = quote(tmp.path / "src");
    const Case cases[] = {
        {"plain", "genisoimage -V DISCNAME", "plain.iso", 0x1, {"README.TXT", "DOCS/"}, "DISCNAME"},
        {"joliet",
         "genisoimage -J -V MyDisc",
         "joliet.iso",
         0x9,
         {"readme.txt", "Docs/"},
         "MyDisc"},
        {"joliet read as ISO",
         "genisoimage -J -V MyDisc",
         "joliet2.iso",
         0x1,
         {"README.TXT", "DOCS/"},
         "MyDisc"},
        {"xorriso", "xorriso -as mkisofs -V XO", "xo.iso", 0x1, {"README.TXT", "DOCS/"}, "XO"},
    };
    for (const Case& c : cases) {
        const std::string iso = (tmp.path / c.image).string();
        // The tool must succeed before anything is opened, or a missing tool would look like a
        // reader that refuses the image.
        ASSERT_EQ(run(c.tool + " -o " + quote(iso) + " " + src), 0) << c.name;
        Fixture f(c.flags);
        auto stream = Ref<vorx::IReadStream>::adopt(vorx::createFileReadStream(iso));
        ASSERT_TRUE(stream) << c.name;
        auto volume = Ref<vorx::IVolume>::adopt(f.fs->OpenVolume(stream.get(), nullptr));
        ASSERT_TRUE(volume) << c.name;
        EXPECT_TRUE(volume->IsBuilt()) << c.name;
        auto label = Ref<vorx::IString>::adopt(volume->GetLabel());
        EXPECT_EQ(text(label.get()), c.label) << c.name;
        auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        ASSERT_TRUE(root) << c.name;
        EXPECT_EQ(list(root.get()), c.root) << c.name;
        // The name searched for must follow the flags, because child compares case and the ISO
        // tree holds only upper-case names.
        auto docs =
            Ref<vorx::IDirectory>::adopt(child(root.get(), c.flags & 0x8 ? "Docs" : "DOCS"));
        ASSERT_TRUE(docs) << c.name;
        // The two entries are Guide.txt and the directory deep; only the count is compared, so the
        // case of the names does not matter here.
        EXPECT_EQ(list(docs.get()).size(), 2u) << c.name;
        // An opened volume refuses changes.
        auto name = Ref<vorx::IString>::adopt(f.engine->CreateStringA("X", -1));
        EXPECT_FALSE(volume->SetLabel(name.get())) << c.name;
    }
}

TEST(ISOOpenImageTest, OpensTheSecondSessionOfAMultisessionImage) {
    TempDir tmp;
    writeFile(tmp.path / "one/first.txt", "1");
    writeFile(tmp.path / "two/second.txt", "2");
    const std::string first = (tmp.path / "first.iso").string();
    ASSERT_EQ(run("genisoimage -o " + quote(first) + " " + quote(tmp.path / "one")), 0);
    // isoinfo prints a line such as "Volume size is: 180" and sed leaves just the number. If the
    // line is missing, strtol gives 0 and the check below stops the test.
    const std::string msinfo =
        capture("isoinfo -d -i " + quote(first) + " | sed -n 's/^Volume size is: //p'");
    const long firstSize = std::strtol(msinfo.c_str(), nullptr, 10);
    ASSERT_GT(firstSize, 0);
    // The second session starts after the first (with the usual lead-out gap of 150 sectors).
    const long start = firstSize + 150;
    const std::string second = (tmp.path / "second.iso").string();
    // With -C and -M the tool numbers sectors from the start of the disc and merges the first tree
    // into the new one, yet second.iso holds the new session alone. Its first sector is therefore
    // sector "start" of the disc, and a reader has to subtract that from the recorded positions.
    ASSERT_EQ(run("genisoimage -C 0," + std::to_string(start) + " -M " + quote(first) + " -o " +
                  quote(second) + " " + quote(tmp.path / "two")),
              0);
    Fixture f(0x1);
    auto stream = Ref<vorx::IReadStream>::adopt(vorx::createFileReadStream(second));
    ASSERT_TRUE(stream);
    // The session carries the start sector along with the stream, which lets the volume turn disc
    // positions into stream positions.
    auto session = Ref<vorx::ISession>::adopt(vorx::createSession(stream.get(), start, true));
    auto volume = Ref<vorx::IVolume>::adopt(f.fs->OpenSessionVolume(session.get(), nullptr));
    ASSERT_TRUE(volume);
    auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    // Both files are listed because the merged directory lies in the new session. The data of
    // first.txt is not in this stream, so the test reads names only.
    EXPECT_EQ(list(root.get()), (std::set<std::string>{"FIRST.TXT", "SECOND.TXT"}));
    // The same stream seen as starting at sector 0 points its tables before the stream's start
    // for the first session's entries: opening still succeeds or fails cleanly.
    auto unrecorded = Ref<vorx::ISession>::adopt(vorx::createSession(stream.get(), start, false));
    // The last argument of createSession decides which call is accepted: a session made with true
    // can be opened but takes no new volume, and one made with false is the other way round.
    EXPECT_FALSE(f.fs->OpenSessionVolume(unrecorded.get(), nullptr));
    EXPECT_FALSE(f.fs->CreateSessionVolume(session.get(), nullptr));
    auto fresh = Ref<vorx::IVolume>::adopt(f.fs->CreateSessionVolume(unrecorded.get(), nullptr));
    ASSERT_TRUE(fresh);
    // The new volume has to take its start from the session it was created for, not from sector 0.
    EXPECT_TRUE(fresh->StartsAtSession(unrecorded.get()));
}

// Builds an image of 21 sectors, 43008 bytes, that has just enough fields set to open. Of the
// fields stored in both byte orders only the little-endian half is filled. Sector 20 stays zero,
// so the root directory has no records and lists as empty. The tests below spoil single bytes of
// this image by their offsets, so moving a field means changing them too.
std::vector<unsigned char> minimalImage() {
    // System area, primary at 16, terminator at 17, path tables at 18/19, root at 20.
    std::vector<unsigned char> d(21 * 2048, 0);
    unsigned char* p = d.data() + 16 * 2048;
    p[0] = 1;
    std::memcpy(p + 1, "CD001", 5);
    p[6] = 1;
    // One record for the root takes 10 bytes: 8 fixed bytes, a one-byte name and a padding byte.
    p[132] = 10;  // path table size
    p[140] = 18;  // type L
    // The big-endian position fills bytes 148 to 151, so its lowest byte comes last.
    p[151] = 19;  // type M (big-endian)
    unsigned char* root = p + 156;
    // A record has 33 fixed bytes before its identifier, and the root's identifier is a single
    // zero byte, which makes 34.
    root[0] = 34;
    root[2] = 20;
    // This is the second byte of a little-endian length: 8 * 256 = 2048, one sector.
    root[11] = 8;  // 2048 bytes
    // Bit 2 of the record flags marks a directory.
    root[25] = 2;
    root[32] = 1;
    unsigned char* t = d.data() + 17 * 2048;
    t[0] = 255;
    std::memcpy(t + 1, "CD001", 5);
    for (int table : {18, 19}) {
        unsigned char* r = d.data() + table * 2048;
        r[0] = 1;
        // Both tables hold the same root record with extent 20 and parent 1. Table 18 stores the
        // numbers with the low byte first, table 19 with the low byte last, hence the different
        // offsets.
        if (table == 18) {
            r[2] = 20;
            r[6] = 1;
        } else {
            r[5] = 20;
            r[7] = 1;
        }
    }
    return d;
}

// Names of directory records read from a medium: the version goes, and so does the dot of a
// Joliet file name before it (other makers write "NAME.;1" for a name without extension; our
// own names that end in a dot carry a second one). Folder names stay as they are.
TEST(ISOOpenImageTest, NamesOfJolietRecordsDropTheDotBeforeTheVersion) {
    Fixture f(0x9);
    // The empty volume serves only to reach MakeNodeName, which gets its record from the test and
    // not from a medium.
    auto volume = Ref<vorx::IVolume>::adopt(f.fs->CreateVolume(nullptr));
    auto* iso = dynamic_cast<CISOVolume*>(volume.get());
    ASSERT_NE(iso, nullptr);
    struct Case {
        std::u16string identifier;
        bool directory;
        std::u16string name;
    };
    // "name..;1" loses the version and one dot, which leaves "name.". The identifier ".;1" keeps
    // its dot, since nothing would remain without it, and a backslash is an ordinary character
    // here.
    const Case cases[] = {
        {u"limits;1", false, u"limits"},
        {u"limits.;1", false, u"limits"},
        {u"name..;1", false, u"name."},
        {u"a.txt;1", false, u"a.txt"},
        {u"d\\e.txt;1", false, u"d\\e.txt"},
        {u"dir.", true, u"dir."},
        {u".;1", false, u"."},
        {u"plain", false, u"plain"},
    };
    for (const Case& c : cases) {
        // A record is 33 bytes plus two for each character: "a.txt;1" has 7 characters, so its
        // identifier takes 14 bytes and the record 47. Both lengths must fit in one byte.
        std::vector<uint8_t> record(33 + c.identifier.size() * 2, 0);
        record[0] = static_cast<uint8_t>(record.size());
        record[25] = c.directory ? 0x02 : 0;
        record[32] = static_cast<uint8_t>(c.identifier.size() * 2);
        for (size_t i = 0; i < c.identifier.size(); ++i) {
            // Joliet identifiers are stored with the high byte first, whatever the byte order of
            // the machine.
            record[33 + 2 * i] = static_cast<uint8_t>(c.identifier[i] >> 8);
            record[34 + 2 * i] = static_cast<uint8_t>(c.identifier[i] & 0xFF);
        }
        auto name = Ref<vorx::IString>::adopt(iso->MakeNodeName(record.data(), true, false));
        ASSERT_TRUE(name);
        EXPECT_EQ(std::u16string(name->GetWideText()), c.name) << text(name.get());
    }
}

// Each case spoils a fresh minimal image in one way and states whether a volume may still come out
// of it. A bad path table or descriptor refuses the image, while a bad root extent does not, so
// directory reading has to cope with that one itself.
TEST(ISOOpenImageTest, RefusesHostileImagesCleanly) {
    struct Case {
        const char* name;
        void (*spoil)(std::vector<unsigned char>&);
        int64_t startSector;
        bool opens;
    };
    // 32767 bytes end inside the system area, and 32768 end where the primary descriptor should
    // begin. Setting byte 141 to 0x7F moves the type L table to sector 127 * 256 + 18 = 32530, far
    // past the 21 sectors present.
    const Case cases[] = {
        {"well formed", [](std::vector<unsigned char>&) {}, 0, true},
        {"too small", [](std::vector<unsigned char>& d) { d.resize(32767); }, 0, false},
        {"exactly the system area", [](std::vector<unsigned char>& d) { d.resize(32768); }, 0,
         false},
        {"path table size of 4 GiB",
         [](std::vector<unsigned char>& d) { std::memset(d.data() + 16 * 2048 + 132, 0xFF, 4); }, 0,
         false},
        {"path table past the end",
         [](std::vector<unsigned char>& d) { d[16 * 2048 + 141] = 0x7F; }, 0, false},
        {"path table before the session start", [](std::vector<unsigned char>&) {}, 19, false},
        {"no primary descriptor", [](std::vector<unsigned char>& d) { d[16 * 2048] = 2; }, 0,
         false},
        {"root extent past the end",
         [](std::vector<unsigned char>& d) { d[16 * 2048 + 156 + 5] = 0x7F; }, 0, true},
    };
    for (const Case& c : cases) {
        auto data = minimalImage();
        c.spoil(data);
        Fixture f(0x1);
        auto stream = vorxtest::Bytes(data);
        Ref<vorx::IVolume> volume;
        // A start sector other than 0 has to be passed to OpenOnStream. With 19 the unspoiled
        // image fails, because its path table at sector 18 lies before the start.
        if (c.startSector == 0) {
            volume = Ref<vorx::IVolume>::adopt(f.fs->OpenVolume(stream.get(), nullptr));
        } else {
            volume =
                Ref<vorx::IVolume>::adopt(f.fs->OpenOnStream(stream.get(), c.startSector, nullptr));
        }
        EXPECT_EQ(static_cast<bool>(volume), c.opens) << c.name;
        if (volume) {
            auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
            list(root.get());  // reading the tree of a bad image must not crash
        }
    }
}

TEST(ISONewVolumeTest, AnswersItsInterfacesByFlags) {
    struct Case {
        int32_t flags;
        bool xa;
        bool udf;
    };
    // Against the plain 0x1, bit 0x20 adds the XA interface and bit 0x80 the UDF one; the ISO
    // interface is answered in each case.
    const Case cases[] = {{0x1, false, false}, {0x21, true, false}, {0x81, false, true}};
    for (const Case& c : cases) {
        Fixture f(c.flags);
        auto volume = Ref<vorx::IVolume>::adopt(f.fs->CreateVolume(nullptr));
        void* out = nullptr;
        EXPECT_EQ(volume->QueryInterface(vorx::kIdXAVolume, &out), c.xa) << c.flags;
        if (out)
            static_cast<vorx::IInterface*>(out)->Release();
        // A refused query is relied on to set out to null: for flags 0x21 it still holds the XA
        // pointer released just above.
        EXPECT_EQ(volume->QueryInterface(vorx::kIdUDFVolume, &out), c.udf) << c.flags;
        if (out)
            static_cast<vorx::IInterface*>(out)->Release();
        ASSERT_TRUE(volume->QueryInterface(vorx::kIdISOVolume, &out));
        static_cast<vorx::IInterface*>(out)->Release();
    }
}

// Gets the class object behind the interface by asking for the class's own id. The reference is
// released at once, so the result is borrowed and valid only while the caller keeps v.
CISOVolume* volumeObject(vorx::IVolume* v) {
    void* out = nullptr;
    EXPECT_TRUE(v->QueryInterface(CISOVolume::kIdVolumeObject, &out));
    auto* volume = static_cast<CISOVolume*>(out);
    volume->Release();
    return volume;
}

TEST(ISONewVolumeTest, MakesItsDescriptors) {
    Fixture f(0x1);
    auto v = Ref<vorx::IVolume>::adopt(f.fs->CreateVolume(nullptr));
    CISOVolume* volume = volumeObject(v.get());
    auto label = Ref<vorx::IString>::adopt(v->GetLabel());
    EXPECT_STREQ(label->GetText(), "");
    const uint8_t* p = volume->primaryDescriptor();
    // The block size 2048 is 0x0800, stored as 0, 8 with the low byte first and again as 8, 0 with
    // the high byte first.
    EXPECT_EQ(std::vector<uint8_t>(p + 128, p + 132), (std::vector<uint8_t>{0, 8, 8, 0}));
    EXPECT_EQ(p[881], 1);
    EXPECT_EQ(p[0], 1);
    // The text has 23 characters; comparing 24 bytes includes the zero that follows it in the
    // field.
    EXPECT_EQ(std::memcmp(volume->bootRecord() + 7, "EL TORITO SPECIFICATION", 24), 0);
    struct Case {
        int32_t flags;
        const char* nsr;
    };
    // Only 0x200 gives NSR03 here; the other values, even 0x1 without any of those bits, give
    // NSR02.
    for (const Case& c :
         {Case{0x200, "NSR03"}, Case{0x100, "NSR02"}, Case{0x180, "NSR02"}, Case{0x1, "NSR02"}}) {
        volume->SetFlags(c.flags);
        volume->RefreshUdfRecognitionArea();
        // The identifier follows the type byte of the second 2048-byte sector, hence offset 2048 +
        // 1.
        EXPECT_EQ(std::memcmp(volume->udfRecognitionArea() + 2049, c.nsr, 5), 0) << c.flags;
    }
}

TEST(ISONewVolumeTest, ChoosesTheNamingFactoryAndEstimatesTheEmptySize) {
    struct Case {
        int32_t flags;
        bool restrictedJoliet;
        bool level2;
    };
    for (const Case& c :
         {Case{0x1A, true, false}, Case{0x6, false, true}, Case{0x0, false, false}}) {
        Fixture f(c.flags);
        auto v = Ref<vorx::IVolume>::adopt(f.fs->CreateVolume(nullptr));
        auto factory = Ref<vorx::INameConverterFactory>::adopt(v->GetNameConverterFactory());
        auto* asRestricted =
            dynamic_cast<CISOFilesystem::CISOJolietRestrictedNameConverterFactory*>(factory.get());
        auto* asLevel2 =
            dynamic_cast<CISOFilesystem::CISOLevel2NameConverterFactory*>(factory.get());
        auto* asLevel1 =
            dynamic_cast<CISOFilesystem::CISOLevel1NameConverterFactory*>(factory.get());
        // All three casts look at the same object and exactly one may succeed. Deriving one of
        // these factory classes from another would therefore break the test.
        EXPECT_EQ(asRestricted != nullptr, c.restrictedJoliet) << c.flags;
        EXPECT_EQ(asLevel2 != nullptr, c.level2) << c.flags;
        EXPECT_EQ(asLevel1 != nullptr, !c.restrictedJoliet && !c.level2) << c.flags;
    }
    Fixture f(0x1);
    auto v = Ref<vorx::IVolume>::adopt(f.fs->CreateVolume(nullptr));
    // An empty volume is estimated at 36 sectors plus the 32768 bytes of the system area, 106496
    // bytes or 52 sectors together.
    EXPECT_EQ(v->EstimateSize(0, 0), 36u * 2048 + 32768);
}

TEST(ISONewVolumeTest, ImageBeforeBuildAndBootEntryWithoutImageFailCleanly) {
    Fixture f(0x1);
    auto v = Ref<vorx::IVolume>::adopt(f.fs->CreateVolume(nullptr));
    EXPECT_EQ(v->GetImageStream(), nullptr);
    auto iso = vorx::query<vorx::IISOVolume>(v.get(), vorx::kIdISOVolume);
    auto info = Ref<vorx::IString>::adopt(f.engine->CreateStringA("boot", -1));  // any object
    ASSERT_TRUE(iso->SetBootImageInformation(info.get()));
    // A boot entry was announced but no boot image given, so the build has to fail and must leave
    // no half-made image behind.
    EXPECT_FALSE(v->Build(0));
    EXPECT_FALSE(v->IsBuilt());
    EXPECT_EQ(v->GetImageStream(), nullptr);
    // Without flags there is no tree to build.
    Fixture none(0);
    auto empty = Ref<vorx::IVolume>::adopt(none.fs->CreateVolume(nullptr));
    EXPECT_FALSE(empty->Build(0));
}

TEST(ISONewVolumeTest, KeepsFixedFilesInSectorOrder) {
    Fixture f(0x1);
    auto v = Ref<vorx::IVolume>::adopt(f.fs->CreateVolume(nullptr));
    auto iso = vorx::query<vorx::IISOVolume>(v.get(), vorx::kIdISOVolume);
    std::vector<Ref<vorx::IFile>> files;
    // B and C share sector 300 and are added around A, so the expected order "ABC" needs sorting
    // by sector while equal sectors keep the order in which they were added.
    for (auto [name, sector] : {std::pair{"B", 300}, std::pair{"A", 100}, std::pair{"C", 300}}) {
        auto n = Ref<vorx::IString>::adopt(f.engine->CreateStringA(name, -1));
        auto s = Ref<vorx::IReadStream>::adopt(f.engine->CreatePaddingStream(10, nullptr));
        files.push_back(Ref<vorx::IFile>::adopt(iso->AddFixedFile(n.get(), sector, s.get())));
    }
    std::string order;
    auto e = Ref<vorx::IEnum>::adopt(iso->EnumFixedFiles());
    while (e->HasMore()) {
        auto file = Ref<vorx::IFile>::adopt(static_cast<vorx::IFile*>(e->Next(vorx::kIdFile)));
        auto n = Ref<vorx::IString>::adopt(file->GetName());
        order += n->GetText();
    }
    EXPECT_EQ(order, "ABC");
    // Each file of 10 bytes occupies a whole sector, so three of them count 6144 bytes and
    // removing B leaves 4096.
    EXPECT_EQ(volumeObject(v.get())->fileBytes(), 3 * 2048);
    EXPECT_TRUE(iso->RemoveFixedFile(files[0].get()));
    EXPECT_EQ(volumeObject(v.get())->fileBytes(), 2 * 2048);
}

TEST(ISOBuildTest, BuildsAnImageTheOutsideToolsRead) {
    struct Case {
        int32_t flags;
        const char* listing;
    };
    for (const Case& c : {Case{0x1, "README.TXT;1"}, Case{0x9, "readme.txt"}}) {
        TempDir tmp;
        Fixture f(c.flags);
        auto v = Ref<vorx::IVolume>::adopt(f.fs->CreateVolume(nullptr));
        auto label = Ref<vorx::IString>::adopt(f.engine->CreateStringA("TESTDISC", -1));
        ASSERT_TRUE(v->SetLabel(label.get()));
        auto root = Ref<vorx::IDirectory>::adopt(v->GetRootDirectory());
        const std::string content = "hello from the builder";
        auto data = Ref<vorx::IReadStream>::adopt(
            f.engine->CreateMemoryStream(content.data(), content.size(), nullptr));
        auto name = Ref<vorx::IString>::adopt(f.engine->CreateStringA("readme.txt", -1));
        // The returned reference is dropped at once; the directory keeps the file alive until the
        // build.
        Ref<vorx::IFile>::adopt(root->AddFile(name.get(), data.get()));
        auto sub = Ref<vorx::IString>::adopt(f.engine->CreateStringA("Sub", -1));
        auto dir = Ref<vorx::IDirectory>::adopt(root->AddDirectory(sub.get()));
        auto big = Ref<vorx::IReadStream>::adopt(f.engine->CreatePaddingStream(5000, nullptr));
        auto bigName = Ref<vorx::IString>::adopt(f.engine->CreateStringA("zeros.bin", -1));
        Ref<vorx::IFile>::adopt(dir->AddFile(bigName.get(), big.get()));
        ASSERT_TRUE(v->Build(0)) << c.flags;
        // A second call on a built volume succeeds, so callers need not check IsBuilt first.
        EXPECT_TRUE(v->Build(0));  // built already
        auto image = Ref<vorx::IReadStream>::adopt(v->GetImageStream());
        ASSERT_TRUE(image);
        std::vector<char> bytes(image->GetSize());
        ASSERT_TRUE(image->ReadExact(bytes.data(), static_cast<uint32_t>(bytes.size())));
        writeFile(tmp.path / "built.iso", bytes);
        const std::string path = quote(tmp.path / "built.iso");
        const std::string pvd = capture("isoinfo -d -i " + path);
        EXPECT_NE(pvd.find("Volume id: TESTDISC"), std::string::npos) << pvd;
        const std::string files =
            capture(std::string("isoinfo -f ") + ((c.flags & 8) ? "-J " : "") + "-i " + path);
        EXPECT_NE(files.find(c.listing), std::string::npos) << files;
        // isoinfo -x writes the file's data to its output, so this compares the content itself and
        // not just the directory entry.
        EXPECT_EQ(capture("isoinfo " +
                          std::string((c.flags & 8) ? "-J -x " + quote("/readme.txt;1")
                                                    : "-x " + quote("/README.TXT;1")) +
                          " -i " + path),
                  content);
        EXPECT_EQ(run("xorriso -indev " + path + " -find / -exec report_damage --"), 0);
        // The image opens again with our own reader.
        auto reopened = Ref<vorx::IVolume>::adopt(f.fs->OpenVolume(image.get(), nullptr));
        ASSERT_TRUE(reopened);
        auto rroot = Ref<vorx::IDirectory>::adopt(reopened->GetRootDirectory());
        // The root shows readme.txt and Sub; zeros.bin lies one level deeper.
        EXPECT_EQ(list(rroot.get()).size(), 2u);
        // The reader's objects go before the volume and the stream they read from, and all of them
        // before Reset discards the built image.
        rroot.reset();
        reopened.reset();
        image.reset();
        EXPECT_TRUE(v->Reset());
        EXPECT_FALSE(v->IsBuilt());
        EXPECT_EQ(v->GetImageStream(), nullptr);
    }
}

}  // namespace
