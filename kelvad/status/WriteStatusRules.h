#pragma once
// The write status page's rules that need no window: the texts of each step and result, the
// page title and help topic, the animation of each state, the next steps of each outcome, the
// abort question of the Stop button, the failure report of a write, the eject decision and the
// throttle of the progress callback. Texts are a key with its English default; the page looks
// them up and expands the placeholders.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace writestatus {

// A text by its key with its English default; no key: no text.
struct SText {
    const char16_t* key = nullptr;
    const char16_t* english = nullptr;
    bool empty() const { return key == nullptr; }
};

// Project types the page tells apart.
namespace type {
inline constexpr int kAudio = 0;
inline constexpr int kCopy = 3;
inline constexpr int kBackup = 15;
inline constexpr int kRestore = 16;
inline constexpr int kModifiedCopy = 19;
inline constexpr int kVideoFolder = 26;
inline constexpr int kFinalize = 29;
inline constexpr int kSpanning = 32;
inline constexpr int kMobileBackup = 33;
inline constexpr int kCover = 35;
}  // namespace type

// Write phases set by the engine's disc events.
namespace phase {
inline constexpr int kNone = 0;
inline constexpr int kFormatting = 1;
inline constexpr int kClosingSession = 2;
inline constexpr int kPrebuffering = 3;
}  // namespace phase

// The phase of an engine disc event: 73 formatting, 41 closing session, 39 prebuffering, any
// other ends the phase (0).
int phaseOfDiscEvent(std::int32_t messageId);

// What the rules read of the page and the job.
struct SPageState {
    int projectType = 0;
    bool withoutDisc = false;
    bool toImage = false;
    bool simulating = false;
    bool multiDisc = false;
    int phase = phase::kNone;
    // The disc type category of the current disc (0 CD, 1 DVD, 2 Blu-ray, 3 HD DVD, -1).
    int discCategory = -1;
    bool erasing = false;
    bool preparing = false;
    bool writing = false;
    bool verifying = false;
    bool succeeded = false;
    bool aborted = false;
    bool verificationPending = false;
    bool verified = false;
    bool idle() const { return !(erasing || preparing || writing || verifying); }
};

// The status line while a step runs (empty when idle); writing to a disc gives an empty text,
// the page asks writingText.
SText stepText(const SPageState& state);
// The status line when idle: the result.
SText resultText(const SPageState& state);

// The write step on a disc by phase: the status text, the caption of the phase frame (empty:
// no caption) and whether the phase bar shows.
struct SWritingText {
    SText text;
    SText phaseCaption;
    bool phaseBarShown = false;
};
SWritingText writingText(int phase, bool simulating);

SText pageTitle(const SPageState& state);
// The caption of the Next button of the page before this one.
SText nextButtonCaption(int projectType, bool toImage, bool withoutDisc);
// The help topic of the type ("#..."), null for a type without one.
const char* helpTopic(int projectType, bool toImage);

// The frame sets of the page with their loop defaults, in the page's order.
struct SFrameSetEntry {
    const char* pattern;
    bool loop;
};
inline constexpr std::size_t kFrameSetCount = 17;
extern const SFrameSetEntry kFrameSets[kFrameSetCount];
// The set the animation plays in the state; busy is the page's busy set.
const char* animationFor(const SPageState& state, const char* busy);
// The base page's busy set.
const char* baseBusyAnimation(bool preparing);

// The facts of an ended operation that decide its next steps.
struct SEndFacts {
    int projectType = 0;
    bool withoutDisc = false;
    bool simulating = false;
    bool succeeded = false;
    bool writeSucceeded = false;
    int entryMode = 0;
    bool canVerify = false;
    bool copyOnTheFly = false;
};
struct SNextSteps {
    bool cover = false;
    bool goBack = false;
    bool writeAgain = false;
    bool openFolder = false;
    bool verify = false;
    bool buyBlankDiscs = false;
};
SNextSteps nextSteps(const SEndFacts& facts);
// Whether Back is enabled at the end of the operation.
bool backEnabledAtEnd(const SEndFacts& facts);

// One entry of the next-step menus.
struct SMenuEntry {
    bool general = false;
    int command = 0;
    SText caption;
    const char16_t* name = nullptr;
};
// The entries of the chosen steps in menu order; the shop entry only with a shop link, the
// way back to the main menu always.
std::vector<SMenuEntry> nextStepEntries(const SNextSteps& steps, bool shopLinkSet);

// What the Stop button does while a step runs.
enum class EStopAction {
    ignore,
    askAbort,
    askSimulation,
    askStopRewritable,
    askStop,
    cancelPreparation,
    cancelVerification,
};
struct SStopFacts {
    bool writing = false;
    bool preparing = false;
    bool verifying = false;
    bool erasing = false;
    bool withoutDisc = false;
    bool simulating = false;
    bool rewritable = false;
    int projectType = 0;
};
EStopAction stopAction(const SStopFacts& facts);
// The question of an asking action (empty for the others).
SText stopQuestion(EStopAction action);

// The report of a failed write step for the feedback sink's first error.
struct SFailureReport {
    SText text;
    // Another text before the main one ("Medium Error") and a question after it.
    SText prefix;
    SText question;
    std::uint32_t style = 0;
    bool shown = true;
    bool expanded = true;
    bool appendErrorText = false;
    bool appendHint = false;
    bool offerGuideFirst = false;
    bool offerGuideAfter = false;
    bool offerReport = false;
    // "Error message:" and the engine's text of the first error.
    bool appendErrorMessage = false;
    // Yes goes back to the project.
    bool yesGoesBack = false;
};
struct SFailureFacts {
    bool toImage = false;
    bool withoutDisc = false;
    bool simulating = false;
    std::int32_t firstError = 0;
    bool mediumErrorGuide = false;
    bool problemGuideEnabled = true;
};
SFailureReport failureReport(const SFailureFacts& facts);

// The report of a failed preparation. The engine finds a project that does not fit the disc
// and a source file it cannot read while it builds the image: those two are told as a write
// step tells them (the question to go back, the engine's text naming the file) under the
// preparation's own wording.
struct SPreparationFailureFacts {
    int projectType = 0;
    std::int32_t firstError = 0;
    bool aborted = false;
};
SFailureReport preparationFailureReport(const SPreparationFailureFacts& facts);

// Whether the write thread ejects the disc after the write step.
struct SEjectFacts {
    bool simulating = false;
    bool success = false;
    bool verifyAfterWrite = false;
    bool finishedForVerify = false;
    bool multiDisc = false;
    bool ejectSetting = true;
};
bool ejectAfterWrite(const SEjectFacts& facts);

// The insert mode of the re-insert dialog for a request kind (0 write, 1 verify, 2 next disc,
// 3 erase).
std::int32_t insertModeFor(int kind, int projectType);

// The progress callback's throttle: a post is due when more than a second has passed since the
// last one (unsigned tick difference).
inline constexpr std::uint32_t kProgressPostIntervalMs = 1000;
bool progressPostDue(std::uint32_t now, std::uint32_t lastPost);

}  // namespace writestatus
