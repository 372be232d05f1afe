// The restore manager's life cycle: opening a backup and its read chain, the password, the
// steps and closing.
#include "kelvad/backup/RestoreBackupManager.h"

#include <algorithm>

#include "kelvad/backup/RestoreBackupCallback.h"
#include "kelvad/backup/RestoreBackupManagerHost.h"
#include "kelvad/support/TextHelpers.h"
#include "vorx/Manager.h"
#include "zubarc/ArchiveReader.h"
#include "zubarc/Crypto.h"
#include "zubarc/DecryptingStream.h"
#include "zubarc/Error.h"
#include "zubarc/FileStreams.h"

namespace {

constexpr const char* kAes = "AES";
constexpr const char* kSha1 = "SHA-1";
constexpr const char* kPbkdf2 = "PKCS#5_PBKDF2_SHA-1_HMAC";
// AES key size selector of the archive library: 32-byte keys.
constexpr int kAes256 = 2;
// The archive error of a backup that cannot be opened with this program's cipher and hash, or
// whose streams no longer open with the password given.
constexpr std::int32_t kCannotDecrypt = 11;

}  // namespace

CRestoreBackupManager::CRestoreBackupManager(std::shared_ptr<IRestoreBackupManagerHost> host)
    : m_host(std::move(host)) {}

CRestoreBackupManager::~CRestoreBackupManager() {
    Close();
}

bool CRestoreBackupManager::Open() {
    Close();
    if (m_host) {
        m_engineManager = m_host->GetEngineManager();
    }
    m_messageSink = vorx::query<vorx::IMessageSink>(m_engineManager.get(), vorx::kIdMessageSink);
    try {
        if (!OpenPart(m_sourcePath)) {
            return false;
        }
        m_password.clear();
        m_encrypted = false;
        OpenArchive();
        m_encrypted = m_decryptingStream != nullptr;
        m_targetFolder.clear();
        if (!m_encrypted) {
            ReadFirstPartHeader();
        }
        return true;
    } catch (const zubarc::CError& error) {
        ReportArchiveError(error, {});
    } catch (const CRestoreBackupError& error) {
        ReportError(error.GetCode());
    }
    return false;
}

void CRestoreBackupManager::OpenArchive() {
    m_decryptingStream.reset();
    m_partStream.reset();
    m_archiveStream = nullptr;
    m_partStream = std::make_unique<zubarc::CWin32MultiPartFileStream>();
    const std::string path = wstringToUtf8(m_partPath);
    m_partStream->setPart(path, false, kMagicLength, -1);
    bool encrypted = false;
    if (!zubarc::probeArchiveFile(path, m_magic, encrypted)) {
        // The part changed since it was accepted, or was never a backup file.
        throw CRestoreBackupError(invalid_file_id);
    }
    if (!encrypted) {
        m_archiveStream = m_partStream.get();
        return;
    }
    m_decryptingStream = std::make_unique<zubarc::CDecryptingStream>(m_partStream.get());
    m_decryptingStream->prepare();
    if (m_decryptingStream->getCipherName() != kAes || m_decryptingStream->getHashName() != kSha1) {
        throw zubarc::CError(kCannotDecrypt, "");
    }
    m_cipher = std::make_unique<zubarc::CAESBlockCipher>(kAes256);
    m_hash = std::make_unique<zubarc::CSHA1Hash>();
    m_decryptingStream->setCipher(m_cipher.get());
    m_decryptingStream->setHash(m_hash.get());
    if (!m_encrypted || CheckPassword() == kPasswordCorrect) {
        m_archiveStream = m_decryptingStream.get();
        if (m_openPartNumber > 0) {
            m_decryptingStream->setNextPartNumber(m_openPartNumber);
        }
        return;
    }
    throw zubarc::CError(kCannotDecrypt, "");
}

int CRestoreBackupManager::CheckPassword() {
    if (!m_decryptingStream) {
        return kPasswordCorrect;
    }
    const std::string password = wstringToUtf8(m_password);
    bool uncheckable = false;
    for (std::int32_t i = 0; i < m_decryptingStream->getKeyRecordCount(); ++i) {
        if (m_decryptingStream->getRecordCipherName(i) != kAes ||
            m_decryptingStream->getRecordDeriverName(i) != kPbkdf2) {
            uncheckable = true;
            continue;
        }
        try {
            zubarc::CAESBlockCipher cipher(kAes256);
            const zubarc::CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(
                m_decryptingStream->getRecordSaltLength(i),
                m_decryptingStream->getRecordIterationCount(i));
            if (m_decryptingStream->unlockKeyRecord(password.c_str(), i, &cipher, &deriver)) {
                return kPasswordCorrect;
            }
        } catch (const zubarc::CError& error) {
            // A key entry whose parameters do not fit: it cannot be tried.
            ReportArchiveError(error, {});
            uncheckable = true;
        }
    }
    return uncheckable ? kPasswordUncheckable : kPasswordWrong;
}

int CRestoreBackupManager::SetPassword(const std::u16string& password) {
    m_password = password;
    try {
        const int result = CheckPassword();
        if (result == kPasswordCorrect) {
            ReadFirstPartHeader();
        }
        return result;
    } catch (const zubarc::CError& error) {
        ReportArchiveError(error, {});
    }
    return kPasswordUncheckable;
}

bool CRestoreBackupManager::ProbeArchive(const std::u16string& path) {
    const std::string local = wstringToUtf8(path);
    const std::string password = wstringToUtf8(m_password);
    const char* const text = m_password.empty() ? nullptr : password.c_str();
    // An encrypted part opens only as the part it is: the number its name gives (the first
    // part without one), else the part asked for.
    std::u16string folder;
    std::u16string baseName;
    std::u16string extension;
    int named = -1;
    SplitPartPath(path, folder, baseName, extension, named);
    named = std::max(named, 0);
    if (zubarc::openArchiveWithPassword(m_header, local, m_magic, text, named)) {
        return true;
    }
    return m_encrypted && m_requiredPart >= 0 && m_requiredPart != named &&
           zubarc::openArchiveWithPassword(m_header, local, m_magic, text, m_requiredPart);
}

void CRestoreBackupManager::ReadFirstPartHeader() {
    m_headerRead = true;
    m_requiredPart = kPartOpen;
    if (ProbeArchive(m_partPath)) {
        m_archiveId = m_header.getArchiveId();
        TakePartCounts();
        m_openPartNumber = m_header.getPartNumber();
        if (m_decryptingStream && m_openPartNumber > 0) {
            m_decryptingStream->setNextPartNumber(m_openPartNumber);
        }
    }
}

void CRestoreBackupManager::SetTargetFolder(const std::u16string& path) {
    m_targetFolder = path;
    if (!m_targetFolder.empty() && m_targetFolder.back() != u'/') {
        m_targetFolder += u'/';
    }
}

bool CRestoreBackupManager::CanRestoreToOriginalLocation() const {
    if (!m_rootItem || !m_indexComplete || m_rootItem->GetChildCount() != 1) {
        return false;
    }
    const CArchiveItem& top = **m_rootItem->GetChildren().begin();
    return top.GetShellId() == EArchiveShellId::kNone && top.GetLeafName() == "/";
}

bool CRestoreBackupManager::SetStep(int step) {
    try {
        switch (step) {
            case 0:
                Close();
                m_state = kStateNone;
                break;
            case 1:
                if (m_state == kStateNone) {
                    m_state = kStateReading;
                    CreateIndexReader();
                } else {
                    if (m_state != kStateReading) {
                        CloseItem();
                    }
                    m_state = kStateReading;
                    ReopenForIndex();
                    EndReadIndexProcess();
                }
                BeginReadIndexProcess();
                break;
            case 2:
                if (m_state != kStateNone) {
                    m_state = kStateRestore;
                    PrepareRestore();
                }
                break;
            case 3:
                EndReadIndexProcess();
                m_state = kStateIndexRead;
                break;
            case 4:
                m_state = kStateFinished;
                if (m_callback) {
                    m_callback->OnProgress(0, 1.0, 1.0, 1.0);
                }
                break;
            case 5:
                // A pass that ends here (a part that was not given) leaves no file half made.
                EndRestorePass();
                AbandonCurrentItem();
                m_state = kStateFailed;
                EndReadIndexProcess();
                if (m_callback) {
                    m_callback->OnProgress(0, 0.0, 0.0, 0.0);
                }
                break;
            default:
                break;
        }
        return true;
    } catch (const zubarc::CError& error) {
        ReportArchiveError(error, {});
        AbandonCurrentItem();
    } catch (const CRestoreBackupError& error) {
        // A failure of the manager's own (a part that is no longer a backup file): the step
        // fails as a whole.
        ReportError(error.GetCode());
        AbandonCurrentItem();
        m_state = kStateFailed;
        EndReadIndexProcess();
    }
    return false;
}

void CRestoreBackupManager::AbandonCurrentItem() {
    m_targetFile.Discard();
    if (m_currentItem && m_callback) {
        m_callback->OnItemFinished(*m_currentItem, true);
    }
    m_currentItem.reset();
}

void CRestoreBackupManager::Close() {
    CloseItem();
    m_rootItem.reset();
    m_restoreList.clear();
    m_listPosition = -1;
    m_indexReader.reset();
    m_archiveStream = nullptr;
    m_decryptingStream.reset();
    m_cipher.reset();
    m_hash.reset();
    m_partStream.reset();
    m_engineManager = {};
    m_messageSink = {};
    m_headerRead = false;
    m_indexComplete = false;
    m_encrypted = false;
    m_requiredPart = kNoPart;
    m_knownPartCount = 1;
    m_partCount = -1;
    m_openPartNumber = -1;
    m_archiveId = 0;
    m_magic = kBackupMagic;
    m_password.clear();
}

void CRestoreBackupManager::CloseItem() {
    EndRestorePass();
    m_currentItem.reset();
    m_partReader.reset();
    m_totalSize = 0;
    m_totalDone = 0;
    // The buffer's memory is kept for the next pass.
    m_buffer.clear();
    EndReadIndexProcess();
}
