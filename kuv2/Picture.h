#pragma once

#include <cstdint>

#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace kuv2::common {

// Picture type codes (getType, the remote form, IVideoFormat::getWantedImageType).
enum EPictureType : std::int32_t {
    kPictureRGB = 1,
    kPictureYUY2 = 2,
    kPictureNV12 = 3,
    kPictureYV12 = 4,
};

// One decoded video frame or still image. Layouts (rows follow each other directly):
// RGB 4 bytes per pixel (red, green, blue, 255); YUY2 2 bytes per pixel, pairs Y0 C1 Y1 C2;
// YV12 the luma plane, then two chroma planes of (w/2)x(h/2), plane 1 (V) before plane 2 (U);
// NV12 the luma plane, then one plane of w x (h/2) bytes of interleaved U, V. YUV kinds give
// RGB through a twin converted once on first use. A picture is handed from its producer to
// one consumer at a time; no lock. Serialised form: time (double), width, height (32-bit),
// flipped (bool), then the pixel block's own form.
class IKUVPicture : public virtual vanto::IBase, public virtual vanto::ISerializable {
public:
    virtual double getTime() = 0;
    virtual std::int32_t getWidth() = 0;
    virtual std::int32_t getHeight() = 0;
    // The rows are stored bottom-up.
    virtual bool isFlipped() = 0;
    // The rectangle in RGB (w x h x 4 bytes); the whole picture gives the picture's own block.
    virtual vanto::P<vanto::IMemoryBlock> getRGB(std::int32_t x, std::int32_t y, std::int32_t w,
                                                 std::int32_t h) = 0;
    // rowCount rows of w RGB pixels from (x, y) to dest, one destStride apart.
    virtual void copyRGBTo(std::uint8_t* dest, std::int32_t destStride, std::int32_t x,
                           std::int32_t y, std::int32_t w, std::int32_t rowCount) = 0;
    virtual vanto::P<IKUVPicture> getRGBPicture() = 0;
    virtual std::int32_t getType() = 0;
    // A plane of the rectangle, or null for a plane the kind does not have.
    virtual vanto::P<vanto::IMemoryBlock> getImagePlane(std::int32_t plane, std::int32_t x,
                                                        std::int32_t y, std::int32_t w,
                                                        std::int32_t h) = 0;
    // Black in the kind's own layout into a caller's buffer.
    virtual void fillBlack(std::uint8_t* dest, std::int32_t stride, std::int32_t widthCount,
                           std::int32_t rowCount) = 0;
    // The rectangle (srcX, srcY, w, h) in the kind's own layout into a caller's buffer at
    // (destX, destY); p and q place the chroma rows.
    virtual void copyTo(std::uint8_t* dest, std::int32_t stride, std::int32_t p, std::int32_t q,
                        std::int32_t destX, std::int32_t destY, std::int32_t srcX,
                        std::int32_t srcY, std::int32_t w, std::int32_t h) = 0;
    // The entry function of the pixel shader that converts this kind; null for RGB.
    virtual vanto::String getShaderName() = 0;
    // Keeps every fourth pixel of every fourth row.
    virtual void shrinkBy4() = 0;
};

class IKUVPictureInt : public virtual IKUVPicture {
public:
    virtual void setTime(double time) = 0;
};

// The wrapper in which a picture crosses to and from the child process.
class IKUVPictureRemote : public virtual IKUVPictureInt {
public:
    virtual vanto::P<IKUVPicture> getPicture() = 0;
};

}  // namespace kuv2::common
