#pragma once
// The program's CD-audio filter of the disc-writing engine: any decoded sound stream as
// 16-bit stereo 44100 Hz.

#include <cstdint>
#include <vector>

#include "kelvad/audio/IrrSoundConverter.h"
#include "vorx/SoundStream.h"

// The filter the application registers twice with the engine, as "CONVERT2CDA" and (strict)
// "STRICTCONVERT2CDA"; both make the same converting stream. Interlocked count from 1.
class CConvert2CDA_Filter_Impl_irr final
    : public vorx::CThreadSafeInterface_Impl<vorx::IFilter, vorx::kIdFilter> {
public:
    explicit CConvert2CDA_Filter_Impl_irr(bool strict) : m_strict(strict) {}

    vorx::ISoundStream* CreateStream(vorx::ISoundStream* source) override;
    const char* GetName() override { return m_strict ? "STRICTCONVERT2CDA" : "CONVERT2CDA"; }

    class CSoundStream_Impl;

private:
    ~CConvert2CDA_Filter_Impl_irr() override = default;
    const bool m_strict;
};

// Reads the source block by block (8192 source frames), widens 8-, 24- and 32-bit samples to
// 16 bits, and converts rate and channels through CIrrSoundConverter; a source already in CD
// format is read straight through. The last short block of a pass is padded with silence to a
// whole block. Sources of more than two channels are mixed down to stereo by the framework's
// channel rules; a layout without a rule (7 channels), a rate outside 100 ... 96000 Hz or a
// failing source make the stream fail for good (HasFailed).
//
// The end comes when the source has ended and nothing of it waits, neither unconverted input
// nor converted output in the queue; Reset empties both and starts again from the source's
// beginning. The byte-stream operations read through the sound operations; the size is an
// estimate from the source's duration. One thread at a time; interlocked count.
class CConvert2CDA_Filter_Impl_irr::CSoundStream_Impl final
    : public vorx::CThreadSafeInterface_Impl<vorx::IConstFormatSoundStream,
                                             vorx::kIdConstFormatSoundStream> {
public:
    // Keeps a reference to source.
    CSoundStream_Impl(vorx::ISoundStream* source, bool strict);

    bool QueryInterface(int32_t id, void** out) override;

    // The sound operations.
    bool ReadSound(void* buffer, uint32_t size, uint32_t* bytes,
                   vorx::SoundFormatRecord* format) override;
    bool SkipSound(uint32_t* bytes, vorx::SoundFormatRecord* format) override;
    int64_t GetDurationMs() override { return m_source->GetDurationMs(); }
    bool IsEnd() override;
    bool HasFailed() override { return m_failed || m_source->HasFailed(); }
    bool GetFormat(int32_t* sampleRate, int32_t* channels, int32_t* bitsPerSample) override;
    // Reset of the sound stream: the converter, the source and the pending data start over.
    bool Rewind() override;

    // The byte stream.
    uint32_t Read(void* buffer, uint32_t length) override;
    uint64_t GetPosition() override { return m_position; }
    bool ReadExact(void* buffer, uint32_t length) override;
    bool Skip(uint32_t length) override;
    uint64_t GetSize() override;

    const vorx::SoundFormatRecord& SourceFormat() const { return m_sourceFormat; }

private:
    ~CSoundStream_Impl() override = default;
    bool fail(uint32_t* bytes);
    // The source's next block into m_block, widened where needed; the count in 16-bit bytes.
    // sound gets the bytes of the block that are sound (less than count when padded).
    bool readBlock(uint32_t& count, uint32_t& sound, vorx::SoundFormatRecord& format);

    CIrrSoundConverter m_converter;
    const vorx::SoundFormatRecord m_targetFormat{2, 2, 44100};
    vorx::SoundFormatRecord m_sourceFormat{0, 0, 0};
    const bool m_strict;
    bool m_failed = false;
    vorx::Ref<vorx::ISoundStream> m_source;
    std::vector<uint8_t> m_block;
    uint32_t m_pendingBytes = 0;
    uint32_t m_consumedOffset = 0;
    vorx::SoundFormatRecord m_pendingFormat{0, 0, 0};
    std::vector<uint8_t> m_wide;
    const uint8_t* m_current = nullptr;
    bool m_endPadded = false;
    uint64_t m_position = 0;
};
