#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Icon.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/URI.h"

namespace vanto::win32 {

// A "winHandle" URI that carries an icon in memory: the path is "/" and the icon's handle, a
// number unique in the process. The URI owns the icon until releaseHandle hands it over, so
// that loading it twice never gives two owners. A "winHandle" URI made from text owns nothing.
class CWin32IconHandleURI : public CURI {
public:
    explicit CWin32IconHandleURI(P<IIcon> icon);

    // The held icon, given up: the URI holds none afterwards (null when it held none).
    P<IIcon> releaseHandle();
    std::uint64_t getHandle() const { return m_handle; }

private:
    CWin32IconHandleURI(P<IIcon> icon, std::uint64_t handle);

    std::uint64_t m_handle;
    P<IIcon> m_icon;
};

// A new CWin32IconHandleURI owning the icon.
P<IURI> makeIconHandleUri(P<IIcon> icon);
// The object as a CWin32IconHandleURI (its cast query, delegate and delegate list), or null.
CWin32IconHandleURI* queryWin32IconHandleURI(const IBase* object);

}  // namespace vanto::win32
