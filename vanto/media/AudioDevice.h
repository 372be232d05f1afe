#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/media/AudioFormat.h"

namespace vanto::media {

// The level of one block of recorded sound: two levels between 0 and 1 and the channel count
// (always 2: a mono block repeats its level).
class CVolumeInfo : public CObject {
public:
    CVolumeInfo(double first, double second) : m_first(first), m_second(second) {}

    double getFirstLevel() const { return m_first; }
    double getSecondLevel() const { return m_second; }
    std::int32_t getChannels() const { return 2; }

private:
    const double m_first;
    const double m_second;
};

// A sound device. States: 0 stopped, 1 running (playing or recording), 2 paused (output only).
// Formats are CAudioFormat objects.
class IAudioDevice : public virtual IBase {
public:
    virtual String getName() = 0;
    virtual std::int32_t getIndex() = 0;
    // The formats the device accepts, probed on first use and kept.
    virtual P<IArray> getSupportedFormats() = 0;
    // The supported format closest to the wish; null when the device accepts none.
    virtual P<CAudioFormat> findFormat(std::int32_t sampleRate, std::int32_t bytesPerSample,
                                       std::int32_t channels) = 0;
    // The format of the open stream; null while closed.
    virtual P<CAudioFormat> getFormat() = 0;
    virtual bool isDefault() = 0;
    virtual void open(CAudioFormat* format) = 0;
    virtual void close() = 0;
    virtual bool isOpen() = 0;
    virtual std::int32_t getState() = 0;
    // The position in seconds.
    virtual double getTime() = 0;
    virtual double getVolume() = 0;
    virtual void setVolume(double factor) = 0;
};

// Plays PCM bytes that the caller queues with write.
class IAudioOutDevice : public virtual IAudioDevice {
public:
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual std::int64_t getBufferedBytes() = 0;
    virtual void write(const void* data, std::int32_t count) = 0;
};

// Told about every recorded block (on the device's audio thread).
class IAudioInDeviceListener : public virtual IBase {
public:
    // False ends the recording.
    virtual bool onAudioData(const void* data, std::int32_t count) = 0;
    // The block's levels; null for more than two channels.
    virtual void onLevels(CVolumeInfo* levels) = 0;
};

// Records PCM blocks and hands them to its listeners.
class IAudioInDevice : public virtual IAudioDevice {
public:
    virtual void start() = 0;
    virtual void stop() = 0;
    // The device does not hold the listener; it must be removed before it goes.
    virtual void addListener(IAudioInDeviceListener* listener) = 0;
    // The device holds a reference to the listener.
    virtual void addOwnedListener(IAudioInDeviceListener* listener) = 0;
    virtual bool removeListener(IAudioInDeviceListener* listener) = 0;
};

}  // namespace vanto::media
