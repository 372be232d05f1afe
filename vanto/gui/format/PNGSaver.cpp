/*
 * Builds the chunks of a PNG in libmng's memory and then writes them in one go. save opens the
 * handle, installs the callbacks, puts IHDR, IDAT and IEND in that order and calls mng_write,
 * which reaches the output stream through writeData. rawRows and zlib prepare the IDAT data before
 * that, so an image that cannot be read or compressed leaves no partial file in the stream.
 */
#include "vanto/gui/format/PNGSaver.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/format/MNGHandle.h"

namespace vanto::gui::format::mng {
namespace {

constexpr std::uint8_t kColourTypeRGBA = 6;
constexpr std::uint8_t kFilterNone = 0;

mng_bool MNG_DECL streamCall(mng_handle) {
    return MNG_TRUE;
}

// A failing stream ends the write; libmng then reports the failure.
mng_bool MNG_DECL writeData(mng_handle handle, mng_ptr buffer, mng_uint32 length,
                            mng_uint32p written) {
    // libmng is C code, so a stream's exception must not pass through its frames: it becomes
    // MNG_FALSE with nothing counted as written, and save raises its own CError instead.
    try {
        auto& stream = *static_cast<IOutStream*>(mng_get_userdata(handle));
        stream.write(buffer, static_cast<std::int32_t>(length));
        *written = length;
        return MNG_TRUE;
    } catch (const std::exception&) {
        *written = 0;
        return MNG_FALSE;
    }
}

void check(bool ok, const char* message) {
    if (!ok) {
        throw CError(String(message));
    }
}

// The unfiltered rows: a filter byte 0 before every row of 4 × width bytes.
std::vector<std::uint8_t> rawRows(IImage& image) {
    const CSize size = image.getSize();
    const std::uint64_t rowBytes = 4 * static_cast<std::uint64_t>(size.width);
    // Worked out in 64 bits and checked before the allocation: a 3 × 2 image has rows of 12 bytes
    // and (12 + 1) × 2 = 26 bytes in all.
    const std::uint64_t total = (rowBytes + 1) * static_cast<std::uint64_t>(size.height);
    check(total <= std::numeric_limits<std::uint32_t>::max(), "The image is too large for a PNG");
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(total));
    if (size.width == 0 || size.height == 0) {
        return raw;
    }
    const P<IImageScan> scan = image.createScan(CRGBAPixelFormat::rgba32(), nullptr, true, nullptr);
    std::uint8_t* out = raw.data();
    for (std::int32_t y = 0; y < size.height && scan->nextLine(); ++y) {
        *out++ = kFilterNone;
        // A scan line shorter than the row is filled up by the vector's zeros and a longer one is
        // cut, so out keeps to the row layout. Rows that the scan does not deliver stay zero,
        // which reads as filter 0 and transparent black.
        const auto lineBytes = std::min<std::uint64_t>(
            rowBytes, static_cast<std::uint64_t>(std::max(0, scan->getLineSize(0))));
        std::memcpy(out, scan->getLine(0), static_cast<std::size_t>(lineBytes));
        out += rowBytes;
    }
    return raw;
}

}  // namespace

void CPNGSaver::save(IImage& image, IOutStream& stream) {
    CMNGHandle handle(nullptr, false);
    check(static_cast<bool>(handle), "libmng did not init properly");
    mng_setcb_openstream(handle.get(), streamCall);
    mng_setcb_closestream(handle.get(), streamCall);
    mng_setcb_writedata(handle.get(), writeData);
    mng_set_userdata(handle.get(), &stream);
    check(mng_create(handle.get()) == MNG_NOERROR, "Could not create output png file");
    const CSize size = image.getSize();
    check(mng_putchunk_ihdr(handle.get(), static_cast<mng_uint32>(size.width),
                            static_cast<mng_uint32>(size.height), 8, kColourTypeRGBA, 0, 0,
                            0) == MNG_NOERROR,
          "Could not write IHDR chunk for png file");
    std::vector<std::uint8_t> raw = rawRows(image);
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> compressed(compressedSize);
    // compressedSize goes in as the room in the buffer, which compressBound makes large enough for
    // this length, and comes out as the bytes used.
    check(compress2(compressed.data(), &compressedSize, raw.data(), static_cast<uLong>(raw.size()),
                    9) == Z_OK,
          "Could not compress PNG data for IDAT chunk");
    check(mng_putchunk_idat(handle.get(), static_cast<mng_uint32>(compressedSize),
                            compressed.data()) == MNG_NOERROR,
          "Could not write IDAT chunk for png file");
    check(mng_putchunk_iend(handle.get()) == MNG_NOERROR,
          "Could not write IEND chunk for png file");
    check(mng_write(handle.get()) == MNG_NOERROR, "Could not write output png file");
}

}  // namespace vanto::gui::format::mng
