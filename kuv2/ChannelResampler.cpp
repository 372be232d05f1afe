/*
 * Wraps one libswresample context that treats its data as a single mono channel, so a stream with
 * several channels needs one object for each. The constructor sets all options and then
 * initialises the context. After that, process feeds samples and finally drains the rest with a
 * null input, while maxOutput tells how large the output buffer must be for a call.
 */
#include "kuv2/ChannelResampler.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "kuv2/KUVError.h"
#include "vanto/core/StringFormat.h"

namespace kuv2::samplerateconverter {

CChannelResampler::CChannelResampler(std::int32_t inRate, std::int32_t outRate) {
    m_context = swr_alloc();
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    bool ok = m_context != nullptr;
    // The options must be in place before swr_init, which builds the filter from them. After the
    // first failure the chain skips the remaining steps, so a null context is never passed on.
    ok = ok && av_opt_set_chlayout(m_context, "in_chlayout", &mono, 0) >= 0;
    ok = ok && av_opt_set_chlayout(m_context, "out_chlayout", &mono, 0) >= 0;
    ok = ok && av_opt_set_int(m_context, "in_sample_rate", inRate, 0) >= 0;
    ok = ok && av_opt_set_int(m_context, "out_sample_rate", outRate, 0) >= 0;
    ok = ok && av_opt_set_sample_fmt(m_context, "in_sample_fmt", AV_SAMPLE_FMT_S16, 0) >= 0;
    ok = ok && av_opt_set_sample_fmt(m_context, "out_sample_fmt", AV_SAMPLE_FMT_S16, 0) >= 0;
    ok = ok && av_opt_set_int(m_context, "filter_size", kFilterSize, 0) >= 0;
    ok = ok && av_opt_set_int(m_context, "phase_shift", kPhaseShift, 0) >= 0;
    ok = ok && av_opt_set_int(m_context, "linear_interp", 0, 0) >= 0;
    ok = ok && av_opt_set_double(m_context, "cutoff", kCutoff, 0) >= 0;
    ok = ok && swr_init(m_context) >= 0;
    if (!ok) {
        // A constructor that throws gets no destructor call, so the context is released here;
        // swr_free accepts a null context.
        swr_free(&m_context);
        vanto::CStringFormat message{
            vanto::String(u"CSampleRateConverter: cannot resample from %d Hz to %d Hz")};
        message.doInt(inRate, true);
        message.doInt(outRate, true);
        throw common::CKUVError(message.toString());
    }
}

CChannelResampler::~CChannelResampler() {
    swr_free(&m_context);
}

std::int32_t CChannelResampler::maxOutput(std::int32_t inCount) const {
    // The bound counts samples still held from earlier calls, so it can exceed what inCount alone
    // would yield. An error code becomes 0.
    const int count = swr_get_out_samples(m_context, inCount);
    return count < 0 ? 0 : count;
}

std::int32_t CChannelResampler::process(const std::int16_t* in, std::int32_t inCount,
                                        std::int16_t* out, std::int32_t outCapacity) {
    // The library takes an array of plane pointers; mono data has just one.
    const std::uint8_t* inPlanes[] = {reinterpret_cast<const std::uint8_t*>(in)};
    std::uint8_t* outPlanes[] = {reinterpret_cast<std::uint8_t*>(out)};
    const int written =
        swr_convert(m_context, outPlanes, outCapacity, in ? inPlanes : nullptr, in ? inCount : 0);
    // Zero is a valid result, while the filter has too little input to give a sample.
    if (written < 0) {
        throw common::CKUVError(u"CSampleRateConverter: resampling failed");
    }
    return written;
}

}  // namespace kuv2::samplerateconverter
