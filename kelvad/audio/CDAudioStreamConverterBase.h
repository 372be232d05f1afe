#pragma once
// What the converters that encode a whole track into a file share: the file served through an
// inner read stream, the key of the file in the temporary-file container, the estimate before a
// file exists, and the conversion loop that reads the CD audio a second at a time.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kelvad/audio/CDAudioStreamConverter.h"
#include "kelvad/engine/audio/PcmConverter.h"
#include "kelvad/support/TempFileContainer.h"

// Read operations go to the inner stream (the finished file); without one they deliver
// nothing and report the end, GetSize answers the estimate and Rewind false. Answers ids 0,
// 12, 163 and 187. The count is interlocked; otherwise one thread at a time.
//
// Init of the subclasses runs on the conversion worker or on the engine's reading thread;
// progress goes only to the progress handler, failures (with the class and operation named)
// to the run report of the services, never to a window.
class CCDAudioStreamConverterBase
    : public vorx::CThreadSafeInterface_Impl<ICDAudioStreamConverter, kIdCDAudioStreamConverter> {
public:
    bool QueryInterface(std::int32_t id, void** out) override;
    std::uint32_t Read(void* buffer, std::uint32_t length) override;
    bool IsEnd() override;
    bool HasFailed() override;
    std::uint64_t GetPosition() override;
    bool ReadExact(void* buffer, std::uint32_t length) override;
    bool Skip(std::uint32_t length) override;
    std::uint64_t GetSize() override;
    bool Rewind() override;

    // The key of a file: identity, kind, rate, channels, quality, bit rate, level and the
    // duration in ms ("%s_%s_%d_%d_%2.2f_%d_%2.2f_%u").
    static std::u16string MakeCacheKey(const std::u16string& identity, const char* kind,
                                       std::int32_t sampleRate, std::int32_t channels,
                                       double quality, std::int32_t bitRate, double normalizeLevel,
                                       std::uint32_t lengthMs);
    // (duration in whole seconds + 10) x ((bitRate + 2000) >> 3) in 32 bits, + 50.
    static std::uint64_t EstimateSize(std::uint32_t lengthMs, std::int32_t bitRate);

    // The encoder a conversion run writes through.
    class IFileEncoder {
    public:
        virtual ~IFileEncoder() = default;
        // One block of PCM at the output rate and channels; false on a failure (reported).
        virtual bool Write(const std::int16_t* samples, std::uint32_t frames) = 0;
        // Ends the file; false when it could not be finished (reported).
        virtual bool Finish() = 0;
        // Drops a file that is not finished.
        virtual void Abort() = 0;
    };

    struct SRun {
        IFileEncoder* encoder = nullptr;
        std::int32_t sampleRate = 44100;
        std::int32_t channels = 2;
        // Gain per 1/65536, or 0 for none.
        std::int32_t gain = 0;
        // Progress = (position / total) / scale + offset, every 20th block.
        vorx::IProgressHandler* progress = nullptr;
        double scale = 1.0;
        double offset = 0.0;
        // Asked after each block when set: true cancels.
        std::function<bool()> cancelled;
    };
    enum class RunResult { Done, Cancelled, SourceFailed, WriteFailed };

protected:
    CCDAudioStreamConverterBase(const SConverterServices& services, vorx::IReadStream* source,
                                std::u16string identity, std::uint32_t lengthMs);
    ~CCDAudioStreamConverterBase() override;

    // Reads the source from its start to its end, converts each second to the output rate and
    // channels (rates above 44100 Hz through the media framework's sample-rate converter),
    // applies the gain and hands it to the encoder. A source that fails, or that
    // keeps delivering nothing before its end, ends the run as SourceFailed. The source is
    // rewound afterwards; the encoder is finished only after Done.
    RunResult RunConversion(const SRun& run);
    // Opens the file as the inner stream; false when it cannot be read.
    bool ServeFile(const std::u16string& path);

    // What Init of a cached kind does before it encodes: the new parameters replace the
    // stored ones (a change drops the file stream), a file made earlier under the key is
    // served, mode 1 stops at the estimate, a new file name is taken and, with a level, the
    // normalisation analysis gives the run its gain and progress half. A result code when Init
    // is done (ready, no cache file, normalisation failed); none when the caller encodes into
    // path with run.
    struct SPrepared {
        std::u16string key;
        std::u16string path;
        SRun run;
    };
    std::optional<std::int32_t> PrepareCachedFile(const char* kind, std::int32_t conversionMode,
                                                  std::int32_t sampleRate, std::int32_t channels,
                                                  double quality, std::int32_t bitRate,
                                                  double normalizeLevel,
                                                  vorx::IProgressHandler* progress,
                                                  SPrepared& prepared);
    void ReportError(const char16_t* where, const std::u16string& what) const;

    SConverterServices m_services;
    const std::u16string m_identity;
    std::int32_t m_sampleRate = 0;
    std::int32_t m_channels = 0;
    std::int32_t m_bitRate = 0;
    double m_normalizeLevel = 0.0;
    vorx::Ref<vorx::IReadStream> m_inner;
    const vorx::Ref<vorx::IReadStream> m_source;
    const std::uint32_t m_lengthMs;
    PcmConverter m_resampler;
};
