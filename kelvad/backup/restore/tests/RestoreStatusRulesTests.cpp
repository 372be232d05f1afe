#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "kelvad/backup/restore/RestoreStatusRules.h"

namespace {

using namespace restorestatus;

std::u16string keyOf(const SText& text) {
    return text.empty() ? std::u16string(u"-") : std::u16string(text.key);
}

TEST(RestoreStatusRules, ThePartLineNamesThePartAStepReads) {
    struct SCase {
        int part;
        int state;
        const char16_t* key;
        const char16_t* expanded;
    };
    const SCase cases[] = {
        {requiredpart::kLast, managerstate::kReadingIndex,
         u"CRestoreBackupStatusPage.Processing.RestoreBackup.PartProgress.ReadIndex.LastPart",
         u"Reading index from last part ( /media/b/Home*.zubbak )"},
        {0, managerstate::kReadingIndex,
         u"CRestoreBackupStatusPage.Processing.RestoreBackup.ReadIndex.PartProgress",
         u"Reading index from part 01 ( /media/b/Home*.zubbak )"},
        {11, managerstate::kRestoring,
         u"CRestoreBackupStatusPage.Processing.RestoreBackup.PartProgress",
         u"Restoring from part 12 ( /media/b/Home*.zubbak )"},
        {2, managerstate::kIndexRead,
         u"CRestoreBackupStatusPage.Processing.RestoreBackup.PartProgress",
         u"Restoring from part 03 ( /media/b/Home*.zubbak )"},
        {requiredpart::kOpen, managerstate::kRestoring, u"-", u""},
        {requiredpart::kNone, managerstate::kReadingIndex, u"-", u""},
    };
    for (const SCase& c : cases) {
        const SText line = partLine(c.part, c.state);
        EXPECT_EQ(keyOf(line), c.key) << c.part << " in state " << c.state;
        const std::u16string text = line.empty() ? u"" : line.english;
        EXPECT_EQ(expandPartLine(text, c.part, u"/media/b/Home*.zubbak"), c.expanded) << c.part;
    }
}

TEST(RestoreStatusRules, OnlyARunningFinishedOrFailedRestoreSkipsReadingTheIndex) {
    for (int state = 0; state <= 5; ++state) {
        const bool goesOn = state == managerstate::kRestoring || state == managerstate::kFinished ||
                            state == managerstate::kFailed;
        EXPECT_EQ(readsIndexFirst(state), !goesOn) << state;
    }
    EXPECT_TRUE(stepSucceeded(0));
    EXPECT_TRUE(stepSucceeded(1));
    EXPECT_FALSE(stepSucceeded(2)) << "aborted";
    EXPECT_FALSE(stepSucceeded(3)) << "failed";

    EXPECT_TRUE(needsNextPass(true, 0)) << "the index lies in another part";
    EXPECT_TRUE(needsNextPass(true, 1)) << "the index is complete: the restore follows";
    EXPECT_TRUE(needsNextPass(false, 0)) << "the next item lies in another part";
    EXPECT_FALSE(needsNextPass(false, 1)) << "the restore is complete";
}

TEST(RestoreStatusRules, OpenOutputFolderFollowsOnlyASuccessIntoAChosenFolder) {
    struct SCase {
        bool succeeded;
        bool folderSet;
        bool mainMenuHidden;
        std::vector<int> commands;
    };
    const SCase cases[] = {
        {true, true, false, {1016, 1018, 32802}},
        {true, false, false, {1016, 1018}},
        {false, true, false, {1016, 1018}},
        {true, true, true, {1018, 32802}},
    };
    for (const SCase& c : cases) {
        std::vector<int> commands;
        for (const writestatus::SMenuEntry& entry :
             nextStepEntries(c.succeeded, c.folderSet, c.mainMenuHidden)) {
            commands.push_back(entry.command);
            EXPECT_EQ(entry.general, entry.command == 1016) << entry.command;
        }
        EXPECT_EQ(commands, c.commands) << c.succeeded << c.folderSet << c.mainMenuHidden;
    }
}

TEST(RestoreStatusRules, TheOverwriteDecisionFollowsThePolicyAndTheExistingEntry) {
    constexpr std::uint64_t kItem = 4'000'000'000'123'456'789;
    const SExisting olderFile{false, kItem - 1'000'000'000};
    const SExisting newerFile{false, kItem + 1'000'000'000};
    // A file restored earlier: the system keeps its time to the microsecond.
    const SExisting sameFile{false, kItem / 1000 * 1000};
    const SExisting folder{true, 0};
    const std::optional<int> ask;
    struct SCase {
        const char* name;
        std::optional<SExisting> existing;
        int policy;
        bool askFirst;
        std::optional<int> expected;
    };
    const SCase cases[] = {
        {"nothing there", std::nullopt, policy::kNever, true, answer::kWrite},
        {"a folder there is never asked about", folder, policy::kNever, true, answer::kWrite},
        {"a folder with always", folder, policy::kAlways, true, answer::kWrite},
        {"never", olderFile, policy::kNever, true, answer::kSkip},
        {"an unknown policy never overwrites", olderFile, 9, true, answer::kSkip},
        {"always, asked", newerFile, policy::kAlways, true, ask},
        {"always, not asked", newerFile, policy::kAlways, false, answer::kWrite},
        {"if older: older, asked", olderFile, policy::kIfOlder, true, ask},
        {"if older: older, not asked", olderFile, policy::kIfOlder, false, answer::kWrite},
        {"if older: newer", newerFile, policy::kIfOlder, true, answer::kSkip},
        {"if older: equal is not older", sameFile, policy::kIfOlder, false, answer::kSkip},
        {"if older: before 1900 counts as 0", SExisting{false, 0}, policy::kIfOlder, false,
         answer::kWrite},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(overwriteWithoutDialog(c.existing, c.policy, c.askFirst, kItem), c.expected)
            << c.name;
    }
}

TEST(RestoreStatusRules, DialogResultsBecomeTheManagersAnswers) {
    EXPECT_EQ(overwriteChoiceOf(overwriteresult::kYes).answer, answer::kWrite);
    EXPECT_EQ(overwriteChoiceOf(overwriteresult::kNo).answer, answer::kSkip);
    EXPECT_EQ(overwriteChoiceOf(0).answer, answer::kSkip) << "a closed dialog skips";
    const SOverwriteChoice other = overwriteChoiceOf(overwriteresult::kOtherLocation);
    EXPECT_EQ(other.answer, answer::kNewPath);
    EXPECT_TRUE(other.takesNewPath);

    struct SCase {
        int result;
        int answer;
        const char* handling;
        bool ignoreAll;
        bool newPath;
        bool fatal;
    };
    const SCase cases[] = {
        {errorresult::kRetry, answer::kRetry, "retry", false, false, false},
        {errorresult::kOtherLocation, answer::kOtherLocation, "circumvert", false, true, false},
        {errorresult::kIgnore, answer::kIgnore, "ignore", false, false, false},
        {errorresult::kIgnoreAll, answer::kIgnore, "ignore", true, false, false},
        {errorresult::kAbort, answer::kAbort, "abort", false, false, true},
        {2, answer::kAbort, "abort", false, false, true},
    };
    for (const SCase& c : cases) {
        const SErrorChoice choice = errorChoiceOf(c.result);
        EXPECT_EQ(choice.answer, c.answer) << c.result;
        EXPECT_STREQ(choice.handling, c.handling) << c.result;
        EXPECT_EQ(choice.setsIgnoreAll, c.ignoreAll) << c.result;
        EXPECT_EQ(choice.takesNewPath, c.newPath) << c.result;
        EXPECT_EQ(choice.fatal, c.fatal) << c.result;
    }
    const SErrorChoice ignored = ignoredWithoutDialog();
    EXPECT_EQ(ignored.answer, answer::kIgnore);
    EXPECT_STREQ(ignored.handling, "ignore");
    EXPECT_FALSE(ignored.fatal);
}

TEST(RestoreStatusRules, FileTimesComeOnTheArchivesScale) {
    constexpr std::int64_t k1900 = 94354848000000000;
    EXPECT_EQ(fileTimeToArchiveTime(k1900), 0);
    EXPECT_EQ(fileTimeToArchiveTime(k1900 - 1), 0) << "before 1900";
    EXPECT_EQ(fileTimeToArchiveTime(0), 0);
    EXPECT_EQ(fileTimeToArchiveTime(k1900 + 7), 700);
    // 1970-01-01 is 2208988800 s after 1900.
    EXPECT_EQ(fileTimeToArchiveTime(116444736000000000), 2208988800LL * 1'000'000'000);
    const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(fileTimeToArchiveTime(largest), 92233720368547758LL * 100) << "clamped";

    EXPECT_EQ(archiveTimeOfMicros(-5), 0u);
    EXPECT_EQ(archiveTimeOfMicros(2208988800000001), 2208988800000001000u);
}

}  // namespace
