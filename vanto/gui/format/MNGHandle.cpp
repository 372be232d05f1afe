#include "vanto/gui/format/MNGHandle.h"

#include <cstdlib>

namespace vanto::gui::format::mng {
namespace {

// libmng sizes its buffers from the file's header; a damaged header can ask for gigabytes. A
// block beyond this is refused, and libmng reports the load as out of memory.
constexpr mng_size_t kLargestBlock = mng_size_t{1} << 31;

mng_ptr MNG_DECL allocateZeroed(mng_size_t length) {
    return length > kLargestBlock ? nullptr : std::calloc(1, length);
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

void CMNGHandle::refuseDamagedChunks() noexcept {
    if (m_handle) {
        mng_set_crcmode(m_handle, MNG_CRC_CRITICAL_ERROR | MNG_CRC_ANCILLARY_DISCARD |
                                      MNG_CRC_OUTPUT_GENERATE | MNG_CRC_INPUT_PRESENT);
    }
}

mng_retcode CMNGHandle::cleanup() noexcept {
    const mng_retcode result = m_handle ? mng_cleanup(&m_handle) : MNG_NOERROR;
    m_handle = nullptr;
    return result;
}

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
