// tarnwellapp: the suite's program. The application object does the whole run; main only hands
// it the command line, with the support windows, the page callbacks, the main window, the start
// pages, the task managers, the task pages, the data-disc pages and managers, the status pages,
// the audio-CD and video-CD pages, the backup's, the encrypted disc's and the mobile-device
// backup's pages, the source check of opened projects and the online portals installed, and returns
// its exit status.
#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/SupportWindows.h"
#include "kelvad/audiocd/pages/AudioCdPages.h"
#include "kelvad/audiopages/AudioPages.h"
#include "kelvad/backup/crypted/CryptedPages.h"
#include "kelvad/backup/mobile/MobileBackupPages.h"
#include "kelvad/backup/pages/BackupPages.h"
#include "kelvad/backup/restore/RestorePages.h"
#include "kelvad/bdmv/BdmvManager.h"
#include "kelvad/carwizard/CarwizardPages.h"
#include "kelvad/datadisc/CheckNodeSourceCallback.h"
#include "kelvad/datadisc/DataDiscManagers.h"
#include "kelvad/datadisc/DataDiscPages.h"
#include "kelvad/mainwnd/MainWindowFactory.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/modulehost/ModuleHosts.h"
#include "kelvad/rip/PortalProviders.h"
#include "kelvad/rip/pages/RipPages.h"
#include "kelvad/startpage/StartPages.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/taskpages/IncompatibleDrives.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/videocd/VideoCdPages.h"

int main(int argc, char** argv) {
    auto app = std::make_unique<CKelvadApp>();
    InstallSupportWindows(*app);
    InstallPageCallbacks(app->GetPageFactories());
    InstallMainWindow(*app);
    InstallStartPages(*app);
    InstallTaskManagers(*app);
    InstallBdmvManager(*app);
    InstallTaskPages(*app);
    InstallDataDiscPages(*app);
    InstallDataDiscManagers(*app);
    InstallStatusPages(*app);
    InstallAudioPages(*app);
    InstallAudioCdPages(*app);
    InstallRipPages(*app);
    InstallBackupPages(*app);
    InstallCryptedPages(*app);
    InstallRestorePages(*app);
    InstallMobileBackupPages(*app);
    InstallModuleHosts(*app);
    InstallCarwizardPages(*app);
    InstallVideoCdPages(*app);
    InstallNodeSourceCheck(*app);
    InstallIncompatibleDriveWarning();
    InstallPortalProviders();
    return CKelvadStarter::Main(std::move(app), argc, argv);
}
