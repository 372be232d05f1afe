// What the restore's options page decides without a display: the overwrite description of
// each policy with and without asking, the hint with the Next button's caption, the location
// shown for stored choices and backups without original locations, and the target folder
// handed on when the page is left.
#include <gtest/gtest.h>

#include "kelvad/backup/restore/RestoreOptionsModel.h"
#include "kelvad/backup/restore/RestoreOptionsSettings.h"
#include "kelvad/support/TextHelpers.h"

namespace {

using namespace restoreoptions;

std::string utf8(const std::u16string& text) {
    return wstringToUtf8(text);
}

TEST(RestoreOptionsModel, OverwriteDescriptionOfEachPolicy) {
    struct {
        std::int32_t policy;
        bool ask;
        const char* text;
    } const cases[] = {
        {0, false, "Do not overwrite an existing file with its backup.\n"},
        {0, true,
         "Do not overwrite an existing file with its backup.\nAsk before overwriting any file."},
        {1, false, "Always overwrite an existing file with its backup.\n"},
        {1, true,
         "Always overwrite an existing file with its backup.\nAsk before overwriting any file."},
        {2, false, "Overwrite an existing file only if it is older than its backup.\n"},
        {2, true,
         "Overwrite an existing file only if it is older than its backup.\nAsk before overwriting "
         "any file."},
        {3, false, "\n"},
        {-1, true, "\nAsk before overwriting any file."},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(utf8(overwriteDescription(entry.policy, entry.ask)), entry.text)
            << entry.policy << " " << entry.ask;
    }
}

TEST(RestoreOptionsModel, HintNamesTheNextButtonWithoutItsMnemonic) {
    struct {
        const char16_t* caption;
        const char* hint;
    } const cases[] = {
        {u"&Restore", "Click on 'Restore' to restore the backup"},
        {u"&Next >", "Click on 'Next >' to restore the backup"},
        {u"Save && &Go", "Click on 'Save & Go' to restore the backup"},
        {u"", "Click on '' to restore the backup"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(utf8(clickOnNextText(entry.caption)), entry.hint);
    }
}

TEST(RestoreOptionsModel, LocationShownForStoredChoicesAndBackupsFromElsewhere) {
    struct {
        std::int32_t stored;
        bool originalPossible;
        std::int32_t selection;
        bool folderEnabled;
    } const cases[] = {
        {0, true, 0, false},
        {1, true, 1, true},
        // Made on another system or with relative names: a folder must be chosen.
        {0, false, 1, true},
        {1, false, 1, true},
        // A stored value of no radio button reads as the default.
        {7, true, 0, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.stored << " " << entry.originalPossible);
        const SLocationState state = locationState(entry.stored, entry.originalPossible);
        EXPECT_EQ(state.selection, entry.selection);
        EXPECT_EQ(state.originalOffered, entry.originalPossible);
        EXPECT_EQ(state.folderEnabled, entry.folderEnabled);
    }
}

TEST(RestoreOptionsModel, TargetFolderOnLeaveIsTheCustomFolderOrNone) {
    EXPECT_EQ(utf8(targetFolderOnLeave(CRestoreOptionsSettings::kCustomLocation, u"/home/a/R")),
              "/home/a/R");
    // The original location clears whatever folder an earlier visit chose.
    EXPECT_EQ(utf8(targetFolderOnLeave(CRestoreOptionsSettings::kOriginalLocation, u"/home/a/R")),
              "");
    EXPECT_EQ(utf8(defaultCustomLocation(std::nullopt)), "");
    EXPECT_EQ(utf8(defaultCustomLocation(u"/home/a/Documents")), "/home/a/Documents");
}

}  // namespace
