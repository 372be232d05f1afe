/*
 * Reads a file from disk as a byte stream, keeping its own position and the size taken at opening.
 * A failure is latched, so that later reads give nothing, until a successful reopening through
 * Rewind clears it.
 */
#include "kelvad/audio/ConvertedFileReadStream.h"

#include <algorithm>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/StreamFactory.h"

// Hands out a stream only when the file could be opened; otherwise the result is empty and the
// object is released here.
vorx::Ref<vorx::IReadStream> CConvertedFileReadStream::open(const std::u16string& path) {
    auto stream = vorx::Ref<CConvertedFileReadStream>::adopt(new CConvertedFileReadStream(path));
    if (!stream->OpenFile()) {
        return {};
    }
    return stream;
}

bool CConvertedFileReadStream::OpenFile() {
    m_position = 0;
    try {
        // Lets go of the old file before opening it again, as Rewind comes through here too.
        m_file = nullptr;
        m_file = vanto::getStreamManager()->createInStream(
            *vanto::uriOfNativePath(
                vanto::String(m_path.c_str(), static_cast<std::int32_t>(m_path.size()))),
            vanto::kShareRead);
        // A negative size becomes 0, so the stream then counts as ended at once.
        m_size = static_cast<std::uint64_t>(std::max<std::int64_t>(0, m_file->getSize()));
        m_failed = false;
        return true;
    } catch (const vanto::CException&) {
        m_file = nullptr;
        m_failed = true;
        return false;
    }
}

bool CConvertedFileReadStream::QueryInterface(std::int32_t id, void** out) {
    if (id == vorx::kIdReadStreamBase) {
        id = vorx::kIdReadStream;
    }
    return CThreadSafeInterface_Impl::QueryInterface(id, out);
}

std::uint32_t CConvertedFileReadStream::Read(void* buffer, std::uint32_t length) {
    if (m_failed || !m_file) {
        return 0;
    }
    auto* at = static_cast<std::uint8_t*>(buffer);
    std::uint32_t done = 0;
    try {
        while (done < length) {
            // Keeps each step within the signed 32-bit length: a 3 GiB request takes at least
            // three steps.
            const auto step =
                static_cast<std::int32_t>(std::min<std::uint32_t>(length - done, 1U << 30));
            const std::int32_t got = m_file->read(at + done, step);
            if (got <= 0) {
                break;
            }
            done += static_cast<std::uint32_t>(got);
        }
    } catch (const vanto::CException&) {
        // Bytes read before the exception are still counted and returned.
        m_failed = true;
    }
    m_position += done;
    return done;
}

bool CConvertedFileReadStream::IsEnd() {
    // Failure counts as the end, so loops waiting for it stop.
    return m_failed || !m_file || m_position >= m_size;
}

bool CConvertedFileReadStream::ReadExact(void* buffer, std::uint32_t length) {
    // The second test matters for a length of 0, which would otherwise succeed on a failed stream.
    return Read(buffer, length) == length && !m_failed;
}

bool CConvertedFileReadStream::Skip(std::uint32_t length) {
    // Skips by reading into at most 1 MiB of scratch space; a length of 0 never enters the loop.
    std::vector<std::uint8_t> scratch(std::min<std::uint32_t>(length, 1U << 20));
    std::uint32_t left = length;
    while (left > 0) {
        const std::uint32_t step = std::min<std::uint32_t>(left, scratch.size());
        if (Read(scratch.data(), step) != step) {
            return false;
        }
        left -= step;
    }
    return !m_failed;
}

bool CConvertedFileReadStream::Rewind() {
    return OpenFile();
}
