/*
 * Measures, writes and parses the content shared by the encryption header and trailer chunks.
 * contentLength() and write() go through the same fields in the same order, and the caller sizes
 * its buffer by the first before calling the second, so a new field must go into both and into
 * read(). read() treats its input as possibly damaged: it checks each number before using it as a
 * buffer size or divisor, and throws kCorrupt when one is out of range.
 */
#include "zubarc/EncryptionHeader.h"

#include "zubarc/ChunkReader.h"
#include "zubarc/Error.h"

#include <cstring>

namespace zubarc {

namespace {

// Block, key and hash sizes of the algorithms an archive can name; anything else is damage.
constexpr std::int64_t kMaxAlgorithmSize = 64;

[[noreturn]] void corrupt(const char* what) {
    throw CError(kCorrupt, std::string("CDecryptingStream: ") + what);
}

// A named algorithm must carry its own sizes, so no other size reaches a derivation.
void checkAlgorithmSizes(const std::string& cipher, std::int32_t blockSize, std::int32_t keySize) {
    // Other cipher names pass here with just the general range of 1 to 64 that read() has already
    // checked.
    if (cipher != "AES") {
        return;
    }
    if (blockSize != 16) {
        corrupt("invalid cipher block size");
    }
    if (keySize != 16 && keySize != 24 && keySize != 32) {
        corrupt("invalid cipher key size");
    }
}

// The buffer is allocated before anything is read, so count must have been checked by the caller;
// a negative one would turn into a huge size.
std::vector<std::uint8_t> readBytes(CChunkReader& reader, std::int64_t count) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    reader.read(bytes.data(), count);
    return bytes;
}

}  // namespace

// Rounds key plus hash up to whole cipher blocks: 16 + 20 = 36 bytes need 48 with a block of 16.
// blockSize must not be zero.
std::int64_t encryptedKeyLength(std::int64_t blockSize, std::int64_t keySize,
                                std::int64_t hashSize) {
    return blockSize * ((keySize + hashSize + blockSize - 1) / blockSize);
}

// True only if the entry exists, has at least 4 bytes and names exactly kTagSize; a tag of another
// length counts as no tag.
bool EncryptionHeader::hasTag() const {
    const ExtraDataEntry* entry = extra.find(kBlockAuth, kBlockHmac);
    return entry != nullptr && entry->data.size() >= 4 &&
           loadU32(entry->data.data()) == static_cast<std::uint32_t>(kTagSize);
}

std::int64_t EncryptionHeader::contentLength() const {
    // The first 8 are the block and key size, the second the hash size and the number of records.
    std::int64_t length = stringFieldLength(cipherName) + 8 + stringFieldLength(hashName) + 8;
    for (const KeyRecord& record : records) {
        // Per record, the first 8 are again block and key size, the second the iteration count and
        // the salt length.
        length += stringFieldLength(record.cipherName) + 8 + stringFieldLength(record.deriverName) +
                  8 +
                  static_cast<std::int64_t>(record.salt.size() + record.iv.size() +
                                            record.encryptedKey.size());
    }
    return length + 8 + 8 + 8 + static_cast<std::int64_t>(iv.size()) + extra.serializedSize();
}

// The buffer must have room for contentLength() bytes. The return value is the number written.
std::int64_t EncryptionHeader::write(std::uint8_t* buffer) const {
    std::int64_t at = writeString(buffer, cipherName);
    at += writeU32(buffer + at, static_cast<std::uint32_t>(blockSize));
    at += writeU32(buffer + at, static_cast<std::uint32_t>(keySize));
    at += writeString(buffer + at, hashName);
    at += writeU32(buffer + at, static_cast<std::uint32_t>(hashSize));
    at += writeU32(buffer + at, static_cast<std::uint32_t>(records.size()));
    for (const KeyRecord& record : records) {
        at += writeString(buffer + at, record.cipherName);
        at += writeU32(buffer + at, static_cast<std::uint32_t>(record.blockSize));
        at += writeU32(buffer + at, static_cast<std::uint32_t>(record.keySize));
        at += writeString(buffer + at, record.deriverName);
        at += writeU32(buffer + at, static_cast<std::uint32_t>(record.iterationCount));
        at += writeU32(buffer + at, static_cast<std::uint32_t>(record.salt.size()));
        // Only the salt has a stored length. read() works out the other two from the block, key
        // and hash sizes, so this order and those sizes belong together.
        for (const auto* bytes : {&record.salt, &record.iv, &record.encryptedKey}) {
            std::memcpy(buffer + at, bytes->data(), bytes->size());
            at += static_cast<std::int64_t>(bytes->size());
        }
    }
    at += writeU64(buffer + at, static_cast<std::uint64_t>(packageSize));
    at += writeU32(buffer + at, static_cast<std::uint32_t>(packageHeaderSize));
    at += writeU32(buffer + at, static_cast<std::uint32_t>(packageTrailerSize));
    // An unknown size of -1 is stored with all bits set and becomes -1 again through the cast in
    // read().
    at += writeU64(buffer + at, static_cast<std::uint64_t>(payloadSize));
    std::memcpy(buffer + at, iv.data(), iv.size());
    at += static_cast<std::int64_t>(iv.size());
    at += extra.write(buffer + at);
    return at;
}

// Fields are set as they are read, so after an exception the object holds a mixture of old and new
// values.
void EncryptionHeader::read(CChunkReader& reader) {
    cipherName = reader.readString();
    blockSize = static_cast<std::int32_t>(reader.readU32());
    // A stored value above the signed range turns negative in the cast and fails the lower bound.
    // Zero must be refused here because blockSize is a divisor further down.
    if (blockSize < 1 || blockSize > kMaxAlgorithmSize) {
        corrupt("invalid cipher block size");
    }
    keySize = static_cast<std::int32_t>(reader.readU32());
    if (keySize < 1 || keySize > kMaxAlgorithmSize) {
        corrupt("invalid cipher key size");
    }
    checkAlgorithmSizes(cipherName, blockSize, keySize);
    hashName = reader.readString();
    // The hash size has to be known before the records, as the length of each encrypted key
    // depends on it.
    hashSize = static_cast<std::int32_t>(reader.readU32());
    if (hashSize < 1 || hashSize > kMaxAlgorithmSize) {
        corrupt("invalid hash size");
    }
    if (hashName == "SHA-1" && hashSize != 20) {
        corrupt("invalid hash size");
    }
    const auto count = static_cast<std::int32_t>(reader.readU32());
    // At least one record is required, since the data key can be had only through one.
    if (count < 1 || count > kMaxKeyRecords) {
        corrupt("invalid number of key records");
    }
    records.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        KeyRecord record;
        record.cipherName = reader.readString();
        record.blockSize = static_cast<std::int32_t>(reader.readU32());
        if (record.blockSize < 1 || record.blockSize > kMaxAlgorithmSize) {
            corrupt("invalid cipher block size");
        }
        record.keySize = static_cast<std::int32_t>(reader.readU32());
        if (record.keySize < 1 || record.keySize > kMaxAlgorithmSize) {
            corrupt("invalid cipher key size");
        }
        checkAlgorithmSizes(record.cipherName, record.blockSize, record.keySize);
        record.deriverName = reader.readString();
        record.iterationCount = static_cast<std::int32_t>(reader.readU32());
        if (record.iterationCount < 0 || record.iterationCount > kMaxIterationCount) {
            corrupt("invalid key deriver iteration count");
        }
        const auto saltSize = static_cast<std::int32_t>(reader.readU32());
        // Zero is valid: a key given without a deriver has no salt.
        if (saltSize < 0 || saltSize > kMaxSaltLength) {
            corrupt("invalid key derivation salt size");
        }
        record.salt = readBytes(reader, saltSize);
        record.iv = readBytes(reader, record.blockSize);
        record.encryptedKey =
            readBytes(reader, encryptedKeyLength(record.blockSize, record.keySize, hashSize));
        records.push_back(std::move(record));
    }
    packageSize = static_cast<std::int64_t>(reader.readU64());
    // Packages hold whole blocks and at most 16 MiB. With a block of 16, 65536 passes and 65544
    // does not.
    if (packageSize <= 0 || packageSize % blockSize != 0 || packageSize > (1 << 24)) {
        corrupt("invalid data package size");
    }
    packageHeaderSize = static_cast<std::int32_t>(reader.readU32());
    if (packageHeaderSize < 1 || packageHeaderSize > 4096) {
        corrupt("invalid data package header size");
    }
    packageTrailerSize = static_cast<std::int32_t>(reader.readU32());
    // The lower bound of 4 is the CRC that ends a package without a tag.
    if (packageTrailerSize < 4 || packageTrailerSize > 4096) {
        corrupt("invalid data package trailer size");
    }
    payloadSize = static_cast<std::int64_t>(reader.readU64());
    if (payloadSize < -1) {
        corrupt("invalid data payload size");
    }
    iv = readBytes(reader, blockSize);
    extra.read(reader);
    // This has to wait for the extra entries, because they tell whether packages are tagged; the
    // trailer must then hold the tag and the CRC.
    if (hasTag() && packageTrailerSize < kTagSize + 4) {
        corrupt("invalid data package trailer size");
    }
    // In a chunk of known length, whatever follows the extra entries is passed over instead of
    // being refused. When the length is unknown nothing is skipped.
    if (reader.getLength() >= 0) {
        reader.skipToEnd();
    }
}

}  // namespace zubarc
