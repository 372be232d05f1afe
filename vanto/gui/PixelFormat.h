#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace vanto::gui {

// Any pixel format. Only RGBA formats exist so far; the interface lets images and scans name
// a format without knowing its kind.
class IPixelFormat : public virtual IBase {};

// A pixel of one to four bytes, read as a little-endian unsigned value, whose channels lie at
// the given shifts with the given bit counts (at most 8 each; 0 means the channel is absent).
// Channels are numbered 0 red, 1 green, 2 blue, 3 alpha.
class IRGBAPixelFormat : public virtual IPixelFormat {
public:
    static constexpr std::int32_t kRed = 0;
    static constexpr std::int32_t kGreen = 1;
    static constexpr std::int32_t kBlue = 2;
    static constexpr std::int32_t kAlpha = 3;

    virtual std::uint32_t getBitsPerPixel() const = 0;
    virtual std::uint32_t getRedBits() const = 0;
    virtual std::uint32_t getGreenBits() const = 0;
    virtual std::uint32_t getBlueBits() const = 0;
    virtual std::uint32_t getAlphaBits() const = 0;
    virtual std::uint32_t getRedShift() const = 0;
    virtual std::uint32_t getGreenShift() const = 0;
    virtual std::uint32_t getBlueShift() const = 0;
    virtual std::uint32_t getAlphaShift() const = 0;
    virtual std::uint32_t getChannelBits(std::int32_t channel) const = 0;
    virtual std::uint32_t getChannelShift(std::int32_t channel) const = 0;
};

// The value form of an RGBA pixel format: nine numbers, all 0 when default-made. Copyable;
// immutable once made, so any thread may read it. Channel numbers outside 0..3 read 0.
class CRGBAPixelFormat : public CObject, public virtual IRGBAPixelFormat {
public:
    CRGBAPixelFormat() = default;
    CRGBAPixelFormat(std::uint32_t bitsPerPixel, std::uint32_t redBits, std::uint32_t redShift,
                     std::uint32_t greenBits, std::uint32_t greenShift, std::uint32_t blueBits,
                     std::uint32_t blueShift, std::uint32_t alphaBits, std::uint32_t alphaShift);
    explicit CRGBAPixelFormat(const IRGBAPixelFormat& other);
    CRGBAPixelFormat(const CRGBAPixelFormat& other);
    CRGBAPixelFormat& operator=(const IRGBAPixelFormat& other);
    CRGBAPixelFormat& operator=(const CRGBAPixelFormat& other);

    // 32 bits, bytes blue, green, red, alpha (surfaces, BMP files, SVG images).
    static CRGBAPixelFormat bgra32();
    // 32 bits, bytes red, green, blue, alpha (PNG, MNG, JNG and GIF images).
    static CRGBAPixelFormat rgba32();
    // 24 bits, bytes red, green, blue (JPEG images).
    static CRGBAPixelFormat rgb24();

    std::uint32_t getBitsPerPixel() const override { return m_bitsPerPixel; }
    std::uint32_t getRedBits() const override { return m_bits[kRed]; }
    std::uint32_t getGreenBits() const override { return m_bits[kGreen]; }
    std::uint32_t getBlueBits() const override { return m_bits[kBlue]; }
    std::uint32_t getAlphaBits() const override { return m_bits[kAlpha]; }
    std::uint32_t getRedShift() const override { return m_shifts[kRed]; }
    std::uint32_t getGreenShift() const override { return m_shifts[kGreen]; }
    std::uint32_t getBlueShift() const override { return m_shifts[kBlue]; }
    std::uint32_t getAlphaShift() const override { return m_shifts[kAlpha]; }
    std::uint32_t getChannelBits(std::int32_t channel) const override;
    std::uint32_t getChannelShift(std::int32_t channel) const override;

    // Bytes per pixel: (bitsPerPixel + 7) / 8.
    std::int32_t getBytesPerPixel() const {
        return static_cast<std::int32_t>((m_bitsPerPixel + 7) / 8);
    }

    // True when other is an RGBA format with the same nine numbers.
    bool equals(const IBase* other) const;
    bool notEquals(const IBase* other) const { return !equals(other); }

    // "RGBA pixel format (bpp: 32, r: 8 bits at 16, g:8 bits at 8, b:8 bits at 0, a:8 bits at
    // 24)".
    String toString() const override;

private:
    void copyFrom(const IRGBAPixelFormat& other);

    std::uint32_t m_bitsPerPixel = 0;
    std::uint32_t m_bits[4] = {};
    std::uint32_t m_shifts[4] = {};
};

}  // namespace vanto::gui
