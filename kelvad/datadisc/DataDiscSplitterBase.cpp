#include "kelvad/datadisc/DataDiscSplitterBase.h"

#include <algorithm>
#include <string>

#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/engine/EngineString.h"
#include "kelvad/engine/feedback/PleaseWait.h"

namespace {

struct SCategoryDef {
    std::int32_t family;
    // Disc types whose capacity enters the category, -1 closing the list.
    std::int32_t types[7];
    // Capacity asked below this many bytes; 0: the type's maximum.
    std::int64_t hint;
};

constexpr SCategoryDef kCategoryDefs[CDataDiscSplitterBase::kCategoryCount] = {
    {CDataDiscSplitterBase::kFamilyCd, {1, 2, -1}, 0},
    {CDataDiscSplitterBase::kFamilyDvd, {4, 5, 6, 7, 8, 10, -1}, 0},
    {CDataDiscSplitterBase::kFamilyDvd, {9, 11, 12, -1}, 0},
    {CDataDiscSplitterBase::kFamilyBluray, {14, 15, 16, -1}, CDataDiscSplitterBase::kBlurayHint1},
    {CDataDiscSplitterBase::kFamilyBluray, {14, 15, 16, -1}, CDataDiscSplitterBase::kBlurayHint2},
    {CDataDiscSplitterBase::kFamilyBluray, {14, 15, 16, -1}, CDataDiscSplitterBase::kBlurayHint3},
    {CDataDiscSplitterBase::kFamilyBluray, {14, 15, 16, -1}, 0},
    {CDataDiscSplitterBase::kFamilyHdDvd, {-1}, 0},
};

constexpr std::int32_t kDiscTypeCount = 20;

vorx::Ref<vorx::IString> engineText(const std::u16string& text) {
    return vorx::Ref<vorx::IString>::adopt(
        new CString_Impl(text.c_str(), static_cast<std::int32_t>(text.size())));
}

}  // namespace

CDataDiscSplitterBase::CDataDiscSplitterBase(IDataDiscSplitterHost& host) : m_host(host) {
    for (std::int32_t id = 0; id < kCategoryCount; ++id) {
        m_categories[id].id = id;
        m_categories[id].family = kCategoryDefs[id].family;
    }
    ReadCapacities();
    EmptyPlan();
}

CDataDiscSplitterBase::~CDataDiscSplitterBase() = default;

void CDataDiscSplitterBase::ReadCapacities() {
    const IDiscTypeFilter* const filter = m_host.GetDiscTypeFilter();
    for (std::int32_t type = 0; type < kDiscTypeCount; ++type) {
        if (filter && !filter->IsDiscTypeAccepted(type)) {
            continue;
        }
        const std::int64_t maximum = m_host.GetMaximumDiscCapacity(type, 0);
        if (maximum <= 0) {
            continue;
        }
        for (std::int32_t id = 0; id < kCategoryCount; ++id) {
            const SCategoryDef& def = kCategoryDefs[id];
            const bool member =
                std::find(std::begin(def.types), std::end(def.types), type) != std::end(def.types);
            if (!member) {
                continue;
            }
            // Blu-ray layers below the largest one ask for the capacity under their hint.
            const std::int64_t capacity =
                def.hint > 0 ? m_host.GetMaximumDiscCapacity(type, def.hint) : maximum;
            if (capacity > 0) {
                // The base's own entry: a subclass's override is not reached from here.
                CDataDiscSplitterBase::SetCategoryCapacity(id, capacity);
            }
        }
    }
}

void CDataDiscSplitterBase::SetCategoryCapacity(std::int32_t category, std::int64_t capacity) {
    if (category < 0 || category >= kCategoryCount || capacity <= 0) {
        return;
    }
    SCategory& record = m_categories[category];
    record.usable = true;
    record.capacity = std::max(record.capacity, capacity);
}

void CDataDiscSplitterBase::EmptyPlan() {
    m_maxFileSize = 0;
    m_totalSize = 0;
    m_placedSize = 0;
    m_placedItemCount = 0;
    m_fileCount = 0;
    m_partCount = 0;
    m_itemCount = 0;
    m_missingFiles.clear();
    for (SCategory& record : m_categories) {
        record.exhausted = false;
        record.freeSpace.clear();
        if (record.usable) {
            // One empty disc: an empty compilation still needs a disc.
            record.freeSpace.push_back(record.capacity - m_reserve - m_extraReserve);
        }
    }
}

void CDataDiscSplitterBase::Reset() {
    EmptyPlan();
    m_name.clear();
}

void CDataDiscSplitterBase::BuildPlan() {
    EmptyPlan();
}

void CDataDiscSplitterBase::AddItem(std::int64_t size, bool firstFit) {
    for (SCategory& record : m_categories) {
        if (!record.usable || record.exhausted) {
            continue;
        }
        const std::int64_t room = record.capacity - m_reserve - m_extraReserve;
        if (room < size) {
            record.exhausted = true;
            continue;
        }
        std::vector<std::int64_t>& discs = record.freeSpace;
        if (firstFit) {
            const auto fits = std::find_if(discs.begin(), discs.end(),
                                           [size](std::int64_t free) { return free > size; });
            if (fits != discs.end()) {
                *fits -= size;
                continue;
            }
        } else if (!discs.empty() && discs.back() > size) {
            discs.back() -= size;
            continue;
        }
        discs.push_back(room - size);
    }
}

std::int32_t CDataDiscSplitterBase::ChooseCategory(std::int32_t& outCount,
                                                   std::uint32_t writableFamilies) const {
    outCount = 0;
    for (const SCategory& record : m_categories) {
        if (!record.usable || record.exhausted ||
            (writableFamilies & (1u << static_cast<std::uint32_t>(record.family))) == 0) {
            continue;
        }
        const auto count = static_cast<std::int32_t>(record.freeSpace.size());
        if (count <= kMaxProposedDiscs || record.id == kCategoryCount - 1) {
            outCount = count;
            return GroupOfCategory(record.id);
        }
    }
    return -1;
}

std::int32_t CDataDiscSplitterBase::GroupOfCategory(std::int32_t category) {
    static constexpr std::int32_t kGroups[kCategoryCount] = {0, 1, 3, 4, 5, 6, 7, 8};
    return category >= 0 && category < kCategoryCount ? kGroups[category] : -1;
}

std::int32_t CDataDiscSplitterBase::CategoryOf(std::int32_t discType, std::int64_t capacity) {
    switch (discType) {
        case -1:
        case 0:
        case 1:
        case 2:
            return 0;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
            return 1;
        case 9:
        case 11:
        case 12:
            return 2;
        case 13:
        case 14:
        case 15:
        case 16:
            if (capacity <= kBlurayHint1) {
                return 3;
            }
            if (capacity <= kBlurayHint2) {
                return 4;
            }
            return capacity <= kBlurayHint3 ? 5 : 6;
        case 17:
        case 18:
        case 19:
            return 7;
        default:
            return -1;
    }
}

std::int32_t CDataDiscSplitterBase::DiscsNeeded(std::int32_t discType,
                                                std::int64_t capacity) const {
    const std::int32_t id = CategoryOf(discType, capacity);
    if (id < 0) {
        return kNoCategory;
    }
    const SCategory& record = m_categories[id];
    if (record.exhausted) {
        return kCategoryExhausted;
    }
    if (!record.usable) {
        return kCategoryNotUsable;
    }
    return static_cast<std::int32_t>(record.freeSpace.size());
}

void CDataDiscSplitterBase::Analyze() {
    const bool ownWait = !m_waitDialog;
    if (ownWait) {
        m_waitDialog = m_host.ShowWaitWindow(
            datadisc::localized16(u"CDataDiscSplitterBase.PleaseWaitAnalyzingData",
                                  u"One moment please...\nAnalyzing data."));
    }
    BuildPlan();
    BuildQueue();
    if (ownWait) {
        m_waitDialog.reset();
    }
}

vorx::Ref<vorx::IDirectory> CDataDiscSplitterBase::FindOrCreateFolder(vorx::IDirectory* folder,
                                                                      const std::u16string& name) {
    if (!folder) {
        return {};
    }
    for (const auto& child : datadisc::childrenOf(folder, vorx::kEnumDirectories)) {
        if (datadisc::nodeName(child.get()) == name) {
            return datadisc::asDirectory(child.get());
        }
    }
    return vorx::Ref<vorx::IDirectory>::adopt(folder->AddDirectory(engineText(name).get()));
}

std::u16string CDataDiscSplitterBase::PartLabel(const std::u16string& name, std::int32_t part) {
    const std::string number = std::to_string(part);
    return name + u" (#" + std::u16string(number.begin(), number.end()) + u")";
}

void CDataDiscSplitterBase::BeginPart(vorx::IVolume& target) {
    ++m_partCount;
    target.SetLabel(engineText(PartLabel(m_name, m_partCount)).get());
}

void CDataDiscSplitterBase::AddMissingFile(const std::u16string& path,
                                           const std::u16string& reportText) {
    m_missingFiles.push_back(path);
    m_host.ReportError(reportText);
}
