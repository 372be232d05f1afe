#pragma once
// The libmng handle as the MNG, PNG and JNG code holds it. Included by this library's sources
// only: libmng's header brings zlib's and libjpeg's.

// libmng.h includes jpeglib.h, which needs FILE declared first. Linked as the shared library,
// libmng offers its write and chunk calls, which the header declares only when told so.
// clang-format off
#include <cstdio>
#ifndef MNG_USE_SO
#define MNG_USE_SO
#endif
#include <libmng.h>
// clang-format on

namespace vanto::gui::format::mng {

// Owns one libmng handle made by mng_initialize with zero-filled heap blocks, and cleans it up
// when it goes. The handle is empty when libmng could not make one.
class CMNGHandle {
public:
    // withTrace: a trace callback that only answers true.
    CMNGHandle(void* userData, bool withTrace);
    CMNGHandle(const CMNGHandle&) = delete;
    CMNGHandle& operator=(const CMNGHandle&) = delete;
    ~CMNGHandle() { close(); }

    mng_handle get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return m_handle != nullptr; }

    // Cleans the handle up (a display handle is frozen first); nothing when it is empty.
    void close(bool freezeDisplay = false) noexcept;

private:
    mng_handle m_handle = nullptr;
};

}  // namespace vanto::gui::format::mng
