// The part list of a backup run: the parts begun so far with their streams, names in the disc
// image and engine references, how the next part is begun and the counters of the bytes
// delivered into parts.
#include <algorithm>

#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/BackupManagerHost.h"
#include "zubarc/ArchivingStream.h"

namespace {

// The name behind the last separator.
std::u16string fileNamePart(const std::u16string& path) {
    const std::size_t separator = path.find_last_of(u"\\/");
    return separator == std::u16string::npos ? path : path.substr(separator + 1);
}

}  // namespace

void CBackupManager::ClearParts() {
    std::vector<SPart> parts;
    {
        const std::lock_guard<std::mutex> lock(m_partLock);
        parts.swap(m_parts);
    }
    // The streams go outside the lock: a stream may call back into the manager as it ends.
    parts.clear();
}

std::u16string CBackupManager::GetPartName(int part) {
    const std::lock_guard<std::mutex> lock(m_partLock);
    return part >= 0 && part < static_cast<int>(m_parts.size())
               ? m_parts[static_cast<std::size_t>(part)].fileName
               : std::u16string();
}

vorx::Ref<vorx::IWeakReadStream> CBackupManager::GetPartStream(int part) {
    const std::lock_guard<std::mutex> lock(m_partLock);
    return part >= 0 && part < static_cast<int>(m_parts.size())
               ? m_parts[static_cast<std::size_t>(part)].stream
               : vorx::Ref<vorx::IWeakReadStream>();
}

std::u16string CBackupManager::GetPartReference(int part) {
    const std::lock_guard<std::mutex> lock(m_partLock);
    return part >= 0 && part < static_cast<int>(m_parts.size())
               ? m_parts[static_cast<std::size_t>(part)].reference
               : std::u16string();
}

void CBackupManager::SetPartReference(int part, const std::u16string& reference) {
    const std::lock_guard<std::mutex> lock(m_partLock);
    if (part >= 0 && part < static_cast<int>(m_parts.size())) {
        m_parts[static_cast<std::size_t>(part)].reference = reference;
    }
}

bool CBackupManager::IsPartComplete(int part) {
    const vorx::Ref<vorx::IWeakReadStream> stream = GetPartStream(part);
    return stream && stream->IsEndOfStream();
}

int CBackupManager::GetPartCount() {
    const std::lock_guard<std::mutex> lock(m_partLock);
    return static_cast<int>(m_parts.size());
}

void CBackupManager::UpdateParts() {
    if (!m_moreParts) {
        return;
    }
    if (m_currentPart < 0) {
        CreateReadStream();
        return;
    }
    if (IsPartComplete(m_currentPart)) {
        if (m_discBudget >= 0) {
            const vorx::Ref<vorx::IWeakReadStream> finished = GetPartStream(m_currentPart);
            const std::int64_t length = finished ? finished->GetLength() : 0;
            m_discBudget =
                std::max<std::int64_t>(0, m_discBudget - std::max<std::int64_t>(0, length));
        }
        const std::int64_t minimum = std::max<std::int64_t>(m_top->getMinPartLength(), kMiB);
        if (m_discBudget == -1 || m_discBudget > minimum) {
            CreateReadStream();
        }
    }
    if (m_partNumber == 0) {
        // A second part is needed: the first one takes its numbered name.
        m_numberedNames = true;
        const std::lock_guard<std::mutex> lock(m_partLock);
        if (!m_parts.empty()) {
            m_parts.front().fileName = fileNamePart(GetPartFileName(0));
        }
    }
}

bool CBackupManager::BeginNextPart(zubarc::CArchivingStream*& archiving,
                                   zubarc::IMultiPartStream*& top) {
    std::int64_t limit = m_partSize;
    if ((limit == -1 || limit > m_discBudget) && m_discBudget >= 0) {
        limit = m_discBudget;
    }
    const std::int64_t minimum = std::max<std::int64_t>(m_top->getMinPartLength(), kMiB);
    ++m_currentPart;
    if (limit == -1) {
        if (m_top->isEndOfStream()) {
            m_allArchived = true;
            return false;
        }
    } else if (limit < minimum) {
        if (m_top->isEndOfStream()) {
            m_allArchived = true;
        }
        return false;
    }
    ++m_partNumber;
    {
        const std::lock_guard<std::mutex> lock(m_partLock);
        if (m_currentPart < static_cast<int>(m_parts.size())) {
            m_parts[static_cast<std::size_t>(m_currentPart)].fileName =
                fileNamePart(GetPartFileName(m_partNumber));
        }
    }
    if (limit > 0) {
        limit -= static_cast<std::int64_t>(kPartMagic.size());
    }
    m_top->beginPart(limit);
    archiving = m_archiving.get();
    top = m_top;
    return true;
}

void CBackupManager::AddBytesWritten(std::uint64_t count) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_bytesWritten += count;
    if (m_archiving) {
        m_archivedSourceBytes.store(
            static_cast<std::int64_t>(m_archiving->getItemDataBytesWritten()));
    }
}

std::uint64_t CBackupManager::GetBytesWritten() {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_bytesWritten;
}

void CBackupManager::OnPartEnded() {
    if (m_top && m_top->isEndOfStream()) {
        m_allArchived = true;
    } else {
        m_moreParts = true;
    }
}
