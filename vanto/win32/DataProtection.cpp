/*
 * Turns secrets into encrypted records and back, with OpenSSL's AES-256-GCM. Both directions use
 * the key from userKey, which creates or loads the key file on first use and then keeps the key in
 * memory. With n bytes of text, a record has its version at offset 0, the nonce at 1, the cipher
 * text at 13 and the tag at 13 + n. Trouble with the key file throws, while a record that cannot
 * be decrypted gives an empty result.
 */
#include "vanto/win32/DataProtection.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "vanto/core/Exception.h"
#include "vanto/win32/Registry.h"
#include "vanto/win32/UniqueFd.h"

namespace vanto::win32 {

namespace {

constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

using Key = std::array<std::uint8_t, kKeySize>;

[[noreturn]] void fail(const std::string& text) {
    throw CError(String::fromUTF8Bytes(text));
}

// The checks use the open descriptor, not the path, so the file examined is the file read. A wrong
// owner, type or mode throws; false means a read error or fewer than 32 bytes.
bool readKey(int fd, Key& key) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != getuid()) {
        fail("The key file " + dataProtectionKeyFile() + " is not a file of this user.");
    }
    if ((status.st_mode & 077) != 0) {
        fail("The key file " + dataProtectionKeyFile() +
             " can be read by other users; it is not used.");
    }
    // read may deliver less than asked, so it is repeated until the key is full.
    std::size_t got = 0;
    while (got < kKeySize) {
        const ssize_t now = ::read(fd, key.data() + got, kKeySize - got);
        if (now <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(now);
    }
    return true;
}

// The user's key, made on first use.
const Key& userKey() {
    // The lock is held during the file work too, so two threads cannot both make the key. Once
    // set, the key is never replaced, which keeps the returned reference valid. A call that throws
    // leaves it unset, and the next call tries again.
    static std::mutex lock;
    static std::optional<Key> key;
    const std::lock_guard guard(lock);
    if (key) {
        return *key;
    }
    const std::string path = dataProtectionKeyFile();
    const std::string folder = path.substr(0, path.find_last_of('/'));
    // The settings folder is made 0700 by the registry; make it the same way when it is missing.
    std::string partial;
    // For "/a/b" this makes "/a", then "/a/b". Results are ignored because the folders usually
    // exist; a folder that could not be made shows when the file is opened.
    for (std::size_t slash = 1; slash != std::string::npos;) {
        slash = folder.find('/', slash + 1);
        partial = folder.substr(0, slash);
        ::mkdir(partial.c_str(), 0700);
    }
    Key fresh{};
    // With O_EXCL only one process can create the file; the others get EEXIST and go on to read
    // it. Mode 0600 is what readKey accepts later.
    CUniqueFd made(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (made) {
        // The key is used only after fsync has succeeded, since records made under a key that
        // never reached the disk could not be read again.
        if (RAND_bytes(fresh.data(), static_cast<int>(kKeySize)) != 1 ||
            ::write(made.get(), fresh.data(), kKeySize) != static_cast<ssize_t>(kKeySize) ||
            ::fsync(made.get()) != 0) {
            // A partly written file left behind would make later calls take the EEXIST path and
            // fail on it.
            made.reset();
            ::unlink(path.c_str());
            fail("The key file " + path + " could not be written.");
        }
        key = fresh;
        return *key;
    }
    // errno is still that of the exclusive open, so no other system call may come before this
    // test.
    if (errno != EEXIST) {
        fail("The key file " + path + " could not be made.");
    }
    const CUniqueFd existing(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!existing || !readKey(existing.get(), fresh)) {
        fail("The key file " + path + " could not be read.");
    }
    key = fresh;
    return *key;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

}  // namespace

std::string dataProtectionKeyFile() {
    const std::string registry = userRegistryFile();
    return registry.substr(0, registry.find_last_of('/')) + "/dataprotection.key";
}

std::vector<std::uint8_t> protectData(const std::string& plain) {
    const Key& key = userKey();
    // A secret of 5 bytes gives 1 + 12 + 5 + 16 = 34 bytes.
    std::vector<std::uint8_t> record(1 + kNonceSize + plain.size() + kTagSize);
    record[0] = kVersion;
    std::uint8_t* nonce = record.data() + 1;
    std::uint8_t* cipherText = nonce + kNonceSize;
    const Cipher context(EVP_CIPHER_CTX_new());
    int length = 0;
    // Every record needs a new nonce: GCM loses its protection when one is used twice under the
    // same key. Twelve bytes is the cipher's default length, so none is set. The tag exists only
    // after the final step, hence the order.
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1 || !context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_EncryptUpdate(context.get(), cipherText, &length,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), cipherText + length, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            cipherText + plain.size()) != 1) {
        fail("A secret could not be encrypted.");
    }
    return record;
}

std::optional<std::string> unprotectData(const std::vector<std::uint8_t>& record) {
    // The shortest record, that of an empty text, has 29 bytes. This test also keeps the
    // subtraction for size below from wrapping round.
    if (record.size() < 1 + kNonceSize + kTagSize || record[0] != kVersion) {
        return std::nullopt;
    }
    const Key& key = userKey();
    const std::uint8_t* nonce = record.data() + 1;
    const std::uint8_t* cipherText = nonce + kNonceSize;
    const std::size_t size = record.size() - 1 - kNonceSize - kTagSize;
    std::string plain(size, '\0');
    std::array<std::uint8_t, kTagSize> tag{};
    std::copy_n(cipherText + size, kTagSize, tag.begin());
    const Cipher context(EVP_CIPHER_CTX_new());
    int length = 0;
    // The tag must be set before the final step, which compares it. Until that succeeds, plain
    // holds unverified bytes, so a failure returns nothing of them.
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                          cipherText, static_cast<int>(size)) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize),
                            tag.data()) != 1 ||
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length,
                            &length) != 1) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace vanto::win32
