#pragma once
// What the tests of the component and of its callers share: a read stream over bytes in memory
// that can be told to fail in the ways a real source fails, byte fixtures, and the component's
// own text objects made from literals.
//
// The stream can claim a size larger than the bytes it holds (reads then run short and the
// stream fails where the bytes end, until it is rewound), refuse to rewind, and hand out at
// most a given number of bytes per read. It counts the rewinds asked of it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vorx/Interface.h"
#include "vorx/Objects.h"
#include "vorx/Streams.h"
#include "vorx/Text.h"

namespace vorxtest {

class ByteReadStream : public vorx::CInterface_Impl<vorx::IReadStream, vorx::kIdReadStream> {
public:
    explicit ByteReadStream(std::vector<uint8_t> bytes)
        : bytes_(std::move(bytes)), size_(bytes_.size()) {}

    static vorx::Ref<ByteReadStream> make(std::vector<uint8_t> bytes) {
        return vorx::Ref<ByteReadStream>::adopt(new ByteReadStream(std::move(bytes)));
    }

    // The size told to readers; reads fail where the bytes end.
    void claimSize(uint64_t size) { size_ = size; }
    void refuseRewind() { canRewind_ = false; }
    void limitReads(uint32_t bytesPerRead) { perRead_ = bytesPerRead; }
    int rewinds() const { return rewinds_; }

    uint32_t Read(void* buffer, uint32_t length) override {
        if (failed_) {
            return 0;
        }
        const uint64_t left = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
        const auto n = static_cast<uint32_t>(std::min<uint64_t>({length, left, perRead_}));
        if (n == 0 && length > 0) {
            failed_ = position_ < size_;
            return 0;
        }
        if (n > 0) {
            std::memcpy(buffer, bytes_.data() + position_, n);
        }
        position_ += n;
        return n;
    }
    bool IsEnd() override { return position_ >= size_ || failed_; }
    bool HasFailed() override { return failed_; }
    uint64_t GetPosition() override { return position_; }
    bool ReadExact(void* buffer, uint32_t length) override {
        if (position_ + length > size_) {
            return false;
        }
        auto* out = static_cast<uint8_t*>(buffer);
        uint32_t done = 0;
        while (done < length) {
            const uint32_t n = Read(out + done, length - done);
            if (n == 0) {
                return false;
            }
            done += n;
        }
        return true;
    }
    bool Skip(uint32_t length) override {
        if (failed_ || position_ + length > size_) {
            return false;
        }
        if (position_ + length > bytes_.size()) {
            failed_ = true;
            return false;
        }
        position_ += length;
        return true;
    }
    uint64_t GetSize() override { return size_; }
    bool Rewind() override {
        ++rewinds_;
        if (!canRewind_) {
            return false;
        }
        position_ = 0;
        failed_ = false;
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
    uint64_t size_;
    uint64_t position_ = 0;
    uint64_t perRead_ = UINT64_MAX;
    bool failed_ = false;
    bool canRewind_ = true;
    int rewinds_ = 0;
};

// A well-behaved stream over the bytes.
inline vorx::Ref<vorx::IReadStream> Bytes(std::vector<uint8_t> bytes) {
    return vorx::Ref<vorx::IReadStream>::adopt(new ByteReadStream(std::move(bytes)));
}

// n bytes of value fill.
inline vorx::Ref<vorx::IReadStream> Filled(size_t n, uint8_t fill) {
    return Bytes(std::vector<uint8_t>(n, fill));
}

// Bytes that differ from their neighbours, from the same bytes 256 or 2048 places on, and from
// the bytes of another seed.
inline std::vector<uint8_t> Pattern(size_t count, uint8_t seed = 1) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    }
    return bytes;
}

// Everything the stream holds from its start; nothing when it cannot go back to its start.
inline std::vector<uint8_t> ReadAll(vorx::IReadStream* stream) {
    std::vector<uint8_t> out;
    if (!stream || !stream->Rewind()) {
        return out;
    }
    uint8_t buffer[4096];
    while (const uint32_t n = stream->Read(buffer, sizeof buffer)) {
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

// How many references the object holds, through the counts AddRef and Release answer.
inline int32_t References(vorx::IInterface* object) {
    object->AddRef();
    return object->Release();
}

// The component's text objects, as its manager makes them.
inline vorx::Ref<vorx::IString> Text(const std::string& text) {
    return vorx::Ref<vorx::IString>::adopt(
        vorx::makeNarrowText(text.data(), static_cast<int32_t>(text.size())));
}
inline vorx::Ref<vorx::IString> WideText(const std::u16string& text) {
    return vorx::Ref<vorx::IString>::adopt(
        vorx::makeWideText(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace vorxtest
