/*
 * Holds the user on the folder page until the folder shown there passes the check or the user
 * accepts its warning. CanGoNext runs the whole check synchronously on each call, then asks the
 * checker for the error and shows one message box at most. The default checker opens its files
 * through the application's engine manager and writes to its session report.
 */
#include "kelvad/taskpages/VideoTSPageCallback.h"

#include <utility>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/taskpages/SelectVideoTSFolderPage.h"
#include "vorx/Manager.h"
#include "wxutil/WxText.h"

namespace {

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

wxString toWx(const std::u16string& text) {
    return wxutil::toWxString(vanto::String::copyOf(text.c_str()));
}

// Read streams through the application's engine manager.
CVideoTSFolderChecker::StreamOpener engineOpener(CKelvadApp& app) {
    // The application is captured by reference and must outlive the checker. The manager is
    // fetched for each file; without one the empty stream makes the checker report the file as
    // unreadable.
    return [&app](const std::u16string& path) {
        const vorx::Ref<vorx::IManager> manager = app.GetEngineManager();
        if (!manager) {
            return vorx::Ref<vorx::IReadStream>();
        }
        const auto url = vorx::Ref<vorx::IString>::adopt(manager->CreateString(path.c_str(), -1));
        return vorx::Ref<vorx::IReadStream>::adopt(
            manager->OpenReadStream(url.get(), 0, 0, 0, 0, 0));
    };
}

}  // namespace

CVideoTSPageCallback::CVideoTSPageCallback(CKelvadApp& app)
    : CVideoTSPageCallback(app, std::make_unique<CVideoTSFolderChecker>(engineOpener(app), [&app] {
                               return &app.GetSessionReport();
                           })) {}

CVideoTSPageCallback::CVideoTSPageCallback(CKelvadApp& app,
                                           std::unique_ptr<CVideoTSFolderChecker> checker)
    : m_app(app), m_checker(std::move(checker)) {}

bool CVideoTSPageCallback::CanGoNext(CMainDlg& main) {
    const auto* const page = dynamic_cast<const CSelectVideoTSFolderPage*>(main.GetCurrentPage());
    if (page == nullptr) {
        return true;
    }
    int warningCode = 0;
    std::u16string warningText;
    const bool ok = m_checker->Check(page->GetFolderPath(), &warningCode, &warningText);
    if (ok && warningCode == 0) {
        return true;
    }
    std::u16string error;
    // The error is tested before the warning, as it leaves the user no choice. Check returns false
    // exactly when this code is not 0.
    if (m_checker->GetErrorText(&error) != 0) {
        wxString text = localized(u"CVideoTSDiscManager.invalidFolderSelected",
                                  u"An error occurred:\n\n%ERRORMESSAGE%\n\nPlease select another "
                                  u"folder.");
        // The reason is put in after the lookup, so a translation must keep %ERRORMESSAGE% or the
        // box appears without it.
        text.Replace("%ERRORMESSAGE%", toWx(error));
        m_app.ShowMessageNoCaption(text, CKelvadApp::kMbIconError);
        return false;
    }
    if (warningCode != 0) {
        wxString text = localized(
            u"CVideoTSDiscManager.folderWithWarningSelected",
            u"Parsing of the selected directory resulted in a possible problem:\n\n%ERRORMESSAGE%"
            u"\n\nThe resulting disc might not work properly.\n\nDo you really want to continue?");
        text.Replace("%ERRORMESSAGE%", toWx(warningText));
        // Only an explicit Yes lets the page go; any other answer keeps it.
        return m_app.ShowMessageNoCaption(
                   text, CKelvadApp::kMbYesNo | CKelvadApp::kMbIconWarning) == CKelvadApp::kIdYes;
    }
    return false;
}
