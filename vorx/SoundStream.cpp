/*
 * Builds the block-wise sound operations from the byte-stream ones. ReadSound, SkipSound and
 * GetDurationMs take the format from soundFormatOf, which falls back to CD audio and so gives them
 * positive numbers to calculate with. Constant-format streams share one QueryInterface answer
 * here.
 */
#include "vorx/SoundStream.h"

#include <algorithm>

namespace vorx {

SoundFormatRecord soundFormatOf(ISoundStream* stream) {
    int32_t rate = 44100;
    int32_t channels = 2;
    int32_t bits = 16;
    SoundFormatRecord format;
    // The record is filled only when all three values are usable; otherwise the whole answer is
    // dropped. Asking for at least 8 bits keeps bytesPerSample, and with it the divisor in
    // GetDurationMs, from being 0.
    if (stream && stream->GetFormat(&rate, &channels, &bits) && rate > 0 && channels > 0 &&
        bits >= 8) {
        format = {channels, bits / 8, rate};
    }
    return format;
}

bool queryConstFormatSoundStream(IConstFormatSoundStream* stream, int32_t id, void** out) {
    switch (id) {
        case kIdInterface:
        case kIdReadStream:
        case kIdReadStreamBase:
        case kIdSoundStream:
        case kIdConstFormatSoundStream:
            *out = stream;
            stream->AddRef();
            return true;
        default:
            *out = nullptr;
            return false;
    }
}

bool ISoundStream::ReadSound(void* buffer, uint32_t size, uint32_t* bytes,
                             SoundFormatRecord* format) {
    if (format) {
        *format = soundFormatOf(this);
    }
    const uint32_t n = buffer && size > 0 ? Read(buffer, size) : 0;
    if (bytes) {
        *bytes = n;
    }
    return !HasFailed();
}

bool ISoundStream::SkipSound(uint32_t* bytes, SoundFormatRecord* format) {
    const SoundFormatRecord f = soundFormatOf(this);
    if (format) {
        *format = f;
    }
    const uint64_t size = GetSize();
    const uint64_t left = size - std::min(GetPosition(), size);
    // With CD audio a block is 8192 * 4 = 32768 bytes, so 40000 bytes left are skipped as 32768
    // and then 7232.
    const auto n = static_cast<uint32_t>(
        std::min<uint64_t>(left, 8192ull * static_cast<uint64_t>(f.channels * f.bytesPerSample)));
    const bool moved = n == 0 || Skip(n);
    if (bytes) {
        *bytes = moved ? n : 0;
    }
    return moved && !HasFailed();
}

int64_t ISoundStream::GetDurationMs() {
    const SoundFormatRecord f = soundFormatOf(this);
    // CD audio gives 176400 bytes a second, so 1764000 bytes last 10000 ms.
    const auto rate = static_cast<uint64_t>(f.sampleRate) * f.channels * f.bytesPerSample;
    return static_cast<int64_t>(GetSize() * 1000 / rate);
}

}  // namespace vorx
