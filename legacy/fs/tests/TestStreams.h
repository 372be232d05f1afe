/*
 * Serves bytes from a vector through the read stream interface and collects a stream's bytes back
 * into a vector. ByteStream moves one position through Read, Skip and Rewind, and that position
 * never passes the end, which keeps the unsigned subtractions from wrapping. Bytes and Filled wrap
 * new streams in references, while ReadAll works on any IReadStream.
 */
#pragma once
// Small stream helpers shared by the file-system tests.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vorx/Interface.h"
#include "vorx/Streams.h"

namespace testing_fs {

// A rewindable read stream over bytes in memory.
class ByteStream : public vorx::CInterface_Impl<vorx::IReadStream, vorx::kIdReadStream> {
public:
    explicit ByteStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint32_t Read(void* buffer, uint32_t length) override {
        // Clamped to what is left: with 10 bytes and position 8, a request for 4 yields 2, and the
        // next one 0.
        const uint64_t n = std::min<uint64_t>(length, bytes_.size() - position_);
        if (n) {
            // An empty vector may have a null data pointer, which memcpy must not be given even
            // for zero bytes.
            std::memcpy(buffer, bytes_.data() + position_, n);
        }
        position_ += n;
        return static_cast<uint32_t>(n);
    }
    bool IsEnd() override { return position_ >= bytes_.size(); }
    bool HasFailed() override { return false; }
    uint64_t GetPosition() override { return position_; }
    bool ReadExact(void* buffer, uint32_t length) override {
        // The length is checked first, so a request that is too long consumes nothing.
        return bytes_.size() - position_ >= length && Read(buffer, length) == length;
    }
    bool Skip(uint32_t length) override {
        if (bytes_.size() - position_ < length) {
            return false;
        }
        position_ += length;
        return true;
    }
    uint64_t GetSize() override { return bytes_.size(); }
    bool Rewind() override {
        position_ = 0;
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
    uint64_t position_ = 0;
};

inline vorx::Ref<vorx::IReadStream> Bytes(std::vector<uint8_t> bytes) {
    return vorx::Ref<vorx::IReadStream>::adopt(new ByteStream(std::move(bytes)));
}

// n bytes of value fill.
inline vorx::Ref<vorx::IReadStream> Filled(size_t n, uint8_t fill) {
    return Bytes(std::vector<uint8_t>(n, fill));
}

// Everything the stream holds from its start.
inline std::vector<uint8_t> ReadAll(vorx::IReadStream* stream) {
    std::vector<uint8_t> out;
    // A null stream or a refused rewind gives the same empty result as an empty stream.
    if (!stream || !stream->Rewind()) {
        return out;
    }
    uint8_t buffer[4096];
    for (;;) {
        const uint32_t n = stream->Read(buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

}  // namespace testing_fs
