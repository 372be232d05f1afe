/*
 * Decodes one JPEG stream through libjpeg directly into the caller's memory. The calls have a
 * fixed order: start reads the header and begins decompression, the getters then tell the caller
 * how much room to make, and readRows decodes all rows and finishes. Input reaches libjpeg through
 * a source manager that refills a buffer from the stream. Fatal libjpeg errors are thrown as
 * SFatalJPEGError and leave as CFileCorruptedError.
 */
#include "vanto/gui/format/JPEGDecoder.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "vanto/core/Exception.h"
#include "vanto/data/FileErrors.h"

namespace vanto::gui::format::jpg {
namespace {

constexpr std::size_t kInputBufferSize = 4096;
// Fed to libjpeg as a made-up end marker when the stream ends before the image does.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

// Thrown out of libjpeg by its error exit and turned into the framework's error at the border:
// libjpeg keeps no state that needs more than jpeg_destroy_decompress once it has failed.
struct SFatalJPEGError {};

// libjpeg's source manager first, so that libjpeg's pointer to it is a pointer to all of it.
struct SSource {
    jpeg_source_mgr manager{};
    IInStream* stream = nullptr;
    // Tells an empty stream, which is fatal, from one that breaks off later, which is only a
    // warning.
    bool startOfFile = true;
    JOCTET buffer[kInputBufferSize];
};

SSource& sourceOf(j_decompress_ptr info) {
    return *reinterpret_cast<SSource*>(info->src);
}

void initSource(j_decompress_ptr info) {
    sourceOf(info).startOfFile = true;
}

boolean fillInputBuffer(j_decompress_ptr info) {
    SSource& source = sourceOf(info);
    std::int32_t count = 0;
    // The exception is stopped here so that it does not pass through libjpeg; a failed read then
    // counts as the end of the data.
    try {
        count = source.stream->read(source.buffer, static_cast<std::int32_t>(kInputBufferSize));
    } catch (const std::exception&) {
        count = 0;
    }
    if (count <= 0) {
        if (source.startOfFile) {
            ERREXIT(info, JERR_INPUT_EMPTY);
        }
        // Only a warning: with the end marker supplied, libjpeg can still complete a cut-off
        // picture instead of rejecting it.
        WARNMS(info, JWRN_JPEG_EOF);
        source.buffer[0] = kEndOfImage[0];
        source.buffer[1] = kEndOfImage[1];
        count = 2;
    }
    source.manager.next_input_byte = source.buffer;
    source.manager.bytes_in_buffer = static_cast<std::size_t>(count);
    source.startOfFile = false;
    // Since this never answers FALSE, libjpeg does not suspend, and the callers need not handle a
    // header or row that is not ready.
    return TRUE;
}

void skipInputData(j_decompress_ptr info, long count) {
    SSource& source = sourceOf(info);
    if (count <= 0) {
        return;
    }
    // With 3000 bytes buffered, a skip of 10000 leaves 7000; a full refill of 4096 leaves 2904,
    // and the next refill is entered at that offset. Past the end of the stream each refill still
    // supplies two bytes, so the loop ends.
    while (count > static_cast<long>(source.manager.bytes_in_buffer)) {
        count -= static_cast<long>(source.manager.bytes_in_buffer);
        fillInputBuffer(info);
    }
    source.manager.next_input_byte += count;
    source.manager.bytes_in_buffer -= static_cast<std::size_t>(count);
}

// The stream is neither closed nor moved back. As it is read in blocks, it may by now stand beyond
// the end of the image.
void terminateSource(j_decompress_ptr) {}

// The text is given out here because the exception carries none.
[[noreturn]] void errorExit(j_common_ptr info) {
    (*info->err->output_message)(info);
    throw SFatalJPEGError{};
}

}  // namespace

// The libjpeg struct points at the error and source managers beside it, so a State must stay at
// one address; the decoder therefore holds it by pointer.
struct CJPEGDecoder::State {
    jpeg_error_mgr errors{};
    jpeg_decompress_struct info{};
    SSource source;
    P<IInStream> stream;
    P<IURI> uri;
    bool created = false;

    ~State() {
        if (created) {
            jpeg_destroy_decompress(&info);
        }
    }

    // Runs a libjpeg step; a fatal error becomes the framework's error for the stream.
    template <class Step>
    void guarded(Step step) {
        // Other exceptions from the step pass through unchanged.
        try {
            step();
        } catch (const SFatalJPEGError&) {
            throw CFileCorruptedError(uri.get());
        }
    }
};

CJPEGDecoder::CJPEGDecoder(const P<IInStream>& stream) : m_state(std::make_unique<State>()) {
    m_state->stream = stream;
    m_state->uri = stream->getURI();
}

CJPEGDecoder::~CJPEGDecoder() = default;

void CJPEGDecoder::start() {
    State& s = *m_state;
    s.info.err = jpeg_std_error(&s.errors);
    s.errors.error_exit = errorExit;
    s.guarded([&] {
        jpeg_create_decompress(&s.info);
        s.created = true;
        s.source.stream = s.stream.get();
        s.source.manager.init_source = initSource;
        s.source.manager.fill_input_buffer = fillInputBuffer;
        s.source.manager.skip_input_data = skipInputData;
        s.source.manager.resync_to_restart = jpeg_resync_to_restart;
        s.source.manager.term_source = terminateSource;
        s.info.src = &s.source.manager;
        // TRUE makes a stream that holds only tables and no image a fatal error, so the result
        // needs no check.
        jpeg_read_header(&s.info, TRUE);
        jpeg_start_decompress(&s.info);
    });
}

// Zero before start, because jpeg_start_decompress is what computes the output size.
std::int32_t CJPEGDecoder::getWidth() const noexcept {
    return static_cast<std::int32_t>(m_state->info.output_width);
}

std::int32_t CJPEGDecoder::getHeight() const noexcept {
    return static_cast<std::int32_t>(m_state->info.output_height);
}

std::int32_t CJPEGDecoder::getComponents() const noexcept {
    return m_state->info.output_components;
}

void CJPEGDecoder::readRows(std::uint8_t* firstRow, std::ptrdiff_t stride) {
    State& s = *m_state;
    const bool cmyk = s.info.out_color_space == JCS_CMYK;
    const std::int32_t width = getWidth();
    s.guarded([&] {
        while (s.info.output_scanline < s.info.output_height) {
            // The row follows from libjpeg's own counter, which each read advances. The stride is
            // signed, so rows may also run upwards in memory.
            JSAMPROW row = firstRow + static_cast<std::ptrdiff_t>(s.info.output_scanline) * stride;
            jpeg_read_scanlines(&s.info, &row, 1);
            if (cmyk) {
                for (std::int32_t x = 0; x < width; ++x) {
                    std::uint8_t* pixel = row + 4 * x;
                    // Samples are taken as inverted, with 255 meaning no ink, so colour times
                    // black gives RGB: 200 with a black of 128 becomes 100. Black is read first
                    // because its byte then becomes an opaque alpha.
                    const double k = pixel[3] / 255.0;
                    for (int c = 0; c < 3; ++c) {
                        pixel[c] = static_cast<std::uint8_t>(pixel[c] / 255.0 * 255.0 * k);
                    }
                    pixel[3] = 255;
                }
            }
        }
        // libjpeg accepts this only after the last row has been read; a decoder therefore delivers
        // its rows once.
        jpeg_finish_decompress(&s.info);
    });
}

}  // namespace vanto::gui::format::jpg
