/*
 * Gives each in-memory icon a numbered URI and lets its owner take the icon out once.
 */
#include "vanto/win32/Win32IconHandleURI.h"

#include <atomic>
#include <utility>

#include "vanto/core/Cast.h"

namespace vanto::win32 {
namespace {

std::uint64_t nextHandle() {
    static std::atomic<std::uint64_t> counter{0};
    // Counting up before returning makes 1 the first handle, and the atomic step keeps handles
    // distinct across threads.
    return ++counter;
}

String handlePath(std::uint64_t handle) {
    return String("/") + String::fromInt64(static_cast<std::int64_t>(handle));
}

}  // namespace

CWin32IconHandleURI::CWin32IconHandleURI(P<IIcon> icon)
    : CWin32IconHandleURI(std::move(icon), nextHandle()) {}

// The handle is drawn once by the public constructor and passed in, because both the base class's
// path and m_handle need the same number: handle 7 gives "/7".
CWin32IconHandleURI::CWin32IconHandleURI(P<IIcon> icon, std::uint64_t handle)
    : CURI(String("winHandle"), handlePath(handle), String(null), String(null), String(null),
           String(null), String(null)),
      m_handle(handle),
      m_icon(std::move(icon)) {}

P<IIcon> CWin32IconHandleURI::releaseHandle() {
    return std::exchange(m_icon, P<IIcon>());
}

P<IURI> makeIconHandleUri(P<IIcon> icon) {
    return newObject<CWin32IconHandleURI>(std::move(icon));
}

CWin32IconHandleURI* queryWin32IconHandleURI(const IBase* object) {
    return interfaceCast<CWin32IconHandleURI>(object);
}

}  // namespace vanto::win32
