/*
 * Splits on the direction in which a page is left; going forward without a source drive does
 * nothing.
 */
#include "kelvad/status/SourceDrive.h"

#include "kelvad/app/KelvadApp.h"
#include "vorx/Drive.h"

void releaseSourceDrive(CKelvadApp& app, bool forward) {
    if (!forward) {
        app.ResetDriveState();
        return;
    }
    if (vorx::IDrive* const source = app.GetMediumInfoProvider()) {
        source->Unlock();
        source->OpenTray();
    }
}
