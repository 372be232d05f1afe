/*
 * Turns PCM into MP3 on demand, so that a reader pulls compressed bytes without a file in between.
 * Init chooses the format and tries the codec; Read then loops over ReadSome, which hands out what
 * the output buffer holds and calls Refill once it is empty. Refill takes a second of the source,
 * resamples it and sends it through EncodeBlock or, at the source's end, FlushCodec, and both
 * store their bytes with Append. Fail sets the flag that the read loops test after each step.
 * Rewind only resets the state; the next read does the real restart in StartPass.
 */
#include "kelvad/audio/CDAudioToMP3StreamConverter.h"

#include <algorithm>
#include <cstring>

#include "kelvad/audio/Mp3Catalogue.h"
#include "kelvad/audio/RunReport.h"
#include "kelvad/support/SessionReport.h"

namespace {

constexpr std::int32_t kSourceRate = 44100;
// Two channels of 16 bits, so a full refill of 176400 bytes is 44100 frames.
constexpr std::int32_t kSourceFrameBytes = 4;
// Skip reads through a block of this size at a time.
constexpr std::uint32_t kSkipBlock = 65536;

// Digits and the minus sign are ASCII, so widening char by char gives valid UTF-16.
std::u16string numberText(long long value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

}  // namespace

// The duration is cut to whole milliseconds, 180.5 becoming 180500. Zero, a negative number and
// NaN all fail the comparison and give 0, which still leaves the ten seconds of margin in the
// announced size.
CCDAudioToMP3StreamConverter::CCDAudioToMP3StreamConverter(const SConverterServices& services,
                                                           vorx::IReadStream* source,
                                                           double seconds)
    : m_services(services),
      m_source(vorx::Ref<vorx::IReadStream>::share(source)),
      m_durationMs(seconds > 0.0 ? static_cast<std::int64_t>(seconds * 1000.0) : 0) {
    m_failed = !m_source || m_source->HasFailed();
}

CCDAudioToMP3StreamConverter::~CCDAudioToMP3StreamConverter() {
    CloseCodec();
}

// For 128000 bit/s and 180500 ms: 130000 >> 3 is 16250 bytes a second, 180 + 10 is 190 seconds,
// and 16250 x 190 + 50 makes 3087550 bytes.
std::uint64_t CCDAudioToMP3StreamConverter::announcedSize(std::int32_t bitRate,
                                                          std::int64_t durationMs) {
    // Taken in 64 bits: a product in 32 bits would wrap for tracks of a day and more and
    // announce a size far too small.
    const std::uint64_t bytesPerSecond = static_cast<std::uint64_t>(bitRate + 2000) >> 3;
    const std::uint64_t seconds =
        static_cast<std::uint64_t>(std::max<std::int64_t>(durationMs, 0)) / 1000 + 10;
    return bytesPerSecond * seconds + 50;
}

std::int32_t CCDAudioToMP3StreamConverter::AddRef() {
    return m_count.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The release ordering publishes this thread's writes and the acquire ordering lets the last
// releaser see those of the others before it deletes. The new count sits in a local because
// m_count is gone after the delete.
std::int32_t CCDAudioToMP3StreamConverter::Release() {
    const std::int32_t left = m_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

bool CCDAudioToMP3StreamConverter::QueryInterface(std::int32_t id, void** out) {
    if (id == vorx::kIdInterface || id == vorx::kIdReadStream || id == vorx::kIdReadStreamBase ||
        id == kIdCDAudioStreamConverter) {
        *out = static_cast<ICDAudioStreamConverter*>(this);
        // The pointer handed out carries its own reference, which the caller has to release; an
        // unknown id leaves the count alone and stores null.
        AddRef();
        return true;
    }
    *out = nullptr;
    return false;
}

// The announced size is stored before any check, so GetSize answers it even when a failure code is
// returned. m_initialised turns true only at the very end; until then the first read of a pass
// fails in StartPass.
std::int32_t CCDAudioToMP3StreamConverter::Init(std::int32_t, std::int32_t sampleRate,
                                                std::int32_t channels, bool vbr, double,
                                                std::int32_t bitRate, double, const CTagMap* tagMap,
                                                vorx::IInterface*, vorx::IProgressHandler*) {
    m_tagMap = tagMap;
    m_bitRate = bitRate;
    m_announcedSize = announcedSize(bitRate, m_durationMs);
    CloseCodec();
    m_initialised = false;
    if (vbr) {
        return kConverterVbrRequested;
    }
    // Rate, channels and bit rate must match a catalogue entry together; no neighbouring format is
    // taken in their place.
    const int index = findMP3Format(sampleRate, channels, bitRate);
    if (index < 0) {
        return kConverterNoCodecFormat;
    }
    const SMp3CatalogueEntry* entry = getMP3Format(index);
    m_resampler.Init();
    if (!m_resampler.SetSourceRate(kSourceRate) || !m_resampler.SetSourceChannels(2) ||
        !m_resampler.SetTargetRate(sampleRate) || !m_resampler.SetTargetChannels(channels)) {
        // The resampler makes rates up to CD audio's only.
        return kConverterNoCodecFormat;
    }
    m_sampleRate = sampleRate;
    m_channels = channels;
    m_format = entry->format;
    if (entry->driver != kMp3DriverId) {
        return kConverterDriverFailed;
    }
    // This opening shows early whether the codec takes the format. StartPass closes it and opens a
    // new one, so nothing encoded depends on this instance.
    if (!OpenCodec()) {
        return kConverterStreamOpenFailed;
    }
    m_initialised = true;
    return kConverterReady;
}

// Both buffers depend on rate and channels and are sized again at each opening. At 44100 Hz stereo
// the source buffer gets 44100 x 2 x 2 / 4 = 44100 bytes, or 11025 frames.
bool CCDAudioToMP3StreamConverter::OpenCodec() {
    CloseCodec();
    if (m_codec.Open(m_sampleRate, m_channels, m_format) != 0) {
        return false;
    }
    m_codecOpen = true;
    // A quarter second of PCM at the target format per conversion step.
    m_codecSource.resize(static_cast<std::size_t>(m_sampleRate * m_channels * 2 / 4));
    m_codecDestination.resize(
        m_codec.DestinationSize(static_cast<std::uint32_t>(m_codecSource.size())) + 16000);
    return true;
}

// The flag makes a second call do nothing, so Init, OpenCodec and the destructor can call this
// whether or not a codec is open.
void CCDAudioToMP3StreamConverter::CloseCodec() {
    if (m_codecOpen) {
        m_codec.Close();
        m_codecOpen = false;
    }
}

// A failure counts as an end so that loops waiting for the end stop. Before Init both position and
// size are 0, so the stream is at its end and a read gives 0 without reporting anything.
bool CCDAudioToMP3StreamConverter::IsEnd() {
    return m_failed || m_position >= m_announcedSize;
}

std::uint32_t CCDAudioToMP3StreamConverter::Read(void* buffer, std::uint32_t length) {
    if (IsEnd()) {
        return 0;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint32_t delivered = 0;
    while (delivered < length) {
        // A step of 0 bytes is no end: the buffer may only just have been filled, or the codec may
        // have kept its frames back. The loop therefore relies on HasFailed and IsEnd, not on the
        // count.
        const std::uint32_t step = ReadSome(out + delivered, length - delivered);
        if (HasFailed()) {
            break;
        }
        delivered += step;
        if (IsEnd()) {
            break;
        }
    }
    return delivered;
}

// Buffered bytes go out first and a refill happens only once they are used up. With 400 bytes
// buffered and 1000 asked for, the call copies 400, refills for the next call and returns 400.
std::uint32_t CCDAudioToMP3StreamConverter::ReadSome(void* buffer, std::uint32_t length) {
    if (IsEnd()) {
        return 0;
    }
    // The pass starts with the first read. A finished stream does not get here, because IsEnd
    // stays true until Rewind.
    if (!m_started) {
        StartPass();
        if (m_failed) {
            EndPass();
            return 0;
        }
    }
    // The cap keeps a pass from delivering more than the announced size, and it also limits how
    // many zeros Refill has to make.
    std::uint64_t want = std::min<std::uint64_t>(length, m_announcedSize - m_position);
    std::uint64_t available = m_fillLevel - m_readOffset;
    std::uint32_t result = 0;
    if (available > 0) {
        const std::uint64_t n = std::min(want, available);
        std::memcpy(buffer, m_output.data() + m_readOffset, static_cast<std::size_t>(n));
        m_readOffset += n;
        want -= n;
        available -= n;
        result = static_cast<std::uint32_t>(n);
    }
    if (available == 0 && want > 0) {
        Refill(static_cast<std::uint32_t>(want));
    }
    m_position += result;
    if (IsEnd()) {
        EndPass();
    }
    return result;
}

// m_started is set last, so a start that fails halfway is not taken for a running pass. ReadSome
// then calls EndPass to free the buffer.
void CCDAudioToMP3StreamConverter::StartPass() {
    if (m_output.empty()) {
        m_output.resize(kOutputBufferBytes);
        m_readOffset = 0;
        m_fillLevel = 0;
    }
    if (m_failed) {
        return;
    }
    if (!m_initialised) {
        Fail(u"Read", u"the stream was read without a codec format");
        return;
    }
    // m_source is not null here: the constructor and Rewind both set the failed flag for a null
    // source, and ReadSome returns before starting a pass on a failed stream.
    if (!m_source->Rewind()) {
        Fail(u"Read", u"the source could not be rewound");
        return;
    }
    // A fresh resampler and codec: every pass encodes the same frames.
    m_resampler.Init();
    // The results are not tested because Init has already had the same values accepted by the
    // resampler.
    m_resampler.SetSourceRate(kSourceRate);
    m_resampler.SetSourceChannels(2);
    m_resampler.SetTargetRate(m_sampleRate);
    m_resampler.SetTargetChannels(m_channels);
    if (!OpenCodec()) {
        Fail(u"Read", u"the MP3 codec refused the format");
        return;
    }
    m_started = true;
    m_sourceFinished = false;
    m_position = 0;
}

// m_position is left as it is, since IsEnd has to stay true after the last byte; Rewind and
// StartPass set it to 0.
void CCDAudioToMP3StreamConverter::EndPass() {
    // Swapping with an empty vector gives the 882000 bytes back, where clear would keep them.
    // StartPass takes the empty vector as the sign to allocate again.
    std::vector<std::uint8_t>().swap(m_output);
    m_pcm.clear();
    m_resampled.clear();
    m_readOffset = 0;
    m_fillLevel = 0;
    if (m_source) {
        m_source->Rewind();
    }
    m_started = false;
}

bool CCDAudioToMP3StreamConverter::Rewind() {
    // A stream without a source cannot recover, so it stays failed although the call answers true.
    m_failed = !m_source;
    EndPass();
    m_position = 0;
    return true;
}

bool CCDAudioToMP3StreamConverter::ReadExact(void* buffer, std::uint32_t length) {
    return Read(buffer, length) == length && !HasFailed();
}

// 150000 bytes are read as 65536, 65536 and 18928. A short read means the end or a failure, and
// leaving the loop there keeps it from running forever.
bool CCDAudioToMP3StreamConverter::Skip(std::uint32_t length) {
    std::vector<std::uint8_t> block(std::min(length, kSkipBlock));
    std::uint32_t left = length;
    while (left > 0) {
        const std::uint32_t want = std::min<std::uint32_t>(left, kSkipBlock);
        const std::uint32_t got = Read(block.data(), want);
        left -= got;
        if (got < want) {
            break;
        }
    }
    return left == 0 && !HasFailed();
}

// Call this only when all buffered bytes were delivered, because it starts the buffer over. It may
// leave the buffer empty without failing, when the codec needs more PCM before it gives a frame;
// the next step then reads the next second.
void CCDAudioToMP3StreamConverter::Refill(std::uint32_t want) {
    m_readOffset = 0;
    m_fillLevel = 0;
    if (m_sourceFinished) {
        // Zeros up to the announced size.
        const std::uint32_t n = std::min(want, kOutputBufferBytes);
        std::memset(m_output.data(), 0, n);
        m_fillLevel = n;
        return;
    }
    std::uint32_t bytes = 0;
    if (!ReadSourceSecond(bytes)) {
        return;
    }
    // An incomplete last frame is dropped: 10 bytes make 2 frames. Fewer than 4 bytes come only
    // from a source at its end, so 0 frames leads to the flush below.
    const std::uint32_t frames = bytes / kSourceFrameBytes;
    if (frames > 0) {
        // One second at the target rate plus 100 frames of slack: for 22050 Hz the room is 22150
        // frames.
        const std::uint32_t room = static_cast<std::uint32_t>(m_sampleRate + 100);
        m_resampled.assign(static_cast<std::size_t>(room) * m_channels, 0);
        m_resampler.SetInput(reinterpret_cast<const std::int16_t*>(m_pcm.data()), frames);
        m_resampler.SetOutput(m_resampled.data(), room);
        std::uint32_t consumed = 0;
        std::uint32_t produced = 0;
        m_resampler.Convert(&consumed, &produced);
        if (!EncodeBlock(reinterpret_cast<const std::uint8_t*>(m_resampled.data()),
                         produced * static_cast<std::uint32_t>(m_channels) * 2)) {
            return;
        }
        // The source goes on, so the codec has frames to come: reaching the announced size
        // now would cut the file.
        if (m_position + m_fillLevel >= m_announcedSize) {
            Fail(u"Read", u"the MP3 frames pass the announced size of " +
                              numberText(static_cast<long long>(m_announcedSize)) + u" bytes");
        }
        return;
    }
    // No more frames: the source has ended.
    if (!FlushCodec()) {
        return;
    }
    m_sourceFinished = true;
    if (m_position + m_fillLevel > m_announcedSize) {
        Fail(u"Read", u"the MP3 frames pass the announced size of " +
                          numberText(static_cast<long long>(m_announcedSize)) + u" bytes");
    }
}

// Short reads are added up, so a refill covers a full second except at the source's end.
bool CCDAudioToMP3StreamConverter::ReadSourceSecond(std::uint32_t& bytes) {
    m_pcm.resize(kSourceBytesPerRefill);
    bytes = 0;
    while (bytes < kSourceBytesPerRefill) {
        const std::uint32_t want = kSourceBytesPerRefill - bytes;
        const std::uint32_t got = m_source->Read(m_pcm.data() + bytes, want);
        // A count above want would carry bytes past the end of m_pcm, so it is treated like a
        // failed source.
        if (m_source->HasFailed() || got > want) {
            Fail(u"Read", u"the source failed while being read");
            return false;
        }
        bytes += got;
        // The end is tested before the empty read, because a source that gives 0 bytes at its end
        // is finished, not broken.
        if (m_source->IsEnd()) {
            break;
        }
        // A read stream answers nothing only at its end or after failing: waiting for more
        // would read it again and again on the engine's thread.
        if (got == 0) {
            Fail(u"Read", u"the source delivered nothing before its end");
            return false;
        }
    }
    return true;
}

// The codec may use less than it is offered, so the loop advances by what it reports as used. A
// stereo second at 44100 Hz is 176400 bytes, four steps if each takes its full 44100.
bool CCDAudioToMP3StreamConverter::EncodeBlock(const std::uint8_t* data, std::uint32_t length) {
    while (length > 0) {
        const std::uint32_t n = std::min(length, static_cast<std::uint32_t>(m_codecSource.size()));
        std::memcpy(m_codecSource.data(), data, n);
        std::uint32_t used = 0;
        std::uint32_t produced = 0;
        const int result = ConvertStep(m_codecSource.data(), n, m_codecDestination.data(),
                                       static_cast<std::uint32_t>(m_codecDestination.size()),
                                       kAcmConvertBlockAlign, used, produced);
        if (result != 0) {
            Fail(u"Read", u"the MP3 codec failed with the code " + numberText(result));
            return false;
        }
        // Without progress on either side the same bytes would be offered forever.
        if (used == 0 && produced == 0) {
            break;
        }
        if (!Append(m_codecDestination.data(), produced)) {
            return false;
        }
        // Limiting used to n keeps the unsigned length from wrapping below zero.
        used = std::min(used, n);
        data += used;
        length -= used;
    }
    return true;
}

// One call may return only part of what the codec holds, so it is asked again until it produces
// nothing.
bool CCDAudioToMP3StreamConverter::FlushCodec() {
    while (true) {
        std::uint32_t used = 0;
        std::uint32_t produced = 0;
        const int result = ConvertStep(nullptr, 0, m_codecDestination.data(),
                                       static_cast<std::uint32_t>(m_codecDestination.size()),
                                       kAcmConvertEnd, used, produced);
        if (result != 0) {
            Fail(u"Read", u"the MP3 codec failed with the code " + numberText(result));
            return false;
        }
        if (produced == 0) {
            return true;
        }
        if (!Append(m_codecDestination.data(), produced)) {
            return false;
        }
    }
}

bool CCDAudioToMP3StreamConverter::Append(const std::uint8_t* data, std::uint32_t length) {
    // m_fillLevel has 64 bits, so the sum cannot wrap. Nothing is copied when the block does not
    // fit.
    if (m_fillLevel + length > m_output.size()) {
        Fail(u"Read", u"one second of MP3 frames does not fit the output buffer");
        return false;
    }
    std::memcpy(m_output.data() + m_fillLevel, data, length);
    m_fillLevel += length;
    return true;
}

// Encoding and flushing both reach the codec through this virtual call, so an override sees each
// conversion step.
int CCDAudioToMP3StreamConverter::ConvertStep(const std::uint8_t* source, std::uint32_t sourceBytes,
                                              std::uint8_t* destination,
                                              std::uint32_t destinationBytes, std::uint32_t flags,
                                              std::uint32_t& used, std::uint32_t& produced) {
    return m_codec.Convert(source, sourceBytes, destination, destinationBytes, flags, used,
                           produced);
}

// The buffer is emptied so that no bytes of a half-made second are delivered. This neither throws
// nor ends the pass: callers have to return at once, and ReadSome then sees IsEnd and calls
// EndPass.
void CCDAudioToMP3StreamConverter::Fail(const char16_t* operation, const std::u16string& what) {
    m_failed = true;
    m_readOffset = 0;
    m_fillLevel = 0;
    const std::u16string text =
        u"CCDAudioToMP3StreamConverter::" + std::u16string(operation) + u" - " + what;
    if (m_services.report) {
        m_services.report->AddErrorW(text);
    } else {
        reportAudioError(text);
    }
}

vorx::Ref<ICDAudioStreamConverter> CreateMP3StreamConverter(const SConverterServices& services,
                                                            vorx::IReadStream* source,
                                                            double seconds) {
    // The count starts at 1 for the creator, and adopt takes over that reference; adding another
    // would keep the object alive forever.
    return vorx::Ref<ICDAudioStreamConverter>::adopt(
        new CCDAudioToMP3StreamConverter(services, source, seconds));
}
