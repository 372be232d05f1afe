// Volumes with a UDF file system, alone or beside the ISO 9660 and Joliet trees: small trees
// built at run time, checked by the system's tools (udfinfo, 7z, isovfy, isoinfo), every
// descriptor tag of the images verified, and the build's failure when an entry cannot be made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kelvad/engine/EngineServices.h"
#include "legacy/fs/ISOFilesystem.h"
#include "legacy/fs/ISOVolume.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "legacy/fs/tests/harness/ImageHarness.h"
#include "legacy/fs/udf/Descriptors.h"
#include "vorx/BootImage.h"
#include "vorx/Component.h"
#include "vorx/FileSystem.h"

namespace {

namespace stdfs = std::filesystem;
using vorx::Ref;

constexpr size_t kBlock = 2048;

using namespace tooltest;

// Bytes that never start like a descriptor tag, different per file.
std::string content(size_t size, int seed) {
    std::string data(size, 'A');
    for (size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>('A' + (i * 7 + static_cast<size_t>(seed) + i / 509) % 26);
    }
    return data;
}

// The source tree: empty and odd-sized files, nested folders, an empty folder, a name outside
// ASCII and names of several lengths; returns relative path -> bytes.
std::map<std::string, std::string> makeTree(const stdfs::path& root) {
    std::map<std::string, std::string> files = {
        {"readme.txt", content(1000, 1)},
        {"empty.bin", ""},
        {"odd.bin", content(3 * kBlock + 1, 2)},
        {"exact.bin", content(2 * kBlock, 3)},
        {"big.bin", content(300 * 1024 + 17, 4)},
        {"sub/nested.dat", content(5000, 5)},
        {"sub/deeper/leaf.txt", content(77, 6)},
        {"sub/deeper/second.txt", content(4097, 7)},
        {"caf\xC3\xA9 \xC3\xBC"
         "ber.txt",
         content(321, 8)},
        {std::string(120, 'n') + ".txt", content(10, 9)},
    };
    for (const auto& [name, data] : files) {
        writeFile(root / name, data);
    }
    stdfs::create_directories(root / "emptyfolder");
    return files;
}

// Every regular file below root, relative path -> bytes.
std::map<std::string, std::string> readTree(const stdfs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            const auto bytes = readFile(entry.path());
            files[stdfs::relative(entry.path(), root).string()] =
                std::string(bytes.begin(), bytes.end());
        }
    }
    return files;
}

// Every block that carries a UDF descriptor tag identifier with a descriptor version of 2 or 3
// must have a correct checksum and CRC. Answers the number of tags seen per identifier.
std::map<uint16_t, int> checkEveryTag(const std::vector<uint8_t>& image) {
    std::map<uint16_t, int> seen;
    for (size_t b = 0; b + 1 <= image.size() / kBlock; ++b) {
        const uint8_t* p = image.data() + b * kBlock;
        const uint16_t id = fs::udf::readLE16(p);
        const uint16_t version = fs::udf::readLE16(p + 2);
        const bool known = (id >= 1 && id <= 9) || (id >= 256 && id <= 266);
        if (!known || (version != 2 && version != 3) || p[5] != 0) {
            continue;
        }
        ++seen[id];
        EXPECT_EQ(p[4], fs::udf::tagChecksum(p)) << "checksum of tag " << id << " in block " << b;
        EXPECT_TRUE(fs::udf::verifyDescriptorTag(p, kBlock)) << "tag " << id << " in block " << b;
    }
    return seen;
}

// How far pycdlib reads the UDF side of an image. It opens only images with an ISO tree and
// looks for the file set descriptor at the partition's first block; the version here reads no
// metadata partition and no extended file entries (which revisions 2.00 on use), so on those
// it must get as far as the root's entry and stop there, and only on 1.02/1.50 bridges does it
// read every file.
enum class Pycdlib { kNone, kUpToRootEntry, kEveryFile };

struct ImageCase {
    const char* name;
    std::vector<std::string> options;
    bool isoSide;
    Pycdlib pycdlib;
};

// Reads every file of source back from the UDF side of image through pycdlib; prints one line
// per file that differs or cannot be read.
constexpr char kPycdlibCheck[] = R"(
import io, os, sys, pycdlib
image, source = sys.argv[1], sys.argv[2]
iso = pycdlib.PyCdlib()
iso.open(image)
for folder, _, names in os.walk(source):
    for name in names:
        path = os.path.join(folder, name)
        rel = '/' + os.path.relpath(path, source)
        out = io.BytesIO()
        try:
            iso.get_file_from_iso_fp(out, udf_path=rel)
        except Exception as error:
            print('unreadable', rel, error)
            continue
        if out.getvalue() != open(path, 'rb').read():
            print('differs', rel)
iso.close()
)";

class UdfImageTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(UdfImageTest, ToolsReadTheTreeBack) {
    const ImageCase& c = GetParam();
    TempDir dir;
    const stdfs::path source = dir.path / "source";
    const auto expected = makeTree(source);
    const stdfs::path image = dir.path / "image.iso";

    std::vector<std::string> args = c.options;
    args.push_back("--label");
    args.push_back("Bridge Test");
    args.push_back(source.string());
    args.push_back(image.string());
    std::ostringstream log, err;
    ASSERT_EQ(isoharness::Main(args, log, err), 0) << err.str() << log.str();

    const auto bytes = readFile(image);
    ASSERT_GT(bytes.size(), 300 * kBlock);
    ASSERT_EQ(bytes.size() % kBlock, 0u);

    int status = 0;
    const std::string info = captureAll("udfinfo " + quote(image), &status);
    EXPECT_EQ(status, 0) << info;
    EXPECT_NE(info.find("label=Bridge Test"), std::string::npos) << info;
    // No complaint at all, e.g. "Partition Space overlaps with other blocks" for a partition
    // that holds an anchor.
    EXPECT_EQ(info.find("Warning"), std::string::npos) << info;
    EXPECT_EQ(info.find("Error"), std::string::npos) << info;

    // 7z reads the UDF side.
    const stdfs::path extracted = dir.path / "udf";
    const std::string unpack =
        captureAll("7z x -tudf -y -o" + quote(extracted) + " " + quote(image), &status);
    ASSERT_EQ(status, 0) << unpack;
    const auto got = readTree(extracted);
    // The 120-character name needs 241 bytes as UCS-2: it stays unshortened.
    EXPECT_EQ(got.size(), expected.size());
    for (const auto& [path, data] : expected) {
        const auto found = got.find(path);
        EXPECT_TRUE(found != got.end() && found->second == data)
            << path << " differs or is missing";
    }
    EXPECT_TRUE(stdfs::is_directory(extracted / "emptyfolder"));

    const auto tags = checkEveryTag(bytes);
    EXPECT_GE(tags.count(2), 1u) << "no anchor";
    EXPECT_GE(tags.count(256), 1u) << "no file set descriptor";
    EXPECT_EQ(fs::udf::readLE16(bytes.data() + 256 * kBlock), 2) << "anchor at sector 256";

    if (c.pycdlib != Pycdlib::kNone && stdfs::exists("/usr/bin/python3")) {
        const stdfs::path script = dir.path / "check.py";
        writeFile(script, kPycdlibCheck);
        const std::string problems = captureAll(
            "/usr/bin/python3 " + quote(script) + " " + quote(image) + " " + quote(source),
            &status);
        if (c.pycdlib == Pycdlib::kEveryFile) {
            EXPECT_EQ(status, 0) << problems;
            EXPECT_EQ(problems, "");
        } else {
            // Anchor, descriptor sequences, partition and file set descriptor were read; the
            // root's entry is an extended file entry.
            EXPECT_NE(problems.find("File Entry Tag identifier not 261"), std::string::npos)
                << problems;
        }
    }

    if (c.isoSide) {
        const std::string verify = captureAll("isovfy " + quote(image), &status);
        EXPECT_EQ(status, 0) << verify;
        EXPECT_EQ(verify.find("Error"), std::string::npos) << verify;
        const std::string listing = captureAll("isoinfo -J -l -i " + quote(image), &status);
        EXPECT_EQ(status, 0) << listing;
        EXPECT_NE(listing.find("nested.dat"), std::string::npos) << listing;
        // The ISO side reads the same bytes through its own records.
        for (const char* path : {"sub/deeper/second.txt", "big.bin", "odd.bin"}) {
            const stdfs::path out = dir.path / "iso.out";
            captureAll("isoinfo -J -i " + quote(image) + " -x " +
                           quote(std::string("/") + path + ";1") + " > " + quote(out),
                       &status);
            const auto data = readFile(out);
            EXPECT_EQ(data.size(), expected.at(path).size()) << path;
            EXPECT_TRUE(std::string(data.begin(), data.end()) == expected.at(path)) << path;
        }
    } else {
        EXPECT_NE(std::memcmp(bytes.data() + 16 * kBlock + 1, "CD001", 5), 0)
            << "a UDF-only volume without boot image has no ISO tree";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Revisions, UdfImageTest,
    ::testing::Values(
        ImageCase{"udf102", {"--udf", "1.02", "--udf-only"}, false, Pycdlib::kNone},
        ImageCase{"udf150", {"--udf", "1.50", "--udf-only"}, false, Pycdlib::kNone},
        ImageCase{"udf201", {"--udf", "2.01", "--udf-only"}, false, Pycdlib::kNone},
        ImageCase{"udf250", {"--udf", "2.50", "--udf-only"}, false, Pycdlib::kNone},
        ImageCase{"udf260", {"--udf", "2.60", "--udf-only"}, false, Pycdlib::kNone},
        ImageCase{"bridge102", {"--joliet", "--udf", "1.02"}, true, Pycdlib::kEveryFile},
        ImageCase{"bridge150", {"--joliet", "--udf", "1.50"}, true, Pycdlib::kEveryFile},
        ImageCase{"bridge201", {"--joliet", "--udf", "2.01"}, true, Pycdlib::kUpToRootEntry},
        ImageCase{"bridge250", {"--joliet", "--level", "2", "--udf", "2.50"}, true, Pycdlib::kNone},
        ImageCase{"bridge260", {"--joliet", "--udf", "2.60"}, true, Pycdlib::kNone}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- volumes built in memory -------------------------------------------------------------

// Keeps the messages the build reports with the texts they carry.
class RecordingSink final : public vorx::CInterface_Impl<vorx::IMessageSink, vorx::kIdMessageSink> {
public:
    bool IsFiltered(int32_t) override { return false; }
    void Report(int32_t, int32_t, int32_t id, vorx::IProperties* values) override {
        std::string text;
        vorx::IInterface* object = nullptr;
        if (values && values->GetInterface("MESSAGE", &object) && object) {
            auto message = vorx::query<vorx::IString>(object, vorx::kIdString);
            if (message) {
                text = message->GetText();
            }
            object->Release();
        }
        messages.push_back({id, text});
    }
    void Progress(int32_t, int32_t percent) override { progress.push_back(percent); }
    bool IsCancelled(int32_t) override { return false; }
    vorx::IProperties* CreateProperties() override { return nullptr; }

    std::vector<std::pair<int32_t, std::string>> messages;
    std::vector<int32_t> progress;
};

struct MemoryVolume {
    Ref<vorx::IManager> engine = Ref<vorx::IManager>::adopt(vorx::createManager());
    Ref<CISOFilesystem> fileSystem;
    Ref<RecordingSink> sink = Ref<RecordingSink>::adopt(new RecordingSink);
    Ref<vorx::IVolume> volume;
    Ref<vorx::IDirectory> root;
    std::vector<std::string> data;  // kept alive for the memory streams

    explicit MemoryVolume(int32_t flags)
        : fileSystem(Ref<CISOFilesystem>::adopt(new CISOFilesystem(engine.get(), flags))) {
        volume = Ref<vorx::IVolume>::adopt(fileSystem->CreateVolume(sink.get()));
        root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        data.reserve(64);
    }

    Ref<vorx::IFile> addFile(vorx::IDirectory* dir, const char* name, size_t size, int seed) {
        data.push_back(content(size, seed));
        auto stream = Ref<vorx::IReadStream>::adopt(
            engine->CreateMemoryStream(data.back().data(), data.back().size(), nullptr));
        auto text = Ref<vorx::IString>::adopt(engine->CreateStringA(name, -1));
        return Ref<vorx::IFile>::adopt(dir->AddFile(text.get(), stream.get()));
    }
    Ref<vorx::IDirectory> addDirectory(vorx::IDirectory* dir, const char* name) {
        auto text = Ref<vorx::IString>::adopt(engine->CreateStringA(name, -1));
        return Ref<vorx::IDirectory>::adopt(dir->AddDirectory(text.get()));
    }

    std::vector<uint8_t> image() {
        auto stream = Ref<vorx::IReadStream>::adopt(volume->GetImageStream());
        std::vector<uint8_t> bytes;
        if (!stream || !stream->Rewind()) {
            return bytes;
        }
        bytes.resize(stream->GetSize());
        size_t done = 0;
        while (done < bytes.size()) {
            const uint64_t got = stream->Read(bytes.data() + done, bytes.size() - done);
            if (got == 0) {
                break;
            }
            done += got;
        }
        bytes.resize(done);
        return bytes;
    }
};

std::string identifierAt(const std::vector<uint8_t>& image, size_t sector) {
    if ((sector + 1) * kBlock > image.size()) {
        return "<outside>";
    }
    return std::string(reinterpret_cast<const char*>(image.data() + sector * kBlock + 1), 5);
}

// The partition descriptor of the main volume descriptor sequence the anchor names.
const uint8_t* partitionDescriptor(const std::vector<uint8_t>& image) {
    const uint8_t* anchor = image.data() + 256 * kBlock;
    const uint32_t length = fs::udf::readLE32(anchor + 16);
    const uint32_t location = fs::udf::readLE32(anchor + 20);
    for (uint32_t b = 0; b < length / kBlock; ++b) {
        if ((location + b + 1) * kBlock > image.size()) {
            break;
        }
        const uint8_t* p = image.data() + (location + b) * kBlock;
        if (fs::udf::readLE16(p) == 5) {
            return p;
        }
    }
    return nullptr;
}

TEST(UdfVolumeLayout, DescriptorSetAndPartitionStart) {
    struct Case {
        int32_t flags;
        std::vector<std::string> sectors;  // identifiers from sector 16 on
    };
    const Case cases[] = {
        // UDF alone: no ISO tree, no terminator; the recognition area right at 16.
        {0x200, {"BEA01", "NSR03", "TEA01", std::string(5, '\0')}},
        {0x80, {"BEA01", "NSR02", "TEA01"}},
        {0x800, {"BEA01", "NSR03", "TEA01"}},
        // Beside an ISO tree: primary, terminator, then the recognition area.
        {0x1 | 0x100, {"CD001", "CD001", "BEA01", "NSR02", "TEA01"}},
        {0x1 | 0x8 | 0x400, {"CD001", "CD001", "CD001", "BEA01", "NSR03", "TEA01"}},
        {0x1 | 0x1000, {"CD001", "CD001", "BEA01", "NSR03", "TEA01"}},
    };
    for (const Case& c : cases) {
        MemoryVolume v(c.flags);
        v.addFile(v.root.get(), "A.TXT", 5000, 1);
        auto sub = v.addDirectory(v.root.get(), "SUB");
        v.addFile(sub.get(), "B.TXT", 100, 2);
        ASSERT_TRUE(v.volume->Build(0)) << std::hex << c.flags;
        const auto image = v.image();
        for (size_t i = 0; i < c.sectors.size(); ++i) {
            EXPECT_EQ(identifierAt(image, 16 + i), c.sectors[i])
                << std::hex << c.flags << " sector " << 16 + i;
        }
        ASSERT_GT(image.size(), 257 * kBlock);
        EXPECT_EQ(fs::udf::readLE16(image.data() + 256 * kBlock), 2)
            << "anchor, flags " << std::hex << c.flags;
        const uint8_t* partition = partitionDescriptor(image);
        ASSERT_NE(partition, nullptr) << std::hex << c.flags;
        // Every revision's partition begins right after the first anchor: a start rounded
        // down to a whole allocation unit would be the anchor's own block.
        const uint32_t start = fs::udf::readLE32(partition + 188);
        EXPECT_EQ(start, 257u) << std::hex << c.flags;
        EXPECT_EQ(v.sink->progress.back(), 100);
        checkEveryTag(image);
    }
}

TEST(UdfVolumeBuild, AnEntryThatCannotBeMadeFailsTheBuildAndNamesIt) {
    MemoryVolume v(0x1 | 0x8 | 0x200);
    v.addFile(v.root.get(), "FIRST.TXT", 100, 1);
    auto sub = v.addDirectory(v.root.get(), "SUB");
    auto bad = v.addFile(sub.get(), "BAD.TXT", 100, 2);
    v.addFile(sub.get(), "LAST.TXT", 100, 3);
    // A compression id that no file identifier can be written with.
    auto node = vorx::query<vorx::IUDFNode>(bad.get(), vorx::kIdUDFNode);
    ASSERT_TRUE(node);
    node->SetNodeValue(7);

    EXPECT_FALSE(v.volume->Build(0));
    EXPECT_FALSE(v.volume->IsBuilt());
    EXPECT_EQ(Ref<vorx::IReadStream>::adopt(v.volume->GetImageStream()).get(), nullptr);
    bool named = false;
    for (const auto& [id, text] : v.sink->messages) {
        named = named || text.find("SUB/BAD.TXT") != std::string::npos;
    }
    EXPECT_TRUE(named) << "no message names the entry";
    EXPECT_TRUE(IsErrorCode(GetLastErrorForThread()));

    // Mended, the same volume builds again.
    node->SetNodeValue(16);
    ASSERT_TRUE(v.volume->Build(0));
    EXPECT_FALSE(v.image().empty());
}

}  // namespace

namespace {

TEST(UdfVolumeBuild, LongNamesAreShortenedAndNamesThatFitAreKept) {
    MemoryVolume v(0x80);
    const std::string fits(123, 'k');     // 127 characters with ".txt": 255 bytes
    const std::string tooLong(196, 'l');  // 200 characters: 401 bytes
    v.addFile(v.root.get(), (fits + ".txt").c_str(), 300, 1);
    v.addFile(v.root.get(), (tooLong + ".txt").c_str(), 400, 2);
    v.addFile(v.root.get(), (tooLong + "x.txt").c_str(), 500, 3);
    ASSERT_TRUE(v.volume->Build(0));
    const auto bytes = v.image();
    TempDir dir;
    const stdfs::path image = dir.path / "names.img";
    writeFile(image, bytes);
    int status = 0;
    const std::string unpack =
        captureAll("7z x -tudf -y -o" + quote(dir.path / "out") + " " + quote(image), &status);
    ASSERT_EQ(status, 0) << unpack;
    std::map<size_t, std::string> bySize;
    for (const auto& entry : stdfs::directory_iterator(dir.path / "out")) {
        bySize[entry.file_size()] = entry.path().filename().string();
    }
    ASSERT_EQ(bySize.size(), 3u);
    EXPECT_EQ(bySize[300], fits + ".txt");
    for (size_t size : {400u, 500u}) {
        const std::string& name = bySize[size];
        EXPECT_LE(name.size(), 127u) << name;
        EXPECT_EQ(name.substr(0, 10), tooLong.substr(0, 10)) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".txt") << name;
    }
    EXPECT_NE(bySize[400], bySize[500]);
}

}  // namespace

namespace {

class BootImageInfo final : public vorx::CInterface_Impl<vorx::IBootImageInformation, 20001> {
public:
    vorx::IString* GetIdString() override { return nullptr; }
    uint8_t GetBootMediaType() override { return 0; }  // no emulation
    uint8_t GetPlatformId() override { return 0; }
    uint16_t GetLoadSegment() override { return 0; }
    uint16_t GetSectorCount() override { return 4; }
};

// The boot catalog and the patched boot image are made through the process's engine manager.
struct LegacyManagerScope {
    explicit LegacyManagerScope(vorx::IManager* engine) { SetLegacyManager(engine); }
    ~LegacyManagerScope() { SetLegacyManager(nullptr); }
};

uint32_t le32At(const std::vector<uint8_t>& bytes, size_t at) {
    return at + 4 <= bytes.size() ? fs::udf::readLE32(bytes.data() + at) : 0xFFFFFFFFu;
}

// A UDF-only volume with an isolinux boot image: the UDF side holds the tree, the El Torito
// catalog names the image with its boot information table filled, and the ISO level-1 tree
// holds only the README file that points readers to the UDF side.
TEST(UdfVolumeBuild, BootableUdfOnlyVolumeIsReadByTheSystemTools) {
    const stdfs::path isolinux = "/usr/lib/ISOLINUX/isolinux.bin";
    int status = 0;
    if (!stdfs::exists(isolinux) ||
        !tooltest::haveTools({"xorriso", "dumpet", "udfinfo", "isoinfo"})) {
        GTEST_SKIP() << "isolinux.bin or one of the image tools is not installed";
    }
    const std::vector<uint8_t> plain = readFile(isolinux);
    ASSERT_GT(plain.size(), 64u);
    const std::string readme =
        std::string(
            "This disc only contains an UDF file-system. You need an operating system that "
            "supports the UDF file-system to access the files on this disc.") +
        '\0';
    ASSERT_EQ(readme.size(), 141u);

    struct Case {
        const char* name;
        int32_t flags;
    };
    const Case cases[] = {{"1.02", 0x80}, {"2.01", 0x400}, {"2.50", 0x800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryVolume v(c.flags);
        LegacyManagerScope legacy(v.engine.get());
        std::map<std::string, std::string> expected;
        auto add = [&](vorx::IDirectory* dir, const std::string& path, const char* name,
                       size_t size, int seed) {
            v.addFile(dir, name, size, seed);
            expected[path] = v.data.back();
        };
        add(v.root.get(), "first.txt", "first.txt", 5000, 1);
        add(v.root.get(), "empty.bin", "empty.bin", 0, 2);
        auto sub = v.addDirectory(v.root.get(), "Sub Folder");
        add(sub.get(), "Sub Folder/inner.dat", "inner.dat", 3 * kBlock + 5, 3);
        add(sub.get(), "Sub Folder/Long Name With Spaces.text", "Long Name With Spaces.text", 70000,
            4);

        auto iso = vorx::query<vorx::IISOVolume>(v.volume.get(), vorx::kIdISOVolume);
        ASSERT_TRUE(iso);
        std::vector<uint8_t> bootCopy = plain;  // kept alive for the stream
        auto bootStream = Ref<vorx::IReadStream>::adopt(
            v.engine->CreateMemoryStream(bootCopy.data(), bootCopy.size(), nullptr));
        auto info = Ref<BootImageInfo>::adopt(new BootImageInfo);
        ASSERT_TRUE(iso->SetBootImageStream(bootStream.get()));
        ASSERT_TRUE(iso->SetBootImageInformation(info.get()));
        auto label = Ref<vorx::IString>::adopt(v.engine->CreateStringA("Boot UDF", -1));
        ASSERT_TRUE(v.volume->SetLabel(label.get()));
        ASSERT_TRUE(v.volume->Build(0));
        const auto bytes = v.image();
        ASSERT_GT(bytes.size(), 300 * kBlock);

        // The boot record names the catalog; the catalog names the image, which carries the
        // original bytes with the table filled in: primary descriptor at 16, its own sector,
        // its length and the sum of its 32-bit words from byte 64 on.
        // Primary, boot record and terminator, then the UDF recognition area.
        for (size_t i = 0; i < 6; ++i) {
            ASSERT_EQ(identifierAt(bytes, 16 + i),
                      (std::vector<std::string>{"CD001", "CD001", "CD001", "BEA01",
                                                c.flags == 0x80 ? "NSR02" : "NSR03", "TEA01"}[i]))
                << "sector " << 16 + i;
        }
        EXPECT_EQ(bytes[18 * kBlock], 255) << "set terminator";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 17 * kBlock + 7)),
                  "EL TORITO SPECIFICATION");
        const uint32_t catalog = le32At(bytes, 17 * kBlock + 71);
        const uint32_t bootSector = le32At(bytes, size_t{catalog} * kBlock + 40);
        ASSERT_LE((size_t{bootSector}) * kBlock + plain.size(), bytes.size());
        const uint8_t* boot = bytes.data() + size_t{bootSector} * kBlock;
        EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 8, boot));
        EXPECT_TRUE(std::equal(plain.begin() + 64, plain.end(), boot + 64))
            << "boot image overwritten";
        EXPECT_EQ(fs::udf::readLE32(boot + 8), 16u);
        EXPECT_EQ(fs::udf::readLE32(boot + 12), bootSector);
        EXPECT_EQ(fs::udf::readLE32(boot + 16), plain.size());
        uint32_t sum = 0;
        for (size_t i = 64; i + 4 <= plain.size(); i += 4) {
            sum += fs::udf::readLE32(plain.data() + i);
        }
        EXPECT_EQ(fs::udf::readLE32(boot + 20), sum);

        TempDir dir;
        const stdfs::path image = dir.path / "boot.iso";
        writeFile(image, bytes);

        const std::string udf = captureAll("udfinfo " + quote(image), &status);
        EXPECT_EQ(status, 0) << udf;
        EXPECT_NE(udf.find("label=Boot UDF"), std::string::npos) << udf;

        const stdfs::path extracted = dir.path / "udf";
        const std::string unpack =
            captureAll("7z x -tudf -y -o" + quote(extracted) + " " + quote(image), &status);
        ASSERT_EQ(status, 0) << unpack;
        EXPECT_EQ(readTree(extracted), expected);

        const std::string torito =
            captureAll("xorriso -indev " + quote(image) + " -report_el_torito plain", &status);
        EXPECT_EQ(status, 0) << torito;
        EXPECT_NE(torito.find("El Torito catalog  : " + std::to_string(catalog) + "  1"),
                  std::string::npos)
            << torito;
        EXPECT_NE(torito.find("El Torito boot img :   1  BIOS  y   none  0x0000  0x00      4"),
                  std::string::npos)
            << torito;
        const std::string dump = captureAll("dumpet -i " + quote(image), &status);
        EXPECT_EQ(status, 0) << dump;
        for (const std::string& line : {std::string("Entry is bootable"),
                                        std::string("Boot Media emulation type: no emulation"),
                                        std::string("Load Sectors: 4 (0x0004)"),
                                        "Load LBA: " + std::to_string(bootSector) + " "}) {
            EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
        }

        // The ISO tree: README.TXT alone, with its 141 bytes.
        const std::string listing = captureAll("isoinfo -l -i " + quote(image), &status);
        EXPECT_EQ(status, 0) << listing;
        std::vector<std::string> names;
        std::istringstream lines(listing);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && (line[0] == '-' || line[0] == 'd')) {
                const size_t bracket = line.rfind(']');
                std::string name = line.substr(line.find_first_not_of(' ', bracket + 1));
                name.erase(name.find_last_not_of(' ') + 1);
                names.push_back(name);
            }
        }
        EXPECT_EQ(names, (std::vector<std::string>{".", "..", "README.TXT;1"})) << listing;
        const stdfs::path readmeOut = dir.path / "readme.out";
        captureAll("isoinfo -i " + quote(image) + " -x " + quote("/README.TXT;1") + " > " +
                       quote(readmeOut),
                   &status);
        const auto readmeBytes = readFile(readmeOut);
        EXPECT_EQ(std::string(readmeBytes.begin(), readmeBytes.end()), readme);

        checkEveryTag(bytes);
    }
}

}  // namespace
