#pragma once

#include <cstdint>
#include <functional>

#include "vanto/core/Object.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Streams.h"
#include "vorx/Text.h"

// The application's source of CD-audio streams: an engine URL of an audio source (a file of a
// compilation, say) becomes the engine's read stream of that source decoded to CD audio
// (16-bit signed little-endian PCM, 2 interleaved channels, 44,100 samples per second), which
// the audio player and the converters read. Every call makes a new stream that reads from the
// start; the container keeps none.
//
// Reference counted. Reaches the engine manager through the function it is made with (the
// application's); getStream runs on any thread while that manager is not being replaced.
// Raises nothing: every failure answers none and is left to the caller to report.
class CAudioCDReadStreamContainer : public vanto::CObject {
public:
    // Holds the engine's CD-audio stream of one source for as long as it lives.
    class CAudioCDFileHandler : public vanto::CObject {
    public:
        // Opens the stream through the engine's VORX_Audio_CreateCDAudioStream; none when the
        // engine has no stream for the source.
        CAudioCDFileHandler(vorx::IString* url, std::int32_t option);
        const vorx::Ref<vorx::IReadStream>& stream() const { return m_stream; }

    private:
        const vorx::Ref<vorx::IReadStream> m_stream;
    };

    // The engine manager with a reference, none while the engine is not started.
    using ManagerSource = std::function<vorx::Ref<vorx::IManager>()>;

    explicit CAudioCDReadStreamContainer(ManagerSource manager);

    // The CD audio of the source url names, with the caller's reference; none without an
    // engine manager, for a source the engine does not know, or when the engine cannot decode
    // it. option goes to the engine unchanged (the audio player passes 0).
    vorx::Ref<vorx::IReadStream> getStream(vorx::IString* url, std::int32_t option) const;

private:
    const ManagerSource m_manager;
};
