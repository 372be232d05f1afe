#pragma once

#include <cstdint>

#include "kuv2/Context.h"
#include "kuv2/Format.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Stream.h"

namespace kuv2::audio {
class IAudioChunk;
}

namespace kuv2::common {

// What every audio writer shares: the context (its log and memory manager), the plug-in name
// its creator passed, its own copy of the target URI and the sample format, all fixed at
// construction. Writers derive from it and implement the rest of IAudioFormat. Not locked;
// one thread at a time.
class CAudioWriterBase : public IAudioFormat, public vanto::CObject {
public:
    CAudioWriterBase(const vanto::P<IKUVContext>& context, const vanto::String& pluginName,
                     const vanto::P<vanto::IURI>& uri, std::int32_t sampleRate,
                     std::int32_t channels, std::int32_t bytesPerSample);

    vanto::P<vanto::IURI> getURI() override { return m_uri; }
    vanto::String getPluginName() override { return m_pluginName; }
    std::int32_t getSampleRate() override { return m_sampleRate; }
    std::int32_t getChannelCount() override { return m_channels; }
    std::int32_t getBytesPerSample() override { return m_bytesPerSample; }

protected:
    // Logs the format with every "%s" filled by the target's text, at the given level.
    void logTarget(std::int32_t level, const char16_t* format);
    // Logs a text as it stands.
    void logText(std::int32_t level, const vanto::String& text);
    // The target's text, empty without a target.
    vanto::String targetText() const;
    // The target created anew (an existing file is emptied), shared with nobody.
    vanto::P<vanto::ISeekableOutStream> createOutStream();
    // Closes the stream (errors ignored), drops it and deletes the target: the file that this
    // writer created and could not complete. A failed deletion is logged.
    void discardFile(vanto::P<vanto::ISeekableOutStream>& stream);
    // Bytes per sample frame.
    std::int32_t frameBytes() const { return m_channels * m_bytesPerSample; }
    // The (truncated) seconds times bitRate / 8 in 64 bits.
    static std::int64_t bitRateEstimate(std::int32_t bitRate, double fDuration);
    vanto::P<vanto::IMemoryManager> memoryManager();

    vanto::P<IKUVContext> m_context;
    vanto::String m_pluginName;
    vanto::P<vanto::IURI> m_uri;
    const std::int32_t m_sampleRate;
    const std::int32_t m_channels;
    const std::int32_t m_bytesPerSample;
};

// Whether the stream exists and is not closed.
bool isStreamOpen(const vanto::P<vanto::ISeekableOutStream>& stream);

}  // namespace kuv2::common
