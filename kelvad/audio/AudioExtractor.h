#pragma once
// The pull interfaces through which the preview player takes its sound: a resource that is
// read chunk by chunk and seeked by seconds, and the chunks it hands out.
//
// The video-disc module owns these interfaces once it has its player; until then they live
// here, with the operations the suite's audio sources answer and nothing more.

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace moviedisc {

// One block of interleaved PCM. Chunks never change once made; a holder may keep one after
// its resource moved on. Any thread may read a chunk.
class IAudioChunk : public virtual vanto::IBase {
public:
    virtual std::int32_t getChannelCount() const = 0;
    virtual std::int32_t getSampleRate() const = 0;
    // The first byte of the samples; getByteCount bytes are valid.
    virtual const std::uint8_t* getData() const = 0;
    virtual std::int32_t getFrameCount() const = 0;
    virtual std::int32_t getByteCount() const = 0;
};

// A sound source read in chunks: readNextChunk makes the next chunk current, the chunk
// queries describe the current one (0 when there is none). Times are seconds. One thread
// drives a resource at a time.
class IAudioResource : public virtual vanto::IBase {
public:
    // False at the end or when the source fails; the current chunk then stays.
    virtual bool readNextChunk() = 0;
    // Starts the source over; the current chunk and time stay until the next read.
    virtual bool rewind() = 0;
    // True when a chunk that starts at or after seconds is current; false when the sound
    // ended first.
    virtual bool seekTo(double seconds) = 0;
    // The time of the current chunk's first sample.
    virtual double getCurrentTime() const = 0;
    virtual double getChunkSeconds() const = 0;
    virtual std::int32_t getChunkFrameCount() const = 0;
    virtual std::int32_t getChunkByteCount() const = 0;
    virtual std::int32_t getChannelCount() const = 0;
    virtual std::int32_t getSampleRate() const = 0;
    virtual double getDuration() const = 0;
};

// An audio resource whose current chunk can be taken.
class IAudioExtractor : public virtual IAudioResource {
public:
    // The current chunk, or none before the first read.
    virtual vanto::P<IAudioChunk> getCurrentChunk() const = 0;
};

}  // namespace moviedisc
