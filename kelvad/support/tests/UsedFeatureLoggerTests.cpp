/*
 * Checks that feature counts are kept in the application's profile, add up across loggers and come
 * out as hex pairs in a small XML report. The FakeApp has to exist before a logger is made and
 * supplies the profile.
 */
#include <gtest/gtest.h>

#include "SupportTestSupport.h"
#include "kelvad/support/UsedFeatureLogger.h"

namespace {

using namespace support_test;

// Sixteen pairs hold eight counts of four hex digits. Five such entries cover features 0 to 39.
const std::string kZeros = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ";

std::string report(const std::vector<std::string>& values) {
    std::string text = "<info>\n";
    for (const std::string& value : values) {
        text += "\t<entry value=\"" + value + "\" />\n";
    }
    return text + "</info>\n";
}

TEST(UsedFeatureLogger, FreshProfileGivesFiveEntriesOfZeroGroups) {
    FakeApp app;
    const auto logger = newUsedFeatureLogger();
    EXPECT_EQ(logger->getReport(), report({kZeros, kZeros, kZeros, kZeros, kZeros}));
}

TEST(UsedFeatureLogger, CountsAcrossRunsAndReportsHexPairs) {
    FakeApp app;
    newUsedFeatureLogger()->logFeature(5, 0);
    const auto logger = newUsedFeatureLogger();  // a later run: the profile keeps the counts
    logger->logFeature(5, 99);
    logger->logFeature(40, 0);  // counted, never reported
    // 300 is 0x012C. Feature 8 is the first of the second entry, which therefore starts with "01
    // 2C".
    app.ints[FakeApp::settingKey(u"Logs", u"8")] = 300;
    app.ints[FakeApp::settingKey(u"Logs", u"39")] = 0x12345;  // five digits: the first four
    // One call from each logger, so the second continued from the stored 1.
    EXPECT_EQ(app.ints[FakeApp::settingKey(u"Logs", u"5")], 2);
    EXPECT_EQ(app.ints[FakeApp::settingKey(u"Logs", u"40")], 1);
    EXPECT_EQ(logger->getReport(),
              report({"00 00 00 00 00 00 00 00 00 00 00 02 00 00 00 00 ",
                      "01 2C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ", kZeros, kZeros,
                      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 12 34 "}));
}

}  // namespace
