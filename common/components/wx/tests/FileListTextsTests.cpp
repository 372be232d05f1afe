#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/components/wx/FileListTexts.h"

namespace common::components::wx {
namespace {

TEST(FileListTexts, SizeTextStepsAfterEachWholeUnit) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {-1, ""},
        {0, "0 Bytes"},
        {1024, "1024 Bytes"},
        {1025, "1 KB"},
        {1048576, "1024 KB"},
        {1048577, "1 MB"},
        {5000000, "4 MB"},
        {10737418240, "10240 MB"},
    };
    for (const auto& [size, expected] : cases) {
        EXPECT_EQ(fileListSizeText(size).toStdString(), expected) << size;
    }
}

TEST(FileListTexts, OnlyNamesOfOneEntryArePlain) {
    const std::pair<std::string_view, bool> cases[] = {
        // Names as typed; a NUL cannot reach the file system.
        {"report.txt", true}, {".hidden", true},     {"..x", true},
        {"a b", true},        {"back\\slash", true}, {"Ünïcødé", true},
        {"/", false},         {"a/b", false},        {"../x", false},
        {".", false},         {"..", false},         {std::string_view("a\0b", 3), false},
    };
    for (const auto& [name, plain] : cases) {
        const vanto::String text = vanto::String::fromUTF8Bytes(name);
        EXPECT_EQ(isPlainEntryName(text), plain) << text.toStdString();
    }
}

}  // namespace
}  // namespace common::components::wx
