#pragma once
// The display-free rules of the insert windows, dialogs and pages: which drive role a task
// kind fills, where an accepted medium goes, the help topic of the insert page, the next page
// after the copy source, the quick-erase box, the write speed a finalize chooses, the medium
// text with its warning or information line and the texts of the reinsert dialog. Pure
// functions; any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace insertpages {

// Whether the kind writes with the chosen drive, so that the drive's recorder becomes the
// application's current recorder (kinds 1, 2, 3, 8 and 11).
bool UsesRecorder(std::int32_t kind);
// Whether the chosen drive becomes the application's selected drive: every kind that reads,
// and the writing kinds 3, 8 and 11.
bool SelectsDrive(std::int32_t kind);
// Whether the drive list of the kind shows every drive rather than the recorders only.
bool ListsEveryDrive(std::int32_t kind);

// What the application is told about a medium accepted (or no longer accepted) on a page.
struct SPageMediumTargets {
    bool sourceDrive = false;   // the medium becomes (or stops being) the source
    bool currentDrive = false;  // its disc becomes (or stops being) the current drive
    bool import = false;        // a pending disc import runs with it
};
// Accepted on an insert page: 0, 3, 5, 9 the source; 8 the source and the current drive; 11
// the source and a pending import; the others the current drive.
SPageMediumTargets PageAcceptedTargets(std::int32_t kind);
// Not accepted (any longer): 0, 3, 5, 9 the source; 8 and 11 both; the others the current drive.
SPageMediumTargets PageRejectedTargets(std::int32_t kind);
// Going back from the page: 0, 3, 5, 9 and 11 the source; 8 both; the others the current drive.
SPageMediumTargets PageBackTargets(std::int32_t kind);

// Where a medium accepted by a dialog goes: 0, 3 and 11 the source drive, 4 the reinserted
// medium, every other kind the current drive.
enum class EDialogTarget { sourceDrive, reinsertedMedium, currentDrive };
EDialogTarget DialogAcceptedTarget(std::int32_t kind);

// The help topic of the insert page for the project type; empty for a type without one.
std::u16string InsertHelpTopic(std::int32_t projectType);

// The page that Next leads to from the copy source page: copying on the fly skips the page
// that follows.
int NextPageAfterCopySource(int currentIndex, bool onTheFly);

// The quick-erase check box as the erase page shows it.
struct SQuickEraseBox {
    bool enabled = false;
    bool checked = false;
};
// For a medium of a known type: possible is the recorder's answer for that type, wasEnabled
// the box's state before, stored the setting. A box that becomes possible again takes the
// setting; one that is not possible is cleared and disabled.
SQuickEraseBox QuickEraseForMedium(bool possible, const SQuickEraseBox& before, bool stored);

// The write speed (option 14, 0 the maximum) a finalize uses: the maximum of the allowed
// speeds when the current speed is 0, else the allowed speed nearest to it (the earlier one
// on equal distance). With no allowed speed: 0.
std::int32_t ChooseFinalizeSpeed(std::int32_t current, const std::vector<std::int32_t>& allowed);

// The medium text under the animation: the medium's state, then the warning on a line of its
// own, or else the information line.
std::u16string ComposeMediumText(const std::u16string& medium, const std::u16string& warning,
                                 const std::u16string& info);

// Every "\n" of the reinsert dialog's message becomes "\r\n".
std::u16string ToDialogLineBreaks(const std::u16string& text);
// The reinsert dialog's heading font height: moved two units away from zero (0 stays).
int HeadingFontHeight(int height);
// Whether the reinsert dialog asks before it hands back a rewritable medium with data: never
// for a medium of another type, and not for kinds 0, 3 and 4.
bool ReinsertAsksOverwrite(std::int32_t kind, bool otherType);

}  // namespace insertpages
