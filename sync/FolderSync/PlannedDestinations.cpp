#include "sync/FolderSync/PlannedDestinations.h"

#include <functional>
#include <string_view>
#include <utility>

#include "vanto/core/StringUnits.h"

namespace FolderSync {

namespace {

constexpr std::size_t kFirstSlots = 1024;

}  // namespace

bool CPlannedDestinations::claim(const vanto::String& destination) {
    vanto::String units;
    const std::u16string_view text = vanto::utf16Units(destination, units);
    // At most three quarters of the slots are used.
    if ((m_count + 1) * 4 > m_slots.size() * 3) {
        grow();
    }
    const std::uint64_t hash = std::hash<std::u16string_view>{}(text);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        SSlot& slot = m_slots[i];
        if (!slot.used) {
            slot = {hash, m_texts.size(), text.size(), true};
            m_texts.append(text);
            ++m_count;
            return true;
        }
        if (slot.hash == hash && slot.length == text.size() &&
            std::u16string_view(m_texts).substr(slot.offset, slot.length) == text) {
            return false;
        }
    }
}

void CPlannedDestinations::grow() {
    std::vector<SSlot> slots(m_slots.empty() ? kFirstSlots : m_slots.size() * 2);
    const std::size_t mask = slots.size() - 1;
    for (const SSlot& slot : m_slots) {
        if (!slot.used) {
            continue;
        }
        std::size_t i = slot.hash & mask;
        while (slots[i].used) {
            i = (i + 1) & mask;
        }
        slots[i] = slot;
    }
    m_slots = std::move(slots);
}

void CPlannedDestinations::clear() {
    m_texts = std::u16string();
    m_slots = std::vector<SSlot>();
    m_count = 0;
}

}  // namespace FolderSync
