#pragma once
// A sound stream over PCM in memory for the tests of sound-stream filters and adapters.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "vorx/SoundStream.h"

namespace vorxtest {

// PCM in one format, handed out at most maxChunk bytes per read; answers the sound-stream id,
// or only the plain read-stream one when Id is kIdReadStream. The block operations are the
// sound stream's defaults. failAfter makes every read from that position on fail, rewindFails
// makes Rewind answer false; reads records the sizes asked for.
template <int32_t Id = vorx::kIdSoundStream>
class MemorySound final : public vorx::CInterface_Impl<vorx::IConstFormatSoundStream, Id> {
public:
    MemorySound(std::vector<uint8_t> bytes, int32_t rate = 44100, int32_t channels = 2,
                int32_t bits = 16, uint32_t maxChunk = 1u << 30)
        : bytes_(std::move(bytes)),
          rate_(rate),
          channels_(channels),
          bits_(bits),
          maxChunk_(maxChunk) {}

    uint32_t Read(void* buffer, uint32_t length) override {
        if (position_ >= failAfter) {
            failed_ = true;
            return 0;
        }
        reads.push_back(length);
        const auto n = static_cast<uint32_t>(
            std::min<uint64_t>({length, maxChunk_, bytes_.size() - position_}));
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    bool IsEnd() override { return position_ == bytes_.size(); }
    bool HasFailed() override { return failed_; }
    uint64_t GetPosition() override { return position_; }
    bool ReadExact(void* buffer, uint32_t length) override {
        return Read(buffer, length) == length;
    }
    bool Skip(uint32_t length) override {
        if (length > bytes_.size() - position_) {
            return false;
        }
        position_ += length;
        return true;
    }
    uint64_t GetSize() override { return bytes_.size(); }
    bool Rewind() override {
        if (rewindFails) {
            return false;
        }
        position_ = 0;
        return true;
    }
    bool GetFormat(int32_t* rate, int32_t* channels, int32_t* bits) override {
        *rate = rate_;
        *channels = channels_;
        *bits = bits_;
        return true;
    }

    std::vector<uint32_t> reads;
    size_t failAfter = SIZE_MAX;
    bool rewindFails = false;

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
    int32_t rate_, channels_, bits_;
    uint32_t maxChunk_;
    bool failed_ = false;
};

// Frames of a 16-bit tone in every channel (each channel a little apart), seeded.
inline std::vector<uint8_t> tone16(size_t frames, int channels, int seed = 1) {
    std::vector<uint8_t> out(frames * static_cast<size_t>(channels) * 2);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const auto s = static_cast<int16_t>(
                8000 * std::sin(0.01 * static_cast<double>(i) * (c + 1) + seed));
            std::memcpy(&out[(i * static_cast<size_t>(channels) + static_cast<size_t>(c)) * 2], &s,
                        2);
        }
    }
    return out;
}

}  // namespace vorxtest
