#pragma once

#include "vanto/core/Array.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/media/AudioDevice.h"

namespace vanto::media {

// The audio system of the process: the sound library's lifetime, the lists of input and output
// devices (IArray of IAudioInDevice / IAudioOutDevice, built on first request) and the default
// devices. Not locked: one thread at a time.
class ISystem : public virtual IBase {
public:
    // Drops both lists and restarts the sound library; devices handed out before are not used
    // afterwards.
    virtual void reset() = 0;
    virtual P<IArray> getInputDevices() = 0;
    virtual P<IArray> getOutputDevices() = 0;
    // The last device that is its host's default and accepts some format; null when none.
    virtual P<IAudioInDevice> getDefaultInputDevice() = 0;
    // As above; with orSilent a new silent device (44100 Hz, 2 channels, 2 bytes) when none.
    virtual P<IAudioOutDevice> getDefaultOutputDevice(bool orSilent) = 0;
};

// The process-wide audio system, made on first use (by the sound-library layer,
// vanto/media/win32).
P<ISystem> getSystem();

}  // namespace vanto::media
