/*
 * Lets the editor modules use the program's one running wx application instead of starting
 * another. The constructor names that application, prepares resource and image handling and picks
 * the frame. Afterwards help and file requests go out through the callbacks in m_services, frame
 * events reach the current module page through forwardEvent, and pump drives idle work and queued
 * calls.
 */
#include "kelvad/app/WxApp.h"

#include <stdexcept>
#include <utility>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include "vanto/win32/AlertableCalls.h"

namespace kelvat {
namespace {

// The modules' own resources beside the built-in skin.
constexpr const char* kResourceFile = "kelvatu.xrc";

}  // namespace

CWxApp::CWxApp(wxWindow* parent, const wxString& appName, const wxString& vendorName,
               bool loadResources, SWxAppServices services)
    : m_services(std::move(services)) {
    if (wxTheApp) {
        // The display names only: the program's own name keeps its settings and paths.
        wxTheApp->SetAppDisplayName(appName);
        wxTheApp->SetVendorDisplayName(vendorName);
    }
    wxXmlResource::Get()->InitAllHandlers();
    if (loadResources) {
        const wxFileName file(m_services.resourceFolder + "skins/default/default", kResourceFile);
        // The existence test comes first, so a missing file raises the exception without a load
        // attempt.
        if (!file.FileExists() || !wxXmlResource::Get()->Load(file.GetFullPath())) {
            throw std::runtime_error("the modules' resource file cannot be loaded");
        }
    }
    wxInitAllImageHandlers();
    // Without a parent the frame stays null: pump then shows nothing and getTopWindow returns
    // null.
    m_frame = parent ? wxGetTopLevelParent(parent) : nullptr;
    if (m_frame && wxTheApp) {
        wxTheApp->SetTopWindow(m_frame);
    }
}

bool CWxApp::forwardEvent(wxEvent& event) {
    if (m_forwardTarget == nullptr) {
        return false;
    }
    const auto* const source = dynamic_cast<wxWindow*>(event.GetEventObject());
    // Sending an event from inside the target down to it again could handle it twice.
    if (source != nullptr && (source == m_forwardTarget ||
                              m_forwardTarget->IsDescendant(const_cast<wxWindow*>(source)))) {
        return false;
    }
    return m_filter.forward(event, m_forwardTarget->GetEventHandler(), false);
}

// For example, "menu-editor" becomes "menu_editor.htm".
wxString CWxApp::helpPageOf(const wxString& topic) {
    wxString page = topic;
    page.Replace("-", "_");
    return page + ".htm";
}

void CWxApp::showHelpTopic(const wxString& topic) {
    if (m_services.showHelpPage) {
        m_services.showHelpPage(helpPageOf(topic));
    }
}

std::vector<wxString> CWxApp::openFilesDialog(wxWindow* parent, const wxString& title,
                                              const wxString& filter, const wxString& defaultPath) {
    return m_services.openFiles ? m_services.openFiles(parent, title, filter, defaultPath)
                                : std::vector<wxString>();
}

void CWxApp::pump() {
    // The flag limits this to one Show, so a frame hidden later is not brought back by the next
    // pump.
    if (!m_frameShown && m_frame) {
        m_frame->Show();
        m_frameShown = true;
    }
    if (wxTheApp) {
        wxTheApp->ProcessIdle();
    }
    vanto::win32::alertableWait(0);
}

wxWindow* CWxApp::getTopWindow() {
    if (m_frame && wxTheApp) {
        wxTheApp->SetTopWindow(m_frame);
    }
    return m_frame;
}

}  // namespace kelvat
