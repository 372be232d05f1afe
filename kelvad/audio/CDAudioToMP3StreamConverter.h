#pragma once
// The streaming MP3 converter: raw constant-bit-rate MP3 frames encoded from a CD-audio source
// while the disc-writing engine reads them.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "kelvad/audio/CDAudioStreamConverter.h"
#include "kelvad/audio/Mp3Acm.h"
#include "kelvad/engine/audio/PcmConverter.h"
#include "kelvad/support/TempFileContainer.h"

// An engine read stream of the MP3 frames of a source of CD audio (44100 Hz, 2 channels,
// 16-bit), encoded one second at a time as the reader consumes the bytes; no file is written
// and the frames carry no tag.
//
// Size: Init announces ((bitRate + 2000) / 8) x (whole seconds + 10) + 50 bytes, an upper bound
// of the CBR frames (ten seconds and 2000 bit/s of margin). Every pass delivers exactly that
// many bytes: the frames, then zeros. Should the frames reach that size before the source has
// ended (a source much longer than the duration given), the stream fails: its file is never
// cut short.
//
// The engine's read operations on this stream:
// - Read: keeps taking ReadSome steps until length bytes were delivered, the stream ended or
//   it failed (the bytes of the failing step are not counted); 0 at the end or once failed.
// - ReadSome (not on the interface): one step of at most length bytes, possibly 0 while the
//   next second is being encoded; that step's bytes are delivered by the next call.
// - IsEnd: failed, or the announced size delivered. HasFailed: the failed flag.
// - GetPosition: bytes delivered in this pass.
// - ReadExact: Read delivered exactly length bytes and the stream has not failed.
// - Skip: reads length bytes and drops them; true when they all came.
// - GetSize: the announced size (0 before Init).
// - Rewind: back to the start: the failed flag is cleared and the next read starts a new pass,
//   which resets the source, the resampler and the codec, so every pass delivers the same
//   bytes. Answers true; a source that cannot rewind fails the next pass.
// QueryInterface answers ids 0, 12, 163 and 187 with the object itself.
//
// Failures (a source that cannot rewind, fails while being read or delivers nothing before its
// end, a codec error, frames past the announced size) mark the stream failed and go to the run
// report as "CCDAudioToMP3StreamConverter::<operation> - <what failed>"; none reaches a window.
// The converter does not know the source's file: the caller that sees HasFailed names it.
//
// Interlocked reference count from 1; read by one thread at a time.
class CCDAudioToMP3StreamConverter : public ICDAudioStreamConverter {
public:
    // The output buffer: five seconds of CD audio, room for one second of MP3 at any rate.
    static constexpr std::uint32_t kOutputBufferBytes = 882000;
    // One refill reads a second of CD audio.
    static constexpr std::uint32_t kSourceBytesPerRefill = 176400;

    // Adds a reference to source (null makes a failed stream); seconds is the source's
    // duration (the size is announced from its whole seconds).
    CCDAudioToMP3StreamConverter(const SConverterServices& services, vorx::IReadStream* source,
                                 double seconds);

    // The announced size of a stream of that bit rate and duration.
    static std::uint64_t announcedSize(std::int32_t bitRate, std::int64_t durationMs);

    std::int32_t AddRef() override;
    std::int32_t Release() override;
    bool QueryInterface(std::int32_t id, void** out) override;

    std::uint32_t Read(void* buffer, std::uint32_t length) override;
    bool IsEnd() override;
    bool HasFailed() override { return m_failed; }
    std::uint64_t GetPosition() override { return m_position; }
    bool ReadExact(void* buffer, std::uint32_t length) override;
    bool Skip(std::uint32_t length) override;
    std::uint64_t GetSize() override { return m_announcedSize; }
    bool Rewind() override;

    // Uses sampleRate, channels, vbr and bitRate; keeps tagMap (the frames carry no tag) and
    // ignores the rest. Answers kConverterVbrRequested for vbr, kConverterNoCodecFormat when
    // the catalogue has no format of that rate, channels and bit rate or the resampler cannot
    // make the rate, kConverterDriverFailed / kConverterStreamOpenFailed when the codec
    // refuses it; the stream then stays unusable (it reads as failed).
    std::int32_t Init(std::int32_t conversionMode, std::int32_t sampleRate, std::int32_t channels,
                      bool vbr, double quality, std::int32_t bitRate, double normalizeLevel,
                      const CTagMap* tagMap, vorx::IInterface* feedback,
                      vorx::IProgressHandler* progress) override;

    // One read step (see above).
    std::uint32_t ReadSome(void* buffer, std::uint32_t length);

protected:
    ~CCDAudioToMP3StreamConverter() override;

    // One conversion step of the codec (a CAcmMp3Stream::Convert); a result other than 0 is a
    // codec error.
    virtual int ConvertStep(const std::uint8_t* source, std::uint32_t sourceBytes,
                            std::uint8_t* destination, std::uint32_t destinationBytes,
                            std::uint32_t flags, std::uint32_t& used, std::uint32_t& produced);

private:
    void StartPass();
    void EndPass();
    // Makes the next bytes of the output buffer: up to want zeros after the source's end, or
    // the frames of the next second of the source.
    void Refill(std::uint32_t want);
    // Up to a second of the source into m_pcm; the bytes read, or none after failing.
    bool ReadSourceSecond(std::uint32_t& bytes);
    // Encodes length bytes of PCM at the target format (or flushes the codec) into the output
    // buffer; false after failing.
    bool EncodeBlock(const std::uint8_t* data, std::uint32_t length);
    bool FlushCodec();
    bool Append(const std::uint8_t* data, std::uint32_t length);
    bool OpenCodec();
    void CloseCodec();
    void Fail(const char16_t* operation, const std::u16string& what);

    const SConverterServices m_services;
    std::int32_t m_sampleRate = 0;
    std::int32_t m_channels = 0;
    std::int32_t m_bitRate = 0;
    // The catalogue entry Init chose; the codec is opened on it at the start of every pass.
    SMpegLayer3WaveFormat m_format;
    bool m_initialised = false;
    CAcmMp3Stream m_codec;
    bool m_codecOpen = false;
    std::vector<std::uint8_t> m_codecSource;
    std::vector<std::uint8_t> m_codecDestination;
    std::uint64_t m_announcedSize = 0;
    std::uint64_t m_readOffset = 0;
    std::uint64_t m_fillLevel = 0;
    bool m_failed = false;
    bool m_started = false;
    bool m_sourceFinished = false;
    // Present while a pass runs.
    std::vector<std::uint8_t> m_output;
    std::uint64_t m_position = 0;
    const vorx::Ref<vorx::IReadStream> m_source;
    std::atomic<std::int32_t> m_count{1};
    const std::int64_t m_durationMs;
    PcmConverter m_resampler;
    std::vector<std::uint8_t> m_pcm;
    std::vector<std::int16_t> m_resampled;
    const CTagMap* m_tagMap = nullptr;
};
