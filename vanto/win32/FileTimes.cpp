/*
 * Reads a file's times with one statx call and converts them to milliseconds since 1900; on any
 * failure the zeros set first remain.
 */
#include "vanto/win32/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"

namespace vanto::win32 {
namespace {

// One second and 500,000,000 nanoseconds after 1970 give 2208988801500.
std::int64_t millisecondsOf(const struct statx_timestamp& time) {
    return CFileTimes::fromUnixTime(time.tv_sec, time.tv_nsec);
}

}  // namespace

CFileTimes::CFileTimes(const IURI& uri) : vanto::CFileTimes(0, 0, 0) {
    const String path = globalObject<IPathes>()->uriToPath(uri, false);
    if (path.isNull() || path.isEmpty()) {
        return;
    }
    struct statx info {};
    if (::statx(AT_FDCWD, path.toStdString().c_str(), 0,
                STATX_BTIME | STATX_ATIME | STATX_MTIME | STATX_CTIME, &info) != 0) {
        return;
    }
    // The returned mask tells whether the file system supplied a birth time; without that bit
    // stx_btime holds no usable value.
    m_creationTime =
        millisecondsOf((info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime : info.stx_ctime);
    m_lastAccessTime = millisecondsOf(info.stx_atime);
    m_lastWriteTime = millisecondsOf(info.stx_mtime);
}

}  // namespace vanto::win32
