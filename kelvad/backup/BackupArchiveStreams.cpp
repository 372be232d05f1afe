// The archive writer chain of a backup run: the item cursor over the project's files, the two
// compressors, the archiving stream and, with a password, the encrypting stream above it; and
// the part streams the parts are read from.
#include "bckprj/TextConversions.h"
#include "kelvad/backup/ArchiveChainSettings.h"
#include "kelvad/backup/ArchivingStream2WeakReadStream.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/BackupManagerHost.h"
#include "kelvad/backup/PartFileStream.h"
#include "kelvad/backup/URIEnum2ArchiveItemCursor.h"
#include "miniCrypt/MiniCrypt.h"
#include "vanto/core/Signal.h"
#include "zubarc/ArchivingStream.h"
#include "zubarc/Compressor.h"
#include "zubarc/Crypto.h"
#include "zubarc/EncryptingStream.h"

namespace {

std::unique_ptr<zubarc::ICompressor> makeCompressor(bool compress) {
    if (compress) {
        return std::make_unique<zubarc::CZLibCompressor>();
    }
    return std::make_unique<zubarc::CXorCompressor>();
}

}  // namespace

bool CBackupManager::CreateArchiveStreams() {
    DestroyArchiveStreams();
    if (m_encrypt && m_password.empty()) {
        return false;
    }
    m_backupTime = backupTimeNow();
    m_dataCompressor = makeCompressor(m_compression);
    m_indexCompressor = makeCompressor(m_compression);
    // The run's walk: file-system errors go to the cursor's control, which asks the user.
    m_enumControl->ClearSkippedItems();
    m_archiveAbort->reset();
    m_archiveEnumeration = m_project->createUriEnum(m_enumControl.get(), m_archiveAbort.get());
    m_cursor =
        std::make_unique<CURIEnum2ArchiveItemCursor>(m_statusDevice.get(), m_archiveEnumeration);
    m_cursor->setCallback(this);
    m_enumControl->SetErrorControl(m_cursor->getURIEnumControl());
    m_archiving = std::make_unique<zubarc::CArchivingStream>(m_cursor.get(), m_dataCompressor.get(),
                                                             m_indexCompressor.get(),
                                                             archivechain::writerSettings());
    m_top = m_archiving.get();
    if (!m_password.empty()) {
        m_top = m_encryption.Build(m_archiving.get(), m_password);
        // The key entry holds what the archive needs; the password itself goes now.
        WipePassword();
    }
    m_moreParts = true;
    return true;
}

void CBackupManager::DestroyArchiveStreams() {
    // The walk ends before the objects it reads go: the cursor's control is detached with it.
    if (m_enumControl) {
        m_enumControl->SetErrorControl({});
    }
    m_top = nullptr;
    m_encryption.Reset();
    m_archiving.reset();
    m_dataCompressor.reset();
    m_indexCompressor.reset();
    m_cursor.reset();
    m_archiveEnumeration = vanto::P<bckprj::IURIEnum>();
    m_archivedSourceBytes.store(0);
}

void CBackupManager::CreateReadStream() {
    m_moreParts = false;
    std::int64_t estimated = 0;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        estimated = m_estimatedTotal;
    }
    const auto part =
        vorx::Ref<CArchivingStream2WeakReadStream>::adopt(new CArchivingStream2WeakReadStream(
            this, m_statusDevice.get(), static_cast<std::uint64_t>(estimated), m_partCapacity));
    const auto file = vorx::Ref<CPartFileStream>::adopt(new CPartFileStream(part.get()));
    const std::lock_guard<std::mutex> lock(m_partLock);
    m_parts.push_back(SPart{vorx::Ref<vorx::IWeakReadStream>::share(file.get()), {}, {}});
}
