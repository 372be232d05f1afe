#pragma once

#include <minizip/ioapi.h>

#include <cstdint>
#include <exception>
#include <vector>

#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace vanto::archive::zip {

// The file functions through which the archive library writes into a framework stream. The
// library's C code must not see exceptions: a stream error is kept, the call reports failure,
// and the caller of the library function raises it again with rethrowPending.
//
// Writing goes straight into a seekable out stream; into any other out stream it goes through a
// window that holds the bytes from the start of the entry being written (the library goes back only
// to patch that entry's header) and is passed on by commit once the entry is complete.
class CZipStreamIO {
public:
    explicit CZipStreamIO(const P<IOutStream>& target);
    CZipStreamIO(const CZipStreamIO&) = delete;
    CZipStreamIO& operator=(const CZipStreamIO&) = delete;

    // The function set to hand to the library; its opaque value is this object.
    zlib_filefunc64_def* functions() { return &m_functions; }

    // Passes the window on to the target (writing into a stream that cannot seek).
    void commit();
    // From now on the bytes the library writes are kept aside instead of reaching the target
    // (the library's central directory and end records, which the writer completes itself).
    void beginCapture();
    // Ends the capture and gives the bytes kept aside; position() is where they belong.
    std::vector<char> endCapture();
    // The place in the archive where the next byte goes.
    std::int64_t position();
    // Passes bytes to the target at the current place, as the library's writes do.
    void writeBytes(const std::vector<char>& bytes);
    // Raises the first stream error that a file function swallowed, and forgets it.
    void rethrowPending();
    bool hasFailed() const { return m_failed; }

private:
    static voidpf open(voidpf opaque, const void* name, int mode);
    static uLong write(voidpf opaque, voidpf stream, const void* buffer, uLong size);
    static ZPOS64_T tell(voidpf opaque, voidpf stream);
    static long seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);
    static int close(voidpf opaque, voidpf stream);
    static int error(voidpf opaque, voidpf stream);

    void fail();

    zlib_filefunc64_def m_functions{};
    P<ISeekableOutStream> m_seekableTarget;
    P<IOutStream> m_target;
    // The window of a target that cannot seek: its bytes start at m_windowStart of the
    // archive, and m_position is the library's position.
    std::vector<char> m_window;
    std::int64_t m_windowStart = 0;
    std::int64_t m_position = 0;
    bool m_capturing = false;
    std::int64_t m_captureStart = 0;
    std::vector<char> m_capture;
    std::exception_ptr m_pending;
    bool m_failed = false;
};

}  // namespace vanto::archive::zip
