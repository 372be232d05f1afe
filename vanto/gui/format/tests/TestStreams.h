#pragma once
// Streams over bytes for the loader tests: a seekable memory stream with an optional URI, and a
// forward-only stream that cannot go back and may not know its size.

#include <algorithm>
#include <cstring>
#include <string>

#include "vanto/core/MemoryBlock.h"
#include "vanto/core/URI.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/format/tests/PeerTools.h"

namespace vanto::formattest {

inline P<IURI> fileURI(const std::string& name) {
    return newObject<CURI>(String(("file:///tmp/" + name).c_str()));
}

// A seekable stream over a copy of the bytes; its URI names the file when a name is given.
inline P<CMemoryIOStream> memoryStream(const Bytes& bytes, const std::string& name = "") {
    P<IMemoryBlock> block =
        newObject<CMemoryBlock>(static_cast<std::int32_t>(bytes.size()), bytes.data());
    return newObject<CMemoryIOStream>(block, name.empty() ? nullptr : fileURI(name));
}

// Reads forward only, at most chunk bytes per read; its size is -1 when told not to know it.
class CForwardStream : public CObject, public IInStream {
public:
    CForwardStream(Bytes bytes, std::string name, bool knowsSize, std::int32_t chunk = 4096)
        : m_bytes(std::move(bytes)),
          m_uri(name.empty() ? nullptr : fileURI(name)),
          m_knowsSize(knowsSize),
          m_chunk(chunk) {}

    std::int64_t getPosition() override { return m_position; }
    std::int64_t getSize() override {
        return m_knowsSize ? static_cast<std::int64_t>(m_bytes.size()) : -1;
    }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return m_uri; }
    void readFully(void* buffer, std::int32_t count) override {
        auto* out = static_cast<std::uint8_t*>(buffer);
        while (count > 0) {
            const std::int32_t n = read(out, count);
            if (n == 0) {
                throw CEndOfStreamError();
            }
            out += n;
            count -= n;
        }
    }
    std::int32_t read(void* buffer, std::int32_t count) override {
        const auto left = static_cast<std::int64_t>(m_bytes.size()) - m_position;
        const auto n =
            static_cast<std::int32_t>(std::min<std::int64_t>({left, count, std::int64_t{m_chunk}}));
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
    std::int32_t skip(std::int32_t count) override {
        const auto left = static_cast<std::int64_t>(m_bytes.size()) - m_position;
        const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(left, count));
        m_position += n;
        return n;
    }
    std::int32_t skipImmediate(std::int32_t count) override { return skip(count); }
    bool isEndOfStream() override {
        return m_position >= static_cast<std::int64_t>(m_bytes.size());
    }

private:
    Bytes m_bytes;
    P<IURI> m_uri;
    bool m_knowsSize;
    std::int32_t m_chunk;
    std::int64_t m_position = 0;
};

// The pixels of an image as rows without padding, in the image's own format.
inline Picture pictureOf(const P<gui::IImage>& image) {
    auto* rgba = dynamic_cast<gui::CRGBAImage*>(image.get());
    if (!rgba) {
        throw std::runtime_error("not an RGBA image");
    }
    Picture picture;
    picture.width = rgba->getSize().width;
    picture.height = rgba->getSize().height;
    picture.channels = rgba->getBytesPerPixel();
    const auto rowBytes = static_cast<std::size_t>(picture.channels * picture.width);
    for (std::int32_t y = 0; y < picture.height; ++y) {
        const std::uint8_t* row =
            rgba->getFirstRow() + static_cast<std::ptrdiff_t>(y) * rgba->getStride();
        picture.pixels.insert(picture.pixels.end(), row, row + rowBytes);
    }
    return picture;
}

}  // namespace vanto::formattest
