/*
 * Turns typed text into a bounded count: outer whitespace is trimmed, a rest that is empty or
 * holds a non-digit is refused, and the digits are then added up and clamped.
 */
#include "kelvad/taskpages/OptionsDlgCopies.h"

#include <algorithm>
#include <cctype>

namespace optionsdlg {

std::optional<std::int32_t> readCopies(std::string_view text, std::int32_t lowest,
                                       std::int32_t highest) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        })) {
        return std::nullopt;
    }
    // Digits past the highest count need not be read: the value is the highest then.
    std::int64_t value = 0;
    for (const char c : text) {
        // Capping after each digit keeps the product small however long the text is: with highest
        // 99, "1234" runs 1, 12, 99, 99.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), highest);
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, lowest, highest));
}

}  // namespace optionsdlg
