/*
 * Builds the content of a speed list in two steps and parses a typed count. listAllowedSpeeds
 * walks the descriptor enumerator and keeps what the filter accepts; makeSpeedList turns that
 * vector into entries and a selected index without touching the engine. Nothing is stored between
 * calls, but the walk moves the enumerator's own position, so it must not run inside another walk
 * of the same enumerator.
 */
#include "kelvad/taskpages/OptionsDlgSpeeds.h"

#include <algorithm>
#include <cctype>

#include "kelvad/util/FormatHelpers.h"
#include "vorx/Interface.h"
#include "vorx/WriteSpeedDescriptor.h"
#include "vorx/Writer.h"

namespace optionsdlg {

namespace {

constexpr std::int32_t kWriteSpeedOption = 14;

}  // namespace

std::vector<SSpeedEntry> listAllowedSpeeds(vorx::IEnum* speeds, vorx::IOptionsFilter* filter) {
    std::vector<SSpeedEntry> allowed;
    if (speeds == nullptr || filter == nullptr || speeds->GetCount() == 0) {
        return allowed;
    }
    speeds->Reset();
    while (speeds->HasMore()) {
        const auto descriptor = vorx::Ref<vorx::IWriteSpeedDescriptor>::adopt(
            static_cast<vorx::IWriteSpeedDescriptor*>(speeds->Next(vorx::kIdWriteSpeedDescriptor)));
        if (!descriptor) {
            continue;
        }
        // The filter is asked about the same truncated number that the entry stores and that
        // makeSpeedList later compares with current.
        const auto speed = static_cast<std::int32_t>(descriptor->GetSpeedKBs());
        if (filter->IsAllowed(kWriteSpeedOption, speed)) {
            allowed.push_back({formatSpeedFactor(descriptor->GetSpeedX()), speed});
        }
    }
    speeds->Reset();
    return allowed;
}

SSpeedList makeSpeedList(const std::vector<SSpeedEntry>& allowed, std::int32_t listCount,
                         std::int32_t current, const std::u16string& maximumText) {
    SSpeedList list;
    // listCount counts descriptors before filtering. If there were some but the filter refused
    // them all, this branch is skipped and the result is no entries with selection -1.
    if (listCount <= 0) {
        list.entries.push_back({maximumText, kMaximumSpeed});
        list.selection = 0;
        return list;
    }
    list.entries = allowed;
    list.selection = static_cast<int>(list.entries.size()) - 1;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        // There is no break, so a later duplicate wins: speeds 100, 200, 200 with current 200
        // select index 2.
        if (list.entries[i].speed == current) {
            list.selection = static_cast<int>(i);
        }
    }
    const bool named = std::any_of(list.entries.begin(), list.entries.end(),
                                   [current](const SSpeedEntry& e) { return e.speed == current; });
    if (current == kMaximumSpeed && !named && !list.entries.empty()) {
        list.entries.push_back({maximumText, kMaximumSpeed});
        list.selection = static_cast<int>(list.entries.size()) - 1;
    }
    return list;
}

std::optional<std::int32_t> readCopies(std::string_view text, std::int32_t lowest,
                                       std::int32_t highest) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    // A sign, a decimal point or an inner space refuses the whole text, so "-1" and "1 2" give
    // none.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        })) {
        return std::nullopt;
    }
    // Digits past the highest count need not be read: the value is the highest then.
    std::int64_t value = 0;
    for (const char c : text) {
        value = std::min<std::int64_t>(value * 10 + (c - '0'), highest);
    }
    // The lower bound is applied only here: with lowest 1, "0" leaves the loop as 0 and becomes 1.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, lowest, highest));
}

}  // namespace optionsdlg
