#pragma once

#include "vanto/core/Array.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/media/System.h"

namespace vanto::media::win32 {

// The audio system's PortAudio side; declares nothing of its own.
class IWin32System : public virtual IBase {};

// The last device of the list that is its host's default and accepts some format; null when
// none does.
P<IAudioDevice> lastDefaultDevice(const IArray& devices);

// The audio system over PortAudio: PortAudio is initialised while the object lives. Device
// lists hold the devices of the ALSA and JACK host APIs (other host APIs are skipped), built on
// the first request and again while they stay empty. The construction and reset raise
// CPortaudioException when PortAudio cannot start; destruction never raises. Not locked: one
// thread at a time.
class CSystem : public CObject, public ISystem, public IWin32System {
public:
    CSystem();
    ~CSystem() override;

    CSystem(const CSystem&) = delete;
    CSystem& operator=(const CSystem&) = delete;

    void reset() override;
    P<IArray> getInputDevices() override;
    P<IArray> getOutputDevices() override;
    P<IAudioInDevice> getDefaultInputDevice() override;
    P<IAudioOutDevice> getDefaultOutputDevice(bool orSilent) override;

private:
    void fillDevices(IArray& devices, bool output);

    P<IArray> m_inputDevices;
    P<IArray> m_outputDevices;
    bool m_initialised = false;
};

}  // namespace vanto::media::win32
