/*
 * Drives one libmng display from a block in memory, without real time. The constructor makes the
 * handle and calls start, which sets the callbacks, pushes the whole block and displays up to the
 * first wait that is not passed over. libmng calls back for the header, the canvas rows and the
 * time: it reads the clock from m_now, and setTimer records the end of a wait in m_due. advance
 * moves m_now to m_due and resumes; getDelay tells the caller how long the pending wait is.
 */
#include "vanto/gui/format/MNGAnimationContext.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "vanto/gui/format/MNGError.h"
#include "vanto/gui/format/MNGHandle.h"

namespace vanto::gui::format::mng {
namespace {

CMNGAnimationContext& contextOf(mng_handle handle) {
    return *static_cast<CMNGAnimationContext*>(mng_get_userdata(handle));
}

// The pushed bytes belong to the memory block, so libmng's release call must not free them.
void MNG_DECL releaseNothing(mng_ptr, mng_ptr, mng_size_t) {}

mng_bool MNG_DECL onError(mng_handle handle, mng_int32, mng_int8, mng_chunkid, mng_uint32,
                          mng_int32, mng_int32, mng_pchar text) {
    contextOf(handle).onError(text);
    return MNG_TRUE;
}

mng_bool MNG_DECL onHeader(mng_handle handle, mng_uint32 width, mng_uint32 height) {
    return contextOf(handle).onHeader(width, height) ? MNG_TRUE : MNG_FALSE;
}

mng_ptr MNG_DECL canvasLine(mng_handle handle, mng_uint32 line) {
    return contextOf(handle).canvasLine(line);
}

mng_bool MNG_DECL refresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32) {
    return MNG_TRUE;
}

mng_uint32 MNG_DECL tickCount(mng_handle handle) {
    return contextOf(handle).now();
}

mng_bool MNG_DECL setTimer(mng_handle handle, mng_uint32 milliseconds) {
    contextOf(handle).setTimer(milliseconds);
    return MNG_TRUE;
}

mng_bool MNG_DECL streamCall(mng_handle) {
    return MNG_TRUE;
}

// Everything comes from the pushed block.
mng_bool MNG_DECL readNothing(mng_handle, mng_ptr, mng_uint32, mng_uint32p read) {
    *read = 0;
    return MNG_FALSE;
}

}  // namespace

CMNGAnimationContext::CMNGAnimationContext(const P<IMemoryBlock>& bytes) : m_bytes(bytes) {
    m_handle = std::make_unique<CMNGHandle>(this, true);
    if (!*m_handle) {
        throw std::bad_alloc();
    }
    try {
        start();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the display is
        // frozen and closed here, while m_bytes still exists.
        close();
        throw;
    }
}

CMNGAnimationContext::~CMNGAnimationContext() {
    // Members are destroyed in reverse order of declaration, m_bytes before m_handle; closing here
    // ends libmng's use of the block first.
    close();
}

void CMNGAnimationContext::start() {
    const mng_handle handle = m_handle->get();
    mng_setcb_releasedata(handle, releaseNothing);
    mng_setcb_errorproc(handle, mng::onError);
    mng_setcb_processheader(handle, mng::onHeader);
    mng_setcb_getcanvasline(handle, mng::canvasLine);
    mng_setcb_refresh(handle, refresh);
    mng_setcb_gettickcount(handle, tickCount);
    mng_setcb_settimer(handle, mng::setTimer);
    mng_setcb_openstream(handle, streamCall);
    mng_setcb_closestream(handle, streamCall);
    mng_setcb_readdata(handle, readNothing);
    mng_set_canvasstyle(handle, MNG_CANVAS_RGBA8);
    m_handle->refuseDamagedChunks();
    // libmng keeps reading the block while it displays; the context holds it until the handle
    // is gone.
    const mng_retcode pushed = mng_read_pushdata(
        handle, m_bytes->getData(), static_cast<mng_size_t>(m_bytes->getSize()), MNG_TRUE);
    if (pushed != MNG_NOERROR) {
        fail(pushed);
    }
    mng_retcode result = mng_readdisplay(handle);
    // libmng hands a large still picture over in slices, each ended by a 1-ms wait; a still
    // image has no frames to pace, so its slices are passed until the picture is whole.
    const std::int64_t startResumes = isStillImage() ? kStillResumes : kStartResumes;
    // A 1-ms timer set at 1000 makes m_due 1001, so the loop moves the clock there and resumes; a
    // 40-ms timer makes it 1040, and the loop ends with that wait pending.
    for (std::int64_t resumes = 0;
         result == MNG_NEEDTIMERWAIT && m_due - m_now == 1 && resumes < startResumes; ++resumes) {
        m_now = m_due;
        result = mng_display_resume(handle);
    }
    if (result == MNG_NOERROR) {
        // When this is set already at the start, the first advance returns false, by which
        // CMNGAnimation knows a still image.
        m_finished = true;
    } else if (result != MNG_NEEDTIMERWAIT) {
        fail(result);
    }
}

bool CMNGAnimationContext::isStillImage() const {
    // PNG and JNG signatures; an MNG begins with 8Ah.
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    static constexpr std::uint8_t kJng[] = {0x8B, 'J', 'N', 'G'};
    if (!m_bytes || m_bytes->getSize() < sizeof kPng) {
        return false;
    }
    const std::uint8_t* data = m_bytes->getData();
    return std::equal(std::begin(kPng), std::end(kPng), data) ||
           std::equal(std::begin(kJng), std::end(kJng), data);
}

void CMNGAnimationContext::fail(std::int32_t code) {
    throw CMNGError(m_errorText, code);
}

bool CMNGAnimationContext::advance() {
    if (m_finished || !m_handle || !*m_handle) {
        return false;
    }
    for (std::int32_t resumes = 0; resumes < kAdvanceResumes; ++resumes) {
        // The clock jumps to the end of the wait, so libmng finds that exactly the time it asked
        // for has passed.
        m_now = m_due;
        const mng_retcode result = mng_display_resume(m_handle->get());
        if (result == MNG_NOERROR) {
            m_finished = true;
            // The resume that ends the display may have drawn something, so this call still
            // answers true and the next one false.
            return true;
        }
        if (result != MNG_NEEDTIMERWAIT) {
            fail(result);
        }
        // Waits of 1, 1 and 40 ms take three resumes in one call; after ten 1-ms waits the call
        // returns with the last one still pending.
        if (m_due - m_now != 1) {
            return true;
        }
    }
    return true;
}

std::int64_t CMNGAnimationContext::getDelay() const {
    if (m_due == m_now) {
        return -1;
    }
    return static_cast<std::int64_t>(static_cast<std::uint32_t>(m_due - m_now));
}

P<IImage> CMNGAnimationContext::detachImage() {
    P<IImage> image = m_canvas;
    m_canvas = nullptr;
    return image;
}

void CMNGAnimationContext::close() noexcept {
    if (m_handle) {
        // The handle object stays but is empty, so a later advance returns false and a second
        // close does nothing.
        m_handle->close(true);
    }
}

bool CMNGAnimationContext::onHeader(std::uint32_t width, std::uint32_t height) noexcept {
    // The product is taken in 64 bits: 65536 × 65536 would be 0 in 32 bits and pass the limit.
    if (std::uint64_t{width} * height > kMaxCanvasPixels) {
        m_errorText = String("The picture is too large");
        return false;
    }
    try {
        m_canvasWidth = width;
        m_canvasHeight = height;
        auto canvas = newObject<CRGBAImage>(
            CSize{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)},
            CRGBAPixelFormat::rgba32());
        // libmng composes onto what the canvas holds: it starts transparent.
        canvas->fill(CColor(0), 0.0);
        m_canvas = canvas;
        m_scratchLine.assign(static_cast<std::size_t>(width) * 4, 0);
        return true;
    } catch (const std::exception& error) {
        m_errorText = String(error.what());
        return false;
    }
}

std::uint8_t* CMNGAnimationContext::canvasLine(std::uint32_t line) noexcept {
    if (!m_canvas || line >= m_canvasHeight) {
        // Rows that have no place in the canvas all land in this one spare row, width × 4 bytes
        // long to match the RGBA8 canvas style.
        return m_scratchLine.data();
    }
    return m_canvas->getFirstRow() + static_cast<std::ptrdiff_t>(line) * m_canvas->getStride();
}

void CMNGAnimationContext::onError(const char* text) noexcept {
    try {
        m_errorText = text ? String(text) : String("");
    } catch (...) {
        // The code alone must do.
    }
}

void CMNGAnimationContext::setTimer(std::uint32_t milliseconds) noexcept {
    m_due = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_now) + milliseconds);
}

}  // namespace vanto::gui::format::mng
