// The write-options dialog's copies field, without a window: how typed copies are read.
#include <gtest/gtest.h>

#include <optional>

#include "kelvad/taskpages/OptionsDlgCopies.h"

namespace {

TEST(OptionsDlgCopies, TypedCopiesAreBroughtIntoTheRange) {
    struct Case {
        const char* text;
        std::int32_t lowest;
        std::optional<std::int32_t> copies;
    };
    const Case cases[] = {
        {"3", 1, 3},
        {" 12 ", 1, 12},
        {"0", 2, 2},
        {"1500", 1, 999},
        {"99999999999", 1, 999},
        {"", 1, std::nullopt},
        {"2a", 1, std::nullopt},
        {"-4", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(optionsdlg::readCopies(c.text, c.lowest, 999), c.copies) << '"' << c.text << '"';
    }
}

}  // namespace
