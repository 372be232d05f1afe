/*
 * Holds what converters that serve a finished file share: finding or preparing the cached file,
 * running the CD audio through gain, rate conversion and encoder, and passing stream calls on to
 * the opened result. PrepareCachedFile either settles the matter with a result or fills an
 * SPrepared with the key, path and run settings for a conversion still to be done. RunConversion
 * then pulls the source through to the encoder, and ServeFile opens a file as m_inner. Until
 * m_inner is set, the stream calls answer with fixed values, except GetSize, which estimates.
 */
#include "kelvad/audio/CDAudioStreamConverterBase.h"

#include <cstdio>

#include "kelvad/audio/ConvertedFileReadStream.h"
#include "kelvad/audio/NormalizeAnalysis.h"
#include "kelvad/support/SessionReport.h"
#include "kuv2/AudioChunk.h"
#include "kuv2/SampleRateConverter.h"
#include "vanto/core/Exception.h"

namespace {

// One second of CD audio: 44,100 frames of 4 bytes. With full reads, progress is therefore
// reported about every 20 seconds of sound.
constexpr std::uint32_t kSecondBytes = 176400;
constexpr int kProgressEvery = 20;
// Empty reads in a row, before the end, after which the source counts as stalled.
constexpr int kMaxEmptyReads = 64;

}  // namespace

CCDAudioStreamConverterBase::CCDAudioStreamConverterBase(const SConverterServices& services,
                                                         vorx::IReadStream* source,
                                                         std::u16string identity,
                                                         std::uint32_t lengthMs)
    : m_services(services),
      m_identity(std::move(identity)),
      m_source(vorx::Ref<vorx::IReadStream>::share(source)),
      m_lengthMs(lengthMs) {}

CCDAudioStreamConverterBase::~CCDAudioStreamConverterBase() = default;

// The ids share one pointer, cast explicitly because the caller gets it back through a void*. The
// reference added here is the caller's to release.
bool CCDAudioStreamConverterBase::QueryInterface(std::int32_t id, void** out) {
    if (id == vorx::kIdInterface || id == vorx::kIdReadStream || id == vorx::kIdReadStreamBase ||
        id == kIdCDAudioStreamConverter) {
        *out = static_cast<ICDAudioStreamConverter*>(this);
        AddRef();
        return true;
    }
    *out = nullptr;
    return false;
}

// Without an opened file the stream looks ended but not failed: no bytes here, IsEnd true,
// HasFailed false.
std::uint32_t CCDAudioStreamConverterBase::Read(void* buffer, std::uint32_t length) {
    return m_inner ? m_inner->Read(buffer, length) : 0;
}

bool CCDAudioStreamConverterBase::IsEnd() {
    return m_inner ? m_inner->IsEnd() : true;
}

bool CCDAudioStreamConverterBase::HasFailed() {
    return m_inner ? m_inner->HasFailed() : false;
}

std::uint64_t CCDAudioStreamConverterBase::GetPosition() {
    return m_inner ? m_inner->GetPosition() : 0;
}

bool CCDAudioStreamConverterBase::ReadExact(void* buffer, std::uint32_t length) {
    return m_inner ? m_inner->ReadExact(buffer, length) : false;
}

bool CCDAudioStreamConverterBase::Skip(std::uint32_t length) {
    return m_inner ? m_inner->Skip(length) : false;
}

std::uint64_t CCDAudioStreamConverterBase::GetSize() {
    return m_inner ? m_inner->GetSize() : EstimateSize(m_lengthMs, m_bitRate);
}

bool CCDAudioStreamConverterBase::Rewind() {
    return m_inner ? m_inner->Rewind() : false;
}

// Every setting that shapes the output goes into the key, so different settings do not share a
// file. Identity "X" with kind "mp3", 44100, 2, 0.5, 128000, -1.0 and 200000 gives
// "X_mp3_44100_2_0.50_128000_-1.00_200000".
std::u16string CCDAudioStreamConverterBase::MakeCacheKey(const std::u16string& identity,
                                                         const char* kind, std::int32_t sampleRate,
                                                         std::int32_t channels, double quality,
                                                         std::int32_t bitRate,
                                                         double normalizeLevel,
                                                         std::uint32_t lengthMs) {
    char tail[160];
    std::snprintf(tail, sizeof tail, "_%s_%d_%d_%2.2f_%d_%2.2f_%u", kind, sampleRate, channels,
                  quality, bitRate, normalizeLevel, lengthMs);
    std::u16string key = identity;
    for (const char* c = tail; *c; ++c) {
        key.push_back(static_cast<char16_t>(*c));
    }
    return key;
}

std::uint64_t CCDAudioStreamConverterBase::EstimateSize(std::uint32_t lengthMs,
                                                        std::int32_t bitRate) {
    // Ten spare seconds, 2,000 spare bits per second and 50 bytes push the estimate upwards:
    // 200,000 ms at 128,000 gives 210 x 16,250 + 50 = 3,412,550.
    const std::uint32_t seconds = lengthMs / 1000 + 10;
    const std::uint32_t bytesPerSecond = static_cast<std::uint32_t>(bitRate + 2000) >> 3;
    return static_cast<std::uint64_t>(seconds * bytesPerSecond) + 50;
}

std::optional<std::int32_t> CCDAudioStreamConverterBase::PrepareCachedFile(
    const char* kind, std::int32_t conversionMode, std::int32_t sampleRate, std::int32_t channels,
    double quality, std::int32_t bitRate, double normalizeLevel, vorx::IProgressHandler* progress,
    SPrepared& prepared) {
    CTempFileContainer* const files = m_services.tempFiles.get();
    if (!files) {
        return kConverterNoCacheFile;
    }
    prepared.key = MakeCacheKey(m_identity, kind, sampleRate, channels, quality, bitRate,
                                normalizeLevel, m_lengthMs);
    // Must run before the members below are overwritten, as it compares against the values of the
    // previous call.
    if (sampleRate != m_sampleRate || channels != m_channels || bitRate != m_bitRate ||
        normalizeLevel != m_normalizeLevel) {
        m_inner = nullptr;
    }
    m_sampleRate = sampleRate;
    m_channels = channels;
    m_bitRate = bitRate;
    m_normalizeLevel = normalizeLevel;
    if (m_inner) {
        return kConverterReady;
    }
    if (files->HasTempFile(prepared.key)) {
        if (ServeFile(files->FindTempFile(prepared.key))) {
            return kConverterReady;
        }
        // A cached file that does not open is dropped, so that the key can be given a new one
        // below.
        files->RemoveTempFile(prepared.key);
    }
    // Reuse only: nothing was found, yet the answer is ready. m_inner stays empty, and GetSize
    // estimates from the bit rate stored above.
    if (conversionMode == 1) {
        return kConverterReady;
    }
    prepared.path = files->GetTempFile(prepared.key);
    if (prepared.path.empty()) {
        return kConverterNoCacheFile;
    }
    prepared.run.progress = progress;
    if (normalizeLevel > 0) {
        // The conversion reports in the upper half of the progress range, since the analysis runs
        // first with the same handler.
        prepared.run.scale = 2.0;
        prepared.run.offset = 0.5;
        const SNormalizeAnalysis analysis =
            analyseNormalizeGain(*m_source, normalizeLevel, progress);
        if (!analysis.succeeded) {
            // Without this, a later call would find the key of a file that was never converted.
            files->RemoveTempFile(prepared.key);
            return kConverterNormalizeFailed;
        }
        prepared.run.gain = analysis.gain;
    }
    // No result yet: the caller has to convert into prepared.path.
    return std::nullopt;
}

// Replaces m_inner even when opening fails, which leaves the stream calls at their fixed answers.
bool CCDAudioStreamConverterBase::ServeFile(const std::u16string& path) {
    m_inner = CConvertedFileReadStream::open(path);
    return static_cast<bool>(m_inner);
}

void CCDAudioStreamConverterBase::ReportError(const char16_t* where,
                                              const std::u16string& what) const {
    if (m_services.report) {
        m_services.report->AddErrorW(std::u16string(where) + u" - " + what + u": " + m_identity);
    }
}

// Works through the source in blocks of up to a second: gain first, on the original samples, then
// rate and channel conversion, then the encoder. Two converters are possible, and a run uses just
// one of them: m_resampler where it accepts the target, otherwise upsampler.
CCDAudioStreamConverterBase::RunResult CCDAudioStreamConverterBase::RunConversion(const SRun& run) {
    m_resampler.Init();
    // Rates above CD audio's go through the framework's converter (made on demand).
    vanto::P<kuv2::samplerateconverter::CSampleRateConverter> upsampler;
    if (!m_resampler.SetTargetRate(run.sampleRate) ||
        !m_resampler.SetTargetChannels(run.channels)) {
        // A throw and a null converter end in the same check below.
        try {
            upsampler = kuv2::samplerateconverter::createSampleRateConverter(
                44100, 2, 2, run.sampleRate, run.channels, 2);
        } catch (const vanto::CException&) {
            upsampler = nullptr;
        }
        if (!upsampler) {
            ReportError(u"CCDAudioStreamConverterBase::RunConversion",
                        u"the output rate or channel count cannot be made from CD audio");
            return RunResult::WriteFailed;
        }
    }
    const auto writeChunk = [&run](const vanto::P<kuv2::audio::IAudioChunk>& chunk) {
        // A converter with nothing to hand over yet is not a write failure.
        if (!chunk || chunk->getSize() <= 0) {
            return true;
        }
        const auto frames = static_cast<std::uint32_t>(
            chunk->getSize() / (static_cast<std::int32_t>(run.channels) * 2));
        return run.encoder->Write(reinterpret_cast<const std::int16_t*>(chunk->getData()), frames);
    };
    std::vector<std::int16_t> pcm(kSecondBytes / 2);
    // Room for one second of output plus 100 frames: 22,050 Hz stereo gives 22,150 frames, or
    // 44,300 samples.
    const auto roomFrames = static_cast<std::uint32_t>(run.sampleRate + 100);
    std::vector<std::int16_t> converted(static_cast<std::size_t>(roomFrames) *
                                        static_cast<std::size_t>(run.channels));
    const std::uint64_t total = m_source->GetSize();
    int blocks = 0;
    int emptyReads = 0;
    RunResult result = RunResult::Done;
    while (true) {
        const std::uint32_t bytes = m_source->Read(pcm.data(), kSecondBytes);
        // Checked before bytes is used, because a failed Read may answer a number larger than the
        // buffer.
        if (m_source->HasFailed()) {
            result = RunResult::SourceFailed;
            break;
        }
        const std::uint32_t frames = bytes / 4;
        if (frames == 0) {
            if (m_source->IsEnd()) {
                break;
            }
            // Bounds the wait on a source that neither delivers nor ends; a block with data resets
            // the count.
            if (++emptyReads >= kMaxEmptyReads) {
                result = RunResult::SourceFailed;
                break;
            }
            continue;
        }
        emptyReads = 0;
        if (run.gain != 0) {
            applyNormalizeGain(pcm.data(), static_cast<std::size_t>(frames) * 2, run.gain);
        }
        bool written = true;
        if (upsampler) {
            written =
                writeChunk(upsampler->convert(reinterpret_cast<const std::uint8_t*>(pcm.data()),
                                              static_cast<std::int32_t>(frames * 4)));
        } else {
            m_resampler.SetInput(pcm.data(), frames);
        }
        // SetInput is given the block once, while the output buffer is offered afresh on each pass
        // until the input is used up. A pass that neither consumes nor produces ends the loop,
        // which would otherwise spin forever.
        while (!upsampler && written && m_resampler.InputFramesRemaining() > 0) {
            m_resampler.SetOutput(converted.data(), roomFrames);
            std::uint32_t consumed = 0;
            std::uint32_t produced = 0;
            m_resampler.Convert(&consumed, &produced);
            if (produced > 0) {
                written = run.encoder->Write(converted.data(), produced);
            }
            if (consumed == 0 && produced == 0) {
                break;
            }
        }
        if (!written) {
            result = RunResult::WriteFailed;
            break;
        }
        // The test on total guards the division. Halfway through the source, a scale of 2.0 and an
        // offset of 0.5 report 0.75; a true answer from OnProgress cancels.
        if (run.progress && ++blocks % kProgressEvery == 0 && total > 0) {
            const double fraction = static_cast<double>(m_source->GetPosition()) /
                                        static_cast<double>(total) / run.scale +
                                    run.offset;
            if (run.progress->OnProgress(fraction)) {
                result = RunResult::Cancelled;
                break;
            }
        }
        if (run.cancelled && run.cancelled()) {
            result = RunResult::Cancelled;
            break;
        }
    }
    // Leaves the source at its start for another reader, whichever way the loop ended.
    m_source->Rewind();
    // Sound the framework's converter still holds must reach the encoder before Finish. After a
    // failure or a cancel it is not fetched.
    if (result == RunResult::Done && upsampler) {
        try {
            if (!writeChunk(upsampler->finish())) {
                result = RunResult::WriteFailed;
            }
        } catch (const vanto::CException&) {
            result = RunResult::WriteFailed;
        }
    }
    if (result == RunResult::Done) {
        // The result is Done only once the encoder has also finished; a run that stopped early
        // goes to Abort instead.
        if (!run.encoder->Finish()) {
            result = RunResult::WriteFailed;
        }
    } else {
        run.encoder->Abort();
    }
    return result;
}
