#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Signal.h"
#include "vanto/core/String.h"
#include "vanto/gui/FrameWindowInterfaces.h"

namespace siec2 {

// Told by a browser window about its page, on the GUI thread.
class IWebBrowserListener : public virtual vanto::IBase {
public:
    virtual void titleChanged(const vanto::String& title) = 0;
    // False cancels the navigation.
    virtual bool beforeNavigation(const vanto::String& url) = 0;
    virtual void navigationComplete(const vanto::String& url) = 0;
    virtual void documentComplete(const vanto::String& url) = 0;
    virtual void progress(std::int64_t progress, std::int64_t maximum) = 0;
    virtual void statusText(const vanto::String& text) = 0;
};

// The browser window a service's login page is shown in: a frame with a browser that tells
// its listeners where it goes. Listener entries are weak: a listener removes itself before it
// goes, or is a vanto::CWeakTarget, which is never called once it went. GUI thread only.
class ILoginBrowser : public virtual vanto::IBase {
public:
    virtual void setPosition(std::int32_t x, std::int32_t y) = 0;
    virtual void setSize(std::int32_t width, std::int32_t height) = 0;
    virtual void show() = 0;
    virtual void navigate(const vanto::String& url) = 0;
    virtual void addWebBrowserListener(IWebBrowserListener* listener) = 0;
    virtual void removeWebBrowserListener(IWebBrowserListener* listener) = 0;
    virtual void addFrameWindowListener(vanto::gui::IFrameWindowListener* listener) = 0;
    virtual void removeFrameWindowListener(vanto::gui::IFrameWindowListener* listener) = 0;
};

// Makes login browser windows and runs the GUI until a login ends. The GUI back end installs
// the one of the application; tests install their own.
class ILoginBrowserFactory : public virtual vanto::IBase {
public:
    virtual vanto::P<ILoginBrowser> createLoginBrowser(vanto::gui::IWindow* parent) = 0;
    // Handles the GUI's events until the signal is set.
    virtual void runUntil(vanto::ISignal& done) = 0;
};

// The installed factory; null removes it. Any thread.
void setLoginBrowserFactory(const vanto::P<ILoginBrowserFactory>& factory);
// CError "No browser window is available for the login." when none is installed.
vanto::P<ILoginBrowserFactory> getLoginBrowserFactory();

}  // namespace siec2
