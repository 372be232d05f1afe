#include "vanto/media/win32/System.h"

#include <portaudio.h>

#include "vanto/core/Cast.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/media/MediaException.h"
#include "vanto/media/NullAudioOutDevice.h"
#include "vanto/media/win32/AudioInDevice.h"
#include "vanto/media/win32/AudioOutDevice.h"
#include "vanto/media/win32/PortaudioException.h"

namespace vanto {

template <>
struct TGlobalObjectCreator<media::ISystem> {
    static void create(P<media::ISystem>& out) { out = newObject<media::win32::CSystem>(); }
};

}  // namespace vanto

namespace vanto::media {

P<ISystem> getSystem() {
    return globalObject<ISystem>();
}

}  // namespace vanto::media

namespace vanto::media::win32 {

P<IAudioDevice> lastDefaultDevice(const IArray& devices) {
    P<IAudioDevice> found;
    for (std::int32_t i = 0; i < devices.getCount(); ++i) {
        auto* device = interfaceCast<IAudioDevice>(devices.get(i));
        if (device && device->isDefault() && device->getSupportedFormats()->getCount() > 0) {
            found = device;
        }
    }
    return found;
}

CSystem::CSystem() : m_inputDevices(CArray::create(10)), m_outputDevices(CArray::create(10)) {
    checkPortaudio(Pa_Initialize());
    m_initialised = true;
}

CSystem::~CSystem() {
    m_inputDevices->clear();
    m_outputDevices->clear();
    // A failing end of PortAudio has nobody to tell at this point: destruction never raises.
    if (m_initialised) {
        Pa_Terminate();
    }
}

void CSystem::reset() {
    m_inputDevices->clear();
    m_outputDevices->clear();
    if (m_initialised) {
        m_initialised = false;
        checkPortaudio(Pa_Terminate());
    }
    checkPortaudio(Pa_Initialize());
    m_initialised = true;
}

void CSystem::fillDevices(IArray& devices, bool output) {
    const PaDeviceIndex count = Pa_GetDeviceCount();
    if (count < 0 && count != -1) {
        throw CPortaudioException(count);
    }
    for (PaDeviceIndex index = 0; index < count; ++index) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
        if (!info || (output ? info->maxOutputChannels : info->maxInputChannels) <= 0) {
            continue;
        }
        try {
            if (output) {
                devices.add(
                    static_cast<IAudioOutDevice*>(newObject<CAudioOutDevice>(info, index).get()));
            } else {
                devices.add(
                    static_cast<IAudioInDevice*>(newObject<CAudioInDevice>(info, index).get()));
            }
        } catch (const CMediaException&) {
            // A device of a host API that gives no devices here is left out.
        }
    }
}

P<IArray> CSystem::getInputDevices() {
    if (m_inputDevices->getCount() == 0) {
        fillDevices(*m_inputDevices, false);
    }
    return m_inputDevices;
}

P<IArray> CSystem::getOutputDevices() {
    if (m_outputDevices->getCount() == 0) {
        fillDevices(*m_outputDevices, true);
    }
    return m_outputDevices;
}

P<IAudioInDevice> CSystem::getDefaultInputDevice() {
    return P<IAudioInDevice>(interfaceCast<IAudioInDevice>(lastDefaultDevice(*getInputDevices())));
}

P<IAudioOutDevice> CSystem::getDefaultOutputDevice(bool orSilent) {
    P<IAudioOutDevice> device(
        interfaceCast<IAudioOutDevice>(lastDefaultDevice(*getOutputDevices())));
    if (!device && orSilent) {
        device = newObject<CNullAudioOutDevice>(44100, 2, 2);
    }
    return device;
}

}  // namespace vanto::media::win32
