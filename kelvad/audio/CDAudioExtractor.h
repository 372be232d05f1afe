#pragma once
// The preview player's sound source over an engine read stream of CD audio.

#include <cstdint>

#include "kelvad/audio/AudioExtractor.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/core/Object.h"
#include "vorx/Streams.h"

// Cuts an engine read stream of CD audio (44,100 Hz, 2 channels, 16 bits, 176,400 bytes per
// second) into chunks of at most 10,000 bytes and seeks it by seconds. Each chunk is one Read
// of the stream into a block of the memory manager; a Read that gives nothing, or fails
// (answers more than was asked, as all bits set), ends the reading without touching the
// current chunk. The duration counts whole seconds of the stream's size; chunk times are
// fractional.
//
// Reference counted; keeps a reference to the stream and the memory manager, reads nothing
// at construction but the stream's size. One thread drives it at a time; no locks. Running out
// of memory raises the memory manager's exception.
class CCDAudioExtractor : public vanto::CObject, public virtual moviedisc::IAudioExtractor {
public:
    static constexpr std::uint64_t kBytesPerSecond = 176400;
    static constexpr std::uint64_t kChunkSize = 10000;
    static constexpr std::int32_t kSampleRate = 44100;
    static constexpr std::int32_t kChannels = 2;
    static constexpr std::uint64_t kFrameBytes = 4;

    // One chunk of CD audio in a memory block of which byteCount bytes are valid.
    class CCDAudioChunk : public vanto::CObject, public virtual moviedisc::IAudioChunk {
    public:
        CCDAudioChunk(vanto::P<vanto::IMemoryBlock> block, std::uint64_t byteCount)
            : m_block(std::move(block)), m_byteCount(byteCount) {}

        std::int32_t getChannelCount() const override { return kChannels; }
        std::int32_t getSampleRate() const override { return kSampleRate; }
        const std::uint8_t* getData() const override { return m_block->getData(); }
        std::int32_t getFrameCount() const override {
            return static_cast<std::int32_t>(m_byteCount / kFrameBytes);
        }
        std::int32_t getByteCount() const override {
            return static_cast<std::int32_t>(m_byteCount);
        }
        std::uint64_t byteCount() const { return m_byteCount; }

    private:
        const vanto::P<vanto::IMemoryBlock> m_block;
        const std::uint64_t m_byteCount;
    };

    // source must not be null; memory gives the chunks' blocks (the application's memory
    // manager).
    CCDAudioExtractor(vorx::IReadStream* source, vanto::P<vanto::IMemoryManager> memory);
    ~CCDAudioExtractor() override;

    bool readNextChunk() override;
    // The stream's Rewind, passed through.
    bool rewind() override;
    // From the whole second at or below seconds (the stream started over and skipped there,
    // when that lies inside it), reads chunks until one starts at or after seconds. Beyond the
    // end it reads on from where it is to the end and answers false. Negative times count as 0.
    bool seekTo(double seconds) override;
    double getCurrentTime() const override { return m_currentTime; }
    // The current chunk's bytes as seconds, fractional.
    double getChunkSeconds() const override;
    std::int32_t getChunkFrameCount() const override;
    std::int32_t getChunkByteCount() const override;
    std::int32_t getChannelCount() const override { return kChannels; }
    std::int32_t getSampleRate() const override { return kSampleRate; }
    double getDuration() const override { return m_duration; }

    vanto::P<moviedisc::IAudioChunk> getCurrentChunk() const override;

private:
    // Skips count bytes, in steps the stream's 32-bit Skip takes.
    bool skipSource(std::uint64_t count);

    vanto::P<CCDAudioChunk> m_currentChunk;
    vorx::IReadStream* const m_source;
    const vanto::P<vanto::IMemoryManager> m_memory;
    const double m_duration;
    double m_currentTime = 0.0;
};
