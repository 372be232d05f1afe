// The authoring module's errors: the user's message by category and code, the context
// messages and the record's texts.
#include <gtest/gtest.h>

#include <string>

#include "kelvad/taskpages/ModuleErrors.h"

namespace {

// Error objects are built here from fake library records, and their answers are compared with
// fixed texts. A record is filled in, handed to an error's constructor, and the error is then
// asked by context string for the user's message. Movie disc errors choose it by context, category
// and code, while editor and player errors give one fixed text. This record also counts Done calls
// and notes reads that come after one, so the tests can tell whether the error took its copies in
// time.
struct SRecord final : kelvat::IMovieDiscErrorRecord {
    std::int32_t category = 0;
    std::int32_t code = 0;
    const char* detail = "detail";
    const char* message = "engine message";
    const char* xml = "<error type=\"CCindervoxError\"/>";
    int done = 0;
    // Texts asked for after Done would be the library's freed memory.
    bool readAfterDone = false;
    void Done() override { ++done; }
    std::int32_t GetCategory() const override { return Check(category); }
    const char* GetDetail() const override { return Check(detail); }
    const char* GetMessage() const override { return Check(message); }
    std::int32_t GetCode() const override { return Check(code); }
    const char* GetXml() const override { return Check(xml); }
    // The getters pass their value through here, so a late read is noticed whichever of them is
    // called.
    template <class T>
    T Check(T value) const {
        // The getters are const, so the flag is set through a cast; the records in these tests are
        // non-const locals, which makes that legal. With |= the flag stays set once a late read
        // has happened.
        const_cast<SRecord*>(this)->readAfterDone |= done > 0;
        return value;
    }
};

// The texts start as null, so a test can leave one unset to see how the error treats a missing
// text.
struct SMedError final : med::IError {
    std::int32_t code = 0;
    const char* string = nullptr;
    const char* what = nullptr;
    const char* xml = nullptr;
    // The records live on the test's stack, so there is nothing to free here.
    void destroy() override {}
    std::int32_t getCode() const override { return code; }
    const char* getString() const override { return string; }
    const char* getWhat() const override { return what; }
    const char* getXml() const override { return xml; }
};

std::string utf8(const std::u16string& text) {
    // Each UTF-16 unit is narrowed to one char, which gives correct UTF-8 only for ASCII. The
    // expected messages are all ASCII.
    return std::string(text.begin(), text.end());
}

TEST(ModuleErrors, MovieDiscErrorsGetTheMessageOfTheirCategoryAndCode) {
    const std::string internal = "An internal error occurred.";
    struct SCase {
        std::int32_t category;
        std::int32_t code;
        std::string message;
    };
    // A code counts only together with its category: 12 names a missing module under category 11,
    // but under category 0 it gives the internal error. Within category 11, the codes 22, 25 and
    // 32 lie between two known ones and fall back as well.
    const SCase cases[] = {
        {8, 0, "The operation was aborted."},
        {18, 5, "There is not enough space available. Please remove some movies."},
        {11, 12, "A required module could not be found."},
        {11, 15, "A encoder could not be initialized."},
        {11, 19, "Cannot build graph."},
        {11, 21, "The file contained invalid data."},
        {11, 22, internal},
        {11, 25, internal},
        {11, 32, internal},
        {11, 33, "An error occurred while decoding."},
        {20, 0, internal},
        {0, 12, internal},
    };
    for (const SCase& c : cases) {
        SRecord record;
        record.category = c.category;
        record.code = c.code;
        const kelvat::CCindervoxError error(record);
        EXPECT_EQ(utf8(error.GetValue("")), c.message) << c.category << "/" << c.code;
        // This context wins over category and code: the answer is the same for each row, even for
        // the aborted operation.
        EXPECT_EQ(utf8(error.GetValue("AddMediaFile")), "The file format might not be supported.");
        EXPECT_EQ(error.GetCategory(), c.category);
        EXPECT_EQ(error.GetCode(), c.code);
        // The constructor must call Done exactly once. The flag is checked after the getters have
        // run, so it would also catch an error that went back to the record for an answer.
        EXPECT_EQ(record.done, 1);
        EXPECT_FALSE(record.readAfterDone);
    }
}

TEST(ModuleErrors, CannotBuildGraphHasItsOwnMediaInfoMessage) {
    SRecord record;
    record.category = 11;
    record.code = 19;
    const kelvat::CCindervoxError error(record);
    EXPECT_EQ(utf8(error.GetValue("ReadMediaInfo")), "The file cannot be read.");
    EXPECT_EQ(utf8(error.GetValue("SaveProject")), "Cannot build graph.");
    // A null context is allowed and acts like one without a message of its own.
    EXPECT_EQ(utf8(error.GetValue(nullptr)), "Cannot build graph.");
    // The neighbouring code 18 keeps its usual message under ReadMediaInfo, so the special text
    // belongs to the pair of context and code 19, not to the context alone.
    record.code = 18;
    EXPECT_EQ(utf8(kelvat::CCindervoxError(record).GetValue("ReadMediaInfo")),
              "Could not open file.");
}

TEST(ModuleErrors, TheRecordsTextsAreKept) {
    SRecord record;
    const kelvat::CCindervoxError error(record);
    EXPECT_STREQ(error.what(), "engine message");
    EXPECT_STREQ(error.GetXml(), "<error type=\"CCindervoxError\"/>");
    EXPECT_EQ(error.GetDetail(), "detail");
    record.detail = "";
    // Null texts must become empty strings. EXPECT_STREQ tells a null pointer from "", so what and
    // GetXml may not hand the null on.
    record.message = nullptr;
    record.xml = nullptr;
    const kelvat::CCindervoxError empty(record);
    EXPECT_EQ(empty.GetDetail(), "");
    EXPECT_STREQ(empty.what(), "");
    EXPECT_STREQ(empty.GetXml(), "");
    const kelvat::CCindervoxError copy = error;
    // The record's detail was emptied above, yet the copy still answers the old text, so the error
    // holds its own string and copying carries it over.
    EXPECT_EQ(copy.GetDetail(), "detail");
    EXPECT_EQ(utf8(copy.GetValue("")), "An internal error occurred.");
}

TEST(ModuleErrors, EditorAndPlayerErrorsAlwaysAskToReinstall) {
    const std::string reinstall = "The program was not installed correctly, please reinstall it.";
    for (const std::int32_t code : {0, 8, 11, 19, -1}) {
        SMedError record;
        record.code = code;
        record.what = "editor failed";
        record.string = "detail";
        record.xml = "<error/>";
        const kelvat::CMovieEditorError editor(record);
        EXPECT_EQ(utf8(editor.GetValue("")), reinstall);
        // The record's single code is answered as the category, and the error's own code stays 0.
        // For a record with code 19 that gives 19 and 0.
        EXPECT_EQ(editor.GetCategory(), code);
        EXPECT_EQ(editor.GetCode(), 0);
        EXPECT_STREQ(editor.what(), "editor failed");
        EXPECT_EQ(editor.GetDetail(), "detail");
        EXPECT_STREQ(editor.GetXml(), "<error/>");
        // The same record is reused with its three texts set to null, so the player error also
        // covers the missing-text case.
        record.what = record.string = record.xml = nullptr;
        const kelvat::CMoviePlayerError player(record);
        // The context that changes a movie disc error's message has no effect here.
        EXPECT_EQ(utf8(player.GetValue("AddMediaFile")), reinstall);
        EXPECT_STREQ(player.what(), "");
        EXPECT_EQ(player.GetDetail(), "");
        EXPECT_STREQ(player.GetXml(), "");
    }
}

}  // namespace
