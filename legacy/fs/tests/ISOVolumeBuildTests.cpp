// The build of new volumes: the image's life apart from the volume, El Torito boot images,
// the placement of file data and DVD-Video folders, and volumes that continue earlier sessions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/discaccess/DVDVideoFolderLayout.h"
#include "kelvad/engine/EngineServices.h"
#include "legacy/fs/ISODirectory.h"
#include "legacy/fs/ISOFilesystem.h"
#include "legacy/fs/ISONode.h"
#include "legacy/fs/ISOVolume.h"
#include "legacy/fs/SessionDescription.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/BootImage.h"
#include "vorx/Component.h"
#include "vorx/FileSystem.h"
#include "vorx/Objects.h"

namespace {

namespace stdfs = std::filesystem;
using vorx::Ref;

using namespace tooltest;

// Rewinds first, so it can be called again on the same image. The length goes through a 32-bit
// count, which limits it to images below 4 GiB.
std::vector<char> readAll(vorx::IReadStream* image) {
    std::vector<char> bytes(image->GetSize());
    EXPECT_TRUE(image->Rewind());
    EXPECT_TRUE(image->ReadExact(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
}

CISOVolume* volumeObject(vorx::IVolume* v) {
    void* out = nullptr;
    EXPECT_TRUE(v->QueryInterface(CISOVolume::kIdVolumeObject, &out));
    auto* volume = static_cast<CISOVolume*>(out);
    // The reference from the query is given back at once. The returned pointer is borrowed and
    // lasts only as long as someone else holds the volume.
    volume->Release();
    return volume;
}

// A file system, a new volume of it and helpers to fill its tree.
struct Disc {
    // The file system needs the engine and the volume needs the file system, so the declaration
    // order is also the order of construction; they are released in reverse.
    Ref<vorx::IManager> engine = Ref<vorx::IManager>::adopt(vorx::createManager());
    Ref<CISOFilesystem> fs;
    Ref<vorx::IVolume> volume;

    explicit Disc(int32_t flags, vorx::IMessageSink* feedback = nullptr)
        : fs(Ref<CISOFilesystem>::adopt(new CISOFilesystem(engine.get(), flags))),
          volume(Ref<vorx::IVolume>::adopt(fs->CreateVolume(feedback))) {}

    Ref<vorx::IString> name(const std::string& s) {
        return Ref<vorx::IString>::adopt(engine->CreateStringA(s.c_str(), -1));
    }
    Ref<vorx::IDirectory> root() {
        return Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    }
    Ref<vorx::IDirectory> dir(vorx::IDirectory* parent, const std::string& n) {
        return Ref<vorx::IDirectory>::adopt(parent->AddDirectory(name(n).get()));
    }
    Ref<vorx::IFile> file(vorx::IDirectory* parent, const std::string& n,
                          const std::string& content) {
        // The stream owns its copy, so that it outlives the disc.
        void* block = std::malloc(content.size() + 1);
        std::memcpy(block, content.data(), content.size());
        auto data = Ref<vorx::IReadStream>::adopt(
            engine->CreateBufferStream(block, content.size(), &std::free));
        return Ref<vorx::IFile>::adopt(parent->AddFile(name(n).get(), data.get()));
    }
    Ref<vorx::IFile> zeros(vorx::IDirectory* parent, const std::string& n, uint64_t size) {
        // The content is generated rather than stored, so a large file costs no memory here; a
        // size of 0 makes an empty file.
        auto data = Ref<vorx::IReadStream>::adopt(engine->CreatePaddingStream(size, nullptr));
        return Ref<vorx::IFile>::adopt(parent->AddFile(name(n).get(), data.get()));
    }
    Ref<vorx::IISOVolume> iso() {
        return vorx::query<vorx::IISOVolume>(volume.get(), vorx::kIdISOVolume);
    }
    CISOVolume* object() { return volumeObject(volume.get()); }
    Ref<vorx::IReadStream> image() {
        return Ref<vorx::IReadStream>::adopt(volume->GetImageStream());
    }
};

// A small tree with nested directories, so that directory bytes read their parents' tables.
void fillTree(Disc& d) {
    auto root = d.root();
    d.file(root.get(), "readme.txt", "the root's file");
    auto a = d.dir(root.get(), "Alpha");
    // 3000 bytes run into a second sector, so the image also holds a sector that is only partly
    // filled.
    d.file(a.get(), "one.txt", std::string(3000, '1'));
    auto b = d.dir(a.get(), "Beta");
    d.file(b.get(), "two.txt", "two");
    auto c = d.dir(root.get(), "Gamma");
    d.zeros(c.get(), "empty.bin", 0);
}

TEST(ISOBuildImageLifeTest, ImageStaysReadableAfterResetReleaseAndRebuild) {
    enum class Way { Reset, ReleaseVolume, Detach, RebuildWithOtherLabel };
    struct Case {
        const char* name;
        int32_t flags;
        Way way;
    };
    const Case cases[] = {
        {"reset, ISO", 0x1, Way::Reset},
        {"reset, Joliet", 0x9, Way::Reset},
        {"reset, CD-XA", 0x21, Way::Reset},
        {"volume released, Joliet", 0x9, Way::ReleaseVolume},
        {"volume released, CD-XA", 0x21, Way::ReleaseVolume},
        {"detached without holder", 0x9, Way::Detach},
        {"rebuilt with another label", 0x9, Way::RebuildWithOtherLabel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = std::make_unique<Disc>(c.flags);
        ASSERT_TRUE(d->volume->SetLabel(d->name("FIRST").get()));
        fillTree(*d);
        ASSERT_TRUE(d->volume->Build(0));
        // The reference bytes come from a first build. Comparing them with a second build also
        // requires that two builds of the same tree give the same bytes, recorded dates included.
        const std::vector<char> before = readAll(d->image().get());
        ASSERT_TRUE(d->volume->Reset());

        // The same tree again; this image is not read before the volume lets go of it.
        ASSERT_TRUE(d->volume->Build(0));
        Ref<vorx::IReadStream> image = d->image();
        ASSERT_TRUE(image);
        std::vector<char> other;
        switch (c.way) {
            case Way::Reset:
                // The image stream is still held here, so the volume has to leave it what it needs
                // when it drops its own tables.
                ASSERT_TRUE(d->volume->Reset());
                break;
            case Way::ReleaseVolume:
                d.reset();
                // Takes the volume, the file system and the disc's own engine reference away; the
                // image stream is what remains.
                break;
            case Way::Detach:
                // No holder is passed, so the image has to go on without one.
                ASSERT_TRUE(d->object()->DetachImage(nullptr));
                break;
            case Way::RebuildWithOtherLabel: {
                // The reset comes before the new label and the added file, so both belong to the
                // second build. The first image must not pick up either of them.
                ASSERT_TRUE(d->volume->Reset());
                ASSERT_TRUE(d->volume->SetLabel(d->name("SECOND").get()));
                d->file(d->root().get(), "added.txt", "added after the first image");
                ASSERT_TRUE(d->volume->Build(0));
                other = readAll(d->image().get());
                break;
            }
        }
        EXPECT_TRUE(readAll(image.get()) == before);
        if (c.way == Way::RebuildWithOtherLabel) {
            ASSERT_EQ(other.size() % 2048, 0u);
            // The label field starts at byte 40 of the primary volume descriptor in sector 16. It
            // shows that the rebuild really differs, so the equality above is not an accident of
            // two equal images.
            const std::string label(other.data() + 16 * 2048 + 40, 6);
            EXPECT_EQ(label, "SECOND");
            EXPECT_FALSE(other == before);
        }
    }
}

// The directories' records are let go once they were written; every later pass over the image
// (read again whole, read in sector steps, read after the volume let go of its tables) gives the
// bytes of the first.
TEST(ISOBuildImageLifeTest, EveryPassOverTheImageGivesTheBytesOfTheFirst) {
    for (const int32_t flags : {0x1, 0x9, 0x21}) {
        SCOPED_TRACE(flags);
        Disc d(flags);
        fillTree(d);
        ASSERT_TRUE(d.volume->Build(0));
        Ref<vorx::IReadStream> image = d.image();
        ASSERT_TRUE(image);
        // The first pass is the one that may use up the directories' records; the passes after it
        // are compared with this copy.
        const std::vector<char> first = readAll(image.get());
        EXPECT_TRUE(readAll(image.get()) == first);
        ASSERT_TRUE(image->Rewind());
        std::vector<char> stepped(first.size());
        for (size_t at = 0; at < stepped.size(); at += 2048) {
            // The last step is cut to what is left, should the image not end on a step boundary.
            const auto step = static_cast<uint32_t>(std::min<size_t>(2048, stepped.size() - at));
            ASSERT_TRUE(image->ReadExact(stepped.data() + at, step)) << at;
        }
        EXPECT_TRUE(stepped == first);
        // With the reset the volume lets go of its tables, and the image is read whole once more
        // from the start.
        ASSERT_TRUE(d.volume->Reset());
        EXPECT_TRUE(readAll(image.get()) == first);
    }
}

// ---- El Torito ------------------------------------------------------------------------------

uint32_t le32(const std::vector<char>& b, size_t at) {
    // The unsigned view keeps bytes from 0x80 up from being sign-extended and spilling into the
    // higher bytes.
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Describes a boot entry without emulation, for platform 0 and load segment 0, with 4 sectors to
// load. The reports of the outside tools are compared with these same values.
class BootInfo : public vorx::CInterface_Impl<vorx::IBootImageInformation, 20001> {
public:
    vorx::IString* GetIdString() override { return nullptr; }
    uint8_t GetBootMediaType() override { return 0; }
    uint8_t GetPlatformId() override { return 0; }
    uint16_t GetLoadSegment() override { return 0; }
    uint16_t GetSectorCount() override { return 4; }
};

// The disc's engine is the process's engine manager (the boot catalog and the patched image
// are made by it) and its message sink records what the build reports.
class ElToritoBuild : public ::testing::Test {
protected:
    // The manager is set for the whole process, so it is cleared before another test runs.
    void TearDown() override { SetLegacyManager(nullptr); }

    std::unique_ptr<Disc> bootable(int32_t flags, const std::vector<char>& bootImage) {
        auto engine = Ref<vorx::IManager>::adopt(vorx::createManager());
        SetLegacyManager(engine.get());
        // The sink has to exist before the disc, which hands it to CreateVolume as its feedback.
        sink_ = vorx::recordingSinkOf(engine.get());
        auto d = std::make_unique<Disc>(flags, sink_.get());
        fillTree(*d);
        void* block = std::malloc(bootImage.size() + 1);
        std::memcpy(block, bootImage.data(), bootImage.size());
        auto image = Ref<vorx::IReadStream>::adopt(
            d->engine->CreateBufferStream(block, bootImage.size(), &std::free));
        auto info = Ref<BootInfo>::adopt(new BootInfo);
        // Both the image and its description are set before any build; the description alone
        // carries the media type and the sector count.
        EXPECT_TRUE(d->iso()->SetBootImageStream(image.get()));
        EXPECT_TRUE(d->iso()->SetBootImageInformation(info.get()));
        // Comes last, so an error found after the build was left by the build and not by this
        // preparation.
        SetLastErrorForThread(0, nullptr);
        return d;
    }

    // The MKISOFS values of the "adding boot image" messages.
    std::vector<int32_t> addingMessages() const {
        std::vector<int32_t> values;
        for (const auto& m : sink_->messages()) {
            if (m.id != 79) {
                continue;
            }
            EXPECT_EQ(m.kind, 34);
            EXPECT_EQ(m.level, 2);
            // The two start with different values, so if neither can be read the comparison fails
            // instead of matching by chance.
            int32_t a = -1, b = -2;
            EXPECT_TRUE(m.values && m.values->GetInt32("%_MKISOFS%", &a) &&
                        m.values->GetInt32("MKISOFS", &b));
            EXPECT_EQ(a, b);
            values.push_back(a);
        }
        return values;
    }

    Ref<vorx::CMessageSink> sink_;
};

TEST_F(ElToritoBuild, IsolinuxImageIsSeenByTheOutsideToolsWithTheTableTheyWrite) {
    const stdfs::path isolinux = "/usr/lib/ISOLINUX/isolinux.bin";
    if (!stdfs::exists(isolinux) || !tooltest::haveTools({"xorriso", "dumpet"})) {
        GTEST_SKIP() << "xorriso, dumpet or isolinux.bin is not installed";
    }
    TempDir tmp;
    // What the outside tool writes into the table of the same boot image.
    stdfs::create_directories(tmp.path / "root");
    stdfs::copy_file(isolinux, tmp.path / "root" / "isolinux.bin");
    // First makes an image whose boot file gets the boot information table, then extracts that
    // file again. The result is the boot image with the table as the outside tool writes it.
    ASSERT_EQ(run("cd " + quote(tmp.path) +
                  " && xorriso -as mkisofs -quiet -o tool.iso -b isolinux.bin -c boot.cat "
                  "-no-emul-boot -boot-load-size 4 -boot-info-table root && "
                  "xorriso -indev tool.iso -osirrox on -extract /isolinux.bin patched.bin"),
              0);
    const std::vector<char> toolPatched =
        tooltest::readFile<std::vector<char>>(tmp.path / "patched.bin");
    const std::vector<char> plain = tooltest::readFile<std::vector<char>>(isolinux);
    // The table overwrites bytes within the file and adds none, so both files must have the same
    // length.
    ASSERT_EQ(toolPatched.size(), plain.size());

    struct Case {
        const char* name;
        int32_t flags;
        int64_t start;
        int64_t bootRecord;  // sector of the boot record
        int64_t catalog;     // -1: right after the boot image
        int64_t bootImage;
    };
    // Rounded up to whole sectors: 4096 bytes give 2 and 4097 give 3.
    const int64_t bootSectors = static_cast<int64_t>((plain.size() + 2047) / 2048);
    // A session that starts above sector 257 gets the boot image right after its descriptors.
    const Case cases[] = {
        {"ISO", 0x1, 0, 17, 19, 258},
        {"ISO and Joliet", 0x9, 0, 17, 20, 258},
        {"ISO and Joliet from sector 1000", 0x9, 1000, 1017, -1, 1020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = bootable(c.flags, plain);
        // The start has to be known before the build, because the recorded sector numbers are
        // absolute.
        d->object()->SetStartSector(c.start);
        ASSERT_TRUE(d->volume->Build(0));
        const std::vector<char> bytes = readAll(d->image().get());
        // Turns an absolute sector number into a byte offset; the image's first byte belongs to
        // the start sector.
        auto at = [&](int64_t sector) { return static_cast<size_t>(sector - c.start) * 2048; };

        const size_t record = at(c.bootRecord);
        EXPECT_EQ(bytes[record], 0);
        EXPECT_EQ(std::string(bytes.data() + record + 1, 5), "CD001");
        // The string ends at the first zero byte, so this compares the identifier without its zero
        // padding.
        EXPECT_EQ(std::string(bytes.data() + record + 7), "EL TORITO SPECIFICATION");
        const int64_t catalog = c.catalog >= 0 ? c.catalog : c.bootImage + bootSectors;
        // The boot record names the catalog's sector in four little-endian bytes at offset 71.
        ASSERT_EQ(le32(bytes, record + 71), static_cast<uint32_t>(catalog));
        // The catalog begins with a validation entry of 32 bytes; the boot entry behind it has its
        // sector at offset 8, hence 40.
        const uint32_t bootSector = le32(bytes, at(catalog) + 40);
        ASSERT_EQ(bootSector, static_cast<uint32_t>(c.bootImage));
        EXPECT_EQ(addingMessages(), std::vector<int32_t>{1});

        // The table equals the tool's for the same placement; the rest is the image itself.
        std::vector<char> expected = toolPatched;
        // The table holds the primary descriptor's sector at byte 8 and the boot image's own
        // sector at byte 12. Both depend on the placement, so the tool's values are replaced. The
        // length and the checksum behind them depend on the file alone and must match as they are.
        for (int i = 0; i < 4; ++i) {
            expected[12 + i] = static_cast<char>(bootSector >> (8 * i));
            expected[8 + i] = static_cast<char>((c.start + 16) >> (8 * i));
        }
        const size_t boot = at(bootSector);
        ASSERT_LE(boot + plain.size(), bytes.size());
        EXPECT_TRUE(
            std::equal(expected.begin() + 8, expected.begin() + 64, bytes.begin() + boot + 8));
        // From byte 64 on the image must equal the unpatched file.
        EXPECT_TRUE(std::equal(plain.begin() + 64, plain.end(), bytes.begin() + boot + 64));

        if (c.start != 0) {
            continue;  // the outside tools read images that begin at sector 0
        }
        const std::string path = quote(tmp.path / "built.iso");
        writeFile(tmp.path / "built.iso", bytes);
        const std::string report =
            capture("xorriso -indev " + path + " -report_el_torito plain 2>/dev/null");
        EXPECT_NE(report.find("El Torito catalog  : " + std::to_string(catalog) + "  1"),
                  std::string::npos)
            << report;
        // The literal 258 is right here because only the cases that start at sector 0 get this
        // far, and both place the boot image there.
        EXPECT_NE(report.find(
                      "El Torito boot img :   1  BIOS  y   none  0x0000  0x00      4         258"),
                  std::string::npos)
            << report;
        const std::string dump = tooltest::captureAll("dumpet -i " + path);
        for (const char* line :
             {"Header Indicator: 0x01 (Validation Entry)", "PlatformId: 0x00 (80x86)",
              "Entry is bootable", "Boot Media emulation type: no emulation",
              "Load Sectors: 4 (0x0004)", "Load LBA: 258 (0x00000102)"}) {
            EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
        }
        // Reads the files of the built image with the outside tool and expects it to end without
        // an error status.
        EXPECT_EQ(run("xorriso -indev " + path + " -find / -exec report_damage --"), 0);
    }
}

TEST_F(ElToritoBuild, ChecksOrPatchesTheBootImageByTheVolumeFlags) {
    std::vector<char> pattern(4096);
    for (size_t i = 0; i < pattern.size(); ++i) {
        // The values change from byte to byte, so a shifted copy or a changed byte would be
        // noticed.
        pattern[i] = static_cast<char>(i * 13 + 1);
    }
    struct Case {
        const char* name;
        int32_t flags;
        std::vector<char> image;
        bool builds;
        int32_t mkisofs;    // the value of message 79, -1 when none is reported
        bool patched;       // bytes 8-63 hold a filled table
        int32_t lastError;  // after a failed build
    };
    // Flag 0x8000 turns the check off and the table is written into any image that has room for
    // it. The table ends at byte 64, so 64 bytes are just enough and 63 fail with or without the
    // flag. With the check on, an image without a table is taken over unchanged and reported with
    // the value 0.
    const Case cases[] = {
        {"unchecked, 64 bytes", 0x8001, std::vector<char>(pattern.begin(), pattern.begin() + 64),
         true, 1, true, 0},
        {"unchecked, 4096 bytes", 0x8001, pattern, true, 1, true, 0},
        {"unchecked, 63 bytes", 0x8001, std::vector<char>(pattern.begin(), pattern.begin() + 63),
         false, -1, false, -113},
        {"checked, no table", 0x1, pattern, true, 0, false, 0},
        {"checked, 63 bytes", 0x1, std::vector<char>(pattern.begin(), pattern.begin() + 63), false,
         -1, false, -113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = bootable(c.flags, c.image);
        EXPECT_EQ(d->volume->Build(0), c.builds);
        // A negative value stands for a build that fails before the message, for which the list
        // must be empty.
        EXPECT_EQ(addingMessages(),
                  c.mkisofs < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.mkisofs});
        if (!c.builds) {
            EXPECT_EQ(GetLastErrorForThread(), c.lastError);
            EXPECT_FALSE(d->volume->IsBuilt());
            continue;
        }
        const std::vector<char> bytes = readAll(d->image().get());
        const size_t boot = 258 * 2048;
        ASSERT_LE(boot + c.image.size(), bytes.size());
        std::vector<char> expected = c.image;
        if (c.patched) {
            uint32_t sum = 0;
            // The checksum adds the little-endian 32-bit words from byte 64 on, modulo 2^32;
            // missing bytes of a last short word would count as zero. For the 64-byte image no
            // word is left and the sum is 0.
            for (size_t i = 64; i < c.image.size(); i += 4) {
                uint32_t word = 0;
                for (size_t k = 0; k < 4 && i + k < c.image.size(); ++k) {
                    word |= uint32_t{static_cast<unsigned char>(c.image[i + k])} << (8 * k);
                }
                sum += word;
            }
            std::fill(expected.begin() + 8, expected.begin() + 64, 0);
            // Descriptor sector, boot image sector, length and checksum go to bytes 8, 12, 16 and
            // 20. Bytes 24 to 63 stay at the zeros filled in above.
            const uint32_t fields[] = {16, 258, static_cast<uint32_t>(c.image.size()), sum};
            for (int f = 0; f < 4; ++f) {
                for (int i = 0; i < 4; ++i) {
                    expected[8 + 4 * f + i] = static_cast<char>(fields[f] >> (8 * i));
                }
            }
        }
        // Compares the whole image, so it also covers bytes 0 to 7 and, where nothing is patched,
        // the range of the table.
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin() + boot));
    }
}

// ---- file data placement and DVD-Video folders -----------------------------------------------

int64_t sectorOf(vorx::IInterface* file) {
    void* out = nullptr;
    if (!file || !file->QueryInterface(-1, &out)) {
        // Differs from the -1 of a file without a sector, so a wrong object is not mistaken for an
        // unplaced file.
        return -2;
    }
    // The pointer comes back untyped and points to the CISONode part, so it has to be cast to that
    // type first; only then can the compiler find the CISOFile around it.
    auto* object = static_cast<CISOFile*>(static_cast<CISONode*>(out));
    const int64_t sector = object->GetSector();
    // Gives back the reference from the query, after the sector has been read.
    object->CISONode::Release();
    return sector;
}

void putBE32(std::string& b, size_t at, uint32_t v) {
    // The highest byte goes first: 40 is stored as 0, 0, 0, 40. The four bytes must already exist
    // in the string.
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
    }
}

void putBE16(std::string& b, size_t at, uint16_t v) {
    b[at] = static_cast<char>(v >> 8);
    b[at + 1] = static_cast<char>(v);
}

// A two-sector IFO: the video manager's with one title set starting at sector 40 of a
// 40-sector set and a menu VOB at 2; or title set 1's: 109 sectors, menu VOB at 2, titles at 7.
std::string ifo(bool videoManager) {
    std::string b(2 * 2048, '\0');
    std::memcpy(b.data(), videoManager ? "DVDVIDEO-VMG" : "DVDVIDEO-VTS", 12);
    // The field holds the last sector of the set, counted from 0, hence one less than the size: 39
    // or 108. The field at 0x1C does the same for the IFO itself, so its two sectors give 1.
    putBE32(b, 0x0C, (videoManager ? 40 : 109) - 1);
    putBE32(b, 0x1C, 1);
    putBE32(b, 0xC0, 2);
    if (videoManager) {
        // Names sector 1 of the IFO as the place of the title table, which the writes from byte
        // 2048 on fill in: one title, whose entry starts at byte 8 of the table and gives title
        // set 1 and its start sector 40.
        putBE32(b, 0xC4, 1);
        putBE16(b, 0x3E, 1);
        putBE16(b, 2048, 1);
        b[2048 + 8 + 6] = 1;
        putBE32(b, 2048 + 8 + 8, 40);
    } else {
        // The same offset has another meaning in a title set's IFO: the first sector of the title
        // VOBs, relative to the set.
        putBE32(b, 0xC4, 7);
    }
    return b;
}

struct FolderFile {
    const char* name;
    std::string content;
};

// The files of a consistent one-title-set DVD-Video folder, in a shuffled order, with the
// sector offsets the IFOs demand.
std::vector<std::pair<FolderFile, int64_t>> dvdFolder() {
    // A BUP fills the last two sectors of its set: 40 - 2 = 38 for the video manager, 40 + 109 - 2
    // = 147 for the title set. The title VOBs start at 40 + 7 = 47, and 60 sectors later the
    // second one follows at 107. That one is 100 bytes short of 40 sectors and still takes all of
    // them, up to 147. The tests address entries by index, so the order must stay.
    return {
        {{"VTS_01_1.VOB", std::string(60 * 2048, 'a')}, 47},
        {{"VIDEO_TS.BUP", ifo(true)}, 38},
        {{"VTS_01_0.IFO", ifo(false)}, 40},
        {{"VIDEO_TS.VOB", std::string(10 * 2048, 'm')}, 2},
        {{"VTS_01_0.BUP", ifo(false)}, 147},
        {{"VTS_01_2.VOB", std::string(40 * 2048 - 100, 'b')}, 107},
        {{"VIDEO_TS.IFO", ifo(true)}, 0},
        {{"VTS_01_0.VOB", std::string(5 * 2048, 'n')}, 42},
    };
}

// The volume's analyser answers a status the placement does not know.
class StrangeAnalyser : public CDVDVideoFolderLayout {
public:
    int32_t GetStatus() const override { return 2; }
    int32_t GetErrorId() const override { return -102; }
};

class StrangeAnalyserVolume : public CISOVolume {
public:
    using CISOVolume::CISOVolume;
    // Replaces the analyser that the volume would make for itself, so the build meets the strange
    // status by its normal path.
    std::unique_ptr<CDVDVideoFolderLayout> MakeDvdVideoAnalyser() override {
        return std::make_unique<StrangeAnalyser>();
    }
};

class FilePlacement : public ::testing::Test {
protected:
    // Clears an error that an earlier test may have left on this thread, since the tests read the
    // value after a build.
    void SetUp() override { SetLastErrorForThread(0, nullptr); }

    // A disc whose feedback records what the build reports.
    std::unique_ptr<Disc> disc(int32_t flags) {
        engine_ = Ref<vorx::IManager>::adopt(vorx::createManager());
        sink_ = vorx::recordingSinkOf(engine_.get());
        auto d = std::make_unique<Disc>(flags, sink_.get());
        return d;
    }
    // Gives the level and id of the messages of one kind, in the order in which they were
    // reported.
    std::vector<std::pair<int32_t, int32_t>> reports(int32_t kind) const {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const auto& m : sink_->messages()) {
            if (m.kind == kind) {
                out.push_back({m.level, m.id});
            }
        }
        return out;
    }

    Ref<vorx::IManager> engine_;
    Ref<vorx::CMessageSink> sink_;
};

TEST_F(FilePlacement, DvdFoldersAreOneBlockInPlayerOrder) {
    // Sizes in sectors: 1, 2, 3, ...; the expected order by name.
    const std::vector<const char*> added = {"VTS_01_1.VOB", "VIDEO_TS.IFO", "README",
                                            "VTS_01_0.IFO", "VIDEO_TS.BUP", "VTS_01_0.BUP",
                                            "VTS_01_0.VOB"};
    const std::vector<std::string> playerOrder = {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_0.IFO",
                                                  "VTS_01_0.VOB", "VTS_01_1.VOB", "VTS_01_0.BUP",
                                                  "README"};
    struct Case {
        const char* folder;
        bool block;  // false: the order of adding
    };
    // The folder's name is matched without regard to case, and AUDIO_TS is treated like VIDEO_TS.
    // VIDEO only resembles them and keeps the order of adding.
    for (const Case& c : {Case{"VIDEO_TS", true}, Case{"vIdEo_Ts", true}, Case{"AUDIO_TS", true},
                          Case{"VIDEO", false}}) {
        SCOPED_TRACE(c.folder);
        auto d = disc(0x1);
        auto folder = d->dir(d->root().get(), c.folder);
        d->file(d->root().get(), "first.txt", "placed before the folder");
        std::map<std::string, Ref<vorx::IFile>> files;
        std::map<std::string, int64_t> sectors;
        for (size_t i = 0; i < added.size(); ++i) {
            // The files have 1 to 7 sectors in the order of adding, so two swapped files would
            // shift the ones behind them. The content is plain filler, which leaves the names as
            // the source of the order.
            files[added[i]] = d->file(folder.get(), added[i], std::string((i + 1) * 2048, 'x'));
            sectors[added[i]] = static_cast<int64_t>(i + 1);
        }
        ASSERT_TRUE(d->volume->Build(0));
        const std::vector<std::string> order =
            c.block ? playerOrder : std::vector<std::string>(added.begin(), added.end());
        int64_t expected = sectorOf(files[order[0]].get());
        // Also stops here if the first file has no sector, as its value would then be negative.
        ASSERT_GT(expected, 16);
        for (const std::string& name : order) {
            EXPECT_EQ(sectorOf(files[name].get()), expected) << name;
            // In player order the sizes are 2, 5, 4, 7, 1, 6 and 3 sectors, so the files start 0,
            // 2, 7, 11, 18, 19 and 25 sectors into the block, without gaps.
            expected += sectors[name];
        }
    }
}

TEST_F(FilePlacement, PresetSectorsAndEmptyFilesInDvdFolders) {
    struct Case {
        const char* name;
        int32_t options;
        bool preset;
    };
    // The BUP is added before the IFO in all three cases, so the order of these two tells which
    // placement was used: BUP first means the order of adding, IFO first means block placement.
    for (const Case& c :
         {Case{"preset kept: ordinary placement", 0, true},
          Case{"preset ignored: block placement", 1, true}, Case{"empty file", 0, false}}) {
        SCOPED_TRACE(c.name);
        auto d = disc(0x1);
        auto folder = d->dir(d->root().get(), "VIDEO_TS");
        auto bup = d->file(folder.get(), "VIDEO_TS.BUP", std::string(2048, 'b'));
        auto ifoFile = d->file(folder.get(), "VIDEO_TS.IFO", std::string(2048, 'i'));
        Ref<vorx::IFile> other;
        if (c.preset) {
            // Placeholders are added through the implementing class, so the interface pointer has
            // to be cast back to it.
            auto* dir = dynamic_cast<CISODirectory*>(folder.get());
            ASSERT_NE(dir, nullptr);
            // Stands for a file of an earlier session at sector 5000, so it has a sector before
            // the build starts.
            other = Ref<vorx::IFile>::adopt(
                dir->AddPlaceholderFile(d->name("VTS_01_0.IFO").get(), 5000, 4096));
        } else {
            other = d->zeros(folder.get(), "VTS_01_0.IFO", 0);
        }
        ASSERT_TRUE(d->volume->Build(c.options));
        const int64_t bupSector = sectorOf(bup.get());
        const int64_t ifoSector = sectorOf(ifoFile.get());
        if (c.preset && c.options == 0) {
            // The order of adding, and the earlier session's file stays where it is.
            EXPECT_EQ(ifoSector, bupSector + 1);
            EXPECT_EQ(sectorOf(other.get()), 5000);
        } else if (c.preset) {
            EXPECT_EQ(bupSector, ifoSector + 1);
            // With option 1 the sector 5000 is dropped and the file takes its turn in the block,
            // after the one-sector IFO and BUP.
            EXPECT_EQ(sectorOf(other.get()), bupSector + 1);
        } else {
            // An empty file takes no sector: it is recorded at the block's start.
            EXPECT_EQ(bupSector, ifoSector + 1);
            // The VTS_01_0.IFO would come third by name, but with no data it does not move along
            // with the block.
            EXPECT_EQ(sectorOf(other.get()), ifoSector);
        }
    }
}

TEST_F(FilePlacement, VideoTsUnderTheRootGetsTheOffsetsOfItsIfos) {
    TempDir tmp;
    // Here the volume has flag 0x4000 as well, and the files go to the offsets that their IFOs
    // demand instead of simply following one another.
    auto d = disc(0x4001);
    auto folder = d->dir(d->root().get(), "VIDEO_TS");
    std::vector<std::pair<Ref<vorx::IFile>, int64_t>> files;
    for (const auto& [f, offset] : dvdFolder()) {
        files.push_back({d->file(folder.get(), f.name, f.content), offset});
    }
    auto readme = d->file(folder.get(), "README", "no DVD-Video file");
    ASSERT_TRUE(d->volume->Build(0));
    // The offsets count from VIDEO_TS.IFO, the seventh entry of the folder list, so its sector is
    // the base for the others.
    const int64_t base = sectorOf(files[6].first.get());  // VIDEO_TS.IFO
    ASSERT_GT(base, 17);
    for (const auto& [file, offset] : files) {
        EXPECT_EQ(sectorOf(file.get()), base + offset);
    }
    // The file the analyser knows nothing of follows the block.
    EXPECT_EQ(sectorOf(readme.get()), base + 149);
    // Messages of kind 32 carry what the analyser finds; a consistent folder gives none.
    EXPECT_EQ(reports(32), (std::vector<std::pair<int32_t, int32_t>>{}));

    // The tools see the files where the records say.
    writeFile(tmp.path / "dvd.iso", readAll(d->image().get()));
    const std::string path = quote(tmp.path / "dvd.iso");
    const std::string listing = capture("isoinfo -l -i " + path);
    EXPECT_NE(listing.find(" " + std::to_string(base + 147) + " 00]  VTS_01_0.BUP;1"),
              std::string::npos)
        << listing;
    // The extracted file must have its exact length, without the 100 bytes that fill up its last
    // sector.
    EXPECT_EQ(capture("isoinfo -x " + quote("/VIDEO_TS/VTS_01_2.VOB;1") + " -i " + path),
              dvdFolder()[5].first.content);
}

TEST_F(FilePlacement, AnalyserOutcomesDecideTheBuild) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::pair<FolderFile, int64_t>>&)> spoil;
        bool strangeAnalyser;
        bool builds;
        std::vector<std::pair<int32_t, int32_t>> reported;  // level, id
        int32_t lastError;
    };
    // Each entry spoils the consistent folder in one way, by index into the list. An outcome
    // reported at level 1 ends the build. The one at level 4 is reported too and also stays behind
    // as the last error, although the build goes on and succeeds.
    const Case cases[] = {
        {"unreadable title set IFO",
         [](auto& f) { f[2].first.content = std::string(2048, 'x'); },
         false,
         false,
         {{1, CDVDVideoFolderLayout::kErrNotParsed}},
         CDVDVideoFolderLayout::kErrNotParsed},
        {"missing title set BUP",
         [](auto& f) { f.erase(f.begin() + 4); },
         false,
         false,
         {{1, CDVDVideoFolderLayout::kErrBupMissing}},
         CDVDVideoFolderLayout::kErrBupMissing},
        {"video manager too small: placed file by file",
         [](auto& f) {
             for (auto* i : {&f[1], &f[6]}) {
                 // Changes the BUP and the IFO alike, so that the two still agree. They now claim
                 // 3 sectors, while IFO, menu VOB and BUP need 2 + 10 + 2 = 14.
                 putBE32(i->first.content, 0x0C, 3 - 1);
             }
         },
         false,
         true,
         {{4, CDVDVideoFolderLayout::kErrVmgTooSmall}},
         CDVDVideoFolderLayout::kErrVmgTooSmall},
        {"an outcome the placement does not know", [](auto&) {}, true, false, {{1, -102}}, -102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = disc(0x4001);
        if (c.strangeAnalyser) {
            // Has to come before the folder is made, because the tree belongs to the volume. The
            // cast names the interface through which the volume is to be seen as an IVolume.
            d->volume = Ref<vorx::IVolume>::adopt(static_cast<vorx::IXAVolume*>(
                new StrangeAnalyserVolume(d->engine.get(), sink_.get(), d->fs.get(), 0x4001, 0)));
        }
        auto folder = d->dir(d->root().get(), "VIDEO_TS");
        auto entries = dvdFolder();
        c.spoil(entries);
        std::vector<Ref<vorx::IFile>> files;
        for (const auto& [f, offset] : entries) {
            files.push_back(d->file(folder.get(), f.name, f.content));
        }
        // Adding the files may have set an error, so it is cleared right before the build.
        SetLastErrorForThread(0, nullptr);
        EXPECT_EQ(d->volume->Build(0), c.builds);
        EXPECT_EQ(reports(32), c.reported);
        EXPECT_EQ(GetLastErrorForThread(), c.lastError);
        for (const auto& file : files) {
            // A failed build leaves no sector behind; a built one none without.
            EXPECT_EQ(sectorOf(file.get()) >= 0, c.builds);
        }
    }
}

// ---- volumes that continue earlier sessions ------------------------------------------------

class PreviousSession : public vorx::CInterface_Impl<IPreviousSessionDescription, 20002> {
public:
    struct Area {
        uint32_t start;
        int64_t count;
        int32_t kind;
    };
    std::vector<Area> areas;
    std::vector<uint8_t> descriptors;
    Ref<vorx::IReadStream> description;
    int64_t descriptionLocation = 0;

    int32_t GetAreaCount() override { return static_cast<int32_t>(areas.size()); }
    // Checked access: a wrong index throws instead of reading past the list.
    uint32_t GetAreaStart(int32_t i) override { return areas.at(static_cast<size_t>(i)).start; }
    int64_t GetAreaSectorCount(int32_t i, vorx::IMessageSink*) override {
        return areas.at(static_cast<size_t>(i)).count;
    }
    int32_t GetAreaKind(int32_t i) override { return areas.at(static_cast<size_t>(i)).kind; }
    // The pointer goes into the vector, so the descriptors must not change while the volume uses
    // it.
    const uint8_t* GetDescriptorData() override { return descriptors.data(); }
    int32_t GetDescriptorDataLength() override { return static_cast<int32_t>(descriptors.size()); }
    int64_t GetUdfLocation() override { return 0; }
    vorx::IReadStream* GetDescriptionStream() override {
        // Copies the reference and hands the copy to the caller, so the member keeps its own and
        // the method can be called again.
        return Ref<vorx::IReadStream>(description).detach();
    }
    int64_t GetDescriptionLocation() override { return descriptionLocation; }
};

TEST(ISOBuildSessionsTest, ContinuesEarlierSessions) {
    constexpr int64_t kStart = 1000;
    std::vector<uint8_t> earlierSet(2 * 2048);
    for (size_t i = 0; i < earlierSet.size(); ++i) {
        // The values run from 1 to 251, so no byte is zero and the set cannot be mistaken for
        // empty sectors. 251 does not divide 2048, so the two sectors differ from each other.
        earlierSet[i] = static_cast<uint8_t>(i % 251 + 1);
    }
    struct Case {
        const char* name;
        bool previous;
        bool overSystemArea;                 // an earlier area covers this session's system area
        bool listedInDescription;            // the earlier description file gives the set's place
        int64_t copy;                        // the first free span after sector 257
        int64_t dif;                         // right after the copy
        int64_t earlierSet;                  // 64 sectors after the copy
        std::vector<SSessionEntry> entries;  // of the new description file
    };
    // Without its system area the session has sectors 1004-1015 free for the copy and the file.
    const Case cases[] = {
        {"first session", false, false, false, 0, -1, 0, {}},
        {"earlier descriptors get their place",
         true,
         false,
         false,
         1018,
         1020,
         1084,
         {{1084, 0, 0}, {1018, 0, 0}}},
        {"earlier area over the system area",
         true,
         true,
         false,
         1004,
         1006,
         1070,
         {{1070, 0, 0}, {1004, 0, 0}}},
        {"description file lists the earlier set",
         true,
         false,
         true,
         1018,
         1020,
         1084,
         {{16, 0, 20}, {1018, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Disc d(0x1);
        d.object()->SetStartSector(kStart);
        d.file(d.root().get(), "new.txt", "the new session's file");
        if (c.previous) {
            auto previous = Ref<PreviousSession>::adopt(new PreviousSession);
            // The area of 20 sectors has kind 0 and must stay untouched; the one of 5 sectors has
            // kind 1 and does not restrict the new session.
            previous->areas = {{1100, 20, 0}, {1050, 5, 1}};
            if (c.overSystemArea) {
                previous->areas.push_back({1000, 4, 0});
            }
            previous->descriptors = earlierSet;
            if (c.listedInDescription) {
                CSessionDescription earlier;
                // The earlier file lists one session whose set is at sector 16. Its own location,
                // 20, returns as the third number of the first entry expected above.
                earlier.SetIsoLocation(earlier.AddSession(), 16);
                previous->description =
                    Ref<vorx::IReadStream>::adopt(earlier.MakeStream(d.engine.get()));
                previous->descriptionLocation = 20;
            }
            // Set before the build, which has to place its data around the earlier areas.
            ASSERT_TRUE(d.object()->SetPreviousSession(previous.get()));
        }
        ASSERT_TRUE(d.volume->Build(0));
        const std::vector<char> bytes = readAll(d.image().get());
        // Cuts out one sector by its absolute number; the image begins at the session's start, not
        // at 0.
        auto sector = [&](int64_t s) {
            return std::vector<char>(bytes.begin() + (s - kStart) * 2048,
                                     bytes.begin() + (s - kStart + 1) * 2048);
        };
        // The preparer field starts at byte 446 of the primary descriptor, the session's 17th
        // sector. Twelve characters are the length of the marker when its sector number has three
        // hexadecimal digits.
        const std::string preparer(bytes.data() + 16 * 2048 + 446, 12);
        CISOVolume* volume = d.object();
        if (!c.previous) {
            EXPECT_EQ(volume->difSector(), -1);
            EXPECT_EQ(volume->descriptorCopySector(), 0);
            EXPECT_EQ(preparer.find("ZUB-DIF"), std::string::npos);
        } else {
            // The set and its copy after the first data sector (the first free span).
            EXPECT_EQ(volume->descriptorCopySector(), c.copy);
            EXPECT_EQ(volume->descriptorCopyLength(), 2);
            // The copy must repeat the session's own descriptors sector by sector, including the
            // terminator, whose type byte is 255.
            EXPECT_TRUE(sector(c.copy) == sector(1016));
            EXPECT_TRUE(sector(c.copy + 1) == sector(1017));
            EXPECT_EQ(sector(1017)[0], static_cast<char>(255));
            EXPECT_TRUE(sector(1000) == std::vector<char>(2048, 0));
            // The description file follows and is named in the preparer field.
            ASSERT_EQ(volume->difSector(), c.dif);
            EXPECT_EQ(volume->difLength(), 1);
            char marker[16];
            // The sector is written in hexadecimal: 1020 gives "ZUB-DIF3FC- ".
            std::snprintf(marker, sizeof marker, "ZUB-DIF%X- ", static_cast<unsigned>(c.dif));
            EXPECT_EQ(preparer, marker);
            // The stream reads from the bytes above, so it must not outlive them.
            auto file = Ref<vorx::IReadStream>::adopt(d.engine->CreateMemoryStream(
                bytes.data() + (c.dif - kStart) * 2048,
                static_cast<uint64_t>(volume->difLength()) * 2048, nullptr));
            CSessionDescription read;
            ASSERT_TRUE(read.ReadStream(file.get()));
            // The earlier session comes first and the new one last. The new one is listed at the
            // sector of its descriptor copy, not at 1016.
            ASSERT_EQ(read.GetSessionCount(), c.entries.size());
            for (size_t i = 0; i < c.entries.size(); ++i) {
                EXPECT_EQ(read.GetEntry(i), c.entries[i]) << i;
            }
            // The earlier set, closed by a zero sector, where the description says.
            const bool copied = !c.listedInDescription;
            const auto* set = reinterpret_cast<const char*>(earlierSet.data());
            EXPECT_EQ(std::equal(set, set + earlierSet.size(),
                                 bytes.begin() + (c.earlierSet - kStart) * 2048),
                      copied);
            // The earlier set has two sectors, so the closing one is the third.
            EXPECT_TRUE(sector(c.earlierSet + 2) == std::vector<char>(2048, 0));
            // The earlier session's area stays empty; the area of kind 1 is not kept.
            for (int64_t s = 1100; s < 1120; ++s) {
                EXPECT_TRUE(sector(s) == std::vector<char>(2048, 0)) << s;
            }
        }
        // The session opens with our own reader.
        auto image = d.image();
        // The start sector is passed along because the stream begins at the session while the
        // sector numbers in it are absolute.
        auto reopened = Ref<vorx::IVolume>::adopt(d.fs->OpenOnStream(image.get(), kStart, nullptr));
        ASSERT_TRUE(reopened);
        auto root = Ref<vorx::IDirectory>::adopt(reopened->GetRootDirectory());
        // Loads directories and files; until then a root read from an image has no children to
        // enumerate.
        root->Load(3);
        auto e = Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumFiles));
        ASSERT_TRUE(e && e->HasMore());
        auto file = Ref<vorx::IFile>::adopt(static_cast<vorx::IFile*>(e->Next(vorx::kIdFile)));
        auto name = Ref<vorx::IString>::adopt(file->GetName());
        // The level 1 name is in upper case, and the version is cut off on reading.
        EXPECT_STREQ(name->GetText(), "NEW.TXT");
        EXPECT_NE(sectorOf(file.get()), 1050);
    }
}

}  // namespace
