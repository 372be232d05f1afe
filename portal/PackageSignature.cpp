/*
 * Checks a detached Ed25519 signature with OpenSSL: first the lengths, then the PEM key, then one
 * verify call. A failure at any step returns false, and the smart pointers free the OpenSSL
 * objects on each return.
 */
#include "portal/PackageSignature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace portal {

bool verifyEd25519Signature(const std::string& content, const std::string& signature,
                            const vanto::String& publicKeyPem) {
    const std::string pem = publicKeyPem.toStdString();
    if (pem.empty() || signature.size() != 64) {
        return false;
    }
    // The BIO reads pem in place without copying it, so pem is declared first and outlives it.
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    if (!bio) {
        return false;
    }
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
        return false;
    }
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so the digest argument must stay null.
    if (!context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return false;
    }
    // OpenSSL answers 1 for a match, 0 for a mismatch and possibly a negative value for an error,
    // so only 1 counts.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(),
                            reinterpret_cast<const unsigned char*>(content.data()),
                            content.size()) == 1;
}

}  // namespace portal
