#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace kuv2::audio {
class IAudioChunk;
}

namespace kuv2::common {

class IKUVPicture;

// A file opened for decoding, made by a plug-in (directly, through the plug-in handler, or in
// the child process behind a proxy). Times are seconds. Calling order: open unless isOpened,
// optionally setMaxSize / setAudioStream / skipToTime, take pictures or chunks until isEOF or
// an empty one, close, release (release without close is allowed). One thread at a time.
// Failures are vanto::CException kinds.
class ISource : public virtual vanto::IBase {
public:
    virtual bool isOpened() = 0;
    // A source that could not open answers false from isOpened afterwards, or throws.
    virtual void open() = 0;
    // A closed source may be opened again.
    virtual void close() = 0;
    // The next picture or chunk is the one at that time from the start of the file.
    virtual void skipToTime(double fTimestamp) = 0;
    virtual double getDuration() = 0;
    // 0 to 100: how far the source has buffered ahead; 100 when nothing is pending.
    virtual std::int32_t getBufferStatus() = 0;
    // True once the last picture or chunk was handed out.
    virtual bool isEOF() = 0;
    virtual void setStartTime(double fStartTime) = 0;
    virtual double getStartTime() = 0;
    virtual vanto::P<vanto::IURI> getURI() = 0;
    // The name of the plug-in that created the source.
    virtual vanto::String getPluginName() = 0;
};

// The pictures of a source.
class IVideoSource : public virtual ISource {
public:
    // The largest picture size wanted; 0 and 0 mean no limit.
    virtual void setMaxSize(std::int32_t nWidth, std::int32_t nHeight) = 0;
    virtual std::int32_t getWidth() = 0;
    virtual std::int32_t getHeight() = 0;
    // The time of the next picture, without taking it.
    virtual double peekNextPictureTimestamp() = 0;
    // The next picture; empty at the end.
    virtual vanto::P<IKUVPicture> getNextPicture() = 0;
    virtual std::int32_t getPixelAspectNum() = 0;
    virtual std::int32_t getPixelAspectDen() = 0;
    virtual double getFrameDuration() = 0;
    virtual std::int32_t getFrameRateNum() = 0;
    virtual std::int32_t getFrameRateDen() = 0;
};

// The description of a file's audio streams; passed on, never read by the host.
class IAudioStreamInfos : public virtual vanto::IBase {};

// The audio of a source, in the sample format asked for when it was made (see
// audio/AudioChunk.h for the PCM layout).
class IAudioSource : public virtual ISource {
public:
    virtual vanto::P<IAudioStreamInfos> getAudioStreamInfos() = 0;
    // Chooses which audio stream of the file is read.
    virtual void setAudioStream(std::int32_t nAudioIndex) = 0;
    // The next chunk; empty when none can be given. Empty while isEOF is false is a fault of
    // the source.
    virtual vanto::P<audio::IAudioChunk> getNextAudioChunk() = 0;
    virtual std::int32_t getSampleRate() = 0;
    virtual std::int32_t getChannelCount() = 0;
    virtual std::int32_t getBytesPerSample() = 0;
    virtual std::int32_t getChannelConfiguration() = 0;
};

}  // namespace kuv2::common
