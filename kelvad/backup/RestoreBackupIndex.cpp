// Reading a backup's index into the item tree, part by part from the last one backwards.
#include "kelvad/backup/RestoreBackupManager.h"
#include "zubarc/ArchiveReader.h"
#include "zubarc/DecryptingStream.h"
#include "zubarc/Error.h"

void CRestoreBackupManager::CreateIndexReader() {
    if (m_archiveStream == nullptr) {
        // No backup is open.
        throw CRestoreBackupError(internal_error);
    }
    m_indexReader = std::make_unique<zubarc::CIndexedArchiveReader>(m_archiveStream);
    if (m_archiveId != 0) {
        m_indexReader->setExpectedArchiveId(m_archiveId);
    }
    m_indexComplete = false;
    m_requiredPart = kPartOpen;
    m_rootItem = std::make_unique<CArchiveItem>();
    m_restoreList.clear();
    m_listPosition = -1;
}

void CRestoreBackupManager::ReopenForIndex() {
    m_indexReader.reset();
    m_indexComplete = false;
    m_restoreList.clear();
    m_rootItem.reset();
    OpenArchive();
    CreateIndexReader();
}

void CRestoreBackupManager::PrepareNextStreamPart() {
    if (!m_decryptingStream) {
        return;
    }
    // A part begun and not read to its end (only its header, or its index at the end, was
    // needed) is left at its end, which the decrypting stream checks before the next one.
    if (m_decryptingStream->getSize() >= 0 && !m_decryptingStream->isAtEnd()) {
        if (m_decryptingStream->isSeekable()) {
            m_decryptingStream->seek(m_decryptingStream->getSize());
        }
        while (!m_decryptingStream->isAtEnd() && m_decryptingStream->skip(1 << 20) > 0) {
        }
    }
    if (m_openPartNumber >= 0) {
        m_decryptingStream->setNextPartNumber(m_openPartNumber);
    }
}

int CRestoreBackupManager::ReadIndex() {
    if (m_indexComplete) {
        return kIndexComplete;
    }
    try {
        if (!m_indexReader) {
            throw CRestoreBackupError(internal_error);
        }
        PrepareNextStreamPart();
        if (m_indexReader->readIndex()) {
            RequirePart(m_indexReader->getNextIndexPart());
            return kIndexNeedsPart;
        }
        m_totalSize = 0;
        const std::size_t count = m_indexReader->getRecordCount();
        m_restoreList.clear();
        m_restoreList.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const zubarc::IndexRecord& record = m_indexReader->getRecord(i);
            const SArchiveLocation location{record.part,
                                            static_cast<std::uint64_t>(record.runOffset),
                                            static_cast<std::uint64_t>(record.streamOffset)};
            m_restoreList.push_back(
                CArchiveItem::InsertArchiveItem(*m_rootItem, record.info, location));
            m_totalSize += static_cast<std::int64_t>(record.info.getSize());
        }
        m_indexComplete = true;
        return kIndexComplete;
    } catch (const zubarc::CError& error) {
        ReportArchiveError(error, m_partPath);
    } catch (const CRestoreBackupError& error) {
        ReportError(error.GetCode());
    }
    AbandonCurrentItem();
    return kIndexFailed;
}
