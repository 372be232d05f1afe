#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/data/Stream.h"

namespace curlpp::http {

// Passes every operation on to another input stream, which it holds: the client reads an
// upload body through one, so that the body stays alive for the whole transfer.
class CHTTPInStream : public vanto::CObject, public vanto::IInStream {
public:
    explicit CHTTPInStream(const vanto::P<vanto::IInStream>& source) : m_source(source) {}

    void readFully(void* buffer, std::int32_t count) override {
        m_source->readFully(buffer, count);
    }
    std::int32_t read(void* buffer, std::int32_t count) override {
        return m_source->read(buffer, count);
    }
    std::int32_t readImmediate(void* buffer, std::int32_t count) override {
        return m_source->readImmediate(buffer, count);
    }
    void skipFully(std::int32_t count) override { m_source->skipFully(count); }
    std::int32_t skip(std::int32_t count) override { return m_source->skip(count); }
    std::int32_t skipImmediate(std::int32_t count) override {
        return m_source->skipImmediate(count);
    }
    bool isEndOfStream() override { return m_source->isEndOfStream(); }
    std::int64_t getPosition() override { return m_source->getPosition(); }
    std::int64_t getSize() override { return m_source->getSize(); }
    bool isClosed() override { return m_source->isClosed(); }
    void close() override { m_source->close(); }
    vanto::P<vanto::IURI> getURI() override { return m_source->getURI(); }

private:
    vanto::P<vanto::IInStream> m_source;
};

inline vanto::P<CHTTPInStream> newHTTPInStream(const vanto::P<vanto::IInStream>& source) {
    return vanto::newObject<CHTTPInStream>(source);
}

}  // namespace curlpp::http
