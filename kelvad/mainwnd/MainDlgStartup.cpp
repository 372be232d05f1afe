// The main window's start-up, window state and shutdown: the services its initialisation
// starts, its sizes on the monitor, the placement kept in the settings, its painting with the
// footer pictures, and closing through the Exit logic.
#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/MasterBackground.h"
#include "kelvad/controls/PaintedButtonCtrl.h"
#include "kelvad/controls/PaintedSkinReader.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/controls/Titlebar.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/skinupdate/SkinDownloadUpdateChecker.h"
#include "kelvad/taskmenu/MainMenus.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/taskmenu/TaskMenuHost.h"
#include "kelvad/util/ImageConversion.h"
#include "vanto/core/Exception.h"
#include "vanto/core/SystemInformation.h"

namespace {

constexpr char16_t kGeneral[] = u"General";
// The control skin's colour of dialog backgrounds.
constexpr int kFormBackgroundColour = 2;

std::uint32_t buttonFaceColour() {
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return face.Red() | face.Green() << 8 | face.Blue() << 16;
}

}  // namespace

void CMainDlg::BindStartupEvents() {
    m_driveEvents = vanto::newObject<CDriveEventSource>(m_driveListeners);
    m_footerImages = loadFooterImages(m_app.GetSkinImagesFolder().toStdU16String(),
                                      m_app.GetDefaultSkinImagesFolder().toStdU16String());
    Bind(wxEVT_SHOW, &CMainDlg::OnShowWindow, this);
    Bind(wxEVT_MOVE, &CMainDlg::OnMoveWindow, this);
    Bind(wxEVT_SIZE, &CMainDlg::OnSizeWindow, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainDlg::OnCloseWindow, this);
    Bind(wxEVT_PAINT, &CMainDlg::OnPaintWindow, this);
    // The paint covers the whole client area.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    BindSystemEvents();
    BindPostShowEvents();
}

void CMainDlg::InitStartup() {
    // The content of the task menus and of the burger menu, before any page makes its menu.
    if (ITaskMenuHost* const host = getTaskMenuHost(); host != nullptr && !getMainMenus()) {
        m_menus = std::make_unique<CMainMenus>(*host);
        m_menus->FillMainMenus();
        setMainMenus(m_menus.get());
    }
    if (!m_noticeCounter) {
        // The badge counts the notices of the installed burger menu.
        m_noticeCounter = [] {
            const CMainMenus* const menus = getMainMenus();
            return menus != nullptr && menus->GetBurgerMenu()
                       ? menus->GetBurgerMenu()->CountNoticeItems()
                       : 0;
        };
    }
    InstallBurgerMenu();
    // The project the command line or a project command asks for (else the start page) builds
    // its flow now, unless one was built before the window opened; the flow's first page shows
    // at the end of the initialisation.
    if (GetPageCount() == 0) {
        m_app.StartRequestedProject();
    }
    m_app.CreateInetHelper(this);
    m_skinUpdateChecker = std::make_unique<CSkinDownloadUpdateChecker>();
    m_skinUpdateChecker->Start();
    m_driveEvents->Start();
}

void CMainDlg::ApplyWindowSizes() {
    const wxPoint corner = GetPosition();
    m_sizes = mainWindowSizesAt(corner.x, corner.y);
    m_startFacts.smallScreen = m_sizes.smallScreen;
}

void CMainDlg::RestoreWindowPlacement() {
    SetMinSize(wxSize(m_sizes.minWidth, m_sizes.minHeight));
    SStoredPlacement stored;
    stored.showCommand = m_app.GetProfileInt(kGeneral, u"MainWindowShowCmd", kShowNormal);
    stored.width = m_app.GetProfileInt(kGeneral, u"MainWindowPosWidth", -1);
    stored.height = m_app.GetProfileInt(kGeneral, u"MainWindowPosHeight", -1);
    stored.x = m_app.GetProfileInt(kGeneral, u"MainWindowPosX", -1);
    stored.y = m_app.GetProfileInt(kGeneral, u"MainWindowPosY", -1);
    const wxPoint corner = GetPosition();
    const SWindowPlacement placement =
        restoredPlacement(stored, m_sizes, systemMonitorRects(), corner.x, corner.y);
    m_normalRect = wxRect(placement.x, placement.y, placement.width, placement.height);
    SetSize(m_normalRect);
    if (placement.showCommand == kShowMaximized) {
        Maximize(true);
    }
}

void CMainDlg::SkinWizardButtons() {
    TiXmlDocument skin;
    if (!loadCurrentSkinDocument(skin) || skin.RootElement() == nullptr) {
        // Unskinned, the buttons still work.
        return;
    }
    const std::pair<wxWindow*, const char*> buttons[] = {{m_help, "paintedbuttons"},
                                                         {m_next, "highlightedpaintedbuttons"},
                                                         {m_exit, "paintedbuttons"},
                                                         {m_back, "paintedbuttons"}};
    for (const auto& [button, section] : buttons) {
        if (auto* const painted = dynamic_cast<CPaintedButtonCtrl*>(button)) {
            painted->ApplySkin(true, &skin, section, true);
        }
    }
}

void CMainDlg::SaveWindowPlacement() {
    if (m_placementSaved || !m_initialised) {
        return;
    }
    m_placementSaved = true;
    SWindowPlacement placement;
    placement.showCommand =
        IsIconized() ? kShowMinimized : (IsMaximized() ? kShowMaximized : kShowNormal);
    placement.x = m_normalRect.x;
    placement.y = m_normalRect.y;
    placement.width = m_normalRect.width;
    placement.height = m_normalRect.height;
    const SStoredPlacement stored = storedPlacement(placement);
    m_app.WriteProfileInt(kGeneral, u"MainWindowShowCmd", stored.showCommand);
    m_app.WriteProfileInt(kGeneral, u"MainWindowPosWidth", stored.width);
    m_app.WriteProfileInt(kGeneral, u"MainWindowPosHeight", stored.height);
    m_app.WriteProfileInt(kGeneral, u"MainWindowPosX", stored.x);
    m_app.WriteProfileInt(kGeneral, u"MainWindowPosY", stored.y);
}

void CMainDlg::EndModal(int result) {
    // The placement is read while the window still shows in its state.
    m_modalEnded = true;
    StopAutosaveTimer();
    SaveWindowPlacement();
    wxDialog::EndModal(result);
}

bool CMainDlg::Destroy() {
    m_destroyCalled = true;
    ReleaseBurgerMenu();
    if (m_menus && getMainMenus() == m_menus.get()) {
        setMainMenus(nullptr);
    }
    StopAutosaveTimer();
    SaveWindowPlacement();
    if (m_skinUpdateChecker) {
        m_skinUpdateChecker->Stop();
    }
    m_driveEvents->Stop();
    return wxDialog::Destroy();
}

void CMainDlg::OnShowWindow(wxShowEvent& event) {
    event.Skip();
    if (event.IsShown() && TakePostShowPending()) {
        postWindowMessage({this, mainwnd::kMsgPostShow}, 0, 0);
    }
}

void CMainDlg::OnMoveWindow(wxMoveEvent& event) {
    event.Skip();
    KeepNormalRect();
    if (CMainPage* const page = GetCurrentMainPage()) {
        page->OnMainWindowMoved();
        if (m_titlebar) {
            m_titlebar->Refresh(true);
        }
    }
}

void CMainDlg::OnSizeWindow(wxSizeEvent& event) {
    event.Skip();
    KeepNormalRect();
    m_ownBackground = nullptr;
    Refresh(false);
}

void CMainDlg::KeepNormalRect() {
    if (m_initialised && IsShown() && !IsMaximized() && !IsIconized()) {
        m_normalRect = GetRect();
    }
}

void CMainDlg::OnCloseWindow(wxCloseEvent& event) {
    // The close box and Alt+F4 end the program only as the Exit button does; a window without
    // a page has nothing that could refuse.
    m_modalEnded = false;
    if (GetCurrentPageIndex() < 0) {
        EndWith(mainwnd::kResultExit);
        m_modalEnded = true;
    } else {
        OnExitButton();
    }
    if (!m_modalEnded && event.CanVeto()) {
        event.Veto();
    }
}

void CMainDlg::OnPaintWindow(wxPaintEvent&) {
    wxPaintDC dc(this);
    SMainBackgroundState state;
    state.colour = buttonFaceColour();
    if (const std::optional<std::uint32_t> skin =
            skinlookup::controlSkinColour(kFormBackgroundColour)) {
        state.colour = *skin;
    }
    state.currentIndex = GetCurrentPageIndex();
    if (CMainPage* const first = GetPage(0);
        first != nullptr && state.currentIndex >= 0 && first->GetHandle() != nullptr) {
        // The footer fills what the first page leaves free below it: the start page takes
        // the whole area from the top, a page of a flow started directly begins below the
        // title bar.
        state.pageBottom = first->GetPosition().y + first->GetClientSize().y;
    }
    try {
        state.dpi = vanto::getSystemInformation()->getMonitorDpi(0);
    } catch (const vanto::CException&) {
    }
    const wxSize client = GetClientSize();
    if (m_ownBackground && m_ownBackgroundBitmap.IsOk() && m_ownBackgroundSize == client &&
        m_ownBackgroundState == state) {
        dc.DrawBitmap(m_ownBackgroundBitmap, 0, 0);
        return;
    }
    const vanto::P<vanto::gui::IImage> picture =
        composeMainBackground(m_footerImages, {client.x, client.y}, state);
    if (!picture) {
        m_ownBackgroundBitmap = wxBitmap();
        return;
    }
    m_ownBackground = vanto::newObject<CMasterBackground>(picture, this);
    m_ownBackgroundBitmap = wxBitmap(toWxImage(*picture));
    m_ownBackgroundSize = client;
    m_ownBackgroundState = state;
    dc.DrawBitmap(m_ownBackgroundBitmap, 0, 0);
}
