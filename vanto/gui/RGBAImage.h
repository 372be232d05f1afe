#pragma once

#include <cstdint>
#include <memory>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/AllocationTracker.h"
#include "vanto/gui/Color.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/PixelFormat.h"

namespace vanto::gui {

// An image of RGBA pixels in memory: row y starts at getFirstRow() + y × getStride() (the
// stride is negative when the rows run backwards in memory), pixel x of a row at x × bytes per
// pixel.
class IRGBAImage : public virtual IImage {
public:
    // Resize modes: nearest pixel, bilinear, gamma-correct resampling.
    static constexpr std::int32_t kScaleNearest = 0;
    static constexpr std::int32_t kScaleBilinear = 1;
    static constexpr std::int32_t kScaleGamma = 2;

    virtual P<IRGBAPixelFormat> getRGBAPixelFormat() const = 0;
    virtual std::uint8_t* getData() = 0;
    virtual const std::uint8_t* getData() const = 0;
    virtual std::uint32_t getDataSize() const = 0;
    // Every pixel becomes colour with the alpha opacity (0..1); sets the opaque flag to
    // opacity == 1.
    virtual void fill(CColor colour, double opacity) = 0;
    // Every pixel's alpha becomes opacity, the colours stay; sets the opaque flag likewise.
    virtual void setAlpha(double opacity) = 0;
    virtual std::uint8_t* getFirstRow() = 0;
    virtual const std::uint8_t* getFirstRow() const = 0;
    virtual void setOpaque(bool opaque) = 0;
    // Recomputes the opaque flag from the pixels and returns it.
    virtual bool updateOpacity() = 0;
    virtual std::int32_t getStride() const = 0;
    virtual void mirrorHorizontally() = 0;
    // Reverses the row order by moving the first row pointer and negating the stride.
    virtual void flipVertically() = 0;
    // Rescales the picture into a new buffer of the image's own; mode is one of the kScale
    // constants. Raises CError "unknown scaling mode" for any other mode before anything
    // changes.
    virtual void resize(std::int32_t width, std::int32_t height, std::int32_t mode) = 0;
};

// An RGBA image over a buffer that it owns or that its creator owns (a surface's pixels, a
// decoder's buffer); a foreign buffer must outlive the image. Owned buffers are announced to
// the process-wide allocation tracker before they are allocated and when they are freed.
// Images carry no lock: one thread at a time.
//
// Raises CError when the buffer would hold more than 2^32 - 1 bytes (or a row more than
// 2^31 - 1), CInvalidArgError for a negative size, a format of no or more than 32 bits per
// pixel or a stride shorter than a row, all before anything is allocated; std::bad_alloc when
// memory runs out.
class CRGBAImage : public CObject, public virtual IRGBAImage {
public:
    // An owned buffer of undefined contents; stride 0 means width × bytes per pixel.
    CRGBAImage(CSize size, const IRGBAPixelFormat& format, std::int32_t stride = 0);
    // A view of the caller's buffer, freed by the image (with delete[]) only when ownsData.
    CRGBAImage(std::uint8_t* data, CSize size, const IRGBAPixelFormat& format, std::int32_t stride,
               bool ownsData);
    // A copy of source's pixels in format.
    CRGBAImage(IImage& source, const IRGBAPixelFormat& format, std::int32_t stride = 0);
    // The lines of scan converted into format (by the process-wide converter manager).
    CRGBAImage(IImageScan& scan, const IRGBAPixelFormat& format, std::int32_t stride = 0);
    ~CRGBAImage() override;

    CRGBAImage(const CRGBAImage&) = delete;
    CRGBAImage& operator=(const CRGBAImage&) = delete;

    // IImage
    CSize getSize() const override { return {m_width, m_height}; }
    bool isOpaque() const override { return m_opaque; }
    P<IPixelFormat> getPixelFormat() const override;
    P<IImageScan> tryCreateScan(const IPixelFormat& format, const CRect* area, bool flag,
                                IImageScanConverterFactory* factory) override;
    P<IImageScan> createScan(const IPixelFormat& format, const CRect* area, bool flag,
                             IImageScanConverterFactory* factory) override;
    void setUserData(IBase* data) override { m_userData = data; }
    P<IBase> getUserData() const override { return m_userData; }
    void setUserObject(CObject* object) override { m_userObject = object; }
    P<CObject> getUserObject() const override { return m_userObject; }

    // IRGBAImage
    P<IRGBAPixelFormat> getRGBAPixelFormat() const override;
    std::uint8_t* getData() override { return m_data; }
    const std::uint8_t* getData() const override { return m_data; }
    std::uint32_t getDataSize() const override { return m_dataSize; }
    void fill(CColor colour, double opacity) override;
    void setAlpha(double opacity) override;
    std::uint8_t* getFirstRow() override { return m_firstRow; }
    const std::uint8_t* getFirstRow() const override { return m_firstRow; }
    void setOpaque(bool opaque) override { m_opaque = opaque; }
    bool updateOpacity() override;
    std::int32_t getStride() const override { return m_stride; }
    void mirrorHorizontally() override;
    void flipVertically() override;
    void resize(std::int32_t width, std::int32_t height, std::int32_t mode) override;

    // The image's own format.
    const CRGBAPixelFormat& getFormat() const { return *m_format; }
    std::int32_t getBytesPerPixel() const { return m_bytesPerPixel; }

private:
    // The geometry of a buffer, checked before anything is allocated.
    struct Layout {
        std::int32_t stride = 0;
        std::uint32_t dataSize = 0;
    };
    static Layout computeLayout(CSize size, std::int32_t bytesPerPixel, std::int32_t stride);

    void initialise(CSize size, std::int32_t stride, std::uint8_t* data, bool ownsData);
    void copyRowsFrom(IImageScan& scan);
    template <class Fill>
    void fillOrRelease(Fill&& fill);
    void freeData();
    std::uint8_t* rowAt(std::int32_t y) const {
        return m_firstRow + static_cast<std::ptrdiff_t>(y) * m_stride;
    }

    P<IAllocationTracker> m_allocationTracker;
    P<CRGBAPixelFormat> m_format;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_bytesPerPixel = 0;
    std::unique_ptr<std::uint8_t[]> m_ownedData;
    std::uint8_t* m_data = nullptr;
    std::uint32_t m_dataSize = 0;
    std::uint8_t* m_firstRow = nullptr;
    std::int32_t m_stride = 0;
    bool m_opaque = false;
    P<IBase> m_userData;
    P<CObject> m_userObject;
};

}  // namespace vanto::gui
