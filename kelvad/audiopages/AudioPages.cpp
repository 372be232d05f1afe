#include "kelvad/audiopages/AudioPages.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"

void InstallAudioPages(CKelvadApp& app) {
    CPageFactoryRegistry& pages = app.GetPageFactories();
    // Each page registers its factory here.
    static_cast<void>(pages);
}
