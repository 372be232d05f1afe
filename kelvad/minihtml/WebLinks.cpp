/*
 * Decides whether a link's address may go to the desktop and starts the opener with it. Both
 * public functions pass through webUri, so the address reported and the address opened are judged
 * by the same rule.
 */
#include "kelvad/minihtml/WebLinks.h"

#include <exception>

#include "vanto/core/URI.h"
#include "vanto/win32/DesktopOpen.h"

namespace tw::minihtml {

namespace {

vanto::P<vanto::CURI> webUri(const std::string& address) {
    vanto::P<vanto::CURI> uri;
    try {
        uri = vanto::newObject<vanto::CURI>(vanto::String::fromUTF8Bytes(address));
    } catch (const std::exception&) {
        // An address that cannot be parsed is refused like one of a wrong scheme: the null pointer
        // stands for both.
        return {};
    }
    const std::string scheme = uri->getScheme().toLowerCase().toStdString();
    if ((scheme != "http" && scheme != "https") || uri->getHost().isEmpty()) {
        return {};
    }
    return uri;
}

}  // namespace

std::optional<std::string> WebAddressToOpen(const std::string& address) {
    const vanto::P<vanto::CURI> uri = webUri(address);
    if (!uri) {
        return std::nullopt;
    }
    const auto argument = vanto::win32::desktopOpenArgument(*uri);
    if (!argument) {
        return std::nullopt;
    }
    return argument->toStdString();
}

bool OpenWebAddress(const std::string& address, const std::string& opener) {
    const vanto::P<vanto::CURI> uri = webUri(address);
    return uri && vanto::win32::openWithDesktop(*uri, opener);
}

}  // namespace tw::minihtml
