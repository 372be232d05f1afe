#include "webbrowser/LoginBrowser.h"

#include <mutex>

#include "vanto/core/Exception.h"

namespace siec2 {

namespace {

std::mutex s_lock;
vanto::P<ILoginBrowserFactory> s_factory;

}  // namespace

void setLoginBrowserFactory(const vanto::P<ILoginBrowserFactory>& factory) {
    const std::lock_guard guard(s_lock);
    s_factory = factory;
}

vanto::P<ILoginBrowserFactory> getLoginBrowserFactory() {
    const std::lock_guard guard(s_lock);
    if (!s_factory) {
        throw vanto::CError("No browser window is available for the login.");
    }
    return s_factory;
}

}  // namespace siec2
