#pragma once

#include "vanto/core/Object.h"
#include "webbrowser/LoginBrowser.h"

namespace siec2 {

// Makes CWebBrowser windows and waits for a login in a nested wx event loop, so the windows,
// timers and the system layer's messages keep running while the caller waits. The signal may
// be set from any thread; the loop notices within kPollMs. GUI thread only.
class CWebBrowserFactory : public vanto::CObject, public ILoginBrowserFactory {
public:
    // How often the nested loop looks at the signal: short enough that a login ends without
    // a noticeable pause, long enough to cost nothing while the user types.
    static constexpr int kPollMs = 20;

    vanto::P<ILoginBrowser> createLoginBrowser(vanto::gui::IWindow* parent) override;
    void runUntil(vanto::ISignal& done) override;
};

// Installs a CWebBrowserFactory as the login browser factory; the GUI start calls it once wx
// runs.
void installWebBrowserFactory();

}  // namespace siec2
