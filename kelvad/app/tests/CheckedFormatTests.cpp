// Directives of translated texts are checked against their values before they are written.
#include <gtest/gtest.h>

#include <vector>

#include "kelvad/app/CheckedFormat.h"

namespace {

TEST(CheckedFormat, DirectivesTakeTheirValuesOrTheTextIsRefused) {
    struct SCase {
        const char* format;
        std::vector<FormatValue> values;
        std::optional<std::string> expected;
    };
    const SCase cases[] = {
        {"Length: %s KB Duration: %d: %02d min",
         {std::string("1.234"), std::int64_t(1), std::int64_t(5)},
         "Length: 1.234 KB Duration: 1: 05 min"},
        {"%5.3f Hz %5.4f", {25.0, 4.0 / 3}, "25.000 Hz 1.3333"},
        {"%3.1f kBit/s", {44100.0}, "44100.0 kBit/s"},
        {"100%% %s", {std::string("done")}, "100% done"},
        {"[%-6s][%6s]", {std::string("ab"), std::string("cd")}, "[ab    ][    cd]"},
        {"%ld and %lld", {std::int64_t(-3), std::int64_t(4)}, "-3 and 4"},
        // A translation that reads a value as something else, or asks for more or fewer.
        {"%s", {std::int64_t(1)}, std::nullopt},
        {"%d", {2.5}, std::nullopt},
        {"%n", {std::int64_t(1)}, std::nullopt},
        {"%d %d", {std::int64_t(1)}, std::nullopt},
        {"%d", {std::int64_t(1), std::int64_t(2)}, std::nullopt},
        {"%999d", {std::int64_t(1)}, std::nullopt},
        {"%", {}, std::nullopt},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(formatChecked(test.format, test.values), test.expected) << test.format;
    }
}

}  // namespace
