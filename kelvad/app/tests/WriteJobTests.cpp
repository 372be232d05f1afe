// The write job's services of the application on simulated drives: the preparation steps of
// a write, a source disc dumped to ISO and CUE/BIN files (read back with cmp and bchunk), a
// dump that fails on a damaged block and keeps the older file, the output path and folder,
// the eject and verification answers, the project manager's hooks, the run log and the
// problem guide's answers.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include <wx/app.h>

#include "kelvad/app/AppMessages.h"
#include "kelvad/app/tests/ShellWritingFixture.h"
#include "kelvad/engine/feedback/Feedback.h"

namespace {

using namespace shellwriting;

std::string readFile(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> namesIn(const stdfs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The format of the enumeration with the identifier; none when it has no such format.
vorx::Ref<vorx::IFileFormat> formatOf(vorx::IEnum* formats, const std::string& id) {
    while (formats && formats->HasMore()) {
        auto format = vorx::Ref<vorx::IFileFormat>::adopt(
            static_cast<vorx::IFileFormat*>(formats->Next(vorx::kIdFileFormat)));
        const auto name = format ? vorx::Ref<vorx::IString>::adopt(format->GetIdentifier())
                                 : vorx::Ref<vorx::IString>();
        if (name && name->GetText() && id == name->GetText()) {
            return format;
        }
    }
    return {};
}

// A project manager whose hooks the test sets and counts.
class CHookManager : public IProjectManager {
public:
    std::string GetLocationText() override { return location; }
    void AddSource(const std::string&) override {}
    bool PrepareProjectData() override {
        ++preparations;
        return prepares;
    }
    bool HasNextWriteStep() override { return nextStep; }
    void AfterWriteHook() override { ++afterWrites; }

    std::string location;
    bool prepares = true;
    bool nextStep = false;
    int preparations = 0;
    int afterWrites = 0;
};

TEST_F(ShellWriting, TheStepsOfADataWritePrepareItsImageOnce) {
    attachBlankDiscs();
    runInGui([&] {
        startDataProject(1, 1, {{"a.txt", "first"}});
        // Nothing built yet: the writer has no image to analyse.
        EXPECT_FALSE(m_app->AnalyzeAudio());
        EXPECT_TRUE(m_app->AnalyzeTracks());
        EXPECT_TRUE(m_app->PrepareProjectData());
        int calls = 0;
        EXPECT_TRUE(m_app->PrepareDiscImage([&](float) {
            ++calls;
            return true;
        }));
        // A data project has no folder image to produce.
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(m_app->IsProjectPrepared());
        EXPECT_TRUE(m_app->AnalyzeAudio());
        EXPECT_TRUE(m_app->GetPreparationFlags().prepared);
        const std::string report = m_app->GetSessionReport().ToString();
        EXPECT_EQ(occurrences(report, "create-discimage-dvd-bdmv"), 0u) << report;
    });
}

TEST_F(ShellWriting, AfterTheDriveStateIsResetTheNextWriteBuildsItsImageAgain) {
    attachBlankDiscs();
    runInGui([&] {
        startDataProject(1, 1, {{"a.txt", "first"}});
        ASSERT_TRUE(m_app->AnalyzeTracks());
        ASSERT_TRUE(m_app->GetEngineWriterSource());
        // Leaving the write page resets the drive state, and the writer lets go of its image:
        // writing the same project again must not find the old step marked as done.
        m_app->ResetDriveState();
        EXPECT_FALSE(m_app->GetEngineWriterSource());
        EXPECT_FALSE(m_app->GetPreparationFlags().prepared);
        ASSERT_TRUE(m_app->AnalyzeTracks());
        EXPECT_TRUE(m_app->GetEngineWriterSource());
        EXPECT_TRUE(m_app->AnalyzeAudio());
    });
}

TEST_F(ShellWriting, ASourceFileDeletedBeforeTheWriteFailsTheTrackAnalysisByName) {
    attachBlankDiscs();
    runInGui([&] {
        startDataProject(1, 1, {{"kept.txt", "still here"}, {"gone.txt", "deleted soon"}});
        stdfs::remove(m_folder / "src" / "gone.txt");
        const vorx::Ref<CFeedback_Impl> feedback = m_app->GetFeedback();
        ASSERT_TRUE(feedback);
        feedback->ResetErrors();
        EXPECT_FALSE(m_app->AnalyzeTracks());
        EXPECT_FALSE(m_app->AnalyzeAudio());
        const std::u16string error = feedback->GetLastErrorText();
        EXPECT_NE(vanto::String(error.c_str(), static_cast<std::int32_t>(error.size()))
                      .toStdString()
                      .find("gone.txt"),
                  std::string::npos);
        // Put back, the next analysis goes through.
        std::ofstream(m_folder / "src" / "gone.txt") << "deleted soon";
        EXPECT_TRUE(m_app->AnalyzeTracks());
    });
}

TEST_F(ShellWriting, AFolderProjectsImageIsProducedOnceAndAStopComesFirst) {
    attachBlankDiscs();
    runInGui([&] {
        // A VIDEO_TS disc project.
        startDataProject(14, 1, {{"VIDEO_TS.IFO", "not a real one"}});
        // The folder types leave the build to the image step.
        EXPECT_TRUE(m_app->AnalyzeTracks());
        EXPECT_FALSE(m_app->GetPreparationFlags().prepared);
        // A stop before the work starts builds nothing and records no process.
        EXPECT_FALSE(m_app->PrepareDiscImage([](float) { return false; }));
        EXPECT_FALSE(m_app->GetPreparationFlags().videoImage);
        EXPECT_EQ(occurrences(m_app->GetSessionReport().ToString(), "create-discimage-dvd-bdmv"),
                  0u);
        std::vector<float> fractions;
        const auto record = [&](float fraction) {
            fractions.push_back(fraction);
            return true;
        };
        ASSERT_TRUE(m_app->PrepareDiscImage(record));
        EXPECT_EQ(fractions, (std::vector<float>{0.0F, 1.0F}));
        // Once produced, it is not produced again.
        ASSERT_TRUE(m_app->PrepareDiscImage(record));
        EXPECT_EQ(fractions.size(), 2u);
        EXPECT_EQ(
            occurrences(m_app->GetSessionReport().ToString(), "type=\"create-discimage-dvd-bdmv\""),
            1u);
        // Only a DVD-Video disc project counts as produced in its preparation.
        EXPECT_FALSE(m_app->IsProjectPrepared());
    });
}

TEST_F(ShellWriting, ASourceDiscIsDumpedToAnIsoAndACueBinFile) {
    if (run("command -v bchunk").empty()) {
        GTEST_SKIP() << "bchunk is not installed";
    }
    attachWithSourceCd();
    const std::string source = readFile(m_folder / "source.iso");
    ASSERT_FALSE(source.empty());
    struct SCase {
        const char* format;
        const char* file;
    };
    runInGui([&] {
        ASSERT_TRUE(m_app->StartProject(5, 1, {}, 0, STaskRequest{}));
        // Without a source disc there is no image to make.
        EXPECT_FALSE(m_app->PrepareImageCreation());
        EXPECT_FALSE(m_app->DumpDiscImage());
        EXPECT_FALSE(m_app->EnumDumpImageFormats());
        m_app->SetSourceDrive(recorder(1));
        // The options page asks for the formats first, when the insert page may have let go
        // of the drive: the image of the disc the project reads is made then, once.
        m_app->SetSourceDrive({});
        ASSERT_TRUE(formatOf(m_app->EnumDumpImageFormats().get(), "fileformat.discimage.iso"));
        ASSERT_TRUE(m_app->PrepareImageCreation());
        for (const SCase c : {SCase{"fileformat.discimage.iso", "dump.iso"},
                              SCase{"fileformat.discimage.cuebin", "dump.cue"}}) {
            SCOPED_TRACE(c.format);
            const stdfs::path folder = m_folder / ("out-" + std::string(c.file));
            stdfs::create_directories(folder);
            const auto format = formatOf(m_app->EnumDumpImageFormats().get(), c.format);
            ASSERT_TRUE(format);
            m_app->SetDumpImageTarget(vanto::String::fromUTF8Bytes((folder / c.file).string()),
                                      format.get());
            EXPECT_EQ(m_app->GetOutputPath().toStdString(), (folder / c.file).string());
            EXPECT_EQ(m_app->GetOutputFolder().toStdString(), folder.string() + "/");
            ASSERT_TRUE(m_app->DumpDiscImage());
            if (std::string(c.file) == "dump.iso") {
                EXPECT_EQ(run("cmp '" + (folder / c.file).string() + "' '" +
                              (m_folder / "source.iso").string() + "' && echo same"),
                          "same\n");
            } else {
                ASSERT_EQ(std::system(("cd '" + folder.string() +
                                       "' && bchunk dump.bin dump.cue track >/dev/null 2>&1")
                                          .c_str()),
                          0);
                EXPECT_EQ(readFile(folder / "track01.iso"), source);
            }
        }
        const std::string report = m_app->GetSessionReport().ToString();
        EXPECT_EQ(occurrences(report, "type=\"create-discimage-dvd-bdmv\""), 2u) << report;
        EXPECT_EQ(occurrences(report, "type=\"write-data\""), 2u);
    });
}

TEST_F(ShellWriting, ADumpAfterTheDriveStateWasResetMakesTheSourcesImageAgain) {
    attachWithSourceCd();
    runInGui([&] {
        ASSERT_TRUE(m_app->StartProject(5, 1, {}, 0, STaskRequest{}));
        m_app->SetSourceDrive(recorder(1));
        // The options page lists the formats (which makes the source's image), the dump page
        // then starts by letting go of the drive state and prepares and dumps on its worker.
        const auto format =
            formatOf(m_app->EnumDumpImageFormats().get(), "fileformat.discimage.iso");
        ASSERT_TRUE(format);
        const stdfs::path image = m_folder / "after-reset" / "dump.iso";
        stdfs::create_directories(image.parent_path());
        m_app->SetDumpImageTarget(vanto::String::fromUTF8Bytes(image.string()), format.get());
        m_app->ResetDriveState();
        ASSERT_TRUE(m_app->PrepareImageCreation());
        ASSERT_TRUE(m_app->DumpDiscImage());
        EXPECT_EQ(run("cmp '" + image.string() + "' '" + (m_folder / "source.iso").string() +
                      "' && echo same"),
                  "same\n");
    });
}

TEST_F(ShellWriting, ADumpThatMeetsADamagedBlockKeepsTheOlderFileAndNamesTheBlock) {
    attachWithSourceCd();
    runInGui([&] {
        ASSERT_TRUE(m_app->StartProject(5, 1, {}, 0, STaskRequest{}));
        m_app->SetSourceDrive(recorder(1));
        ASSERT_TRUE(m_app->PrepareImageCreation());
        m_cdWriter.addMediumError(20);
        const stdfs::path folder = m_folder / "kept";
        stdfs::create_directories(folder);
        std::ofstream(folder / "dump.iso") << "older image";
        m_app->SetDumpImageTarget(vanto::String::fromUTF8Bytes((folder / "dump.iso").string()),
                                  nullptr);
        const vorx::Ref<CFeedback_Impl> feedback = m_app->GetFeedback();
        ASSERT_TRUE(feedback);
        feedback->ResetErrors();
        EXPECT_FALSE(m_app->DumpDiscImage());
        EXPECT_EQ(readFile(folder / "dump.iso"), "older image");
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"dump.iso"});
        // The read error names the damaged block.
        EXPECT_EQ(feedback->HasError(), -59);
        const std::u16string error = feedback->GetLastErrorText();
        const std::string text =
            vanto::String(error.c_str(), static_cast<std::int32_t>(error.size())).toStdString();
        EXPECT_NE(text.find("Sector 20)"), std::string::npos) << text;
    });
}

TEST_F(ShellWriting, ADumpStoppedWhileItReadsLeavesNoFileAndKeepsTheOlderOne) {
    // Larger than one run of the image writer, so that it asks for a stop more than once.
    attachWithSourceCd(4u << 20);
    runInGui([&] {
        ASSERT_TRUE(m_app->StartProject(5, 1, {}, 0, STaskRequest{}));
        m_app->SetSourceDrive(recorder(1));
        ASSERT_TRUE(m_app->PrepareImageCreation());
        const stdfs::path folder = m_folder / "stopped";
        stdfs::create_directories(folder);
        std::ofstream(folder / "dump.iso") << "older image";
        m_app->SetDumpImageTarget(vanto::String::fromUTF8Bytes((folder / "dump.iso").string()),
                                  nullptr);
        const vorx::Ref<CFeedback_Impl> feedback = m_app->GetFeedback();
        feedback->ResetErrors();
        feedback->SetAnswerA(false);
        // Each read takes its time: the stop comes while the dump reads the disc.
        m_cdWriter.setRealReadTime(std::chrono::milliseconds(30));
        const auto reads = [&] { return m_cdWriter.callCount(0x28) + m_cdWriter.callCount(0xBE); };
        const int before = reads();
        bool dumped = true;
        std::thread worker([&] { dumped = m_app->DumpDiscImage(); });
        while (reads() == before) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        feedback->SetAnswerA(true);
        worker.join();
        m_cdWriter.setRealReadTime(std::chrono::microseconds(0));
        feedback->SetAnswerA(false);
        EXPECT_FALSE(dumped);
        EXPECT_EQ(feedback->HasError(), -56);
        EXPECT_EQ(readFile(folder / "dump.iso"), "older image");
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"dump.iso"});
    });
}

TEST_F(ShellWriting, AMediumErrorWhileWritingIsTheGuidesMediumErrorWithItsSense) {
    attachBlankDiscs();
    m_fake.addMediumError(40);
    runInGui([&] {
        startDataProject(1, 1, {{"data.bin", std::string(300000, 'd')}});
        const auto dvd = recorder(0);
        m_app->SetCurrentRecorder(dvd);
        m_app->SetCurrentDrive(dvd);
        m_app->SelectRecordDevices();
        ASSERT_TRUE(m_app->AnalyzeTracks());
        const vorx::Ref<CFeedback_Impl> feedback = m_app->GetFeedback();
        feedback->ResetErrors();
        EXPECT_FALSE(m_app->GetWriter()->Write());
        ASSERT_EQ(feedback->HasError(), -25);
        EXPECT_EQ(m_app->GetProblemNumber(0, -25, feedback->GetLastErrorMessage().get()), 6);
        EXPECT_FALSE(m_app->GetProblemGuideHint().toStdString().empty());
        // The run log of the failure holds the drive's sense.
        std::string path;
        ASSERT_TRUE(m_app->WriteRunLog(&path));
        EXPECT_NE(readFile(path).find("KEY: 3"), std::string::npos);
    });
}

TEST_F(ShellWriting, AnEraseOnAWorkerLeavesTheDriveStateToTheGuiThreadAndAReasonOnFailure) {
    m_fake.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    m_cdWriter.insertDisc(FakeDisc::recorded(Profile::cdRw, 300));
    attach();
    runInGui([&] {
        const auto cd = recorder(1);
        m_app->SetCurrentRecorder(cd);
        const vorx::Ref<CFeedback_Impl> feedback = m_app->GetFeedback();
        ASSERT_TRUE(feedback);
        // A drive that refuses the BLANK: the failure has the engine's reason.
        platform::scsi::fake::FakeFault refuse;
        refuse.opcode = 0xA1;
        refuse.key = 0x05;
        refuse.asc = 0x24;
        m_cdWriter.addFault(refuse);
        m_app->SetCurrentDrive(cd);
        feedback->ResetErrors();
        EXPECT_FALSE(m_app->EraseDisc());
        EXPECT_NE(feedback->HasError(), 0);
        EXPECT_FALSE(feedback->GetLastErrorText().empty());
        EXPECT_TRUE(m_app->GetCurrentDrive());
        // Erased on a worker thread: the drive stays current until the GUI thread runs.
        bool erased = false;
        std::thread worker([&] { erased = m_app->EraseDisc(); });
        worker.join();
        ASSERT_TRUE(erased);
        EXPECT_EQ(m_cdWriter.disc().status, DiscStatus::blank);
        EXPECT_TRUE(m_app->GetCurrentDrive());
        wxTheApp->ProcessPendingEvents();
        EXPECT_FALSE(m_app->GetCurrentDrive());
    });
}

TEST_F(ShellWriting, TheManagersHooksAndLocationAnswerForTheProject) {
    attachBlankDiscs();
    const auto manager = std::make_shared<CHookManager>();
    m_app->RegisterProjectManager(1, manager);
    runInGui([&] {
        startDataProject(1, 1, {});
        ASSERT_EQ(m_app->GetProjectManager(), manager);
        manager->prepares = false;
        EXPECT_FALSE(m_app->PrepareProjectData());
        manager->prepares = true;
        EXPECT_TRUE(m_app->PrepareProjectData());
        EXPECT_EQ(manager->preparations, 2);
        EXPECT_FALSE(m_app->HasNextWriteStep());
        manager->nextStep = true;
        EXPECT_TRUE(m_app->HasNextWriteStep());
        m_app->AfterWriteHook();
        EXPECT_EQ(manager->afterWrites, 1);
        // The manager's location is the output; without one the recorded image path is.
        m_app->SetDumpImageTarget(vanto::String(u"/tmp/images/disc.iso"), nullptr);
        manager->location = "/home/user/backups/archive.zubbak";
        EXPECT_EQ(m_app->GetOutputPath().toStdString(), "/home/user/backups/archive.zubbak");
        EXPECT_EQ(m_app->GetOutputFolder().toStdString(), "/home/user/backups/");
        manager->location.clear();
        EXPECT_EQ(m_app->GetOutputPath().toStdString(), "/tmp/images/disc.iso");
        EXPECT_EQ(m_app->GetOutputFolder().toStdString(), "/tmp/images/");
    });
}

TEST_F(ShellWriting, EjectingAfterAWriteFollowsTheSettingAndTheKindOfJob) {
    struct SCase {
        std::int32_t setting;
        bool toImage;
        bool settingOnly;
        bool eject;
    };
    attachBlankDiscs();
    runInGui([&] {
        startDataProject(1, 1, {});
        for (const SCase c : {SCase{1, false, false, true}, SCase{1, true, false, false},
                              SCase{1, true, true, true}, SCase{0, false, false, false},
                              SCase{0, true, true, false}, SCase{2, false, true, false}}) {
            SCOPED_TRACE(testing::Message()
                         << c.setting << " " << c.toImage << " " << c.settingOnly);
            m_app->WriteProfileInt(vanto::String(u"Writeoptions"), vanto::String(u"EjectCD"),
                                   c.setting);
            m_app->SetWritingToImage(c.toImage);
            EXPECT_EQ(m_app->ShouldEjectAfterWrite(c.settingOnly), c.eject);
        }
    });
}

TEST_F(ShellWriting, VerificationIsOfferedForDataAndForCopiesOfDataDiscsOnly) {
    attachWithSourceCd();
    runInGui([&] {
        startDataProject(1, 1, {});
        EXPECT_TRUE(m_app->CanVerify());
        m_app->CloseProject();
        // A copy is verified when the disc in the drive holds data tracks only.
        ASSERT_TRUE(m_app->StartProject(3, 1, {}, 0, STaskRequest{}));
        m_app->SetCurrentDrive(recorder(1));
        EXPECT_TRUE(m_app->CanVerify());
        // A blank disc has nothing to read back.
        m_app->SetCurrentDrive(recorder(0));
        EXPECT_FALSE(m_app->CanVerify());
        m_app->CloseProject();
        ASSERT_TRUE(m_app->StartProject(29, 1, {}, 0, STaskRequest{}));
        m_app->SetCurrentDrive(recorder(1));
        EXPECT_FALSE(m_app->CanVerify());
    });
}

TEST_F(ShellWriting, TheRunLogAndTheProblemGuidesAnswers) {
    attachBlankDiscs();
    runInGui([&] {
        m_app->GetSessionReport().AddLog("a line of this run");
        std::string path;
        ASSERT_TRUE(m_app->WriteRunLog(&path));
        EXPECT_NE(readFile(path).find("a line of this run"), std::string::npos) << path;
        // A second log is a new file.
        std::string second;
        ASSERT_TRUE(m_app->WriteRunLog(&second));
        EXPECT_NE(second, path);
        // The engine's "disc changed" message has its own problem page; no error, no hint.
        EXPECT_EQ(m_app->GetProblemNumber(0, -64, nullptr), 8);
        m_app->GetFeedback()->ResetErrors();
        EXPECT_TRUE(m_app->GetProblemGuideHint().toStdString().empty());
        // The engine's "aborted by the user" reads as the program's text.
        EXPECT_FALSE(m_app->TranslateEngineMessage(-56, nullptr).toStdString().empty());
        // No shop link is set up: nothing to buy.
        EXPECT_FALSE(m_app->CanBuyRecordables());
    });
}

TEST_F(ShellWriting, WritingTheSameProjectAgainStartsTheJobOverAndGoesBack) {
    attachBlankDiscs();
    runInGui([&] {
        // An on-the-fly copy written again starts over at its source page.
        ASSERT_TRUE(m_app->StartProject(3, 1, {}, 0, STaskRequest{}));
        EXPECT_EQ(m_app->GetCopyStartPage(), m_app->GetProjectState().sameProjectPage);
        EXPECT_GE(m_app->GetCopyStartPage(), 0);
        m_app->SetSourceDrive(recorder(1));
        m_app->SetCurrentDrive(recorder(1));
        m_app->ForgetCopySource();
        EXPECT_FALSE(m_app->GetSourceDrive());
        EXPECT_FALSE(m_app->GetCurrentDrive());
        m_app->CloseProject();
        startDataProject(1, 1, {});
        m_app->SetCopyCount(3);
        m_app->SetCopiesWritten(2);
        m_host.pageMessages.clear();
        EXPECT_TRUE(m_app->OnTaskCommand(kAppCmdSameProject));
        EXPECT_EQ(m_app->GetCopyCount(), 1);
        EXPECT_EQ(m_app->GetCopiesWritten(), 0);
        EXPECT_EQ(m_host.pageMessages,
                  (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 0}}));
        EXPECT_EQ(m_app->GetProjectEntryMode(), 1);
    });
}

}  // namespace
