#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/data/Stream.h"
#include "vanto/gui/Image.h"

namespace vanto::gui::format::mng {

// Writes an image as a JNG file through libmng: the colour as a baseline JPEG of quality 90 and
// the alpha as a second, grey JPEG of quality 90 (chunks JHDR, JDAA, JDAT, IEND; colour type 14,
// 8-bit samples, sequential). The stream is written only by libmng's write step and is neither
// flushed nor closed. One saver may save any number of images, one after the other.
//
// Errors: CMNGError "call to mng_initialize failed" (code 0) when libmng cannot start; "CJNGSaver
// error in line N" with libmng's code for a failing libmng step N; code 0 with libjpeg's message
// when a JPEG stream cannot be made, or "could not fetch scanlines from vantoimage" when the
// image gives fewer rows than its height. What libmng wrote before the failure stays in the
// stream; the caller discards it.
class CJNGSaver : public CObject {
public:
    // Kept for the file user data that libmng hands to the write step.
    class CUserData : public CObject {
    public:
        IOutStream* stream = nullptr;
    };

    void save(IImage* image, IOutStream* stream);

private:
    static constexpr std::int32_t kColourQuality = 90;
    std::int32_t m_quality = kColourQuality;
};

}  // namespace vanto::gui::format::mng
