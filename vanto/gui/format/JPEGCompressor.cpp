/*
 * Runs libjpeg's compressor over rows pulled from a callback and gathers the result in a vector.
 * libjpeg fills a fixed buffer; the destination functions append it to the vector whenever it is
 * full and once more at the end. Fatal libjpeg errors travel as a C++ exception up to
 * compressJPEG, which turns them into CMNGError.
 */
#include "vanto/gui/format/JPEGCompressor.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <string>

#include "vanto/gui/format/MNGError.h"

namespace vanto::gui::format::mng {
namespace {

// The compressed bytes leave libjpeg through a buffer of this size.
constexpr std::size_t kOutputBlock = 8192;

struct SFatalJPEGError {
    std::string message;
};

// The manager must stay the first member: libjpeg keeps only a pointer to it, and destinationOf
// casts that pointer back to the whole struct.
struct SDestination {
    jpeg_destination_mgr manager{};
    std::vector<std::uint8_t>* out = nullptr;
    JOCTET buffer[kOutputBlock];
};

SDestination& destinationOf(j_compress_ptr info) {
    return *reinterpret_cast<SDestination*>(info->dest);
}

void initDestination(j_compress_ptr info) {
    SDestination& destination = destinationOf(info);
    destination.manager.next_output_byte = destination.buffer;
    destination.manager.free_in_buffer = kOutputBlock;
}

boolean emptyOutputBuffer(j_compress_ptr info) {
    SDestination& destination = destinationOf(info);
    // The whole block is taken without looking at free_in_buffer, because libjpeg does not promise
    // that its fields are current at this call.
    destination.out->insert(destination.out->end(), destination.buffer,
                            destination.buffer + kOutputBlock);
    initDestination(info);
    return TRUE;
}

void terminateDestination(j_compress_ptr info) {
    SDestination& destination = destinationOf(info);
    // Only the used part is appended. For 20000 bytes, two full blocks have already gone out,
    // free_in_buffer is 4576 and the last 3616 bytes follow here.
    destination.out->insert(
        destination.out->end(), destination.buffer,
        destination.buffer + (kOutputBlock - destination.manager.free_in_buffer));
}

// No message is printed; the failure ends the save with libjpeg's text.
[[noreturn]] void errorExit(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    // libjpeg requires its error exit not to return. The text is copied into the exception, so it
    // outlives this local array.
    throw SFatalJPEGError{text};
}

void outputNothing(j_common_ptr) {}

struct SCompressor {
    jpeg_error_mgr errors{};
    jpeg_compress_struct info{};
    // Set only once jpeg_create_compress has returned, so the destructor does not destroy a struct
    // that libjpeg never set up.
    bool created = false;
    ~SCompressor() {
        if (created) {
            jpeg_destroy_compress(&info);
        }
    }
};

}  // namespace

std::vector<std::uint8_t> compressJPEG(std::int32_t width, std::int32_t height,
                                       std::int32_t components, std::int32_t quality,
                                       const std::function<bool(std::uint8_t*)>& nextRow) {
    std::vector<std::uint8_t> out;
    SDestination destination;
    destination.out = &out;
    SCompressor compressor;
    jpeg_compress_struct& info = compressor.info;
    // The error manager has to be in place before jpeg_create_compress, which can already fail
    // through it. jpeg_std_error fills in every handler, so the replacements come after it.
    info.err = jpeg_std_error(&compressor.errors);
    compressor.errors.error_exit = errorExit;
    compressor.errors.output_message = outputNothing;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(components));
    try {
        jpeg_create_compress(&info);
        compressor.created = true;
        destination.manager.init_destination = initDestination;
        destination.manager.empty_output_buffer = emptyOutputBuffer;
        destination.manager.term_destination = terminateDestination;
        info.dest = &destination.manager;
        info.image_width = static_cast<JDIMENSION>(width);
        info.image_height = static_cast<JDIMENSION>(height);
        info.input_components = components;
        // Must be set before jpeg_set_defaults, which derives the file's colour space from it:
        // grey stays grey, RGB becomes YCbCr.
        info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_set_defaults(&info);
        // Comes after the defaults, which would otherwise reset the tables to libjpeg's standard
        // quality.
        jpeg_set_quality(&info, quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            if (!nextRow(row.data())) {
                // The handler below does not catch this error; it leaves directly, and SCompressor
                // frees libjpeg's memory on the way.
                throw CMNGError(String("could not fetch scanlines from vantoimage"), 0);
            }
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
    } catch (const SFatalJPEGError& error) {
        throw CMNGError(String::copyOf(error.message.c_str()), 0);
    }
    return out;
}

}  // namespace vanto::gui::format::mng
