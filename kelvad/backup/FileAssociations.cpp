#include "kelvad/backup/FileAssociations.h"

#include "vanto/core/StringLocalizer.h"

namespace {

struct SCategory {
    const char* perceivedType;
    int kind;
    const char* key;
    const char* english;
};

constexpr SCategory kCategories[] = {
    {"image", kFileTypeImageFiles, "CFileAssociations.ImageFiles", "Image Files"},
    {"audio", kFileTypeAudioFiles, "CFileAssociations.AudioFiles", "Audio Files"},
    {"video", kFileTypeVideoFiles, "CFileAssociations.VideoFiles", "Video Files"},
    {"text", kFileTypeTextFiles, "CFileAssociations.TextFiles", "Text Files"},
    {"compressed", kFileTypeCompressedFiles, "CFileAssociations.CompressedFiles",
     "Compressed Files"},
    {"system", kFileTypeSystemFiles, "CFileAssociations.SystemFiles", "System Files"},
};

constexpr std::size_t kMaximumNameLength = 256;

}  // namespace

CFileAssociations::CFileAssociations()
    : CFileAssociations(std::make_shared<CMimeFileTypeSource>()) {}

CFileAssociations::CFileAssociations(std::shared_ptr<const IFileTypeSource> source)
    : m_source(std::move(source)) {}

CFileAssociations::~CFileAssociations() {
    StopLoading();
}

void CFileAssociations::JoinWorker() {
    if (m_worker.joinable()) {
        m_stop = true;
        m_worker.join();
    }
    m_stop = false;
}

void CFileAssociations::Load(bool onWorkerThread) {
    JoinWorker();
    {
        const std::lock_guard guard(m_lock);
        m_entries.clear();
        m_loaded = false;
    }
    m_typeIndex.clear();
    if (onWorkerThread) {
        m_worker = std::thread([this] { Read(); });
    } else {
        Read();
    }
}

void CFileAssociations::StopLoading() {
    JoinWorker();
}

void CFileAssociations::SetRowCallback(void* userData, RowCallback callback) {
    const std::lock_guard guard(m_lock);
    m_userData = userData;
    m_callback = callback;
}

void CFileAssociations::Append(SEntry entry) {
    void* userData = nullptr;
    RowCallback callback = nullptr;
    int index = 0;
    {
        const std::lock_guard guard(m_lock);
        index = static_cast<int>(m_entries.size());
        m_entries.push_back(std::move(entry));
        userData = m_userData;
        callback = m_callback;
    }
    if (callback) {
        callback(userData, index);
    }
}

void CFileAssociations::Read() {
    for (std::string extension : m_source->ListExtensions()) {
        if (m_stop) {
            return;
        }
        if (extension.size() > kMaximumNameLength) {
            extension.resize(kMaximumNameLength);
        }
        if (extension.size() <= 1 || extension.front() != '.') {
            continue;
        }
        const SFileTypeFacts facts = m_source->Describe(extension);
        SEntry entry{
            kFileTypeExtension, facts.iconIndex, facts.typeName, facts.perceivedType, {extension}};
        if (!facts.perceivedType.empty()) {
            std::size_t next = 0;
            {
                const std::lock_guard guard(m_lock);
                next = m_entries.size();
            }
            m_typeIndex[facts.perceivedType].push_back(next);
        }
        Append(std::move(entry));
    }
    for (const SCategory& category : kCategories) {
        SEntry entry;
        entry.kind = category.kind;
        entry.name = vanto::lookupText(vanto::String::fromUTF8(category.key),
                                       vanto::String::fromUTF8(category.english))
                         .toStdString();
        const std::vector<std::size_t>& members = m_typeIndex[category.perceivedType];
        if (members.empty()) {
            continue;
        }
        {
            const std::lock_guard guard(m_lock);
            for (const std::size_t member : members) {
                const SEntry& found = m_entries[member];
                if (entry.iconIndex == 0) {
                    entry.iconIndex = found.iconIndex;
                }
                entry.extensions.insert(entry.extensions.end(), found.extensions.begin(),
                                        found.extensions.end());
            }
        }
        Append(std::move(entry));
    }
    const std::lock_guard guard(m_lock);
    m_loaded = true;
}

bool CFileAssociations::IsLoaded() const {
    const std::lock_guard guard(m_lock);
    return m_loaded;
}

int CFileAssociations::GetCount() const {
    const std::lock_guard guard(m_lock);
    return static_cast<int>(m_entries.size());
}

int CFileAssociations::GetKind(int index) const {
    const std::lock_guard guard(m_lock);
    return m_entries.at(index).kind;
}

std::string CFileAssociations::GetName(int index) const {
    const std::lock_guard guard(m_lock);
    return m_entries.at(index).name;
}

std::int32_t CFileAssociations::GetIconIndex(int index) const {
    const std::lock_guard guard(m_lock);
    return m_entries.at(index).iconIndex;
}

int CFileAssociations::GetExtensionCount(int index) const {
    const std::lock_guard guard(m_lock);
    return static_cast<int>(m_entries.at(index).extensions.size());
}

std::string CFileAssociations::GetExtension(int index, int position) const {
    const std::lock_guard guard(m_lock);
    return m_entries.at(index).extensions.at(position);
}
