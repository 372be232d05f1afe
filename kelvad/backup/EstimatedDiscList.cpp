#include "kelvad/backup/EstimatedDiscList.h"

#include <limits>

#include "vanto/core/StringLocalizer.h"

namespace {

// Kept free on every disc.
constexpr std::int64_t kReservedBytes = 2'097'152;

std::u16string localized(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}

}  // namespace

std::int64_t discsNeeded(std::int64_t capacity, std::int64_t total) {
    if (total < 1) {
        return 0;
    }
    const std::int64_t usable = capacity - kReservedBytes;
    if (usable < 1) {
        return 0;
    }
    // Rounded up without total + usable - 1, which could pass the 64-bit range.
    return total / usable + (total % usable != 0 ? 1 : 0);
}

CEstimatedDiscList::CEstimatedDiscList(IEstimatedDiscListHost& host, std::int64_t totalBytes)
    : m_host(host), m_totalBytes(totalBytes) {}

int CEstimatedDiscList::Count() {
    Fill();
    return static_cast<int>(m_entries.size());
}

std::int32_t CEstimatedDiscList::DiscsNeeded(int index) {
    const SEntry* const entry = EntryAt(index);
    if (entry == nullptr) {
        return 0;
    }
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(entry->discsNeeded < kLargest ? entry->discsNeeded : kLargest);
}

std::u16string CEstimatedDiscList::Name(int index, bool plural) {
    const SEntry* const entry = EntryAt(index);
    if (entry == nullptr) {
        return {};
    }
    return plural ? entry->pluralName : entry->singularName;
}

const CEstimatedDiscList::SEntry* CEstimatedDiscList::EntryAt(int index) {
    Fill();
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size()) {
        return nullptr;
    }
    return &m_entries[static_cast<std::size_t>(index)];
}

std::int64_t CEstimatedDiscList::AddEntry(std::int32_t discType, std::int32_t mediumClass,
                                          std::int64_t hint, bool listed) {
    SEntry entry;
    entry.discType = discType;
    entry.mediumClass = mediumClass;
    entry.capacity = m_host.GetMaximumDiscCapacity(discType, hint);
    entry.discsNeeded = discsNeeded(entry.capacity, m_totalBytes);
    if (!listed && entry.discsNeeded >= kTooManyDiscs) {
        return entry.discsNeeded;
    }
    entry.singularName = m_host.GetDiscGroupShortName(discType, hint, false);
    entry.pluralName = m_host.GetDiscGroupShortName(discType, hint, true);
    m_entries.push_back(std::move(entry));
    return m_entries.back().discsNeeded;
}

void CEstimatedDiscList::Fill() {
    if (m_filled) {
        return;
    }
    m_filled = true;
    if (m_host.IsMediumClassSupported(0)) {
        AddEntry(kDiscTypeCD, 0, -1, false);
    }
    if (m_host.IsMediumClassSupported(1)) {
        AddEntry(kDiscTypeDVD, 1, -1, true);
    }
    if (!m_host.IsMediumClassSupported(2)) {
        return;
    }
    AddEntry(kDiscTypeBluRay, 2, kSmallestBluRayHint, true);
    if (AddEntry(kDiscTypeBluRay, 2, kLargestBluRayHint, true) < kTooManyDiscs) {
        return;
    }
    // Too much even for the largest Blu-ray Disc: counted in floppy disks.
    m_entries.clear();
    SEntry floppy;
    floppy.capacity = kFloppyCapacity;
    floppy.discsNeeded = discsNeeded(kFloppyCapacity, m_totalBytes);
    floppy.singularName =
        localized(u"CKelvadApp.DiscType.FloppyDisc.Single", u"1.44 MB Floppy disk");
    floppy.pluralName =
        localized(u"CKelvadApp.DiscType.FloppyDisc.Plural", u"of 1.44 MB Floppy disks");
    m_entries.push_back(std::move(floppy));
}
