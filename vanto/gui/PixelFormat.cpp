/*
 * Describes a pixel layout by its depth and two parallel arrays, bit counts and shifts, both
 * indexed by channel number. Copies and comparisons read the other format through its interface,
 * so they work with any implementation of it.
 */
#include "vanto/gui/PixelFormat.h"

#include "vanto/core/Cast.h"

namespace vanto::gui {

CRGBAPixelFormat::CRGBAPixelFormat(std::uint32_t bitsPerPixel, std::uint32_t redBits,
                                   std::uint32_t redShift, std::uint32_t greenBits,
                                   std::uint32_t greenShift, std::uint32_t blueBits,
                                   std::uint32_t blueShift, std::uint32_t alphaBits,
                                   std::uint32_t alphaShift)
    : m_bitsPerPixel(bitsPerPixel),
      m_bits{redBits, greenBits, blueBits, alphaBits},
      m_shifts{redShift, greenShift, blueShift, alphaShift} {}

CRGBAPixelFormat::CRGBAPixelFormat(const IRGBAPixelFormat& other) {
    copyFrom(other);
}

// Only the nine numbers are copied; the base parts are constructed afresh.
CRGBAPixelFormat::CRGBAPixelFormat(const CRGBAPixelFormat& other) : IBase(), CObject() {
    copyFrom(other);
}

CRGBAPixelFormat& CRGBAPixelFormat::operator=(const IRGBAPixelFormat& other) {
    copyFrom(other);
    return *this;
}

CRGBAPixelFormat& CRGBAPixelFormat::operator=(const CRGBAPixelFormat& other) {
    copyFrom(other);
    return *this;
}

CRGBAPixelFormat CRGBAPixelFormat::bgra32() {
    // After the depth come pairs of bits and shift for red, green, blue and alpha. Red at shift 16
    // is the third byte of the little-endian pixel, and blue at shift 0 the first.
    return {32, 8, 16, 8, 8, 8, 0, 8, 24};
}

CRGBAPixelFormat CRGBAPixelFormat::rgba32() {
    return {32, 8, 0, 8, 8, 8, 16, 8, 24};
}

CRGBAPixelFormat CRGBAPixelFormat::rgb24() {
    // Zero alpha bits mark the channel as absent; a depth of 24 gives (24 + 7) / 8 = 3 bytes per
    // pixel.
    return {24, 8, 0, 8, 8, 8, 16, 0, 0};
}

void CRGBAPixelFormat::copyFrom(const IRGBAPixelFormat& other) {
    m_bitsPerPixel = other.getBitsPerPixel();
    for (std::int32_t c = 0; c < 4; ++c) {
        m_bits[c] = other.getChannelBits(c);
        m_shifts[c] = other.getChannelShift(c);
    }
}

std::uint32_t CRGBAPixelFormat::getChannelBits(std::int32_t channel) const {
    // The range test comes before the array access, so channel -1 or 4 gives 0 instead of reading
    // outside the array.
    return channel >= 0 && channel < 4 ? m_bits[channel] : 0;
}

std::uint32_t CRGBAPixelFormat::getChannelShift(std::int32_t channel) const {
    return channel >= 0 && channel < 4 ? m_shifts[channel] : 0;
}

bool CRGBAPixelFormat::equals(const IBase* other) const {
    // An object that is not an RGBA format is simply unequal.
    const auto* format = interfaceCast<IRGBAPixelFormat>(other);
    if (!format || format->getBitsPerPixel() != m_bitsPerPixel) {
        return false;
    }
    for (std::int32_t c = 0; c < 4; ++c) {
        // Shifts count even for absent channels: a format like rgb24() but with alpha shift 24 is
        // not equal to it.
        if (format->getChannelBits(c) != m_bits[c] || format->getChannelShift(c) != m_shifts[c]) {
            return false;
        }
    }
    return true;
}

String CRGBAPixelFormat::toString() const {
    const auto number = [](std::uint32_t value) {
        return String::fromInt64(static_cast<std::int64_t>(value));
    };
    // The inserted values are plain digits, so no replacement can create a marker that a later
    // step would match.
    return String(
               "RGBA pixel format (bpp: %BPP%, r: %RB% bits at %RO%, g:%GB% bits at %GO%, "
               "b:%BB% bits at %BO%, a:%AB% bits at %AO%)")
        .replaceAll("%BPP%", number(m_bitsPerPixel))
        .replaceAll("%RB%", number(m_bits[kRed]))
        .replaceAll("%RO%", number(m_shifts[kRed]))
        .replaceAll("%GB%", number(m_bits[kGreen]))
        .replaceAll("%GO%", number(m_shifts[kGreen]))
        .replaceAll("%BB%", number(m_bits[kBlue]))
        .replaceAll("%BO%", number(m_shifts[kBlue]))
        .replaceAll("%AB%", number(m_bits[kAlpha]))
        .replaceAll("%AO%", number(m_shifts[kAlpha]));
}

}  // namespace vanto::gui
