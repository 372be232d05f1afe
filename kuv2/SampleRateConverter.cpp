/*
 * Converts blocks of PCM audio to another sample rate, channel count and sample size. Each call to
 * convert reduces the input to 16-bit samples, maps the channels into separate planes, resamples
 * each plane and packs the result at the output width. The resamplers live from one call to the
 * next, so consecutive blocks join up as one stream; finish drains and discards them. A running
 * count of output frames, with an optional start time, gives each chunk its timestamp.
 */
#include "kuv2/SampleRateConverter.h"

#include <cstring>

#include "kuv2/ChannelConverters.h"
#include "kuv2/ChannelResampler.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringFormat.h"
#include "vanto/data/MemoryManager.h"

namespace kuv2::samplerateconverter {

namespace {

// Guarantees a manager for the converter's whole life: a null argument leads to a private one, so
// later code uses m_memoryManager without a check.
vanto::P<vanto::IMemoryManager> ownManagerUnless(const vanto::P<vanto::IMemoryManager>& given) {
    if (given) {
        return given;
    }
    return vanto::newObject<vanto::CMemoryManager>(vanto::CMemoryManager::kDefaultClassCount);
}

// The 16-bit sample in an output sample of width bytes: unsigned 8-bit, or little-endian with
// the sample in the top two bytes.
void putSample(std::uint8_t* out, std::int16_t sample, std::int32_t width) {
    // For 8 bits the range is scaled and truncated: -32768 gives 0, 0 gives 127 (from 127.5) and
    // 32767 gives 254. The lowest input lands just under zero before the cast to int, which cuts
    // it to 0 and so prevents a wrap to 255.
    if (width == 1) {
        *out = static_cast<std::uint8_t>(static_cast<int>((sample / 65535.0 + 0.5) * 255.0));
        return;
    }
    // Low bytes are zeroed and the sample sits on top: 0x1234 at width 3 becomes 00 34 12. At
    // width 2 the memset clears nothing.
    const auto value = static_cast<std::uint16_t>(sample);
    std::memset(out, 0, static_cast<std::size_t>(width - 2));
    out[width - 2] = static_cast<std::uint8_t>(value & 0xFF);
    out[width - 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

// Accepts the numbers as given; zero input channels or sample size are rejected only when convert
// is called. No resampler exists yet either.
CSampleRateConverter::CSampleRateConverter(std::int32_t inRate, std::int32_t inChannels,
                                           std::int32_t inBytesPerSample, std::int32_t outRate,
                                           std::int32_t outChannels, std::int32_t outBytesPerSample,
                                           const vanto::P<vanto::IMemoryManager>& memoryManager,
                                           bool planar)
    : m_memoryManager(ownManagerUnless(memoryManager)),
      m_inRate(inRate),
      m_inChannels(inChannels),
      m_inBytesPerSample(inBytesPerSample),
      m_outRate(outRate),
      m_outChannels(outChannels),
      m_outBytesPerSample(outBytesPerSample),
      m_planar(planar) {}

CSampleRateConverter::~CSampleRateConverter() = default;

// Restarts the frame count, so the next chunk is stamped exactly startTime. Existing resamplers
// keep their history.
void CSampleRateConverter::setStartTime(double startTime) {
    m_startTime = startTime;
    m_hasStartTime = true;
    m_outputFrames = 0;
}

vanto::P<vanto::IMemoryBlock> CSampleRateConverter::toShortSamples(const std::uint8_t* data,
                                                                   std::int32_t size) const {
    // Divides by the input sample size, which convert has already checked for zero. Leftover bytes
    // short of a sample are dropped.
    const std::int32_t samples = size / m_inBytesPerSample;
    vanto::P<vanto::IMemoryBlock> block = m_memoryManager->getMemoryBlock(samples * 2);
    auto* out = reinterpret_cast<std::int16_t*>(block->getData());
    switch (m_inBytesPerSample) {
        case 1:
            for (std::int32_t i = 0; i < samples; ++i) {
                // Moves the unsigned midpoint to zero and widens: 0 becomes -32768, 128 becomes 0
                // and 255 becomes 32512.
                out[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
            }
            break;
        case 2:
            std::memcpy(out, data, static_cast<std::size_t>(samples) * 2);
            break;
        case 3:
        case 4:
            // The upper two bytes of each little-endian sample.
            for (std::int32_t i = 0; i < samples; ++i) {
                const std::uint8_t* sample =
                    data + static_cast<std::size_t>(i) * m_inBytesPerSample;
                // Points at byte 1 of a 3-byte sample or byte 2 of a 4-byte one. The lower bytes
                // are cut off without rounding.
                const std::uint8_t* top = sample + m_inBytesPerSample - 2;
                out[i] = static_cast<std::int16_t>(top[0] | (top[1] << 8));
            }
            break;
        default: {
            vanto::CStringFormat message{vanto::String(
                u"CSampleRateConverter: could not convert samples to short SrcBytesPerSample %d")};
            message.doInt(m_inBytesPerSample, true);
            throw vanto::CError(message.toString());
        }
    }
    return block;
}

// The planes lie capacity samples apart, though only the first frames of each are filled. With
// capacity 100 and 90 frames, the second channel starts at index 100, not 90.
void CSampleRateConverter::fillOutput(std::uint8_t* out, std::int32_t frames,
                                      const std::int16_t* planes, std::int32_t capacity) const {
    const std::int32_t width = m_outBytesPerSample;
    if (m_planar) {
        // Planar output closes those gaps: out advances only by samples written, so each channel
        // follows directly after the last one.
        for (std::int32_t c = 0; c < m_outChannels; ++c) {
            const std::int16_t* plane = planes + static_cast<std::size_t>(c) * capacity;
            for (std::int32_t f = 0; f < frames; ++f) {
                putSample(out, plane[f], width);
                out += width;
            }
        }
        return;
    }
    if (width == 2 && m_outChannels == 2) {
        // The common case: CD audio.
        auto* samples = reinterpret_cast<std::int16_t*>(out);
        const std::int16_t* left = planes;
        const std::int16_t* right = planes + capacity;
        // Stores whole 16-bit values in the host's byte order, which matches putSample's bytes on
        // a little-endian machine.
        for (std::int32_t f = 0; f < frames; ++f) {
            samples[2 * f] = left[f];
            samples[2 * f + 1] = right[f];
        }
        return;
    }
    for (std::int32_t f = 0; f < frames; ++f) {
        for (std::int32_t c = 0; c < m_outChannels; ++c) {
            putSample(out, planes[static_cast<std::size_t>(c) * capacity + f], width);
            out += width;
        }
    }
}

vanto::P<audio::IAudioChunk> CSampleRateConverter::convert(const std::uint8_t* data,
                                                           std::int32_t size,
                                                           std::int32_t configuration) {
    // Both this count and the sample size below are divisors further on, so zero has to stop here.
    if (m_inChannels == 0) {
        throw vanto::CError(u"CSampleRateConverter: source channel count should not be zero");
    }
    if (m_inBytesPerSample == 0) {
        throw vanto::CError(u"CSampleRateConverter: source sample size should not be zero");
    }
    // Declared outside the branch so that the block outlives it; data may point into this memory
    // until the conversion is done.
    vanto::P<vanto::IMemoryBlock> silence;
    if (!data || size <= 0) {
        // No more input: one second of silence pushes the resampler's history out.
        const std::int32_t bytes = m_inRate * m_inChannels * m_inBytesPerSample;
        silence = m_memoryManager->getMemoryBlock(bytes);
        // Unsigned 8-bit silence is 0x80, which toShortSamples turns into 0. For wider samples it
        // is plain zero.
        silence->fill(m_inBytesPerSample == 1 ? 0x80 : 0);
        data = silence->getData();
        size = bytes;
    }
    // Only whole frames count: 10 bytes of 16-bit stereo give 10 / 2 / 2 = 2 frames, and the last
    // 2 bytes are not carried over to the next call.
    const std::int32_t frames = size / m_inChannels / m_inBytesPerSample;
    const vanto::P<vanto::IMemoryBlock> shorts =
        toShortSamples(data, frames * m_inChannels * m_inBytesPerSample);
    const CChannelConverter* converter =
        findChannelConverter(m_inChannels, m_outChannels, configuration);
    if (!converter) {
        vanto::CStringFormat message{vanto::String(
            u"CSampleRateConverter: no suitable ChannelConversion found for %d -> %d")};
        message.doInt(m_inChannels, true);
        message.doInt(m_outChannels, true);
        throw vanto::CError(message.toString());
    }
    // Built on first use, one per output channel since the channels are mapped first, and then
    // reused so that filter history spans calls. After finish has emptied the list, the next call
    // starts with new ones.
    if (m_resamplers.empty()) {
        for (std::int32_t c = 0; c < m_outChannels; ++c) {
            m_resamplers.push_back(std::make_unique<CChannelResampler>(m_inRate, m_outRate));
        }
    }

    // Channels remapped into planes, then each plane resampled.
    const vanto::P<vanto::IMemoryBlock> mapped =
        m_memoryManager->getMemoryBlock(frames * m_outChannels * 2);
    auto* mappedSamples = reinterpret_cast<std::int16_t*>(mapped->getData());
    std::vector<std::int16_t*> mappedPlanes(static_cast<std::size_t>(m_outChannels));
    for (std::int32_t c = 0; c < m_outChannels; ++c) {
        // These planes are packed frames apart, unlike the resampled ones, which are capacity
        // apart.
        mappedPlanes[static_cast<std::size_t>(c)] =
            mappedSamples + static_cast<std::size_t>(c) * frames;
    }
    // The input is 16-bit by now, so a frame takes m_inChannels * 2 bytes, 4 for stereo, whatever
    // the original sample size was.
    converter->convert(frames, shorts->getData(), m_inChannels * 2, mappedPlanes.data());

    return resampleToChunk(mappedPlanes.data(), frames);
}

// Ends the stream by passing null planes and zero frames, which makes the resamplers give up what
// they still hold. Without any resamplers the answer is an empty chunk, not null. The frame count
// is left alone, so timestamps run on unless setStartTime is called.
vanto::P<audio::IAudioChunk> CSampleRateConverter::finish() {
    if (m_resamplers.empty()) {
        return audio::newAudioChunk(currentTime(), m_memoryManager->getMemoryBlock(0));
    }
    std::vector<std::int16_t*> none(static_cast<std::size_t>(m_outChannels), nullptr);
    vanto::P<audio::IAudioChunk> rest = resampleToChunk(none.data(), 0);
    m_resamplers.clear();
    return rest;
}

double CSampleRateConverter::currentTime() const {
    // The cast comes before the division to keep fractions of a second: 22050 frames at 44100 Hz
    // give 0.5, plus the start time if set.
    double time = static_cast<double>(m_outputFrames) / m_outRate;
    if (m_hasStartTime) {
        time += m_startTime;
    }
    return time;
}

// Needs at least one resampler, since it asks the first for the capacity. Its callers see to that:
// convert creates them beforehand and finish returns early when there are none.
vanto::P<audio::IAudioChunk> CSampleRateConverter::resampleToChunk(std::int16_t* const* planes,
                                                                   std::int32_t frames) {
    // Draining gives at most the filter's history; the estimate covers it.
    const std::int32_t capacity = m_resamplers[0]->maxOutput(planes[0] ? frames : 0);
    const vanto::P<vanto::IMemoryBlock> resampled =
        m_memoryManager->getMemoryBlock(capacity * m_outChannels * 2);
    auto* resampledSamples = reinterpret_cast<std::int16_t*>(resampled->getData());
    std::int32_t outFrames = 0;
    for (std::int32_t c = 0; c < m_outChannels; ++c) {
        const std::int32_t written = m_resamplers[static_cast<std::size_t>(c)]->process(
            planes[c], frames, resampledSamples + static_cast<std::size_t>(c) * capacity, capacity);
        // One count serves for all channels, because the resamplers share the same rates and are
        // fed the same number of frames.
        if (c == 0) {
            outFrames = written;
        }
    }
    const vanto::P<vanto::IMemoryBlock> output =
        m_memoryManager->getMemoryBlock(outFrames * m_outBytesPerSample * m_outChannels);
    fillOutput(output->getData(), outFrames, resampledSamples, capacity);
    // Read before the count is advanced, so the chunk carries the time of its first frame rather
    // than its end.
    const double time = currentTime();
    m_outputFrames += static_cast<std::uint32_t>(outFrames);
    return audio::newAudioChunk(time, output);
}

// The null manager makes the converter create its own.
vanto::P<CSampleRateConverter> createSampleRateConverter(
    std::int32_t inRate, std::int32_t inChannels, std::int32_t inBytesPerSample,
    std::int32_t outRate, std::int32_t outChannels, std::int32_t outBytesPerSample) {
    return createSampleRateConverter(inRate, inChannels, inBytesPerSample, outRate, outChannels,
                                     outBytesPerSample, nullptr);
}

// Fixes planar to false, so converters made here deliver interleaved samples; planar output
// requires calling the constructor directly.
vanto::P<CSampleRateConverter> createSampleRateConverter(
    std::int32_t inRate, std::int32_t inChannels, std::int32_t inBytesPerSample,
    std::int32_t outRate, std::int32_t outChannels, std::int32_t outBytesPerSample,
    const vanto::P<vanto::IMemoryManager>& memoryManager) {
    return vanto::newObject<CSampleRateConverter>(inRate, inChannels, inBytesPerSample, outRate,
                                                  outChannels, outBytesPerSample, memoryManager,
                                                  false);
}

}  // namespace kuv2::samplerateconverter
