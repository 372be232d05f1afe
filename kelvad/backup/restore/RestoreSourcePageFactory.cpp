// The source page of the program: over the application's restore manager.
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/backup/restore/RestoreBackupSourcePage.h"
#include "kelvad/backup/restore/RestorePartSource.h"

namespace {

// The adapter is made before the page that refers to it.
struct SManagerSource {
    explicit SManagerSource(CKelvadApp& app) : source(app.GetRestoreBackupManager()) {}
    CRestorePartSource source;
};

class CAppRestoreSourcePage : private SManagerSource, public CRestoreBackupSourcePage {
public:
    explicit CAppRestoreSourcePage(CKelvadApp& app)
        : SManagerSource(app), CRestoreBackupSourcePage(app, source) {}
};

}  // namespace

std::unique_ptr<IMainPage> makeRestoreBackupSourcePage(CKelvadApp& app, const SPageArgs&) {
    return std::make_unique<CAppRestoreSourcePage>(app);
}
