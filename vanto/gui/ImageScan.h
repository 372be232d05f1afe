#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/PixelFormat.h"

namespace vanto::gui {

// Reads a rectangular area of an image line by line in one pixel format. A scan starts before
// its first line: call nextLine before reading one. Only plane 0 exists; asking for another
// raises CInvalidArgError. A line pointer stays valid until the next navigation call. One
// thread at a time; the scan holds its source (image or scan) for its whole life.
class IImageScan : public virtual IBase {
public:
    // The scanned area (x, y, width, height).
    virtual CRect getRect() const = 0;
    virtual P<IPixelFormat> getPixelFormat() const = 0;
    // The bytes of the current line.
    virtual const std::uint8_t* getLine(std::int32_t plane) = 0;
    virtual std::int32_t getLineSize(std::int32_t plane) const = 0;
    // The index of the current line; -1 before the first.
    virtual std::int32_t getLineIndex() const = 0;
    // Moves to the next line; false (and nothing changes) when there is none.
    virtual bool nextLine() = 0;
    // Moves count lines on; returns how many it moved.
    virtual std::int32_t skipLines(std::int32_t count) = 0;
    // Back to the state before the first line.
    virtual void reset() = 0;
};

// Makes scans that deliver another scan's lines in a different pixel format.
class IImageScanConverterFactory : public virtual IBase {
public:
    // A converting scan over source, or empty when this factory cannot convert.
    virtual P<IImageScan> tryCreateConverter(IImageScan* source, const IPixelFormat& format) = 0;
    // As tryCreateConverter; raises CImageConversionError instead of giving empty.
    virtual P<IImageScan> createConverter(IImageScan* source, const IPixelFormat& format) = 0;
};

// The process-wide list of converter factories, itself a factory that asks them from the last
// added to the first. Factories are added at start-up; the list has no lock.
class IImageScanConverterManager : public virtual IImageScanConverterFactory {
public:
    virtual void addConverterFactory(IImageScanConverterFactory* factory) = 0;
    virtual void removeConverterFactory(IImageScanConverterFactory* factory) = 0;
};

}  // namespace vanto::gui
