#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

struct PaDeviceInfo;

namespace vanto {
class IArray;
namespace media {
class CAudioFormat;
}
}  // namespace vanto

namespace vanto::media::win32 {

// The media API kind of a device, from its PortAudio host API: 0 "MMSystem", 1 "DirectShow",
// 2 "WASAPI" (Windows host APIs), 3 "ALSA", 4 "JACK". Devices of any other host API (OSS) are
// not made.
class IWin32AudioDevice : public virtual IBase {
public:
    virtual std::int32_t getMediaApi() = 0;
};

// The kind of a PortAudio host API type; -1 for a host API that gives no devices here.
std::int32_t mediaApiOfHostType(std::int32_t hostApiType);
// The text of a kind; "UNKNOWN" for any other value.
String mediaApiText(std::int32_t kind);

// What a device takes from PortAudio at construction. Raises CMediaException "Could not get
// media api from host hostapi" for a host API of no kind, "Could not retrieve host info" when
// PortAudio has no information on the host API.
struct DeviceIdentity {
    std::int32_t mediaApi = -1;
    bool isDefault = false;
};
DeviceIdentity identifyDevice(const PaDeviceInfo* info, std::int32_t index, bool output);

// "ID: %d - %s (Max. channels: %d API: %s)", with " [DEFAULT]" for a default device.
String describeDevice(std::int32_t index, const String& name, std::int32_t maxChannels,
                      std::int32_t mediaApi, bool isDefault);

// What an input and an output device over one PortAudio device share: the device's identity,
// its description and the list of its formats, probed on first use and kept. Not thread-safe on
// its own: the device that holds it orders the calls. Construction raises what identifyDevice
// raises.
class CPortaudioDeviceFacts {
public:
    CPortaudioDeviceFacts(const PaDeviceInfo* info, std::int32_t index, bool output);

    const PaDeviceInfo* getInfo() const { return m_info; }
    const String& getName() const { return m_name; }
    std::int32_t getIndex() const { return m_index; }
    std::int32_t getMediaApi() const { return m_identity.mediaApi; }
    bool isDefault() const { return m_identity.isDefault; }
    String describe() const;
    P<IArray> getSupportedFormats();
    P<CAudioFormat> findFormat(std::int32_t sampleRate, std::int32_t bytesPerSample,
                               std::int32_t channels);

private:
    const PaDeviceInfo* m_info;
    const std::int32_t m_index;
    const bool m_output;
    const String m_name;
    const DeviceIdentity m_identity;
    P<IArray> m_formats;
};

// Ends a stream that is still there without waiting for its buffers; used where a device goes,
// since the stream's callback points to the device. Errors are not reported.
void abortAndCloseStream(void*& stream);

}  // namespace vanto::media::win32
