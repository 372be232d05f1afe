/*
 * Gives the application a function that builds its main window on request, passes it the drive and
 * driver figures gathered during the start, and returns the same object as both window and page
 * host.
 */
#include "kelvad/mainwnd/MainWindowFactory.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/MainDlg.h"

void InstallMainWindow(CKelvadApp& app) {
    app.SetMainWindowFactory([](CKelvadApp& owner) {
        auto* const window = new CMainDlg(owner);
        SStartFacts facts;
        facts.driveDetectionMs = owner.GetDriveDetectionMs();
        facts.driveEnumerationResult = owner.GetDriveEnumerationResult();
        facts.driverDatabaseEntries = owner.GetDriverDatabaseEntries();
        window->SetStartFacts(facts);
        SMainWindow made;
        made.window = window;
        made.pageHost = window;
        return made;
    });
}
