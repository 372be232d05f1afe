/*
 * Reads CD audio from an engine stream chunk by chunk and keeps the latest chunk with its start
 * time, from which the getters answer. readNextChunk alone replaces the two; seekTo moves the
 * stream close to the target and then calls it until the time is reached. Times are taken from the
 * stream's own position, so rewinding or skipping needs no extra bookkeeping.
 */
#include "kelvad/audio/CDAudioExtractor.h"

#include <algorithm>
#include <cmath>
#include "vanto/core/Exception.h"

namespace {

// The largest skip handed to the stream at once.
constexpr std::uint64_t kMaxSkip = 0x80000000u;

vorx::IReadStream* sharedSource(vorx::IReadStream* source) {
    // Called from the initializer list, so a null source throws before m_duration asks it for its
    // size.
    if (source == nullptr) {
        throw vanto::CInvalidArgError(vanto::String("source"),
                                      vanto::String("CCDAudioExtractor::CCDAudioExtractor"));
    }
    source->AddRef();
    return source;
}

}  // namespace

CCDAudioExtractor::CCDAudioExtractor(vorx::IReadStream* source,
                                     vanto::P<vanto::IMemoryManager> memory)
    : m_source(sharedSource(source)),
      m_memory(std::move(memory)),
      m_duration(static_cast<double>(m_source->GetSize() / kBytesPerSecond)) {}

CCDAudioExtractor::~CCDAudioExtractor() {
    m_source->Release();
}

bool CCDAudioExtractor::readNextChunk() {
    const std::uint64_t size = m_source->GetSize();
    const std::uint64_t position = m_source->GetPosition();
    if (position >= size) {
        return false;
    }
    const auto wanted = static_cast<std::uint32_t>(std::min(kChunkSize, size - position));
    vanto::P<vanto::IMemoryBlock> block =
        m_memory->getMemoryBlock(static_cast<std::int32_t>(wanted));
    const std::uint32_t read = m_source->Read(block->getData(), wanted);
    if (read == 0 || read > wanted) {
        return false;
    }
    const std::uint64_t after = m_source->GetPosition();
    // The stream already stands behind the chunk, so its start is the position less the bytes
    // read; 0 keeps the unsigned subtraction from wrapping.
    const std::uint64_t start = after >= read ? after - read : 0;
    m_currentTime = static_cast<double>(start) / static_cast<double>(kBytesPerSecond);
    m_currentChunk = vanto::newObject<CCDAudioChunk>(std::move(block), read);
    return true;
}

bool CCDAudioExtractor::rewind() {
    return m_source->Rewind();
}

bool CCDAudioExtractor::skipSource(std::uint64_t count) {
    while (count > 0) {
        // 5,000,000,000 bytes go as two steps of 2,147,483,648 and one of 705,032,704.
        const std::uint64_t step = std::min(count, kMaxSkip);
        if (!m_source->Skip(static_cast<std::uint32_t>(step))) {
            return false;
        }
        count -= step;
    }
    return true;
}

bool CCDAudioExtractor::seekTo(double seconds) {
    const double whole = std::trunc(std::max(0.0, seconds));
    // Capping at one second past the whole seconds keeps the cast to an integer in range for huge
    // times, and still yields a target beyond the end.
    const double limit = static_cast<double>(m_source->GetSize() / kBytesPerSecond) + 1.0;
    const auto target = static_cast<std::uint64_t>(std::min(whole, limit)) * kBytesPerSecond;
    if (target < m_source->GetSize()) {
        m_source->Rewind();
        skipSource(target);
    }
    bool result = false;
    // For 2.5 the skip ends at 2.0 s; with full 10,000-byte chunks the tenth, starting at about
    // 2.51 s, ends the loop.
    do {
        result = readNextChunk();
    } while (result && seconds > m_currentTime);
    return result;
}

double CCDAudioExtractor::getChunkSeconds() const {
    return m_currentChunk ? static_cast<double>(m_currentChunk->byteCount()) /
                                static_cast<double>(kBytesPerSecond)
                          : 0.0;
}

std::int32_t CCDAudioExtractor::getChunkFrameCount() const {
    return m_currentChunk ? m_currentChunk->getFrameCount() : 0;
}

std::int32_t CCDAudioExtractor::getChunkByteCount() const {
    return m_currentChunk ? m_currentChunk->getByteCount() : 0;
}

vanto::P<moviedisc::IAudioChunk> CCDAudioExtractor::getCurrentChunk() const {
    return vanto::P<moviedisc::IAudioChunk>(m_currentChunk.get());
}
