#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/BitStream.h"
#include "vanto/data/Stream.h"

namespace vanto::gui::format::gif {

// Reads the first image of a GIF stream in two steps, so that the caller makes its picture only
// once the data is known to fill it: decodeIndices reads the file up to the end of the first
// image's data and keeps its colour indices packed at the colour depth; writePixels then turns
// them into 32-bit pixels of the bytes red, green, blue, alpha, rows top first.
//
// Transparency: a graphic control extension decides it (its flag and index); without one, an
// image with a local colour table shows the logical screen's background index as transparent.
// A transparent pixel is all zero.
//
// Limits: the minimum code size is at most 11, since the code table of 4096 entries needs
// 2^size + 2 of them to start; indices beyond width × height are never decoded, which bounds the
// memory by the image's own size.
//
// Errors: CFileCorruptedError (with the stream's URI) for a bad signature, a block other than an
// image after the extensions, no colour table or a code size above 11; CFileCorruptedError
// without URI for an impossible LZW code; CEndOfStreamError when the file or the pixels end
// early. The decoder belongs to one thread and one stream.
class CGIFDecoder {
public:
    explicit CGIFDecoder(const P<IInStream>& stream);
    CGIFDecoder(const CGIFDecoder&) = delete;
    CGIFDecoder& operator=(const CGIFDecoder&) = delete;
    ~CGIFDecoder();

    // Reads the file up to the end of the first image's data.
    void decodeIndices();

    std::int32_t getWidth() const noexcept { return m_width; }
    std::int32_t getHeight() const noexcept { return m_height; }

    // Writes the image into height rows of 4 × width bytes, row y at firstRow + y × stride.
    void writePixels(std::uint8_t* firstRow, std::ptrdiff_t stride) const;

private:
    void readHeader();
    std::int32_t readColourTable(std::uint8_t packed);
    void readExtension();
    void readImageDescriptor();
    void decodeImageData(std::int32_t minimumCodeSize);
    void skipSubBlocks();
    std::uint8_t readByte();
    std::uint16_t readWord();
    [[noreturn]] void corrupted() const;

    P<IInStream> m_stream;
    P<IURI> m_uri;
    // Entries red | green << 8 | blue << 16 | 255 << 24, transparent entry all zero.
    std::array<std::uint32_t, 256> m_palette{};
    bool m_hasGlobalTable = false;
    bool m_hasLocalTable = false;
    std::int32_t m_depth = 0;
    std::uint8_t m_backgroundIndex = 0;
    bool m_controlSeen = false;
    bool m_transparencyFlag = false;
    std::uint8_t m_transparentIndex = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    bool m_interlaced = false;
    P<CBitWriter> m_indices;
};

}  // namespace vanto::gui::format::gif
