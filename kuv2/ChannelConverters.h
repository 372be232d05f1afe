#pragma once

#include <cstdint>
#include <vector>

namespace kuv2::samplerateconverter {

// Mixes two 16-bit samples so that the sum never leaves the 16-bit range: same signs are
// combined as s + d -/+ s*d/32767 (32768 for negatives), mixed signs added. With attenuate
// the source is first scaled by sqrt(2)/2 (truncated toward zero).
std::int16_t mixAdd(std::int16_t destination, std::int16_t source, bool attenuate);

// sqrt(2)/2, the attenuation of mixAdd.
double attenuationFactor();

// One rule that maps the channels of an interleaved 16-bit input to planar 16-bit outputs,
// for an input count, an output count and a channel configuration (-1: any). convert reads
// frameCount frames from in (stride bytes apart, the stride made even) and writes one sample
// per frame to each output.
class CChannelConverter {
public:
    using Rule = void (*)(std::int32_t frameCount, const std::uint8_t* in, std::int32_t stride,
                          std::int16_t* const* outputs);

    CChannelConverter(const char* name, std::int32_t inChannels, std::int32_t outChannels,
                      std::int32_t configuration, Rule rule)
        : m_name(name),
          m_inChannels(inChannels),
          m_outChannels(outChannels),
          m_configuration(configuration),
          m_rule(rule) {}

    const char* getName() const { return m_name; }
    std::int32_t getInChannels() const { return m_inChannels; }
    std::int32_t getOutChannels() const { return m_outChannels; }
    std::int32_t getConfiguration() const { return m_configuration; }
    void convert(std::int32_t frameCount, const std::uint8_t* in, std::int32_t stride,
                 std::int16_t* const* outputs) const {
        m_rule(frameCount, in, stride & ~1, outputs);
    }

private:
    const char* m_name;
    std::int32_t m_inChannels;
    std::int32_t m_outChannels;
    std::int32_t m_configuration;
    Rule m_rule;
};

// The converters in the order they are chosen: the first whose counts and configuration
// match, else the first with matching counts that accepts any configuration.
const std::vector<CChannelConverter>& channelConverters();
// The converter for the counts and configuration, or null.
const CChannelConverter* findChannelConverter(std::int32_t inChannels, std::int32_t outChannels,
                                              std::int32_t configuration);

}  // namespace kuv2::samplerateconverter
