/*
 * Implements the password layer's algorithm objects as thin calls into miniCrypt, turning a failed
 * random or derivation call into a CError. A cipher object makes or derives a key of its own key
 * length, which the caller then hands to setEncryptKey or setDecryptKey before using the block and
 * CBC calls of that direction. The two directions hold separate contexts, so setting one key
 * leaves the other as it was.
 */
#include "zubarc/Crypto.h"

#include "zubarc/Error.h"

#include <cstring>

namespace zubarc {

void CMersenneTwisterRandomDataGenerator::generate(std::uint8_t* buffer, std::size_t length) {
    std::size_t at = 0;
    while (at < length) {
        // Unused bytes of the last output are dropped: 5 bytes take two outputs, so two calls for
        // 5 bytes differ from one call for 10, which takes three.
        const std::uint32_t value = static_cast<std::uint32_t>(m_engine());
        for (int i = 0; i < 4 && at < length; ++i) {
            buffer[at++] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
}

void CSystemRandomDataGenerator::generate(std::uint8_t* buffer, std::size_t length) {
    if (!miniCrypt::randomBytes(buffer, length)) {
        throw CError(kCorrupt, "CSystemRandomDataGenerator: no random data available.");
    }
}

void CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver::deriveKey(const char* password, const std::uint8_t* salt,
                                                   std::uint8_t* out,
                                                   std::int32_t keyLength) const {
    // The password ends at its first zero byte, and salt must point to at least m_saltLength
    // bytes.
    if (!miniCrypt::pbkdf2Sha1(
            password, std::strlen(password), salt, static_cast<std::size_t>(m_saltLength), out,
            static_cast<std::size_t>(keyLength), static_cast<std::uint32_t>(m_iterations))) {
        throw CError(kCorrupt, "CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver: key derivation failed.");
    }
}

// The contexts are created from m_keyLength, so it must stay declared before them in the class.
CAESBlockCipher::CAESBlockCipher(int keySizeSelector)
    : m_keyLength(keySizeSelector == 0 ? 16 : (keySizeSelector == 1 ? 24 : 32)),
      m_encrypt(miniCrypt::createContext(m_keyLength)),
      m_decrypt(miniCrypt::createContext(m_keyLength)) {}

std::unique_ptr<IBlockCipher> CAESBlockCipher::createUnkeyed() const {
    // Turns the length back into the constructor's selector, for example 24 into 1.
    return std::make_unique<CAESBlockCipher>(m_keyLength == 16 ? 0 : (m_keyLength == 24 ? 1 : 2));
}

CSecureBytes CAESBlockCipher::generateKey(IRandomDataGenerator& random) const {
    CSecureBytes key(static_cast<std::size_t>(m_keyLength));
    random.generate(key.data(), key.size());
    return key;
}

CSecureBytes CAESBlockCipher::deriveKey(const char* password, const IKeyDeriver& deriver,
                                        const std::uint8_t* salt) const {
    CSecureBytes key(static_cast<std::size_t>(m_keyLength));
    deriver.deriveKey(password, salt, key.data(), m_keyLength);
    return key;
}

void CAESBlockCipher::setEncryptKey(const CSecureBytes& key) {
    // The key's size is not passed on, so the key must hold m_keyLength bytes.
    miniCrypt::setKey(*m_encrypt, key.data());
}

void CAESBlockCipher::setDecryptKey(const CSecureBytes& key) {
    miniCrypt::setKey(*m_decrypt, key.data());
}

void CAESBlockCipher::encryptBlock(const std::uint8_t* in, std::uint8_t* out) {
    miniCrypt::encryptBlock(*m_encrypt, in, out);
}

void CAESBlockCipher::decryptBlock(const std::uint8_t* in, std::uint8_t* out) {
    miniCrypt::decryptBlock(*m_decrypt, in, out);
}

void CAESBlockCipher::encryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out,
                                 std::size_t length) {
    miniCrypt::cbcEncrypt(*m_encrypt, chain, in, out, length);
}

void CAESBlockCipher::decryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out,
                                 std::size_t length) {
    miniCrypt::cbcDecrypt(*m_decrypt, chain, in, out, length);
}

}  // namespace zubarc
