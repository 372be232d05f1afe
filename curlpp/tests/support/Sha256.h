/*
 * Computes SHA-256 digests through OpenSSL's EVP interface, either piece by piece or for one
 * string in a single call. The context is started on construction, fed by updates and finished by
 * the hex call, so an object serves one digest and takes no data afterwards.
 */
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <string>

namespace tw_test {

// SHA-256 over data given piece by piece, as lower-case hex.
class Sha256 {
public:
    Sha256() : m_context(EVP_MD_CTX_new()) {
        EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr);
    }
    void update(const void* data, std::size_t size) {
        EVP_DigestUpdate(m_context.get(), data, size);
    }
    std::string hex() {
        unsigned char digest[32];
        unsigned int length = 0;
        EVP_DigestFinal_ex(m_context.get(), digest, &length);
        static const char* digits = "0123456789abcdef";
        std::string text;
        // High half first: byte 0xAF gives index 10, then 15, so "af"; 32 bytes make 64
        // characters.
        for (unsigned int i = 0; i < length; ++i) {
            text += digits[digest[i] >> 4];
            text += digits[digest[i] & 15];
        }
        return text;
    }

private:
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> m_context;
};

inline std::string sha256Hex(const std::string& data) {
    Sha256 digest;
    digest.update(data.data(), data.size());
    return digest.hex();
}

}  // namespace tw_test
