/*
 * Takes in a whole PNG, JNG or MNG file and plays it through states. load lets libmng read only as
 * far as the header, while readSome keeps a copy of the bytes handed over; it then appends the
 * rest, so m_bytes holds the file from where the stream stood. acquireContext decodes those bytes
 * anew for a state, or hands out the one shared context of a still image. A state forwards its
 * calls to its context.
 */
#include "vanto/gui/format/MNGAnimation.h"

#include <cstring>
#include <limits>

#include "vanto/core/Exception.h"
#include "vanto/gui/format/MNGHandle.h"

namespace vanto::gui::format::mng {
namespace {

// What remains of the stream after the header is read in blocks of this size.
constexpr std::int32_t kReadBlock = 65536;

// The cast holds because load gives the handle its this pointer as a CMNGAnimation: a void pointer
// must come back as the type it was made from, not as a base class.
CMNGAnimation& animationOf(mng_handle handle) {
    return *static_cast<CMNGAnimation*>(mng_get_userdata(handle));
}

mng_bool MNG_DECL streamCall(mng_handle) {
    return MNG_TRUE;
}

mng_bool MNG_DECL readData(mng_handle handle, mng_ptr buffer, mng_uint32 count, mng_uint32p read) {
    std::uint32_t got = 0;
    const bool more = animationOf(handle).readSome(buffer, count, got);
    *read = got;
    return more ? MNG_TRUE : MNG_FALSE;
}

mng_bool MNG_DECL onError(mng_handle handle, mng_int32, mng_int8, mng_chunkid, mng_uint32,
                          mng_int32, mng_int32, mng_pchar text) {
    animationOf(handle).onError(text);
    return MNG_TRUE;
}

// Stops the read right after the header chunk.
mng_bool MNG_DECL onHeader(mng_handle handle, mng_uint32 width, mng_uint32 height) {
    animationOf(handle).onHeader(width, height);
    return MNG_FALSE;
}

}  // namespace

void CMNGAnimation::reset() {
    m_bytes = nullptr;
    m_sharedContext = nullptr;
    m_width = 0;
    m_height = 0;
    m_needsProbe = true;
}

void CMNGAnimation::append(const void* bytes, std::int32_t count) {
    const std::int32_t size = m_bytes->getSize();
    // Keeping the new size at or below 1073741823, half the 32-bit maximum, lets the doubling
    // below reach at most 2147483646, which does not overflow.
    if (count > std::numeric_limits<std::int32_t>::max() / 2 - size) {
        throw CError(String("The image file is too large"));
    }
    const std::int32_t newSize = size + count;
    if (newSize > m_bytes->getCapacity()) {
        m_bytes->setCapacity(2 * newSize);
    }
    std::memcpy(m_bytes->getData() + size, bytes, static_cast<std::size_t>(count));
    m_bytes->setSize(newSize);
}

bool CMNGAnimation::readSome(void* buffer, std::uint32_t count, std::uint32_t& read) noexcept {
    read = 0;
    try {
        // libmng takes a short read for the end of the data, so the count is filled as long as
        // the stream delivers: a stream may hand out less than asked for at a time.
        auto* out = static_cast<std::uint8_t*>(buffer);
        while (read < count) {
            const auto wanted = static_cast<std::int32_t>(
                std::min<std::uint32_t>(count - read, std::numeric_limits<std::int32_t>::max()));
            const std::int32_t n = m_source->read(out + read, wanted);
            if (n <= 0) {
                break;
            }
            // The copy is made here because these bytes are then gone from the stream, and load
            // later reads only what follows them.
            append(out + read, n);
            read += static_cast<std::uint32_t>(n);
        }
        if (read == 0) {
            return !(m_source->getSize() == 0 || m_source->isEndOfStream());
        }
        return true;
    } catch (const std::exception&) {
        // An exception must not unwind through libmng's C code, so it becomes a failed read.
        return false;
    }
}

void CMNGAnimation::onError(const char* text) noexcept {
    try {
        m_errorText = text ? String(text) : String("");
    } catch (...) {
        // The code alone must do.
    }
}

void CMNGAnimation::onHeader(std::uint32_t width, std::uint32_t height) noexcept {
    m_width = width;
    m_height = height;
}

bool CMNGAnimation::load(IInStream& stream) {
    reset();
    {
        CMNGHandle handle(this, true);
        if (!handle) {
            return false;
        }
        mng_setcb_openstream(handle.get(), streamCall);
        mng_setcb_closestream(handle.get(), streamCall);
        mng_setcb_readdata(handle.get(), readData);
        // The mng:: prefix picks the free functions above; the plain names would find the member
        // functions of the same name.
        mng_setcb_errorproc(handle.get(), mng::onError);
        mng_setcb_processheader(handle.get(), mng::onHeader);
        m_source = &stream;
        m_bytes = newObject<CMemoryBlock>();
        // The result is not looked at: onHeader stops the read on purpose, so the stored size
        // shows whether a usable header came.
        mng_read(handle.get());
        m_source = nullptr;
    }
    if (m_width == 0 && m_height == 0) {
        reset();
        return false;
    }
    // The rest of the file, however much the stream still holds: its size may be unknown and
    // it need not have started at position 0.
    std::uint8_t block[kReadBlock];
    for (std::int32_t n; (n = stream.read(block, kReadBlock)) > 0;) {
        append(block, n);
    }
    return true;
}

P<CMNGAnimationContext> CMNGAnimation::acquireContext() {
    if (m_needsProbe) {
        m_needsProbe = false;
        auto probe = newObject<CMNGAnimationContext>(m_bytes);
        // A new context already stands at its first frame. If it cannot advance, it was finished
        // at once, as a still image is, and is shared. If it can, this test has moved it past the
        // first frame, so it is dropped and the caller gets a fresh one.
        if (!probe->advance()) {
            m_sharedContext = probe;
        }
    }
    if (m_sharedContext) {
        return m_sharedContext;
    }
    return newObject<CMNGAnimationContext>(m_bytes);
}

CSize CMNGAnimation::getSize() const {
    return CSize{static_cast<std::int32_t>(m_width), static_cast<std::int32_t>(m_height)};
}

P<IAnimationState> CMNGAnimation::createState() {
    return newObject<CMNGAnimationState>(P<CMNGAnimation>(this), acquireContext());
}

CMNGAnimationState::CMNGAnimationState(const P<CMNGAnimation>& animation,
                                       const P<CMNGAnimationContext>& context)
    : m_animation(animation), m_context(context) {}

void CMNGAnimationState::reset() {
    // A context only moves forward, so playing again takes a new one; a still image gets its
    // shared one back.
    m_context = m_animation->acquireContext();
}

bool CMNGAnimationState::advance() {
    return m_context->advance();
}

std::int64_t CMNGAnimationState::getDelay() const {
    return m_context->getDelay();
}

void CMNGAnimationState::draw(IDraw& surface, CPoint position, const CRect* source, bool flag) {
    if (const P<CRGBAImage> canvas = m_context->getCanvas()) {
        surface.drawImage(position, *canvas, source, flag);
    }
}

P<IImage> CMNGAnimationState::getImage() const {
    // This is the canvas itself, so a later advance of the same context draws into it.
    return m_context->getCanvas();
}

}  // namespace vanto::gui::format::mng
