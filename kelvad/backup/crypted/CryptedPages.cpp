#include "kelvad/backup/crypted/CryptedPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/backup/crypted/CryptedAddFilesAndDirsDlg.h"
#include "kelvad/backup/crypted/CryptedPasswordAndOptionsDlg.h"
#include "kelvad/backup/crypted/CryptedWriteStatusDlg.h"
#include "kelvad/datadisc/DataDiscPages.h"

namespace {

// The compilation page's kind of the encrypted disc.
constexpr std::int32_t kEncryptedPage = 3;

std::unique_ptr<IMainPage> makeAddFilesPage(CKelvadApp& app, const SPageArgs& args) {
    SAddFilesPageParts parts = AddFilesPageParts(app, args);
    if (parts.kind != kEncryptedPage) {
        return MakeAddFilesPage(app, args);
    }
    if (parts.second) {
        return std::make_unique<CCryptedAddFilesAndDirsDlgEx>(app, parts.populator,
                                                              std::move(parts.page));
    }
    return std::make_unique<CCryptedAddFilesAndDirsDlg>(app, parts.populator,
                                                        std::move(parts.page));
}

}  // namespace

void InstallCryptedPages(CKelvadApp& app) {
    CPageFactoryRegistry& factories = app.GetPageFactories();
    factories.registerPage("CAddFilesPage", &makeAddFilesPage);
    factories.registerPage("CCryptedPasswordAndOptionsDlg",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               return std::make_unique<CCryptedPasswordAndOptionsDlg>(owner);
                           });
    factories.registerPage("CCryptedWriteStatusDlg",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               return std::make_unique<CCryptedWriteStatusDlg>(owner);
                           });
}
