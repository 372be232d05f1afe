#pragma once
// The binding of the portal library's entry points, once per process.

#include <cstddef>
#include <string>

#include "portal/library/PortalEntryPointList.h"
#include "portal/library/PortalLibrary.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace portalpp {

// The library's entry points, bound by name from its table. A table that lacks any of the
// names is refused with std::runtime_error "could not link portal.dll", so no entry point is
// ever called through a null pointer.
class CDLLHandler : public vanto::CObject {
public:
    // The linked library's table.
    CDLLHandler();
    CDLLHandler(const SPortalEntryPoint* table, std::size_t count);

#define TW_POINTER(name) decltype(&PORTAL_##name) name = nullptr;
    TW_PORTAL_ENTRY_POINTS(TW_POINTER)
#undef TW_POINTER

    // The library's last error as portalpp::CPortalException, logged under "portalpp" and
    // thrown; nothing when the last call succeeded.
    void check() const;
    // The text result copied and handed back to the library, then the error check.
    vanto::String text(char16_t* result) const;

private:
    void bind(const SPortalEntryPoint* table, std::size_t count);
};

}  // namespace portalpp

template <>
struct vanto::TGlobalObjectCreator<portalpp::CDLLHandler> {
    static void create(vanto::P<portalpp::CDLLHandler>& out);
};
