// What the editor modules and their adapters ask of the application object: the embedded wx
// application, help pages, the module-keyed file dialogs, links, reported errors and skinning.
#include <wx/utils.h>

#include "common/skin/SkinTraverser.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/WxApp.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/minihtml/WebLinks.h"
#include "kelvad/support/ExceptionBase.h"
#include "vanto/core/URI.h"
#include "vanto/win32/DesktopOpen.h"
#include "wxutil/WxText.h"

namespace {

// Module file dialogs copy picks from other locations into the user folders 24-27; the
// documents folder stands in for a kind without its own.
constexpr int kFirstUserFolder = 24;
constexpr int kLastUserFolder = 27;

}  // namespace

vanto::P<kelvat::CWxApp> CKelvadApp::GetWxApp(std::int32_t kind) {
    LoadModule(kind, true);
    return m_wxApp;
}

void CKelvadApp::ShowHelpPage(const wxString& page) {
    std::string folder;
    try {
        const std::string index = GetLanguageHelper().GetHelpFilePath();
        folder = index.substr(0, index.rfind('/') + 1);
    } catch (const std::exception&) {
        return;
    }
    const std::string path = folder + page.utf8_string();
    const vanto::P<vanto::CURI> uri = vanto::newObject<vanto::CURI>(
        vanto::String(u"file"), vanto::String::fromUTF8Bytes(path), vanto::String(u""),
        vanto::String(vanto::null), vanto::String(vanto::null), vanto::String(vanto::null),
        vanto::String(vanto::null));
    vanto::win32::openWithDesktop(*uri, m_desktopOpener);
}

std::vector<wxString> CKelvadApp::RunModuleFileDialog(wxWindow* parent, const wxString& title,
                                                      const wxString& filter,
                                                      const wxString& defaultPath, int,
                                                      int folderId, bool several) {
    kelvat::SFileRequest request;
    request.title = wxutil::fromWxString(title).toStdU16String();
    request.filterText = wxutil::fromWxString(filter).toStdU16String();
    request.initialPath = wxutil::fromWxString(defaultPath).toStdU16String();
    request.moduleKey = u"Module";
    const int userFolder =
        folderId >= kFirstUserFolder && folderId <= kLastUserFolder ? folderId : kLastUserFolder;
    std::vector<wxString> chosen;
    for (const std::u16string& path :
         kelvat::runFileOpenDialogMulti(parent, parent, request, false, several, userFolder)) {
        chosen.push_back(wxutil::toWxString(vanto::String(path.c_str())));
    }
    return chosen;
}

std::vector<wxString> CKelvadApp::RunModuleFilesDialog(wxWindow* parent, const wxString& title,
                                                       const wxString& filter,
                                                       const wxString& defaultPath) {
    const wxBusyCursor busy;
    return RunModuleFileDialog(parent, title, filter, defaultPath, 15, 27, true);
}

bool CKelvadApp::OpenLinkTarget(const vanto::String& target) {
    return OpenLinkTargetSimple(target);
}

bool CKelvadApp::OpenWebAddress(const std::string& address) {
    // Only web pages: whatever else an address names (a local file, a program, another
    // scheme) is never handed to the desktop.
    return tw::minihtml::OpenWebAddress(address, m_desktopOpener);
}

void CKelvadApp::ReportModuleError(const CExceptionBase& error) {
    m_sessionReport.AddXmlOf(error);
    ShowMessageNoCaption(wxString::FromUTF8(error.what()), kMbIconWarning);
}

void CKelvadApp::SkinControls(void* nativeWindow) {
    if (m_controlSkin && nativeWindow) {
        m_controlSkin->skinNativeWindow(static_cast<common::skin::WindowHandle>(nativeWindow));
    }
}

void CKelvadApp::SkinWxWindow(wxWindow* window) {
    if (m_controlSkin && window) {
        m_controlSkin->skinWindow(window);
    }
}
