#include "portalpp/DLLHandler.h"

#include <cstring>
#include <stdexcept>

#include "portalpp/PortalppException.h"
#include "vanto/data/Log.h"

namespace portalpp {

namespace {

void* lookUp(const SPortalEntryPoint* table, std::size_t count, const char* name) {
    for (std::size_t i = 0; i < count; ++i) {
        if (table[i].name != nullptr && std::strcmp(table[i].name, name) == 0) {
            return reinterpret_cast<void*>(table[i].address);
        }
    }
    return nullptr;
}

}  // namespace

CDLLHandler::CDLLHandler() {
    std::size_t count = 0;
    const SPortalEntryPoint* table = PORTAL_GetEntryPoints(&count);
    bind(table, count);
}

CDLLHandler::CDLLHandler(const SPortalEntryPoint* table, std::size_t count) {
    bind(table, count);
}

void CDLLHandler::bind(const SPortalEntryPoint* table, std::size_t count) {
#define TW_BIND(entry)                                                                 \
    entry = reinterpret_cast<decltype(entry)>(lookUp(table, count, "PORTAL_" #entry)); \
    if (entry == nullptr) {                                                            \
        throw std::runtime_error("could not link portal.dll");                         \
    }
    TW_PORTAL_ENTRY_POINTS(TW_BIND)
#undef TW_BIND
}

void CDLLHandler::check() const {
    const std::int32_t code = GetLastErrorCode();
    if (code == 0) {
        return;
    }
    const auto copy = [this](char16_t* result) {
        const vanto::String copied =
            result == nullptr ? vanto::String(u"") : vanto::String::copyOf(result);
        ReleaseString(result);
        return copied;
    };
    const vanto::String message = copy(GetLastErrorMessage());
    const vanto::String type = copy(GetLastErrorType());
    const CPortalException error(message, type, code);
    vanto::getLogManager()->logException(vanto::String(u"portalpp"), error);
    throw error;
}

vanto::String CDLLHandler::text(char16_t* result) const {
    const vanto::String copied =
        result == nullptr ? vanto::String(vanto::null) : vanto::String::copyOf(result);
    if (result != nullptr) {
        ReleaseString(result);
    }
    check();
    return copied;
}

}  // namespace portalpp

void vanto::TGlobalObjectCreator<portalpp::CDLLHandler>::create(
    vanto::P<portalpp::CDLLHandler>& out) {
    out = vanto::newObject<portalpp::CDLLHandler>();
}
