/*
 * Holds what the picture kinds share, their state, stream form and size check, and the RGB kind's
 * crop, copy and shrink. The constructor and deserialize run checkLayout, and the loops that read
 * pixels rely on it instead of testing the block's size. getRGB delivers rows in stored order,
 * while copyRGBTo reverses them for a flipped picture.
 */
#include "kuv2/Pictures.h"

#include <algorithm>
#include <cstring>

#include "kuv2/KUVError.h"
#include "vanto/core/DataStreams.h"

namespace kuv2::common {

CPictureBase::CPictureBase(const vanto::P<vanto::IMemoryManager>& memoryManager, double time,
                           const vanto::P<vanto::IMemoryBlock>& pixels, std::int32_t width,
                           std::int32_t height, bool flipped)
    : m_memoryManager(memoryManager),
      m_time(time),
      m_pixels(pixels),
      m_width(width),
      m_height(height),
      m_flipped(flipped) {}

void CPictureBase::checkLayout() const {
    if (m_width < 0 || m_height < 0) {
        throw CKUVError(u"picture with a negative size");
    }
    const std::int64_t needed = layoutSize(m_width, m_height);
    // A missing block counts as 0 bytes, so it passes only when the layout needs none; a longer
    // block than needed is accepted.
    const std::int64_t held = m_pixels ? m_pixels->getSize() : 0;
    if (needed < 0 || held < needed) {
        throw CKUVError(u"picture data does not match its size");
    }
}

vanto::P<vanto::IMemoryBlock> CPictureBase::newBlock(std::int32_t size) const {
    if (m_memoryManager) {
        return m_memoryManager->getMemoryBlock(size);
    }
    return vanto::newObject<vanto::CMemoryBlock>(size);
}

void CPictureBase::serialize(vanto::IDataOutStream& out) const {
    out.writeDouble(m_time);
    out.writeInt32(m_width);
    out.writeInt32(m_height);
    out.writeBool(m_flipped);
    if (m_pixels) {
        m_pixels->serialize(out);
    } else {
        // A single 0 fills the place where deserialize has a block read itself.
        out.writeInt32(0);
    }
}

bool CPictureBase::deserialize(vanto::IDataInStream& in) {
    m_time = in.readDouble();
    m_width = in.readInt32();
    m_height = in.readInt32();
    m_flipped = in.readBool();
    // A picture built without pixels needs a block object here, since the block reads its own
    // form.
    if (!m_pixels) {
        m_pixels = newBlock(0);
    }
    const bool read = m_pixels->deserialize(in);
    // What came from outside must fit the size it announced before anyone reads the pixels.
    checkLayout();
    return read;
}

CRGBPicture::CRGBPicture(const vanto::P<vanto::IMemoryManager>& memoryManager, double time,
                         const vanto::P<vanto::IMemoryBlock>& pixels, std::int32_t width,
                         std::int32_t height, bool flipped)
    : CPictureBase(memoryManager, time, pixels, width, height, flipped) {
    // Null pixels skip the check, so an empty picture can exist until deserialize fills and checks
    // it.
    if (m_pixels) {
        checkLayout();
    }
}

std::int64_t CRGBPicture::layoutSize(std::int32_t width, std::int32_t height) const {
    // The cast widens before multiplying: 30000 x 30000 x 4 is 3600000000, beyond a signed 32-bit
    // value.
    return static_cast<std::int64_t>(width) * height * 4;
}

vanto::P<vanto::IMemoryBlock> CRGBPicture::getRGB(std::int32_t x, std::int32_t y, std::int32_t w,
                                                  std::int32_t h) {
    if (x == 0 && y == 0 && w == m_width && h == m_height) {
        return m_pixels;
    }
    w = std::max(w, 0);
    h = std::max(h, 0);
    vanto::P<vanto::IMemoryBlock> block = newBlock(w * h * 4);
    std::uint8_t* out = block->getData();
    // The part outside the picture stays black.
    for (std::int32_t i = 0; i < w * h; ++i) {
        std::memcpy(out + 4 * i, "\0\0\0\xff", 4);
    }
    // Clamping keeps reads inside the picture. With m_width 10, x -2 and w 5, left is 0 and right
    // 3, so three pixels land in output columns 2 to 4.
    const std::int32_t left = std::clamp(x, 0, m_width);
    const std::int32_t right = std::clamp(x + w, 0, m_width);
    const std::int32_t top = std::clamp(y, 0, m_height);
    const std::int32_t bottom = std::clamp(y + h, 0, m_height);
    for (std::int32_t row = top; row < bottom && left < right; ++row) {
        std::memcpy(out + (static_cast<std::int64_t>(row - y) * w + (left - x)) * 4,
                    m_pixels->getData() + (static_cast<std::int64_t>(row) * m_width + left) * 4,
                    static_cast<std::size_t>(right - left) * 4);
    }
    return block;
}

void CRGBPicture::copyRGBTo(std::uint8_t* dest, std::int32_t destStride, std::int32_t x,
                            std::int32_t y, std::int32_t w, std::int32_t rowCount) {
    const std::int32_t left = std::clamp(x, 0, m_width);
    const std::int32_t right = std::clamp(x + w, 0, m_width);
    for (std::int32_t i = 0; i < rowCount && left < right; ++i) {
        // In a flipped picture of height 10 with y 2, rows 7, 6, 5 are read in turn.
        const std::int32_t row = m_flipped ? m_height - y - 1 - i : y + i;
        // Skips rather than stops, because with y -1 the next row is already inside; dest stays
        // untouched for skipped rows.
        if (row < 0 || row >= m_height) {
            continue;
        }
        std::memcpy(dest + static_cast<std::int64_t>(i) * destStride + (left - x) * 4,
                    m_pixels->getData() + (static_cast<std::int64_t>(row) * m_width + left) * 4,
                    static_cast<std::size_t>(right - left) * 4);
    }
}

vanto::P<vanto::IMemoryBlock> CRGBPicture::getImagePlane(std::int32_t plane, std::int32_t x,
                                                         std::int32_t y, std::int32_t w,
                                                         std::int32_t h) {
    if (plane != 0) {
        return nullptr;
    }
    return getRGB(x, y, w, h);
}

vanto::String CRGBPicture::getShaderName() {
    return vanto::null;
}

void CRGBPicture::shrinkBy4() {
    // Division drops the remainder: a width of 10 gives 2, taken from columns 0 and 4.
    const std::int32_t width = m_width / 4;
    const std::int32_t height = m_height / 4;
    vanto::P<vanto::IMemoryBlock> block = newBlock(width * height * 4);
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t column = 0; column < width; ++column) {
            std::memcpy(block->getData() + (static_cast<std::int64_t>(row) * width + column) * 4,
                        m_pixels->getData() +
                            (static_cast<std::int64_t>(row) * 4 * m_width + column * 4) * 4,
                        4);
        }
    }
    // The old width is the source stride in the loop, so the size changes only now. Blocks handed
    // out earlier by getRGB keep their pixels.
    m_pixels = block;
    m_width = width;
    m_height = height;
}

}  // namespace kuv2::common
