/*
 * Decides what the write status page says, shows and offers, as functions that work on plain facts
 * and keep no state between calls. While a step runs, stepText and writingText supply its wording
 * and animationFor its picture; resultText words the outcome. At the end the same facts go through
 * backEnabledAtEnd and nextSteps, and nextStepEntries turns the choices into menu entries. A press
 * of the stop button is classified by stopAction and worded by stopQuestion, and failures become a
 * report that the page displays. Texts leave as a key with its English wording, placeholders still
 * in place, so the caller has to look them up and expand them.
 */
#include "kelvad/status/WriteStatusRules.h"

#include <string_view>

#include "kelvad/taskpages/InsertDisc.h"

namespace writestatus {

namespace {

constexpr std::uint32_t kStyleError = 16;
constexpr std::uint32_t kStyleExclamation = 48;
constexpr std::uint32_t kStyleInformation = 64;
// The sum of 4 for yes and no buttons and 48 for the exclamation icon.
constexpr std::uint32_t kStyleYesNoExclamation = 52;

// These codes are compared with the first error of a run. kErrorAborted has to equal
// kAbortedByUser in ReportWriteFailure; otherwise the text for a stop and the m_aborted flag would
// disagree.
constexpr int kErrorAborted = -56;
constexpr int kErrorUnderrun = -55;
constexpr int kErrorNoSpace = -34;
constexpr int kErrorEngine = -19;

bool isBackupOrRestore(int type) {
    return type == type::kBackup || type == type::kRestore;
}

}  // namespace

// An event with another number gives kNone, which writingText and animationFor treat as ordinary
// writing.
int phaseOfDiscEvent(std::int32_t messageId) {
    switch (messageId) {
        case 73:
            return phase::kFormatting;
        case 41:
            return phase::kClosingSession;
        case 39:
            return phase::kPrebuffering;
        default:
            return phase::kNone;
    }
}

// The order of the tests is a precedence: with preparing and writing both set, the preparation
// text wins. animationFor works the other way round, where a later test overrides an earlier one.
SText stepText(const SPageState& state) {
    if (state.preparing) {
        return {u"CWriteStatusDlg.Preparing", u"Preparing %CONTENTTYPE%..."};
    }
    if (state.writing) {
        // Tested ahead of withoutDisc and the project type, so an image gets its own text even for
        // a backup project.
        if (state.toImage) {
            return {u"CWriteStatusDlg.Processing.WritingImage",
                    u"Writing disc image of %CONTENTTYPE%..."};
        }
        // Empty on purpose: when recording to a disc the wording depends on the phase, and
        // writingText supplies it.
        if (!state.withoutDisc) {
            return {};
        }
        if (state.projectType == type::kBackup) {
            return {u"CWriteStatusDlg.Processing.Backup", u"Backing up..."};
        }
        if (state.projectType == type::kRestore) {
            return {u"CWriteStatusDlg.Processing.RestoreBackup", u"Restoring backup..."};
        }
        return {u"CWriteStatusDlg.Processing.Saving", u"Saving file..."};
    }
    if (state.verifying) {
        return {u"CWriteStatusDlg.Processing.Verifying", u"Verifying %CONTENTTYPE%..."};
    }
    if (state.erasing) {
        return {u"CWriteStatusDlg.Processing.Erasing", u"Erasing %MEDIUMTYPE%..."};
    }
    return {};
}

// Words the outcome in the order success, stop by the user, failure. It does not check whether a
// step is still running, so the caller has to ask for it at the right time.
SText resultText(const SPageState& state) {
    const int type = state.projectType;
    if (state.withoutDisc) {
        if (state.succeeded) {
            switch (type) {
                case type::kBackup:
                    return {u"CWriteStatusDlg.BackupSuccess",
                            u"The backup has been completed successfully!"};
                case type::kRestore:
                    return {u"CWriteStatusDlg.RestoreBackupSuccess", u"Restore process completed!"};
                case type::kVideoFolder:
                    return {u"CWriteStatusDlg.AuthoringSuccess",
                            u"Store to folder completed successfully!"};
                // Project types without a case of their own share the disc image texts; the same
                // holds for the two switches below.
                default:
                    return {u"CWriteStatusDlg.ImageWriteDoneSuccess",
                            u"Disc image of %CONTENTTYPE%  successfully saved!"};
            }
        }
        if (state.aborted) {
            switch (type) {
                case type::kBackup:
                    return {u"CWriteStatusDlg.BackupWriteAbort", u"Backup aborted by the user!"};
                case type::kRestore:
                    return {u"CWriteStatusDlg.RestoreWriteAbort",
                            u"Restore process aborted by the user!"};
                case type::kVideoFolder:
                    return {u"CWriteStatusDlg.AuthoringWriteAbort",
                            u"Store to folder aborted by the user!"};
                default:
                    return {u"CWriteStatusDlg.ImageWriteAbort", u"Saving aborted by the user!"};
            }
        }
        switch (type) {
            case type::kBackup:
                return {u"CWriteStatusDlg.BackupFailed", u"Backup not completed!"};
            case type::kRestore:
                return {u"CWriteStatusDlg.RestoreFailed", u"Restore process not completed!"};
            case type::kVideoFolder:
                return {u"CWriteStatusDlg.StoreToFolderFailed",
                        u"Store to folder not completed successfully!"};
            default:
                return {u"CWriteStatusDlg.ImageWriteDoneError",
                        u"Disc image of %CONTENTTYPE% not successfully saved!"};
        }
    }
    // With a disc the project type plays no part; the flags alone select the text. Succeeded
    // without verified, as OnVerifyDone leaves it when the check of a single disc is stopped,
    // reads as a plain successful recording.
    if (state.succeeded) {
        if (state.verified) {
            return {u"CWriteStatusDlg.WriteAndVerifyDoneSuccess",
                    u"%CONTENTTYPE% recorded and verified successfully!"};
        }
        return {u"CWriteStatusDlg.WriteDoneSuccess", u"%CONTENTTYPE% recorded successfully!"};
    }
    if (state.aborted) {
        return {u"CWriteStatusDlg.WriteAbortSuccess", u"Recording aborted successfully."};
    }
    // Reached with neither success nor a stop. A pending verification then means that the check
    // failed and not the recording, which is why OnWriteDone clears its pending flag before a
    // write failure is reported.
    if (state.verificationPending) {
        return {u"CWriteStatusDlg.VerifyDoneFailure", u"Verification of %CONTENTTYPE% failed."};
    }
    return {u"CWriteStatusDlg.WriteDoneError", u"%CONTENTTYPE% not recorded successfully."};
}

// The three named phases bring a second text for the progress display and a true flag; ordinary
// writing has an empty one and false. The phase goes before the simulation, so a simulation that
// is prebuffering reads "Prebuffering...".
SWritingText writingText(int writePhase, bool simulating) {
    switch (writePhase) {
        case phase::kFormatting:
            return {
                {u"CWriteStatusDlg.Processing.Formatting", u"Formatting the %MEDIUMTYPE%..."},
                {u"CWriteStatusDlg.Processing.Formatting.ProgressDesc", u"Formatting %MEDIUMTYPE%"},
                true};
        case phase::kClosingSession:
            return {{u"CWriteStatusDlg.Processing.ClosingSession", u"Closing session..."},
                    {u"CWriteStatusDlg.Processing.ClosingSession.ProgressDesc", u"Closing session"},
                    true};
        case phase::kPrebuffering:
            return {{u"CWriteStatusDlg.Processing.Prebuffering", u"Prebuffering..."},
                    {u"CWriteStatusDlg.Processing.Prebuffering.ProgressDesc", u"Prebuffering"},
                    true};
        default:
            if (simulating) {
                return {
                    {u"CWriteStatusDlg.Processing.Simulating", u"Simulating the write process ..."},
                    {},
                    false};
            }
            return {{u"CWriteStatusDlg.Processing.Writing", u"Writing the %CONTENTTYPE%..."},
                    {},
                    false};
    }
}

// A disc gets the same title for all project types. Without a disc, types other than backup,
// restore and video folder are titled as a disc image.
SText pageTitle(const SPageState& state) {
    if (!state.withoutDisc) {
        return {u"CWriteStatusDlg.PartOfWindowTitle", u"%MEDIUMTYPE% Recording Status"};
    }
    switch (state.projectType) {
        case type::kBackup:
            return {u"CWriteStatusDlg.PageTitle.Backup", u"Backup Status"};
        case type::kRestore:
            return {u"CWriteStatusDlg.PageTitle.Restore", u"Restore Files and Folder Status"};
        case type::kVideoFolder:
            return {u"CWriteStatusDlg.PageTitle.Authoring", u"Store to folder Status"};
        default:
            return {u"CWriteStatusDlg.PageTitle.SaveDiscImage", u"Save Disc Image Status"};
    }
}

// The target goes before the project: a backup written to an image gets "Save Disc Image" and not
// "Backup". The finalize caption is reached only when a disc is used.
SText nextButtonCaption(int projectType, bool toImage, bool withoutDisc) {
    if (toImage) {
        return {u"WriteOptionsDlg.SaveImage", u"&Save Disc Image>"};
    }
    if (withoutDisc) {
        switch (projectType) {
            case type::kBackup:
                return {u"WriteOptionsDlg.Backup", u"&Backup >"};
            case type::kRestore:
                return {u"WriteOptionsDlg.Restore", u"&Restore >"};
            default:
                return {u"WriteOptionsDlg.Save", u"&Save >"};
        }
    }
    if (projectType == type::kFinalize) {
        return {u"InsertFimalize.FinalizeCD", u"Finalize %MEDIUMTYPE% >"};
    }
    return {u"WriteOptionsDlg.WriteCD", u"&Write %MEDIUMTYPE% >"};
}

// Searches the table by project type and returns the topic for the kind of target. Type 1 gives
// "#400" for a disc and "#670" for an image; type 5 has no row and gives null, so the caller must
// be ready for that.
const char* helpTopic(int projectType, bool toImage) {
    struct SRow {
        int type;
        const char* disc;
        const char* image;
    };
    // The rows are not sorted, and the search takes the first match, so a second row for the same
    // type would have no effect. Where both columns hold the same topic, as for type 3, the target
    // makes no difference.
    static constexpr SRow kRows[] = {
        {0, "#10660", "#10670"},
        {1, "#400", "#670"},
        {25, "#400", "#670"},
        {2, "#60400", "#60670"},
        {3, "#10750", "#10750"},
        {4, "#20660", "#20660"},
        {6, "#90750", "#90670"},
        {7, "#91750", "#91670"},
        {8, "#50400", "#50670"},
        {13, "#61400", "#61670"},
        {14, "#70400", "#70670"},
        {15, "#100400", "#100400"},
        {16, "#110400", "#110400"},
        {18, "#140400", "#140670"},
        {19, "#130400", "#130400"},
        {26, "#150000", "#150000"},
        {27, "#71400", "#71670"},
        {29, "#170300", "#170300"},
        {31, "#62400", "#62670"},
        {32, "#190300", "#190400"},
        {33, "#210600", "#210700"},
        {34, "#200400", "#MERIV_HELP_CRYPTEDDATADISC_WRITESTATUSPAGEIMAGE"},
    };
    for (const SRow& row : kRows) {
        if (row.type == projectType) {
            return toImage ? row.image : row.disc;
        }
    }
    return nullptr;
}

// The flag is false for exactly the done and failed sets. Each pattern that animationFor names
// itself has a row here, and a new one needs a row as well. kFrameSetCount must follow: if it is
// too small the array does not compile, if too large it ends in value-initialized entries.
const SFrameSetEntry kFrameSets[kFrameSetCount] = {
    {"busy_*", true},
    {"harddisk_write_*", true},
    {"simulate_burn_*", true},
    {"burn_disc_default_*", true},
    {"verify_disc_*", true},
    {"disc_done_*", false},
    {"disc_failed_*", false},
    {"harddisk_done_*", false},
    {"harddisk_failed_*", false},
    {"backup_restore_*", true},
    {"backup_write_*", true},
    {"search_folder_*", true},
    {"erase_disc_*", true},
    {"burn_disc_bluray_*", true},
    {"disc_busy_*", true},
    {"backup_done_*", false},
    {"backup_failed_*", false},
};

const char* baseBusyAnimation(bool preparing) {
    return preparing ? "busy_*" : "disc_busy_*";
}

// Later tests override earlier ones, so erasing wins over verifying and verifying over writing.
// The passed busy pattern is used for preparation alone. The result stays null if no test applies.
const char* animationFor(const SPageState& state, const char* busy) {
    const char* chosen = nullptr;
    if (state.preparing) {
        chosen = busy;
    }
    if (state.writing && state.withoutDisc) {
        chosen = state.projectType == type::kRestore  ? "backup_restore_*"
                 : state.projectType == type::kBackup ? "backup_write_*"
                                                      : "harddisk_write_*";
    }
    if (state.writing && !state.withoutDisc) {
        // Prebuffering shows the busy picture in a simulation too. After that the simulation goes
        // before the disc category: a simulated run with category 2 shows simulate_burn_* and not
        // the Blu-ray set.
        if (state.phase == phase::kPrebuffering) {
            chosen = "busy_*";
        } else if (state.simulating) {
            chosen = "simulate_burn_*";
        } else if (state.discCategory == 2) {
            chosen = "burn_disc_bluray_*";
        } else if (state.discCategory == -1) {
            chosen = "disc_busy_*";
        } else {
            chosen = "burn_disc_default_*";
        }
    }
    if (state.verifying) {
        chosen = "verify_disc_*";
    }
    if (state.erasing) {
        chosen = "erase_disc_*";
    }
    if (state.idle()) {
        // Tested before withoutDisc, so a backup ends with the backup pictures whether it went to
        // discs or to a folder.
        if (isBackupOrRestore(state.projectType)) {
            chosen = state.succeeded ? "backup_done_*" : "backup_failed_*";
        } else if (state.withoutDisc) {
            chosen = state.succeeded ? "harddisk_done_*" : "harddisk_failed_*";
        } else {
            chosen = state.succeeded ? "disc_done_*" : "disc_failed_*";
        }
    }
    return chosen;
}

// A failed backup or spanning job does not enable the button by its failure alone. With entry mode
// 2 such a run gives false, with any other mode true. Other project types get true after each
// failure.
bool backEnabledAtEnd(const SEndFacts& facts) {
    const bool failedOrdinary = !facts.succeeded && facts.projectType != type::kBackup &&
                                facts.projectType != type::kSpanning;
    return failedOrdinary || facts.entryMode != 2 || (facts.simulating && facts.succeeded);
}

// Several conditions may each switch on goBack, and none switches it off again. The result lists
// wishes only; nextStepEntries still drops the purchase entry if no shop link is set.
SNextSteps nextSteps(const SEndFacts& facts) {
    SNextSteps steps;
    const int type = facts.projectType;
    steps.cover = facts.succeeded && type != type::kSpanning && type != type::kMobileBackup &&
                  type != type::kCover;
    // False in one case only: a real, successful run with entry mode 2. Unlike backEnabledAtEnd it
    // makes no exception for a failed backup, which therefore gets the "Go back" entry even where
    // the Back button is not enabled.
    const bool backCondition =
        !facts.succeeded || facts.entryMode != 2 || (facts.simulating && facts.succeeded);
    if (backCondition) {
        steps.goBack = true;
        // Offered only where a disc was used, and not for the project types whose discs come from
        // a backup or spanning job.
        steps.writeAgain = !facts.withoutDisc && type != type::kBackup && type != type::kSpanning &&
                           type != type::kMobileBackup;
    }
    if (facts.withoutDisc) {
        steps.goBack = true;
    }
    if (!backCondition && (type == type::kBackup || type == type::kFinalize)) {
        steps.goBack = true;
    }
    steps.openFolder = facts.succeeded && facts.withoutDisc;
    // Looks at the write's own result and not at the overall one, so a disc whose verification
    // failed can be verified again. A copy made on the fly is left out.
    steps.verify = facts.writeSucceeded && !facts.simulating && !facts.withoutDisc &&
                   facts.canVerify && type != type::kFinalize &&
                   !(type == type::kCopy && facts.copyOnTheFly);
    // The simulation branch of OnWriteDone does not set m_succeeded, so a simulation counts here
    // by the result of its write.
    steps.buyBlankDiscs = facts.succeeded || (facts.writeSucceeded && facts.simulating);
    return steps;
}

// The order of the blocks is the order in the menus, and the first value of an entry is true for
// the general menu. After a real recording in entry mode 2 of an ordinary project that can be
// verified, with a shop link set, the action menu gets verify and cover, and the general menu gets
// purchase and new project.
std::vector<SMenuEntry> nextStepEntries(const SNextSteps& steps, bool shopLinkSet) {
    std::vector<SMenuEntry> entries;
    if (steps.verify) {
        entries.push_back({false,
                           32801,
                           {u"CWriteStatusDlg.VerifyProject", u"Verify the %MEDIUMTYPE%"},
                           u"verifyproject"});
    }
    if (steps.writeAgain) {
        entries.push_back({false,
                           1017,
                           {u"CWriteStatusDlg.WriteSameProject", u"Write same %MEDIUMTYPE% again"},
                           u"burnprojectagain"});
    }
    if (steps.openFolder) {
        entries.push_back(
            {false, 32802, {u"CWriteStatusDlg.OpenFolder", u"Open output folder"}, u"openfolder"});
    }
    if (steps.cover) {
        entries.push_back({false,
                           32822,
                           {u"CWriteStatusDlg.CoverEditor", u"Print a cover for this %MEDIUMTYPE%"},
                           u"coverforproject"});
    }
    // The same command number as kCmdGoBackToProject, which a yes to the question about lack of
    // space sends.
    if (steps.goBack) {
        entries.push_back(
            {false, 1018, {u"CWriteStatusDlg.SameProject", u"Go back"}, u"editproject"});
    }
    if (steps.buyBlankDiscs && shopLinkSet) {
        entries.push_back({true,
                           32795,
                           {u"CWriteStatusDlg.BuyRecordables", u"Buy new blank discs online"},
                           u"buy"});
    }
    // Added without a condition, so the list is never empty and the user can return to the main
    // menu after every outcome.
    entries.push_back(
        {true, 1016, {u"CWriteStatusDlg.NewProject", u"Go back to the main menu"}, u"newproject"});
    return entries;
}

// Writing is tested first, then preparation, then verification. A press during any other step,
// erasing included, is ignored.
EStopAction stopAction(const SStopFacts& facts) {
    if (facts.writing) {
        if (facts.withoutDisc) {
            const int type = facts.projectType;
            // Without a disc only these four project types can be stopped, and after a question.
            // For others, such as an image of an ordinary project, the press has no effect.
            const bool asks = type == type::kBackup || type == type::kRestore ||
                              type == type::kSpanning || type == type::kMobileBackup;
            return asks ? EStopAction::askAbort : EStopAction::ignore;
        }
        // Goes before the test for a rewritable disc, because the warnings about unusable data do
        // not fit a run that records nothing.
        if (facts.simulating) {
            return EStopAction::askSimulation;
        }
        return facts.rewritable ? EStopAction::askStopRewritable : EStopAction::askStop;
    }
    if (facts.preparing) {
        return EStopAction::cancelPreparation;
    }
    if (facts.verifying) {
        return EStopAction::cancelVerification;
    }
    return EStopAction::ignore;
}

// Gives an empty text for the actions without a question, which OnExitPressed handles before it
// gets here. A new action that asks needs a case here, or the user would see an empty question.
SText stopQuestion(EStopAction action) {
    switch (action) {
        case EStopAction::askAbort:
            return {u"CWriteStatusDlg.AskReallyAbort", u"Do you really want to abort?"};
        case EStopAction::askSimulation:
            return {u"CWriteStatusDlg.AskStopSimulation",
                    u"Do you really want to abort the simulation process?"};
        case EStopAction::askStopRewritable:
            return {u"CWriteStatusDlg.AskStopWritingRW",
                    u"Do you really want to abort the write process?\nThis will make the data "
                    u"unusable and the %MEDIUMTYPE% needs to be deleted before next usage."};
        case EStopAction::askStop:
            return {u"CWriteStatusDlg.AskStopWriting",
                    u"Do you really want to abort the write process?\nThis will make the "
                    u"%MEDIUMTYPE% unusable."};
        default:
            return {};
    }
}

// Selects the wording and the follow-up offers from the first error. Images are settled first with
// a short set of cases of their own, so the question about lack of space and the problem report
// below come up for discs only.
SFailureReport failureReport(const SFailureFacts& facts) {
    SFailureReport report;
    if (facts.toImage) {
        report.text = {u"CWriteStatusDlg.ImageWriteDoneFailed",
                       u"Saving Disc image of %CONTENTTYPE% failed!"};
        if (facts.firstError == kErrorAborted) {
            report.text = {u"CWriteStatusDlg.ImageWriteAbort", u"Saving aborted by the user!"};
            // Makes ShowFailureReport take the text by a plain lookup instead of through Text.
            report.expanded = false;
            report.style = kStyleInformation;
        } else if (facts.firstError == kErrorEngine) {
            report.appendErrorText = true;
            report.appendHint = true;
            report.style = kStyleExclamation;
        } else {
            report.offerGuideFirst = true;
            report.style = kStyleExclamation;
        }
        return report;
    }
    if (facts.withoutDisc) {
        report.shown = false;
        return report;
    }
    report.text =
        facts.simulating
            ? SText{u"CWriteStatusDlg.SimulationDoneFailed", u"Write simulation failed"}
            : SText{u"CWriteStatusDlg.WriteDoneFailed", u"Recording of %CONTENTTYPE% failed"};
    // Error -25 has no case in the switch, so the prefix stays and the default case adds the hint
    // and the exclamation icon. The message then starts with the "Medium Error" line, followed by
    // the failed recording or simulation.
    if (facts.firstError == -25 && facts.mediumErrorGuide) {
        report.prefix = {u"CWriteStatusDlg.MediumError", u"A \"Medium Error\" occurred. \n"};
    }
    switch (facts.firstError) {
        case kErrorAborted:
            report.text = {u"CWriteStatusDlg.WriteAbortSuccess",
                           u"Recording aborted successfully."};
            report.prefix = {};
            report.expanded = false;
            report.style = kStyleInformation;
            break;
        case kErrorUnderrun:
            report.text = {
                u"CWriteStatusDlg.WriteBufferunderrun",
                u"Your computer was too busy with other applications to record the "
                u"%CONTENTTYPE%. \nPrevention:\nClose applications and try to not to use "
                u"the computer while recording."};
            report.prefix = {};
            report.appendHint = true;
            report.style = kStyleExclamation;
            break;
        case kErrorNoSpace:
            report.text = {u"CWriteStatusDlg.NotEnoughSpace",
                           u"There was not enough space on the %MEDIUMTYPE% to record the "
                           u"%CONTENTTYPE%."};
            report.prefix = {};
            report.question = {u"CWriteStatusDlg.NotEnoughSpace.Question",
                               u"Do you want to go back and remove some items?"};
            // The yes and no buttons belong together with yesGoesBack: ShowFailureReport sends the
            // command to go back only if that flag is set and the answer is yes.
            report.style = kStyleYesNoExclamation;
            report.yesGoesBack = true;
            break;
        case kErrorEngine:
            report.appendErrorText = true;
            report.appendHint = true;
            report.offerGuideAfter = true;
            report.style = kStyleExclamation;
            break;
        default:
            report.appendHint = true;
            report.style = kStyleExclamation;
            // The offer stands in for the problem guide when that is switched off.
            // ShowFailureReport also requires an internet helper before it makes the offer.
            report.offerReport = !facts.problemGuideEnabled;
            break;
    }
    return report;
}

// The counterpart of failureReport for a run that failed before writing began. Backup is tested
// first, so a backup that runs out of space gets the general backup text and not the question
// about removing items.
SFailureReport preparationFailureReport(const SPreparationFailureFacts& facts) {
    SFailureReport report;
    report.style = kStyleExclamation;
    if (facts.projectType == type::kBackup) {
        report.text = {u"CWriteStatusDlg.ErrorDuringCreate.Backup",
                       u"The backup process could not be prepared correctly.\nPlease check the "
                       u"status messages for more details."};
        report.offerGuideFirst = !facts.aborted;
        return report;
    }
    if (facts.firstError == kErrorNoSpace) {
        report.text = {u"CWriteStatusDlg.NotEnoughSpace",
                       u"There was not enough space on the %MEDIUMTYPE% to record the "
                       u"%CONTENTTYPE%."};
        report.question = {u"CWriteStatusDlg.NotEnoughSpace.Question",
                           u"Do you want to go back and remove some items?"};
        report.style = kStyleYesNoExclamation;
        report.yesGoesBack = true;
        return report;
    }
    report.text = {u"CWriteStatusDlg.ErrorDuringCreate",
                   u"The %CONTENTTYPE% could not be prepared correctly.\nPlease check the status "
                   u"messages for more details."};
    report.offerGuideFirst = !facts.aborted;
    // The range includes both ends: -103 and -106 add the message, -102 and -107 do not. As
    // kErrorEngine is -19, at most one of the two additions applies.
    report.appendErrorMessage = facts.firstError >= -106 && facts.firstError <= -103;
    report.appendErrorText = facts.firstError == kErrorEngine;
    return report;
}

// Starts from the user's setting and lets the cases below override it. A successful simulation
// ejects even with the setting off, while a failed one follows the setting.
bool ejectAfterWrite(const SEjectFacts& facts) {
    bool eject = facts.ejectSetting;
    if (facts.simulating) {
        if (facts.success) {
            eject = true;
        }
    } else if (facts.success && facts.verifyAfterWrite && facts.finishedForVerify) {
        // The disc has to stay in the drive for the verification that follows, even if the setting
        // asks for an eject.
        eject = false;
    }
    // Overrides everything above, since the next disc needs the drive. With verification switched
    // on this does not apply, and OnVerifyDone ejects the disc of such a job instead.
    if (!facts.verifyAfterWrite && facts.multiDisc) {
        return true;
    }
    return eject;
}

// Kind 1 gives the same mode for all projects, kind 2 adds the next-disc flag to the write mode,
// and any other kind gives the write mode alone. Kind 2 for a backup is thus kInsertNextDiscFlag +
// kInsertWriteManaged; the sum works as a flag only while the write modes leave its bit unset.
std::int32_t insertModeFor(int kind, int projectType) {
    const std::int32_t writeMode = projectType == type::kBackup || projectType == type::kSpanning
                                       ? kInsertWriteManaged
                                       : kInsertWriteProject;
    switch (kind) {
        case 1:
            return kInsertReinsertSame;
        case 2:
            return kInsertNextDiscFlag + writeMode;
        default:
            return writeMode;
    }
}

// The unsigned difference stays right when the tick counter wraps: with lastPost 0xFFFFFFF0 and
// now 5 it is 21. An elapsed time of exactly the interval is not yet due.
bool progressPostDue(std::uint32_t now, std::uint32_t lastPost) {
    return static_cast<std::uint32_t>(now - lastPost) > kProgressPostIntervalMs;
}

}  // namespace writestatus
