// The application's writing on simulated drives: erasing a rewritable, continuing a disc that
// holds a session (and starting a blank one as new), the preparation steps of a write, the
// disc image of a data project written to an ISO file that the outside tools read back, and
// the run report's processes of these steps.
#include <gtest/gtest.h>

#include "kelvad/app/tests/ShellWritingFixture.h"
#include "kelvad/engine/feedback/Feedback.h"

namespace {

using namespace shellwriting;

TEST_F(ShellWriting, TheEraseModeChosenOnThePageReachesTheDriveAsItsBlankingType) {
    struct SCase {
        bool quick;
        std::uint8_t blankByte1;  // immediate bit and blanking type
        const char* logged;
    };
    m_fake.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    m_cdWriter.insertDisc(FakeDisc::recorded(Profile::cdRw, 300));
    attach();
    runInGui([&] {
        // The disc stays in the drive for the next case.
        m_app->WriteProfileInt(vanto::String(u"General"), vanto::String(u"ShutDownAfterBurn"), 1);
        const auto cd = recorder(1);
        m_app->SetCurrentRecorder(cd);
        for (const SCase c :
             {SCase{true, 0x11, "erase mode: quick"}, SCase{false, 0x10, "erase mode: full"}}) {
            SCOPED_TRACE(c.logged);
            m_cdWriter.insertDisc(FakeDisc::recorded(Profile::cdRw, 300));
            m_cdWriter.clearTrace();
            m_app->SetCurrentDrive(cd);
            m_app->SetEraseQuick(c.quick);
            ASSERT_TRUE(m_app->EraseDisc());
            EXPECT_EQ(m_cdWriter.disc().status, DiscStatus::blank);
            std::vector<std::vector<std::uint8_t>> blanks;
            for (const auto& entry : m_cdWriter.trace()) {
                if (entry.cdb[0] == 0xA1) {
                    blanks.push_back(entry.cdb);
                }
            }
            ASSERT_EQ(blanks.size(), 1u);
            EXPECT_EQ(blanks[0][1], c.blankByte1);
            EXPECT_NE(m_app->GetSessionReport().ToString().find(c.logged), std::string::npos);
        }
    });
}

TEST_F(ShellWriting, ErasingARewritableBlanksItAndEjectsUnlessTheComputerShutsDown) {
    struct SCase {
        std::int32_t shutDown;
        bool ejected;
    };
    // The case that keeps the disc in goes first: the tray stays open after an eject.
    for (const SCase c : {SCase{1, false}, SCase{0, true}}) {
        SCOPED_TRACE(c.shutDown);
        m_fake.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
        m_cdWriter.insertDisc(FakeDisc::recorded(Profile::cdRw, 300));
        attach();
        runInGui([&] {
            m_app->WriteProfileInt(vanto::String(u"General"), vanto::String(u"ShutDownAfterBurn"),
                                   c.shutDown);
            const auto cd = recorder(1);
            m_app->SetCurrentRecorder(cd);
            m_app->SetCurrentDrive(cd);
            EXPECT_TRUE(m_app->EraseDisc());
            EXPECT_EQ(m_cdWriter.disc().status, DiscStatus::blank);
            EXPECT_EQ(m_cdWriter.trayOpen(), c.ejected);
            EXPECT_FALSE(m_app->GetCurrentDrive());
            const std::string report = m_app->GetSessionReport().ToString();
            EXPECT_EQ(occurrences(report, "type=\"erase-disc\""), 1u) << report;
            // A write-once disc cannot be erased: failure, the drive stays chosen.
            const auto dvd = recorder(0);
            m_app->SetCurrentDrive(dvd);
            EXPECT_FALSE(m_app->EraseDisc());
            EXPECT_TRUE(m_app->GetCurrentDrive());
        });
        m_app.reset();
        resetLegacyDriveLayer();
        DriveFixture::TearDown();
        DriveFixture::SetUp();
        resetLegacyDriveLayer();
    }
}

TEST_F(ShellWriting, ABlankDiscStartsNewAndADiscWithASessionIsContinued) {
    const std::string image = makeSessionImage();
    const auto blocks = static_cast<std::uint32_t>(stdfs::file_size(image) / 2048);
    FakeDisc disc = FakeDisc::recorded(Profile::dvdPlusR, blocks);
    disc.status = DiscStatus::appendable;
    m_fake.insertDisc(disc, std::make_unique<platform::scsi::fake::CFileStore>(image));
    m_cdWriter.insertDisc(FakeDisc::blank(Profile::cdR));
    attach(image);
    runInGui([&] {
        // A blank disc: written as a new one.
        startDataProject(1, 2, {});
        CPageFlows& flows = m_app->GetPageFlows();
        const int first = m_app->GetProjectState().firstFlowPage;
        EXPECT_EQ(m_host.GetPageCallback(first), flows.ContinueDiscCallback());
        m_app->SetCurrentDrive(recorder(1));
        EXPECT_TRUE(m_app->StartContinueDisc(0));
        EXPECT_EQ(m_app->GetProjectState().startMode, kStartModeNew);
        EXPECT_EQ(m_host.GetPageCallback(first), flows.NewDiscCallback());
        EXPECT_EQ(m_app->GetPreviousSessionsSize(), 0);
        // The exchange back continues again.
        m_app->UseContinueDiscCallbacks();
        EXPECT_EQ(m_app->GetProjectState().startMode, kStartModeContinue);
        EXPECT_EQ(m_host.GetPageCallback(first), flows.ContinueDiscCallback());
        m_app->CloseProject();
        m_app->ResetDriveState();
        // A disc with a session: continued, its files imported, the project unchanged.
        startDataProject(1, 2, {});
        m_app->SetProjectModified(true);
        m_app->SetCurrentRecorder(recorder(0));
        m_app->SetCurrentDrive(recorder(0));
        EXPECT_TRUE(m_app->StartContinueDisc(0));
        EXPECT_EQ(m_app->GetProjectState().startMode, kStartModeContinue);
        EXPECT_EQ(m_app->GetPreviousSessionsSize(), static_cast<std::int64_t>(blocks) * 2048);
        EXPECT_FALSE(m_app->IsProjectModified());
        // The new session goes onto the disc after its last session.
        const auto target = vorx::query<vorx::IDiscImageTarget>(
            m_app->GetProjectState().imageCreator.get(), vorx::kIdDiscImageTarget);
        ASSERT_TRUE(target);
        EXPECT_TRUE(vorx::Ref<vorx::IInterface>::adopt(target->GetTarget()));
        EXPECT_TRUE(m_app->IsProjectBasedOnDisc() || !m_app->IsFreshProject());
        const auto data = m_app->DataComponent();
        ASSERT_TRUE(data);
        const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
        EXPECT_EQ(root->GetChildCount(), 1);
        EXPECT_NE(m_app->ExpandString(m_app->GetInsertText()).toStdString().find(image),
                  std::string::npos);
        // Without a drive nothing can be continued.
        m_app->ResetDriveState();
        EXPECT_FALSE(m_app->StartContinueDisc(0));
        EXPECT_EQ(m_host.GetPageCallback(m_app->GetProjectState().firstFlowPage), nullptr);
    });
}

TEST_F(ShellWriting, TheDiscToContinueIsImportedOncePerEngineProject) {
    const std::string image = makeSessionImage();
    FakeDisc disc = FakeDisc::recorded(Profile::dvdPlusR,
                                       static_cast<std::uint32_t>(stdfs::file_size(image) / 2048));
    disc.status = DiscStatus::appendable;
    m_fake.insertDisc(disc, std::make_unique<platform::scsi::fake::CFileStore>(image));
    attach(image);
    runInGui([&] {
        const auto rootEntries = [&] {
            const auto data = m_app->DataComponent();
            return data ? vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory())
                              ->GetChildCount()
                        : -1;
        };
        startDataProject(1, 2, {});
        ASSERT_TRUE(m_app->IsContinueRequested());
        m_app->SetCurrentRecorder(recorder(0));
        m_app->SetCurrentDrive(recorder(0));
        m_app->ContinueDiscProject(true);
        EXPECT_FALSE(m_app->IsContinueRequested());
        EXPECT_EQ(rootEntries(), 1);
        // Entering the page again imports nothing more.
        m_app->ContinueDiscProject(true);
        EXPECT_EQ(rootEntries(), 1);
        // A new engine project of the same type takes the disc's contents again.
        const vorx::Ref<vorx::IProject> before = m_app->GetEngineProject();
        m_app->RecreateEngineProject();
        EXPECT_FALSE(m_app->GetEngineProject() == before);
        EXPECT_EQ(m_app->GetProjectType(), 1);
        EXPECT_EQ(rootEntries(), 0);
        ASSERT_TRUE(m_app->IsContinueRequested());
        m_app->ContinueDiscProject(true);
        EXPECT_EQ(rootEntries(), 1);
        EXPECT_TRUE(m_host.shown.empty() || m_host.shown.back() != 0);
    });
}

TEST_F(ShellWriting, ADiscImageProjectIsReadyOnceItsSourceDiscIsChosen) {
    attachWithSourceCd();
    runInGui([&] {
        ASSERT_TRUE(m_app->StartProject(5, 1, {}, 0, STaskRequest{}));
        EXPECT_FALSE(m_app->PrepareDiscImageProject());
        EXPECT_TRUE(m_app->GetEngineProject());
        m_app->SetSourceDrive(recorder(1));
        EXPECT_TRUE(m_app->PrepareDiscImageProject());
        // A blank disc is no source.
        m_app->SetSourceDrive(recorder(0));
        EXPECT_FALSE(m_app->PrepareDiscImageProject());
    });
}

TEST_F(ShellWriting, TheImageOfADataProjectIsWrittenOnceItsPreparationIsDone) {
    if (run("command -v isoinfo").empty() || run("command -v 7z").empty()) {
        GTEST_SKIP() << "isoinfo or 7z is not installed";
    }
    m_fake.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    m_cdWriter.insertDisc(FakeDisc::blank(Profile::cdR));
    attach();
    runInGui([&] {
        startDataProject(1, 1, {{"readme.txt", "written to the image"}, {"b.dat", "bbbb"}});
        const std::string target = (m_folder / "out dir #1" / "disc.iso").string();
        stdfs::create_directories(stdfs::path(target).parent_path());
        m_app->SetWritingToImage(true);
        m_app->SetImageTarget(vanto::String::fromUTF8Bytes(target), vanto::String(u""));
        // Without a built image there is nothing to write, and the engine's message says so.
        const vorx::Ref<CFeedback_Impl> feedback = m_app->GetFeedback();
        ASSERT_TRUE(feedback);
        feedback->ResetErrors();
        EXPECT_FALSE(m_app->WriteDiscImage());
        EXPECT_FALSE(stdfs::exists(target));
        EXPECT_NE(feedback->HasError(), 0);
        EXPECT_FALSE(feedback->GetLastErrorText().empty());
        // Each preparation step does its work once per task.
        EXPECT_TRUE(m_app->CacheData());
        EXPECT_TRUE(m_app->CacheData());
        EXPECT_TRUE(m_app->AnalyzeTracks());
        EXPECT_TRUE(m_app->MarkPreparationStepDone());
        const CKelvadApp::SPreparationFlags flags = m_app->GetPreparationFlags();
        EXPECT_TRUE(flags.cached && flags.prepared && flags.noWork);
        EXPECT_FALSE(flags.videoImage);
        ASSERT_TRUE(m_app->WriteDiscImage());
        const std::string listing = run("isoinfo -J -f -i '" + target + "'");
        EXPECT_NE(listing.find("/readme.txt"), std::string::npos) << listing;
        EXPECT_NE(listing.find("/b.dat"), std::string::npos) << listing;
        EXPECT_EQ(run("7z e -so '" + target + "' readme.txt 2>/dev/null"), "written to the image");
        const std::string report = m_app->GetSessionReport().ToString();
        EXPECT_EQ(occurrences(report, "type=\"cacheing-data-on-hdd\""), 1u) << report;
        EXPECT_EQ(occurrences(report, "type=\"write-data\""), 1u);
        // The task's reset drops the writer's image, and with it every step that built it.
        m_app->ResetDriveState();
        EXPECT_FALSE(m_app->GetPreparationFlags().cached);
        EXPECT_FALSE(m_app->GetPreparationFlags().prepared);
        EXPECT_FALSE(m_app->GetEngineWriterSource());
        // Nothing was written to a disc: the verification fails and says so in the report.
        EXPECT_FALSE(m_app->VerifyDisc());
        EXPECT_EQ(occurrences(m_app->GetSessionReport().ToString(), "type=\"verify-disc\""), 1u);
    });
}

}  // namespace

namespace {

// The write status page gives the drives back when it is left, and the writer lets its image
// go: the same project written again gets its image built anew, and a new project gets an
// image of its own, not the one the writer still holds of the last project.
TEST_F(ShellWriting, AnImageIsWrittenAgainAfterTheDrivesWereGivenBackAndForANewProject) {
    if (run("command -v isoinfo").empty()) {
        GTEST_SKIP() << "isoinfo is not installed";
    }
    m_fake.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    m_cdWriter.insertDisc(FakeDisc::blank(Profile::cdR));
    attach();
    runInGui([&] {
        struct SWrite {
            const char* what;
            bool drivesGivenBack;
            bool newProject;
            const char* file;
            const char* absent;
        };
        const SWrite writes[] = {
            {"the first write", false, true, "/first.txt", nullptr},
            {"the same project again", true, false, "/first.txt", nullptr},
            {"a new project", false, true, "/second.txt", "/first.txt"},
        };
        int number = 0;
        for (const SWrite& write : writes) {
            SCOPED_TRACE(write.what);
            if (write.drivesGivenBack) {
                // What the write page does when it is left.
                m_app->ResetDriveState();
            }
            if (write.newProject) {
                const std::string name = write.file + 1;
                startDataProject(1, 1, {{name, "bytes of " + name}});
            }
            const std::string target =
                (m_folder / ("disc" + std::to_string(++number) + ".iso")).string();
            m_app->SetWritingToImage(true);
            m_app->SetImageTarget(vanto::String::fromUTF8Bytes(target), vanto::String(u""));
            ASSERT_TRUE(m_app->AnalyzeTracks());
            ASSERT_TRUE(m_app->WriteDiscImage());
            const std::string listing = run("isoinfo -J -f -i '" + target + "'");
            EXPECT_NE(listing.find(write.file), std::string::npos) << listing;
            if (write.absent != nullptr) {
                EXPECT_EQ(listing.find(write.absent), std::string::npos) << listing;
            }
        }
    });
}

TEST_F(ShellWriting, AnImageFileIsTakenWhenTheWriterCanBuildItsImage) {
    const std::string iso = makeIsoImage("image");
    const std::string text = (m_folder / "not an image.iso").string();
    std::ofstream(text) << "plain text, no volume";
    m_fake.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    m_cdWriter.insertDisc(FakeDisc::blank(Profile::cdR));
    attach();
    runInGui([&] {
        // Without a project there is nothing to take the file.
        EXPECT_FALSE(m_app->OpenDiscImage(vanto::String::fromUTF8Bytes(iso).toStdU16String()));
        ASSERT_TRUE(m_app->StartProject(4, 1, {}, 0, STaskRequest{}));
        m_app->CreateEngineProject();
        EXPECT_FALSE(m_app->OpenDiscImage(vanto::String::fromUTF8Bytes(text).toStdU16String()));
        EXPECT_FALSE(m_app->OpenDiscImage(u""));
        EXPECT_TRUE(m_app->OpenDiscImage(vanto::String::fromUTF8Bytes(iso).toStdU16String()));
        EXPECT_TRUE(
            vorx::Ref<vorx::ISessionedDiscImage>::adopt(m_app->GetWriter()->GetDiscImage()));
        // With the blank DVD in the current drive the image is built for it.
        m_app->SetCurrentDrive(recorder(0));
        EXPECT_TRUE(m_app->OpenDiscImage(vanto::String::fromUTF8Bytes(iso).toStdU16String()));
    });
}

// The identifiers of an enumeration of file formats, in its order.
std::vector<std::string> formatIds(vorx::IEnum* formats) {
    std::vector<std::string> ids;
    while (formats && formats->HasMore()) {
        const auto format = vorx::Ref<vorx::IFileFormat>::adopt(
            static_cast<vorx::IFileFormat*>(formats->Next(vorx::kIdFileFormat)));
        ids.push_back(format ? vorx::Ref<vorx::IString>::adopt(format->GetIdentifier())->GetText()
                             : "(none)");
    }
    return ids;
}

TEST_F(ShellWriting, TheFormatsForTheWritersSourceAndAllTheSerializersFormats) {
    const std::string iso = makeIsoImage("formats");
    m_fake.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    m_cdWriter.insertDisc(FakeDisc::blank(Profile::cdR));
    attach();
    runInGui([&] {
        EXPECT_EQ(
            formatIds(m_app->GetImageFileFormats().get()),
            (std::vector<std::string>{"fileformat.discimage.iso", "fileformat.discimage.cuebin",
                                      "fileformat.discimage.vorx", "fileformat.project.vorx"}));
        // Before the writer has a source there is nothing to hold.
        EXPECT_FALSE(m_app->EnumDumpImageFormats());
        ASSERT_TRUE(m_app->StartProject(4, 1, {}, 0, STaskRequest{}));
        m_app->CreateEngineProject();
        ASSERT_TRUE(m_app->OpenDiscImage(vanto::String::fromUTF8Bytes(iso).toStdU16String()));
        // A data image goes into every image format, never into a project file.
        EXPECT_EQ(
            formatIds(m_app->EnumDumpImageFormats().get()),
            (std::vector<std::string>{"fileformat.discimage.iso", "fileformat.discimage.cuebin",
                                      "fileformat.discimage.vorx"}));
    });
}

TEST_F(ShellWriting, ACopyWithinOneDriveCachesItsTracksFirst) {
    attachWithSourceCd();
    runInGui([&] {
        ASSERT_TRUE(m_app->StartProject(3, 1, {}, 0, STaskRequest{}));
        m_app->CreateEngineProject();
        const auto dvd = recorder(0);
        const auto cd = recorder(1);
        m_app->SetCurrentDrive(cd);
        // No source chosen yet.
        EXPECT_FALSE(m_app->NeedsCaching());
        m_app->SetSourceDrive(cd);
        EXPECT_TRUE(m_app->NeedsCaching());
        m_app->SetCurrentDrive(dvd);
        EXPECT_FALSE(m_app->NeedsCaching());
        // A blank disc is no source: choosing its drive forgets the source.
        m_app->SetCurrentDrive(cd);
        m_app->SetSourceDrive(dvd);
        EXPECT_FALSE(m_app->NeedsCaching());
        m_app->SetCurrentDrive(dvd);
        EXPECT_FALSE(m_app->NeedsCaching());
        // A data project copies no disc.
        m_app->CloseProject();
        ASSERT_TRUE(m_app->StartProject(1, 1, {}, 0, STaskRequest{}));
        m_app->CreateEngineProject();
        m_app->SetSourceDrive(cd);
        m_app->SetCurrentDrive(cd);
        EXPECT_FALSE(m_app->NeedsCaching());
    });
}

TEST_F(ShellWriting, AWrittenDiscIsVerifiedThroughTheVerifyDevice) {
    m_fake.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    m_cdWriter.insertDisc(FakeDisc::blank(Profile::cdR));
    attach();
    runInGui([&] {
        startDataProject(1, 1, {{"notes.txt", "to be compared"}});
        const auto dvd = recorder(0);
        m_app->SetCurrentRecorder(dvd);
        m_app->SetCurrentDrive(dvd);
        m_app->SelectRecordDevices();
        ASSERT_TRUE(m_app->AnalyzeTracks());
        ASSERT_TRUE(m_app->GetWriter()->Write());
        EXPECT_NE(m_fake.disc().status, DiscStatus::blank);
        m_app->SetVerifyDrive(dvd);
        // A stop before the reading starts reads nothing and records no process.
        EXPECT_FALSE(m_app->VerifyDisc([](float) { return false; }));
        EXPECT_EQ(occurrences(m_app->GetSessionReport().ToString(), "type=\"verify-disc\""), 0u);
        std::vector<float> fractions;
        EXPECT_TRUE(m_app->VerifyDisc([&](float fraction) {
            fractions.push_back(fraction);
            return true;
        }));
        EXPECT_EQ(fractions, (std::vector<float>{0.0F, 1.0F}));
        // A changed block (the volume descriptor) is found.
        const std::vector<std::uint8_t> zeros(2048, 0);
        m_fake.writeBlocks(m_fake.disc().tracks.front().start + 16, zeros);
        EXPECT_FALSE(m_app->VerifyDisc());
    });
}

}  // namespace
