#pragma once
// The restore status page's rules that need no window: the line that names the part a step
// reads, the overwrite question's decision from the options and the existing entry, the
// answers of the overwrite and error dialogs, and the archive's time of an existing file.
// Texts are a key with its English default; the page looks them up and expands them. Any
// thread; raises nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kelvad/status/WriteStatusRules.h"

namespace restorestatus {

using writestatus::SText;

// The restore manager's states as the page sees them.
namespace managerstate {
inline constexpr int kFresh = 0;
inline constexpr int kReadingIndex = 1;
inline constexpr int kRestoring = 2;
inline constexpr int kIndexRead = 3;
inline constexpr int kFinished = 4;
inline constexpr int kFailed = 5;
}  // namespace managerstate

// The manager's required part beside the part indices.
namespace requiredpart {
inline constexpr int kLast = -1;
inline constexpr int kNone = -2;
inline constexpr int kOpen = -3;
}  // namespace requiredpart

// The callback's answers to the manager.
namespace answer {
// Overwrite question: write (over what stands there), skip the item, write to the new path.
inline constexpr int kWrite = 0;
inline constexpr int kSkip = 3;
inline constexpr int kNewPath = 4;
// Error question: abort the restore, try again, skip the item, use the other location.
inline constexpr int kAbort = 1;
inline constexpr int kRetry = 2;
inline constexpr int kIgnore = 3;
inline constexpr int kOtherLocation = 4;
}  // namespace answer

// The activation's state check: a manager restoring, finished or failed goes on as it is;
// any other state reads the index first.
bool readsIndexFirst(int managerState);

// The status line of a step over the required part: the last part (no number), a part by its
// number while the index is read or while restoring, none for any other value.
SText partLine(int requiredPart, int managerState);
// The line's placeholders: %NUMBER% the part index + 1 in two digits, %FILENAME% the part's
// path.
std::u16string expandPartLine(std::u16string line, int requiredPart, const std::u16string& path);

// The result of a step's run of the manager (ReadIndex or Restore): 0 another part is
// needed, 1 complete; anything else failed.
bool stepSucceeded(int result);
// Whether another pass follows a successful step: the manager asked for another part (0),
// or the step completed the index (1 while reading it) and the restore itself follows.
bool needsNextPass(bool readIndex, int result);

// The next steps at the end: "Go back to the main menu" in the first list unless the build
// hides it, "Go back" in the second, and after a success into a chosen folder "Open output
// folder" after it.
std::vector<writestatus::SMenuEntry> nextStepEntries(bool succeeded, bool targetFolderSet,
                                                     bool mainMenuHidden);

// -- The overwrite question --

// The overwrite policies of the options.
namespace policy {
inline constexpr int kNever = 0;
inline constexpr int kAlways = 1;
inline constexpr int kIfOlder = 2;
}  // namespace policy

// What stands at an item's target path.
struct SExisting {
    bool folder = false;
    // The entry's modification time on the archive's scale (ns since 1900).
    std::uint64_t modified = 0;
};

// The first step of the question: the answer given without the dialog, or none when the
// dialog asks. Nothing there and a folder there write; the policy that does not overwrite
// skips; one that overwrites writes at once when asking is off. "If older" compares the
// times in whole microseconds, the precision of the system's times: a file restored before
// with the item's time counts as equal, not older.
std::optional<int> overwriteWithoutDialog(const std::optional<SExisting>& existing, int policy,
                                          bool askBeforeOverwrite, std::uint64_t itemModified);

// The overwrite dialog's results.
namespace overwriteresult {
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;
inline constexpr int kOtherLocation = 1247;
}  // namespace overwriteresult

// The answer of the dialog's last result: Yes writes, "other location" writes to the dialog's
// new path (and clears its apply-to-all), anything else skips.
struct SOverwriteChoice {
    int answer = answer::kSkip;
    bool takesNewPath = false;
};
SOverwriteChoice overwriteChoiceOf(int dialogResult);

// -- The error question --

// The error dialog's results.
namespace errorresult {
inline constexpr int kAbort = 3;
inline constexpr int kRetry = 4;
inline constexpr int kIgnore = 5;
inline constexpr int kOtherLocation = 1247;
inline constexpr int kIgnoreAll = 5100;
}  // namespace errorresult

// What an error question ends with: the answer, the handling word of the run report's entry,
// whether it sets the ignore-all flag, takes the dialog's location, and marks the entry fatal.
struct SErrorChoice {
    int answer = answer::kAbort;
    const char* handling = "abort";
    bool setsIgnoreAll = false;
    bool takesNewPath = false;
    bool fatal = true;
};
// After "Ignore All": ignored without the dialog.
SErrorChoice ignoredWithoutDialog();
SErrorChoice errorChoiceOf(int dialogResult);

// -- Times --

// A Windows file time (100 ns since 1601) on the archive's scale (ns since 1900): before 1900
// gives 0, and the result is kept below the largest signed 64-bit value.
std::int64_t fileTimeToArchiveTime(std::int64_t fileTime);
// Microseconds since 1900 (the system layer's times of a local entry) on the archive's scale;
// before 1900 gives 0.
std::uint64_t archiveTimeOfMicros(std::int64_t micros);

}  // namespace restorestatus
