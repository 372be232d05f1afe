#pragma once
// The base class of every task page that the main window shows: the start page, the option,
// compilation, write and status pages and the hosts of the editor modules. A page is a child
// panel of the main window made from a template of dialog-unit rectangles; once made it lives
// until the program ends and is shown and hidden by the main window. The base gives every page
// the questions the main window and the page callbacks ask while navigating, the captions of
// the four wizard buttons with their localised defaults, a background composed once from the
// skin pictures and kept until the page is resized, an anchor layout of its own controls and
// the main window's keyboard shortcuts. Enter and Escape never end a page. GUI thread only.

#include <array>
#include <cstdint>

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "kelvad/app/MainPageHost.h"
#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/mainwnd/PageBackground.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/Image.h"

class CMainDlg;

// The wizard buttons, one bit each; the same values index the caption table and the main
// window's button masks.
namespace wizard {
inline constexpr int kExit = 1;
inline constexpr int kBack = 2;
inline constexpr int kNext = 4;
inline constexpr int kHelp = 8;
}  // namespace wizard

// What a page's background-erase answered: the default erase ran, the page reported it erased
// without drawing (the start page), or nothing was erased.
enum class EPageErase { erased, reportedErased, notErased };

class CMainPage : public wxPanel, public IMainPage {
    wxDECLARE_DYNAMIC_CLASS(CMainPage);

public:
    // templateSize: the page's design size in dialog units.
    explicit CMainPage(wxSize templateSize = wxSize(467, 232));
    ~CMainPage() override;
    CMainPage(const CMainPage&) = delete;
    CMainPage& operator=(const CMainPage&) = delete;

    // The application's questions: they are the page's CanDiscardProject, CanSaveProject and
    // CommitToProject.
    bool MayDiscard() final { return CanDiscardProject(); }
    bool MaySave() final { return CanSaveProject(); }
    void BeforeSave() final { CommitToProject(); }

    // Makes the page's window (hidden) under the parent; false when it is not made. Every
    // concrete page makes its window with Create and answers true.
    virtual bool CreatePage(wxWindow* parent);
    virtual bool InitPage();
    virtual bool IsPageInitialised() const { return m_initialised != 0; }
    virtual void ResetPage() { m_initialised = 0; }
    // Refreshes the wizard captions; false makes the main window pass over the page.
    virtual bool OnActivatePage(bool forward);
    virtual bool CanLeavePage(bool forward) { return true; }
    // The last check before the page is left; false keeps it.
    virtual bool OnLeavePage(bool forward) { return true; }
    virtual void OnPageShown() {}
    virtual void OnNewProject() {}
    virtual void OnProjectLoaded() {}
    virtual void CommitToProject() {}
    virtual void OnMainWindowMoved() {}
    virtual void OnMainMenuPopup() {}
    virtual int GetDefaultNextPage(bool peek) { return m_defaultNextPage; }
    virtual int GetDefaultPreviousPage() { return m_defaultPreviousPage; }
    virtual bool CanGoNext() { return true; }
    virtual bool CanGoBack() { return true; }
    virtual bool CanSaveProject() { return true; }
    virtual bool CanDiscardProject() { return true; }
    virtual bool CanExit() { return true; }
    // The wizard presses the page handles itself (the main window's page-handled buttons).
    virtual void OnBackPressed() {}
    virtual void OnNextPressed() {}
    virtual void OnHelpPressed() {}
    virtual void OnExitPressed() {}
    virtual void SetDefaultNextPage(int index);
    virtual void SetDefaultPreviousPage(int index);
    // A page may name the Next button of the page before it; false leaves the caption alone.
    virtual bool GetNextButtonCaption(wxString& caption, int flag) { return false; }
    virtual void SetButtonText(int button, const wxString& text);
    virtual wxString GetButtonText(int button, int flag);
    // A command of the main window offered to the page first; true when handled.
    virtual bool OnMainCommand(int command) { return false; }
    virtual int GetAnchorFlags() const { return m_anchorFlags; }
    virtual bool HasTitlebar() const { return m_hasTitlebar; }
    virtual wxString GetPageTitle() const { return m_title; }
    virtual wxString GetPageSubtitle() const { return m_subtitle; }
    virtual void SetPageTitle(const wxString& title);
    virtual void SetPageSubtitle(const wxString& subtitle);
    virtual void MarkCreatedByHost() { m_createdByHost = true; }
    virtual bool IsCreatedByHost() const { return m_createdByHost; }
    // True when the page covers the main window's whole client area.
    virtual bool WantsFullArea() const { return false; }
    // Called by the page's paint right after the background was composed.
    virtual void OnBackgroundComposed() {}
    // The window that hosts the page's task menu; null for pages without one.
    virtual wxWindow* GetMenuHostWindow() { return nullptr; }
    // Releases the cached pictures and loads the page's skin pictures (colour and skin changes).
    virtual void LoadSkinImages() {}

    // Releases the composed background and the background, cover, top-right, left-strip and
    // bottom-right pictures; the fitted corner picture stays.
    void ReleaseCachedImages();
    // Asks whether the unsaved changes may go; yes clears the project's modified flag.
    bool ConfirmDiscardChanges();

    // The main window that hosts the page (the page's top-level window), or null.
    CMainDlg* GetHost() const;
    CAnchorLayout& GetLayout() { return m_layout; }
    const vanto::P<vanto::gui::IImage>& GetComposedBackground() const { return m_composed; }
    // Composes the background now when none is cached (what the paint does first).
    void ComposeBackground();
    // What the background-erase does (see EPageErase).
    EPageErase EraseBackground(wxDC& dc);

protected:
    // Makes the page's window hidden under the parent at its template size, then runs
    // OnInitDialog; false when the window could not be made.
    bool Create(wxWindow* parent);
    // Gives the page and its children the default GUI font and attaches the layout. Pages make
    // their controls before calling it and add them to the layout afterwards.
    virtual void OnInitDialog();
    // A template rectangle in dialog units, in pixels.
    wxRect DialogRect(int x, int y, int width, int height) const;

    SPageImages& Images() { return m_images; }
    void SetAnchorFlags(int flags) { m_anchorFlags = flags; }
    void SetHasTitlebar(bool has) { m_hasTitlebar = has; }
    void SetEraseBackground(bool erase) { m_eraseBackground = erase; }
    void SetBackgroundPositionCopy(int position) { m_backgroundPosition = position; }
    int GetBackgroundPositionCopy() const { return m_backgroundPosition; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void RefreshButtons();
    void DropComposedBackground();
    SBackgroundSkin CurrentSkin() const;

    int m_defaultNextPage = -1;
    int m_defaultPreviousPage = -1;
    SPageImages m_images;
    int m_backgroundPosition = 0;
    bool m_eraseBackground = true;
    vanto::P<vanto::gui::IImage> m_composed;
    // The composed background as the window draws it.
    wxBitmap m_composedBitmap;
    std::array<wxString, 17> m_captions;
    CAnchorLayout m_layout;
    int m_anchorFlags = 0xF;
    bool m_hasTitlebar = true;
    int m_initialised = 0;
    bool m_createdByHost = false;
    wxString m_title;
    wxString m_subtitle;
    const wxSize m_templateSize;
};
