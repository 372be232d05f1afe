/*
 * Checks how an engine message id and its values become the text shown to the user, the plain
 * description and the usage statistics. The table tests send their rows through translated or
 * described, which build a property bag and call the code under test with a fake host. That host's
 * sets decide how an id is classed, and its in-memory profile holds the counts. Translations go
 * through the shared localizer, so a test that changes one has to restore it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

#include "kelvad/engine/feedback/EngineMessageTexts.h"
#include "kelvad/engine/feedback/tests/FakeFeedbackHost.h"
#include "kelvad/engine/feedback/tests/TestValues.h"
#include "vanto/core/StringLocalizer.h"

namespace {

// Keeps a missing text apart from an empty one: a null result becomes nullopt, while an empty
// string stays a value. The table relies on this, since a Win32Error party yields an empty text
// and an unclassed unknown party yields none.
std::optional<std::u16string> translated(CFakeFeedbackHost& host, int32_t id,
                                         const std::vector<STestValue>& values) {
    const vorx::Ref<vorx::IProperties> bag = makeValues(values);
    const vorx::Ref<vorx::IString> text = translateEngineMessage(host, id, bag.get());
    if (!text) {
        return std::nullopt;
    }
    return std::u16string(text->GetWideText());
}

// A null result becomes the marker (none), so a row that expects an empty description fails if
// nothing at all comes back.
std::u16string described(CFakeFeedbackHost& host, int32_t id,
                         const std::vector<STestValue>& values) {
    const vorx::Ref<vorx::IProperties> bag = makeValues(values);
    const vorx::Ref<vorx::IString> text = describeEngineMessage(host, id, bag.get());
    return text ? std::u16string(text->GetWideText()) : u"(none)";
}

// Sets a translation for the test's lifetime.
class CTranslation {
public:
    // The key and English pointers are kept, not copied, so what they point to must outlive the
    // object; string literals do.
    CTranslation(const char16_t* key, const char16_t* text, const char16_t* english)
        : m_key(key), m_english(english) {
        vanto::getStringLocalizer()->setText(vanto::String(key), vanto::String(text));
    }
    ~CTranslation() {
        // Writes back the English text given by the caller, not the text that was set before. If
        // that wording is not exact, later tests in the same process see a changed text.
        vanto::getStringLocalizer()->setText(vanto::String(m_key), vanto::String(m_english));
    }

private:
    const char16_t* m_key;
    const char16_t* m_english;
};

struct STextCase {
    const char* name;
    int32_t id;
    // The engine does not class the message / classes a detail message as a notice.
    bool unclassed;
    bool alsoInfo;
    std::vector<STestValue> values;
    // nullopt demands that no text is returned; an empty string demands a text that is empty.
    std::optional<std::u16string> expected;
};

// Lengths count 2048-byte sectors and round up to whole megabytes: 513 sectors are 1,050,624
// bytes, just over 1 MB, so 2 MB is shown. Speeds are divided by the disc type's unit: 7056 KB/s
// is 40.1x for type 1 and 5540 KB/s is 4.0x for type 6. Without a DT value the factor stays empty,
// and a missing TRACK reads as -1.
TEST(EngineMessageTexts, StatusTexts) {
    // Classing matters per id: 37 is silent once unclassed, -43 is shown regardless, and 10 gives
    // a text only when alsoInfo makes it a notice. For -88 the PartyID value picks the source, and
    // the error code comes from a value whose name starts with that source.
    const std::vector<STextCase> cases = {
        {"engine's own text beyond the table",
         79,
         true,
         false,
         {{"MKISOFS", 1}},
         u"Adding boot image (MkISOFS: 1)."},
        {"engine's own text below the table", -109, true, false, {}, u"Disc is not a data-disc."},
        {"engine's own text of 76",
         76,
         false,
         false,
         {{"%_START%", 5}, {"%_END%", 9}},
         u"WriteCD: Writing fragment 5 - 9."},
        {"no text for -108", -108, false, false, {}, std::nullopt},
        {"no text for -64", -64, false, false, {}, std::nullopt},
        {"no text for 70", 70, false, false, {}, std::nullopt},
        {"no text for -90", -90, false, false, {}, std::nullopt},
        // The test host names the medium "the disc".
        {"a refused erase says why",
         -81,
         true,
         false,
         {{"%_DT%", 2}},
         u"The the disc is not erasable."},
        {"classed notice", 37, false, false, {}, u"Recording the disc"},
        {"unclassed notice", 37, true, false, {}, std::nullopt},
        {"always shown", -43, true, false, {}, u"Recording the disc failed"},
        {"detail messages are not classed", 10, false, false, {}, std::nullopt},
        {"engine's text as the English default", 10, false, true, {}, u"Tray opened"},
        {"engine placeholders", 5, false, true, {{"%_SESSIONS%", 2}}, u"2 sessions found"},
        {"key without the prefix",
         -59,
         false,
         false,
         {{"%_LBA%", 1234}},
         u"Could not read from disc. (Sector 1234)"},
        {"archive error without code",
         -88,
         false,
         false,
         {{"PartyID", u"zubarc::CError"}},
         u"An internal error occurred."},
        {"archive error 6",
         -88,
         true,
         false,
         {{"PartyID", u"zubarc::CError"}, {"zubarc::CError::ErrorCode", 6}},
         u"The file could not be opened."},
        {"archive read error",
         -88,
         false,
         false,
         {{"PartyID", u"zubarc::CError"}, {"zubarc::CError::ErrorCode", 9}},
         u"A read error occurred."},
        {"restore error without code",
         -88,
         false,
         false,
         {{"PartyID", u"CRestoreBackupManager"}},
         u"An internal error occurred."},
        {"restore error 0",
         -88,
         false,
         false,
         {{"PartyID", u"CRestoreBackupManager"}, {"CRestoreBackupManager::ErrorCode", 0}},
         u"The archive file is not compatible."},
        {"backup abort",
         -88,
         false,
         false,
         {{"PartyID", u"CBackupManager"}, {"CBackupManager::ErrorCode", 0}},
         u"The user aborted the backup process."},
        {"Windows error: the sink adds the system text",
         -88,
         true,
         false,
         {{"PartyID", u"Win32Error"}, {"LASTERROR", 5}},
         u""},
        {"unknown party, classed", -88, false, false, {{"PartyID", u"Other"}}, u""},
        {"unknown party, unclassed", -88, true, false, {{"PartyID", u"Other"}}, std::nullopt},
        {"track",
         40,
         false,
         false,
         {{"TRACK", 12345}, {"LENGTH", 513}},
         u"Writing track 12,345 Length: 2 MB"},
        {"track without number",
         40,
         false,
         false,
         {{"LENGTH", 0}},
         u"Writing track -1 Length: 0 MB"},
        {"recording info",
         51,
         false,
         false,
         {{"DT", 1}, {"SPEEDKBS", 7056}, {"DAO", 1}, {"FINALIZED", 0}},
         u"Recording at 40.1x in disc at once mode. The recorded CD-R will not be finalized."},
        {"simulation info",
         51,
         false,
         false,
         {{"DT", 6}, {"SPEEDKBS", 5540}, {"SIMULATION", 1}, {"FINALIZED", 1}},
         u"Simulating at 4.0x in track at once mode. The recorded DVD+R will be finalized."},
        {"average speed without disc type",
         72,
         false,
         false,
         {{"WSPEED", 1764}},
         u"Average write-speed: 1764 KB/s or x."},
        {"average speed",
         72,
         false,
         false,
         {{"DT", 1}, {"WSPEED", 1764}},
         u"Average write-speed: 1764 KB/s or 10.0x."},
        {"write speed",
         77,
         false,
         false,
         {{"DT", 6}, {"WSPEED", 5540}},
         u"Writing on DVD+R with write-speed 4.0x (5540 KB/s)"},
    };
    for (const STextCase& row : cases) {
        // A new host for each row keeps the classing sets and statistics of one row out of the
        // next.
        CFakeFeedbackHost host;
        if (row.unclassed) {
            host.unclassed.insert(row.id);
        }
        if (row.alsoInfo) {
            host.alsoInfo.insert(row.id);
        }
        const std::optional<std::u16string> text = translated(host, row.id, row.values);
        EXPECT_EQ(text.has_value(), row.expected.has_value()) << row.name;
        if (text && row.expected) {
            EXPECT_EQ(narrow(*text), narrow(*row.expected)) << row.name;
        }
    }
}

// The translated texts contain %s, %n and %d, which must come out as plain characters. Handing
// such a text to a printf-style call would read arguments that do not exist.
TEST(EngineMessageTexts, TranslationsAreTextsNotFormats) {
    CFakeFeedbackHost host;
    const CTranslation track(u"VORX.ids_write_cd_writing_track",
                             u"Spur %TRACK%: %LENGTHTIME% %s%n %LENGTH%",
                             u"Writing track %TRACK% Length: %LENGTH%");
    const CTranslation time(u"Global.MinSecFormat", u"%02d:%02d %s %d", u"%02d:%02d");
    // In the time format 3 and 7 fill the two %02d as 03:07 and the rest stays as it is; 2048
    // sectors of 2048 bytes make the 4 MB.
    EXPECT_EQ(narrow(translated(host, 40,
                                {{"TRACK", 3}, {"LENGTH", 2048}, {"MINUTES", 3}, {"SECONDS", 7}})
                         .value_or(u"(none)")),
              "Spur 3: 03:07 %s %d Min %s%n 4 MB");
}

TEST(EngineMessageTexts, StatisticsCountWhenTheTextIsBuilt) {
    CFakeFeedbackHost host;
    // Recording completed, not classed: no text, but a recorded disc.
    host.unclassed.insert(38);
    EXPECT_FALSE(translated(host, 38, {}));
    translated(host, 40, {{"LENGTH", 513}});
    translated(host, 40, {{"LENGTH", 1024}});
    translated(host, 71, {});
    translated(host, 74, {});
    EXPECT_EQ(host.statistic(u"RecordedDiscs"), 1);
    EXPECT_EQ(host.statistic(u"WrittenTracks"), 2);
    // Bytes are counted in whole megabytes, rounded up per track: 513 sectors count as 2 MB, and
    // 1024 sectors are exactly 2 MB, together 4,194,304 bytes.
    EXPECT_EQ(host.statistic(u"WrittenBytes"), 2 * 1048576 + 2 * 1048576);
    EXPECT_EQ(host.statistic(u"ErasedDiscs"), 1);
    EXPECT_EQ(host.statistic(u"FormattedDiscs"), 1);
}

// The fake host locks each read and each write separately, so two threads could read the same
// count and one increment would vanish. The exact total of 8 * 150 = 1200 requires
// translateEngineMessage to keep other threads out for the whole read, add and write.
TEST(EngineMessageTexts, StatisticsLoseNoCountFromSeveralThreads) {
    CFakeFeedbackHost host;
    constexpr int kThreads = 8;
    constexpr int kMessages = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&host] {
            for (int i = 0; i < kMessages; ++i) {
                translateEngineMessage(host, 71, nullptr);
            }
        });
    }
    for (std::thread& thread : threads) {
        // Joining comes before the count is read and before the host the threads refer to goes out
        // of scope; destroying an unjoined std::thread would end the program.
        thread.join();
    }
    EXPECT_EQ(host.statistic(u"ErasedDiscs"), kThreads * kMessages);
}

// A missing code falls back differently per party: zubarc::CError takes 11, the restore and backup
// managers take 1 and CCryptedDiscManager takes 0. An archive error without a message prints a
// dash in its place. Win32Error and an empty bag give an empty text, not a missing one. The ASC
// value prints in hex, so 0x0c appears as c.
TEST(EngineMessageTexts, Descriptions) {
    struct SCase {
        int32_t id;
        std::vector<STestValue> values;
        std::u16string expected;
    };
    const std::vector<SCase> cases = {
        {-88,
         {{"PartyID", u"zubarc::CError"}, {"zubarc::CError::ErrorCode", 6}},
         u"zubarc::CError(6):-\n"},
        {-88,
         {{"PartyID", u"zubarc::CError"}, {"zubarc::CError::Message", u"disc gone"}},
         u"zubarc::CError(11):disc gone\n"},
        {-88,
         {{"PartyID", u"bckprj::CFilesystemObjectException"},
          {"bckprj::CFilesystemObjectException::Reason", 2}},
         u"bckprj::CFilesystemObjectException Error 2\n"},
        {-88, {{"PartyID", u"CRestoreBackupManager"}}, u"CRestoreBackupManager Error 1\n"},
        {-88, {{"PartyID", u"CBackupManager"}}, u"CBackupManager Error 1\n"},
        {-88, {{"PartyID", u"CCryptedDiscManager"}}, u"CCryptedDiscManager Error 0\n"},
        {-88, {{"PartyID", u"Win32Error"}}, u""},
        {-88, {{"PartyID", u"SomeLibrary"}}, u"SomeLibrary\n"},
        {-88, {}, u""},
        {7, {{"%_DT%", 3}}, u"CD/DVD detected. (DT:3)"},
        {-25,
         {{"%_SENSEKEY%", 3}, {"%_ASC%", 0x0c}, {"%_ASCQ%", 0}},
         u"Could not write to device. (KEY: 3 ASC:c ASCQ:0)"},
    };
    CFakeFeedbackHost host;
    for (const SCase& row : cases) {
        EXPECT_EQ(narrow(described(host, row.id, row.values)), narrow(row.expected)) << row.id;
    }
}

// Codes without a text of their own, such as 0 for the archive and 3 for the backup manager, end
// in the internal error text.
TEST(EngineMessageTexts, PartyErrorTexts) {
    EXPECT_EQ(archiveErrorText(4), u"A read error occurred.");
    EXPECT_EQ(archiveErrorText(14), u"The file is not the requested part.");
    EXPECT_EQ(archiveErrorText(15), u"The file is not a part of this archive.");
    EXPECT_EQ(archiveErrorText(0), u"An internal error occurred.");
    EXPECT_EQ(restoreManagerErrorText(2), u"A file path was invalid.");
    EXPECT_EQ(restoreManagerErrorText(5), u"This part of archive is not the requested part.");
    EXPECT_EQ(restoreManagerErrorText(1), u"An internal error occurred.");
    EXPECT_EQ(backupManagerErrorText(3), u"An internal error occurred.");
    // The backup file system's reasons name the system's texts of path-not-found and
    // access-denied.
    EXPECT_EQ(win32ErrorText(1), systemErrorText(3));
    EXPECT_EQ(win32ErrorText(2), systemErrorText(5));
    // The two comparisons above would also hold if every text were empty or the same, so the
    // system texts must be present and different.
    EXPECT_FALSE(systemErrorText(5).empty());
    EXPECT_NE(systemErrorText(3), systemErrorText(5));
    EXPECT_EQ(win32ErrorText(0), u"An internal error occurred.");
    // An empty reference gives the readers a null bag, for which they must answer 0.
    const vorx::Ref<vorx::IProperties> none;
    EXPECT_EQ(readLastErrorProperty(none.get()), 0u);
    EXPECT_EQ(readFileNameProperty(makeValues({{"FILENAME", u"/a/b.iso"}}).get()), u"/a/b.iso");
    EXPECT_EQ(readFilesystemObjectReasonProperty(none.get()), 0);
}

}  // namespace
