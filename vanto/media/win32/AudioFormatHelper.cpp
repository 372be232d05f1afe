#include "vanto/media/win32/AudioFormatHelper.h"

#include <portaudio.h>

#include <array>

namespace vanto::media::win32 {
namespace {

constexpr std::array<double, 13> kSampleRates = {8000,  9600,  11025, 12000, 16000, 22050, 24000,
                                                 32000, 44100, 48000, 88200, 96000, 192000};
constexpr std::array<std::int32_t, 4> kSampleBits = {8, 16, 24, 32};

P<IArray> probeDevice(std::int32_t index, std::int32_t maxChannels, bool output) {
    return CAudioFormatHelper::collectFormats(
        maxChannels, [index, output](std::int32_t channels, std::int32_t bits, double rate) {
            PaStreamParameters parameters{};
            parameters.device = index;
            parameters.channelCount = channels;
            parameters.sampleFormat = portaudioSampleFormat(bits);
            parameters.suggestedLatency = 0;
            parameters.hostApiSpecificStreamInfo = nullptr;
            return Pa_IsFormatSupported(output ? nullptr : &parameters,
                                        output ? &parameters : nullptr, rate) == paNoError;
        });
}

}  // namespace

unsigned long portaudioSampleFormat(std::int32_t bits) {
    switch (bits) {
        case 8:
            return paInt8;
        case 16:
            return paInt16;
        case 24:
            return paInt24;
        case 32:
            return paInt32;
        default:
            return 0;
    }
}

P<IArray> CAudioFormatHelper::collectFormats(std::int32_t maxChannels, const Probe& probe) {
    const P<IArray> formats = CArray::create(10);
    for (std::int32_t channels = 1; channels <= maxChannels; ++channels) {
        for (const std::int32_t bits : kSampleBits) {
            for (const double rate : kSampleRates) {
                if (probe(channels, bits, rate)) {
                    formats->add(
                        newObject<CAudioFormat>(static_cast<std::int32_t>(rate), bits, channels)
                            .get());
                }
            }
        }
    }
    return formats;
}

P<IArray> CAudioFormatHelper::getOutputFormats(const PaDeviceInfo* info, std::int32_t index) {
    return probeDevice(index, info ? info->maxOutputChannels : 0, true);
}

P<IArray> CAudioFormatHelper::getInputFormats(const PaDeviceInfo* info, std::int32_t index) {
    return probeDevice(index, info ? info->maxInputChannels : 0, false);
}

P<CAudioFormat> CAudioFormatHelper::findClosestFormat(const IArray& formats,
                                                      std::int32_t sampleRate,
                                                      std::int32_t bytesPerSample,
                                                      std::int32_t channels) {
    return media::findClosestFormat(formats, sampleRate, bytesPerSample, channels);
}

}  // namespace vanto::media::win32
