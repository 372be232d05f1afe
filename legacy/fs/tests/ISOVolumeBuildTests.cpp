// The build of new volumes: the image's life apart from the volume, El Torito boot images,
// the placement of file data and DVD-Video folders, and volumes that continue earlier sessions.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "legacy/fs/ISOFilesystem.h"
#include "legacy/fs/ISOVolume.h"
#include "vorx/Component.h"
#include "vorx/FileSystem.h"

namespace {

namespace stdfs = std::filesystem;
using vorx::Ref;

struct TempDir {
    stdfs::path path;
    TempDir() {
        char pattern[] = "/tmp/isobuildXXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { stdfs::remove_all(path); }
};

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

std::string capture(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) {
            out.append(buf, n);
        }
        pclose(p);
    }
    return out;
}

std::vector<char> readAll(vorx::IReadStream* image) {
    std::vector<char> bytes(image->GetSize());
    EXPECT_TRUE(image->Rewind());
    EXPECT_TRUE(image->ReadExact(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
}

void writeFile(const stdfs::path& p, const std::vector<char>& bytes) {
    stdfs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

CISOVolume* volumeObject(vorx::IVolume* v) {
    void* out = nullptr;
    EXPECT_TRUE(v->QueryInterface(CISOVolume::kIdVolumeObject, &out));
    auto* volume = static_cast<CISOVolume*>(out);
    volume->Release();
    return volume;
}

// A file system, a new volume of it and helpers to fill its tree.
struct Disc {
    Ref<vorx::IManager> engine = Ref<vorx::IManager>::adopt(vorx::createManager());
    Ref<CISOFilesystem> fs;
    Ref<vorx::IVolume> volume;

    explicit Disc(int32_t flags, vorx::IMessageSink* feedback = nullptr)
        : fs(Ref<CISOFilesystem>::adopt(new CISOFilesystem(engine.get(), flags))),
          volume(Ref<vorx::IVolume>::adopt(fs->CreateVolume(feedback))) {}

    Ref<vorx::IString> name(const std::string& s) {
        return Ref<vorx::IString>::adopt(engine->CreateStringA(s.c_str(), -1));
    }
    Ref<vorx::IDirectory> root() { return Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory()); }
    Ref<vorx::IDirectory> dir(vorx::IDirectory* parent, const std::string& n) {
        return Ref<vorx::IDirectory>::adopt(parent->AddDirectory(name(n).get()));
    }
    Ref<vorx::IFile> file(vorx::IDirectory* parent, const std::string& n, const std::string& content) {
        // The stream owns its copy, so that it outlives the disc.
        void* block = std::malloc(content.size() + 1);
        std::memcpy(block, content.data(), content.size());
        auto data = Ref<vorx::IReadStream>::adopt(
            engine->CreateBufferStream(block, content.size(), &std::free));
        return Ref<vorx::IFile>::adopt(parent->AddFile(name(n).get(), data.get()));
    }
    Ref<vorx::IFile> zeros(vorx::IDirectory* parent, const std::string& n, uint64_t size) {
        auto data = Ref<vorx::IReadStream>::adopt(engine->CreatePaddingStream(size, nullptr));
        return Ref<vorx::IFile>::adopt(parent->AddFile(name(n).get(), data.get()));
    }
    Ref<vorx::IISOVolume> iso() { return vorx::query<vorx::IISOVolume>(volume.get(), vorx::kIdISOVolume); }
    CISOVolume* object() { return volumeObject(volume.get()); }
    Ref<vorx::IReadStream> image() { return Ref<vorx::IReadStream>::adopt(volume->GetImageStream()); }
};

// A small tree with nested directories, so that directory bytes read their parents' tables.
void fillTree(Disc& d) {
    auto root = d.root();
    d.file(root.get(), "readme.txt", "the root's file");
    auto a = d.dir(root.get(), "Alpha");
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
        const std::vector<char> before = readAll(d->image().get());
        ASSERT_TRUE(d->volume->Reset());

        // The same tree again; this image is not read before the volume lets go of it.
        ASSERT_TRUE(d->volume->Build(0));
        Ref<vorx::IReadStream> image = d->image();
        ASSERT_TRUE(image);
        std::vector<char> other;
        switch (c.way) {
            case Way::Reset:
                ASSERT_TRUE(d->volume->Reset());
                break;
            case Way::ReleaseVolume:
                d.reset();
                break;
            case Way::Detach:
                ASSERT_TRUE(d->object()->DetachImage(nullptr));
                break;
            case Way::RebuildWithOtherLabel: {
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
            const std::string label(other.data() + 16 * 2048 + 40, 6);
            EXPECT_EQ(label, "SECOND");
            EXPECT_FALSE(other == before);
        }
    }
}

}  // namespace
