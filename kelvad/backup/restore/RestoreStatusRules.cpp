/*
 * Holds the decisions of the restore status page as functions without windows or shared state.
 * Manager states, step results, dialog results and file facts go in; texts, menu entries and
 * answers for the manager come out. The rules on states and results steer the passes, those on
 * overwriting and errors turn settings or a dialog's result into an answer, and the last two
 * functions bring times to a common scale.
 */
#include "kelvad/backup/restore/RestoreStatusRules.h"

#include <cstdio>
#include <limits>

namespace restorestatus {

namespace {

// 1900-01-01 in 100-ns units since 1601-01-01.
constexpr std::int64_t kFileTime1900 = 94354848000000000;
// The largest value that can still be scaled to ns in 64 signed bits.
constexpr std::int64_t kLargestScaled = std::numeric_limits<std::int64_t>::max() / 100;

// The search goes on behind the inserted text, so a value that contains the placeholder itself
// cannot cause an endless loop.
void replaceAll(std::u16string& text, std::u16string_view from, const std::u16string& to) {
    for (std::size_t at = text.find(from); at != std::u16string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

bool readsIndexFirst(int managerState) {
    return managerState != managerstate::kRestoring && managerState != managerstate::kFinished &&
           managerState != managerstate::kFailed;
}

SText partLine(int requiredPart, int managerState) {
    // Tested first, so the last part gets its own line in either state; another negative part
    // gives an empty text.
    if (requiredPart == requiredpart::kLast) {
        return {
            u"CRestoreBackupStatusPage.Processing.RestoreBackup.PartProgress.ReadIndex."
            u"LastPart",
            u"Reading index from last part ( %FILENAME% )"};
    }
    if (requiredPart < 0) {
        return {};
    }
    if (managerState == managerstate::kReadingIndex) {
        return {u"CRestoreBackupStatusPage.Processing.RestoreBackup.ReadIndex.PartProgress",
                u"Reading index from part %NUMBER% ( %FILENAME% )"};
    }
    return {u"CRestoreBackupStatusPage.Processing.RestoreBackup.PartProgress",
            u"Restoring from part %NUMBER% ( %FILENAME% )"};
}

std::u16string expandPartLine(std::u16string line, int requiredPart, const std::u16string& path) {
    char number[16] = {};
    // Parts count from 0 but are shown from 1 with at least two digits: 0 becomes "01" and 11
    // becomes "12".
    std::snprintf(number, sizeof number, "%02d", requiredPart + 1);
    replaceAll(line, u"%NUMBER%",
               std::u16string(number, number + std::char_traits<char>::length(number)));
    // The path goes in last, so a file name that happens to contain %NUMBER% is left as it is.
    replaceAll(line, u"%FILENAME%", path);
    return line;
}

bool stepSucceeded(int result) {
    return result == 0 || result == 1;
}

// Result 0 asks for another pass in both cases. Result 1 does so only after an index pass, as the
// restoring is still to come; after a restoring pass it ends the run successfully.
bool needsNextPass(bool readIndex, int result) {
    return result == 0 || (readIndex && result == 1);
}

std::vector<writestatus::SMenuEntry> nextStepEntries(bool succeeded, bool targetFolderSet,
                                                     bool mainMenuHidden) {
    std::vector<writestatus::SMenuEntry> entries;
    if (!mainMenuHidden) {
        entries.push_back({true,
                           1016,
                           {u"CWriteStatusDlg.NewProject", u"Go back to the main menu"},
                           u"newproject"});
    }
    entries.push_back({false, 1018, {u"CWriteStatusDlg.SameProject", u"Go back"}, u"editproject"});
    if (succeeded && targetFolderSet) {
        entries.push_back(
            {false, 32802, {u"CWriteStatusDlg.OpenFolder", u"Open output folder"}, u"openfolder"});
    }
    return entries;
}

// An empty result means that the dialog has to ask. The policy is applied first, so asking can
// only hold back an overwrite that the policy allows, not permit one that it rules out.
std::optional<int> overwriteWithoutDialog(const std::optional<SExisting>& existing, int policy,
                                          bool askBeforeOverwrite, std::uint64_t itemModified) {
    if (!existing || existing->folder) {
        return answer::kWrite;
    }
    bool overwrites = false;
    if (policy == policy::kAlways) {
        overwrites = true;
    } else if (policy == policy::kIfOlder) {
        // The last three digits are ignored, so tiny differences do not count: 5999 against 5000
        // is equal and skips, while 4999 against 5000 is older and overwrites.
        overwrites = existing->modified / 1000 < itemModified / 1000;
    }
    if (!overwrites) {
        return answer::kSkip;
    }
    if (!askBeforeOverwrite) {
        return answer::kWrite;
    }
    return std::nullopt;
}

SOverwriteChoice overwriteChoiceOf(int dialogResult) {
    if (dialogResult == overwriteresult::kYes) {
        return {answer::kWrite, false};
    }
    if (dialogResult == overwriteresult::kOtherLocation) {
        return {answer::kNewPath, true};
    }
    // Any other result, such as a plain cancel, leaves the existing file alone.
    return {answer::kSkip, false};
}

SErrorChoice ignoredWithoutDialog() {
    return {answer::kIgnore, "ignore", false, false, false};
}

SErrorChoice errorChoiceOf(int dialogResult) {
    switch (dialogResult) {
        case errorresult::kRetry:
            return {answer::kRetry, "retry", false, false, false};
        case errorresult::kOtherLocation:
            return {answer::kOtherLocation, "circumvert", false, true, false};
        case errorresult::kIgnoreAll:
            return {answer::kIgnore, "ignore", true, false, false};
        case errorresult::kIgnore:
            return {answer::kIgnore, "ignore", false, false, false};
        // A result that matches none of the choices stops the restore and does not pass over the
        // error.
        default:
            return {answer::kAbort, "abort", false, false, true};
    }
}

std::int64_t fileTimeToArchiveTime(std::int64_t fileTime) {
    // Times before 1900 become 0, and very late ones are capped so that the multiplication by 100
    // cannot overflow. A time 10 units after the start of 1900 gives 1000.
    std::int64_t since1900 = fileTime < kFileTime1900 ? 0 : fileTime - kFileTime1900;
    if (since1900 > kLargestScaled) {
        since1900 = kLargestScaled;
    }
    return since1900 * 100;
}

std::uint64_t archiveTimeOfMicros(std::int64_t micros) {
    // Zero and negative times become 0, which also keeps a negative number from turning into a
    // huge unsigned one; 2 gives 2000.
    return micros <= 0 ? 0 : static_cast<std::uint64_t>(micros) * 1000;
}

}  // namespace restorestatus
