#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "freeimage/FreeImageError.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

struct FIBITMAP;

namespace freeimage {

struct SRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One picture from a file or a memory block: loaded upright by its EXIF orientation (all eight,
// mirrored ones included) plus an extra rotation, fitted into a target size, and rendered as
// 32-bit pixels (blue, green, red, alpha; top row first) with a border of the background alpha.
// A loaded reader holds the process-wide image lock until unload: load, render and unload one
// picture at a time. load raises CError (code 0) when no picture results, also for a file cut
// short.
class IFreeImageReader : public virtual vanto::IBase {
public:
    virtual void load() = 0;
    // Reads the metadata alone; failures are not reported.
    virtual void loadMetadata() = 0;
    // Radians, counter-clockwise, added at the next load.
    virtual void setRotation(double radians) = 0;
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    virtual void setTargetSize(int width, int height, bool enlarge) = 0;
    // Fractions of the picture's width and height.
    virtual void setSourceRect(double x, double y, double width, double height) = 0;
    // getHeight rows of stride bytes (at least getWidth * 4).
    virtual void render(std::uint8_t* pixels, int stride) = 0;
    virtual void unload() = 0;
    // "DateTimeOriginal", else "DateTime", else empty; valid until the next load.
    virtual const char* getDateTime() = 0;
    virtual const char* getModel() = 0;
    // 1 upright, 2 a quarter clockwise, 3 upside down, 4 a quarter counter-clockwise.
    virtual int getOrientation() = 0;
    virtual void setBackgroundAlpha(int alpha) = 0;
    virtual void getImageRect(SRect& rect) = 0;
};

// Hands out readers; one per process (vanto::globalObject), holding the image lock all its
// readers share.
class IFreeImageFactory : public virtual vanto::IBase {
public:
    // Over a block the caller keeps alive and unchanged while the reader lives.
    virtual vanto::P<IFreeImageReader> createReaderFromMemory(const void* data, int size) = 0;
    // A UTF-8 file path.
    virtual vanto::P<IFreeImageReader> createReaderFromFile(const std::string& path) = 0;
};

class CFreeImageFactory : public vanto::CObject, public IFreeImageFactory {
public:
    CFreeImageFactory();
    vanto::P<IFreeImageReader> createReaderFromMemory(const void* data, int size) override;
    vanto::P<IFreeImageReader> createReaderFromFile(const std::string& path) override;

private:
    const vanto::P<vanto::IMutex> m_lock;
};

void createFreeImageFactory(vanto::P<IFreeImageFactory>& out);

// The file URI text of a path (backslashes made slashes; a UNC path keeps its server as host).
std::string fileUriText(const std::string& path);

// Scales 32-bit pixels (rows top first) bilinearly in fixed point; the first and last pixels
// of the destination take the first and last of the source.
void scaleBilinear(const std::uint8_t* source, int sourceWidth, int sourceHeight, int sourceStride,
                   std::uint8_t* target, int targetWidth, int targetHeight, int targetStride);

}  // namespace freeimage

template <>
struct vanto::TGlobalObjectCreator<freeimage::IFreeImageFactory> {
    static void create(P<freeimage::IFreeImageFactory>& out) {
        freeimage::createFreeImageFactory(out);
    }
};
