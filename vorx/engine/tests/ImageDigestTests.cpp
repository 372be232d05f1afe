// The bytes of a data project's ISO 9660 + Joliet image of a fixed tree (alone and with the UDF
// bridge), built under a fixed clock, against the digest of the image this engine wrote before: a
// faster way of reading the sources or of writing the image must not change one byte. The tree
// holds empty files, files of a sector and around it, files larger than one read or write block and
// many small files in nested folders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "legacy/fs/ISODate.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "legacy/fs/udf/VolumeBuilder.h"
#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/Serializer.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

namespace stdfs = std::filesystem;
using projecttest::text;
using projecttest::utf8Text;
using vorx::Ref;

// 2026-03-14 15:09:26 UTC, one hour east of UTC, in the file systems' time value.
SZonedTime fixedClock() {
    SZonedTime t;
    t.utcTime = (13418000000ull + 9366ull) * 1000000000ull;
    t.zoneOffset = 3600ll * 1000000000ll;
    return t;
}

uint32_t fixedVolumeSetRandom() {
    return 0x5EED1234u;
}

// The fixed clock, the fixed random half of the UDF volume set identifier and UTC as the local
// zone (the UDF descriptors carry local times), each given back at the end.
class FixedClock {
public:
    FixedClock()
        : before_(SetZonedClock(&fixedClock)),
          randomBefore_(fs::udf::SetVolumeSetRandom(&fixedVolumeSetRandom)) {
        if (const char* tz = std::getenv("TZ")) {
            zoneBefore_ = tz;
        }
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
    }
    ~FixedClock() {
        if (zoneBefore_) {
            ::setenv("TZ", zoneBefore_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
        fs::udf::SetVolumeSetRandom(randomBefore_);
        SetZonedClock(before_);
    }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    ZonedClock before_;
    fs::udf::VolumeSetRandom randomBefore_;
    std::optional<std::string> zoneBefore_;
};

// Bytes of a file, from its number: the same for every run.
std::string contentOf(uint64_t seed, size_t size) {
    std::string bytes(size, '\0');
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (char& c : bytes) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        c = static_cast<char>(state >> 56);
    }
    return bytes;
}

// The fixed tree below root; its files in the order they are added.
void makeTree(const stdfs::path& root) {
    const std::vector<size_t> edges = {
        0, 1, 2047, 2048, 2049, 16 * 1024, 65537, (1u << 20) - 1, (1u << 20) + 3, (3u << 20) + 777};
    uint64_t seed = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        tooltest::writeFile(root / "edges" / ("size" + std::to_string(i) + ".bin"),
                            contentOf(++seed, edges[i]));
    }
    for (int folder = 0; folder < 12; ++folder) {
        const stdfs::path dir =
            root / ("folder" + std::to_string(folder / 4)) / ("sub" + std::to_string(folder));
        for (int file = 0; file < 17; ++file) {
            const size_t size = 1 + (seed * 7919) % (16 * 1024);
            tooltest::writeFile(dir / ("file" + std::to_string(file) + ".dat"),
                                contentOf(++seed, size));
        }
    }
    tooltest::writeFile(root / "Read Me.txt", std::string("A fixed tree for a fixed image.\n"));
}

// The folder's entries, in name order, into directory.
void addTree(vorx::IDataDirectory* directory, const stdfs::path& folder) {
    std::vector<stdfs::directory_entry> entries(stdfs::directory_iterator(folder), {});
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        const auto name = utf8Text(entry.path().filename().string());
        const std::u16string locator = vorx::engine::fileLocatorOf(entry.path().string());
        const auto source = Ref<vorx::IString>::adopt(
            vorx::makeWideText(locator.c_str(), static_cast<int32_t>(locator.size())));
        if (entry.is_directory()) {
            const auto sub = Ref<vorx::IDataDirectory>::adopt(
                directory->CreateDirectory(name.get(), name.get(), source.get()));
            ASSERT_TRUE(sub) << entry.path();
            addTree(sub.get(), entry.path());
        } else {
            ASSERT_TRUE(Ref<vorx::IDataNode>::adopt(
                directory->AddFile(name.get(), name.get(), source.get(), entry.file_size())))
                << entry.path();
        }
    }
}

// The tree, the file systems and the digest of the image written before; the UDF bridge adds
// its own descriptors, file entries and directories after the ISO trees.
TEST(ImageDigest, AFixedTreeUnderAFixedClockGivesTheImageWrittenBefore) {
    struct Case {
        std::vector<const char*> fileSystems;
        uintmax_t size;
        const char* digest;
    };
    const Case cases[] = {
        {{"ISO9660-Level 1", "Joliet"},
         7319552u,
         "3a4799ca6751ea994eefcad9ff16d2ef24562040a87092ce5677a007e3d8d695"},
        {{"ISO9660-Level 1", "Joliet", "UDF 2.01"},
         8943616u,
         "79b6c24bb41eb776a0ceafe3c4882aafd227f7a849015750f529328537ab5ab1"},
    };
    const FixedClock clock;
    tooltest::TempDir dir("image-digest");
    const stdfs::path tree = dir.path / "tree";
    makeTree(tree);
    const auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileSystems.back());
        const auto project = Ref<vorx::engine::CDataProject_Impl>::adopt(
            vorx::engine::CDataProject_Impl::create(manager.get()));
        project->ClearFilesystems();
        for (const char* fs : c.fileSystems) {
            ASSERT_TRUE(project->AddFileSystem(text(fs).get()));
        }
        ASSERT_TRUE(project->SetLabel(text("FIXED_TREE").get()));
        const auto root = Ref<vorx::IDataDirectory>::adopt(project->GetRootDirectory());
        addTree(root.get(), tree);
        const auto serializer = Ref<vorx::IMultiUrlSerializer>::adopt(
            vorx::engine::makeMultiUrlSerializer(manager.get()));
        const auto format = Ref<vorx::IFileFormat>::adopt(
            serializer->FindFileFormat(text(vorx::engine::kFormatIso).get()));
        const stdfs::path image = dir.path / "fixed.iso";
        ASSERT_TRUE(serializer->Save(static_cast<vorx::IDataProject*>(project.get()),
                                     text(("file://" + image.string()).c_str()).get(), format.get(),
                                     0));
        EXPECT_EQ(stdfs::file_size(image), c.size);
        EXPECT_EQ(tooltest::capture("sha256sum < " + tooltest::quote(image)),
                  std::string(c.digest) + "  -\n");
        stdfs::remove(image);
    }
}

}  // namespace
