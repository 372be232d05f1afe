#pragma once
// The algorithm objects of the password layer, each behind a small interface: AES blocks and
// CBC ranges, SHA-1, PBKDF2 with HMAC-SHA-1, and two random sources (MT19937 for archive ids,
// the system's secure source for key material). Key material lives in CSecureBytes, which is
// wiped before it is freed. Single-owner objects; one thread at a time.

#include "miniCrypt/MiniCrypt.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zubarc {

class CSecureBytes {
public:
    CSecureBytes() = default;
    explicit CSecureBytes(std::size_t size) : m_bytes(size) {}
    CSecureBytes(const std::uint8_t* data, std::size_t size) : m_bytes(data, data + size) {}
    CSecureBytes(const CSecureBytes& other) = default;
    CSecureBytes(CSecureBytes&& other) noexcept : m_bytes(std::move(other.m_bytes)) {}
    CSecureBytes& operator=(const CSecureBytes& other) {
        if (this != &other) {
            wipe();
            m_bytes = other.m_bytes;
        }
        return *this;
    }
    CSecureBytes& operator=(CSecureBytes&& other) noexcept {
        wipe();
        m_bytes = std::move(other.m_bytes);
        return *this;
    }
    ~CSecureBytes() { wipe(); }
    void wipe() {
        if (!m_bytes.empty()) {
            miniCrypt::cleanse(m_bytes.data(), m_bytes.size());
        }
        m_bytes.clear();
    }
    std::uint8_t* data() { return m_bytes.data(); }
    const std::uint8_t* data() const { return m_bytes.data(); }
    std::size_t size() const { return m_bytes.size(); }
    bool empty() const { return m_bytes.empty(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

class IRandomDataGenerator {
public:
    virtual ~IRandomDataGenerator() = default;
    virtual void generate(std::uint8_t* buffer, std::size_t length) = 0;
};

// MT19937 with the standard seeding; each output emits its lowest byte first.
class CMersenneTwisterRandomDataGenerator : public IRandomDataGenerator {
public:
    explicit CMersenneTwisterRandomDataGenerator(std::uint32_t seed) : m_engine(seed) {}
    void generate(std::uint8_t* buffer, std::size_t length) override;

private:
    std::mt19937 m_engine;
};

// The operating system's secure source; throws CError code 5 if it fails.
class CSystemRandomDataGenerator : public IRandomDataGenerator {
public:
    void generate(std::uint8_t* buffer, std::size_t length) override;
};

class IKeyDeriver {
public:
    virtual ~IKeyDeriver() = default;
    virtual const char* getName() const = 0;
    virtual std::int32_t getIterationCount() const = 0;
    virtual std::int32_t getSaltLength() const = 0;
    virtual void deriveKey(const char* password, const std::uint8_t* salt, std::uint8_t* out,
                           std::int32_t keyLength) const = 0;
};

// Iterations new archives use; archives store the count per key record and keep theirs.
constexpr std::int32_t kDefaultIterationCount = 600000;
constexpr std::int32_t kDefaultSaltLength = 16;

class CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver : public IKeyDeriver {
public:
    CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver(std::int32_t saltLength, std::int32_t iterations)
        : m_saltLength(saltLength), m_iterations(iterations) {}
    const char* getName() const override { return "PKCS#5_PBKDF2_SHA-1_HMAC"; }
    std::int32_t getIterationCount() const override { return m_iterations; }
    std::int32_t getSaltLength() const override { return m_saltLength; }
    void deriveKey(const char* password, const std::uint8_t* salt, std::uint8_t* out,
                   std::int32_t keyLength) const override;

private:
    std::int32_t m_saltLength;
    std::int32_t m_iterations;
};

class IHash {
public:
    virtual ~IHash() = default;
    virtual const char* getName() const = 0;
    virtual std::int32_t getSize() const = 0;
    virtual void hash(const std::uint8_t* data, std::size_t length, std::uint8_t* out) const = 0;
};

class CSHA1Hash : public IHash {
public:
    const char* getName() const override { return "SHA-1"; }
    std::int32_t getSize() const override { return 20; }
    void hash(const std::uint8_t* data, std::size_t length, std::uint8_t* out) const override {
        miniCrypt::sha1(data, length, out);
    }
};

class IBlockCipher {
public:
    virtual ~IBlockCipher() = default;
    virtual const char* getName() const = 0;
    virtual std::int32_t getKeyLength() const = 0;
    virtual std::int32_t getBlockSize() const = 0;
    virtual CSecureBytes generateKey(IRandomDataGenerator& random) const = 0;
    virtual CSecureBytes deriveKey(const char* password, const IKeyDeriver& deriver,
                                   const std::uint8_t* salt) const = 0;
    virtual void setEncryptKey(const CSecureBytes& key) = 0;
    virtual void setDecryptKey(const CSecureBytes& key) = 0;
    virtual void encryptBlock(const std::uint8_t* in, std::uint8_t* out) = 0;
    virtual void decryptBlock(const std::uint8_t* in, std::uint8_t* out) = 0;
    // CBC over whole blocks; chain holds the block before and afterwards the last ciphertext.
    virtual void encryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out,
                            std::size_t length) = 0;
    virtual void decryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out,
                            std::size_t length) = 0;
    // A new object of the same algorithm and key size, without a key: one for each thread
    // that works with the same key at the same time.
    virtual std::unique_ptr<IBlockCipher> createUnkeyed() const = 0;
};

// AES; key size selector 0: 16 bytes, 1: 24 bytes, else 32 bytes.
class CAESBlockCipher : public IBlockCipher {
public:
    explicit CAESBlockCipher(int keySizeSelector = 2);
    const char* getName() const override { return "AES"; }
    std::int32_t getKeyLength() const override { return m_keyLength; }
    std::int32_t getBlockSize() const override { return 16; }
    CSecureBytes generateKey(IRandomDataGenerator& random) const override;
    CSecureBytes deriveKey(const char* password, const IKeyDeriver& deriver,
                           const std::uint8_t* salt) const override;
    void setEncryptKey(const CSecureBytes& key) override;
    void setDecryptKey(const CSecureBytes& key) override;
    void encryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
    void decryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
    void encryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out,
                    std::size_t length) override;
    void decryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out,
                    std::size_t length) override;
    std::unique_ptr<IBlockCipher> createUnkeyed() const override;

private:
    std::int32_t m_keyLength;
    miniCrypt::ContextPtr m_encrypt;
    miniCrypt::ContextPtr m_decrypt;
};

}  // namespace zubarc
