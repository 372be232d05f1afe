#pragma once

#include <atomic>
#include <cstdint>

#include "vanto/core/Mutex.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/BufferedIOStream.h"

namespace vanto::media {

// The byte queue of an output device and the audio thread's share of it: each block of the
// device takes what is queued, plays silence for the rest and counts those frames as underrun,
// and scales what came by the volume (clipping). The position that a device reports is its
// clock's position less the underrun frames, so it follows the sound that played.
//
// Threads: one lock orders write, getBufferedBytes, clear and fill (the audio thread), so a
// write never interleaves with a block's read.
class CPlaybackQueue {
public:
    CPlaybackQueue();

    // The frame layout of the open stream; fill plays silence while it is not set.
    void setLayout(std::int32_t frameSize, std::int32_t bytesPerSample);
    void write(const void* data, std::int32_t count);
    std::int64_t getBufferedBytes();
    void clear();

    // Fills one block of frames: silence when not playing, otherwise the queued bytes followed
    // by counted silence.
    void fill(void* output, std::int64_t frames, bool playing, double volume);

    std::int64_t getUnderrunFrames() const { return m_underrunFrames.load(); }
    void resetUnderruns() { m_underrunFrames = 0; }
    // The position of the sound that played: the clock's position less the underrun frames;
    // the clock's position itself without a rate.
    double playedPosition(double clockPosition, std::int32_t sampleRate) const;

private:
    const P<IMutex> m_lock;
    const P<CBufferedIOStream> m_queue;
    std::int32_t m_frameSize = 0;
    std::int32_t m_bytesPerSample = 0;
    std::atomic<std::int64_t> m_underrunFrames{0};
};

}  // namespace vanto::media
