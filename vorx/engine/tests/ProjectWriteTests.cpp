/*
 * Writes data projects to an emulated drive, reads the blocks back and lets outside tools judge
 * the files on them. Source files become a project, a creator aimed at the disc in the drive turns
 * it into an image, and a writer puts that image on the disc. The order matters: the creator takes
 * the disc as it is at that moment, so a second session needs a new creator after the first write.
 * File data are still read during Write, so the source files must stay in place until it returns,
 * which the last test puts to use by spoiling one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/Objects.h"
#include "vorx/Writer.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/ProjectImageCreator.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/Serializer.h"
#include "vorx/engine/Writer.h"
#include "vorx/engine/tests/FakeDriveFixture.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

namespace stdfs = std::filesystem;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using projecttest::text;
using vorx::Ref;

// The helpers return values, and gtest's fatal ASSERT macros work only in void functions, so they
// check with EXPECT and carry on after a failure.
class ProjectWriteTest : public FakeDriveFixture {
protected:
    Ref<vorx::IWriter> writerFor(vorx::IDrive* drive, int32_t writeMode, bool verify) {
        auto writer = Ref<vorx::IWriter>::adopt(vorx::engine::CreateWriter(m_engine.get()));
        EXPECT_TRUE(writer->SetDrive(drive));
        auto values = Ref<vorx::IOptions>::adopt(vorx::makeOptions());
        values->SetInt(vorx::kOptionWriteMode, writeMode);
        values->SetInt(vorx::kOptionVerify, verify ? 1 : 0);
        EXPECT_TRUE(writer->SetOptions(values.get()));
        return writer;
    }
    // A data project with the files (name -> bytes) in its root, Joliet named.
    Ref<vorx::engine::CDataProject_Impl> project(
        const std::vector<std::pair<std::string, std::string>>& files) {
        // Each file is written to disk before it is added, replacing one left under the same name.
        // AddFile is told the size at this moment; a file changed later no longer agrees with it.
        auto p = Ref<vorx::engine::CDataProject_Impl>::adopt(
            vorx::engine::CDataProject_Impl::create(m_engine.get()));
        auto root = Ref<vorx::IDataDirectory>::adopt(p->GetRootDirectory());
        for (const auto& [name, bytes] : files) {
            stdfs::create_directories(m_dir.path / "src");
            const stdfs::path path = m_dir.path / "src" / name;
            tooltest::writeFile(path, bytes);
            const std::u16string locator = vorx::engine::fileLocatorOf(path.string());
            auto source = Ref<vorx::IString>::adopt(
                vorx::makeWideText(locator.c_str(), static_cast<int32_t>(locator.size())));
            auto n = text(name.c_str());
            EXPECT_TRUE(Ref<vorx::IDataNode>::adopt(
                root->AddFile(n.get(), n.get(), source.get(), bytes.size())));
        }
        p->AddFileSystem(text("Joliet").get());
        return p;
    }
    // A creator of the project aimed at the drive's disc as it is now.
    Ref<vorx::IDiscImageCreator> creatorFor(vorx::engine::CDataProject_Impl* p, vorx::IDrive* drive,
                                            bool keepOpen) {
        auto factory =
            Ref<vorx::IDiscImageCreatorFactory>::adopt(vorx::engine::makeIsoImageCreatorFactory());
        // The factory's result is a temporary that ends with this statement; the queried reference
        // is what the creator lives on by.
        auto creator = vorx::query<vorx::IDiscImageCreator>(
            Ref<vorx::IInterface>::adopt(
                factory->CreateDiscImageCreator(static_cast<vorx::IDataProject*>(p), 0))
                .get(),
            vorx::kIdDiscImageCreator);
        auto target = vorx::query<vorx::IDiscImageTarget>(creator.get(), vorx::kIdDiscImageTarget);
        // Binds the creator to the disc's present state, so call this helper only after the disc
        // has been inserted or last written.
        EXPECT_TRUE(target->SetTarget(discOf<vorx::IDisc>(drive, vorx::kIdDisc).get()));
        // In these tests, 1 leaves the written CD-R appendable and 0 leaves the DVD+R complete.
        target->SetImageFlagB(keepOpen ? 1 : 0);
        return creator;
    }

    tooltest::TempDir m_dir{"projectwrite"};
};

TEST_F(ProjectWriteTest, ADataProjectGoesOntoADvdPlusRAndIsVerified) {
    if (!tooltest::haveTools({"7z"})) {
        GTEST_SKIP() << "7z is not installed";
    }
    // 900000 bytes fill 439 blocks of 2048 and leave 928 bytes, so the file runs over many blocks
    // and ends inside one.
    const std::string big(900000, 'b');
    auto p = project({{"readme.txt", "on the disc\n"}, {"big.bin", big}});
    auto drive = attachDrive(FakeDisc::blank(Profile::dvdPlusR), FakeDriveKind::dvdWriter);
    auto writer = writerFor(drive.get(), 2, true);
    auto creator = creatorFor(p.get(), drive.get(), false);
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(creator->CreateDiscImage({}));
    ASSERT_TRUE(image);
    ASSERT_TRUE(writer->SetDiscImage(image.get()));
    ASSERT_TRUE(writer->Write());
    // Verify runs after Write with the same image, which therefore has to be kept until then.
    EXPECT_TRUE(writer->Verify(nullptr)) << "the disc compares with the image";
    EXPECT_EQ(m_fake.disc().status, DiscStatus::complete);

    auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
    auto track = Ref<vorx::IDiscImageTrack>::adopt(session->GetTrack(0));
    // The image's own track length says how many blocks to read back, so the ISO file ends where
    // the track does.
    const auto blocks = static_cast<uint32_t>(track->GetInfo().blocks);
    tooltest::writeFile(m_dir.path / "disc.iso", m_fake.readBlocks(0, blocks));
    ASSERT_EQ(tooltest::run("7z x -y -o" + tooltest::quote(m_dir.path / "out") + " " +
                            tooltest::quote(m_dir.path / "disc.iso") + " >/dev/null"),
              0);
    EXPECT_EQ(tooltest::readFile<std::string>(m_dir.path / "out" / "readme.txt"), "on the disc\n");
    EXPECT_TRUE(tooltest::readFile<std::string>(m_dir.path / "out" / "big.bin") == big);
}

TEST_F(ProjectWriteTest, ASecondSessionIsAppendedToACdRWithTheFirstOnesFiles) {
    if (!tooltest::haveTools({"isoinfo"})) {
        GTEST_SKIP() << "isoinfo is not installed";
    }
    auto drive = attachDrive(FakeDisc::blank(Profile::cdR), FakeDriveKind::cdWriter);
    auto writer = writerFor(drive.get(), 1, false);  // track at once
    auto first = project({{"first.txt", "first session\n"}});
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(
        creatorFor(first.get(), drive.get(), true)->CreateDiscImage({}));
    // The creator was a temporary and is gone by now; the image is used without it.
    ASSERT_TRUE(image);
    ASSERT_TRUE(writer->SetDiscImage(image.get()));
    ASSERT_TRUE(writer->Write());
    // The second half depends on this: a closed disc would take no further session.
    ASSERT_EQ(m_fake.disc().status, DiscStatus::appendable);

    // This project holds only second.txt, so first.txt can get into the new session's tree only by
    // way of the session already on the disc.
    auto second = project({{"second.txt", "second session\n"}});
    image = Ref<vorx::ISessionedDiscImage>::adopt(
        creatorFor(second.get(), drive.get(), true)->CreateDiscImage({}));
    ASSERT_TRUE(image);
    // The image counts the recorded session as well, so index 1 is the one to be written, and its
    // start block is needed for isoinfo below.
    ASSERT_EQ(image->GetSessionCount(), 2);
    auto next = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(1));
    ASSERT_TRUE(writer->SetDiscImage(image.get()));
    ASSERT_TRUE(writer->Write());
    EXPECT_EQ(m_fake.disc().sessions, 2);

    const auto fake = m_fake.disc();
    // The end of the last track is its start plus its length. Reading from block 0 up to there
    // keeps block n at byte n * 2048 of the file, which the absolute addresses in the second
    // session rely on.
    const uint32_t end = fake.tracks.back().start + fake.tracks.back().length;
    tooltest::writeFile(m_dir.path / "disc.iso", m_fake.readBlocks(0, end));
    // -T makes isoinfo start from the second session's descriptors. Both files must then be found
    // through that one tree, although the data of first.txt lie in the first session.
    const std::string at = " -T " + std::to_string(next->GetStartBlock()) + " -i " +
                           tooltest::quote(m_dir.path / "disc.iso");
    EXPECT_EQ(tooltest::captureAll("isoinfo -J -x '/first.txt;1'" + at), "first session\n");
    EXPECT_EQ(tooltest::captureAll("isoinfo -J -x '/second.txt;1'" + at), "second session\n");
}

// A source that is gone or shorter by the time its data are read ends the write with an error
// that names it: neither the disc nor the image file carries other bytes under its name.
TEST_F(ProjectWriteTest, ASourceLostBeforeItsDataAreReadFailsTheWriteNamingIt) {
    struct Case {
        const char* what;
        void (*spoil)(const stdfs::path&);
    };
    // A deleted file can no longer be opened, while one cut from 300000 to 1000 bytes opens and
    // then ends early. Both ways of failing must end the same.
    const Case cases[] = {
        {"deleted", [](const stdfs::path& path) { stdfs::remove(path); }},
        {"cut short", [](const stdfs::path& path) { stdfs::resize_file(path, 1000); }},
    };
    auto drive = attachDrive(FakeDisc::blank(Profile::dvdPlusR), FakeDriveKind::dvdWriter);
    for (const Case& c : cases) {
        for (const bool toDisc : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (toDisc ? ", disc" : ", ISO file"));
            // Messages of the round before would otherwise satisfy the search for lost.bin, whose
            // path is the same each time.
            m_feedback->clear();
            auto p = project({{"kept.txt", "kept\n"}, {"lost.bin", std::string(300000, 'l')}});
            const stdfs::path lost = m_dir.path / "src" / "lost.bin";
            const stdfs::path iso = m_dir.path / "out.iso";
            bool written = false;
            if (toDisc) {
                // Each round needs a blank disc. settle() comes before creatorFor, which takes the
                // disc as it finds it.
                m_fake.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
                settle();
                auto writer = writerFor(drive.get(), 2, false);
                auto image = Ref<vorx::ISessionedDiscImage>::adopt(
                    creatorFor(p.get(), drive.get(), false)->CreateDiscImage({}));
                ASSERT_TRUE(image);
                ASSERT_TRUE(writer->SetDiscImage(image.get()));
                // The file is spoiled only after the image has been made and accepted, so the loss
                // can first show while Write reads the data.
                c.spoil(lost);
                written = writer->Write();
            } else {
                // Save makes the image and reads the data in one call, so here the file has to be
                // spoiled beforehand.
                c.spoil(lost);
                auto serializer = Ref<vorx::IMultiUrlSerializer>::adopt(
                    vorx::engine::makeMultiUrlSerializer(m_engine.get()));
                auto format = Ref<vorx::IFileFormat>::adopt(
                    serializer->FindFileFormat(text(vorx::engine::kFormatIso).get()));
                auto url = Ref<vorx::IString>::adopt(
                    vorx::makeNarrowText(("file://" + iso.string()).c_str(), -1));
                written = serializer->Save(static_cast<vorx::IProject*>(p.get()), url.get(),
                                           format.get(), 0);
                // No partly written image may stay behind under the requested name.
                EXPECT_FALSE(stdfs::exists(iso));
            }
            EXPECT_FALSE(written);
            const auto named = m_feedback->messageFiles();
            // The error id and the path must be in the same message; an error that names another
            // file does not count.
            EXPECT_NE(std::find(named.begin(), named.end(),
                                std::make_pair(vorx::engine::kMessageFileError, lost.string())),
                      named.end())
                << ::testing::PrintToString(named);
            // The next round starts without the spoiled file; project() creates the folder and
            // both files anew.
            stdfs::remove_all(m_dir.path / "src");
        }
    }
}

}  // namespace
