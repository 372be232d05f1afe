/*
 * Turns the lines of one RGBA scan into another RGBA format, one line at a time and only when
 * asked. The constructor prepares a lookup table per channel, and where the channels are whole
 * bytes planByteShuffle adds a plan of byte moves that is used instead. getLine converts the
 * source's current line into a buffer shared by all lines; nextLine, skipLines and reset pass the
 * movement on to the source and mark that buffer stale. The factory wraps a scan in such a
 * converter when both formats are RGBA.
 */
#include "vanto/gui/RGBAImageScanConverter.h"

#include <cstring>

#include "vanto/core/Cast.h"
#include "vanto/gui/ImageConversionError.h"
#include "vanto/gui/RGBAImageScan.h"

namespace vanto::gui {
namespace {

std::uint32_t maskOf(std::uint32_t bits) {
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

template <int Bytes>
std::uint32_t readPixel(const std::uint8_t* p) {
    std::uint32_t v = 0;
    for (int b = 0; b < Bytes; ++b) {
        v |= std::uint32_t{p[b]} << (8 * b);
    }
    return v;
}

template <int Bytes>
void writePixel(std::uint8_t* p, std::uint32_t v) {
    for (int b = 0; b < Bytes; ++b) {
        p[b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
}

// What one pixel needs, by channel: shift and mask cut the source value out, and table turns it
// into target bits already moved to their place, so the loop only has to OR four entries.
struct ChannelTables {
    const std::uint32_t* table[4];
    std::uint32_t shift[4];
    std::uint32_t mask[4];
};

template <int SourceBytes, int TargetBytes>
void convertPixels(const std::uint8_t* source, std::uint8_t* target, std::int32_t width,
                   const ChannelTables& t) {
    for (std::int32_t x = 0; x < width; ++x, source += SourceBytes, target += TargetBytes) {
        const std::uint32_t v = readPixel<SourceBytes>(source);
        const std::uint32_t out =
            t.table[0][(v >> t.shift[0]) & t.mask[0]] | t.table[1][(v >> t.shift[1]) & t.mask[1]] |
            t.table[2][(v >> t.shift[2]) & t.mask[2]] | t.table[3][(v >> t.shift[3]) & t.mask[3]];
        writePixel<TargetBytes>(target, out);
    }
}

using ConvertFunction = void (*)(const std::uint8_t*, std::uint8_t*, std::int32_t,
                                 const ChannelTables&);

// The byte moves of a converter whose channels are whole bytes.
struct ByteShuffle {
    // Bits set in every target pixel, such as an alpha that the source lacks.
    std::uint32_t constant;
    // Bit shifts, not byte numbers: a move takes the byte at from and puts it at to. Only the
    // first count entries are moves.
    std::uint32_t from[4];
    std::uint32_t to[4];
    std::int32_t count;
};

template <int SourceBytes, int TargetBytes>
void shufflePixels(const std::uint8_t* source, std::uint8_t* target, std::int32_t width,
                   const ByteShuffle& s) {
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t v = readPixel<SourceBytes>(source + x * SourceBytes);
        std::uint32_t out = s.constant;
        for (std::int32_t c = 0; c < s.count; ++c) {
            out |= ((v >> s.from[c]) & 0xFF) << s.to[c];
        }
        writePixel<TargetBytes>(target + x * TargetBytes, out);
    }
}

// Four bytes to four with up to four moves: the loop the compiler turns into vector code.
void shuffle32(const std::uint8_t* source, std::uint8_t* target, std::int32_t width,
               const ByteShuffle& s) {
    const std::uint32_t f0 = s.from[0], f1 = s.from[1], f2 = s.from[2], f3 = s.from[3];
    const std::uint32_t t0 = s.to[0], t1 = s.to[1], t2 = s.to[2], t3 = s.to[3];
    // Moves beyond count get mask 0 and add nothing. Their shifts are still evaluated, so unused
    // from and to entries need values below 32; convertLine sets them to 0.
    const std::uint32_t m0 = s.count > 0 ? 0xFF : 0, m1 = s.count > 1 ? 0xFF : 0;
    const std::uint32_t m2 = s.count > 2 ? 0xFF : 0, m3 = s.count > 3 ? 0xFF : 0;
    const std::uint32_t constant = s.constant;
    for (std::int32_t x = 0; x < width; ++x) {
        std::uint32_t v;
        // The word is loaded in machine byte order, which agrees with readPixel on little-endian
        // machines. It is read before target is written, so source and target may be the same
        // buffer.
        std::memcpy(&v, source + 4 * x, 4);
        const std::uint32_t out = constant | ((v >> f0) & m0) << t0 | ((v >> f1) & m1) << t1 |
                                  ((v >> f2) & m2) << t2 | ((v >> f3) & m3) << t3;
        std::memcpy(target + 4 * x, &out, 4);
    }
}

// Three bytes to four: the pixels are first widened to words (four at a time from three
// words), then moved like four-byte ones in place.
void shuffle24To32(const std::uint8_t* source, std::uint8_t* target, std::int32_t width,
                   const ByteShuffle& s) {
    std::int32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        std::uint32_t w[3];
        std::memcpy(w, source + 3 * x, 12);
        // Cuts 12 bytes into four pixels. For the bytes 01 to 0C (hex) the words are 0x04030201,
        // 0x08070605 and 0x0C0B0A09, and the pixels become 0x030201, 0x060504, 0x090807 and
        // 0x0C0B0A; the second and third each join bits of two words.
        const std::uint32_t wide[4] = {w[0] & 0xFFFFFF, (w[0] >> 24 | w[1] << 8) & 0xFFFFFF,
                                       (w[1] >> 16 | w[2] << 16) & 0xFFFFFF, w[2] >> 8};
        std::memcpy(target + 4 * x, wide, 16);
    }
    // The last 0 to 3 pixels go one by one, since a 12-byte read would pass the end of the line.
    // Of 10 pixels, 8 went through the loop above and 2 come here.
    for (; x < width; ++x) {
        const std::uint32_t wide = readPixel<3>(source + 3 * x);
        std::memcpy(target + 4 * x, &wide, 4);
    }
    // Works in place because both sides now have four bytes per pixel.
    shuffle32(target, target, width, s);
}

template <int SourceBytes>
ConvertFunction pickTarget(std::int32_t targetBytes) {
    switch (targetBytes) {
        case 1:
            return convertPixels<SourceBytes, 1>;
        case 2:
            return convertPixels<SourceBytes, 2>;
        case 3:
            return convertPixels<SourceBytes, 3>;
        default:
            return convertPixels<SourceBytes, 4>;
    }
}

// Two steps turn the run-time byte counts into one of sixteen compiled loops. The default stands
// for 4, the only other value that clampBytes lets through.
ConvertFunction pickConversion(std::int32_t sourceBytes, std::int32_t targetBytes) {
    switch (sourceBytes) {
        case 1:
            return pickTarget<1>(targetBytes);
        case 2:
            return pickTarget<2>(targetBytes);
        case 3:
            return pickTarget<3>(targetBytes);
        default:
            return pickTarget<4>(targetBytes);
    }
}

// Pixels wider than four bytes are not built by the framework; the converter reads and writes
// at most four bytes of each.
std::int32_t clampBytes(std::int32_t bytes) {
    return bytes < 1 ? 1 : (bytes > 4 ? 4 : bytes);
}

}  // namespace

CRGBAImageScanConverter::CRGBAImageScanConverter(IImageScan* source,
                                                 const IRGBAPixelFormat& sourceFormat,
                                                 const IRGBAPixelFormat& format)
    : m_source(source), m_pixelFormat(newObject<CRGBAPixelFormat>(format)) {
    const CRGBAPixelFormat s(sourceFormat);
    const CRGBAPixelFormat& t = *m_pixelFormat;
    m_sourceBytesPerPixel = s.getBytesPerPixel();
    m_targetBytesPerPixel = t.getBytesPerPixel();
    constexpr std::int32_t alpha = IRGBAPixelFormat::kAlpha;
    for (std::int32_t c = 0; c < 4; ++c) {
        m_sourceShift[c] = s.getChannelShift(c);
        m_sourceMask[c] = maskOf(s.getChannelBits(c));
        m_targetShift[c] = t.getChannelShift(c);
        const std::uint32_t sourceMax = m_sourceMask[c];
        const std::uint32_t targetMax = maskOf(t.getChannelBits(c));
        std::vector<std::uint32_t>& table = m_tables[c];
        // One entry per source value: 256 for 8 bits, and a single one for a channel of 0 bits,
        // whose mask makes every index 0.
        table.resize(static_cast<std::size_t>(sourceMax) + 1);
        for (std::uint32_t j = 0; j <= sourceMax; ++j) {
            std::uint32_t value = 0;
            if (c == alpha && s.getAlphaBits() == 0) {
                value = targetMax;  // no alpha in the source: every pixel becomes opaque
            } else if (sourceMax != 0 && targetMax != 0) {
                // Maps the full source range onto the full target range, cutting fractions: from 5
                // to 8 bits, 16 becomes 16 * 255 / 31 = 131 and 31 becomes 255. The product is
                // formed in 64 bits because wide channels would overflow 32.
                value = static_cast<std::uint32_t>(std::uint64_t{j} * targetMax / sourceMax);
                value = value > targetMax ? targetMax : value;
            }
            table[j] = m_targetShift[c] < 32 ? value << m_targetShift[c] : 0;
        }
    }
    planByteShuffle(s, t);
    m_width = m_source->getRect().width;
    m_lineSize = m_width * m_targetBytesPerPixel;
    // A width of 0 leaves the buffer empty, and getLine then returns null.
    if (m_lineSize > 0) {
        m_line.resize(static_cast<std::size_t>(m_lineSize));
    }
}

// Looks for a plan of whole-byte moves, which gives the same channel values as the tables, since j
// * 255 / 255 is j. m_byteShuffle is set only after all four channels have passed, so moves
// recorded before an early return have no effect.
void CRGBAImageScanConverter::planByteShuffle(const CRGBAPixelFormat& s,
                                              const CRGBAPixelFormat& t) {
    const auto wholeByte = [](std::uint32_t bits, std::uint32_t shift, std::int32_t bytes) {
        // A channel at shift 16 ends at bit 24 and fits a 3-byte pixel; one at shift 24 needs 4
        // bytes.
        return bits == 8 && shift % 8 == 0 && shift + 8 <= static_cast<std::uint32_t>(bytes) * 8;
    };
    const std::int32_t sb = s.getBytesPerPixel();
    const std::int32_t tb = t.getBytesPerPixel();
    if ((sb != 3 && sb != 4) || (tb != 3 && tb != 4)) {
        return;
    }
    std::uint32_t constant = 0;
    for (std::int32_t c = 0; c < 4; ++c) {
        const std::uint32_t targetBits = t.getChannelBits(c);
        const std::uint32_t sourceBits = s.getChannelBits(c);
        m_moves[c] = false;
        if (targetBits == 0) {
            continue;  // dropped
        }
        if (!wholeByte(targetBits, t.getChannelShift(c), tb)) {
            return;
        }
        if (sourceBits == 0) {
            // Absent in the source: alpha becomes opaque, a colour 0.
            if (c == IRGBAPixelFormat::kAlpha) {
                // With alpha at shift 24 the constant becomes 0xFF000000, matching the table's
                // entry for a source without alpha.
                constant |= 0xFFu << t.getChannelShift(c);
            }
            continue;
        }
        if (!wholeByte(sourceBits, s.getChannelShift(c), sb)) {
            return;
        }
        m_moves[c] = true;
        m_byteFrom[c] = s.getChannelShift(c);
        m_byteTo[c] = t.getChannelShift(c);
    }
    m_constant = constant;
    m_byteShuffle = true;
}

P<IPixelFormat> CRGBAImageScanConverter::getPixelFormat() const {
    return m_pixelFormat;
}

void CRGBAImageScanConverter::convertLine(const std::uint8_t* source) {
    if (m_width <= 0 || !source) {
        return;
    }
    if (m_byteShuffle) {
        // Packs the moves in use to the front, because the loops go by count. If just channels 0
        // and 2 move, they become entries 0 and 1.
        ByteShuffle shuffle{m_constant, {}, {}, 0};
        for (std::int32_t c = 0; c < 4; ++c) {
            if (m_moves[c]) {
                shuffle.from[shuffle.count] = m_byteFrom[c];
                shuffle.to[shuffle.count] = m_byteTo[c];
                ++shuffle.count;
            }
        }
        const std::int32_t sb = m_sourceBytesPerPixel;
        const std::int32_t tb = m_targetBytesPerPixel;
        if (sb == 4 && tb == 4) {
            shuffle32(source, m_line.data(), m_width, shuffle);
        } else if (sb == 3 && tb == 4) {
            shuffle24To32(source, m_line.data(), m_width, shuffle);
        } else if (sb == 4) {
            shufflePixels<4, 3>(source, m_line.data(), m_width, shuffle);
        } else {
            shufflePixels<3, 3>(source, m_line.data(), m_width, shuffle);
        }
        return;
    }
    ChannelTables tables;
    for (std::int32_t c = 0; c < 4; ++c) {
        tables.table[c] = m_tables[c].data();
        tables.shift[c] = m_sourceShift[c] < 32 ? m_sourceShift[c] : 0;
        tables.mask[c] = m_sourceMask[c];
    }
    const ConvertFunction convert =
        pickConversion(clampBytes(m_sourceBytesPerPixel), clampBytes(m_targetBytesPerPixel));
    convert(source, m_line.data(), m_width, tables);
}

// Converts on the first request for a line and returns the same buffer for repeated ones, so lines
// that are passed over cost no conversion. The next line's conversion overwrites the buffer; a
// caller that needs a line for longer must copy it.
const std::uint8_t* CRGBAImageScanConverter::getLine(std::int32_t plane) {
    checkScanPlane(plane);
    if (!m_lineReady) {
        convertLine(m_source->getLine(0));
        m_lineReady = true;
    }
    return m_line.empty() ? nullptr : m_line.data();
}

std::int32_t CRGBAImageScanConverter::getLineSize(std::int32_t plane) const {
    checkScanPlane(plane);
    return m_lineSize;
}

bool CRGBAImageScanConverter::nextLine() {
    m_lineReady = false;
    return m_source->nextLine();
}

std::int32_t CRGBAImageScanConverter::skipLines(std::int32_t count) {
    const std::int32_t skipped = m_source->skipLines(count);
    // A skip that moved nothing keeps the converted line.
    if (skipped > 0) {
        m_lineReady = false;
    }
    return skipped;
}

void CRGBAImageScanConverter::reset() {
    m_source->reset();
    m_lineReady = false;
}

// Returns null for a null source or when either format does not offer IRGBAPixelFormat.
P<IImageScan> CRGBAImageScanConverterFactory::tryCreateConverter(IImageScan* source,
                                                                 const IPixelFormat& format) {
    if (!source) {
        return nullptr;
    }
    const auto* target = interfaceCast<IRGBAPixelFormat>(&format);
    // Held in a reference because sourceFormat is a plain pointer to the same format and is used
    // until the converter is built.
    const P<IPixelFormat> sourceFormatRef = source->getPixelFormat();
    const auto* sourceFormat = interfaceCast<IRGBAPixelFormat>(sourceFormatRef.get());
    if (!target || !sourceFormat) {
        return nullptr;
    }
    return newObject<CRGBAImageScanConverter>(source, *sourceFormat, *target);
}

P<IImageScan> CRGBAImageScanConverterFactory::createConverter(IImageScan* source,
                                                              const IPixelFormat& format) {
    P<IImageScan> converter = tryCreateConverter(source, format);
    if (!converter) {
        // Without a source the message names the target format in both places.
        const P<IPixelFormat> sourceFormat = source ? source->getPixelFormat() : nullptr;
        throw CImageConversionError(
            CImageConversionError::describe("vanto.gui.CRGBAImageScanConverter.CannotConvert",
                                            "Cannot convert from '%SOURCE%' to '%DEST%'.",
                                            sourceFormat ? *sourceFormat : format, format));
    }
    return converter;
}

}  // namespace vanto::gui
