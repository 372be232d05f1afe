#pragma once

#include <cstdint>

#include "kuv2/AudioChunk.h"
#include "kuv2/Context.h"
#include "kuv2/Source.h"
#include "vanto/core/Object.h"
#include "vanto/data/BufferedIOStream.h"

namespace kuv2::common {

// Reads an audio source in chunks of a chosen number of frames (fewer only at the end), each
// with the start time of the frames handed out before. It does not convert: the chunks keep
// the source's sample format. It never seeks, opens (beyond learning the frame size at
// construction, closing again what it opened) or closes the source; the caller opens it
// before reading. A source that gives no chunk while not at its end raises CKUVError; bytes
// already queued stay. One thread.
class CSampleReader : public vanto::CObject {
public:
    CSampleReader(const vanto::P<IKUVContext>& context, const vanto::P<IAudioSource>& source);

    // The next frameCount frames; empty when nothing is left.
    vanto::P<audio::IAudioChunk> readSamples(std::int32_t frameCount);
    bool hasMoreSamples();

private:
    std::int32_t m_frameSize = 0;
    vanto::P<IAudioSource> m_source;
    vanto::P<vanto::CBufferedIOStream> m_queue;
    vanto::P<IKUVContext> m_context;
    std::int64_t m_framesHandedOut = 0;
};

}  // namespace kuv2::common
