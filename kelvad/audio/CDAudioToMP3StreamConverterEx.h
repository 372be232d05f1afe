#pragma once
// The cached MP3 converter: the whole track into a tagged MP3 file at Init, then read from it.

#include "kelvad/audio/CDAudioStreamConverterBase.h"

// Init encodes into a file of the temporary-file container keyed by the source and every
// parameter (kind "mp3ex"), optionally normalised to a level, with progress to the handler; a
// later Init with the same parameters (by this or another converter) reuses the file. The file
// gets an ID3 tag from the tag map. See CreateMP3StreamConverterEx.
class CCDAudioToMP3StreamConverterEx final : public CCDAudioStreamConverterBase {
public:
    CCDAudioToMP3StreamConverterEx(const SConverterServices& services, vorx::IReadStream* source,
                                   std::u16string identity, std::uint32_t lengthMs)
        : CCDAudioStreamConverterBase(services, source, std::move(identity), lengthMs) {}

    std::int32_t Init(std::int32_t conversionMode, std::int32_t sampleRate, std::int32_t channels,
                      bool vbr, double quality, std::int32_t bitRate, double normalizeLevel,
                      const CTagMap* tagMap, vorx::IInterface* feedback,
                      vorx::IProgressHandler* progress) override;

private:
    class CEncoder;
    void TagFile(const std::u16string& path, const CTagMap* tagMap) const;
};
