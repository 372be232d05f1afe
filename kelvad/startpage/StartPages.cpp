/*
 * Ties the start pages to the application without making them: each page gets a factory under a
 * fixed name, and the main window class gets the function that installs its burger menu.
 */
#include "kelvad/startpage/StartPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/startpage/MainWindowBurger.h"
#include "kelvad/startpage/SelectImageProjectDlg.h"
#include "kelvad/startpage/SelectProjectTypeDlg.h"

void InstallStartPages(CKelvadApp& app) {
    CPageFactoryRegistry& pages = app.GetPageFactories();
    // The lambda captures nothing and builds the page from the owner passed at the call, so it
    // doesn't depend on this function's argument.
    pages.registerPage("CSelectProjectTypeDlg", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CSelectProjectTypeDlg>(owner);
    });
    pages.registerPage("CSelectImageProjectDlg", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CSelectImageProjectDlg>(owner);
    });
    CMainDlg::SetMenuInstaller(installMainWindowBurger);
}
