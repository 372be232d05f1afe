// The archive writer chain of a backup run: the item cursor over the project's files, the two
// compressors, the archiving stream and, with a password, the encrypting stream above it.
#include <stdexcept>

#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/BackupManagerHost.h"
#include "zubarc/ArchivingStream.h"
#include "zubarc/Compressor.h"
#include "zubarc/Crypto.h"
#include "zubarc/EncryptingStream.h"

void CBackupManager::DestroyArchiveStreams() {
    // Top down: the encrypting stream reads the archiving stream, which reads the cursor.
    m_top = nullptr;
    m_encrypting.reset();
    m_archiving.reset();
    m_dataCompressor.reset();
    m_indexCompressor.reset();
    m_cursor.reset();
    m_archiveEnumeration = vanto::P<bckprj::IURIEnum>();
    m_archivedSourceBytes.store(0);
}

void CBackupManager::CreateReadStream() {
    throw std::logic_error("the part streams come with the archive bridge");
}
