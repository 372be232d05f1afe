/*
 * Creates the login window and waits for it by running a nested wx event loop, which a repeating
 * timer ends once the caller's signal is set.
 */
#include "webbrowser/wx/WebBrowserFactory.h"

#include <wx/evtloop.h>
#include <wx/timer.h>

#include "webbrowser/wx/WebBrowser.h"

namespace siec2 {

vanto::P<ILoginBrowser> CWebBrowserFactory::createLoginBrowser(vanto::gui::IWindow* parent) {
    return vanto::P<ILoginBrowser>(vanto::newObject<CWebBrowser>(parent).get());
}

void CWebBrowserFactory::runUntil(vanto::ISignal& done) {
    // A signal already set must return here, before any loop starts.
    if (done.isSet()) {
        return;
    }
    wxGUIEventLoop loop;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&done, &loop](wxTimerEvent&) {
        if (done.isSet()) {
            loop.ScheduleExit();
        }
    });
    watch.Start(kPollMs);
    loop.Run();
}

void installWebBrowserFactory() {
    setLoginBrowserFactory(vanto::newObject<CWebBrowserFactory>());
}

}  // namespace siec2
