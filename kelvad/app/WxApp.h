#pragma once
// The embedded wx application of the editor modules: the services the graphic components and
// the modules ask of the program, over the program's one wx application.

#include <functional>
#include <vector>

#include <wx/string.h>
#include <wx/window.h>

#include "graphics/ComponentsProviders.h"
#include "vanto/core/Object.h"
#include "wxutil/EventForwardFilter.h"

namespace kelvat {

// What the modules reach of the program's wx side.
class IWxApp : public graphics::components::IHelpProvider,
               public graphics::components::IDialogProvider {
public:
    // Shows the frame on the first call, runs wx's idle processing once, then the calls queued
    // for the GUI thread.
    virtual void pump() = 0;
    // Makes the frame wx's top window again and returns it.
    virtual wxWindow* getTopWindow() = 0;
};

// The program's answers behind the services.
struct SWxAppServices {
    // The program's resource folder with a trailing "/"; the modules' resource file lies in
    // its built-in skin.
    wxString resourceFolder;
    // Shows a page ("menu_editor.htm") of the help of the current language.
    std::function<void(const wxString& page)> showHelpPage;
    // The module-keyed multi-file open dialog; none when cancelled.
    std::function<std::vector<wxString>(wxWindow* parent, const wxString& title,
                                        const wxString& filter, const wxString& defaultPath)>
        openFiles;
};

// The embedded wx application. There is one wx application in the program (the application
// object): this one starts no second wx; it names the application for the modules, makes sure
// the resource and image handlers are there, and takes the main window's top-level window as
// its frame. Made once by the module loader and kept by the application object until the GUI
// tears down. GUI thread only. The constructor raises std::runtime_error when resources are
// asked for and the resource file cannot be loaded.
class CWxApp : public vanto::CObject, public IWxApp {
public:
    CWxApp(wxWindow* parent, const wxString& appName, const wxString& vendorName,
           bool loadResources, SWxAppServices services);

    // The modules' help topics name pages: every "-" becomes "_" and ".htm" is appended.
    static wxString helpPageOf(const wxString& topic);

    void showHelpTopic(const wxString& topic) override;
    std::vector<wxString> openFilesDialog(wxWindow* parent, const wxString& title,
                                          const wxString& filter,
                                          const wxString& defaultPath) override;
    void pump() override;
    wxWindow* getTopWindow() override;

    // The frame's forwarding: while a module page is current its wrapper window gets the
    // frame's menu commands, update-UI queries, keys and check-box clicks first (none: no
    // forwarding). The frame calls forwardEvent before its own processing; true: handled.
    void setForwardTarget(wxWindow* target) { m_forwardTarget = target; }
    wxWindow* getForwardTarget() const { return m_forwardTarget; }
    // An event that comes up from the target's own windows has been there already.
    bool forwardEvent(wxEvent& event);

private:
    SWxAppServices m_services;
    wxWindow* m_forwardTarget = nullptr;
    wxutil::CEventForwardFilter m_filter;
    wxWindow* m_frame = nullptr;
    bool m_frameShown = false;
};

}  // namespace kelvat
