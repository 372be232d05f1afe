#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "legacy/fs/ISOFilesystem.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/Component.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"
#include "vorx/engine/CopyProject.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/DiscImageProject.h"
#include "vorx/engine/FilesystemCopyProject.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/SessionedDiscImage.h"
#include "vorx/engine/tests/FakeDriveFixture.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

namespace stdfs = std::filesystem;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using projecttest::text;
using vorx::Ref;

std::vector<int32_t> messageIds(vorx::IManager* manager) {
    std::vector<int32_t> ids;
    for (const auto& m : vorx::recordingSinkOf(manager)->messages()) {
        ids.push_back(m.id);
    }
    return ids;
}

Ref<vorx::IString> locatorOf(const stdfs::path& path) {
    const std::u16string text = vorx::engine::fileLocatorOf(path.string());
    return Ref<vorx::IString>::adopt(
        vorx::makeWideText(text.c_str(), static_cast<int32_t>(text.size())));
}

// The bytes of a small ISO 9660 / Joliet image of our own.
std::vector<char> smallIso(vorx::IManager* manager, const std::string& content) {
    auto project = Ref<vorx::engine::CDataProject_Impl>::adopt(
        vorx::engine::CDataProject_Impl::create(manager));
    auto root = Ref<vorx::IDataDirectory>::adopt(project->GetRootDirectory());
    auto data =
        Ref<vorx::IReadStream>::adopt(vorx::makeMemoryStream(content.data(), content.size()));
    Ref<vorx::IDataNode>::adopt(root->AddStreamFile(text("file.txt").get(), data.get()));
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
    auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
    return projecttest::sessionBytes(session.get());
}

TEST(DiscImageProject, AnIsoFileBecomesOneDataTrackBlockForBlock) {
    tooltest::TempDir dir("imageproject");
    auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    const std::vector<char> iso = smallIso(manager.get(), "inside the image\n");
    tooltest::writeFile(dir.path / "in.iso", iso);
    auto project = Ref<vorx::engine::CDiscImageProject_Impl>::adopt(
        vorx::engine::CDiscImageProject_Impl::create(manager.get()));
    ASSERT_TRUE(project->SetSourceFile(locatorOf(dir.path / "in.iso").get()));
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
    ASSERT_TRUE(image);
    auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
    EXPECT_TRUE(projecttest::sessionBytes(session.get()) == iso);
    EXPECT_FALSE(project->IsModeA());

    struct Case {
        const char* what;
        std::string file;  // empty: no file
        int32_t message;
    };
    const Case cases[] = {
        {"a missing file", {}, vorx::engine::kMessageFileError},
        {"not whole blocks", std::string(iso.begin(), iso.end() - 1),
         vorx::engine::kMessageFailure},
        {"no volume in it", std::string(40 * 2048, 'x'), vorx::engine::kMessageFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorx::recordingSinkOf(manager.get())->clear();
        stdfs::remove(dir.path / "bad.iso");
        if (!c.file.empty()) {
            tooltest::writeFile(dir.path / "bad.iso", c.file);
        }
        EXPECT_FALSE(project->SetSourceFile(locatorOf(dir.path / "bad.iso").get()));
        EXPECT_EQ(messageIds(manager.get()), std::vector<int32_t>{c.message});
    }
    // The earlier source stays; a target too small for it is refused.
    vorx::recordingSinkOf(manager.get())->clear();
    EXPECT_FALSE(
        Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({.capacityBlocks = 10})));
    EXPECT_EQ(messageIds(manager.get()),
              std::vector<int32_t>{vorx::engine::kMessageCapacityExceeded});
}

TEST(FilesystemCopy, AVolumeTreeCopiedIntoAProjectIsWrittenAgainTheSame) {
    if (!tooltest::haveTools({"genisoimage", "7z"})) {
        GTEST_SKIP() << "genisoimage or 7z is not installed";
    }
    tooltest::TempDir dir("fscopy");
    const std::vector<std::pair<std::string, std::string>> tree = {
        {"top.txt", "top level\n"},
        {"Folder One/inner file.dat", std::string(70000, 'q')},
        {"Folder One/deeper/leaf.bin", std::string(2048, '\x01')},
    };
    for (const auto& [path, bytes] : tree) {
        stdfs::create_directories((dir.path / "src" / path).parent_path());
        tooltest::writeFile(dir.path / "src" / path, bytes);
    }
    ASSERT_EQ(tooltest::run("genisoimage -quiet -J -o " + tooltest::quote(dir.path / "in.iso") +
                            " " + tooltest::quote(dir.path / "src")),
              0);
    vorx::engine::install();
    auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    auto fs = Ref<CISOFilesystem>::adopt(new CISOFilesystem(manager.get(), 0x8));
    auto file =
        Ref<vorx::IReadStream>::adopt(vorx::createFileReadStream((dir.path / "in.iso").string()));
    auto volume = Ref<vorx::IVolume>::adopt(fs->OpenVolume(file.get(), nullptr));
    ASSERT_TRUE(volume);
    auto project = Ref<vorx::engine::CDataProject_Impl>::adopt(
        vorx::engine::CDataProject_Impl::create(manager.get()));
    using Create = vorx::IInterface* (*)(vorx::IInterface*, vorx::IInterface*);
    auto create = reinterpret_cast<Create>(
        vorx::findExportedName(vorx::exportedNames(), "VORX_CreateFilesystemCopy"));
    ASSERT_TRUE(create);
    auto copier = vorx::query<vorx::IFilesystemCopy>(
        Ref<vorx::IInterface>::adopt(create(nullptr, nullptr)).get(), vorx::kIdFilesystemCopy);
    ASSERT_TRUE(copier);
    EXPECT_FALSE(copier->SetTargetProject(file.get()));
    ASSERT_TRUE(copier->SetTargetProject(static_cast<vorx::IDataProject*>(project.get())));
    ASSERT_TRUE(copier->SetSource(volume.get()));
    ASSERT_TRUE(copier->Run(15 & ~1));
    ASSERT_TRUE(project->AddFileSystem(text("Joliet").get()));
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
    ASSERT_TRUE(image);
    projecttest::writeDisc(image.get(), dir.path / "out.iso");
    ASSERT_EQ(tooltest::run("7z x -y -o" + tooltest::quote(dir.path / "out") + " " +
                            tooltest::quote(dir.path / "out.iso") + " >/dev/null"),
              0);
    for (const auto& [path, bytes] : tree) {
        EXPECT_TRUE(tooltest::readFile<std::string>(dir.path / "out" / path) == bytes) << path;
    }
    // Without descending only the top-level files come over.
    auto flat = Ref<vorx::engine::CDataProject_Impl>::adopt(
        vorx::engine::CDataProject_Impl::create(manager.get()));
    auto flatCopy = Ref<vorx::IFilesystemCopy>::adopt(vorx::engine::makeFilesystemCopy(
        volume.get(), static_cast<vorx::IDataProject*>(flat.get())));
    ASSERT_TRUE(flatCopy->Run(1));
    EXPECT_EQ(flat->root()->GetChildCount(), 1);
}

using CopyProjectTest = FakeDriveFixture;

TEST_F(CopyProjectTest, ADataDiscIsReadBackBlockForBlock) {
    const std::vector<char> iso = smallIso(m_engine.get(), "on the source disc\n");
    const auto blocks = static_cast<uint32_t>(iso.size() / 2048);
    auto drive = attachDrive(FakeDisc::recorded(Profile::dvdRom, blocks), FakeDriveKind::dvdWriter);
    m_fake.writeBlocks(0, std::span(reinterpret_cast<const uint8_t*>(iso.data()), iso.size()));
    auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
    ASSERT_TRUE(disc);
    for (int32_t kind : {vorx::kProjectCopy, vorx::kProjectDump}) {
        SCOPED_TRACE(kind);
        auto project = Ref<vorx::engine::CCopyProject_Impl>::adopt(
            vorx::engine::CCopyProject_Impl::create(m_engine.get(), kind));
        EXPECT_FALSE(project->SetSourceMedium(drive.get()));
        ASSERT_TRUE(project->SetSourceMedium(disc.get()));
        EXPECT_FALSE(project->IsModeA());
        auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->GetSessionCount(), 1);
        auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
        EXPECT_TRUE(projecttest::sessionBytes(session.get()) == iso);
    }
}

TEST_F(CopyProjectTest, AnAudioCdIsDumpedTrackForTrack) {
    auto drive = attachDrive(FakeDisc::audioCd({300, 420}), FakeDriveKind::cdWriter);
    std::vector<uint8_t> raw(720 * 2352);
    for (size_t i = 0; i < raw.size(); ++i) {
        raw[i] = static_cast<uint8_t>(i * 7 + i / 2352);
    }
    m_fake.writeRawBlocks(0, raw);
    auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
    ASSERT_TRUE(disc);
    auto project = Ref<vorx::engine::CCopyProject_Impl>::adopt(
        vorx::engine::CCopyProject_Impl::create(m_engine.get(), vorx::kProjectDump));
    ASSERT_TRUE(project->SetSourceMedium(disc.get()));
    EXPECT_TRUE(project->IsModeA());
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
    ASSERT_TRUE(image);
    auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
    auto kinds = vorx::query<vorx::ITrackList>(session.get(), vorx::kIdTrackList);
    ASSERT_EQ(kinds->GetTrackCount(), 2);
    EXPECT_EQ(kinds->GetTrackKind(0), vorx::kTrackAudio);
    const std::vector<char> bytes = projecttest::sessionBytes(session.get());
    ASSERT_EQ(bytes.size(), raw.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const char*>(raw.data())));
}

}  // namespace
