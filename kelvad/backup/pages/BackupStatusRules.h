#pragma once
// The backup status page's rules that need no window: the status line of each step and of
// each end of a run, the caption of the progress frame, the answer that an error question gets
// from the error dialog's result (or without asking, after "Ignore All"), and the pacing of the
// progress and idle refreshes. Texts are a key with its English default; the page looks them
// up and expands the placeholders.

#include <cstdint>

#include "kelvad/status/WriteStatusRules.h"

namespace backupstatus {

using writestatus::SText;

// Where the run writes the archive: part files in a folder, or discs (also an image file of a
// disc, which the engine writes like a disc).
enum class ETarget { folder, disc };

// How a run ended, as far as the status line tells it.
struct SRunFacts {
    ETarget target = ETarget::folder;
    bool preparing = false;
    // The size estimate is not finished yet.
    bool collecting = false;
    bool writing = false;
    bool verifying = false;
    bool erasing = false;
    // The run has ended (the result replaces the step's text).
    bool finished = false;
    bool succeeded = false;
    bool abortedByUser = false;
    bool verifyFailed = false;
    bool verified = false;
    // Items were skipped (unreadable files or folders the user ignored).
    bool withErrors = false;
    // The run archived no file at all.
    bool empty = false;
};

// The status line: the step's text while a step runs, the result once finished, empty before.
// A disc being written gives an empty text: the page asks the base page's writing text.
SText statusText(const SRunFacts& facts);
// The step's text alone (empty when idle or writing a disc).
SText stepText(const SRunFacts& facts);
// The result of a finished run.
SText resultText(const SRunFacts& facts);

// The caption of the progress frame. Not finished: "Collecting file information - <size> to
// archive so far" (the two keys joined by " - "); finished, folder target: "<size> of <total>
// archived so far". A finished estimate of a disc run leaves the base page's caption (empty).
struct SProgressCaption {
    SText first;
    SText second;
};
SProgressCaption progressCaption(bool estimateFinished, ETarget target);

// The error dialog's results.
namespace dialogresult {
inline constexpr int kRetry = 4;
inline constexpr int kIgnore = 5;
inline constexpr int kIgnoreAll = 5000;
inline constexpr int kAbort = 3;
inline constexpr int kClosed = 2;
}  // namespace dialogresult

// The answers the backup manager takes: 0 abort, 1 retry, 2 ignore (skip the item).
namespace answer {
inline constexpr int kAbort = 0;
inline constexpr int kRetry = 1;
inline constexpr int kIgnore = 2;
}  // namespace answer

// What an error question ends with: the answer, the handling word of the run report's entry
// ("retry", "ignore", "abort"), and whether it sets the ignore-all flag or the abort flag.
struct SErrorChoice {
    int answer = answer::kAbort;
    const char* handling = "abort";
    bool setsIgnoreAll = false;
    bool setsAbort = true;
};

// Whether the question shows the dialog. An item error after "Ignore All" is ignored without
// it; a part-file error (ignoring not allowed) is always asked: its only answers are Retry
// and Abort, and an automatic "ignore" would read as retry, over and over.
bool asksDialog(bool ignoreAll, bool ignoreAllowed);
// The choice of the item error that "Ignore All" answers without a dialog.
SErrorChoice ignoredWithoutDialog();
// The choice of a dialog result. Without ignoring allowed, only Retry retries; everything
// else aborts (the dialog offers neither Ignore nor Ignore All then).
SErrorChoice choiceOf(int dialogResult, bool ignoreAllowed);

// The pacing of the callbacks (tick differences are unsigned 32-bit): the bars and the
// progress caption at most once a second, the idle refresh of the caption at most every
// 300 ms.
inline constexpr std::uint32_t kProgressRefreshMs = 1000;
inline constexpr std::uint32_t kIdleRefreshMs = 300;
bool refreshDue(std::uint32_t now, std::uint32_t last, std::uint32_t intervalMs);
// A fraction of 1 as a bar position 0-100, rounded (p x 100 + 0.5, truncated), kept in range.
int barPosition(double fraction);
// The fraction as the percent reported to the feedback sink (truncated), kept in range.
int reportedPercent(double fraction);

}  // namespace backupstatus
