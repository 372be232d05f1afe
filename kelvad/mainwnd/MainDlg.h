#pragma once
// The one top-level window of the program: a resizable dialog run modally that hosts one task
// page at a time in its page area, with the title bar above and the four wizard buttons Help,
// Back, Next and Exit below. As host of the page flows it keeps the page list with one page
// callback per page, the current page, the history of the pages Next left and the rules by
// which the wizard buttons move between pages; any thread may ask it for a page change by
// posting its page message. It ends its modal loop with 1009 after Exit, 1010 after Back from
// the first page of a flow and wxID_OK after OK. It neither owns the pages nor the callbacks.
// GUI thread only, except PostPageMessage.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <wx/accel.h>
#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "kelvad/app/MainPageHost.h"
#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/controls/MasterBackground.h"
#include "kelvad/mainwnd/DriveEvents.h"
#include "kelvad/mainwnd/MainBackground.h"
#include "kelvad/mainwnd/PostShowWork.h"
#include "kelvad/mainwnd/WindowPlacement.h"
#include "kelvad/mainwnd/WizardShortcuts.h"
#include "vanto/core/Ptr.h"
#include "vanto/win32/StandbyBlocker.h"

class CKelvadApp;
class CMainCommands;
class CMainMenus;
class CMainPage;
class CPostShowWork;
class CSkinDownloadUpdateChecker;
class CTitlebar;
class CWindowMessageEvent;

// Control and command ids of the main window.
namespace mainwnd {
inline constexpr int kIdNext = 1008;
inline constexpr int kIdExit = 1009;
inline constexpr int kIdBack = 1010;
inline constexpr int kIdHelp = 1011;
inline constexpr int kIdPageArea = 1012;
inline constexpr int kIdTitlebar = 1268;
inline constexpr int kCmdBack = 32806;
inline constexpr int kCmdNext = 32807;
inline constexpr int kCmdHelp = 32808;
inline constexpr int kCmdExit = 32809;
// The page message: wParam & 7 is 0 show the page in lParam (forward when bit 3 is set),
// 1 Next, 2 Back, 4 Exit.
inline constexpr std::uint32_t kMsgShowPage = 1235;
// The post-show message, posted after each page change while the window is visible.
inline constexpr std::uint32_t kMsgPostShow = 1239;
// Posted to itself on restore and maximise; swallowed.
inline constexpr std::uint32_t kMsgSwallowed = 1264;
// The modal results.
inline constexpr int kResultExit = 1009;
inline constexpr int kResultBack = 1010;
}  // namespace mainwnd

class CMainDlg : public wxDialog, public IMainPageHost, public IMasterBackgroundProvider {
public:
    // The window is made at once (hidden); its initialisation runs when it is first shown.
    CMainDlg(CKelvadApp& app, wxWindow* parent = nullptr);
    ~CMainDlg() override;
    CMainDlg(const CMainDlg&) = delete;
    CMainDlg& operator=(const CMainDlg&) = delete;

    CKelvadApp& GetApp() const { return m_app; }

    // -- The page list and the history --
    int AddPage(IMainPage* page) override;
    void SetPageCallback(int index, IPageCallbackHandler* callback) override;
    IPageCallbackHandler* GetPageCallback(int index) override;
    int GetPageCallbackCount() const { return static_cast<int>(m_callbacks.size()); }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    // The page at index, null outside the list or for a page that is no CMainPage.
    CMainPage* GetPage(int index) const;
    void RemovePages(int first, int count);
    bool ClearPages() override;
    void ResetAllPages();
    void ClearHistory() override;
    void SetHistory(int count) override { SetLinearHistory(count); }
    void SetLinearHistory(int count);
    void PushHistory(int index) override;
    const std::vector<std::int32_t>& GetHistory() const { return m_history; }

    // -- Navigation --
    bool ShowPage(int index, bool forward) override;
    void GoNext();
    void GoBack();
    bool GoBackTo(int index);
    bool BackToPage(int index) override { return GoBackTo(index); }
    // The page Next would lead to, without moving; null when there is none.
    CMainPage* PeekNextPage();
    IMainPage* GetCurrentPage() override;
    CMainPage* GetCurrentMainPage() const;
    int GetCurrentPageIndex() const { return m_current; }
    // The page shown before the current one, -1 when fewer than two were shown.
    int GetPreviouslyShownPage() const;
    void OnBackButton();
    void OnExitButton();
    void OnHelpButton();
    void OnOK();
    // Queues the page message (any thread).
    void PostPageMessage(std::int32_t wParam, std::int32_t lParam) override;

    // -- Wizard buttons --
    void SetPageButtonText(int button, const wxString& text);
    void ResetPageButtonTexts();
    void UpdateButtons();
    // While one lives, UpdateButtons only notes that the buttons need it; the last one to end
    // updates them once. Several caption and state changes in a row thus lay the button bar
    // out once, not once per change.
    class CButtonUpdateBatch {
    public:
        explicit CButtonUpdateBatch(CMainDlg& window);
        ~CButtonUpdateBatch();
        CButtonUpdateBatch(const CButtonUpdateBatch&) = delete;
        CButtonUpdateBatch& operator=(const CButtonUpdateBatch&) = delete;

    private:
        CMainDlg& m_window;
    };
    void SetVisibleButtons(int mask);
    int GetVisibleButtons() const { return m_visibleButtons; }
    void SetButtonFlags(int mask, bool on);
    int GetButtonFlags() const { return m_pageHandledButtons; }
    void EnableButton(int button, bool enable);
    // The wizard button of a button bit (1 Exit, 2 Back, 4 Next, 8 Help), or null.
    wxWindow* GetWizardButton(int button) const;
    // The Alt+mnemonic and F1 shortcuts of the wizard buttons.
    const std::vector<SWizardShortcut>& GetAccelerators() const { return m_shortcuts; }
    // Edits the shortcut of a command (key -1 removes it); the next button update builds the
    // wizard buttons' shortcuts again.
    void SetAccelerator(int key, int flags, int command);
    // The keys of the module page that is current, ahead of the main window's own (empty: only
    // the main window's own).
    void SetModuleAccelerators(std::vector<wxAcceleratorEntry> entries);
    const std::vector<wxAcceleratorEntry>& GetModuleAccelerators() const {
        return m_moduleAccelerators;
    }
    static int GetFooterHeight() { return 20; }

    // -- Title, menus, state --
    void OnPageTitleChanged(CMainPage* page);
    void OnPageSubtitleChanged(CMainPage* page);
    void RefreshTitle() override;
    void EnableMenu(bool enable) override;
    void EnableFileMenu(bool enable) { m_menuEnabled = enable; }
    bool IsFileMenuEnabled() const { return m_menuEnabled; }
    bool IsEnabled() const override { return wxDialog::IsEnabled(); }
    // Set by the progress pages of long work: standby and the screen saver are held off.
    void SetStandbyBlocked(bool blocked);
    bool IsStandbyBlocked() const { return m_standbyBlocked; }
    void SetHelpTopic(const wxString& topic) { m_helpTopic = topic; }
    const wxString& GetHelpTopic() const { return m_helpTopic; }
    CTitlebar* GetTitlebar() const { return m_titlebar; }
    CAnchorLayout& GetLayout() { return m_layout; }
    bool IsInitialised() const { return m_initialised; }
    // True once when a page change waits for the window to be shown to post the post-show
    // message; the flag is cleared.
    bool TakePostShowPending() { return std::exchange(m_postShowPending, false); }
    // The message an editor module's dialog shows through the main window: the text and caption
    // with the exclamation icon; the button pressed.
    int ShowModuleMessage(const wxString& text, const wxString& caption);
    // The medium kinds CD, DVD and Blu-ray Disc joined with "/".
    wxString GetMediumTypesText() const;

    // -- Master backgrounds --
    // Kind 1 is the main window's own; other kinds come from the provider (the start page).
    vanto::P<IMasterBackground> getMasterBackground(std::int32_t kind) override;
    // The page that provides the other kinds (a page that is no provider, or null, unsets it).
    void SetMasterBackgroundProvider(IMainPage* page) override;
    // The main window's paint hands its composed background over here (null drops it).
    void SetOwnMasterBackground(vanto::P<IMasterBackground> background) {
        m_ownBackground = std::move(background);
        m_ownBackgroundBitmap = wxBitmap();
    }

    // -- Autosave timer --
    void StartAutoSaveTimer(std::int32_t minutes) override;
    void KillAutoSaveTimer() override;
    bool IsAutoSaveTimerRunning() const override { return m_autoSaveTimer.IsRunning(); }
    int GetAutoSaveTimerId() const override;

    // -- Start-up, window state and shutdown (MainDlgStartup.cpp) --
    // The facts of the start that the application stores before the window runs.
    void SetStartFacts(const SStartFacts& facts) { m_startFacts = facts; }
    const SStartFacts& GetStartFacts() const { return m_startFacts; }
    // The minimum and default sizes the initialisation took from the monitor.
    const SMainWindowSizes& GetWindowSizes() const { return m_sizes; }
    void RestoreWindowPlacement();
    void SaveWindowPlacement();
    // The modal loop ends: the placement is saved while the window still shows its state.
    void EndModal(int result) override;
    bool Destroy() override;

    // -- Post-show work and the autosave timer (MainDlgPostShow.cpp) --
    virtual void OfferAutosaveRestore();
    void StartAutosaveTimer();
    void StopAutosaveTimer();
    void RestartAutosaveTimer();
    // The number of notices the burger button shows, from the builder of the burger menu.
    void SetNoticeCounter(std::function<int()> counter) { m_noticeCounter = std::move(counter); }
    // What command 1275 (a task-menu click) does: the open burger menu goes.
    void SetMenuCloser(std::function<void()> closer) { m_closeMenus = std::move(closer); }
    // What the title bar's menu button does: the burger menu opens.
    void SetMenuOpener(std::function<void()> opener) { m_openMenu = std::move(opener); }
    // What gives every main window its burger menu (its opener and closer), called in each
    // window's initialisation once its menus are filled. The program installs it once.
    using MenuInstaller = std::function<void(CMainDlg&)>;
    static void SetMenuInstaller(MenuInstaller installer);

    // -- Commands (MainDlgCommands.cpp) --
    void ShowAboutBox();

    // -- System messages (MainDlgMessages.cpp) --
    void AddDriveEventListener(IDriveEventListener* listener);
    void RemoveDriveEventListener(IDriveEventListener* listener);
    // The volume events that reach the listeners.
    CDriveEventSource& GetDriveEvents() { return *m_driveEvents; }

protected:
    // A module page's events reach its panel first (the embedded wx application's forwarding).
    bool TryBefore(wxEvent& event) override;

private:
    class CPostShowBridge;
    class CCommandBridge;
    // The table of the module keys and the wizard buttons' shortcuts.
    void ApplyAccelerators();
    // Start-up, window state and shutdown (MainDlgStartup.cpp).
    void BindStartupEvents();
    void InitStartup();
    void ApplyWindowSizes();
    // The wizard buttons take the current skin's look.
    void SkinWizardButtons();
    void KeepNormalRect();
    void OnShowWindow(wxShowEvent& event);
    void OnMoveWindow(wxMoveEvent& event);
    void OnSizeWindow(wxSizeEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnPaintWindow(wxPaintEvent& event);
    // Post-show (MainDlgPostShow.cpp).
    void BindPostShowEvents();
    void OnPostShow();
    void UpdateNoticeCount();
    // The burger menu (MainDlgBurger.cpp).
    void InstallBurgerMenu();
    void OnTitlebarMenu(wxCommandEvent& event);
    void ReleaseBurgerMenu();
    // Commands (MainDlgCommands.cpp): every command event takes the main window's command path.
    void OnMainCommand(wxCommandEvent& event);
    // System messages (MainDlgMessages.cpp).
    void BindSystemEvents();

    // The window's initialisation, when it is first shown (MainDlgInit.cpp).
    void OnInitDialog(wxInitDialogEvent& event);
    void CreateControls();
    void TakeButtonPlaces();
    void MakeRoomForTitlebar();
    void AttachLayout();

    void PreparePage(int index);
    void PlacePage(CMainPage& page);
    void RefreshPageFrame();
    void ShowTitlebar(bool show);
    wxString WindowCaption() const;
    void FitButton(wxWindow& button, int layoutId, bool rightAligned);
    void BuildShortcuts();
    int NextIndex(bool peek);
    void OnWindowMessage(CWindowMessageEvent& event);
    // The wizard buttons' commands; false for any other id.
    bool RouteWizardCommand(int id);
    // Ends the modal loop with the result (a window not run modally keeps it as its return
    // code).
    void EndWith(int result);
    bool IsIndex(int index) const { return index >= 0 && index < GetPageCount(); }

    // The questions to a page's callback (MainDlgCallbacks.cpp); a page without callback
    // answers as the default callback does, except the title-bar mode (2).
    bool CallbackEnter(int index, bool forward);
    bool CallbackCanLeave(int index, bool forward);
    void CallbackLeft(int left, bool forward);
    int CallbackNext(bool peek);
    int CallbackPrevious();
    bool CallbackCanGoNext();
    bool CallbackCanGoBack();
    int CallbackTitlebarMode();

    CKelvadApp& m_app;
    CTitlebar* m_titlebar = nullptr;
    wxWindow* m_pageArea = nullptr;
    wxWindow* m_help = nullptr;
    wxWindow* m_next = nullptr;
    wxWindow* m_exit = nullptr;
    wxWindow* m_back = nullptr;
    bool m_menuEnabled = true;
    bool m_standbyBlocked = false;
    int m_current = -1;
    int m_pending = -1;
    bool m_clearing = false;
    bool m_initialising = false;
    bool m_initialised = false;
    std::vector<IMainPage*> m_pages;
    std::vector<IPageCallbackHandler*> m_callbacks;
    std::vector<std::int32_t> m_history;
    wxString m_helpTopic;
    int m_visibleButtons = 0;
    int m_pageHandledButtons = 0;
    bool m_postShowPending = false;
    // Open button update batches, and whether an update was asked for inside them.
    int m_buttonBatches = 0;
    bool m_buttonUpdateDue = false;
    std::vector<SWizardShortcut> m_shortcuts;
    std::vector<wxAcceleratorEntry> m_moduleAccelerators;
    CAnchorLayout m_layout;
    // Exit, Next, Back, Help.
    std::array<SEdges, 4> m_buttonPlaces{};
    std::array<int, 4> m_buttonLayoutIds{-1, -1, -1, -1};
    int m_titlebarHeight = 0;
    bool m_buttonBusy = false;
    vanto::P<IMasterBackground> m_ownBackground;
    // The last composed background as drawn, with what it was composed for: a paint with the
    // same size and state draws it again (while adding, the page repaints parts of the window
    // several times a second).
    wxBitmap m_ownBackgroundBitmap;
    wxSize m_ownBackgroundSize;
    SMainBackgroundState m_ownBackgroundState;
    IMasterBackgroundProvider* m_provider = nullptr;
    std::vector<int> m_shownPages;
    wxTimer m_autoSaveTimer;
    // Start-up, post-show, commands and system messages.
    SStartFacts m_startFacts;
    SMainWindowSizes m_sizes;
    // The window's place and size when neither maximised nor minimised.
    wxRect m_normalRect;
    bool m_placementSaved = false;
    bool m_modalEnded = false;
    bool m_destroyCalled = false;
    SFooterImages m_footerImages;
    std::unique_ptr<CSkinDownloadUpdateChecker> m_skinUpdateChecker;
    std::unique_ptr<CPostShowBridge> m_postShowBridge;
    std::unique_ptr<CPostShowWork> m_postShow;
    std::unique_ptr<CCommandBridge> m_commandBridge;
    std::unique_ptr<CMainCommands> m_commands;
    std::unique_ptr<CMainMenus> m_menus;
    std::function<int()> m_noticeCounter;
    std::function<void()> m_closeMenus;
    std::function<void()> m_openMenu;
    CDriveEventListeners m_driveListeners;
    vanto::P<CDriveEventSource> m_driveEvents;
    vanto::win32::CStandbyBlocker m_standbyBlocker{"tarnwellapp", "Writing a disc"};
};
