/*
 * Saves an image as JNG by giving libmng two JPEG streams made by compressJPEG, one for alpha and
 * one for colour. The save sets the callbacks, puts the chunks in file order and then lets
 * mng_write push the bytes through writeData into the caller's stream. A failing libmng step ends
 * the save with a CMNGError that carries the step's number.
 */
#include "vanto/gui/format/JNGSaver.h"

#include <cstring>
#include <string>
#include <vector>

#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/format/JPEGCompressor.h"
#include "vanto/gui/format/MNGError.h"
#include "vanto/gui/format/MNGHandle.h"

namespace vanto::gui::format::mng {
namespace {

constexpr std::uint8_t kColourTypeColourAlpha = 14;
constexpr std::uint8_t kSampleDepth = 8;
constexpr std::uint8_t kCompressionJPEG = 8;
// The colour stream is compressed sequentially, so the header says so.
constexpr std::uint8_t kInterlaceSequential = 0;
// Alpha goes through lossy JPEG too, so its values can come back slightly changed.
constexpr std::int32_t kAlphaQuality = 90;

// The steps whose libmng result is checked, numbered as the saver's error messages name them.
enum Step : std::int32_t {
    kStepOpenStream = 183,
    kStepCloseStream = 184,
    kStepWriteData = 185,
    kStepCreate = 186,
    kStepHeader = 200,
    kStepAlpha = 171,
    kStepColour = 129,
    kStepEnd = 208,
    kStepWrite = 209,
    kStepCleanup = 210,
};

void checkMNGResult(mng_retcode result, std::int32_t step) {
    if (result != MNG_NOERROR) {
        throw CMNGError(String::copyOf(("CJNGSaver error in line " + std::to_string(step)).c_str()),
                        result);
    }
}

// Serves as both the open and the close callback: the caller owns the stream, so there is nothing
// to do but let libmng go on.
mng_bool MNG_DECL streamCall(mng_handle) {
    return MNG_TRUE;
}

mng_bool MNG_DECL writeData(mng_handle handle, mng_ptr buffer, mng_uint32 length,
                            mng_uint32p written) {
    // A C++ exception must not pass through libmng's C code. A failed write is reported as
    // MNG_FALSE with nothing written, which makes mng_write return an error.
    try {
        auto& userData = *static_cast<CJNGSaver::CUserData*>(mng_get_userdata(handle));
        userData.stream->write(buffer, static_cast<std::int32_t>(length));
        *written = length;
        return MNG_TRUE;
    } catch (const std::exception&) {
        *written = 0;
        return MNG_FALSE;
    }
}

// One JPEG stream of the image: its colour (3 components) or its alpha (1).
std::vector<std::uint8_t> compressImage(IImage& image, std::int32_t components,
                                        std::int32_t quality) {
    const CSize size = image.getSize();
    // Each call makes its own scan, so the alpha and the colour pass both start at the first row.
    // Asking for rgba32 puts alpha at byte 3 of each pixel.
    const P<IImageScan> scan = image.createScan(CRGBAPixelFormat::rgba32(), nullptr, true, nullptr);
    return compressJPEG(size.width, size.height, components, quality, [&](std::uint8_t* row) {
        if (!scan->nextLine()) {
            return false;
        }
        const std::uint8_t* pixels = scan->getLine(0);
        for (std::int32_t x = 0; x < size.width; ++x) {
            const std::uint8_t* pixel = pixels + 4 * x;
            // A pixel of 10, 20, 30, 200 adds 200 to the alpha stream, or 10, 20, 30 to the colour
            // stream.
            if (components == 1) {
                row[x] = pixel[3];
            } else {
                std::memcpy(row + 3 * x, pixel, 3);
            }
        }
        return true;
    });
}

}  // namespace

void CJNGSaver::save(IImage* image, IOutStream* stream) {
    // Declared before the handle, which gets only a raw pointer to it, so that it is destroyed
    // after the handle.
    const auto userData = newObject<CUserData>();
    userData->stream = stream;
    CMNGHandle handle(userData.get(), true);
    if (!handle) {
        throw CMNGError(String("call to mng_initialize failed"), 0);
    }
    const mng_handle h = handle.get();
    checkMNGResult(mng_setcb_openstream(h, streamCall), kStepOpenStream);
    checkMNGResult(mng_setcb_closestream(h, streamCall), kStepCloseStream);
    checkMNGResult(mng_setcb_writedata(h, writeData), kStepWriteData);
    checkMNGResult(mng_create(h), kStepCreate);
    const CSize size = image->getSize();
    // The second compression value announces JPEG alpha, so the alpha must follow in JDAA and not
    // as PNG data in IDAT. The closing zeros are the alpha filter and interlace.
    checkMNGResult(mng_putchunk_jhdr(h, static_cast<mng_uint32>(size.width),
                                     static_cast<mng_uint32>(size.height), kColourTypeColourAlpha,
                                     kSampleDepth, kCompressionJPEG, kInterlaceSequential,
                                     kSampleDepth, kCompressionJPEG, 0, 0),
                   kStepHeader);
    std::vector<std::uint8_t> alpha = compressImage(*image, 1, kAlphaQuality);
    checkMNGResult(mng_putchunk_jdaa(h, static_cast<mng_uint32>(alpha.size()), alpha.data()),
                   kStepAlpha);
    std::vector<std::uint8_t> colour = compressImage(*image, 3, m_quality);
    checkMNGResult(mng_putchunk_jdat(h, static_cast<mng_uint32>(colour.size()), colour.data()),
                   kStepColour);
    checkMNGResult(mng_putchunk_iend(h), kStepEnd);
    // The chunks have only been collected so far, so an earlier failure, such as a missing row,
    // leaves the stream untouched.
    checkMNGResult(mng_write(h), kStepWrite);
    checkMNGResult(handle.cleanup(), kStepCleanup);
}

}  // namespace vanto::gui::format::mng
