// A rewritable disc that holds the data of an earlier write is erased before a new disc is
// written on it, in the write page's order: the writer is asked before the preparation has built
// the new image, erases, and the written disc then holds the new files.
#include <gtest/gtest.h>

#include <fstream>

#include "kelvad/app/tests/ShellWritingFixture.h"

namespace {

using namespace shellwriting;

TEST_F(ShellWriting, ADataCdRwIsErasedBeforeTheNewDiscIsWrittenOnIt) {
    if (run("command -v isoinfo").empty() || run("command -v 7z").empty()) {
        GTEST_SKIP() << "isoinfo or 7z is not installed";
    }
    m_fake.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    // A closed CD-RW holding the first session's file system.
    const std::string old = makeSessionImage();
    FakeDisc written =
        FakeDisc::recorded(Profile::cdRw, static_cast<std::uint32_t>(stdfs::file_size(old) / 2048));
    written.status = DiscStatus::complete;
    m_cdWriter.insertDisc(written, std::make_unique<platform::scsi::fake::CFileStore>(old));
    attach();
    runInGui([&] {
        startDataProject(1, 1, {{"readme.txt", "the new content"}});
        m_app->SetWritingToImage(false);
        const auto cd = recorder(1);
        m_app->SetCurrentRecorder(cd);
        m_app->SetCurrentDrive(cd);
        const vorx::Ref<vorx::IWriter>& writer = m_app->GetWriter();
        ASSERT_TRUE(writer);
        ASSERT_FALSE(vorx::Ref<vorx::ISessionedDiscImage>::adopt(writer->GetDiscImage()))
            << "asked before the preparation";
        ASSERT_TRUE(writer->NeedsErase()) << "the closed CD-RW with data";
        bool changed = false;
        ASSERT_TRUE(writer->Erase(vorx::kEraseQuick, &changed));
        EXPECT_TRUE(changed);
        EXPECT_EQ(m_cdWriter.disc().status, DiscStatus::blank);
        // The preparation builds the image for the erased disc; nothing is in the way now.
        ASSERT_TRUE(m_app->AnalyzeTracks());
        ASSERT_TRUE(m_app->PrepareProjectData());
        ASSERT_TRUE(vorx::Ref<vorx::ISessionedDiscImage>::adopt(writer->GetDiscImage()));
        EXPECT_FALSE(writer->NeedsErase());
        ASSERT_TRUE(writer->Write());
        EXPECT_NE(m_cdWriter.disc().status, DiscStatus::blank);
        ASSERT_FALSE(m_cdWriter.disc().tracks.empty());
        const auto blocks = m_cdWriter.readBlocks(0, m_cdWriter.disc().tracks.front().length);
        const stdfs::path medium = m_folder / "medium.iso";
        std::ofstream(medium, std::ios::binary)
            .write(reinterpret_cast<const char*>(blocks.data()),
                   static_cast<std::streamsize>(blocks.size()));
        const std::string listing = run("isoinfo -J -f -i '" + medium.string() + "'");
        EXPECT_NE(listing.find("/readme.txt"), std::string::npos) << listing;
        EXPECT_EQ(listing.find("kept.txt"), std::string::npos) << "the old files are gone";
        EXPECT_EQ(run("7z e -so '" + medium.string() + "' readme.txt 2>/dev/null"),
                  "the new content");
    });
}

}  // namespace
