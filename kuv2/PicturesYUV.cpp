/*
 * Keeps pictures in the packed YUY2 layout or the 4:2:0 layouts YV12 and NV12, and converts,
 * crops, copies and shrinks them. RGB requests go through a twin picture that is filled by
 * convertToRGB on first use and kept in m_rgbTwin, so code that replaces the pixels must also
 * clear the twin. getImagePlane answers a whole-picture request from the stored block itself and a
 * crop with a tightly packed copy, and copyTo chooses its source strides to match. Plane offsets
 * are computed from m_width and m_height, so these two and m_pixels must change together.
 */
#include <algorithm>
#include <cstring>

#include "kuv2/KUVError.h"
#include "kuv2/Pictures.h"
#include "kuv2/YUVConversion.h"
#include "vanto/core/DataStreams.h"

namespace kuv2::common {

namespace {

// Crops must lie inside the picture: the planes are read without further checks.
void checkRectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                    std::int32_t width, std::int32_t height) {
    // Touching the right or bottom edge is allowed: in a picture 640 wide, x 600 with w 40 passes
    // and w 42 throws. An empty rectangle passes too.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width || y + h > height) {
        throw CKUVError(u"picture rectangle outside the picture");
    }
}

// Strides and rowBytes are in bytes. Source and destination must not overlap because of memcpy,
// and rowBytes must not be negative, since it is cast to an unsigned size. With zero rows nothing
// is touched.
void copyRows(std::uint8_t* dest, std::int32_t destStride, const std::uint8_t* source,
              std::int32_t sourceStride, std::int32_t rowBytes, std::int32_t rows) {
    for (std::int32_t row = 0; row < rows; ++row) {
        // The row offset is widened to 64 bits before multiplying, so a large picture cannot
        // overflow it.
        std::memcpy(dest + static_cast<std::int64_t>(row) * destStride,
                    source + static_cast<std::int64_t>(row) * sourceStride,
                    static_cast<std::size_t>(rowBytes));
    }
}

}  // namespace

// --- the YUV kinds in common ---

vanto::P<IKUVPicture> CYUVPicture::getRGBPicture() {
    // The conversion costs a full pass over the picture, so it runs once and later calls share the
    // same twin. The twin takes over the time and the flip flag; its block needs 4 bytes per
    // pixel, e.g. 1228800 for 640 x 480.
    if (!m_rgbTwin) {
        vanto::P<vanto::IMemoryBlock> rgb = newBlock(m_width * m_height * 4);
        convertToRGB(rgb->getData());
        m_rgbTwin = vanto::newObject<CRGBPicture>(m_memoryManager, m_time, rgb, m_width, m_height,
                                                  m_flipped);
    }
    return m_rgbTwin;
}

vanto::P<vanto::IMemoryBlock> CYUVPicture::getRGB(std::int32_t x, std::int32_t y, std::int32_t w,
                                                  std::int32_t h) {
    return getRGBPicture()->getRGB(x, y, w, h);
}

void CYUVPicture::copyRGBTo(std::uint8_t* dest, std::int32_t destStride, std::int32_t x,
                            std::int32_t y, std::int32_t w, std::int32_t rowCount) {
    getRGBPicture()->copyRGBTo(dest, destStride, x, y, w, rowCount);
}

bool CYUVPicture::deserialize(vanto::IDataInStream& in) {
    // Cleared before reading, so that even a read that fails or throws leaves no RGB of the former
    // pixels behind.
    m_rgbTwin = nullptr;
    return CPictureBase::deserialize(in);
}

void CYUVPicture::checkEvenWidth(std::int32_t w) const {
    // Two neighbouring pixels share their chroma, so half a pair cannot be cut out: 6 passes, 7
    // throws.
    if (w % 2 != 0) {
        throw CKUVError(vanto::String(kindName()) + u"::getImagePlane nWidth must be a pow of 2!");
    }
}

// The block is built on an address inside m_pixels, with m_pixels itself handed along as the third
// argument. Offset and length are in bytes and are not checked here.
vanto::P<vanto::IMemoryBlock> CYUVPicture::viewOfPixels(std::int32_t offset,
                                                        std::int32_t length) const {
    return vanto::newObject<vanto::CMemoryBlock>(length, m_pixels->getData() + offset,
                                                 m_pixels.get());
}

vanto::P<vanto::IMemoryBlock> CYUVPicture::cropRows(std::int32_t offset, std::int32_t stride,
                                                    std::int32_t rowBytes,
                                                    std::int32_t rows) const {
    // The copy drops the gaps between the crop's rows: its own stride is rowBytes, whatever the
    // source stride was. The caller must have checked the rectangle already.
    vanto::P<vanto::IMemoryBlock> block = newBlock(rowBytes * rows);
    copyRows(block->getData(), rowBytes, m_pixels->getData() + offset, stride, rowBytes, rows);
    return block;
}

// --- YUY2 ---

CYUY2Picture::CYUY2Picture(const vanto::P<vanto::IMemoryManager>& memoryManager, double time,
                           const vanto::P<vanto::IMemoryBlock>& pixels, std::int32_t width,
                           std::int32_t height, bool flipped)
    : CYUVPicture(memoryManager, time, pixels, width, height, flipped) {
    // Without a block there is nothing to measure. The check stands in this body because virtual
    // calls made during a base constructor would not reach this class's overrides.
    if (m_pixels) {
        checkLayout();
    }
}

std::int64_t CYUY2Picture::layoutSize(std::int32_t width, std::int32_t height) const {
    // -1 marks an impossible layout, as an odd width would split a pair. Otherwise each pixel
    // takes 2 bytes: 640 x 480 gives 614400.
    return width % 2 != 0 ? -1 : static_cast<std::int64_t>(width) * height * 2;
}

void CYUY2Picture::convertToRGB(std::uint8_t* rgb) {
    convertYUY2ToRGB(m_width, m_height, m_pixels->getData(), rgb);
}

vanto::P<vanto::IMemoryBlock> CYUY2Picture::getImagePlane(std::int32_t plane, std::int32_t x,
                                                          std::int32_t y, std::int32_t w,
                                                          std::int32_t h) {
    // The packed layout has a single plane, so any other number is answered with null rather than
    // an exception.
    if (plane != 0) {
        return nullptr;
    }
    checkEvenWidth(w);
    if (x == 0 && y == 0 && w == m_width && h == m_height) {
        // This is the picture's own block, not a copy: writing to it changes the picture.
        return m_pixels;
    }
    checkRectangle(x, y, w, h, m_width, m_height);
    // Two bytes per pixel apply to the offset, the stride and the row length. In a picture 640
    // wide, x 10 and y 2 give byte (1280 + 10) * 2 = 2580. An even x starts the crop on a 4-byte
    // pair.
    return cropRows((y * m_width + x) * 2, m_width * 2, w * 2, h);
}

void CYUY2Picture::fillBlack(std::uint8_t* dest, std::int32_t stride, std::int32_t widthCount,
                             std::int32_t rowCount) {
    // One pair in the order Y, U, Y, V: luma 16 is black in video range and chroma 128 is neutral.
    // widthCount therefore counts pairs, not pixels: 320 fills 1280 bytes.
    static const std::uint8_t kBlack[4] = {16, 128, 16, 128};
    for (std::int32_t row = 0; row < rowCount; ++row) {
        std::uint8_t* line = dest + static_cast<std::int64_t>(row) * stride;
        for (std::int32_t i = 0; i < widthCount; ++i) {
            std::memcpy(line + 4 * i, kBlack, 4);
        }
    }
}

void CYUY2Picture::copyTo(std::uint8_t* dest, std::int32_t stride, std::int32_t, std::int32_t,
                          std::int32_t destX, std::int32_t destY, std::int32_t srcX,
                          std::int32_t srcY, std::int32_t w, std::int32_t h) {
    const vanto::P<vanto::IMemoryBlock> plane = getImagePlane(0, srcX, srcY, w, h);
    // A crop comes back packed, so its rows lie w * 2 bytes apart: 128 for a crop 64 wide, even if
    // the picture's own rows take 1280.
    const std::int32_t sourceStride = (plane == m_pixels) ? m_width * 2 : w * 2;
    copyRows(dest + static_cast<std::int64_t>(stride) * destY + destX * 2, stride, plane->getData(),
             sourceStride, w * 2, h);
}

vanto::String CYUY2Picture::getShaderName() {
    return u"yuy2rgbMain";
}

void CYUY2Picture::shrinkBy4() {
    // Rounding down to a multiple of 4 keeps the new size even, as the layout demands: 1918 / 4 is
    // 479 and becomes 476. The pixels beyond are dropped, and a side below 16 shrinks to 0.
    const std::int32_t width = (m_width / 4) & ~3;
    const std::int32_t height = (m_height / 4) & ~3;
    vanto::P<vanto::IMemoryBlock> block = newBlock(width * height * 2);
    const std::uint8_t* source = m_pixels->getData();
    for (std::int32_t row = 0; row < height; ++row) {
        // Takes every fourth source row; m_width is still the old width here.
        const std::uint8_t* line = source + static_cast<std::int64_t>(row) * 4 * m_width * 2;
        std::uint8_t* out = block->getData() + static_cast<std::int64_t>(row) * width * 2;
        for (std::int32_t pair = 0; pair < width / 2; ++pair) {
            // New pixels 2p and 2p + 1 are old pixels 8p and 8p + 4; the chroma of old pair 4p.
            const std::uint8_t* first = line + static_cast<std::int64_t>(pair) * 16;
            // For pair 1 these are bytes 16, 17, 24 and 19 of the old row: two luma samples four
            // pixels apart, with U and V from the first of them. Nothing is averaged.
            out[4 * pair] = first[0];
            out[4 * pair + 1] = first[1];
            out[4 * pair + 2] = first[8];
            out[4 * pair + 3] = first[3];
        }
    }
    // The loops read the old block through the old width, so the members change only now. The twin
    // still shows the large picture and has to go.
    m_pixels = block;
    m_width = width;
    m_height = height;
    m_rgbTwin = nullptr;
}

// --- planar 4:2:0 ---

std::int64_t CPlanar420Picture::layoutSize(std::int32_t width, std::int32_t height) const {
    // One chroma sample serves a block of 2 x 2 pixels, so both sides must be even.
    if (width % 2 != 0 || height % 2 != 0) {
        return -1;
    }
    // Luma takes one byte per pixel and the chroma half as much again: 640 x 480 gives 460800.
    // Multiplying before halving keeps the result exact.
    return static_cast<std::int64_t>(width) * height * 3 / 2;
}

void CPlanar420Picture::fillBlack(std::uint8_t* dest, std::int32_t stride, std::int32_t,
                                  std::int32_t rowCount) {
    // 16 is black luma and 128 neutral chroma. With a stride of 1280, each row gets 640 bytes of
    // the first and then 640 of the second.
    for (std::int32_t row = 0; row < rowCount; ++row) {
        std::uint8_t* line = dest + static_cast<std::int64_t>(row) * stride;
        std::memset(line, 16, static_cast<std::size_t>(stride / 2));
        std::memset(line + stride / 2, 128, static_cast<std::size_t>(stride / 2));
    }
}

// Must run before m_width is changed, as it steps through the old rows. The new sample at column
// 2, row 1 is the old one at column 8, row 4; out needs width * height bytes.
void CPlanar420Picture::shrinkLumaInto(std::uint8_t* out, std::int32_t width,
                                       std::int32_t height) const {
    const std::uint8_t* source = m_pixels->getData();
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t column = 0; column < width; ++column) {
            out[row * width + column] =
                source[static_cast<std::int64_t>(row) * 4 * m_width + column * 4];
        }
    }
}

// --- YV12: luma, then V, then U ---

CYV12Picture::CYV12Picture(const vanto::P<vanto::IMemoryManager>& memoryManager, double time,
                           const vanto::P<vanto::IMemoryBlock>& pixels, std::int32_t width,
                           std::int32_t height, bool flipped)
    : CPlanar420Picture(memoryManager, time, pixels, width, height, flipped) {
    if (m_pixels) {
        checkLayout();
    }
}

void CYV12Picture::convertToRGB(std::uint8_t* rgb) {
    // Each chroma plane is a quarter of the luma size. For 640 x 480, V starts at 307200 and U at
    // 384000; the converter takes U before V, the reverse of their order in memory.
    const std::uint8_t* luma = m_pixels->getData();
    const std::int64_t lumaSize = static_cast<std::int64_t>(m_width) * m_height;
    const std::uint8_t* v = luma + lumaSize;
    const std::uint8_t* u = v + lumaSize / 4;
    convertYV12ToRGB(m_width, m_height, rgb, luma, u, v);
}

vanto::P<vanto::IMemoryBlock> CYV12Picture::getImagePlane(std::int32_t plane, std::int32_t x,
                                                          std::int32_t y, std::int32_t w,
                                                          std::int32_t h) {
    if (plane < 0 || plane > 2) {
        return nullptr;
    }
    checkEvenWidth(w);
    const std::int32_t lumaSize = m_width * m_height;
    if (x == 0 && y == 0 && w == m_width && h == m_height) {
        // The whole luma plane is answered with the full block: luma lies at its start and both
        // chroma planes follow.
        if (plane == 0) {
            return m_pixels;
        }
        // Plane 1 is V and plane 2 is U. For 640 x 480, plane 2 starts at 307200 + 76800 = 384000
        // and is 76800 bytes long.
        return viewOfPixels(lumaSize + (plane - 1) * (lumaSize / 4), lumaSize / 4);
    }
    checkRectangle(x, y, w, h, m_width, m_height);
    if (plane == 0) {
        return cropRows(y * m_width + x, m_width, w, h);
    }
    const std::int32_t chroma = lumaSize + (plane - 1) * (lumaSize / 4);
    // The rectangle is given in luma pixels and halved for chroma. With width 640, x 8 and y 4,
    // the start is 640 + 4 bytes into the plane: two rows of 320, then four samples.
    return cropRows(chroma + m_width * y / 4 + x / 2, m_width / 2, w / 2, h / 2);
}

void CYV12Picture::copyTo(std::uint8_t* dest, std::int32_t stride, std::int32_t p, std::int32_t q,
                          std::int32_t destX, std::int32_t destY, std::int32_t srcX,
                          std::int32_t srcY, std::int32_t w, std::int32_t h) {
    const bool whole = srcX == 0 && srcY == 0 && w == m_width && h == m_height;
    const vanto::P<vanto::IMemoryBlock> luma = getImagePlane(0, srcX, srcY, w, h);
    copyRows(dest + static_cast<std::int64_t>(stride) * destY + destX, stride, luma->getData(),
             whole ? m_width : w, w, h);
    const vanto::P<vanto::IMemoryBlock> first = getImagePlane(1, srcX, srcY, w, h);
    const vanto::P<vanto::IMemoryBlock> second = getImagePlane(2, srcX, srcY, w, h);
    // Whole planes keep the picture's chroma stride, while crops are packed to w / 2 bytes per
    // row.
    const std::int32_t chromaStride = whole ? m_width / 2 : w / 2;
    // Chroma rows in the destination are a full stride apart, so destY counts half. With stride
    // 64, destX 8, destY 4 and p 0 the offset is 264 / 2 = 132: two rows plus 4 bytes.
    std::uint8_t* chromaStart =
        dest + (destX + static_cast<std::int64_t>(stride) * destY) / 2 + p * 2;
    copyRows(chromaStart, stride, first->getData(), chromaStride, w / 2, h / 2);
    // The second plane goes q / 2 destination rows below the first, in the picture's own order, V
    // before U.
    copyRows(chromaStart + static_cast<std::int64_t>(stride) * (q / 2), stride, second->getData(),
             chromaStride, w / 2, h / 2);
}

vanto::String CYV12Picture::getShaderName() {
    return u"yv12rgbMain";
}

void CYV12Picture::shrinkBy4() {
    const std::int32_t width = (m_width / 4) & ~3;
    const std::int32_t height = (m_height / 4) & ~3;
    const std::int32_t lumaSize = width * height;
    vanto::P<vanto::IMemoryBlock> block = newBlock(lumaSize * 3 / 2);
    const std::uint8_t* source = m_pixels->getData();
    std::uint8_t* out = block->getData();
    shrinkLumaInto(out, width, height);
    const std::int32_t oldLuma = m_width * m_height;
    for (std::int32_t plane = 0; plane < 2; ++plane) {
        // Both planes are thinned like the luma, every fourth sample of every fourth row. Old
        // offsets come from oldLuma and new ones from lumaSize, and V stays ahead of U.
        const std::uint8_t* chroma = source + oldLuma + plane * (oldLuma / 4);
        std::uint8_t* target = out + lumaSize + plane * (lumaSize / 4);
        for (std::int32_t row = 0; row < height / 2; ++row) {
            for (std::int32_t column = 0; column < width / 2; ++column) {
                target[row * (width / 2) + column] =
                    chroma[static_cast<std::int64_t>(row) * 4 * (m_width / 2) + column * 4];
            }
        }
    }
    m_pixels = block;
    m_width = width;
    m_height = height;
    m_rgbTwin = nullptr;
}

// --- NV12: luma, then interleaved U, V ---

CNV12Picture::CNV12Picture(const vanto::P<vanto::IMemoryManager>& memoryManager, double time,
                           const vanto::P<vanto::IMemoryBlock>& pixels, std::int32_t width,
                           std::int32_t height, bool flipped)
    : CPlanar420Picture(memoryManager, time, pixels, width, height, flipped) {
    if (m_pixels) {
        checkLayout();
    }
}

void CNV12Picture::convertToRGB(std::uint8_t* rgb) {
    const std::uint8_t* luma = m_pixels->getData();
    convertNV12ToRGB(m_width, m_height, rgb, luma,
                     luma + static_cast<std::int64_t>(m_width) * m_height);
}

vanto::P<vanto::IMemoryBlock> CNV12Picture::getImagePlane(std::int32_t plane, std::int32_t x,
                                                          std::int32_t y, std::int32_t w,
                                                          std::int32_t h) {
    if (plane < 0 || plane > 1) {
        return nullptr;
    }
    checkEvenWidth(w);
    const std::int32_t lumaSize = m_width * m_height;
    if (x == 0 && y == 0 && w == m_width && h == m_height) {
        // The chroma plane holds U and V together, half the luma size: for 640 x 480, 153600 bytes
        // from offset 307200.
        return plane == 0 ? m_pixels : viewOfPixels(lumaSize, lumaSize / 2);
    }
    checkRectangle(x, y, w, h, m_width, m_height);
    if (plane == 0) {
        return cropRows(y * m_width + x, m_width, w, h);
    }
    // A U, V pair takes two bytes for two pixels, so x and w are not halved, only the rows are.
    // With width 640, x 8 and y 4 start 1280 + 8 bytes into the plane.
    return cropRows(lumaSize + m_width * y / 2 + x, m_width, w, h / 2);
}

void CNV12Picture::copyTo(std::uint8_t* dest, std::int32_t stride, std::int32_t p, std::int32_t,
                          std::int32_t destX, std::int32_t destY, std::int32_t srcX,
                          std::int32_t srcY, std::int32_t w, std::int32_t h) {
    const bool whole = srcX == 0 && srcY == 0 && w == m_width && h == m_height;
    const vanto::P<vanto::IMemoryBlock> luma = getImagePlane(0, srcX, srcY, w, h);
    copyRows(dest + static_cast<std::int64_t>(stride) * destY + destX, stride, luma->getData(),
             whole ? m_width : w, w, h);
    const vanto::P<vanto::IMemoryBlock> chroma = getImagePlane(1, srcX, srcY, w, h);
    // destY is halved for the chroma rows but destX is not, because a pair is as wide as its two
    // luma pixels.
    copyRows(dest + (static_cast<std::int64_t>(stride) * destY) / 2 + p * 2 + destX, stride,
             chroma->getData(), whole ? m_width : w, w, h / 2);
}

vanto::String CNV12Picture::getShaderName() {
    return u"nv12rgbMain";
}

void CNV12Picture::shrinkBy4() {
    const std::int32_t width = (m_width / 4) & ~3;
    const std::int32_t height = (m_height / 4) & ~3;
    const std::int32_t lumaSize = width * height;
    vanto::P<vanto::IMemoryBlock> block = newBlock(lumaSize * 3 / 2);
    const std::uint8_t* source = m_pixels->getData();
    std::uint8_t* out = block->getData();
    shrinkLumaInto(out, width, height);
    const std::uint8_t* chroma = source + static_cast<std::int64_t>(m_width) * m_height;
    for (std::int32_t row = 0; row < height / 2; ++row) {
        for (std::int32_t pair = 0; pair < width / 2; ++pair) {
            // A step of 8 bytes skips four U, V pairs, and both bytes of the chosen pair are taken
            // so that they stay matched. New pair 1 in row 1 comes from old row 4, byte 8.
            const std::uint8_t* from =
                chroma + static_cast<std::int64_t>(row) * 4 * m_width + pair * 8;
            out[lumaSize + row * width + 2 * pair] = from[0];
            out[lumaSize + row * width + 2 * pair + 1] = from[1];
        }
    }
    m_pixels = block;
    m_width = width;
    m_height = height;
    m_rgbTwin = nullptr;
}

}  // namespace kuv2::common
