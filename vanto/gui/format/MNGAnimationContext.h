#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/RGBAImage.h"

namespace vanto::gui::format::mng {

class CMNGHandle;

// One libmng display of a PNG, JNG or MNG file held in memory: it decodes the bytes into a
// canvas (32-bit, bytes red, green, blue, alpha, transparent at first) and plays the frames by a
// virtual clock that moves only when advance is called. Waits of exactly 1 ms are passed at
// once (up to 50 at the start, 10 per advance), so frames that libmng spaces by 1 ms are not
// drawn one by one.
//
// The context holds the memory block it reads for as long as libmng may read it. Made, used and
// destroyed on one thread.
//
// Errors: CMNGError (libmng's text and code) when libmng fails to start or to go on, also for a
// canvas above kMaxCanvasPixels; std::bad_alloc when libmng cannot make a handle. A failed start
// closes the handle.
class CMNGAnimationContext : public CObject {
public:
    // The largest canvas, 8192 × 8192 pixels (256 MiB): a damaged header must not make the
    // context allocate and clear gigabytes.
    static constexpr std::uint64_t kMaxCanvasPixels = std::uint64_t{8192} * 8192;

    // Displays up to the first frame.
    explicit CMNGAnimationContext(const P<IMemoryBlock>& bytes);
    ~CMNGAnimationContext() override;
    CMNGAnimationContext(const CMNGAnimationContext&) = delete;
    CMNGAnimationContext& operator=(const CMNGAnimationContext&) = delete;

    // Shows the next frame: false once everything has been shown, else true.
    bool advance();
    // Milliseconds until the next frame is due; -1 when no timer is pending.
    std::int64_t getDelay() const;
    bool isFinished() const noexcept { return m_finished; }

    // The canvas; empty after detachImage.
    P<CRGBAImage> getCanvas() const { return m_canvas; }
    // Hands the canvas over: the context draws into it no more.
    P<IImage> detachImage();
    // Freezes the display and cleans the libmng handle up.
    void close() noexcept;

    // The libmng callbacks reach the context through these.
    bool onHeader(std::uint32_t width, std::uint32_t height) noexcept;
    std::uint8_t* canvasLine(std::uint32_t line) noexcept;
    void onError(const char* text) noexcept;
    std::uint32_t now() const noexcept { return static_cast<std::uint32_t>(m_now); }
    void setTimer(std::uint32_t milliseconds) noexcept;

private:
    // The first display step: the clock starts at 1000 ms.
    static constexpr std::int32_t kClockStart = 1000;
    // 1-ms waits passed at once when the display starts, and per advance.
    static constexpr std::int32_t kStartResumes = 50;
    static constexpr std::int32_t kAdvanceResumes = 10;
    // Slices of a still picture: more than a picture within the loader's canvas limit can have.
    static constexpr std::int64_t kStillResumes = std::int64_t{1} << 26;

    void start();
    bool isStillImage() const;
    [[noreturn]] void fail(std::int32_t code);

    std::unique_ptr<CMNGHandle> m_handle;
    P<IMemoryBlock> m_bytes;
    std::int32_t m_now = kClockStart;
    std::int32_t m_due = kClockStart;
    bool m_finished = false;
    std::uint32_t m_canvasWidth = 0;
    std::uint32_t m_canvasHeight = 0;
    P<CRGBAImage> m_canvas;
    // Where libmng draws once the canvas has been handed over.
    std::vector<std::uint8_t> m_scratchLine;
    String m_errorText;
};

}  // namespace vanto::gui::format::mng
