/*
 * Checks how a kernel release text is turned into four version numbers and a display text, first
 * with a table of fixed texts and then against what uname reports for the running system.
 */
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <array>
#include <optional>
#include <string>

#include "vanto/core/Exception.h"
#include "vanto/win32/OSVersion.h"

namespace vanto::win32 {
namespace {

using Numbers = std::array<std::int32_t, 4>;

TEST(OSVersion, ReadsTheNumbersOfTheRelease) {
    const struct {
        const char* release;
        std::optional<Numbers> numbers;  // nullopt: no version
    } cases[] = {
        {"6.1.0-18-amd64", Numbers{6, 1, 0, 0}},
        {"5.15.133.1-microsoft-standard-WSL2", Numbers{5, 15, 0, 133}},
        {"4.19", Numbers{4, 19, 0, 0}},
        {"6", Numbers{6, 0, 0, 0}},
        {"3.10.0+", Numbers{3, 10, 0, 0}},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-6.1", std::nullopt},
        {"99999999999.1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        if (c.numbers) {
            const P<COSVersionInfo> version = osVersionFromRelease("Linux", c.release);
            EXPECT_EQ((Numbers{version->getNumber(0), version->getNumber(1), version->getNumber(2),
                               version->getNumber(3)}),
                      *c.numbers);
            EXPECT_EQ(version->getDisplayText().toStdString(), std::string("Linux ") + c.release);
        } else {
            try {
                osVersionFromRelease("Linux", c.release);
                // Reached only when the call above returned instead of throwing.
                ADD_FAILURE() << "no error";
            } catch (const CException& error) {
                EXPECT_EQ(error.getMessage().toStdString(),
                          "Failed to get the version of of the operating system");
            }
        }
    }
}

TEST(OSVersion, DescribesTheRunningSystem) {
    utsname names{};
    ASSERT_EQ(::uname(&names), 0);
    const P<COSVersionInfo> version = getOSVersion();
    EXPECT_EQ(version->getDisplayText().toStdString(),
              std::string(names.sysname) + " " + names.release);
    // Without a dot, find gives npos and substr keeps the whole release.
    EXPECT_EQ(std::to_string(version->getNumber(0)),
              std::string(names.release).substr(0, std::string(names.release).find('.')));
}

}  // namespace
}  // namespace vanto::win32
