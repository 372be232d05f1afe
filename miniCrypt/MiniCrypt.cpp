/*
 * Wraps OpenSSL's AES, SHA-1, HMAC, key derivation and random bytes. An AES context comes from
 * createContext and needs setKey before the first block or CBC call. The two ECB contexts are
 * keyed once and reused for each block, while the CBC one is set up anew from the stored key on
 * each run, with the chain value held by the caller. Cipher, SHA-1 and HMAC failures throw
 * std::runtime_error; the key derivations and randomBytes return false instead, so their callers
 * must test the result.
 */
#include "miniCrypt/MiniCrypt.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace miniCrypt {

// Keeps the raw key beside the keyed ECB contexts because cbcRun needs it again for every run.
struct Context {
    int keySize = 0;
    std::array<std::uint8_t, 32> key{};
    EVP_CIPHER_CTX* ecbEncrypt = nullptr;
    EVP_CIPHER_CTX* ecbDecrypt = nullptr;
    EVP_CIPHER_CTX* cbc = nullptr;
};

// Also releases a context that createContext could only partly fill, as EVP_CIPHER_CTX_free
// accepts null. The key is wiped with OPENSSL_cleanse because a plain memset just before the
// delete could be optimised away.
void ContextDeleter::operator()(Context* context) const {
    EVP_CIPHER_CTX_free(context->ecbEncrypt);
    EVP_CIPHER_CTX_free(context->ecbDecrypt);
    EVP_CIPHER_CTX_free(context->cbc);
    OPENSSL_cleanse(context->key.data(), context->key.size());
    delete context;
}

namespace {

const EVP_CIPHER* ecbCipher(int keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_ecb();
        case 24:
            return EVP_aes_192_ecb();
        // Means 32 bytes: createContext lets no other size through.
        default:
            return EVP_aes_256_ecb();
    }
}

const EVP_CIPHER* cbcCipher(int keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        default:
            return EVP_aes_256_cbc();
    }
}

// OpenSSL reports success as 1; both 0 and negative results count as failure.
void check(int ok) {
    if (ok != 1) {
        throw std::runtime_error("miniCrypt: cipher operation failed");
    }
}

// Runs whole blocks and moves iv on to the last ciphertext block, so a long range can be split: 48
// bytes in one call give the same output as 16 and then 32 with the same iv array. The length must
// be a multiple of 16 and fit an int.
void cbcRun(Context& context, bool encrypt, std::uint8_t* iv, const std::uint8_t* in,
            std::uint8_t* out, std::size_t length) {
    if (length == 0) {
        return;
    }
    std::array<std::uint8_t, 16> nextIv{};
    // When decrypting in place the output overwrites the last ciphertext block, so it is saved
    // before the run.
    if (!encrypt) {
        std::memcpy(nextIv.data(), in + length - 16, 16);
    }
    check(EVP_CipherInit_ex(context.cbc, cbcCipher(context.keySize), nullptr, context.key.data(),
                            iv, encrypt ? 1 : 0));
    // With padding on, a decrypting update would hold back the last block for a final call, which
    // is not made here.
    EVP_CIPHER_CTX_set_padding(context.cbc, 0);
    int produced = 0;
    check(EVP_CipherUpdate(context.cbc, out, &produced, in, static_cast<int>(length)));
    if (encrypt) {
        std::memcpy(iv, out + length - 16, 16);
    } else {
        std::memcpy(iv, nextIv.data(), 16);
    }
}

}  // namespace

ContextPtr createContext(int keySize) {
    if (keySize != 16 && keySize != 24 && keySize != 32) {
        return nullptr;
    }
    ContextPtr context(new Context);
    context->keySize = keySize;
    context->ecbEncrypt = EVP_CIPHER_CTX_new();
    context->ecbDecrypt = EVP_CIPHER_CTX_new();
    context->cbc = EVP_CIPHER_CTX_new();
    // The early return hands the partly filled context to ContextDeleter.
    if (context->ecbEncrypt == nullptr || context->ecbDecrypt == nullptr ||
        context->cbc == nullptr) {
        return nullptr;
    }
    return context;
}

int keySize(const Context& context) {
    return context.keySize;
}

// Reads exactly keySize bytes from key. Calling it again changes the key for the ECB contexts and
// for later CBC runs alike.
void setKey(Context& context, const std::uint8_t* key) {
    std::memcpy(context.key.data(), key, context.keySize);
    const EVP_CIPHER* cipher = ecbCipher(context.keySize);
    check(EVP_EncryptInit_ex(context.ecbEncrypt, cipher, nullptr, key, nullptr));
    EVP_CIPHER_CTX_set_padding(context.ecbEncrypt, 0);
    check(EVP_DecryptInit_ex(context.ecbDecrypt, cipher, nullptr, key, nullptr));
    EVP_CIPHER_CTX_set_padding(context.ecbDecrypt, 0);
}

// Handles exactly 16 bytes. ECB carries nothing from block to block, so the keyed context serves
// the next call without a new init.
void encryptBlock(Context& context, const std::uint8_t* in, std::uint8_t* out) {
    int produced = 0;
    check(EVP_EncryptUpdate(context.ecbEncrypt, out, &produced, in, 16));
}

void decryptBlock(Context& context, const std::uint8_t* in, std::uint8_t* out) {
    int produced = 0;
    check(EVP_DecryptUpdate(context.ecbDecrypt, out, &produced, in, 16));
}

void cbcEncrypt(Context& context, std::uint8_t* iv, const std::uint8_t* in, std::uint8_t* out,
                std::size_t length) {
    cbcRun(context, true, iv, in, out, length);
}

void cbcDecrypt(Context& context, std::uint8_t* iv, const std::uint8_t* in, std::uint8_t* out,
                std::size_t length) {
    cbcRun(context, false, iv, in, out, length);
}

bool pbkdf2Sha1(const char* password, std::size_t passwordLength, const std::uint8_t* salt,
                std::size_t saltLength, std::uint8_t* out, std::size_t keyLength,
                std::uint32_t iterations) {
    return PKCS5_PBKDF2_HMAC(password, static_cast<int>(passwordLength), salt,
                             static_cast<int>(saltLength), static_cast<int>(iterations), EVP_sha1(),
                             static_cast<int>(keyLength), out) == 1;
}

void sha1(const std::uint8_t* data, std::size_t length, std::uint8_t out[20]) {
    unsigned int size = 0;
    check(EVP_Digest(data, length, out, &size, EVP_sha1(), nullptr));
}

void hmacSha256(const std::uint8_t* key, std::size_t keyLength, const Piece* pieces,
                std::size_t count, std::uint8_t out[32]) {
    // Fetched once for the process: a fetch for every package took the provider store's lock
    // each time, from every thread that makes or checks tags.
    static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* ctx = mac != nullptr ? EVP_MAC_CTX_new(mac) : nullptr;
    char digest[] = "SHA256";
    // The length 0 lets OpenSSL measure the digest name itself.
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                           OSSL_PARAM_construct_end()};
    bool ok = ctx != nullptr && EVP_MAC_init(ctx, key, keyLength, params) == 1;
    for (std::size_t i = 0; ok && i < count; ++i) {
        ok = EVP_MAC_update(ctx, static_cast<const unsigned char*>(pieces[i].data),
                            pieces[i].length) == 1;
    }
    std::size_t produced = 0;
    ok = ok && EVP_MAC_final(ctx, out, &produced, 32) == 1;
    // Freed before check, which may throw; a null context is accepted.
    EVP_MAC_CTX_free(ctx);
    check(ok ? 1 : 0);
}

bool hkdfSha256(const std::uint8_t* secret, std::size_t secretLength, const char* info,
                std::uint8_t* out, std::size_t outLength) {
    // Fetched for each call and therefore freed below, unlike the MAC that hmacSha256 keeps. HKDF
    // with SHA-256 yields at most 255 * 32 = 8160 bytes; a longer request returns false.
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    EVP_KDF_CTX* ctx = kdf != nullptr ? EVP_KDF_CTX_new(kdf) : nullptr;
    char digest[] = "SHA256";
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
                           OSSL_PARAM_construct_octet_string(
                               OSSL_KDF_PARAM_KEY, const_cast<std::uint8_t*>(secret), secretLength),
                           OSSL_PARAM_construct_octet_string(
                               OSSL_KDF_PARAM_INFO, const_cast<char*>(info), std::strlen(info)),
                           OSSL_PARAM_construct_end()};
    const bool ok = ctx != nullptr && EVP_KDF_derive(ctx, out, outLength, params) == 1;
    EVP_KDF_CTX_free(ctx);
    EVP_KDF_free(kdf);
    return ok;
}

bool randomBytes(std::uint8_t* out, std::size_t length) {
    return length == 0 || RAND_bytes(out, static_cast<int>(length)) == 1;
}

void cleanse(void* data, std::size_t length) {
    OPENSSL_cleanse(data, length);
}

}  // namespace miniCrypt
