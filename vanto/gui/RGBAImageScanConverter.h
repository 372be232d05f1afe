#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/ImageScan.h"
#include "vanto/gui/PixelFormat.h"

namespace vanto::gui {

// Delivers another scan's lines converted into a different RGBA format: one table lookup per
// channel and pixel (channels of equal depth share one table). A source without alpha gives
// fully opaque pixels when the target has alpha. Lines are converted when first read. Holds
// its source; one thread at a time. Made only by CRGBAImageScanConverterFactory.
class CRGBAImageScanConverter : public CObject, public virtual IImageScan {
public:
    CRGBAImageScanConverter(IImageScan* source, const IRGBAPixelFormat& sourceFormat,
                            const IRGBAPixelFormat& format);

    CRect getRect() const override { return m_source->getRect(); }
    P<IPixelFormat> getPixelFormat() const override;
    const std::uint8_t* getLine(std::int32_t plane) override;
    std::int32_t getLineSize(std::int32_t plane) const override;
    std::int32_t getLineIndex() const override { return m_source->getLineIndex(); }
    bool nextLine() override;
    std::int32_t skipLines(std::int32_t count) override;
    void reset() override;

private:
    void convertLine(const std::uint8_t* source);
    void planByteShuffle(const CRGBAPixelFormat& source, const CRGBAPixelFormat& target);

    P<IImageScan> m_source;
    P<CRGBAPixelFormat> m_pixelFormat;
    std::int32_t m_width = 0;
    std::int32_t m_lineSize = 0;
    std::vector<std::uint8_t> m_line;
    bool m_lineReady = false;
    std::int32_t m_sourceBytesPerPixel = 0;
    std::int32_t m_targetBytesPerPixel = 0;
    std::uint32_t m_targetShift[4] = {};
    std::uint32_t m_sourceShift[4] = {};
    std::uint32_t m_sourceMask[4] = {};
    // Per channel: source value -> target value, already placed at the target shift.
    std::vector<std::uint32_t> m_tables[4];
    // When every channel is a whole byte that is moved, dropped or set to a constant (the
    // tables are then identities or constants), the line is converted by moving bytes:
    // out = m_constant | sum of ((v >> m_byteFrom[c]) & 0xFF) << m_byteTo[c] over the channels
    // with m_moves[c].
    bool m_byteShuffle = false;
    std::uint32_t m_constant = 0;
    bool m_moves[4] = {};
    std::uint32_t m_byteFrom[4] = {};
    std::uint32_t m_byteTo[4] = {};
};

// Makes CRGBAImageScanConverter objects between any two RGBA formats. No state.
class CRGBAImageScanConverterFactory : public CObject, public virtual IImageScanConverterFactory {
public:
    P<IImageScan> tryCreateConverter(IImageScan* source, const IPixelFormat& format) override;
    // Raises CImageConversionError with the details of key
    // "vanto.gui.CRGBAImageScanConverter.CannotConvert".
    P<IImageScan> createConverter(IImageScan* source, const IPixelFormat& format) override;
};

}  // namespace vanto::gui
