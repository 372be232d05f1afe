#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/WeakListenerList.h"
#include "webbrowser/LoginBrowser.h"

class wxWebView;

namespace siec2 {

class CWebBrowserFrame;

// The login browser window: a top-level wx frame filled by a wxWebView (WebKitGTK). The view's
// events reach the browser listeners: title changes, each navigation before it starts (a false
// answer cancels it), each committed navigation, each finished document and the load progress
// (in ten-thousandths). Closing the frame asks the frame-window listeners, the last added first;
// when all agree they are told it closed (with no portable frame: the window is a plain wx
// frame) and the frame goes. The object owns its frame: releasing it destroys the window.
// Listener entries are weak (a vanto::CWeakTarget listener that went is never called). GUI
// thread only.
class CWebBrowser : public vanto::CObject, public ILoginBrowser {
public:
    // The frame belongs to the parent's top-level wx window when one is given.
    explicit CWebBrowser(vanto::gui::IWindow* parent);
    ~CWebBrowser() override;
    CWebBrowser(const CWebBrowser&) = delete;
    CWebBrowser& operator=(const CWebBrowser&) = delete;

    void setPosition(std::int32_t x, std::int32_t y) override;
    void setSize(std::int32_t width, std::int32_t height) override;
    void show() override;
    void navigate(const vanto::String& url) override;
    void addWebBrowserListener(IWebBrowserListener* listener) override;
    void removeWebBrowserListener(IWebBrowserListener* listener) override;
    void addFrameWindowListener(vanto::gui::IFrameWindowListener* listener) override;
    void removeFrameWindowListener(vanto::gui::IFrameWindowListener* listener) override;

    // The frame and its view; null once the window was closed.
    wxWindow* getFrame() const;
    wxWebView* getWebView() const;

private:
    friend class CWebBrowserFrame;

    // Called by the frame.
    bool closing();
    void closed();
    void frameDestroyed();
    void titleChanged(const vanto::String& title);
    bool beforeNavigation(const vanto::String& url);
    void navigationComplete(const vanto::String& url);
    void documentComplete(const vanto::String& url);
    void progress(std::int64_t progress, std::int64_t maximum);

    template <class F>
    void tellBrowserListeners(F&& call);

    CWebBrowserFrame* m_frame = nullptr;
    vanto::TWeakListenerList<IWebBrowserListener> m_browserListeners;
    vanto::TWeakListenerList<vanto::gui::IFrameWindowListener> m_frameListeners;
};

}  // namespace siec2
