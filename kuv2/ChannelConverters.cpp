/*
 * Maps interleaved 16-bit frames to one buffer per output channel by rules picked from a fixed
 * table. A caller looks up a rule by channel counts and configuration, then convert runs it: the
 * frame loop copies each input frame to a local array, the rule's lambda fills the output samples,
 * and the loop spreads them over the outputs. Rules that fold channels together do so through
 * mixAdd, which keeps sums in range without clipping. The table is built once and not changed
 * afterwards, so the conversion keeps no state between calls.
 */
#include "kuv2/ChannelConverters.h"

#include <array>
#include <cmath>
#include <cstring>

namespace kuv2::samplerateconverter {

// Computed on the first call and kept; about 0.7071, roughly 3 dB down.
double attenuationFactor() {
    static const double factor = std::sqrt(2.0) * 0.5;
    return factor;
}

// Worked in 32 bits, where the product of two samples (at most 2^30) fits. Two samples of 20000
// give 40000 - 400000000 / 32767 = 40000 - 12207 = 27793, and two of 32767 give 32767 again.
// Because of the bend, the order in which several channels are mixed can change the last digits.
std::int16_t mixAdd(std::int16_t destination, std::int16_t source, bool attenuate) {
    std::int32_t s = source;
    if (attenuate) {
        // Only the source is scaled, never the destination: 1000 becomes 707 and -1000 becomes
        // -707.
        s = static_cast<std::int32_t>(s * attenuationFactor());
    }
    std::int32_t d = destination;
    if (s < 0 && d < 0) {
        // The product of two negatives is positive, so adding it pulls the sum back up: -32768
        // with -32768 gives -65536 + 32768 = -32768. The divisor differs from the positive branch
        // because the negative range reaches one further.
        d = s + d + (s * d) / 32768;
    } else if (s > 0 && d > 0) {
        d = s + d - (s * d) / 32767;
    } else {
        // With opposite signs or a zero the sum lies between the two samples or equals one of
        // them, so it needs no correction.
        d = s + d;
    }
    // The narrowing loses nothing, since each branch above ends inside the 16-bit range.
    return static_cast<std::int16_t>(d);
}

namespace {

// Names for the last argument of mixAdd, so that the table shows which channels are mixed at full
// level.
constexpr bool kPlain = false;
constexpr bool kAttenuated = true;

// Channel indexes of the layouts: L R C LFE Ls Rs, and B1 B2 of eight channels.
enum : int { L = 0, R = 1, C = 2, LFE = 3, Ls = 4, Rs = 5, B1 = 6, B2 = 7 };

// The scaling of mixAdd without the mixing, for a sample that is to be the destination, which
// mixAdd leaves at full level. 10000 becomes 7071.
std::int16_t attenuated(std::int16_t sample) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(attenuationFactor() * sample));
}

// Runs a per-frame mapping over all frames; the mapping sees the input frame and fills the
// output samples of that frame.
template <int In, int Out, class Map>
void runFrames(std::int32_t frameCount, const std::uint8_t* in, std::int32_t stride,
               std::int16_t* const* outputs, Map map) {
    // Both arrays are reused for all frames, so a rule has to write every output sample; one it
    // left out would repeat the value of the frame before.
    std::array<std::int16_t, In> frame{};
    std::array<std::int16_t, Out> result{};
    for (std::int32_t f = 0; f < frameCount; ++f) {
        // Copied bytewise because the input is a byte pointer with no promise of 16-bit alignment.
        // Bytes between the end of the frame and the next stride are skipped.
        std::memcpy(frame.data(), in, sizeof(std::int16_t) * In);
        map(frame, result);
        for (int c = 0; c < Out; ++c) {
            outputs[c][f] = result[c];
        }
        in += stride;
    }
}

// Wraps a rule body in a lambda without captures, which converts to the plain function pointer of
// CChannelConverter::Rule. The body is variadic because the commas of a braced list would
// otherwise split it into several macro arguments.
#define TW_CHANNEL_RULE(IN, OUT, ...)                                              \
    [](std::int32_t frames, const std::uint8_t* in, std::int32_t stride,           \
       std::int16_t* const* outputs) {                                             \
        runFrames<IN, OUT>(frames, in, stride, outputs,                            \
                           [](const std::array<std::int16_t, IN>& x,               \
                              std::array<std::int16_t, OUT>& y) { __VA_ARGS__; }); \
    }

// The input copied channel for channel.
template <int N>
void copyRule(std::int32_t frames, const std::uint8_t* in, std::int32_t stride,
              std::int16_t* const* outputs) {
    runFrames<N, N>(
        frames, in, stride, outputs,
        [](const std::array<std::int16_t, N>& x, std::array<std::int16_t, N>& y) { y = x; });
}

// The front sample stays at full level while centre and surround are each attenuated. With 10000
// in all three, the first step gives 10000 + 7071 - 2157 = 14914 and the second 14914 + 7071 -
// 3218 = 18767.
std::int16_t mixFrontSurround(std::int16_t front, std::int16_t centre, std::int16_t surround) {
    return mixAdd(mixAdd(front, centre, kAttenuated), surround, kAttenuated);
}

// Where two entries share their counts, the configuration tells the input layouts apart. For 4 to
// 6 channels, configuration 5 takes the third sample as centre and copies the fourth to both
// surrounds; other values treat the last two as left and right surround. Mixes from 6 or 8
// channels down to three or fewer do not read LFE. Outputs without a matching input are filled
// with zeros.
std::vector<CChannelConverter> buildTable() {
    const std::int32_t any = -1;
    return {
        {"CMonoToMonoConverter", 1, 1, any, copyRule<1>},
        {"CMonoToStereoConverter", 1, 2, any, TW_CHANNEL_RULE(1, 2, y = {x[0], x[0]})},
        {"CMonoTo3ChannelConverter", 1, 3, any, TW_CHANNEL_RULE(1, 3, y = {0, 0, x[0]})},
        {"CMonoTo6ChannelConverter", 1, 6, any, TW_CHANNEL_RULE(1, 6, y = {0, 0, x[0], 0, 0, 0})},
        {"CStereoToMonoConverter", 2, 1, any,
         TW_CHANNEL_RULE(2, 1, y[0] = mixAdd(x[L], x[R], kPlain))},
        {"CStereoToStereoConverter", 2, 2, any, copyRule<2>},
        {"CStereoTo3ChannelConverter", 2, 3, any, TW_CHANNEL_RULE(2, 3, y = {x[L], x[R], 0})},
        {"CStereoTo6ChannelConverter", 2, 6, any,
         TW_CHANNEL_RULE(2, 6, y = {x[L], x[R], 0, 0, 0, 0})},
        {"C3ChannelToMonoConverter", 3, 1, any,
         TW_CHANNEL_RULE(3, 1, y[0] = mixAdd(mixAdd(x[C], x[L], kPlain), x[R], kPlain))},
        {"C3ChannelToStereoConverter", 3, 2, any,
         TW_CHANNEL_RULE(3, 2,
                         {
                             y[0] = mixAdd(attenuated(x[C]), x[L], kPlain);
                             y[1] = mixAdd(attenuated(x[C]), x[R], kPlain);
                         })},
        {"C3ChannelTo3ChannelConverter", 3, 3, any, copyRule<3>},
        // Input L, R, surround.
        {"C3ChannelTo6ChannelConverterAcmod4", 3, 6, 4,
         TW_CHANNEL_RULE(3, 6, y = {x[0], x[1], 0, 0, x[2], x[2]})},
        {"C3ChannelTo6ChannelConverter", 3, 6, any,
         TW_CHANNEL_RULE(3, 6, y = {x[L], x[R], x[C], 0, 0, 0})},
        // Input L, R, C, surround.
        {"C4ChannelToStereoConverterAcmod5", 4, 2, 5,
         TW_CHANNEL_RULE(4, 2,
                         {
                             y[0] = mixFrontSurround(x[0], x[2], x[3]);
                             y[1] = mixFrontSurround(x[1], x[2], x[3]);
                         })},
        // Input L, R, Ls, Rs.
        {"C4ChannelToStereoConverter", 4, 2, any,
         TW_CHANNEL_RULE(4, 2,
                         {
                             y[0] = mixAdd(x[0], x[2], kAttenuated);
                             y[1] = mixAdd(x[1], x[3], kAttenuated);
                         })},
        {"C4ChannelTo4ChannelConverter", 4, 4, any, copyRule<4>},
        {"C4ChannelTo6ChannelConverterAcmod6", 4, 6, any,
         TW_CHANNEL_RULE(4, 6, y = {x[0], x[1], 0, 0, x[2], x[3]})},
        {"C4ChannelTo6ChannelConverter", 4, 6, 5,
         TW_CHANNEL_RULE(4, 6, y = {x[0], x[1], x[2], 0, x[3], x[3]})},
        // Input L, R, C, Ls, Rs.
        {"C5ChannelToStereoConverter", 5, 2, any,
         TW_CHANNEL_RULE(5, 2,
                         {
                             y[0] = mixFrontSurround(x[0], x[2], x[3]);
                             y[1] = mixFrontSurround(x[1], x[2], x[4]);
                         })},
        {"C5ChannelTo6Converter", 5, 6, any,
         TW_CHANNEL_RULE(5, 6, y = {x[0], x[1], x[2], 0, x[3], x[4]})},
        {"C6ChannelToMonoConverter", 6, 1, any,
         TW_CHANNEL_RULE(6, 1,
                         {
                             std::int16_t m = mixAdd(x[C], x[L], kPlain);
                             m = mixAdd(m, x[R], kPlain);
                             m = mixAdd(m, x[Ls], kPlain);
                             y[0] = mixAdd(m, x[Rs], kPlain);
                         })},
        {"C6ChannelToStereoConverter", 6, 2, any,
         TW_CHANNEL_RULE(6, 2,
                         {
                             y[0] = mixFrontSurround(x[L], x[C], x[Ls]);
                             y[1] = mixFrontSurround(x[R], x[C], x[Rs]);
                         })},
        {"C6ChannelTo3ChannelConverter", 6, 3, any,
         TW_CHANNEL_RULE(6, 3,
                         {
                             y[0] = mixAdd(x[L], x[Ls], kAttenuated);
                             y[1] = mixAdd(x[R], x[Rs], kAttenuated);
                             y[2] = x[C];
                         })},
        {"C6ChannelTo6ChannelConverter", 6, 6, any, copyRule<6>},
        {"C8ChannelToStereoConverter", 8, 2, any,
         TW_CHANNEL_RULE(8, 2,
                         {
                             y[0] = mixFrontSurround(x[L], x[C], x[Ls]);
                             y[1] = mixFrontSurround(x[R], x[C], x[Rs]);
                         })},
        {"C8ChannelTo6ChannelConverter", 8, 6, any,
         TW_CHANNEL_RULE(8, 6,
                         {
                             y = {x[L],
                                  x[R],
                                  x[C],
                                  x[LFE],
                                  mixAdd(x[Ls], x[B1], kAttenuated),
                                  mixAdd(x[Rs], x[B2], kAttenuated)};
                         })},
    };
}

#undef TW_CHANNEL_RULE

}  // namespace

// The table lives in a static that is built once, even when threads race for the first call, so
// pointers to its entries stay valid while the program runs.
const std::vector<CChannelConverter>& channelConverters() {
    static const std::vector<CChannelConverter> table = buildTable();
    return table;
}

const CChannelConverter* findChannelConverter(std::int32_t inChannels, std::int32_t outChannels,
                                              std::int32_t configuration) {
    const auto& table = channelConverters();
    // The exact configuration goes first over the whole table, so a specific rule wins even where
    // a general one stands before it, as with 4 to 6 channels. A request for 3, 6, 4 ends here.
    for (const CChannelConverter& converter : table) {
        if (converter.getInChannels() == inChannels && converter.getOutChannels() == outChannels &&
            converter.getConfiguration() == configuration) {
            return &converter;
        }
    }
    // Reached when no entry names the configuration: 3, 6, 7 falls back to the general rule that
    // puts the third channel in the centre.
    for (const CChannelConverter& converter : table) {
        if (converter.getInChannels() == inChannels && converter.getOutChannels() == outChannels &&
            converter.getConfiguration() < 0) {
            return &converter;
        }
    }
    // No rule exists for the pair of counts, for example 5 to 1 or 7 to 2.
    return nullptr;
}

}  // namespace kuv2::samplerateconverter
