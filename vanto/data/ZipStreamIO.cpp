#include "vanto/data/ZipStreamIO.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "vanto/core/Cast.h"
#include "vanto/data/Archive.h"

namespace vanto::archive::zip {
namespace {

CZipStreamIO& self(voidpf opaque) {
    return *static_cast<CZipStreamIO*>(opaque);
}

// The largest count one framework stream call moves.
constexpr uLong kMaxChunk = INT32_MAX;

}  // namespace

CZipStreamIO::CZipStreamIO(const P<IOutStream>& target) : m_target(target) {
    m_seekableTarget = interfaceCast<ISeekableOutStream>(target);
    if (m_seekableTarget) {
        m_target = nullptr;
    }
    m_functions.zopen64_file = &CZipStreamIO::open;
    m_functions.zwrite_file = &CZipStreamIO::write;
    m_functions.ztell64_file = &CZipStreamIO::tell;
    m_functions.zseek64_file = &CZipStreamIO::seek;
    m_functions.zclose_file = &CZipStreamIO::close;
    m_functions.zerror_file = &CZipStreamIO::error;
    m_functions.opaque = this;
}

void CZipStreamIO::fail() {
    if (!m_pending) {
        m_pending = std::current_exception();
    }
    m_failed = true;
}

void CZipStreamIO::rethrowPending() {
    if (m_pending) {
        std::exception_ptr pending = std::exchange(m_pending, nullptr);
        std::rethrow_exception(pending);
    }
}

void CZipStreamIO::commit() {
    if (!m_target || m_window.empty()) {
        return;
    }
    std::size_t done = 0;
    while (done < m_window.size()) {
        const auto count =
            static_cast<std::int32_t>(std::min<std::size_t>(m_window.size() - done, kMaxChunk));
        m_target->write(m_window.data() + done, count);
        done += static_cast<std::size_t>(count);
    }
    m_windowStart += static_cast<std::int64_t>(m_window.size());
    m_window.clear();
}

void CZipStreamIO::beginCapture() {
    m_captureStart = position();
    m_capture.clear();
    m_capturing = true;
}

std::vector<char> CZipStreamIO::endCapture() {
    m_capturing = false;
    return std::exchange(m_capture, {});
}

std::int64_t CZipStreamIO::position() {
    const ZPOS64_T at = tell(this, this);
    rethrowPending();
    return static_cast<std::int64_t>(at);
}

void CZipStreamIO::writeBytes(const std::vector<char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto count =
            static_cast<uLong>(std::min<std::size_t>(bytes.size() - done, kMaxChunk));
        if (write(this, this, bytes.data() + done, count) != count) {
            rethrowPending();
            throw CArchiveException(String(u"Error writing zip archive"));
        }
        done += count;
    }
}

voidpf CZipStreamIO::open(voidpf opaque, const void*, int) {
    CZipStreamIO& io = self(opaque);
    if (!io.m_seekableTarget && !io.m_target) {
        return nullptr;
    }
    return opaque;
}

uLong CZipStreamIO::write(voidpf opaque, voidpf, const void* buffer, uLong size) {
    CZipStreamIO& io = self(opaque);
    try {
        if (io.m_capturing) {
            io.m_capture.insert(io.m_capture.end(), static_cast<const char*>(buffer),
                                static_cast<const char*>(buffer) + size);
            return size;
        }
        if (io.m_seekableTarget) {
            uLong done = 0;
            while (done < size) {
                const auto count = static_cast<std::int32_t>(std::min(size - done, kMaxChunk));
                io.m_seekableTarget->write(static_cast<const char*>(buffer) + done, count);
                done += static_cast<uLong>(count);
            }
            return size;
        }
        if (!io.m_target || io.m_position < io.m_windowStart) {
            return 0;
        }
        const auto offset = static_cast<std::size_t>(io.m_position - io.m_windowStart);
        if (offset + size > io.m_window.size()) {
            io.m_window.resize(offset + size);
        }
        std::memcpy(io.m_window.data() + offset, buffer, size);
        io.m_position += static_cast<std::int64_t>(size);
        return size;
    } catch (...) {
        io.fail();
        return 0;
    }
}

ZPOS64_T CZipStreamIO::tell(voidpf opaque, voidpf) {
    CZipStreamIO& io = self(opaque);
    try {
        std::int64_t position = -1;
        if (io.m_capturing) {
            position = io.m_captureStart + static_cast<std::int64_t>(io.m_capture.size());
        } else if (io.m_seekableTarget) {
            position = io.m_seekableTarget->getPosition();
        } else {
            position = io.m_position;
        }
        return position < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(position);
    } catch (...) {
        io.fail();
        return static_cast<ZPOS64_T>(-1);
    }
}

long CZipStreamIO::seek(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
    CZipStreamIO& io = self(opaque);
    const auto signedOffset = static_cast<std::int64_t>(offset);
    if (io.m_capturing) {
        return -1;  // the library writes its directory in one go
    }
    try {
        if (io.m_seekableTarget) {
            auto apply = [&](auto& stream) -> long {
                switch (origin) {
                    case ZLIB_FILEFUNC_SEEK_SET:
                        stream.seek(signedOffset);
                        return 0;
                    case ZLIB_FILEFUNC_SEEK_CUR:
                        stream.seekRelative(signedOffset);
                        return 0;
                    case ZLIB_FILEFUNC_SEEK_END:
                        stream.seekFromEnd(signedOffset);
                        return 0;
                    default:
                        return -1;
                }
            };
            return apply(*io.m_seekableTarget);
        }
        // The window: only places from its start to its end can be reached.
        const std::int64_t end = io.m_windowStart + static_cast<std::int64_t>(io.m_window.size());
        std::int64_t target = 0;
        switch (origin) {
            case ZLIB_FILEFUNC_SEEK_SET:
                target = signedOffset;
                break;
            case ZLIB_FILEFUNC_SEEK_CUR:
                target = io.m_position + signedOffset;
                break;
            case ZLIB_FILEFUNC_SEEK_END:
                target = end + signedOffset;
                break;
            default:
                return -1;
        }
        if (target < io.m_windowStart || target > end) {
            return -1;
        }
        io.m_position = target;
        return 0;
    } catch (...) {
        io.fail();
        return -1;
    }
}

int CZipStreamIO::close(voidpf, voidpf) {
    // The streams belong to the reader or writer, which close them themselves.
    return 0;
}

int CZipStreamIO::error(voidpf opaque, voidpf) {
    return self(opaque).m_failed ? 1 : 0;
}

}  // namespace vanto::archive::zip
