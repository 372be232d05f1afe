/*
 * Checks, from tables of cases, the functions that turn a text into a valid file name or path by
 * replacing the characters that are not allowed.
 */
#include <gtest/gtest.h>

#include <string>

#include "vanto/win32/FileNameRules.h"

namespace vanto::win32 {
namespace {

// The replacement of the cases: null, empty or a text.
String replacementOf(const char* text) {
    // Null has to stay null: it selects percent codes, while an empty text removes the character.
    return text ? String::fromUTF8(text) : String(null);
}

TEST(FileNameRules, MakeValidFileNameReplacesWhatNamesMustNotHold) {
    // Each forbidden character is replaced on its own. A code has two hexadecimal digits, so a
    // colon (3A) gives %3A and a line feed %0A.
    const struct {
        const char* name;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"a:b?", "_", "a_b_"},
        {"a:b?", nullptr, "a%3Ab%3F"},
        {"a:b?", "", "ab"},
        {"<>\"/\\|*", "-", "-------"},
        {"tab\there\nand\rthere", nullptr, "tab%09here%0Aand%0Dthere"},
        {"del\x7f", nullptr, "del%7F"},
        {"report 2024 (final).pdf", nullptr, "report 2024 (final).pdf"},
        {"ümlaut – ☃ 🎵", nullptr, "ümlaut – ☃ 🎵"},  // characters above ASCII pass
        {"", "_", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            makeValidFileName(String::fromUTF8(c.name), replacementOf(c.replacement)).toStdString(),
            c.expected);
    }
    // A null name stays null, whereas an empty one stays empty.
    EXPECT_TRUE(makeValidFileName(String(null), String("_")).isNull());
}

TEST(FileNameRules, MakeValidPathKeepsSlashesAndTheDriveColon) {
    // A drive colon is kept only at the start, as in C:/ or /C:/, and only if allowed. A backslash
    // is no separator here and becomes %5C.
    const struct {
        const char* path;
        bool allowDriveColon;
        const char* expected;
    } cases[] = {
        {"C:/x|y", true, "C:/x%7Cy"},
        {"C:/x|y", false, "C%3A/x%7Cy"},
        {"/C:/dir/a:b", true, "/C:/dir/a%3Ab"},
        {"/C:/dir", false, "/C%3A/dir"},
        {"dir/C:", true, "dir/C%3A"},
        {"a/b/../c", false, "a/b/../c"},
        {"a\\b", false, "a%5Cb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(makeValidPath(String(c.path), String(null), c.allowDriveColon).toStdString(),
                  c.expected);
    }
}

}  // namespace
}  // namespace vanto::win32
