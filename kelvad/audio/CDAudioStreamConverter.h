#pragma once
// CD-audio stream converters: engine read streams that deliver the bytes of an MP3 or WMA file
// made from the CD audio (44100 Hz, 2 channels, 16-bit) of a source stream. The converting read
// streams of an MP3/WMA disc make one per audio file and read the engine's bytes through it.

#include <cstdint>
#include <string>

#include "kelvad/audio/AudioSink.h"
#include "vanto/core/Ptr.h"
#include "vorx/Interface.h"
#include "vorx/MultiFormatSettings.h"
#include "vorx/Streams.h"

class CTempFileContainer;
class CSessionReport;

// Interface id of ICDAudioStreamConverter.
inline constexpr std::int32_t kIdCDAudioStreamConverter = 187;

// Results of ICDAudioStreamConverter::Init.
enum CDAudioConverterResult : std::int32_t {
    kConverterReady = 0,
    kConverterCancelled = 1,
    kConverterVbrRequested = 2,
    kConverterNoCodecFormat = 3,
    kConverterDriverFailed = 4,
    kConverterStreamOpenFailed = 5,
    kConverterStreamSizeFailed = 6,
    kConverterHeaderFailed = 7,
    kConverterNoCacheFile = 8,
    kConverterNormalizeFailed = 9,
    kConverterOutputFailed = 10,
    kConverterSourceResetFailed = 11,
    kConverterSourceFailed = 12,
    kConverterConversionFailed = 13,
    kConverterWriteFailed = 14,
};

// A converter answers ids 0, 12, 163 and 187 with itself.
class ICDAudioStreamConverter : public vorx::IReadStream {
public:
    // Sets the output up (and, for the cached kinds, converts the whole track). conversionMode 1
    // lets the cached kinds only reuse an earlier file; normalizeLevel -1.0 for none; tagMap may
    // be null and must outlive the call; feedback is an engine object that may offer the
    // populate feedback (id 37), may be null; progress may be null. Answers a
    // CDAudioConverterResult.
    virtual std::int32_t Init(std::int32_t conversionMode, std::int32_t sampleRate,
                              std::int32_t channels, bool vbr, double quality, std::int32_t bitRate,
                              double normalizeLevel, const CTagMap* tagMap,
                              vorx::IInterface* feedback, vorx::IProgressHandler* progress) = 0;
};

// What the cached and the WMA converters use besides their source: the application's temporary
// files (the converted files are kept there, keyed by the source and every parameter) and the
// run report (codec errors). Both outlive every converter.
struct SConverterServices {
    vanto::P<CTempFileContainer> tempFiles;
    CSessionReport* report = nullptr;
};

// The four converters, each with one reference for the caller. source is the CD-audio stream of
// the track (a reference is added); identity is the text of the source file's engine URL.

// Encodes while the engine reads; announces an upper bound of the CBR size and pads with zeros.
vorx::Ref<ICDAudioStreamConverter> CreateMP3StreamConverter(const SConverterServices& services,
                                                            vorx::IReadStream* source,
                                                            double seconds);
// Encodes the whole track into a temporary WMA file at Init and serves it.
vorx::Ref<ICDAudioStreamConverter> CreateWMAStreamConverter(const SConverterServices& services,
                                                            vorx::IReadStream* source,
                                                            const std::u16string& identity);
// Encode at Init into a cached file (optionally normalised, with progress), tag it and serve it.
vorx::Ref<ICDAudioStreamConverter> CreateMP3StreamConverterEx(const SConverterServices& services,
                                                              vorx::IReadStream* source,
                                                              const std::u16string& identity,
                                                              std::uint32_t lengthMs);
vorx::Ref<ICDAudioStreamConverter> CreateWMAStreamConverterEx(const SConverterServices& services,
                                                              vorx::IReadStream* source,
                                                              const std::u16string& identity,
                                                              std::uint32_t lengthMs);
