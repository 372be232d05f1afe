#include "vanto/media/win32/Win32AudioDevice.h"

#include <portaudio.h>

#include <string>

#include "vanto/core/Array.h"
#include "vanto/media/AudioFormat.h"
#include "vanto/media/MediaException.h"
#include "vanto/media/win32/AudioFormatHelper.h"

namespace vanto::media::win32 {

std::int32_t mediaApiOfHostType(std::int32_t hostApiType) {
    switch (hostApiType) {
        case paMME:
            return 0;
        case paDirectSound:
            return 1;
        case paWASAPI:
            return 2;
        case paALSA:
            return 3;
        case paJACK:
            return 4;
        default:
            return -1;
    }
}

String mediaApiText(std::int32_t kind) {
    switch (kind) {
        case 0:
            return String("MMSystem");
        case 1:
            return String("DirectShow");
        case 2:
            return String("WASAPI");
        case 3:
            return String("ALSA");
        case 4:
            return String("JACK");
        default:
            return String("UNKNOWN");
    }
}

DeviceIdentity identifyDevice(const PaDeviceInfo* info, std::int32_t index, bool output) {
    const PaHostApiInfo* host = info ? Pa_GetHostApiInfo(info->hostApi) : nullptr;
    DeviceIdentity identity;
    identity.mediaApi = host ? mediaApiOfHostType(host->type) : -1;
    if (host && identity.mediaApi < 0) {
        throw CMediaException(String("Could not get media api from host hostapi"));
    }
    if (!host) {
        throw CMediaException(String("Could not retrieve host info"));
    }
    identity.isDefault = index == (output ? host->defaultOutputDevice : host->defaultInputDevice);
    return identity;
}

String describeDevice(std::int32_t index, const String& name, std::int32_t maxChannels,
                      std::int32_t mediaApi, bool isDefault) {
    std::string text = "ID: " + std::to_string(index) + " - " + name.toStdString() +
                       " (Max. channels: " + std::to_string(maxChannels) +
                       " API: " + mediaApiText(mediaApi).toStdString() + ")";
    if (isDefault) {
        text += " [DEFAULT]";
    }
    return String::fromUTF8Bytes(text);
}

CPortaudioDeviceFacts::CPortaudioDeviceFacts(const PaDeviceInfo* info, std::int32_t index,
                                             bool output)
    : m_info(info),
      m_index(index),
      m_output(output),
      m_name(info ? String::fromUTF8Bytes(info->name) : String("")),
      m_identity(identifyDevice(info, index, output)) {}

String CPortaudioDeviceFacts::describe() const {
    const std::int32_t channels =
        m_info ? (m_output ? m_info->maxOutputChannels : m_info->maxInputChannels) : 0;
    return describeDevice(m_index, m_name, channels, m_identity.mediaApi, m_identity.isDefault);
}

P<IArray> CPortaudioDeviceFacts::getSupportedFormats() {
    if (!m_formats || m_formats->getCount() == 0) {
        m_formats = m_output ? CAudioFormatHelper::getOutputFormats(m_info, m_index)
                             : CAudioFormatHelper::getInputFormats(m_info, m_index);
    }
    return m_formats;
}

P<CAudioFormat> CPortaudioDeviceFacts::findFormat(std::int32_t sampleRate,
                                                  std::int32_t bytesPerSample,
                                                  std::int32_t channels) {
    return CAudioFormatHelper::findClosestFormat(*getSupportedFormats(), sampleRate, bytesPerSample,
                                                 channels);
}

void abortAndCloseStream(void*& stream) {
    if (stream) {
        Pa_AbortStream(stream);
        Pa_CloseStream(stream);
        stream = nullptr;
    }
}

}  // namespace vanto::media::win32
