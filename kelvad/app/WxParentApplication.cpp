/*
 * Answers the requests of an editor module by passing them to the program. Page navigation and
 * change notices go to the project listener, and are dropped when there is none. Menu, auto-save,
 * help, link, error and file dialog requests go to the application object, while folder and
 * message boxes are opened here directly.
 */
#include "kelvad/app/WxParentApplication.h"

#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "common/skin/SkinnedMessageDialog.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/WxApp.h"
#include "moviedisc/handler/CindervoxError.h"
#include "wxutil/WxText.h"

namespace kelvat {

CWxParentApplicationBase::CWxParentApplicationBase(CKelvadApp& app, IWxProjectListener* listener)
    : m_app(app), m_listener(listener) {}

// A style that already names an icon is kept. Otherwise wxYES | wxNO gains the question icon and a
// plain wxOK the information icon.
long CWxParentApplicationBase::messageBoxStyle(long style) {
    if (style & (wxICON_MASK)) {
        return style;
    }
    return style | ((style & (wxYES | wxNO)) ? wxICON_QUESTION : wxICON_INFORMATION);
}

// "Images|*.png" becomes "Images|*.png||"; a filter that already contains "||" is passed on
// unchanged, so it is not terminated twice.
wxString CWxParentApplicationBase::moduleFilter(const wxString& filter) {
    return filter.Contains("||") ? filter : filter + "||";
}

void CWxParentApplicationBase::showHelpTopic(const wxString& topic) {
    m_app.ShowHelpPage(CWxApp::helpPageOf(topic));
}

void CWxParentApplicationBase::projectChanged(bool changed) {
    if (m_listener) {
        m_listener->OnModuleModified(changed, true);
    }
}

void CWxParentApplicationBase::enableNext(bool enable) {
    if (m_listener) {
        m_listener->EnableNext(enable);
    }
}

void CWxParentApplicationBase::enableBack(bool enable) {
    if (m_listener) {
        m_listener->EnableBack(enable);
    }
}

void CWxParentApplicationBase::updateButtons() {
    // The modules' request to go on (a choice that completes the page).
    if (m_listener) {
        m_listener->RequestNext();
    }
}

void CWxParentApplicationBase::enableMenu(bool enable) {
    if (IMainPageHost* const host = m_app.GetMainPageHost()) {
        host->EnableMenu(enable);
    }
}

// The two directions take different routes: the application starts the timer, but the main page
// host stops it. Without a host, a request to disable does nothing.
void CWxParentApplicationBase::enableAutoSave(bool enable) {
    if (enable) {
        m_app.StartAutoSaveTimer();
    } else if (IMainPageHost* const host = m_app.GetMainPageHost()) {
        host->KillAutoSaveTimer();
    }
}

wxWindow* CWxParentApplicationBase::parentFrame() {
    // The local pointer holds a reference during the call. Besides returning the frame,
    // getTopWindow makes it wx's top window again.
    const vanto::P<CWxApp> wxApp = m_app.GetWxApp(kModuleGraphics);
    return wxApp ? wxApp->getTopWindow() : nullptr;
}

void CWxParentApplicationBase::openLink(const wxString& target) {
    m_app.OpenLinkTarget(wxutil::fromWxString(target));
}

// Kind 0 selects the Cindervox error and 1 the movie editor error; any other value, negative ones
// included, is reported as a player error.
void CWxParentApplicationBase::reportError(int kind, const authed::data::SModuleError& error) {
    const std::string text = error.message.utf8_string();
    switch (kind) {
        case 0:
            m_app.ReportModuleError(CCindervoxError(error.code, text));
            break;
        case 1:
            m_app.ReportModuleError(CMovieEditorError(error.code, text));
            break;
        default:
            m_app.ReportModuleError(CMoviePlayerError(error.code, text));
            break;
    }
}

wxString CWxParentApplicationBase::fileDialog(const wxString& title, const wxString& filter,
                                              const wxString& defaultPath, std::int32_t,
                                              int dialogKind, int folderId) {
    const std::vector<wxString> chosen = m_app.RunModuleFileDialog(
        nullptr, title, moduleFilter(filter), defaultPath, dialogKind, folderId, false);
    // An empty list, as after a cancelled dialog, becomes an empty string, so callers must test
    // for that before using the path.
    return chosen.empty() ? wxString() : chosen.front();
}

std::vector<wxString> CWxParentApplicationBase::multiFileDialog(const wxString& title,
                                                                const wxString& filter,
                                                                const wxString& defaultPath,
                                                                std::int32_t) {
    // The busy cursor lasts until the function returns, thus also while the dialog is open.
    const wxBusyCursor busy;
    return m_app.RunModuleFileDialog(nullptr, title, moduleFilter(filter), defaultPath, 15, 27,
                                     true);
}

wxString CWxParentApplicationBase::folderDialog(wxWindow* owner, const wxString& title) {
    wxDirDialog dialog(owner, title, wxString(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) {
        return wxString();
    }
    wxString folder = dialog.GetPath();
    // The added "/" lets callers append a file name directly. An empty result means the dialog was
    // cancelled and gets no slash.
    return folder.EndsWith("/") ? folder : folder + "/";
}

int CWxParentApplicationBase::messageBox(wxWindow* parent, const wxString& message,
                                         const wxString& caption, long style) {
    const long shown = messageBoxStyle(style);
    // Both dialogs receive the same completed style, so the icon does not depend on the skin. The
    // plain one answers with ids such as wxID_YES, not with style flags such as wxYES.
    if (m_app.GetControlSkin()) {
        common::skin::CSkinnedMessageDialog box(m_app.GetControlSkinProvider(), parent, message,
                                                caption, shown);
        return box.ShowModal();
    }
    wxMessageDialog box(parent, message, caption, shown);
    return box.ShowModal();
}

}  // namespace kelvat
