/*
 * Finds the loudness gain of a whole track and applies such a gain to samples.
 * analyseNormalizeGain checks the level and the library before it touches the source, then feeds
 * the PCM block by block to the analyser and turns the measured level into a 16.16 multiplier.
 * applyNormalizeGain is the separate second step and takes that multiplier as it is.
 */
#include "kelvad/audio/NormalizeAnalysis.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "sonmarek/Sonmarek.h"

namespace {

// 4608 bytes are 1152 stereo frames of 16-bit samples.
constexpr std::uint32_t kBlockBytes = 4608;
constexpr int kProgressEvery = 50;
// Empty reads in a row, before the end, after which the source counts as stalled.
constexpr int kMaxEmptyReads = 64;

}  // namespace

SNormalizeAnalysis analyseNormalizeGain(vorx::IReadStream& source, double level,
                                        vorx::IProgressHandler* progress) {
    SNormalizeAnalysis result;
    if (level < kMinNormalizeLevel || level > kMaxNormalizeLevel) {
        return result;
    }
    const vanto::P<vanto::IDynamicLibrary> library = sonmarek::linkedLibrary();
    if (!library || !library->isLoaded()) {
        return result;
    }
    const auto create = reinterpret_cast<sonmarek::CreateNormalizeAnalysatorFunction>(
        library->getSymbol(vanto::String(u"createNormalizeAnalysator")));
    if (!create) {
        return result;
    }
    // Declared after library, so it is destroyed before that reference is given up.
    const std::unique_ptr<CNormalizeAnalysator> analyser(create());
    if (!analyser || analyser->Init(44100, 2, 16) != 0) {
        return result;
    }
    source.Rewind();
    const std::uint64_t total = source.GetSize();
    std::vector<std::uint8_t> block(kBlockBytes);
    int blocks = 0;
    int emptyReads = 0;
    bool failed = false;
    while (!source.IsEnd() && !source.HasFailed()) {
        const std::uint32_t got = source.Read(block.data(), kBlockBytes);
        if (source.HasFailed()) {
            failed = true;
            break;
        }
        if (got == 0) {
            if (++emptyReads >= kMaxEmptyReads) {
                failed = true;
                break;
            }
            continue;
        }
        emptyReads = 0;
        // Only whole stereo frames of 4 bytes are passed on: 4606 bytes read give 4604.
        if (analyser->Process(block.data(), got - got % 4) != 0) {
            failed = true;
            break;
        }
        if (++blocks % kProgressEvery == 0 && progress && total > 0) {
            const double done =
                static_cast<double>(source.GetPosition()) / static_cast<double>(total) * 0.5;
            if (progress->OnProgress(done)) {
                result.cancelled = true;
                break;
            }
        }
    }
    // Catches a failure that ended the loop through its own condition, and is asked before the
    // rewind so that it concerns the reading.
    failed = failed || source.HasFailed();
    source.Rewind();
    if (failed) {
        return result;
    }
    if (!result.cancelled) {
        const auto convert = reinterpret_cast<sonmarek::ConvertDeltaDBValueFunction>(
            library->getSymbol(vanto::String(u"convertDeltaDBValue")));
        const std::optional<double> measured = analyser->GetLevel();
        result.gain = kUnityGain;
        // The minimum keeps the cast defined, since a double above the int32 range may not be
        // converted.
        if (convert && measured) {
            result.gain = static_cast<std::int32_t>(std::min<double>(
                convert(level - *measured), std::numeric_limits<std::int32_t>::max()));
        }
    }
    // A cancel answered here comes after gain was set, so callers must go by succeeded and not by
    // gain.
    if (progress && progress->OnProgress(0.5)) {
        result.cancelled = true;
    }
    result.succeeded = !result.cancelled;
    return result;
}

void applyNormalizeGain(std::int16_t* samples, std::size_t count, std::int32_t gain) {
    for (std::size_t i = 0; i < count; ++i) {
        // The product needs 64 bits. With gain 131072 (twofold) a sample of 20000 becomes 40000
        // and is stored as 32767.
        const std::int64_t scaled = (static_cast<std::int64_t>(samples[i]) * gain) >> 16;
        samples[i] = static_cast<std::int16_t>(
            std::clamp<std::int64_t>(scaled, std::numeric_limits<std::int16_t>::min(),
                                     std::numeric_limits<std::int16_t>::max()));
    }
}
