// The main window's post-show message: the work after each page change once the window shows,
// and once per run the start-up checks, warnings and the autosave offer; the autosave timer.
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/Titlebar.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/AutosaveOffer.h"
#include "kelvad/mainwnd/MainDlgBridges.h"
#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/mainwnd/PostShowWork.h"

void CMainDlg::BindPostShowEvents() {
    m_postShowBridge = std::make_unique<CPostShowBridge>(*this);
    Bind(EVT_WINDOW_MESSAGE, [this](CWindowMessageEvent& event) {
        if (event.getMessage() != mainwnd::kMsgPostShow) {
            event.Skip();
            return;
        }
        OnPostShow();
    });
}

void CMainDlg::OnPostShow() {
    // A message that arrives after the window was told to go finds no pages to tell.
    if (m_destroyCalled || IsBeingDeleted()) {
        return;
    }
    if (!m_postShow) {
        m_postShow = std::make_unique<CPostShowWork>(m_app, *m_postShowBridge, m_startFacts);
    }
    m_postShow->Run();
}

void CMainDlg::OfferAutosaveRestore() {
    offerAutosaveRestore(m_app);
}

void CMainDlg::UpdateNoticeCount() {
    if (m_titlebar && m_noticeCounter) {
        m_titlebar->SetNotificationCount(m_noticeCounter());
    }
}

void CMainDlg::StartAutosaveTimer() {
    if (m_app.IsAutoSaveEnabled() && !IsAutoSaveTimerRunning()) {
        StartAutoSaveTimer(m_app.GetAutoSaveInterval());
    }
}

void CMainDlg::StopAutosaveTimer() {
    KillAutoSaveTimer();
}

void CMainDlg::RestartAutosaveTimer() {
    StopAutosaveTimer();
    StartAutosaveTimer();
}
