// The main window's share of the system's messages: volumes and media coming and going for the
// pages that wait for one, standby and the screen saver held off while a disc is written, the
// page's hook when a menu opens.
#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/MainPage.h"

void CMainDlg::BindSystemEvents() {
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        event.Skip();
        if (CMainPage* const page = GetCurrentMainPage()) {
            page->OnMainMenuPopup();
        }
    });
    // The idle time of the modal loop reaches the application object itself: wx hands every
    // loop's idle time to the application, so the window has nothing to pass on.
    // A change of the system colours reaches the pages (they reload their skin pictures) through
    // the toolkit, which hands it on to every child window.
}

void CMainDlg::AddDriveEventListener(IDriveEventListener* listener) {
    m_driveListeners.Add(listener);
}

void CMainDlg::RemoveDriveEventListener(IDriveEventListener* listener) {
    m_driveListeners.Remove(listener);
}

void CMainDlg::SetStandbyBlocked(bool blocked) {
    m_standbyBlocked = blocked;
    m_standbyBlocker.setBlocked(blocked);
}
