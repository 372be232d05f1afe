/*
 * Owns an encrypting stream together with the helpers it reaches through raw pointers. Build
 * therefore makes the helpers first and the stream last, and Reset destroys them in the opposite
 * order.
 */
#include "kelvad/backup/ArchiveEncryption.h"

#include <string>

#include "bckprj/TextConversions.h"
#include "kelvad/backup/ArchiveChainSettings.h"
#include "miniCrypt/MiniCrypt.h"

zubarc::IMultiPartStream* CArchiveEncryption::Build(zubarc::IMultiPartStream* archive,
                                                    std::u16string_view password) {
    // Without this, a second Build would destroy the old helpers one by one while the old stream
    // still pointed to them.
    Reset();
    // The data key and the salts come from the system's secure random source.
    m_random = std::make_unique<zubarc::CSystemRandomDataGenerator>();
    m_cipher = std::make_unique<zubarc::CAESBlockCipher>();
    m_recordCipher = std::make_unique<zubarc::CAESBlockCipher>();
    m_hash = std::make_unique<zubarc::CSHA1Hash>();
    m_keyDeriver = std::make_unique<zubarc::CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver>(
        archivechain::kSaltLength, archivechain::kIterations);
    m_encrypting = std::make_unique<zubarc::CEncryptingStream>(
        archive, m_cipher.get(), m_hash.get(), m_random.get(),
        archivechain::kEncryptionPackageSize);
    std::string utf8 = bckprj::wideToUtf8(password);
    m_encrypting->addPasswordKey(m_recordCipher.get(), m_keyDeriver.get(), utf8.c_str());
    miniCrypt::cleanse(utf8.data(), utf8.size());
    // This object keeps the stream; the pointer is good until the next Build, Reset or
    // destruction.
    return m_encrypting.get();
}

void CArchiveEncryption::Restart() {
    if (m_encrypting) {
        m_encrypting->restart();
    }
}

void CArchiveEncryption::Reset() {
    m_encrypting.reset();
    m_keyDeriver.reset();
    m_hash.reset();
    m_recordCipher.reset();
    m_cipher.reset();
    m_random.reset();
}
