/*
 * Provides an in-memory input stream with which tests can imitate a source that delivers its bytes
 * in small portions. Reading and skipping both ask one private function how many bytes may pass,
 * then advance the shared position by that number. The counts asked for, not those delivered, are
 * kept in two public lists that a test can inspect afterwards.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"
#include "vanto/data/StreamErrors.h"

namespace vanto::testing_streams {

// A forward-only stream over a text: no markers, no seeking. Each read or skip passes at most
// maxChunk bytes (all that are asked for when 0), and the counts asked for are recorded.
class CForwardStream : public CObject, public IInStream {
public:
    explicit CForwardStream(std::string bytes, std::int32_t maxChunk = 0)
        : m_bytes(std::move(bytes)), m_maxChunk(maxChunk) {}

    std::int64_t getPosition() override { return m_position; }
    std::int64_t getSize() override { return static_cast<std::int64_t>(m_bytes.size()); }
    bool isClosed() override { return m_closed; }
    void close() override { m_closed = true; }
    P<IURI> getURI() override { return nullptr; }

    // Goes through read, so its count shows up in reads like that of a plain read.
    void readFully(void* buffer, std::int32_t count) override {
        if (read(buffer, count) != count) {
            throw CEndOfStreamError();
        }
    }
    std::int32_t read(void* buffer, std::int32_t count) override {
        // Recorded before available can throw, so an attempt on a closed stream is listed as well.
        reads.push_back(count);
        const std::int32_t n = available(count);
        std::memcpy(buffer, m_bytes.data() + m_position, static_cast<std::size_t>(n));
        m_position += n;
        return n;
    }
    std::int32_t readImmediate(void* buffer, std::int32_t count) override {
        return read(buffer, count);
    }
    void skipFully(std::int32_t count) override {
        if (skip(count) != count) {
            throw CEndOfStreamError();
        }
    }
    // Moves the position by the same rule as read but copies nothing, and logs to its own list.
    std::int32_t skip(std::int32_t count) override {
        skips.push_back(count);
        const std::int32_t n = available(count);
        m_position += n;
        return n;
    }
    std::int32_t skipImmediate(std::int32_t count) override { return skip(count); }
    bool isEndOfStream() override {
        return m_position >= static_cast<std::int64_t>(m_bytes.size());
    }

    std::vector<std::int32_t> reads;
    std::vector<std::int32_t> skips;

private:
    // Gives the bytes one call may pass: the smallest of what is left, what is asked for and
    // maxChunk if that is set. With 10 bytes at position 8 and a count of 5, that is 2, or 1 with
    // a maxChunk of 1; at the end it is 0. The count must not be negative, since clamp needs its
    // lower bound not to exceed the upper.
    std::int32_t available(std::int32_t count) const {
        if (m_closed) {
            throw CStreamClosedError();
        }
        std::int64_t n = static_cast<std::int64_t>(m_bytes.size()) - m_position;
        n = std::clamp<std::int64_t>(n, 0, count);
        if (m_maxChunk > 0) {
            n = std::min<std::int64_t>(n, m_maxChunk);
        }
        return static_cast<std::int32_t>(n);
    }

    std::string m_bytes;
    std::int32_t m_maxChunk;
    std::int64_t m_position = 0;
    bool m_closed = false;
};

// Reads up to count bytes with read and gives them as text.
inline std::string readText(IInStream& stream, std::int32_t count) {
    std::string text(static_cast<std::size_t>(count), '\0');
    // A single read call, cut to what it returned: "abcdef" with a maxChunk of 4 and a count of 6
    // gives "abcd".
    text.resize(static_cast<std::size_t>(stream.read(text.data(), count)));
    return text;
}

}  // namespace vanto::testing_streams
