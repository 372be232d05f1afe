#pragma once

#include <cstdint>

#include "kuv2/Plugin.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace kuv2::audio {
class IAudioChunk;
}

namespace kuv2::common {

class IKUVPicture;

// A file being written by a plug-in or writer. Calling order: create, optionally
// setAudioQuality / setAudioBitRate, open, check isOpened, write, close, release. One thread
// at a time. Failures are vanto::CException kinds.
class IFormat : public virtual vanto::IBase {
public:
    virtual bool isOpened() = 0;
    // Creates the target and writes what a file of that kind begins with.
    virtual void open() = 0;
    // Finishes and closes the file.
    virtual void close() = 0;
    virtual vanto::P<vanto::IURI> getURI() = 0;
    virtual vanto::String getPluginName() = 0;
    // The expected file size for that many seconds.
    virtual std::int64_t getEstimatedSizeBytes(double fDuration) = 0;
};

// A format that takes pictures.
class IVideoFormat : public virtual IFormat {
public:
    // The format's own block; valid while the format lives.
    virtual const SFormatParams* getVideoParameter() = 0;
    virtual void writeFrame(const vanto::P<IKUVPicture>& pPicture) = 0;
    // The picture type code the format wants (see Picture.h).
    virtual std::int32_t getWantedImageType() = 0;
};

// A format that takes audio chunks in the sample format it reports.
class IAudioFormat : public virtual IFormat {
public:
    virtual std::int32_t getSampleRate() = 0;
    virtual std::int32_t getChannelCount() = 0;
    virtual std::int32_t getBytesPerSample() = 0;
    virtual void setAudioQuality(double fQuality) = 0;
    // Bit rates in bits per second.
    virtual void setAudioBitRate(std::int32_t nNominal, std::int32_t nMin, std::int32_t nMax) = 0;
    virtual void writeAudioChunk(const vanto::P<audio::IAudioChunk>& pAudioChunk) = 0;
};

}  // namespace kuv2::common
