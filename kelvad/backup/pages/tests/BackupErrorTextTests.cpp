/*
 * Checks how a failed backup is put into words: which text a set of error values yields, and how
 * an item's URI is shown as a path. The table test turns each row into a property object and
 * compares the result with the text expected for the party named under PartyID. The path test
 * needs no such values and calls the conversion directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/backup/pages/BackupErrorText.h"
#include "kelvad/engine/feedback/EngineMessageTexts.h"
#include "kelvad/engine/feedback/tests/TestValues.h"

namespace {

// The error dialog's text by the party that raised the error.
TEST(BackupErrorText, TheLastErrorsPartyChoosesTheText) {
    // Matches no other expected text, so a row that gets it back proves the caller's fallback was
    // returned unchanged.
    const std::u16string sinkText = u"the sink's own text";
    struct SCase {
        const char* name;
        std::vector<STestValue> values;
        std::u16string expected;
    };
    // A file system Reason is not itself a system error code: 2 must give the text of error 5, and
    // 1 that of error 3. An archive error without a code must read as code 11. LASTERROR without a
    // PartyID must still give the fallback.
    const SCase cases[] = {
        {"archive error",
         {{"PartyID", std::u16string(u"zubarc::CError")},
          {"zubarc::CError::ErrorCode", SSigned{6}}},
         archiveErrorText(6)},
        {"archive error without a code",
         {{"PartyID", std::u16string(u"zubarc::CError")}},
         archiveErrorText(11)},
        {"file system, access denied",
         {{"PartyID", std::u16string(u"bckprj::CFilesystemObjectException")},
          {"bckprj::CFilesystemObjectException::Reason", SSigned{2}}},
         systemErrorText(5)},
        {"file system, path not found",
         {{"PartyID", std::u16string(u"bckprj::CFilesystemObjectException")},
          {"bckprj::CFilesystemObjectException::Reason", SSigned{1}}},
         systemErrorText(3)},
        {"file system, other reason",
         {{"PartyID", std::u16string(u"bckprj::CFilesystemObjectException")},
          {"bckprj::CFilesystemObjectException::Reason", SSigned{7}}},
         u"An internal error occurred."},
        {"restore manager",
         {{"PartyID", std::u16string(u"CRestoreBackupManager")},
          {"CRestoreBackupManager::ErrorCode", SSigned{5}}},
         restoreManagerErrorText(5)},
        {"system error",
         {{"PartyID", std::u16string(u"Win32Error")}, {"LASTERROR", int64_t{5}}},
         systemErrorText(5)},
        {"another party", {{"PartyID", std::u16string(u"CBackupManager")}}, sinkText},
        {"no party", {{"LASTERROR", int64_t{5}}}, sinkText},
        {"no last error", {}, sinkText},
    };
    for (const SCase& c : cases) {
        const vorx::Ref<vorx::IProperties> values = makeValues(c.values);
        EXPECT_EQ(narrow(backupErrorText(values.get(), sinkText)), narrow(c.expected)) << c.name;
    }
    // The table takes its expected texts from systemErrorText too, so equal or empty results there
    // would let wrong rows pass.
    EXPECT_NE(systemErrorText(5), systemErrorText(3));
    EXPECT_FALSE(systemErrorText(5).empty());
}

}  // namespace

namespace {

TEST(BackupErrorText, ItemsShowAsLocalPaths) {
    EXPECT_EQ(narrow(displayPathOf(std::string("file:///home/ann/My%20Files/a.txt"))),
              "/home/ann/My Files/a.txt");
    // The trailing slash of a folder must survive the conversion.
    EXPECT_EQ(narrow(displayPathOf(std::u16string(u"file:///home/ann/docs/"))), "/home/ann/docs/");
    EXPECT_EQ(narrow(displayPathOf(std::u16string(u"/plain/path"))), "/plain/path");
    // Only file URIs are converted; another scheme comes back whole.
    EXPECT_EQ(narrow(displayPathOf(std::u16string(u"mtp://device/x"))), "mtp://device/x");
}

}  // namespace
