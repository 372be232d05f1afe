// The media host's sample-rate and channel converter beside libswresample used directly (one
// stereo context with the same filter, the fastest way the library offers): one minute of
// 16-bit stereo per iteration, in the 4608-byte pieces a decoder hands out. The ratio our/peer
// is what the converter's channel split and copies cost.

#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "kuv2/SampleRateConverter.h"

namespace {

// The length of the test signal; at 44100 Hz it gives 44100 * 60 * 2 = 5,292,000 samples, or
// 10,584,000 bytes.
constexpr int kSeconds = 60;
// 1152 frames of 4 bytes each. Keep it a multiple of 4: ours() cuts the input by bytes and would
// split a frame, and peer() divides by 4 to get whole frames.
constexpr int kPieceBytes = 4608;

// Interleaved samples of a sine that advances with the sample index, not the frame, so left and
// right differ slightly. The peak of 12000 stays well inside the 16-bit range.
std::vector<std::int16_t> minuteOfStereo(int rate) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(rate) * kSeconds * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(12000.0 * std::sin(0.01 * static_cast<double>(i)));
    }
    return samples;
}

// The input is made before the loop and is not timed; creating the converter is, just as peer()
// sets up its context in each iteration.
void ours(benchmark::State& state, int inRate, int outRate) {
    const auto input = minuteOfStereo(inRate);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    const std::size_t total = input.size() * 2;
    for (auto _ : state) {
        const auto converter =
            kuv2::samplerateconverter::createSampleRateConverter(inRate, 2, 2, outRate, 2, 2);
        std::int64_t produced = 0;
        // The last piece may be short: at 44100 Hz, 2296 full pieces leave 4032 bytes, while at
        // 48000 Hz the input is exactly 2500 pieces.
        for (std::size_t at = 0; at < total; at += kPieceBytes) {
            const auto count =
                static_cast<std::int32_t>(std::min<std::size_t>(kPieceBytes, total - at));
            produced += converter->convert(bytes + at, count)->getSize();
        }
        // The end of the stream belongs to the measured work, matching the flush in peer().
        produced += converter->finish()->getSize();
        benchmark::DoNotOptimize(produced);
    }
    // Throughput counts input bytes on both sides, so it does not depend on how much output a
    // conversion yields.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(total));
}

void peer(benchmark::State& state, int inRate, int outRate) {
    const auto input = minuteOfStereo(inRate);
    const std::size_t frames = input.size() / 2;
    const int pieceFrames = kPieceBytes / 4;
    // Room for 1152 * 4 * 2 + 4096 = 13312 samples. Each call overwrites the same buffer, since
    // only the number of frames produced is kept.
    std::vector<std::int16_t> out(static_cast<std::size_t>(pieceFrames) * 4 * 2 + 4096);
    for (auto _ : state) {
        // The options have to be set between swr_alloc and swr_init, which builds the context from
        // them.
        SwrContext* context = swr_alloc();
        const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_opt_set_chlayout(context, "in_chlayout", &stereo, 0);
        av_opt_set_chlayout(context, "out_chlayout", &stereo, 0);
        av_opt_set_int(context, "in_sample_rate", inRate, 0);
        av_opt_set_int(context, "out_sample_rate", outRate, 0);
        av_opt_set_sample_fmt(context, "in_sample_fmt", AV_SAMPLE_FMT_S16, 0);
        av_opt_set_sample_fmt(context, "out_sample_fmt", AV_SAMPLE_FMT_S16, 0);
        // With equal rates the library does not resample by default, so these filter settings
        // matter only in the 48 kHz case.
        av_opt_set_int(context, "filter_size", 16, 0);
        av_opt_set_int(context, "phase_shift", 10, 0);
        av_opt_set_int(context, "linear_interp", 0, 0);
        av_opt_set_double(context, "cutoff", 1.0, 0);
        swr_init(context);
        std::int64_t produced = 0;
        // The S16 format is interleaved, so a single plane pointer covers both channels.
        std::uint8_t* outPlanes[] = {reinterpret_cast<std::uint8_t*>(out.data())};
        // swr_convert counts samples per channel: 13312 / 2 = 6656, far above the roughly 1058
        // frames a 1152-frame piece gives from 48000 to 44100 Hz.
        const int capacity = static_cast<int>(out.size() / 2);
        for (std::size_t at = 0; at < frames; at += pieceFrames) {
            const std::uint8_t* inPlanes[] = {
                reinterpret_cast<const std::uint8_t*>(input.data() + at * 2)};
            const int count = static_cast<int>(std::min<std::size_t>(pieceFrames, frames - at));
            produced += swr_convert(context, outPlanes, capacity, inPlanes, count);
        }
        // Null input with a count of 0 drains the samples the resampler still holds back.
        produced += swr_convert(context, outPlanes, capacity, nullptr, 0);
        swr_free(&context);
        benchmark::DoNotOptimize(produced);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size() * 2));
}

void BM_OursSameRate(benchmark::State& state) {
    ours(state, 44100, 44100);
}
void BM_PeerSameRate(benchmark::State& state) {
    peer(state, 44100, 44100);
}
void BM_Ours48kTo44k(benchmark::State& state) {
    ours(state, 48000, 44100);
}
void BM_Peer48kTo44k(benchmark::State& state) {
    peer(state, 48000, 44100);
}

BENCHMARK(BM_OursSameRate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerSameRate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours48kTo44k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer48kTo44k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
