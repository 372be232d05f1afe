/*
 * Maps the facts of a backup run to texts, answers and numbers, keeping no state of its own.
 * statusText picks the result once the run has finished and the step's text before that; several
 * facts can be set at once, so the order of the tests decides which text wins. For errors,
 * asksDialog comes first: false leads to ignoredWithoutDialog, true to a dialog whose result
 * choiceOf translates.
 */
#include "kelvad/backup/pages/BackupStatusRules.h"

#include <algorithm>
#include <cmath>

namespace backupstatus {

namespace {

constexpr SText kCollecting{u"CWriteStatusDlg.collecting.file.information",
                            u"Collecting file information..."};
constexpr SText kPreparing{u"CBackupStatusPage.Preparing", u"Preparing..."};
constexpr SText kBackingUp{u"CWriteStatusDlg.Processing.Backup", u"Backing up..."};
constexpr SText kVerifying{u"CWriteStatusDlg.Processing.Verifying", u"Verifying %CONTENTTYPE%..."};
constexpr SText kErasing{u"CWriteStatusDlg.Processing.Erasing", u"Erasing %MEDIUMTYPE%..."};

constexpr SText kEmpty{u"CBackupStatusPage.NothingArchived",
                       u"No file was backed up: there was nothing to archive!"};

}  // namespace

SText stepText(const SRunFacts& facts) {
    SText text;
    // This gives only a first value: a write, verify or erase flag set at the same time replaces
    // it, and a disc write replaces it with an empty text.
    if (facts.preparing) {
        text = facts.collecting ? kCollecting : kPreparing;
    }
    if (facts.writing) {
        // The disc's writing text is the base page's, by the write phase.
        text = facts.target == ETarget::folder ? kBackingUp : SText{};
    } else if (facts.verifying) {
        text = kVerifying;
    } else if (facts.erasing) {
        text = kErasing;
    }
    return text;
}

SText resultText(const SRunFacts& facts) {
    if (facts.target == ETarget::folder) {
        // A run that succeeded but archived nothing falls through, so it ends with the empty text
        // unless the user aborted it.
        if (facts.succeeded && !facts.empty) {
            return facts.withErrors
                       ? SText{u"CBackupStatusPage.ImageWriteDoneWithErrors",
                               u"Backup archive files saved, but some items could not be backed "
                               u"up!"}
                       : SText{u"CBackupStatusPage.ImageWriteDoneSuccess",
                               u"Backup archive files successfully saved!"};
        }
        if (facts.abortedByUser) {
            return {u"CWriteStatusDlg.ImageWriteAbort", u"Saving aborted by the user!"};
        }
        if (facts.empty) {
            return kEmpty;
        }
        return {u"CBackupStatusPage.ImageWriteDoneFailure",
                u"Backup archive files could not be saved!"};
    }
    if (!facts.succeeded) {
        // Tested first, so an aborted run is reported as aborted even when the verify or empty
        // flag is set too.
        if (facts.abortedByUser) {
            return {u"CWriteStatusDlg.WriteAbortSuccess", u"Recording aborted successfully."};
        }
        if (facts.verifyFailed) {
            return {u"CBackupStatusPage.VerifyDoneFailure", u"Verification of backup failed."};
        }
        if (facts.empty) {
            return kEmpty;
        }
        return {u"CBackupStatusPage.WriteDoneError", u"Backup not recorded successfully!"};
    }
    // Comes before the error test, so a run whose items were all skipped does not claim a recorded
    // backup.
    if (facts.empty) {
        return kEmpty;
    }
    if (facts.withErrors) {
        return {u"CBackupStatusPage.WriteDoneWithErrors",
                u"Backup recorded, but some items could not be backed up!"};
    }
    return facts.verified
               ? SText{u"CBackupStatusPage.WriteAndVerifyDoneSuccess",
                       u"Backup recorded and verified successfully!"}
               : SText{u"CBackupStatusPage.WriteDoneSuccess", u"Backup recorded successfully!"};
}

SText statusText(const SRunFacts& facts) {
    return facts.finished ? resultText(facts) : stepText(facts);
}

SProgressCaption progressCaption(bool estimateFinished, ETarget target) {
    // Tested before the target, so folder and disc runs share the caption while the size is still
    // being collected.
    if (!estimateFinished) {
        return {{u"CBackupStatusPage.EstimatingSize", u"Collecting file information"},
                {u"CBackupStatusPage.ToArchive", u"%SIZE% to archive so far"}};
    }
    if (target == ETarget::folder) {
        return {{u"CBackupStatusPage.Subtitle.ProgressForHarddisk",
                 u"%SIZE% of %TOTALSIZE% archived so far"},
                {}};
    }
    return {};
}

bool asksDialog(bool ignoreAll, bool ignoreAllowed) {
    return !(ignoreAll && ignoreAllowed);
}

SErrorChoice ignoredWithoutDialog() {
    return {answer::kIgnore, "ignore", false, false};
}

SErrorChoice choiceOf(int dialogResult, bool ignoreAllowed) {
    if (dialogResult == dialogresult::kRetry) {
        return {answer::kRetry, "retry", false, false};
    }
    if (ignoreAllowed && dialogResult == dialogresult::kIgnore) {
        return {answer::kIgnore, "ignore", false, false};
    }
    if (ignoreAllowed && dialogResult == dialogresult::kIgnoreAll) {
        return {answer::kIgnore, "ignore", true, false};
    }
    // kClosed has no branch of its own, so closing the dialog aborts the run.
    return {answer::kAbort, "abort", false, true};
}

bool refreshDue(std::uint32_t now, std::uint32_t last, std::uint32_t intervalMs) {
    // The unsigned difference stays right when the tick counter wraps: last 4294967196 and now 300
    // give 400, which is past a 300 ms interval. The comparison is strict, so a difference of
    // exactly 300 is not yet due.
    return static_cast<std::uint32_t>(now - last) > intervalMs;
}

int barPosition(double fraction) {
    // NaN would pass through the clamp, and converting it to int is undefined. Infinity gives 0
    // here too, not a full bar.
    if (!std::isfinite(fraction)) {
        return 0;
    }
    return std::clamp(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0 + 0.5), 0, 100);
}

int reportedPercent(double fraction) {
    if (!std::isfinite(fraction)) {
        return 0;
    }
    // Without rounding, 100 is reported only for a complete job: 0.996 gives 99 here, while
    // barPosition gives 100.
    return static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0);
}

}  // namespace backupstatus
