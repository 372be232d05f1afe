/*
 * Ties one demuxer to an audio and a video decoder and turns their output into chunks and
 * pictures. openDecoders builds this chain and close takes it down; either decoder may be null,
 * and m_delivery is made and dropped together with m_audio. Both decoders pull packets from the
 * same m_media, so a seek has to move the media first and then restart each of them. Reading calls
 * throw through requireOpen when the source is closed, while the size and rate getters answer
 * fixed defaults without a video decoder.
 */
#include "kuv2/ffmpeg/FFmpegSource.h"

#include "kuv2/KUVError.h"
#include "kuv2/Pictures.h"
#include "kuv2/ffmpeg/FFmpegPlugin.h"
#include "vanto/data/MemoryManager.h"
#include "vanto/win32/LocalFiles.h"

namespace kuv2::ffmpeg {
namespace {

// Decoded audio is handed out in pieces of about this many bytes: small enough for a player
// to start at once, large enough that the per-chunk work does not count.
constexpr size_t kChunkBytes = 64 * 1024;

}  // namespace

CFFmpegSource::CFFmpegSource(const vanto::P<common::IKUVContext>& context,
                             const vanto::P<vanto::IURI>& uri, std::int32_t types,
                             const common::SSourceParams& params)
    : m_context(context),
      m_uri(uri),
      m_types(types),
      m_params(params),
      m_maxWidth(params.nMaxWidth),
      m_maxHeight(params.nMaxHeight) {
    // Without a context, or with one that has no memory manager, the source makes its own, so
    // later code can use m_memoryManager unchecked.
    m_memoryManager = context ? context->getMemoryManager() : vanto::P<vanto::IMemoryManager>();
    if (!m_memoryManager) {
        m_memoryManager = vanto::newObject<vanto::CMemoryManager>();
    }
    // A null URI leaves m_path empty, which openDecoders refuses.
    if (uri) {
        m_path = vanto::win32::localPathOf(*uri).toStdString();
    }
}

CFFmpegSource::~CFFmpegSource() {
    close();
}

vanto::String CFFmpegSource::getPluginName() {
    return vanto::String(kPluginName);
}

// Does nothing on an open source. A failure first closes what was built, then throws if there is
// an error text; with no text the source just stays closed.
void CFFmpegSource::open() {
    if (isOpened()) {
        return;
    }
    std::string error;
    if (!openDecoders(error)) {
        close();
        if (!error.empty()) {
            throw common::CKUVError(vanto::String::fromUTF8Bytes("CFFmpegSource: " + error));
        }
    }
}

// Builds the media first, then a decoder for each wanted kind. One usable decoder is enough for
// success.
bool CFFmpegSource::openDecoders(std::string& error) {
    if (m_path.empty()) {
        error = "not a local file";
        return false;
    }
    m_media = CFFmpegMedia::open(m_path, error);
    if (!m_media) {
        return false;
    }
    bool any = false;
    // The source parameters fix the output format, so audio is left out unless rate, channel count
    // and sample size are all positive.
    if ((m_types & common::kTypeAudioSource) && audioStreamIndex() >= 0 &&
        m_params.nSampleRate > 0 && m_params.nChannelCount > 0 && m_params.nBytesPerSample > 0) {
        auto decoder = std::make_unique<CFFmpegAudioDecoder>();
        // The reason is dropped on purpose of the flow: a stream that does not decode is left out,
        // and the other kind may still open.
        std::string why;
        if (decoder->open(*m_media, audioStreamIndex(), why)) {
            // The decoder's rate and channel count are known only after its open(), so the
            // delivery is made here and not earlier.
            m_delivery = std::make_unique<audio::CAudioDelivery>(
                m_memoryManager, decoder->sampleRate(), decoder->channelCount(),
                m_params.nSampleRate, m_params.nChannelCount, m_params.nBytesPerSample);
            m_audio = std::move(decoder);
            any = true;
        }
    }
    if ((m_types & common::kTypeVideoSource) && m_media->videoStream() >= 0) {
        auto decoder = std::make_unique<CFFmpegVideoDecoder>();
        std::string why;
        if (decoder->open(*m_media, m_media->videoStream(), why)) {
            decoder->setMaxSize(m_maxWidth, m_maxHeight);
            m_video = std::move(decoder);
            any = true;
        }
    }
    // A kind without a decoder counts as ended from the start.
    m_audioEnded = !m_audio;
    m_videoEnded = !m_video;
    // No stream of the kinds asked for: the source stays closed without an error.
    error.clear();
    return any;
}

// A choice of 0 or less means the best stream; a choice n above 0 means the audio stream with n
// others before it. With streams video, audio, audio and choice 1, index 1 is passed over and
// index 2 is returned. A choice past the last audio stream gives -1, and openDecoders then opens
// no audio.
int CFFmpegSource::audioStreamIndex() const {
    if (m_audioChoice <= 0) {
        return m_media->audioStream();
    }
    int seen = 0;
    for (unsigned i = 0; i < m_media->format()->nb_streams; ++i) {
        // The count grows only for audio streams, because && skips seen++ for the others.
        if (m_media->stream(static_cast<int>(i))->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
            seen++ == m_audioChoice) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The decoders hold plain pointers to the media, so it is released after them. Repeated calls do
// no harm, and the size limit and stream choice stay for the next open().
void CFFmpegSource::close() {
    m_delivery.reset();
    m_audio.reset();
    m_video.reset();
    m_media.reset();
    m_pcm.clear();
}

void CFFmpegSource::requireOpen(const char* operation) const {
    if (!m_media) {
        throw common::CKUVError(vanto::String::fromUTF8Bytes(
            std::string("CFFmpegSource::") + operation + ": the source is not open"));
    }
}

void CFFmpegSource::skipToTime(double fTimestamp) {
    requireOpen("skipToTime");
    if (fTimestamp <= 0.0) {
        // From the start the file is opened afresh: the decoders begin exactly as on the
        // first reading, priming samples left out as then.
        close();
        open();
        return;
    }
    // The media lands at or before the time asked for; the decoders then drop what comes before
    // it, so they must be restarted after this call.
    m_media->seek(fTimestamp);
    if (m_audio) {
        m_audio->restartAt(fTimestamp);
        m_delivery->restart(fTimestamp);
        m_audioEnded = false;
    }
    if (m_video) {
        m_video->restartAt(fTimestamp);
        m_videoEnded = false;
    }
}

// An exact frame count wins over the container's figure: 441000 frames at 44100 Hz give 10 s.
double CFFmpegSource::getDuration() {
    requireOpen("getDuration");
    if (m_audio) {
        const std::int64_t frames = m_audio->exactFrameCount();
        if (frames >= 0) {
            return static_cast<double>(frames) / m_audio->sampleRate();
        }
    }
    return m_media->duration();
}

bool CFFmpegSource::isEOF() {
    if (!m_media) {
        return true;
    }
    // When there is audio, its end alone decides; the pictures count only in a source without
    // audio.
    return m_audio ? m_audioEnded : m_videoEnded;
}

// The decoder counts frames at the file's rate, and outputFrames turns that into frames of the
// delivered format.
std::int64_t CFFmpegSource::getExactFrameCount() {
    requireOpen("getExactFrameCount");
    if (!m_audio) {
        return -1;
    }
    const std::int64_t frames = m_audio->exactFrameCount();
    return frames < 0 ? -1 : m_delivery->outputFrames(frames);
}

// A change on an open source reopens the file, so reading starts again from its beginning.
void CFFmpegSource::setAudioStream(std::int32_t nAudioIndex) {
    if (nAudioIndex == m_audioChoice) {
        return;
    }
    m_audioChoice = nAudioIndex;
    if (isOpened()) {
        close();
        open();
    }
}

vanto::P<audio::IAudioChunk> CFFmpegSource::getNextAudioChunk() {
    requireOpen("getNextAudioChunk");
    if (!m_audio || m_audioEnded) {
        return {};
    }
    for (;;) {
        m_pcm.clear();
        // decode appends whole pieces, so the buffer can pass the limit: 65000 bytes plus a piece
        // of 4608 make 69608.
        while (m_pcm.size() < kChunkBytes && m_audio->decode(m_pcm)) {
        }
        // Samples gathered just before the end still go out as a normal chunk; only a round that
        // yields none marks the end and lets the delivery finish.
        if (m_pcm.empty()) {
            m_audioEnded = true;
            return m_delivery->finish();
        }
        vanto::P<audio::IAudioChunk> chunk =
            m_delivery->deliver(m_pcm.data(), static_cast<std::int32_t>(m_pcm.size()));
        // A delivery may yield no bytes yet; the loop then feeds it more, so an empty chunk is not
        // returned in mid-stream.
        if (chunk->getSize() > 0) {
            return chunk;
        }
    }
}

// The limit is stored as well as passed on, because openDecoders applies it again to each new
// decoder.
void CFFmpegSource::setMaxSize(std::int32_t nWidth, std::int32_t nHeight) {
    m_maxWidth = nWidth;
    m_maxHeight = nHeight;
    if (m_video) {
        m_video->setMaxSize(nWidth, nHeight);
    }
}

std::int32_t CFFmpegSource::getWidth() {
    return m_video ? m_video->width() : 0;
}

std::int32_t CFFmpegSource::getHeight() {
    return m_video ? m_video->height() : 0;
}

double CFFmpegSource::peekNextPictureTimestamp() {
    requireOpen("peekNextPictureTimestamp");
    return m_video ? m_video->peekTime() : -1.0;
}

vanto::P<common::IKUVPicture> CFFmpegSource::getNextPicture() {
    requireOpen("getNextPicture");
    if (!m_video || m_videoEnded) {
        return {};
    }
    if (!m_video->decode()) {
        m_videoEnded = true;
        return {};
    }
    // The size must be asked for after decode(), since the decoded frame settles whether the
    // picture is YV12 or RGB.
    const auto bytes = static_cast<std::int32_t>(m_video->pictureBytes());
    vanto::P<vanto::IMemoryBlock> block = m_memoryManager->getMemoryBlock(bytes);
    block->setSize(bytes);
    if (!m_video->writePicture(block->getData())) {
        throw common::CKUVError(vanto::String("CFFmpegSource: a picture could not be converted"));
    }
    if (m_video->isYV12()) {
        return vanto::newObject<common::CYV12Picture>(m_memoryManager, m_video->time(), block,
                                                      m_video->width(), m_video->height(), false);
    }
    return vanto::newObject<common::CRGBPicture>(m_memoryManager, m_video->time(), block,
                                                 m_video->width(), m_video->height(), false);
}

std::int32_t CFFmpegSource::getPixelAspectNum() {
    return m_video ? m_video->pixelAspect().num : 1;
}

std::int32_t CFFmpegSource::getPixelAspectDen() {
    return m_video ? m_video->pixelAspect().den : 1;
}

double CFFmpegSource::getFrameDuration() {
    if (!m_video) {
        return 0.0;
    }
    const AVRational rate = m_video->frameRate();
    // frameRate() puts 25/1 in place of an unusable rate, so the division is by a positive number;
    // 25/1 gives 0.04 s.
    return static_cast<double>(rate.den) / rate.num;
}

std::int32_t CFFmpegSource::getFrameRateNum() {
    return m_video ? m_video->frameRate().num : 0;
}

// The denominator stays 1 without video, so the rate reads 0/1 and can still be divided out.
std::int32_t CFFmpegSource::getFrameRateDen() {
    return m_video ? m_video->frameRate().den : 1;
}

}  // namespace kuv2::ffmpeg
