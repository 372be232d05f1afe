// The run of a spanning project: its state machine, the copy of each part and what the pages
// read of the plan.

#include "kelvad/datadisc/DataDiscSpanningManager.h"
#include "kelvad/datadisc/DataDiscSplitterVolume.h"
#include "kelvad/taskpages/ProjectData.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/FileSystem.h"

namespace {

// The free space reckoned off each disc when the discs still needed are estimated.
constexpr std::int64_t kEstimateReserve = 2'097'152;
// More discs than this of the inserted kind make the proposal of another kind worth a warning.
constexpr std::int32_t kManyDiscs = 8;
// Disc archive files are made for any family's discs, not only for the recorder's.
constexpr std::uint32_t kEveryFamily = 0xF;

vanto::String text(const char* key, const char* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english));
}

std::uint32_t familyMask(const IDiscSpanningManager::WritableFamilies& families) {
    std::uint32_t mask = 0;
    for (std::size_t family = 0; family < families.size(); ++family) {
        if (families[family]) {
            mask |= 1U << family;
        }
    }
    return mask;
}

}  // namespace

void CDataDiscSpanningManager::OnEvent(std::int32_t event) {
    switch (event) {
        case kEventNew:
            NewProject();
            break;
        case kEventStart:
            Start();
            break;
        case kEventPrepareNext:
            PrepareNextPart();
            break;
        case kEventMakeNext:
            MakeNextPart();
            break;
        case kEventAllDone:
            m_host->EndReportProcess("write-data");
            m_state = kDone;
            break;
        case kEventFailed:
            ForgetInsertedDisc();
            m_host->EndReportProcess("write-backup");
            m_state = kFailed;
            break;
        case kEventReplan:
            m_state = kReplanning;
            m_splitter->Analyze();
            m_state = kPreparing;
            break;
        case kEventLockDiscType:
            m_state = kDiscTypeLocked;
            break;
        default:
            break;
    }
}

void CDataDiscSpanningManager::Start() {
    ForgetInsertedDisc();
    // A fresh plan reads the disc capacities and the project's filter as they are now.
    if (m_makeSplitter) {
        if (std::unique_ptr<CDataDiscSplitterVolume> fresh = m_makeSplitter()) {
            m_splitter = std::move(fresh);
        }
    }
    const vorx::Ref<vorx::IInterface> volume = m_host->GetProjectVolume();
    const auto source = vorx::query<vorx::IVolume>(volume.get(), vorx::kIdVolume);
    m_splitter->SetSourceVolume(source.get());
    m_state = kStarted;
}

void CDataDiscSpanningManager::PrepareNextPart() {
    m_state = kPreparing;
    if (m_splitter->GetRemainingItemCount() == 0) {
        OnEvent(kEventAllDone);
        return;
    }
    if (!m_projectData || !m_projectData->Recreate()) {
        OnEvent(kEventFailed);
    }
}

void CDataDiscSpanningManager::MakeNextPart() {
    if (m_state == kPreparing) {
        if (!CopyNextPart()) {
            OnEvent(kEventFailed);
            return;
        }
        m_state = kPartReady;
    } else if (m_state == kDiscTypeLocked) {
        m_state = kPartReady;
    }
}

bool CDataDiscSpanningManager::CopyNextPart() {
    if (!m_projectData) {
        return false;
    }
    const auto target =
        vorx::query<vorx::IVolume>(m_projectData->GetVolume().get(), vorx::kIdVolume);
    const auto creator = vorx::query<vorx::IDiscImageCreator>(
        m_projectData->GetDiscImageCreator().get(), vorx::kIdDiscImageCreator);
    if (!target) {
        return false;
    }
    // A disc archive file has no medium to measure: it gets the room of a disc of the kind
    // the files are made for.
    const std::int64_t capacity =
        m_host->IsWritingToImage() ? ArchivePartCapacity() : m_projectData->GetSpaceEstimate();
    return m_splitter->CopyDataPartToVolume(target.get(), creator.get(), capacity, nullptr);
}

std::int64_t CDataDiscSpanningManager::ArchivePartCapacity() const {
    std::int32_t count = 0;
    const std::int32_t group = m_splitter->ChooseCategory(count, kEveryFamily);
    for (std::int32_t id = 0; group != -1 && id < CDataDiscSplitterBase::kCategoryCount; ++id) {
        if (CDataDiscSplitterBase::GroupOfCategory(id) == group) {
            const CDataDiscSplitterBase::SCategory& category = m_splitter->GetCategory(id);
            return category.capacity - m_splitter->GetReserve() - m_splitter->GetExtraReserve();
        }
    }
    return 0;
}

bool CDataDiscSpanningManager::LockDiscType() {
    OnEvent(kEventLockDiscType);
    return GetState() == kDiscTypeLocked;
}

// -- The verdict on the inserted disc --

std::int32_t CDataDiscSpanningManager::Evaluate(std::int32_t& outGroup, std::int32_t& outCount,
                                                const WritableFamilies& writableFamilies) {
    outGroup = -1;
    outCount = 0;
    const std::int64_t total = m_splitter->GetTotalSize();
    if (total == 0 || !m_projectData) {
        return kVerdictNone;
    }
    if (m_splitter->GetFileCount() < 2) {
        return kVerdictTooFewFiles;
    }
    const std::uint32_t families = familyMask(writableFamilies);
    const auto chooseBest = [&] { outGroup = m_splitter->ChooseCategory(outCount, families); };
    const std::int64_t capacity = InsertedCapacity();
    if (capacity <= 0) {
        chooseBest();
        if (outGroup == -1) {
            return kVerdictImpossible;
        }
        return outCount == 1 ? kVerdictOneDiscEnough : kVerdictProposal;
    }
    if (!m_splitter->HasItemSmallerThan(capacity)) {
        chooseBest();
        return outGroup == -1 ? kVerdictImpossible : kVerdictFileTooLarge;
    }
    if (total <= capacity) {
        return kVerdictFitsOnDisc;
    }
    const std::int32_t discType = InsertedDiscType();
    const std::int32_t insertedGroup = m_host->GetDiscGroup(discType, capacity);
    outGroup = insertedGroup;
    outCount = m_splitter->DiscsNeeded(discType, capacity);
    if (outCount < 1) {
        chooseBest();
        return kVerdictDiscUnusable;
    }
    if (outCount <= kManyDiscs) {
        return kVerdictDiscsNeeded;
    }
    std::int32_t bestCount = 0;
    const std::int32_t best = m_splitter->ChooseCategory(bestCount, families);
    if (best == insertedGroup) {
        return kVerdictDiscsNeeded;
    }
    outGroup = insertedGroup;
    return kVerdictManyDiscs;
}

// -- What the pages read --

std::uint32_t CDataDiscSpanningManager::GetSpanningFlags() const {
    std::uint32_t flags = 0;
    if (m_splitter->GetFolderSplitting()) {
        flags |= kFlagFolderSplitting;
    }
    if (m_splitter->GetPlacedSize() > 0) {
        flags |= kFlagPartMade;
    }
    return flags;
}

void CDataDiscSpanningManager::SetFolderSplitting(bool on) {
    m_splitter->SetFolderSplitting(on);
}

vanto::String CDataDiscSpanningManager::GetSortingStateText() const {
    return m_splitter->GetFolderSplitting()
               ? text("CDataDiscSpanningManager.StateReduceDiscs",
                      "Split folders to minimize disc usage")
               : text("CDataDiscSpanningManager.StateDoNotSplit", "Do not split folders");
}

vanto::String CDataDiscSpanningManager::GetDiscNumberText() const {
    return text("CDataDiscSpanningManager.NumberOfDiscStatus", "Insert Disc #%CURRENTNUMBER%")
        .replaceAll(vanto::String("%CURRENTNUMBER%"),
                    vanto::String::fromInt(m_host->GetCurrentDiscIndex() + 1));
}

IDiscSpanningManager::SProgress CDataDiscSpanningManager::GetProgress(std::int32_t discType) const {
    SProgress progress;
    progress.totalSize = m_splitter->GetTotalSize();
    progress.placedSize = m_splitter->GetPlacedSize();
    progress.largestFile = m_splitter->GetMaxFileSize();
    const std::int64_t remaining = progress.totalSize - progress.placedSize;
    const std::int64_t perDisc = m_host->GetMaximumDiscCapacity(discType, -1) - kEstimateReserve;
    if (remaining > 0 && perDisc >= 1) {
        progress.discsLeft = (remaining + perDisc - 1) / perDisc;
    }
    return progress;
}

std::int64_t CDataDiscSpanningManager::GetTotalSize() const {
    return m_splitter->GetTotalSize();
}

IDiscSpanningManager::SInsertRequirement CDataDiscSpanningManager::GetInsertRequirement() const {
    if (m_state == kDiscTypeLocked) {
        return {};
    }
    return {kRequiredFreeBytes, kFreeSpaceLimit, kFreeSpaceLimit};
}
