/*
 * Leads the user from the permission check through probe, page and transfer to the import, each
 * step starting only when the one before it succeeded. The page browser comes in as a function;
 * its modal result and the listener's captured address together decide whether a download follows.
 * The package passes through a temporary file, which the import reads before it is removed.
 * Exceptions thrown from the page step onwards are reported in runSkinDownload and do not reach
 * its caller.
 */
#include <filesystem>

#include <wx/sizer.h>

#include "common/components/wx/TitleWindow.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/skin/SkinReport.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/skindlg/SkinDownload.h"
#include "kelvad/skindlg/SkinSelectionDlg.h"
#include "kelvad/support/AppServices.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/WxConversions.h"
#include "wxutil/DpiScale.h"

namespace fs = std::filesystem;

namespace {

wxString text(const char16_t* key, const char16_t* english) {
    return vanto::gui::win32::toWxString(
        vanto::lookupText(vanto::String(key), vanto::String(english)));
}

// A new file for the package in the system's temporary files, "zubdl_….twskin".
std::string newPackageFile() {
    const vanto::P<vanto::ISystem>& system = vanto::getSystem();
    if (!system) {
        throw vanto::CException(vanto::String("no temporary files without a system object"),
                                vanto::String("Skin download"));
    }
    const vanto::P<vanto::IURI> file =
        system->createTempFile(vanto::String("zubdl_"), vanto::String(".twskin"));
    // The stream and the import work on a file path, not on an address; it is kept as UTF-8
    // because it is later read with u8path.
    return system->getLocalPath(*file, false).toStdString();
}

void download(CSkinSelectionDlg& dialog, const vanto::String& base, const vanto::IURI& address) {
    const std::string file = newPackageFile();
    int status = 0;
    {
        // The wait window lives only in this block, so it is gone before the error message or the
        // import begins. The lambda fills status by reference, and it is read only after Run has
        // returned.
        CPleaseWait wait(text(u"CSkinSelectionDlg.downloadSkinProcess",
                              u"Please wait...\n\nDownloading skin file..."),
                         0, 0, -1, true);
        wait.Run([&] { status = downloadSkinPackage(address, base, file); });
    }
    // Status 0 stands for a transfer without a usable answer. The log gets the number, the user a
    // general message.
    if (status != 200) {
        skinReportLog(u"skin download failed with status " + decimalText(status));
        showSkinDialogMessage(u"CSkinSelectionDlg.DownloadFailed",
                              u"The skin file could not be downloaded.", kMessageIconError);
    } else {
        dialog.ImportSkinFile(vanto::String::fromUTF8Bytes(file).toStdU16String());
    }
    // Runs after both outcomes. A failed transfer has usually removed the file already, and the
    // error_code overload keeps a missing or locked file from throwing.
    std::error_code ignored;
    fs::remove(fs::u8path(file), ignored);
}

}  // namespace

void runSkinDownload(CSkinSelectionDlg& dialog, const SkinPageBrowser& browser) {
    CSkinSelectionModel& model = dialog.GetModel();
    if (!model.CanImport() || !model.IsManageable()) {
        return;
    }
    const vanto::String base = skinServerAddress();
    // An empty base fails the probe without any transfer, so a missing server setting ends in this
    // same message.
    if (!probeSkinServer(base)) {
        showSkinDialogMessage(u"CSkinSelectionDlg.NoConnection.message",
                              u"Could not connect to the skin download server. Please check "
                              u"your internet connection.",
                              kMessageIconError);
        return;
    }
    try {
        const auto listener = vanto::newObject<CSkinSelectionDlgWebBrowserListener>(base);
        const int result = browser(base, skinPageFields(*model.GetSkins()), listener);
        // Closing the page gives another result and ends quietly. The address is tested as well
        // because it is dereferenced in the next step.
        if (result == kSkinPackageChosen && listener->GetCaptured()) {
            download(dialog, base, *listener->GetCaptured());
        }
    } catch (const vanto::CException& error) {
        skinReportError(error.getMessage().toStdU16String());
    } catch (...) {
        skinReportError(
            std::string("an unknown exception occurred in CSkinSelectionDlg::OnDowloadSkins"));
    }
}

SkinPageBrowser makeSkinPageBrowser(wxWindow* parent) {
    return [parent](const vanto::String& base, const webbrowser::TFormFields& fields,
                    const vanto::P<CSkinSelectionDlgWebBrowserListener>& listener) {
        // Top-level windows are released through Destroy, which lets pending events finish, and
        // not by delete; that is why both ways out below call it.
        auto* const browser = new common::dialog::wx::CwxWebbrowser(
            parent, text(u"CSkinSelectionDlg.DownloadSkin", u"Select a skin for download"));
        int result = 0;
        try {
            browser->SetSize(wxutil::dpiScale(500), wxutil::dpiScale(500));
            wxPanel* const panel = browser->getTitlePanel();
            auto* const title = new common::components::wx::CTitleWindow(panel, wxID_ANY);
            title->setTitle(browser->GetTitle());
            panel->SetSize(title->GetSize());
            if (panel->GetSizer() != nullptr) {
                panel->GetSizer()->Add(title, 1, wxEXPAND, 0);
            }
            // Has to come before show: without the dialog pointer a capture could not end the
            // modal loop.
            listener->SetBrowser(browser);
            result = browser->show(vanto::CURI(base), fields, listener);
        } catch (...) {
            browser->Destroy();
            throw;
        }
        browser->Destroy();
        return result;
    };
}
