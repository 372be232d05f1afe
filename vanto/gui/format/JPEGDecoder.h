#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace vanto::gui::format::jpg {

// Decodes one JPEG stream with libjpeg's defaults: no scaling, grey stays one byte per pixel,
// YCbCr becomes the bytes red, green, blue, and Adobe CMYK or YCCK becomes red, green, blue
// and 255 by red = trunc(C × K / 255) and likewise for green and blue.
//
// In two steps, so that the caller makes its picture once the size is known: start reads the
// header and starts the decompressor; readRows writes every row. The stream is read in blocks
// of 4096 bytes from where it stands; data that ends early is completed with an end-of-image
// marker after libjpeg's warning (printed to standard error by libjpeg, as all its messages).
//
// Errors: a fatal libjpeg error (damaged data, an empty stream, an unsupported kind of JPEG)
// ends the decode with CFileCorruptedError naming the stream's URI; the decompressor and what
// it allocated are released as the error passes. One thread, one stream.
class CJPEGDecoder {
public:
    explicit CJPEGDecoder(const P<IInStream>& stream);
    CJPEGDecoder(const CJPEGDecoder&) = delete;
    CJPEGDecoder& operator=(const CJPEGDecoder&) = delete;
    ~CJPEGDecoder();

    void start();

    std::int32_t getWidth() const noexcept;
    std::int32_t getHeight() const noexcept;
    // 1 grey, 3 red, green, blue, 4 red, green, blue, 255.
    std::int32_t getComponents() const noexcept;

    // Writes height rows of width × components bytes, row y at firstRow + y × stride, and
    // finishes the decompressor.
    void readRows(std::uint8_t* firstRow, std::ptrdiff_t stride);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace vanto::gui::format::jpg
