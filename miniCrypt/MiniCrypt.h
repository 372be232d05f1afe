#pragma once
// The archive library's only door to the cryptographic primitives. Everything runs through
// OpenSSL 3's EVP interfaces; the functions are free of state except for the AES context.
// Thread-safe as far as OpenSSL is; a context is used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace miniCrypt {

struct Context;
struct ContextDeleter {
    void operator()(Context* context) const;
};
using ContextPtr = std::unique_ptr<Context, ContextDeleter>;

// An AES context for 16, 24 or 32-byte keys; null for other sizes.
ContextPtr createContext(int keySize);
int keySize(const Context& context);
// Keys both directions; the key bytes are copied and wiped again on the next call or at the end.
void setKey(Context& context, const std::uint8_t* key);
void encryptBlock(Context& context, const std::uint8_t* in, std::uint8_t* out);
void decryptBlock(Context& context, const std::uint8_t* in, std::uint8_t* out);
// CBC over whole blocks (length a multiple of 16); iv is the chain value before the range and
// holds the last ciphertext block afterwards. In and out may be the same buffer.
void cbcEncrypt(Context& context, std::uint8_t* iv, const std::uint8_t* in, std::uint8_t* out,
                std::size_t length);
void cbcDecrypt(Context& context, std::uint8_t* iv, const std::uint8_t* in, std::uint8_t* out,
                std::size_t length);

bool pbkdf2Sha1(const char* password, std::size_t passwordLength, const std::uint8_t* salt,
                std::size_t saltLength, std::uint8_t* out, std::size_t keyLength,
                std::uint32_t iterations);
void sha1(const std::uint8_t* data, std::size_t length, std::uint8_t out[20]);
// HMAC-SHA-256 over several pieces in order.
struct Piece {
    const void* data;
    std::size_t length;
};
void hmacSha256(const std::uint8_t* key, std::size_t keyLength, const Piece* pieces,
                std::size_t count, std::uint8_t out[32]);
// HKDF with SHA-256 (extract and expand; no salt).
bool hkdfSha256(const std::uint8_t* secret, std::size_t secretLength, const char* info,
                std::uint8_t* out, std::size_t outLength);
// The operating system's secure random source; false when it fails.
bool randomBytes(std::uint8_t* out, std::size_t length);
void cleanse(void* data, std::size_t length);

}  // namespace miniCrypt
