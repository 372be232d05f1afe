/*
 * Checks the insert-and-options page's rules as plain functions, without a window or drives: when
 * copies are offered, how a typed count is limited and which help topic a project type has. Each
 * test runs a table of inputs and expected results.
 */
#include <gtest/gtest.h>

#include "kelvad/taskpages/InsertAndOptionsRules.h"

namespace {

using namespace optionsrules;

TEST(InsertAndOptionsRules, BackupsSpanningAndContinuedDiscsHaveNoCopies) {
    struct Row {
        bool speedFeature;
        std::int32_t type;
        std::int32_t startMode;
        bool offered;
    };
    // The last two rows change one input each of the first: start mode 2 or a missing speed
    // feature is enough to withdraw the copies.
    const Row rows[] = {
        {true, 1, 1, true},   {true, 0, 0, true},  {true, 15, 1, false},
        {true, 32, 1, false}, {true, 1, 2, false}, {false, 1, 1, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(OffersCopies(row.speedFeature, row.type, row.startMode), row.offered)
            << "type " << row.type << ", start mode " << row.startMode;
    }
}

TEST(InsertAndOptionsRules, TypedCopiesStayAboveTheCopiesWrittenAndAtMost999) {
    struct Row {
        std::int32_t typed;
        std::int32_t written;
        std::int32_t count;
    };
    // The lower bound is the copies written plus one, so 1 typed with 2 written gives 3. The upper
    // limit wins over it: with 1200 written the result is still 999.
    const Row rows[] = {
        {0, 1, 2}, {1500, 0, 999}, {3, 0, 3}, {1, 2, 3}, {-4, 0, 1}, {999, 1200, 999},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ClampCopies(row.typed, row.written), row.count)
            << row.typed << " typed, " << row.written << " written";
    }
}

TEST(InsertAndOptionsRules, TypesWithoutTopicKeepTheInsertPagesTopic) {
    const std::pair<std::int32_t, std::u16string> rows[] = {
        {0, u"#10650"}, {1, u"#300"}, {25, u"#300"}, {34, u"#200300"}, {9, u""}, {-1, u""},
    };
    for (const auto& [type, topic] : rows) {
        EXPECT_EQ(OptionsHelpTopic(type), topic) << "type " << type;
    }
}

}  // namespace
