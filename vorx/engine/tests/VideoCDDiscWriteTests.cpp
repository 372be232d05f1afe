// A video CD written disc at once onto a CD-R in the fake drive: the medium holds the same
// sectors as the BIN file of the project's CUE/BIN image.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/Writer.h"
#include "vorx/engine/CueBin.h"
#include "vorx/engine/ImageFileJob.h"
#include "vorx/engine/SimpleVideoProject.h"
#include "vorx/engine/Writer.h"
#include "vorx/engine/tests/FakeDriveFixture.h"
#include "vorx/engine/tests/ProjectTestSupport.h"
#include "vorx/engine/tests/VideoCDFixtures.h"

namespace {

namespace stdfs = std::filesystem;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using projecttest::text;
using videocdtest::Movie;
using videocdtest::moviePath;
using vorx::Ref;

class VideoCDDiscWriteTest : public FakeDriveFixture {};

TEST_F(VideoCDDiscWriteTest, AVideoCdOnACdRDiscAtOnceReadsBackAsItsBinFile) {
    VIDEOCD_REQUIRE_FFMPEG();
    const std::vector<stdfs::path> movies = {moviePath(Movie::kPalVcd),
                                             moviePath(Movie::kPalVcdShort)};
    ASSERT_FALSE(movies[0].empty());
    ASSERT_FALSE(movies[1].empty());
    auto project = Ref<vorx::engine::CSimpleVideoProject_Impl>::adopt(
        vorx::engine::CSimpleVideoProject_Impl::create(m_engine.get()));
    project->SetTitle(text("On Disc").get());
    for (const auto& movie : movies) {
        ASSERT_TRUE(
            Ref<vorx::ISimpleVideoItem>::adopt(project->InsertItem(-1, text(movie.c_str()).get())));
    }
    const auto drive =
        attachDrive(FakeDisc::blank(Profile::cdR), FakeDriveKind::cdWriter, "CDD2600");
    auto writer = Ref<vorx::IWriter>::adopt(vorx::engine::CreateWriter(m_engine.get()));
    writer->SetDrive(drive.get());
    auto options = Ref<vorx::IOptions>::adopt(vorx::makeOptions());
    options->SetInt(vorx::kOptionWriteMode, vorx::kWriteDiscAtOnceFinalize);
    // Verifying compares the data tracks of 2048-byte blocks and passes over the movies'.
    options->SetInt(vorx::kOptionVerify, 1);
    writer->SetOptions(options.get());
    ASSERT_TRUE(writer->CreateDiscImage(static_cast<vorx::IDiscImageSource*>(project.get())));
    // The BIN file of the image the writer writes (one build: the file system's dates are
    // those of the build).
    tooltest::TempDir dir("videocd-disc");
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(writer->GetDiscImage());
    ASSERT_TRUE(image);
    vorx::engine::CImageFileJob job(nullptr);
    ASSERT_TRUE(vorx::engine::writeCueBin(image.get(), (dir.path / "disc.cue").string(), job));
    const auto bin = tooltest::readFile<std::vector<uint8_t>>(dir.path / "disc.bin");
    ASSERT_EQ(bin.size() % 2352, 0u);
    ASSERT_TRUE(writer->Write());

    const auto disc = m_fake.disc();
    EXPECT_EQ(disc.status, DiscStatus::complete);
    ASSERT_EQ(disc.tracks.size(), 3u);
    EXPECT_EQ(disc.tracks[0].start, 0u);
    EXPECT_EQ(disc.tracks[1].start, 450u);
    const auto blocks = static_cast<uint32_t>(bin.size() / 2352);
    EXPECT_TRUE(m_fake.readRawBlocks(0, blocks) == bin);
}

}  // namespace
