#pragma once

#include <optional>

#include "common/dialog/wx/WebbrowserDialogBase.h"
#include "html/HtmlExternalListener.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "webbrowser/WebBrowserWindow.h"

namespace common::dialog::wx {

// A modal dialog that shows one web page in the suite's browser window. The caller may post
// form fields with the request and watches every navigation and every new window through its
// listener, which may refuse them. The page's scripts find two functions on their external
// object: "layout" (width, height at 96 DPI) resizes the dialog, "translate" answers with its
// own name; only pages of the origin the dialog was opened on are answered. The Close button
// ends the dialog with kCloseResult. The browser window and the listener stay with the dialog
// until it is destroyed. GUI thread only; browser errors raise vanto::CException out of show.
class CwxWebbrowser : public CWebbrowserDialogBase {
public:
    // The modal result of the Close button.
    static constexpr int kCloseResult = 5115;

    // Told of the page's navigations, on the GUI thread.
    class IWebBrowserListener : public virtual vanto::IBase {
    public:
        // Before the browser goes to the address; false cancels the navigation.
        virtual bool onBeforeNavigate(const vanto::IURI& uri) = 0;
        // Before the page opens a new window for the address; false cancels it.
        virtual bool onNewWindow(const vanto::IURI& uri) = 0;
    };

    // Answers the page scripts' calls on the external object for its dialog, which it does
    // not hold: the dialog outlives every call, since the browser window goes with it.
    class CJavascriptCallback : public vanto::CObject, public html::IHtmlExternalListener {
    public:
        explicit CJavascriptCallback(CwxWebbrowser* dialog) : m_dialog(dialog) {}
        // "layout" with two numbers greater than 0 sizes the dialog and answers undefined; any
        // other call answers with its name. A "layout" argument that is no number raises
        // html::js::ETypeMismatch.
        html::js::Handler onExternalCall(const vanto::String& path,
                                         html::js::Arguments arguments) override;

    private:
        CwxWebbrowser* m_dialog;
    };

    CwxWebbrowser(wxWindow* parent, const wxString& title);
    ~CwxWebbrowser() override;

    // The band above the page, into which a caller may put a title window before show; shown
    // only when it holds one.
    wxPanel* getTitlePanel() const { return m_titlePanel; }
    // Shows the page modally and returns the modal result; with fields they are posted to the
    // address as a form. The listener replaces an earlier one and may be empty.
    virtual int show(const vanto::IURI& url, const std::optional<webbrowser::TFormFields>& fields,
                     const vanto::P<IWebBrowserListener>& listener);

    // The base's layout, then the browser window takes the browser panel's size.
    bool Layout() override;

    // The browser window of the last show; empty before.
    const vanto::P<webbrowser::IWebBrowserWindow>& getBrowserWindow() const {
        return m_browserWindow;
    }

protected:
    void onCloseClick(wxCommandEvent& event) override;

private:
    vanto::P<webbrowser::IWebBrowserWindow> m_browserWindow;
    vanto::P<IWebBrowserListener> m_listener;
};

}  // namespace common::dialog::wx
