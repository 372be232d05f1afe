/*
 * Answers the insert-and-options pages' questions about copies and help topics from the passed
 * numbers alone, keeping no state and asking nothing of the application.
 */
#include "kelvad/taskpages/InsertAndOptionsRules.h"

#include <algorithm>
#include <utility>

namespace optionsrules {

bool OffersCopies(bool speedFeature, std::int32_t projectType, std::int32_t startMode) {
    return speedFeature && projectType != 15 && projectType != 32 && startMode != 2;
}

std::u16string OptionsHelpTopic(std::int32_t projectType) {
    static constexpr std::pair<std::int32_t, const char16_t*> kTopics[] = {
        {0, u"#10650"},  {1, u"#300"},     {25, u"#300"},    {2, u"#60300"},   {3, u"#10700"},
        {4, u"#20650"},  {6, u"#90700"},   {7, u"#91700"},   {8, u"#50300"},   {13, u"#61300"},
        {14, u"#70300"}, {15, u"#100300"}, {18, u"#140300"}, {19, u"#130300"}, {27, u"#71300"},
        {31, u"#62300"}, {32, u"#190200"}, {33, u"#210500"}, {34, u"#200300"}};
    for (const auto& [type, topic] : kTopics) {
        if (type == projectType) {
            return topic;
        }
    }
    return {};
}

std::int32_t ClampCopies(std::int32_t typed, std::int32_t copiesWritten) {
    // The lower bound is capped as well because std::clamp needs low <= high: with 999 written the
    // result is 999, and with 3 written a typed 1 becomes 4.
    return std::clamp(typed, std::min(copiesWritten + 1, kMaxCopies), kMaxCopies);
}

}  // namespace optionsrules
