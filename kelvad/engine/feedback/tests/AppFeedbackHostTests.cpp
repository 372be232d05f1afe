/*
 * Checks the program's own feedback host, first with the engine installed and then with no
 * application services registered. The first test has to install the engine before it asks the
 * host anything; the second asserts its precondition first, because its expected answers hold only
 * without an application.
 */
#include <gtest/gtest.h>

#include <string>

#include "kelvad/engine/feedback/AppFeedbackHost.h"
#include "kelvad/engine/feedback/tests/TestValues.h"
#include "kelvad/support/AppServices.h"
#include "vorx/engine/Install.h"

namespace {

// The program's answers come from the engine the program installed, through its name table.
TEST(AppFeedbackHost, AnswersFromTheInstalledEngine) {
    vorx::engine::install();
    CAppFeedbackHost host;
    ASSERT_TRUE(host.GetEngineManager());
    EXPECT_TRUE(host.IsErrorMessage(-43));
    EXPECT_TRUE(host.IsInfoMessage(37));
    EXPECT_TRUE(host.IsDebugMessage(10));
    EXPECT_FALSE(host.IsErrorMessage(500) || host.IsInfoMessage(500) || host.IsDebugMessage(500));
    const vorx::Ref<vorx::IProperties> values = makeValues({{"%_DT%", 3}});
    EXPECT_EQ(host.GetMessageText(7, values.get()), u"CD/DVD detected. (DT:3)");
    // Only placeholders with a value are filled here: %02d_DT% pads 3 to 03, while %MEDIUMTYPE% is
    // left standing for ExpandString.
    EXPECT_EQ(host.FormatMessageText(u"[%02d_DT%] %MEDIUMTYPE%", values.get()),
              u"[03] %MEDIUMTYPE%");
    const vorx::Ref<vorx::IString> record = host.GetXmlFromMessageId(-56, nullptr);
    ASSERT_TRUE(record);
    // rfind with start 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(std::string(record->GetText()).rfind("<error id=\"-56\"", 0), 0u)
        << record->GetText();
    // At about 176 KB/s per x, 1764 KB/s gives 10.02; for type 6 the unit is 1385 KB/s, so 5540
    // gives 4.0.
    EXPECT_NEAR(host.KBSSpeedToXSpeed(1, 1764), 10.02, 0.01);
    EXPECT_NEAR(host.KBSSpeedToXSpeed(6, 5540), 4.0, 0.01);
    EXPECT_EQ(host.GetDiscTypeName(6), u"DVD+R");
    EXPECT_EQ(host.GetDiscTypeName(9), u"DVD+R DL");
    EXPECT_EQ(host.GetDiscTypeName(42), u"unknown disc");
    EXPECT_EQ(host.GetProblemNumber(0, -64, nullptr), 8);
    EXPECT_EQ(host.GetProblemNumber(0, -55, nullptr), 7);
    std::u16string digits;
    // Grouping characters may differ, so only the digits are compared.
    for (const char16_t c : host.FormatNumber(1234567)) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
        }
    }
    EXPECT_EQ(digits, u"1234567");
}

// Without a registered application there is no run report, no expansion and no statistics.
TEST(AppFeedbackHost, WithoutAnApplicationNothingIsKept) {
    ASSERT_EQ(getAppServices(), nullptr);
    CAppFeedbackHost host;
    EXPECT_EQ(host.GetSessionReport(), nullptr);
    EXPECT_EQ(host.ExpandString(u"%MEDIUMTYPE%", -1), u"%MEDIUMTYPE%");
    EXPECT_FALSE(host.WriteProfileInt64(u"Statistics", u"RecordedDiscs", 3));
    EXPECT_EQ(host.GetProfileInt64(u"Statistics", u"RecordedDiscs", 5), 5);
}

}  // namespace
