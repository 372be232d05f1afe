/*
 * Answers the insert windows' questions from plain values, without touching windows or drives.
 * Most of the functions map the integer task kind to flags or targets through short lists of
 * kinds, where a kind not listed falls through to the last return. The others choose the
 * quick-erase box, the finalize speed, a help topic, a page index, a font height or a text.
 * Nothing is kept between calls.
 */
#include "kelvad/taskpages/InsertPageRules.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace insertpages {

namespace {

bool isOneOf(std::int32_t kind, std::initializer_list<std::int32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The kinds that read the disc in the drive (copy and image source, continued disc, audio CD,
// modified-copy source).
bool readsSource(std::int32_t kind) {
    // Kind 3 is also in UsesRecorder's list. The target functions test this list first, so on a
    // page kind 3 concerns the source drive alone.
    return isOneOf(kind, {0, 3, 5, 9});
}

}  // namespace

bool UsesRecorder(std::int32_t kind) {
    return isOneOf(kind, {1, 2, 3, 8, 11});
}

bool SelectsDrive(std::int32_t kind) {
    // Kind 0 passes as a non-recorder kind, kind 3 through the second list, and kinds 1 and 2 fail
    // both tests.
    return !UsesRecorder(kind) || isOneOf(kind, {3, 8, 11});
}

bool ListsEveryDrive(std::int32_t kind) {
    return isOneOf(kind, {0, 5, 9, 10, 12});
}

// The braces follow the field order of SPageMediumTargets: source drive, current drive, import.
SPageMediumTargets PageAcceptedTargets(std::int32_t kind) {
    if (readsSource(kind)) {
        return {true, false, false};
    }
    if (kind == 8) {
        return {true, true, false};
    }
    if (kind == 11) {
        return {true, false, true};
    }
    return {false, true, false};
}

SPageMediumTargets PageRejectedTargets(std::int32_t kind) {
    if (readsSource(kind)) {
        return {true, false, false};
    }
    // Kind 11 clears the current drive as well, although its acceptance names the source drive and
    // the import.
    if (kind == 8 || kind == 11) {
        return {true, true, false};
    }
    return {false, true, false};
}

SPageMediumTargets PageBackTargets(std::int32_t kind) {
    if (readsSource(kind) || kind == 11) {
        return {true, false, false};
    }
    if (kind == 8) {
        return {true, true, false};
    }
    return {false, true, false};
}

// Differs from the page's rule: here kind 8 goes to the current drive alone, and kinds 5 and 9 do
// too.
EDialogTarget DialogAcceptedTarget(std::int32_t kind) {
    if (isOneOf(kind, {0, 3, 11})) {
        return EDialogTarget::sourceDrive;
    }
    return kind == 4 ? EDialogTarget::reinsertedMedium : EDialogTarget::currentDrive;
}

std::u16string InsertHelpTopic(std::int32_t projectType) {
    switch (projectType) {
        case 1:
        case 25:
            return u"#10635";
        case 5:
            return u"#30635";
        case 10:
            return u"#40635";
        case 17:
            return u"#120635";
        case 29:
            return u"#170100";
        case 32:
            // Every topic is an anchor of the help pages; this one lacked its "#".
            return u"#190200";
        default:
            return {};
    }
}

int NextPageAfterCopySource(int currentIndex, bool onTheFly) {
    // From index 2 the next page is 3, or 4 when copying on the fly.
    return currentIndex + 1 + (onTheFly ? 1 : 0);
}

SQuickEraseBox QuickEraseForMedium(bool possible, const SQuickEraseBox& before, bool stored) {
    if (!possible) {
        return {false, false};
    }
    // A box that was already enabled keeps the user's tick; one that was disabled holds no choice
    // to keep, so the stored setting is taken.
    return {true, before.enabled ? before.checked : stored};
}

std::int32_t ChooseFinalizeSpeed(std::int32_t current, const std::vector<std::int32_t>& allowed) {
    std::int32_t maximum = 0;
    // The nearest allowed speed; none until the first allowed one (a speed of 0 would otherwise
    // win for every small current speed and ask for the maximum).
    std::optional<std::int32_t> nearest;
    for (const std::int32_t speed : allowed) {
        maximum = std::max(maximum, speed);
        // The strict comparison keeps the earlier speed on a tie: for current 16 and allowed 8,
        // 12, 20 the distances are 8, 4, 4, and 12 wins.
        if (!nearest || std::abs(speed - current) < std::abs(*nearest - current)) {
            nearest = speed;
        }
    }
    // A current speed of 0 stands for the maximum, so it becomes the highest allowed speed (20 in
    // that list). An empty list also ends here and gives 0.
    if (current == 0 || !nearest) {
        return maximum;
    }
    return *nearest;
}

std::u16string ComposeMediumText(const std::u16string& medium, const std::u16string& warning,
                                 const std::u16string& info) {
    // The warning takes precedence: when both lines are given, the information line is dropped.
    if (!warning.empty()) {
        return medium + u"\n" + warning;
    }
    if (!info.empty()) {
        return medium + u"\n" + info;
    }
    return medium;
}

std::u16string ToDialogLineBreaks(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c == u'\n') {
            out += u"\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

int HeadingFontHeight(int height) {
    // The sign is kept while the size grows: -12 becomes -14 and 12 becomes 14.
    if (height < 0) {
        return height - 2;
    }
    return height > 0 ? height + 2 : 0;
}

bool ReinsertAsksOverwrite(std::int32_t kind, bool otherType) {
    return !otherType && !isOneOf(kind, {0, 3, 4});
}

}  // namespace insertpages
