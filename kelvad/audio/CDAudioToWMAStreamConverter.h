#pragma once
// The two WMA converters: the whole track into a WMA file at Init, then read from it.

#include "kelvad/audio/CDAudioStreamConverterBase.h"

// The plain one: Init (rate, channels, bit rate, tag map, feedback) encodes into a file of the
// temporary-file container keyed by the source and the output parameters (kind "wma"), so
// another bit rate, rate or channel count encodes anew and equal ones reuse the file. The
// attributes come from the tag map; a feedback that offers the populate feedback can cancel.
// Results: 0, 1 cancelled, 8 no file name, 12 the source failed, 13 the writer could not be set
// up or the file not read, 14 writing failed. See CreateWMAStreamConverter.
class CCDAudioToWMAStreamConverter final : public CCDAudioStreamConverterBase {
public:
    CCDAudioToWMAStreamConverter(const SConverterServices& services, vorx::IReadStream* source,
                                 std::u16string identity)
        : CCDAudioStreamConverterBase(services, source, std::move(identity), 0) {}

    std::int32_t Init(std::int32_t conversionMode, std::int32_t sampleRate, std::int32_t channels,
                      bool vbr, double quality, std::int32_t bitRate, double normalizeLevel,
                      const CTagMap* tagMap, vorx::IInterface* feedback,
                      vorx::IProgressHandler* progress) override;
};

// The cached one: as the cached MP3 converter (kind "wmaex"), tags through the WMA tag.
// Results: 0, 1 cancelled, 8, 9 normalisation failed, 12 the source failed, 13 the writer
// could not be set up or the file not read, 14 writing failed.
class CCDAudioToWMAStreamConverterEx final : public CCDAudioStreamConverterBase {
public:
    CCDAudioToWMAStreamConverterEx(const SConverterServices& services, vorx::IReadStream* source,
                                   std::u16string identity, std::uint32_t lengthMs)
        : CCDAudioStreamConverterBase(services, source, std::move(identity), lengthMs) {}

    std::int32_t Init(std::int32_t conversionMode, std::int32_t sampleRate, std::int32_t channels,
                      bool vbr, double quality, std::int32_t bitRate, double normalizeLevel,
                      const CTagMap* tagMap, vorx::IInterface* feedback,
                      vorx::IProgressHandler* progress) override;
};
