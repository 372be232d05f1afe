// The evaluation of media on fake drives: the verdict of each task for the media a user
// inserts, the state messages to the window, the end of polling once a medium is accepted, and
// the object's threads ending with Stop and with the object.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <wx/app.h>
#include <wx/event.h>

#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/taskpages/tests/FakeDrives.h"
#include "kelvad/taskpages/tests/InsertDiscTestSupport.h"
#include "vorx/DriveRecords.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using namespace std::chrono_literals;

// Counts the state messages queued to it.
class CMessageCounter : public wxEvtHandler {
public:
    CMessageCounter() { Bind(EVT_WINDOW_MESSAGE, &CMessageCounter::OnMessage, this); }
    // Delivers what was queued; answers the messages seen so far.
    std::vector<std::int32_t> Deliver() {
        // Queued messages reach the handler only when the application processes its pending
        // events, so without this call the list would lag behind the evaluation.
        wxTheApp->ProcessPendingEvents();
        // The list is never cleared, so each call gives the whole history: after a refused disc
        // and its removal it reads 1, 0 and not just 0.
        return newMediumFlags;
    }
    // One entry for each state message, in order of arrival: 1 if a medium was newly read, 0 if
    // only the state changed.
    std::vector<std::int32_t> newMediumFlags;

private:
    void OnMessage(CWindowMessageEvent& event) {
        if (event.getMessage() == kMsgInsertDiscStateChanged) {
            newMediumFlags.push_back(event.getWParam());
        }
    }
};

class InsertDiscEvaluation : public ::testing::Test {
protected:
    void SetUp() override { m_host = std::make_shared<CTestInsertDiscHost>(); }

    // A drive of the kind at /dev/sr7 with the disc (none: empty), as the engine lists it,
    // behind a scripted drive.
    vorx::Ref<CScriptedDrive> attach(FakeDriveKind kind, const std::optional<FakeDisc>& disc) {
        // The order matters: the drive must exist before the bench lists the drives, and only a
        // listed drive can be fetched as number 0 below.
        m_bench.addDrive(kind, "/dev/sr7", disc);
        m_bench.listDrives();
        m_host->manager = vorx::Ref<vorx::IManager>::share(&m_bench.engine());
        vorx::Ref<vorx::IDrive> drive = m_bench.drive(0);
        EXPECT_TRUE(drive);
        // The wrapper stands in front of the listed drive, letting a test inject read errors and
        // delays or count the questions asked, while the disc itself stays under the bench's
        // control.
        return vorx::Ref<CScriptedDrive>::adopt(new CScriptedDrive(drive));
    }
    // The pointer is borrowed from the caller's reference and shared with the evaluation, so a
    // test can go on reading the scripted drive's counters.
    std::unique_ptr<CTestInsertDisc> evaluation(std::int32_t mode, vorx::IDrive* drive) {
        auto out = std::make_unique<CTestInsertDisc>(m_host, mode);
        out->UseDrive(vorx::Ref<vorx::IDrive>::share(drive));
        return out;
    }
    // One poll as the monitor makes it, then the window's state handling.
    static void poll(CTestInsertDisc& disc) {
        // The two calls belong together: Evaluate may leave a size check pending, and only
        // OnStateChanged turns that into a final state.
        disc.Evaluate();
        disc.OnStateChanged(true);
    }

    CFakeDriveBench m_bench;
    std::shared_ptr<CTestInsertDiscHost> m_host;
};

// How the creator of the current project answers.
enum class Creator { none, accepts, refuses, withoutSourceDisc, tooLarge };

// One row of the verdict table: the first fields set up the drive, the project and the engine's
// errors, the last two are the expected outcome. In rows that don't use a field, it holds a
// neutral value, 0 or -1.
struct SVerdictCase {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters,
    // digits and underscores.
    const char* name;
    FakeDriveKind drive;
    std::optional<FakeDisc> disc;
    std::int32_t mode;
    Creator creator;
    std::int32_t requiredContent;
    // -1 when there was no disc before. With 1, a blank CD-R is accepted as the same type, while a
    // blank DVD+R ends as accepted with another type.
    std::int32_t previousDiscType;
    // Becomes the reason when a project refuses a medium. With 0 there is no such error and the
    // reason falls back to kReasonTypeNotCompatible.
    std::int32_t lastError;
    // The disc types the project's filter refuses (-1: no filter).
    std::int32_t refusedType;
    std::int32_t copyReadError;
    std::int32_t state;
    std::int32_t reason;
};

// GoogleTest finds this overload by the argument's type. Without it a failing row would be printed
// as the raw bytes of the structure.
void PrintTo(const SVerdictCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertDiscVerdicts : public InsertDiscEvaluation,
                           public ::testing::WithParamInterface<SVerdictCase> {};

// Each row passes through one fresh evaluation and one poll. Everything the verdict depends on is
// therefore set up before the poll; a value set later would go unseen.
TEST_P(InsertDiscVerdicts, TheTaskDecidesWhatTheMediumGets) {
    const SVerdictCase& c = GetParam();
    const auto drive = attach(c.drive, c.disc);
    drive->readError = c.copyReadError;
    // For Creator::none the host is left without a creator, which is a case of its own and differs
    // from a creator that refuses.
    if (c.creator != Creator::none) {
        m_host->creator = vorx::Ref<CTestCreator>::adopt(new CTestCreator);
        m_host->creator->canWrite = c.creator != Creator::refuses;
        m_host->creator->canUseMedium = c.creator != Creator::refuses;
        m_host->creator->hasSourceDisc = c.creator != Creator::withoutSourceDisc;
        // Ten million sectors of 2048 bytes come to about 20 GB, far more than the CD-R of the
        // TooSmall row can hold. The usual 1000 sectors are about 2 MB and fit.
        m_host->creator->sizeSectors = c.creator == Creator::tooLarge ? 10'000'000 : 1000;
    }
    m_host->lastError = c.lastError;
    // The host gets only the address, so the filter is declared ahead of the evaluation, which is
    // then destroyed before it.
    CTestDiscTypeFilter filter;
    if (c.refusedType >= 0) {
        filter.refusedTypes = {c.refusedType};
        m_host->filter = &filter;
    }
    const auto disc = evaluation(c.mode, drive.get());
    disc->SetRequiredContent(c.requiredContent);
    disc->SetPreviousDiscType(c.previousDiscType);
    poll(*disc);
    EXPECT_EQ(disc->GetState(), c.state);
    EXPECT_EQ(disc->GetReason(), c.reason);
    // The feedback forwards again whatever the verdict.
    EXPECT_EQ(m_host->SuspendDepth(), 0);
}

const FakeDisc kBlankCdR = FakeDisc::blank(Profile::cdR);

// Neighbouring rows often differ in one point, which shows what decides. The recorded DVD+RW is
// accepted for a project, refused with kReasonDiscNotEmpty under kContentEmpty, and accepted again
// under kContentEmptyOrRewritable. Likewise the read errors 850, 851 and 7 on one and the same
// disc give three different reasons, and 0 gives acceptance.
INSTANTIATE_TEST_SUITE_P(
    Media, InsertDiscVerdicts,
    ::testing::Values(
        SVerdictCase{"NoMedium", FakeDriveKind::bdWriter, std::nullopt, kInsertAnyDisc,
                     Creator::none, 0, -1, 0, -1, 0, kStateNoMedium, 0},
        SVerdictCase{"BlankCdRForAProject", FakeDriveKind::bdWriter, kBlankCdR, kInsertWriteProject,
                     Creator::accepts, 0, -1, 0, -1, 0, kStateAccepted, 0},
        SVerdictCase{"TooSmall", FakeDriveKind::bdWriter, kBlankCdR, kInsertWriteProject,
                     Creator::tooLarge, 0, -1, 0, -1, 0, kStateRejected, kReasonNotEnoughSpace},
        SVerdictCase{"ProjectRefusesTheMedium", FakeDriveKind::bdWriter, kBlankCdR,
                     kInsertWriteProject, Creator::refuses, 0, -1, 0, -1, 0, kStateRejected,
                     kReasonTypeNotCompatible},
        SVerdictCase{"RefusalTakesTheEnginesLastError", FakeDriveKind::bdWriter, kBlankCdR,
                     kInsertWriteProject, Creator::refuses, 0, -1, -1234, -1, 0, kStateRejected,
                     -1234},
        SVerdictCase{"DvdPlusRwWithData", FakeDriveKind::bdWriter,
                     FakeDisc::recorded(Profile::dvdPlusRw, 5000), kInsertWriteProject,
                     Creator::accepts, 0, -1, 0, -1, 0, kStateAccepted, 0},
        SVerdictCase{"DvdPlusRwWithDataWhereAnEmptyDiscIsAsked", FakeDriveKind::bdWriter,
                     FakeDisc::recorded(Profile::dvdPlusRw, 5000), kInsertWriteManaged,
                     Creator::accepts, kContentEmpty, -1, 0, -1, 0, kStateRejected,
                     kReasonDiscNotEmpty},
        SVerdictCase{"DvdPlusRwWithDataWhereEmptyOrRewritableIsAsked", FakeDriveKind::bdWriter,
                     FakeDisc::recorded(Profile::dvdPlusRw, 5000), kInsertWriteManaged,
                     Creator::accepts, kContentEmptyOrRewritable, -1, 0, -1, 0, kStateAccepted, 0},
        SVerdictCase{"WrongCategoryForTheProject", FakeDriveKind::bdWriter,
                     FakeDisc::blank(Profile::dvdPlusR), kInsertWriteProject, Creator::accepts, 0,
                     -1, 0, 6, 0, kStateRejected, kReasonTypeNotCompatible},
        SVerdictCase{"ErasingACdR", FakeDriveKind::bdWriter, kBlankCdR, kInsertErase, Creator::none,
                     0, -1, 0, -1, 0, kStateRejected, kReasonNotErasable},
        SVerdictCase{"ErasingACdRw", FakeDriveKind::bdWriter,
                     FakeDisc::recorded(Profile::cdRw, 3000), kInsertErase, Creator::none, 0, -1, 0,
                     -1, 0, kStateAccepted, 0},
        SVerdictCase{"FinalizingADvdRw", FakeDriveKind::bdWriter,
                     FakeDisc::recorded(Profile::dvdRwSequential, 5000), kInsertFinalize,
                     Creator::accepts, kContentNotEmpty, -1, 0, -1, 0, kStateRejected,
                     kReasonNotFinalizable},
        SVerdictCase{"FinalizingAnEmptyCdR", FakeDriveKind::bdWriter, kBlankCdR, kInsertFinalize,
                     Creator::accepts, kContentNotEmpty, -1, 0, -1, 0, kStateRejected,
                     kReasonDiscEmpty},
        SVerdictCase{"NextDiscOfAnotherType", FakeDriveKind::bdWriter,
                     FakeDisc::blank(Profile::dvdPlusR), kInsertWriteProjectNextDisc,
                     Creator::accepts, 0, 1, 0, -1, 0, kStateAcceptedOtherType,
                     kReasonOtherDiscType},
        SVerdictCase{"NextDiscOfTheSameTypeWithoutAskingTheCreator", FakeDriveKind::bdWriter,
                     kBlankCdR, kInsertWriteProjectNextDisc, Creator::refuses, 0, 1, 0, -1, 0,
                     kStateAccepted, 0},
        SVerdictCase{"CopyReadErrorGapTooSmall", FakeDriveKind::bdWriter,
                     FakeDisc::recorded(Profile::cdR, 1000), kInsertCopySource, Creator::accepts, 0,
                     -1, 0, -1, 850, kStateRejected, kReasonReadErrorGapTooSmall},
        SVerdictCase{"CopyReadErrorTrackTooShort", FakeDriveKind::bdWriter,
                     FakeDisc::recorded(Profile::cdR, 1000), kInsertCopySource, Creator::accepts, 0,
                     -1, 0, -1, 851, kStateRejected, kReasonReadErrorTrackTooShort},
        SVerdictCase{"CopyReadErrorOther", FakeDriveKind::bdWriter,
                     FakeDisc::recorded(Profile::cdR, 1000), kInsertCopySource, Creator::accepts, 0,
                     -1, 0, -1, 7, kStateRejected, kReasonReadErrorOther},
        SVerdictCase{"CopySource", FakeDriveKind::bdWriter, FakeDisc::recorded(Profile::cdR, 1000),
                     kInsertCopySource, Creator::accepts, 0, -1, 0, -1, 0, kStateAccepted, 0},
        SVerdictCase{"AudioCd", FakeDriveKind::bdWriter, FakeDisc::audioCd({300, 300}),
                     kInsertAudioCD, Creator::none, 0, -1, 0, -1, 0, kStateAccepted, 0},
        SVerdictCase{"DataDiscWhereAnAudioCdIsAsked", FakeDriveKind::bdWriter,
                     FakeDisc::recorded(Profile::cdR, 1000), kInsertAudioCD, Creator::none, 0, -1,
                     0, -1, 0, kStateRejected, kReasonNoAudioTrack},
        SVerdictCase{"AnyMediumForAMobileBackup", FakeDriveKind::bdWriter, kBlankCdR,
                     kInsertMobileBackup, Creator::none, 0, -1, 0, -1, 0, kStateAccepted, 0},
        SVerdictCase{"AMediumWithTheFile", FakeDriveKind::bdWriter,
                     FakeDisc::recorded(Profile::cdR, 1000), kInsertFileOrDisc, Creator::none, 0,
                     -1, 0, -1, 0, kStateAccepted, 0},
        SVerdictCase{"BlankDiscWhereFilesAreAsked", FakeDriveKind::bdWriter, kBlankCdR,
                     kInsertDataDisc, Creator::none, 0, -1, 0, -1, 0, kStateRejected,
                     kReasonDiscEmpty},
        // Without a creator, or one without its source-disc face, the source-disc modes
        // refuse the medium (the engine's last error, else -82) instead of failing.
        SVerdictCase{"CopyWithoutCreator", FakeDriveKind::bdWriter,
                     FakeDisc::recorded(Profile::cdR, 1000), kInsertCopySource, Creator::none, 0,
                     -1, 0, -1, 0, kStateRejected, kReasonTypeNotCompatible},
        SVerdictCase{"ContinueWithoutCreator", FakeDriveKind::bdWriter,
                     FakeDisc::recorded(Profile::cdR, 1000), kInsertContinueDisc, Creator::none, 0,
                     -1, -1234, -1, 0, kStateRejected, -1234},
        SVerdictCase{"ManagedWithoutSourceDisc", FakeDriveKind::bdWriter, kBlankCdR,
                     kInsertWriteManaged, Creator::withoutSourceDisc, 0, -1, 0, -1, 0,
                     kStateRejected, kReasonTypeNotCompatible},
        SVerdictCase{"FinalizeWithoutCreator", FakeDriveKind::bdWriter,
                     FakeDisc::recorded(Profile::cdR, 1000), kInsertFinalize, Creator::none, 0, -1,
                     0, -1, 0, kStateRejected, kReasonTypeNotCompatible},
        SVerdictCase{"NextManagedDiscWithoutCreator", FakeDriveKind::bdWriter, kBlankCdR,
                     kInsertWriteManagedNextDisc, Creator::none, 0, -1, 0, -1, 0, kStateRejected,
                     kReasonTypeNotCompatible}),
    [](const ::testing::TestParamInfo<SVerdictCase>& info) { return info.param.name; });

TEST_F(InsertDiscEvaluation, AnUnreadableMediumTakesTheFeedbacksReason) {
    const auto drive = attach(FakeDriveKind::bdWriter, FakeDisc::recorded(Profile::cdR, 1000));
    // The disc is in the drive, but the drive does not hand out its medium. The evaluation then
    // has only the feedback's error to go by.
    drive->withholdMedium = true;
    struct SCase {
        std::int32_t feedbackError;
        std::int32_t state;
    };
    // The error is passed on as the reason in both cases, but its value also picks the state: -67
    // leads to a refusal, -91 to a failure.
    for (const SCase& c : {SCase{-67, kStateRejected}, SCase{-91, kStateFailed}}) {
        m_host->feedbackError = c.feedbackError;
        // A new evaluation for each error, so that the verdict of the first case cannot carry over
        // into the second.
        const auto disc = evaluation(kInsertAnyDisc, drive.get());
        poll(*disc);
        EXPECT_EQ(disc->GetState(), c.state) << c.feedbackError;
        EXPECT_EQ(disc->GetReason(), c.feedbackError);
    }
}

TEST_F(InsertDiscEvaluation, TheWriterDecidesOnTheMediumItWaitsFor) {
    const auto drive = attach(FakeDriveKind::bdWriter, kBlankCdR);
    for (const bool expected : {true, false}) {
        // Only a writer is installed and no creator, so the verdict can come from the writer's
        // answer alone. A refusal without an engine error gets the general reason of an
        // incompatible type.
        m_host->writer = vorx::Ref<CTestWriter>::adopt(new CTestWriter);
        m_host->writer->expected = expected;
        const auto disc = evaluation(kInsertReinsertSame, drive.get());
        poll(*disc);
        EXPECT_EQ(disc->GetState(), expected ? kStateAccepted : kStateRejected);
        EXPECT_EQ(disc->GetReason(), expected ? 0 : kReasonTypeNotCompatible);
    }
}

struct SWarningCase {
    const char* name;
    FakeDisc disc;
    std::int32_t projectType;
    // The outer list holds the sessions, the inner ones their entries. In the two copy rows the
    // added 3 in the second session is the only difference, and it brings the warning about audio.
    std::vector<std::vector<std::int32_t>> copySessions;
    // Handed to OnStateChanged. With false the state is still handled, but no warning is worked
    // out.
    bool full;
    // Makes the creator unable to write to the medium, so that the medium is rejected before a
    // warning could apply.
    bool refused;
    // Kept apart from info: a row expects at most one of the two, and 0 stands for none.
    std::int32_t warning;
    std::int32_t info;
};

void PrintTo(const SWarningCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertDiscWarnings : public InsertDiscEvaluation,
                           public ::testing::WithParamInterface<SWarningCase> {};

TEST_P(InsertDiscWarnings, TheProjectAndTheMediumGiveTheWarning) {
    const SWarningCase& c = GetParam();
    const auto drive = attach(FakeDriveKind::bdWriter, c.disc);
    m_host->creator = vorx::Ref<CTestCreator>::adopt(new CTestCreator);
    m_host->creator->canWrite = !c.refused;
    m_host->writer = vorx::Ref<CTestWriter>::adopt(new CTestWriter);
    // Set in every row, though only the copy rows bring sessions; for the others the list is
    // empty.
    m_host->writer->sessions = c.copySessions;
    m_host->projectType = c.projectType;
    const auto disc = evaluation(kInsertWriteProject, drive.get());
    // The two calls are made singly here because the helper poll always asks for the full update,
    // which one row has to leave out.
    disc->Evaluate();
    disc->OnStateChanged(c.full);
    // State, type and reason are printed on failure to show whether the warning is wrong or the
    // medium was not accepted in the first place.
    EXPECT_EQ(disc->GetWarningKind(), c.warning)
        << disc->GetState() << " " << disc->GetDiscType() << " " << disc->GetReason();
    EXPECT_EQ(disc->GetInfoKind(), c.info);
}

const FakeDisc kCdRw = FakeDisc::blank(Profile::cdRw);

// The CD-RW for an audio disc appears three times: it warns when accepted in a full update, and
// gives 0 when the update is not full or the medium is refused. The DVD row yields no warning but
// an info kind, so both numbers are checked in every row.
INSTANTIATE_TEST_SUITE_P(
    Projects, InsertDiscWarnings,
    ::testing::Values(
        SWarningCase{"CdRwForAnAudioDisc", kCdRw, 0, {}, true, false, 1, 0},
        SWarningCase{"CdRwForACopyWithAudio", kCdRw, 3, {{1}, {1, 3}}, true, false, 1, 0},
        SWarningCase{"CdRwForACopyOfData", kCdRw, 3, {{1}, {1}}, true, false, 0, 0},
        SWarningCase{"CdRwForADataDisc", kCdRw, 1, {}, true, false, 0, 0},
        SWarningCase{"CdForADvdVideoDisc", kBlankCdR, 26, {}, true, false, 2, 0},
        SWarningCase{
            "DvdForAVideoTsDisc", FakeDisc::blank(Profile::dvdPlusR), 14, {}, true, false, 0, 1},
        SWarningCase{"OnlyAFullUpdateWarns", kCdRw, 0, {}, false, false, 0, 0},
        SWarningCase{"ARefusedMediumIsNotWarnedOf", kCdRw, 0, {}, true, true, 0, 0}),
    [](const ::testing::TestParamInfo<SWarningCase>& info) { return info.param.name; });

TEST_F(InsertDiscEvaluation, ABusyDriveIsBusyUntilItAnswers) {
    const auto drive = attach(FakeDriveKind::bdWriter, kBlankCdR);
    const auto disc = evaluation(kInsertAnyDisc, drive.get());
    // Drive 0 reports busy twice before it answers properly.
    m_bench.makeBusy(0, 2);
    poll(*disc);
    EXPECT_EQ(disc->GetState(), kStateBusy);
    // The state after this second poll is left unchecked; the test claims only that the drive is
    // accepted by the third.
    poll(*disc);
    poll(*disc);
    EXPECT_EQ(disc->GetState(), kStateAccepted);
}

TEST_F(InsertDiscEvaluation, NoDriveChosenChangesNothing) {
    // Built directly, since the helper evaluation would choose a drive at once.
    const auto disc = std::make_unique<CTestInsertDisc>(m_host, kInsertAnyDisc);
    // A state other than the initial busy one, so that a reset by Evaluate would be noticed.
    disc->SetState(kStateRejected);
    disc->Evaluate();
    EXPECT_EQ(disc->GetState(), kStateRejected);
}

TEST_F(InsertDiscEvaluation, TheFreeSpaceCheckDecidesAfterTheVerdict) {
    const auto drive = attach(FakeDriveKind::bdWriter, FakeDisc::recorded(Profile::cdR, 1000));
    m_host->creator = vorx::Ref<CTestCreator>::adopt(new CTestCreator);
    const auto disc = evaluation(kInsertContinueDisc, drive.get());
    struct SCase {
        std::int64_t required;
        std::int64_t free;
        bool targetAccepted;
        std::int32_t state;
        std::int32_t reason;
    };
    // A required size of -1 asks for no check, so even 0 bytes free will do. 4096 bytes fit into
    // 8192, but 8192 into 4096 fail for lack of space. In the last row the size fits and the
    // target itself is refused, so the engine's last error, -77, becomes the reason.
    for (const SCase& c :
         {SCase{-1, 0, true, kStateAccepted, 0}, SCase{4096, 8192, true, kStateAccepted, 0},
          SCase{8192, 4096, true, kStateFailed, kReasonNotEnoughSpace},
          SCase{4096, 8192, false, kStateFailed, -77}}) {
        m_host->creator->freeSpace = c.free;
        m_host->creator->targetAccepted = c.targetAccepted;
        // Set in the accepted rows too, which shows that the error is used only when the target is
        // refused.
        m_host->lastError = -77;
        disc->SetRequiredSize(c.required, 100, 100);
        // One evaluation serves all rows. After an accepted row it would not look at the medium
        // again without this mark, and the next row would see the old result.
        disc->SetRecheck(true);
        disc->Evaluate();
        std::int32_t state = 0;
        std::int32_t subState = 0;
        // The raw state shows the step in between: the medium has passed, but the space is not
        // compared until OnStateChanged runs.
        disc->GetRawState(state, subState);
        EXPECT_EQ(state, kStateSizeCheckPending);
        disc->OnStateChanged(true);
        EXPECT_EQ(disc->GetState(), c.state) << c.required << " " << c.free;
        EXPECT_EQ(disc->GetReason(), c.reason) << c.required << " " << c.free;
    }
}

TEST_F(InsertDiscEvaluation, AReadErrorIsRecordedInTheRunReport) {
    const auto drive = attach(FakeDriveKind::bdWriter, FakeDisc::recorded(Profile::cdR, 1000));
    drive->readError = 850;
    m_host->creator = vorx::Ref<CTestCreator>::adopt(new CTestCreator);
    const auto disc = evaluation(kInsertCopySource, drive.get());
    // OnStateChanged is left out on purpose: the report has to be complete after the evaluation
    // alone.
    disc->Evaluate();
    const std::vector<std::string> report = m_host->Report();
    // The whole list is compared, so the order counts as well: the drive and the error lie between
    // begin and end, and the cache is cleared before the report is marked. The host number is read
    // from the drive instead of being fixed, as it is not the test's to choose.
    const std::vector<std::string> expected = {
        "begin detect-disc",
        "log Selected drive - host: " + std::to_string(vorx::readDriveInfo(drive.get()).host) +
            " target: 0 - /dev/sr7 (TARNWELL FAKE WRITER)",
        "error Error in discreading - Can not reproduce disc - gap too small (<16)",
        "end detect-disc",
        "cache cleared",
        "marked shown and fatal"};
    EXPECT_EQ(report, expected);
}

TEST_F(InsertDiscEvaluation, AStateMessageOnlyForAChangeOrANewMedium) {
    const auto drive = attach(FakeDriveKind::bdWriter, kBlankCdR);
    // Erasing is asked of a CD-R so that the medium is refused. An accepted one would end the
    // looking, and the repeated evaluations below would prove nothing.
    const auto disc = evaluation(kInsertErase, drive.get());
    CMessageCounter window;
    disc->SetNotify(&window);
    // A new medium, refused: one message that says a medium was read.
    disc->Evaluate();
    EXPECT_EQ(window.Deliver(), std::vector<std::int32_t>{1});
    // The same medium again and again: the verdict stays, nothing is posted.
    disc->Evaluate();
    disc->Evaluate();
    // Still a single entry, although the list would have kept any further message.
    EXPECT_EQ(window.Deliver(), std::vector<std::int32_t>{1});
    EXPECT_EQ(disc->GetState(), kStateRejected);
    // The medium goes: the state changes.
    m_bench.remove(0);
    disc->Evaluate();
    EXPECT_EQ(window.Deliver(), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(disc->GetState(), kStateNoMedium);
    // A rewritable one comes.
    m_bench.insert(0, FakeDisc::recorded(Profile::cdRw, 2000));
    disc->Evaluate();
    // The new disc counts as a new medium again, hence the closing 1 after the 0 for the removal.
    EXPECT_EQ(window.Deliver(), (std::vector<std::int32_t>{1, 0, 1}));
    EXPECT_EQ(disc->GetState(), kStateAccepted);
    // The window was declared after the evaluation and is destroyed before it, so the pointer is
    // withdrawn while both still exist.
    disc->SetNotify(nullptr);
}

TEST_F(InsertDiscEvaluation, PollingStopsOnceTheMediumIsAccepted) {
    const auto drive = attach(FakeDriveKind::bdWriter, std::nullopt);
    const auto disc = evaluation(kInsertAnyDisc, drive.get());
    CMessageCounter window;
    disc->Start(&window);
    ASSERT_TRUE(disc->IsMonitorRunning());
    // Polls go on while there is no medium.
    const int before = drive->statusQuestions;
    std::this_thread::sleep_for(700ms);
    EXPECT_GE(drive->statusQuestions - before, 1);
    m_bench.insert(0, kBlankCdR);
    // Waits for at most 5 seconds, 50 times 100 ms, and goes on as soon as the state is reached;
    // the ASSERT after the loop reports a timeout.
    for (int i = 0; i < 50 && disc->GetState() != kStateAccepted; ++i) {
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(disc->GetState(), kStateAccepted);
    // The cleared mark is what keeps the monitor from asking the drive again while it goes on
    // running.
    EXPECT_FALSE(disc->GetRecheck());
    const int accepted = drive->statusQuestions;
    std::this_thread::sleep_for(700ms);
    // Exact equality is meant: a single question during the 700 ms would show that polling had not
    // stopped.
    EXPECT_EQ(drive->statusQuestions, accepted);
    // A device change starts it again.
    disc->GetBridge().onVolumeChanged(vanto::String(u"/media/disc/"), true);
    EXPECT_TRUE(disc->GetRecheck());
    for (int i = 0; i < 30 && drive->statusQuestions == accepted; ++i) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_GT(drive->statusQuestions, accepted);
    disc->Stop();
    EXPECT_FALSE(disc->IsMonitorRunning());
    // Unlike StopIfAccepted, a plain Stop puts the state back to busy and lets go of the medium.
    EXPECT_EQ(disc->GetState(), kStateBusy);
    EXPECT_FALSE(disc->GetMedium());
}

TEST_F(InsertDiscEvaluation, StartRestartsTheAnimationAndReportsTheDataSize) {
    const auto drive = attach(FakeDriveKind::bdWriter, std::nullopt);
    for (const bool withCreator : {false, true}) {
        m_host->creator = withCreator ? vorx::Ref<CTestCreator>::adopt(new CTestCreator) : nullptr;
        const auto disc = evaluation(kInsertWriteProject, drive.get());
        // Start has to put this back to busy. Without a different state set first, the check below
        // could not tell a reset from the initial value.
        disc->SetState(kStateRejected);
        // No window is given: the monitor runs without a receiver for its state messages.
        disc->Start(nullptr);
        EXPECT_EQ(disc->GetState(), kStateBusy);
        // The animation is stopped once and started once, which makes it a restart even when
        // nothing was playing.
        EXPECT_EQ(disc->animationStops, 1);
        EXPECT_EQ(disc->animationStarts, 1);
        disc->Stop();
        // Both rounds write to the same host's report, so only its last line is looked at. With a
        // creator the size is 1000 sectors of 2048 bytes, 2048000 in all; without one it is
        // reported as 0.
        EXPECT_EQ(m_host->Report().back(),
                  std::string("log Insert disc dialog - estimated data size to write: ") +
                      (withCreator ? "2048000" : "0") + " Bytes");
    }
}

TEST_F(InsertDiscEvaluation, StopIfAcceptedKeepsTheAcceptedMedium) {
    const auto drive = attach(FakeDriveKind::bdWriter, std::nullopt);
    const auto disc = evaluation(kInsertAnyDisc, drive.get());
    disc->Start(nullptr);
    // Gives the monitor time to look at the empty drive, so that the refusal to stop rests on a
    // real look.
    std::this_thread::sleep_for(400ms);
    // With nothing accepted the call changes nothing: it answers false and the monitor keeps
    // running, so the insertion below can still be noticed.
    EXPECT_FALSE(disc->StopIfAccepted());
    EXPECT_TRUE(disc->IsMonitorRunning());
    m_bench.insert(0, kBlankCdR);
    for (int i = 0; i < 50 && disc->GetState() != kStateAccepted; ++i) {
        std::this_thread::sleep_for(100ms);
    }
    // Ends the monitor like Stop, but the state and the medium stay available to the caller.
    EXPECT_TRUE(disc->StopIfAccepted());
    EXPECT_FALSE(disc->IsMonitorRunning());
    EXPECT_EQ(disc->GetState(), kStateAccepted);
    EXPECT_TRUE(disc->GetMedium());
}

TEST_F(InsertDiscEvaluation, NoThreadOutlivesTheObject) {
    const auto drive = attach(FakeDriveKind::bdWriter, std::nullopt);
    // The delays stretch each status question and each tray movement, so that the object is likely
    // to be destroyed in the middle of both.
    drive->statusDelay = 150ms;
    drive->trayDelay = 300ms;
    {
        // The destructor of the base ends the monitor even when Stop was never called.
        auto disc = std::make_unique<CTestInsertDisc>(m_host, kInsertAnyDisc, false);
        disc->UseDrive(vorx::Ref<vorx::IDrive>::share(drive.get()));
        disc->Start(nullptr);
        // Waits up to 2 seconds for the first question; otherwise the object might be gone before
        // its monitor had touched the drive.
        for (int i = 0; i < 40 && drive->statusQuestions == 0; ++i) {
            std::this_thread::sleep_for(50ms);
        }
        disc->MoveTray(true);
        // Has to block until the question under way and the tray movement are over, as both use
        // the drive and the evaluation.
        disc.reset();
    }
    EXPECT_EQ(drive->statusInProgress, 0);
    // Every movement begun was also finished, so the tray was waited for and not abandoned.
    EXPECT_EQ(drive->trayMoves, drive->trayMovesDone);
    const int questions = drive->statusQuestions;
    std::this_thread::sleep_for(700ms);
    // The count stands still for 700 ms, a time in which a monitor that was still polling would
    // have asked again.
    EXPECT_EQ(drive->statusQuestions, questions);
    // Stop waits for the tray as well.
    const auto disc = evaluation(kInsertAnyDisc, drive.get());
    disc->Start(nullptr);
    // Stop follows at once, while the movement of 300 ms should still be going on; equal counts
    // afterwards show that it waited.
    disc->MoveTray(false);
    disc->Stop();
    EXPECT_EQ(drive->trayMoves, drive->trayMovesDone);
    EXPECT_FALSE(disc->IsMonitorRunning());
}

}  // namespace
