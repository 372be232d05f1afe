#include "kelvad/mainwnd/PageCallbacks.h"

#include <memory>

#include "kelvad/app/PageFactory.h"
#include "kelvad/mainwnd/CryptedDiscCallbacks.h"
#include "kelvad/mainwnd/DiscImageSwitcher.h"
#include "kelvad/mainwnd/ModifiedCopyCallbacks.h"
#include "kelvad/mainwnd/PrepareCallbacks.h"
#include "kelvad/mainwnd/ProjectPageCallbacks.h"
#include "kelvad/mainwnd/StartProjectCallback.h"
#include "kelvad/mainwnd/VideoCallbacks.h"

namespace {

// A callback made with the application alone.
template <typename Callback>
void registerWithApp(CPageFactoryRegistry& factories, const char* name) {
    factories.registerCallback(
        name, [](CKelvadApp& app, const SPageArgs&) { return std::make_unique<Callback>(app); });
}

// A callback made with the application and the flow's confirm flag (its first value).
template <typename Callback>
void registerWithConfirm(CPageFactoryRegistry& factories, const char* name) {
    factories.registerCallback(name, [](CKelvadApp& app, const SPageArgs& args) {
        return std::make_unique<Callback>(app, !args.values.empty() && args.values[0]);
    });
}

}  // namespace

void InstallPageCallbacks(CPageFactoryRegistry& factories) {
    factories.registerCallback("CTitlebarPageCallback", [](CKelvadApp&, const SPageArgs& args) {
        return std::make_unique<CTitlebarPageCallback>(args.values.empty() ? 0 : args.values[0]);
    });
    registerWithApp<CDiscImageSwitcherPageCallback>(factories, "CDiscImageSwitcherPageCallback");
    registerWithApp<CDiscImageSwMultiformatPageCallback>(factories,
                                                         "CDiscImageSwMultiformatPageCallback");
    registerWithApp<CUpdateDiscSwPageCallback>(factories, "CUpdateDiscSwPageCallback");
    registerWithApp<CAutoStartPageCallback>(factories, "CAutoStartPageCallback");
    registerWithApp<CDiscImageSwVideoTSPageCallback>(factories, "CDiscImageSwVideoTSPageCallback");
    registerWithApp<CDiscImageSwBDMVPageCallback>(factories, "CDiscImageSwBDMVPageCallback");
    factories.registerCallback("CInsertDiscMultiformatCDEx", [](CKelvadApp&, const SPageArgs&) {
        return std::make_unique<CInsertDiscMultiformatCDEx>();
    });
    registerWithConfirm<CStartProjectPageCallback>(factories, "CStartProjectPageCallback");
    registerWithConfirm<CContinueProjectPageCallback>(factories, "CContinueProjectPageCallback");
    registerWithConfirm<CContinueEmptyProjectPageCallback>(factories,
                                                           "CContinueEmptyProjectPageCallback");
    registerWithConfirm<CStartDiscSpanningProjectPageCallback>(
        factories, "CStartDiscSpanningProjectPageCallback");
    registerWithApp<CInitDocumentManagerCallback>(factories, "CInitDocumentManagerCallback");
    registerWithApp<CCryptedDiscInitDocumentManagerCallback>(
        factories, "CCryptedDiscInitDocumentManagerCallback");
    registerWithApp<CInitRestoreProjectCallback>(factories, "CInitRestoreProjectCallback");
    registerWithApp<CInitModifiedCopyCallback>(factories, "CInitModifiedCopyCallback");
    registerWithApp<CCachingModifiedCopyCallback>(factories, "CCachingModifiedCopyCallback");
    registerWithApp<CInsertNextDiscCallback>(factories, "CInsertNextDiscCallback");
    registerWithApp<CPrepareBackupProjectCallback>(factories, "CPrepareBackupProjectCallback");
    registerWithApp<CPrepareDiscBackupProjectCallback>(factories,
                                                       "CPrepareDiscBackupProjectCallback");
    registerWithApp<CPrepareDiscSpanningProjectCallback>(factories,
                                                         "CPrepareDiscSpanningProjectCallback");
    registerWithApp<CCryptedDiscInsertAndOptionsDlgCallback>(
        factories, "CCryptedDiscInsertAndOptionsDlgCallback");
    registerWithApp<CCryptedDiscPasswordDlgCallback>(factories, "CCryptedDiscPasswordDlgCallback");
    registerWithApp<CCreateVideoTSPageCallback>(factories, "CCreateVideoTSPageCallback");
    registerWithApp<CCreateBdmvPageCallback>(factories, "CCreateBdmvPageCallback");
    registerWithApp<CCreateDiscImagePageCallback>(factories, "CCreateDiscImagePageCallback");
}
