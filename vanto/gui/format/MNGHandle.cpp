/*
 * Makes and cleans up a libmng handle, giving libmng its heap functions and, if asked for, a trace
 * callback that does nothing.
 */
#include "vanto/gui/format/MNGHandle.h"

#include <cstdlib>

namespace vanto::gui::format::mng {
namespace {

mng_ptr MNG_DECL allocateZeroed(mng_size_t length) {
    // libmng counts on new blocks being filled with zeros, so malloc would not do here.
    return std::calloc(1, length);
}

void MNG_DECL release(mng_ptr block, mng_size_t) {
    std::free(block);
}

mng_bool MNG_DECL traceNothing(mng_handle, mng_int32, mng_int32, mng_pchar) {
    return MNG_TRUE;
}

}  // namespace

CMNGHandle::CMNGHandle(void* userData, bool withTrace)
    : m_handle(
          mng_initialize(userData, allocateZeroed, release, withTrace ? traceNothing : nullptr)) {}

void CMNGHandle::close(bool freezeDisplay) noexcept {
    if (m_handle) {
        if (freezeDisplay) {
            mng_display_freeze(m_handle);
        }
        mng_cleanup(&m_handle);
        m_handle = nullptr;
    }
}

}  // namespace vanto::gui::format::mng
