#pragma once
// The encryption at the top of an archive writer chain, as the backup and the encrypted disc
// build it alike: the encrypting stream over the archive with its cipher and hash, key material
// from the system's secure random source, and one key entry derived from the user's password.

#include <memory>
#include <string_view>

#include "zubarc/Crypto.h"
#include "zubarc/EncryptingStream.h"

class CArchiveEncryption {
public:
    CArchiveEncryption() = default;
    CArchiveEncryption(const CArchiveEncryption&) = delete;
    CArchiveEncryption& operator=(const CArchiveEncryption&) = delete;
    ~CArchiveEncryption() { Reset(); }

    // Makes the encrypting stream over `archive` with a key entry for `password` and answers
    // it as the chain's new top. The password's UTF-8 copy is wiped once the entry is made; the
    // caller wipes its own.
    zubarc::IMultiPartStream* Build(zubarc::IMultiPartStream* archive,
                                    std::u16string_view password);
    // Back before the first part with the same key entry, for a chain whose archive starts
    // again: the parts repeat their bytes (see zubarc::CEncryptingStream::restart). Nothing
    // when no stream was built.
    void Restart();
    // The encrypting stream goes first, then what it was made over.
    void Reset();

private:
    std::unique_ptr<zubarc::IRandomDataGenerator> m_random;
    std::unique_ptr<zubarc::IBlockCipher> m_cipher;
    std::unique_ptr<zubarc::IBlockCipher> m_recordCipher;
    std::unique_ptr<zubarc::IHash> m_hash;
    std::unique_ptr<zubarc::IKeyDeriver> m_keyDeriver;
    std::unique_ptr<zubarc::CEncryptingStream> m_encrypting;
};
