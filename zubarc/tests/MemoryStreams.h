/*
 * The multi-part stream keeps the whole list and, on each beginPart(), makes a new
 * MemoryPartStream from a copy of the next part, to which it passes reads, skips and seeks. The
 * helpers at the end drain any IMultiPartStream: readAllParts() begins a part, lets readAllOf()
 * empty it, and goes on until the stream reports its end. beginPart() has to come before reading,
 * since there is no current part until then.
 */
#pragma once
// Streams over bytes in memory for the archive tests: a part stream (optionally not
// seekable), and a multi-part stream over a list of parts.

#include "zubarc/Error.h"
#include "zubarc/PartStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace zubarc::test {

using Bytes = std::vector<std::uint8_t>;

class MemoryPartStream : public IPartStream {
public:
    explicit MemoryPartStream(Bytes data, bool seekable = true)
        : m_data(std::move(data)), m_seekable(seekable) {}
    // Returns what is left when count asks for more, and 0 at the end: with 10 bytes and position
    // 7, a count of 5 gives 3. A null buffer moves the position without copying, which skip()
    // relies on.
    std::int32_t read(void* buffer, std::int32_t count) override {
        const auto n = static_cast<std::int32_t>(
            std::min<std::size_t>(static_cast<std::size_t>(count), m_data.size() - m_pos));
        if (buffer != nullptr && n > 0) {
            std::memcpy(buffer, m_data.data() + m_pos, static_cast<std::size_t>(n));
        }
        m_pos += static_cast<std::size_t>(n);
        return n;
    }
    std::int32_t skip(std::int32_t count) override { return read(nullptr, count); }
    bool isAtEnd() override { return m_pos == m_data.size(); }
    std::int64_t getSize() override {
        // A stream that cannot seek also hides its size, so that code under test has to manage
        // without either.
        return m_seekable ? static_cast<std::int64_t>(m_data.size()) : -1;
    }
    std::int64_t getPosition() override { return static_cast<std::int64_t>(m_pos); }
    bool isSeekable() override { return m_seekable; }
    void seek(std::int64_t position) override {
        // The position just behind the last byte is allowed; reading there gives 0.
        if (!m_seekable || position < 0 || position > static_cast<std::int64_t>(m_data.size())) {
            throw CError(kBadArgument, "");
        }
        m_pos = static_cast<std::size_t>(position);
    }

private:
    Bytes m_data;
    bool m_seekable;
    std::size_t m_pos = 0;
};

class MemoryMultiPartStream : public IMultiPartStream {
public:
    explicit MemoryMultiPartStream(std::vector<Bytes> parts) : m_parts(std::move(parts)) {}
    void beginPart(std::int64_t) override {
        // Checked before anything changes, so a refused call leaves the current part in place.
        // m_current starts at -1, which makes an empty list fail on the first call. The maximum
        // length is ignored, as the parts are already cut.
        if (m_current + 1 >= static_cast<int>(m_parts.size())) {
            throw CError(kNoMoreParts, "no more parts");
        }
        ++m_current;
        m_stream = std::make_unique<MemoryPartStream>(m_parts[static_cast<std::size_t>(m_current)]);
    }
    std::int32_t read(void* buffer, std::int32_t count) override {
        return m_stream->read(buffer, count);
    }
    std::int32_t skip(std::int32_t count) override { return m_stream->skip(count); }
    // False before the first part is begun, so isEndOfStream() can be asked at that point too.
    bool isAtEnd() override { return m_stream != nullptr && m_stream->isAtEnd(); }
    std::int64_t getSize() override { return m_stream->getSize(); }
    std::int64_t getPosition() override { return m_stream->getPosition(); }
    bool isSeekable() override { return true; }
    void seek(std::int64_t position) override { m_stream->seek(position); }
    std::int32_t getPartNumber() override { return m_current; }
    std::int64_t getMaxPartLength() override { return -1; }
    bool isEndOfStream() override {
        return isAtEnd() && m_current + 1 == static_cast<int>(m_parts.size());
    }
    std::int64_t getTotalPosition() override { return 0; }

private:
    std::vector<Bytes> m_parts;
    int m_current = -1;
    std::unique_ptr<MemoryPartStream> m_stream;
};

// Reads a multi-part stream's parts to their ends, each with the given maximum.
// The rest of the part begun last.
inline Bytes readAllOf(IMultiPartStream& stream) {
    Bytes part;
    Bytes buffer(1 << 16);
    while (!stream.isAtEnd()) {
        const std::int32_t got =
            stream.read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
        // Ends the loop for a stream that has nothing more to give but does not yet report its
        // end; without this it would spin forever.
        if (got <= 0) {
            break;
        }
        part.insert(part.end(), buffer.begin(), buffer.begin() + got);
    }
    return part;
}

inline std::vector<Bytes> readAllParts(IMultiPartStream& stream, std::int64_t maxPart) {
    std::vector<Bytes> parts;
    // The end is tested after a part has been drained, so an empty part still adds an empty entry
    // and the result lines up with the source parts.
    do {
        stream.beginPart(maxPart);
        parts.push_back(readAllOf(stream));
    } while (!stream.isEndOfStream());
    return parts;
}

}  // namespace zubarc::test
