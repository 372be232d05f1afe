#pragma once

// Streams of the HTTP tests: an input stream that hands out scripted pieces as they would
// arrive from a network, and an output stream that keeps what it is given.

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/data/Stream.h"

namespace tw_test {

// Each piece arrives as a unit: readImmediate hands out at most the rest of the current
// piece; an empty piece is a moment when nothing has arrived (readImmediate gives 0 once).
// Blocking reads take everything up to the count. The stream ends after the last piece.
class CScriptedInStream : public vanto::CObject, public vanto::IInStream {
public:
    explicit CScriptedInStream(std::deque<std::string> pieces) : m_pieces(std::move(pieces)) {}

    std::int32_t readImmediate(void* buffer, std::int32_t count) override {
        if (m_pieces.empty()) {
            return 0;
        }
        std::string& piece = m_pieces.front();
        if (piece.empty()) {
            m_pieces.pop_front();
            return 0;
        }
        const auto n = static_cast<std::int32_t>(std::min<std::size_t>(count, piece.size()));
        std::memcpy(buffer, piece.data(), static_cast<std::size_t>(n));
        piece.erase(0, static_cast<std::size_t>(n));
        if (piece.empty()) {
            m_pieces.pop_front();
        }
        m_position += n;
        return n;
    }
    std::int32_t read(void* buffer, std::int32_t count) override {
        std::int32_t total = 0;
        while (total < count && !m_pieces.empty()) {
            total += readImmediate(static_cast<char*>(buffer) + total, count - total);
        }
        return total;
    }
    void readFully(void* buffer, std::int32_t count) override { read(buffer, count); }
    void skipFully(std::int32_t) override {}
    std::int32_t skip(std::int32_t) override { return 0; }
    std::int32_t skipImmediate(std::int32_t) override { return 0; }
    bool isEndOfStream() override { return m_pieces.empty(); }
    std::int64_t getPosition() override { return m_position; }
    std::int64_t getSize() override { return -1; }
    bool isClosed() override { return false; }
    void close() override {}
    vanto::P<vanto::IURI> getURI() override { return nullptr; }

private:
    std::deque<std::string> m_pieces;
    std::int64_t m_position = 0;
};

// Keeps every byte; writeCounted takes at most `step` bytes per call (all when 0).
class CCapturingOutStream : public vanto::CObject, public vanto::IOutStream {
public:
    explicit CCapturingOutStream(std::int32_t step = 0) : m_step(step) {}
    void write(const void* buffer, std::int32_t count) override {
        data.append(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
    }
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override {
        const std::int32_t n = m_step > 0 ? std::min(count, m_step) : count;
        write(buffer, n);
        return n;
    }
    void flush() override {}
    std::int64_t getPosition() override { return static_cast<std::int64_t>(data.size()); }
    std::int64_t getSize() override { return -1; }
    bool isClosed() override { return false; }
    void close() override {}
    vanto::P<vanto::IURI> getURI() override { return nullptr; }

    std::string data;

private:
    std::int32_t m_step;
};

}  // namespace tw_test
