#include "kelvad/datadisc/DataDiscSplitterVolume.h"

#include <algorithm>

#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/datadisc/PartEstimate.h"
#include "kelvad/engine/EngineString.h"

namespace {

vorx::Ref<vorx::IString> engineText(const std::u16string& text) {
    return vorx::Ref<vorx::IString>::adopt(
        new CString_Impl(text.c_str(), static_cast<std::int32_t>(text.size())));
}

std::u16string volumeName(vorx::IVolume* volume) {
    if (!volume) {
        return {};
    }
    const auto label = vorx::Ref<vorx::IString>::adopt(volume->GetLabel());
    return label && label->GetWideText() ? std::u16string(label->GetWideText()) : std::u16string();
}

// The item's path below the volume's root, for messages.
std::u16string itemPath(const CDataDiscSplitterVolume::SItem& item) {
    std::u16string path;
    for (auto it = item.ancestors.rbegin(); it != item.ancestors.rend(); ++it) {
        path += *it + u"/";
    }
    return path + item.name;
}

}  // namespace

CDataDiscSplitterVolume::CDataDiscSplitterVolume(IDataDiscSplitterHost& host)
    : CDataDiscSplitterBase(host) {}

CDataDiscSplitterVolume::~CDataDiscSplitterVolume() = default;

void CDataDiscSplitterVolume::Reset() {
    CDataDiscSplitterBase::Reset();
    m_queue.clear();
    m_items.clear();
    m_sourceVolume.reset();
}

void CDataDiscSplitterVolume::LoadSettings() {
    m_splitFolders = Host().GetProjectProfileInt(kSettingsSection, kSortingModeKey, 0) > 0;
}

void CDataDiscSplitterVolume::SetFolderSplitting(bool on) {
    if (on == m_splitFolders || m_placedItemCount > 0) {
        return;
    }
    m_splitFolders = on;
    Host().WriteProjectProfileInt(kSettingsSection, kSortingModeKey, on ? 1 : 0);
    BuildQueue();
}

void CDataDiscSplitterVolume::SetSourceVolume(vorx::IVolume* volume) {
    LoadSettings();
    m_sourceVolume = vorx::Ref<vorx::IVolume>::share(volume);
    Analyze();
}

void CDataDiscSplitterVolume::BuildPlan() {
    CDataDiscSplitterBase::BuildPlan();
    m_queue.clear();
    m_items.clear();
    m_name = volumeName(m_sourceVolume.get());
    if (!m_sourceVolume) {
        return;
    }
    const auto root = vorx::Ref<vorx::IDirectory>::adopt(m_sourceVolume->GetRootDirectory());
    std::vector<std::u16string> ancestors;
    Walk(root.get(), ancestors);
}

void CDataDiscSplitterVolume::Walk(vorx::IDirectory* folder,
                                   std::vector<std::u16string>& ancestors) {
    for (const auto& child : datadisc::childrenOf(folder, vorx::kEnumAll)) {
        auto item = std::make_unique<SItem>();
        item->folder = vorx::query<vorx::IDirectory>(child.get(), vorx::kIdDirectory);
        item->file = item->folder ? vorx::Ref<vorx::IFile>()
                                  : vorx::query<vorx::IFile>(child.get(), vorx::kIdFile);
        item->name = datadisc::nodeName(child.get());
        // Nearest parent first.
        item->ancestors.assign(ancestors.rbegin(), ancestors.rend());
        item->index = m_itemCount;
        if (item->folder) {
            item->size = m_folderCost;
            m_totalSize += m_folderCost;
            SItem* const added = item.get();
            m_items.push_back(std::move(item));
            ++m_itemCount;
            AddItem(m_folderCost, m_splitFolders);
            ancestors.push_back(added->name);
            Walk(added->folder.get(), ancestors);
            ancestors.pop_back();
        } else if (item->file) {
            ++m_fileCount;
            item->isFile = true;
            item->skip = item->file->IsImported();
            item->size = static_cast<std::int64_t>(item->file->GetSize()) + m_fileCost;
            m_totalSize += item->size;
            m_maxFileSize = std::max(m_maxFileSize, item->size);
            const std::int64_t size = item->size;
            m_items.push_back(std::move(item));
            ++m_itemCount;
            AddItem(size, m_splitFolders);
        }
    }
}

void CDataDiscSplitterVolume::BuildQueue() {
    m_queue.clear();
    m_queue.reserve(m_items.size());
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        m_queue.push_back(it->get());
    }
    if (m_splitFolders) {
        std::stable_sort(m_queue.begin(), m_queue.end(),
                         [](const SItem* a, const SItem* b) { return a->size < b->size; });
    }
}

bool CDataDiscSplitterVolume::HasItemSmallerThan(std::int64_t capacity) const {
    if (m_queue.empty()) {
        return false;
    }
    if (m_splitFolders) {
        return std::any_of(m_queue.begin(), m_queue.end(),
                           [capacity](const SItem* item) { return item->size < capacity; });
    }
    // The part is filled from the end of the queue: that item decides whether one can follow.
    return m_queue.back()->size < capacity;
}

bool CDataDiscSplitterVolume::CopyItem(const SItem& item, vorx::IVolume& target) {
    auto folder = vorx::Ref<vorx::IDirectory>::adopt(target.GetRootDirectory());
    for (auto it = item.ancestors.rbegin(); it != item.ancestors.rend() && folder; ++it) {
        folder = FindOrCreateFolder(folder.get(), *it);
    }
    if (!folder) {
        return false;
    }
    if (!item.isFile) {
        return static_cast<bool>(FindOrCreateFolder(folder.get(), item.name));
    }
    const auto source = vorx::Ref<vorx::IReadStream>::adopt(item.file->GetSourceStream());
    if (!source) {
        return false;
    }
    return static_cast<bool>(
        vorx::Ref<vorx::IFile>::adopt(folder->AddFile(engineText(item.name).get(), source.get())));
}

bool CDataDiscSplitterVolume::CopyDataPartToVolume(vorx::IVolume* target,
                                                   vorx::IDiscImageCreator* partProject,
                                                   std::int64_t capacity,
                                                   IDataPartCopyListener* listener) {
    if (!target || !partProject) {
        return false;
    }
    if (m_queue.empty()) {
        return false;
    }
    // A part that could take nothing would be written empty, and the next part the same: the
    // run stops here with the item named.
    const std::int64_t held = partProject->GetEstimatedSize();
    const auto fitsEmptyPart = [&](const SItem* item) {
        return held + item->size + kPartSafetyMargin <= capacity;
    };
    const bool anyFits = m_splitFolders ? std::any_of(m_queue.begin(), m_queue.end(), fitsEmptyPart)
                                        : fitsEmptyPart(m_queue.back());
    if (!anyFits) {
        const SItem& next = *m_queue.back();
        Host().ReportError(
            u"CDataDiscSplitterVolume::CopyDataPartToVolume - Item does not fit "
            u"on an empty disc: " +
            itemPath(next));
        return false;
    }
    BeginPart(*target);
    std::int64_t partBytes = 0;
    const auto total = static_cast<std::int32_t>(m_items.size());
    datadisc::CPartImageEstimate estimate(*partProject);
    for (std::size_t position = m_queue.size(); position-- > 0;) {
        SItem* const item = m_queue[position];
        if (!estimate.fits(item->size + kPartSafetyMargin, capacity)) {
            if (!m_splitFolders) {
                break;
            }
            continue;
        }
        partBytes += item->size;
        ++m_placedItemCount;
        if (!item->skip && !CopyItem(*item, *target)) {
            AddMissingFile(itemPath(*item),
                           u"CDataDiscSplitterVolume::CopyDataPartToVolume - Could not add item: " +
                               itemPath(*item));
        }
        if (!item->skip) {
            estimate.added(item->isFile, item->size,
                           static_cast<std::int64_t>(item->ancestors.size()));
        }
        m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(position));
        if (listener) {
            listener->OnPartItemCopied(m_placedItemCount, total);
        }
    }
    m_placedSize += partBytes;
    return true;
}
