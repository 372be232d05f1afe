#include "kelvad/datadisc/DataDiscSplitterMobileBackup.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/datadisc/PartEstimate.h"
#include "kelvad/engine/EngineString.h"
#include "kelvad/engine/volumes/EngineEntries.h"
#include "kelvad/support/TextHelpers.h"
#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vorx/Populate.h"

namespace {

constexpr const char16_t* kCopyError =
    u"CDataDiscSplitterMobileBackup::CopyDataPartToVolume - Could not read input file: ";
constexpr const char16_t* kStatusError =
    u"CDataDiscSplitterMobileBackup::CopyDataPartToVolume - Could not create statusfile";
constexpr const char16_t* kEmptyPartError =
    u"CDataDiscSplitterMobileBackup::CopyDataPartToVolume - No file fits on an empty disc: ";

bool isSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

vorx::Ref<vorx::IString> engineText(const std::u16string& text) {
    return vorx::Ref<vorx::IString>::adopt(
        new CString_Impl(text.c_str(), static_cast<std::int32_t>(text.size())));
}

std::filesystem::path fsPath(const std::u16string& path) {
    return std::filesystem::path(path);
}

// The engine's file source of a local file (a source that names its file, as the populator
// makes them); none when it cannot be read.
vorx::Ref<vorx::IReadStream> fileSource(const std::u16string& path) {
    const auto manager = volumes::engineManager();
    const auto service = vorx::query<vorx::ILocatorService>(manager.get(), vorx::kIdLocatorService);
    const auto text = engineText(pathToFileUrl(path));
    const auto locator = service ? vorx::Ref<vorx::IReadStreamLocator>::adopt(
                                       service->CreateLocator(text.get(), nullptr, 1, 0, 0))
                                 : vorx::Ref<vorx::IReadStreamLocator>();
    if (!locator) {
        return {};
    }
    return vorx::Ref<vorx::IReadStream>::adopt(service->CreateFileSource(locator.get(), 0));
}

// Removes the root's entries named name, ignoring case.
void removeEntry(vorx::IDirectory& folder, const std::u16string& name) {
    for (const auto& child : datadisc::childrenOf(&folder, vorx::kEnumAll)) {
        if (datadisc::equalNoCase(datadisc::nodeName(child.get()), name)) {
            folder.Remove(child.get());
        }
    }
}

std::u16string numberText(std::int32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

}  // namespace

CDataDiscSplitterMobileBackup::CDataDiscSplitterMobileBackup(IDataDiscSplitterHost& host)
    : CDataDiscSplitterBase(host) {}

CDataDiscSplitterMobileBackup::~CDataDiscSplitterMobileBackup() {
    ReleasePartCopies();
}

void CDataDiscSplitterMobileBackup::Reset() {
    ReleasePartCopies();
    CDataDiscSplitterBase::Reset();
    m_queue.clear();
    m_knownFolders.clear();
    m_folderItems.clear();
    m_sources.clear();
    m_statusReserve = 0;
    m_extraReserve = 0;
}

bool CDataDiscSplitterMobileBackup::HasItemSmallerThan(std::int64_t capacity) const {
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [capacity](const SItem* item) { return item->size < capacity; });
}

void CDataDiscSplitterMobileBackup::BuildQueue() {
    m_queue.clear();
    for (auto it = m_folderItems.rbegin(); it != m_folderItems.rend(); ++it) {
        m_queue.push_back(it->get());
    }
    std::stable_sort(m_queue.begin(), m_queue.end(),
                     [](const SItem* a, const SItem* b) { return a->size < b->size; });
}

void CDataDiscSplitterMobileBackup::BuildPlan() {
    CDataDiscSplitterBase::BuildPlan();
    m_queue.clear();
    m_folderItems.clear();
    m_knownFolders.clear();
    for (const SMobileBackupSource& source : m_sources) {
        if (source.kind == SMobileBackupSource::kKindFile) {
            AddFile(source);
        }
    }
}

void CDataDiscSplitterMobileBackup::AddFile(const SMobileBackupSource& source) {
    const std::u16string& path = source.path;
    const auto cut = std::find_if(path.rbegin(), path.rend(), isSeparator);
    std::u16string folder =
        cut == path.rend() ? std::u16string() : std::u16string(path.begin(), cut.base() - 1);
    const std::u16string fileName(cut.base(), path.end());
    if (!folder.empty() && isSeparator(folder.back())) {
        folder.pop_back();
    }
    ++m_fileCount;
    const std::int64_t size = source.size + m_fileCost;
    m_totalSize += size;

    auto item = std::make_unique<SItem>();
    item->file = source.file;
    item->name = fileName;
    item->path = path;
    item->size = size;
    item->index = m_itemCount;

    std::u16string sofar;
    std::size_t start = 0;
    while (start <= folder.size() && !folder.empty()) {
        const auto end = std::find_if(folder.begin() + static_cast<std::ptrdiff_t>(start),
                                      folder.end(), isSeparator);
        const std::u16string component(folder.begin() + static_cast<std::ptrdiff_t>(start), end);
        sofar += component;
        if (!component.empty()) {
            if (m_knownFolders.insert(sofar).second) {
                auto folderItem = std::make_unique<SItem>();
                folderItem->name = sofar;
                folderItem->path = sofar;
                folderItem->size = m_folderCost;
                folderItem->index = m_itemCount;
                folderItem->isFolder = true;
                m_folderItems.push_back(std::move(folderItem));
                m_totalSize += m_folderCost;
                ++m_itemCount;
                AddItem(m_folderCost, true);
            }
            item->folderNames.push_back(component);
        }
        sofar += u'/';
        start = static_cast<std::size_t>(end - folder.begin()) + 1;
    }
    m_folderItems.push_back(std::move(item));
    ++m_itemCount;
    m_maxFileSize = std::max(m_maxFileSize, size);
    AddItem(size, true);
}

void CDataDiscSplitterMobileBackup::SetSources(const std::vector<SMobileBackupSource>& entries,
                                               const std::u16string& name,
                                               IMobileBackupStatusProvider* statusProvider) {
    m_sources = entries;
    m_name = name;
    // The status file's room is measured before the plan is made, so that every disc of the
    // plan keeps it free.
    m_statusReserve = kDefaultStatusReserve;
    if (statusProvider) {
        if (const auto status = statusProvider->GetStatus(kMeasuredPart, true)) {
            const std::u16string key = WriteTemporaryFile(status->content);
            if (!key.empty()) {
                std::error_code error;
                const auto size =
                    std::filesystem::file_size(fsPath(Host().NewTemporaryFile(key)), error);
                if (!error) {
                    m_statusReserve = 2 * static_cast<std::int64_t>(size);
                }
                Host().DeleteTemporaryFile(key);
                m_copies.erase(std::remove(m_copies.begin(), m_copies.end(), key), m_copies.end());
            }
        }
    }
    m_extraReserve = m_statusReserve;
    Analyze();
}

std::u16string CDataDiscSplitterMobileBackup::WriteTemporaryFile(const std::string& content) {
    const std::u16string key = u"DataDiscSplitterMobileBackup." + numberText(++m_nextCopy);
    const std::u16string path = Host().NewTemporaryFile(key);
    if (path.empty()) {
        return {};
    }
    m_copies.push_back(key);
    std::ofstream out(fsPath(path), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    return out ? key : std::u16string();
}

std::u16string CDataDiscSplitterMobileBackup::CopyToTemporaryFile(const SItem& item) {
    const std::u16string key = u"DataDiscSplitterMobileBackup." + numberText(++m_nextCopy);
    const std::u16string path = Host().NewTemporaryFile(key);
    if (path.empty()) {
        return {};
    }
    m_copies.push_back(key);
    try {
        const vanto::P<vanto::IURI> source =
            item.file ? item.file->getUri()
                      : vanto::uriOfNativePath(vanto::String(
                            item.path.c_str(), static_cast<std::int32_t>(item.path.size())));
        const vanto::P<vanto::IURI> target = vanto::uriOfNativePath(
            vanto::String(path.c_str(), static_cast<std::int32_t>(path.size())));
        if (!source || !target) {
            return {};
        }
        vanto::getSystem()->copyFile(*source, *target, true);
    } catch (const vanto::CException&) {
        return {};
    } catch (const std::exception&) {
        return {};
    }
    return key;
}

bool CDataDiscSplitterMobileBackup::AddStatusFile(vorx::IDirectory& root,
                                                  const SMobileBackupStatus& status) {
    const std::u16string key = WriteTemporaryFile(status.content);
    if (key.empty()) {
        return false;
    }
    const auto source = fileSource(Host().NewTemporaryFile(key));
    if (!source) {
        return false;
    }
    removeEntry(root, status.fileName);
    return static_cast<bool>(vorx::Ref<vorx::IFile>::adopt(
        root.AddFile(engineText(status.fileName).get(), source.get())));
}

void CDataDiscSplitterMobileBackup::ReleasePartCopies() {
    for (const std::u16string& key : m_copies) {
        Host().DeleteTemporaryFile(key);
    }
    m_copies.clear();
}

bool CDataDiscSplitterMobileBackup::CopyDataPartToVolume(
    vorx::IVolume* target, vorx::IDiscImageCreator* partProject, std::int64_t capacity,
    IMobileBackupStatusProvider* statusProvider) {
    if (!target || !partProject) {
        return false;
    }
    // The copies of the part before are no longer read once this one is made.
    ReleasePartCopies();
    const auto root = vorx::Ref<vorx::IDirectory>::adopt(target->GetRootDirectory());
    if (!root) {
        return false;
    }
    removeEntry(*root, kSyncConfigName);

    const std::int64_t held = partProject->GetEstimatedSize();
    const auto fitsEmptyPart = [&](const SItem* item) {
        return item->isFolder ||
               held + item->size + m_statusReserve + kPartSafetyMargin <= capacity;
    };
    const bool hasFile = std::any_of(m_queue.begin(), m_queue.end(),
                                     [](const SItem* item) { return !item->isFolder; });
    if (hasFile && !std::any_of(m_queue.begin(), m_queue.end(), [&](const SItem* item) {
            return !item->isFolder && fitsEmptyPart(item);
        })) {
        // Nothing left fits even an empty disc: a part now would stay empty, and every one after.
        const auto largest =
            std::max_element(m_queue.begin(), m_queue.end(),
                             [](const SItem* a, const SItem* b) { return a->size < b->size; });
        Host().ReportError(kEmptyPartError + (*largest)->path);
        return false;
    }

    BeginPart(*target);
    std::int64_t partBytes = 0;
    datadisc::CPartImageEstimate estimate(*partProject);
    for (std::size_t position = m_queue.size(); position-- > 0;) {
        SItem* const item = m_queue[position];
        if (item->isFolder) {
            m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(position));
            continue;
        }
        if (!estimate.fits(item->size + m_statusReserve + kPartSafetyMargin, capacity)) {
            continue;
        }
        partBytes += item->size;
        ++m_placedItemCount;
        vorx::Ref<vorx::IDirectory> folder = root;
        for (const std::u16string& part : item->folderNames) {
            if (!folder) {
                break;
            }
            folder = FindOrCreateFolder(folder.get(), part);
            Host().PumpMessages();
        }
        bool added = false;
        if (folder) {
            removeEntry(*folder, item->name);
            const std::u16string key = CopyToTemporaryFile(*item);
            const auto source = key.empty() ? vorx::Ref<vorx::IReadStream>()
                                            : fileSource(Host().NewTemporaryFile(key));
            added = source && vorx::Ref<vorx::IFile>::adopt(
                                  folder->AddFile(engineText(item->name).get(), source.get()));
        }
        if (!added) {
            AddMissingFile(item->path, kCopyError + item->path);
        }
        estimate.added(true, item->size, static_cast<std::int64_t>(item->folderNames.size()));
        m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(position));
        Host().PumpMessages();
    }
    m_placedSize += partBytes;

    const bool lastPart = m_queue.empty();
    if (statusProvider) {
        if (const auto status = statusProvider->GetStatus(m_partCount, lastPart)) {
            if (!AddStatusFile(*root, *status)) {
                Host().ReportError(kStatusError);
            }
        }
    }
    // The last part of a run with files left out: written, but the run is not a success.
    return !(lastPart && HasMissingFiles());
}
