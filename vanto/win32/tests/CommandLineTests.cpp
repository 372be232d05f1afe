#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/String.h"
#include "vanto/win32/CommandLine.h"

namespace vanto::win32 {
namespace {

struct SplitCase {
    std::u16string text;
    std::vector<std::u16string> arguments;
};

std::string utf8(const std::u16string& text) {
    return String(text.data(), static_cast<std::int32_t>(text.size())).toStdString();
}

TEST(CommandLine, SplitsLikeTheCRuntimeOfWindowsPrograms) {
    const SplitCase cases[] = {
        // separators
        {u"", {}},
        {u"   \t ", {}},
        {u"abc", {u"abc"}},
        {u"  a b\t\tc  ", {u"a", u"b", u"c"}},
        {u"a\nb", {u"a\nb"}},
        // quoted parts
        {u"\"abc\" d e", {u"abc", u"d", u"e"}},
        {u"x\"y z\"w", {u"xy zw"}},
        {u"\"a\tb\"", {u"a\tb"}},
        {u"\"unterminated text", {u"unterminated text"}},
        {u"a\"b\"\" c d", {u"ab\" c d"}},
        {u"\"a\"\"b\"", {u"a\"b"}},
        // empty arguments
        {u"\"\"", {u""}},
        {u"\"", {u""}},
        {u"a \"\" b", {u"a", u"", u"b"}},
        {u"\"\" \"\"", {u"", u""}},
        // backslashes
        {u"a\\\\b d\"e f\"g h", {u"a\\\\b", u"de fg", u"h"}},
        {u"a\\\\\\\"b c d", {u"a\\\"b", u"c", u"d"}},
        {u"a\\\\\\\\\"b c\" d e", {u"a\\\\b c", u"d", u"e"}},
        {u"a\\b\\c", {u"a\\b\\c"}},
        {u"trailing\\\\", {u"trailing\\\\"}},
        {u"\\\"", {u"\""}},
        {u"\"a\\\\\"", {u"a\\"}},
        {u"\"C:\\dir\\\" next", {u"C:\\dir\" next"}},
        // characters of the shell stay plain text
        {u"\"x;y $(rm -rf z) `w`\" |&>", {u"x;y $(rm -rf z) `w`", u"|&>"}},
        // beyond ASCII
        {u"\u00e4 \"\u00f6 \u20ac\"", {u"\u00e4", u"\u00f6 \u20ac"}},
        // the text ends at a zero
        {std::u16string(u"a\0b c", 5), {u"a"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(splitArguments(c.text), c.arguments) << "text: [" << utf8(c.text) << "]";
    }
}

}  // namespace
}  // namespace vanto::win32
