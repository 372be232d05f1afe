/*
 * Joins the decoder to the delivery stage that shapes its samples into chunks of the requested
 * format. open creates both, getNextAudioChunk pulls bytes from the first through the second, and
 * skipToTime must move the two together. m_open guards the calls that need them, while m_ended
 * records that the decoder has run dry.
 */
#include "kuv2/decmpa/MpaSource.h"

#include "kuv2/KUVError.h"
#include "kuv2/decmpa/MpaPlugin.h"
#include "vanto/data/MemoryManager.h"
#include "vanto/win32/LocalFiles.h"

namespace kuv2::decmpa {
namespace {

// Decoded audio is handed out in pieces of this many bytes at most (whole frames).
constexpr std::int32_t kChunkBytes = 64 * 1024;

}  // namespace

CMpaSource::CMpaSource(const vanto::P<common::IKUVContext>& context,
                       const vanto::P<vanto::IURI>& uri, const common::SSourceParams& params)
    : m_context(context), m_uri(uri), m_params(params) {
    // Without a context, or with one that has no manager, the source makes its own, so blocks can
    // be had in either case.
    m_memoryManager = context ? context->getMemoryManager() : vanto::P<vanto::IMemoryManager>();
    if (!m_memoryManager) {
        m_memoryManager = vanto::newObject<vanto::CMemoryManager>();
    }
    if (uri) {
        m_path = vanto::win32::localPathOf(*uri).toStdString();
    }
}

vanto::String CMpaSource::getPluginName() {
    return vanto::String(kPluginName);
}

void CMpaSource::open() {
    if (m_open) {
        return;
    }
    // Refusals leave m_open false and throw nothing; the caller has to ask isOpened. An empty path
    // means that no URI was given or that it yielded no local path.
    if (m_path.empty() || m_params.nSampleRate <= 0 || m_params.nChannelCount <= 0 ||
        m_params.nBytesPerSample <= 0) {
        return;
    }
    std::string error;
    if (!m_decoder.open(m_path, error)) {
        return;
    }
    // Made only after the decoder has opened, because the file's own rate and channel count are
    // known from then on.
    m_delivery = std::make_unique<audio::CAudioDelivery>(
        m_memoryManager, m_decoder.sampleRate(), m_decoder.channelCount(), m_params.nSampleRate,
        m_params.nChannelCount, m_params.nBytesPerSample);
    m_open = true;
    m_ended = false;
}

void CMpaSource::close() {
    m_decoder.close();
    m_delivery.reset();
    m_open = false;
    m_ended = false;
}

void CMpaSource::requireOpen(const char* operation) const {
    if (!m_open) {
        throw common::CKUVError(vanto::String::fromUTF8Bytes(
            std::string("CMpaSource::") + operation + ": the source is not open"));
    }
}

void CMpaSource::skipToTime(double fTimestamp) {
    requireOpen("skipToTime");
    // Going to the start reopens the file, which gives a fresh decoder and delivery. If the file
    // can no longer be opened, the source is left closed.
    if (fTimestamp <= 0.0) {
        close();
        open();
        return;
    }
    m_decoder.seek(fTimestamp);
    m_delivery->restart(fTimestamp);
    m_ended = false;
}

double CMpaSource::getDuration() {
    requireOpen("getDuration");
    return m_decoder.duration();
}

std::int64_t CMpaSource::getExactFrameCount() {
    requireOpen("getExactFrameCount");
    const std::int64_t frames = m_decoder.exactFrameCount();
    return frames < 0 ? -1 : m_delivery->outputFrames(frames);
}

vanto::P<audio::IAudioChunk> CMpaSource::getNextAudioChunk() {
    requireOpen("getNextAudioChunk");
    if (m_ended) {
        return {};
    }
    if (m_delivery->isPassThrough()) {
        // Decoded straight into the chunk's block: no copy on the way.
        vanto::P<vanto::IMemoryBlock> block = m_memoryManager->getMemoryBlock(kChunkBytes);
        const size_t made = m_decoder.read(block->getData(), kChunkBytes);
        if (made == 0) {
            m_ended = true;
            return {};
        }
        block->setSize(static_cast<std::int32_t>(made));
        return m_delivery->deliverBlock(block);
    }
    // The limit counts bytes before conversion: 64 KiB of 16-bit mono at 22050 Hz is 32768 frames,
    // which grow to about 262144 bytes as 16-bit stereo at 44100 Hz.
    std::vector<std::uint8_t> pcm(kChunkBytes);
    for (;;) {
        const size_t made = m_decoder.read(pcm.data(), pcm.size());
        if (made == 0) {
            // Set before the remainder is fetched, so that finish runs once and the next call
            // answers empty.
            m_ended = true;
            return m_delivery->finish();
        }
        vanto::P<audio::IAudioChunk> chunk =
            m_delivery->deliver(pcm.data(), static_cast<std::int32_t>(made));
        // A converter may take input without giving output yet. Reading on keeps a chunk of no
        // bytes from reaching the caller.
        if (chunk->getSize() > 0) {
            return chunk;
        }
    }
}

}  // namespace kuv2::decmpa
