#pragma once

#include <cstdint>

#include "kuv2/writers/AudioWriterBase.h"

namespace kuv2::ape {

// The Monkey's Audio writer. No compressor for the format exists on this system, so open
// raises CKUVError with the localized text "Monkey's Audio (APE) files cannot be written on
// this system." (key "CApeFormat.cannotWrite") and creates nothing; the writer never opens,
// writeAudioChunk raises "error during APE encoding" and close does nothing. Quality and bit
// rate have no effect; the estimate is -1.
class CApeFormat : public common::CAudioWriterBase {
public:
    CApeFormat(const vanto::P<common::IKUVContext>& context, const vanto::String& pluginName,
               const vanto::P<vanto::IURI>& uri, std::int32_t sampleRate, std::int32_t channels,
               std::int32_t bytesPerSample);

    bool isOpened() override { return false; }
    void open() override;
    void close() override {}
    std::int64_t getEstimatedSizeBytes(double) override { return -1; }
    void setAudioQuality(double) override {}
    void setAudioBitRate(std::int32_t, std::int32_t, std::int32_t) override {}
    void writeAudioChunk(const vanto::P<audio::IAudioChunk>& pAudioChunk) override;
};

}  // namespace kuv2::ape
