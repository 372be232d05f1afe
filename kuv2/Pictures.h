#pragma once

#include <cstdint>

#include "kuv2/Picture.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/core/Object.h"

namespace kuv2::common {

// What every picture kind holds: its memory manager (crops and conversions take their blocks
// from it), the time, the pixel block, the size and the flipped flag. The sizes and the block
// are checked when a picture is built or read: a block shorter than the kind's layout needs
// raises CKUVError, so no operation reads past it.
class CPictureBase : public IKUVPictureInt, public vanto::CObject {
public:
    double getTime() override { return m_time; }
    void setTime(double time) override { m_time = time; }
    std::int32_t getWidth() override { return m_width; }
    std::int32_t getHeight() override { return m_height; }
    bool isFlipped() override { return m_flipped; }
    vanto::P<vanto::IMemoryBlock> getPixels() const { return m_pixels; }

    void serialize(vanto::IDataOutStream& out) const override;
    bool deserialize(vanto::IDataInStream& in) override;

protected:
    CPictureBase(const vanto::P<vanto::IMemoryManager>& memoryManager, double time,
                 const vanto::P<vanto::IMemoryBlock>& pixels, std::int32_t width,
                 std::int32_t height, bool flipped);

    // The bytes the kind's layout needs for a size.
    virtual std::int64_t layoutSize(std::int32_t width, std::int32_t height) const = 0;
    // Raises CKUVError when the size is negative or the block holds fewer bytes than needed.
    void checkLayout() const;
    // A block of size bytes from the memory manager (a plain block without one).
    vanto::P<vanto::IMemoryBlock> newBlock(std::int32_t size) const;

    vanto::P<vanto::IMemoryManager> m_memoryManager;
    double m_time;
    vanto::P<vanto::IMemoryBlock> m_pixels;
    std::int32_t m_width;
    std::int32_t m_height;
    bool m_flipped;
};

// A picture of 4 bytes per pixel: red, green, blue, 255.
class CRGBPicture : public CPictureBase {
public:
    CRGBPicture(const vanto::P<vanto::IMemoryManager>& memoryManager, double time,
                const vanto::P<vanto::IMemoryBlock>& pixels, std::int32_t width,
                std::int32_t height, bool flipped);

    // Rectangles are clipped to the picture: the block holds w x h x 4 bytes, the part outside
    // the picture black (0, 0, 0, 255).
    vanto::P<vanto::IMemoryBlock> getRGB(std::int32_t x, std::int32_t y, std::int32_t w,
                                         std::int32_t h) override;
    void copyRGBTo(std::uint8_t* dest, std::int32_t destStride, std::int32_t x, std::int32_t y,
                   std::int32_t w, std::int32_t rowCount) override;
    vanto::P<IKUVPicture> getRGBPicture() override { return this; }
    std::int32_t getType() override { return kPictureRGB; }
    vanto::P<vanto::IMemoryBlock> getImagePlane(std::int32_t plane, std::int32_t x, std::int32_t y,
                                                std::int32_t w, std::int32_t h) override;
    void fillBlack(std::uint8_t*, std::int32_t, std::int32_t, std::int32_t) override {}
    void copyTo(std::uint8_t*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    vanto::String getShaderName() override;
    void shrinkBy4() override;

protected:
    std::int64_t layoutSize(std::int32_t width, std::int32_t height) const override;
};

// The YUV kinds: RGB through a twin converted on first use.
class CYUVPicture : public CPictureBase {
public:
    vanto::P<vanto::IMemoryBlock> getRGB(std::int32_t x, std::int32_t y, std::int32_t w,
                                         std::int32_t h) override;
    void copyRGBTo(std::uint8_t* dest, std::int32_t destStride, std::int32_t x, std::int32_t y,
                   std::int32_t w, std::int32_t rowCount) override;
    vanto::P<IKUVPicture> getRGBPicture() override;
    bool deserialize(vanto::IDataInStream& in) override;

protected:
    using CPictureBase::CPictureBase;

    // Fills width x height x 4 RGB bytes from the pixels.
    virtual void convertToRGB(std::uint8_t* rgb) = 0;
    // The name of the kind in its error texts ("CYV12Picture").
    virtual const char* kindName() const = 0;
    // Raises CKUVError when w is odd.
    void checkEvenWidth(std::int32_t w) const;
    // A view of length bytes of the pixels from offset; nothing copied.
    vanto::P<vanto::IMemoryBlock> viewOfPixels(std::int32_t offset, std::int32_t length) const;
    // rows rows of rowBytes bytes from the pixels at offset, stride apart, into a new block.
    vanto::P<vanto::IMemoryBlock> cropRows(std::int32_t offset, std::int32_t stride,
                                           std::int32_t rowBytes, std::int32_t rows) const;

    vanto::P<CRGBPicture> m_rgbTwin;
};

class CYUY2Picture : public CYUVPicture {
public:
    CYUY2Picture(const vanto::P<vanto::IMemoryManager>& memoryManager, double time,
                 const vanto::P<vanto::IMemoryBlock>& pixels, std::int32_t width,
                 std::int32_t height, bool flipped);

    std::int32_t getType() override { return kPictureYUY2; }
    vanto::P<vanto::IMemoryBlock> getImagePlane(std::int32_t plane, std::int32_t x, std::int32_t y,
                                                std::int32_t w, std::int32_t h) override;
    void fillBlack(std::uint8_t* dest, std::int32_t stride, std::int32_t widthCount,
                   std::int32_t rowCount) override;
    void copyTo(std::uint8_t* dest, std::int32_t stride, std::int32_t p, std::int32_t q,
                std::int32_t destX, std::int32_t destY, std::int32_t srcX, std::int32_t srcY,
                std::int32_t w, std::int32_t h) override;
    vanto::String getShaderName() override;
    void shrinkBy4() override;

protected:
    std::int64_t layoutSize(std::int32_t width, std::int32_t height) const override;
    void convertToRGB(std::uint8_t* rgb) override;
    const char* kindName() const override { return "CYUY2Picture"; }
};

// The planar 4:2:0 kinds share the luma plane and the black fill.
class CPlanar420Picture : public CYUVPicture {
public:
    void fillBlack(std::uint8_t* dest, std::int32_t stride, std::int32_t widthCount,
                   std::int32_t rowCount) override;

protected:
    using CYUVPicture::CYUVPicture;
    std::int64_t layoutSize(std::int32_t width, std::int32_t height) const override;
    // Every fourth luma sample of every fourth row, width x height of them, into out.
    void shrinkLumaInto(std::uint8_t* out, std::int32_t width, std::int32_t height) const;
};

class CYV12Picture : public CPlanar420Picture {
public:
    CYV12Picture(const vanto::P<vanto::IMemoryManager>& memoryManager, double time,
                 const vanto::P<vanto::IMemoryBlock>& pixels, std::int32_t width,
                 std::int32_t height, bool flipped);

    std::int32_t getType() override { return kPictureYV12; }
    vanto::P<vanto::IMemoryBlock> getImagePlane(std::int32_t plane, std::int32_t x, std::int32_t y,
                                                std::int32_t w, std::int32_t h) override;
    void copyTo(std::uint8_t* dest, std::int32_t stride, std::int32_t p, std::int32_t q,
                std::int32_t destX, std::int32_t destY, std::int32_t srcX, std::int32_t srcY,
                std::int32_t w, std::int32_t h) override;
    vanto::String getShaderName() override;
    void shrinkBy4() override;

protected:
    void convertToRGB(std::uint8_t* rgb) override;
    const char* kindName() const override { return "CYV12Picture"; }
};

class CNV12Picture : public CPlanar420Picture {
public:
    CNV12Picture(const vanto::P<vanto::IMemoryManager>& memoryManager, double time,
                 const vanto::P<vanto::IMemoryBlock>& pixels, std::int32_t width,
                 std::int32_t height, bool flipped);

    std::int32_t getType() override { return kPictureNV12; }
    vanto::P<vanto::IMemoryBlock> getImagePlane(std::int32_t plane, std::int32_t x, std::int32_t y,
                                                std::int32_t w, std::int32_t h) override;
    void copyTo(std::uint8_t* dest, std::int32_t stride, std::int32_t p, std::int32_t q,
                std::int32_t destX, std::int32_t destY, std::int32_t srcX, std::int32_t srcY,
                std::int32_t w, std::int32_t h) override;
    vanto::String getShaderName() override;
    void shrinkBy4() override;

protected:
    void convertToRGB(std::uint8_t* rgb) override;
    const char* kindName() const override { return "CNV12Picture"; }
};

// The remote form: the type code (32-bit) and the held picture's form. Reading makes an empty
// picture of that kind from the memory manager, which reads itself; an unknown code raises
// vanto::CRemoteException "CKUVPictureRemote: unknown picture type received". The picture
// operations answer neutral values; only getPicture and the serialised form carry content.
class CKUVPictureRemote : public IKUVPictureRemote, public vanto::CObject {
public:
    CKUVPictureRemote(const vanto::P<IKUVPicture>& picture,
                      const vanto::P<vanto::IMemoryManager>& memoryManager);

    vanto::P<IKUVPicture> getPicture() override { return m_picture; }
    void setTime(double) override {}
    double getTime() override { return 0.0; }
    std::int32_t getWidth() override { return 0; }
    std::int32_t getHeight() override { return 0; }
    bool isFlipped() override { return false; }
    vanto::P<vanto::IMemoryBlock> getRGB(std::int32_t, std::int32_t, std::int32_t,
                                         std::int32_t) override {
        return nullptr;
    }
    void copyRGBTo(std::uint8_t*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t) override {}
    vanto::P<IKUVPicture> getRGBPicture() override { return nullptr; }
    std::int32_t getType() override { return 0; }
    vanto::P<vanto::IMemoryBlock> getImagePlane(std::int32_t, std::int32_t, std::int32_t,
                                                std::int32_t, std::int32_t) override {
        return nullptr;
    }
    void fillBlack(std::uint8_t*, std::int32_t, std::int32_t, std::int32_t) override {}
    void copyTo(std::uint8_t*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    vanto::String getShaderName() override;
    void shrinkBy4() override {}

    void serialize(vanto::IDataOutStream& out) const override;
    bool deserialize(vanto::IDataInStream& in) override;

private:
    vanto::P<IKUVPicture> m_picture;
    vanto::P<vanto::IMemoryManager> m_memoryManager;
};

}  // namespace kuv2::common
