#pragma once
// The content of the "ENCH" and "ENCT" chunks: data cipher, hash, key records, the data
// package geometry, the part's payload size and data IV, and extra blocks. An "Auth"/"HMAC"
// block announces the HMAC-SHA-256 tag in front of every package's CRC. Parsing checks every
// value that would drive memory or work before it is used (CError code 5).

#include "zubarc/Bytes.h"
#include "zubarc/ExtraDataList.h"

#include <string>
#include <vector>

namespace zubarc {

class CChunkReader;

constexpr ChunkId kChunkEncHeader = chunkId("ENCH");
constexpr ChunkId kChunkEncData = chunkId("ENCD");
constexpr ChunkId kChunkEncTrailer = chunkId("ENCT");
constexpr ChunkId kBlockAuth = chunkId("Auth");
constexpr ChunkId kBlockHmac = chunkId("HMAC");
constexpr std::int32_t kTagSize = 32;

// Largest values an archive may ask for: beyond them a header is damaged or hostile.
constexpr std::int64_t kMaxIterationCount = 10000000;
constexpr std::int64_t kMaxSaltLength = 1024;
constexpr std::int64_t kMaxKeyRecords = 256;

struct KeyRecord {
    std::string cipherName;
    std::int32_t blockSize = 0;
    std::int32_t keySize = 0;
    std::string deriverName;
    std::int32_t iterationCount = 0;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> iv;
    std::vector<std::uint8_t> encryptedKey;
};

struct EncryptionHeader {
    std::string cipherName;
    std::int32_t blockSize = 0;
    std::int32_t keySize = 0;
    std::string hashName;
    std::int32_t hashSize = 0;
    std::vector<KeyRecord> records;
    std::int64_t packageSize = 0;
    std::int32_t packageHeaderSize = 1;
    std::int32_t packageTrailerSize = 4;
    std::int64_t payloadSize = -1;
    std::vector<std::uint8_t> iv;
    CExtraDataList extra;

    bool hasTag() const;
    std::int64_t contentLength() const;
    // Writes the content; returns its length.
    std::int64_t write(std::uint8_t* buffer) const;
    // Reads the content of the current chunk; the rest of the chunk is skipped.
    void read(CChunkReader& reader);
};

// Ciphertext length of a key record: the data key and its hash, padded to whole blocks.
std::int64_t encryptedKeyLength(std::int64_t blockSize, std::int64_t keySize,
                                std::int64_t hashSize);

}  // namespace zubarc
