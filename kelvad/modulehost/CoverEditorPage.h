#pragma once
// The cover editor's wizard inside the main window. CCoverEditorPage is the one main-window
// page that lends its window to the wizard (ced::IParentFrame): it shows the wizard's titles,
// drives the wizard buttons and hands Help and menu commands to the editor.
// CCoverEditorPageCallback keeps the main window's page list in step with the wizard's steps:
// the page stands in the list once for every step reached, step s at the list index of step 0
// plus s, so that Back, Next and the history of the main window walk through the wizard. The
// callback makes the page and owns it; the cover editor's manager owns the callback. GUI
// thread only.

#include <memory>

#include "ced/ParentApplication.h"
#include "kelvad/mainwnd/DefaultPageCallback.h"
#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/mainwnd/ProjectPageCallbacks.h"

class CCoverEditorManager;
class CCoverEditorPageCallback;
class CKelvadApp;
namespace ced {
class IEmbeddedWizard;
}

class CCoverEditorPage : public CMainPage, public ced::IParentFrame {
public:
    CCoverEditorPage(CCoverEditorPageCallback& callback, CCoverEditorManager& manager);

    // Makes the window; an attached wizard is shown in it at once.
    bool CreatePage(wxWindow* parent) override;
    // The page handles Help itself (button flag 8) while it is current.
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    bool CanGoNext() override;
    // The wizard's permission to discard the project.
    bool CanExit() override;
    void OnHelpPressed() override;
    // The editor's menu commands.
    bool OnMainCommand(int command) override;

    // The wizard to show (none: nothing); it is attached as soon as the window exists.
    void attachWizard(ced::IEmbeddedWizard* wizard);
    // Exit and Back always, Next while the wizard has a further step; Back enabled above the
    // main window's first page.
    void refreshButtons();

    // -- ced::IParentFrame --
    wxWindow* getWindowHandle() override { return this; }
    void setTitle(const std::u16string&) override {}
    void setPageTitle(const std::u16string& text) override;
    void setPageDescription(const std::u16string& text) override;
    // The wizard's step changed: the buttons, then the main window follows the step.
    void updateButtons() override;
    // Posts the New Project command to the main window.
    void close() override;

private:
    CCoverEditorPageCallback& m_callback;
    CCoverEditorManager& m_manager;
    ced::IEmbeddedWizard* m_wizard = nullptr;
};

class CCoverEditorPageCallback : public CDefaultPageCallback {
public:
    CCoverEditorPageCallback(CKelvadApp& app, CCoverEditorManager& manager);
    ~CCoverEditorPageCallback() override;

    // The first entry after a start opens the requested cover project or starts a new one.
    bool OnEnterPage(CMainDlg& main, bool forward) override;
    // Forward: the wizard's next step (its answer); back above the first step: the wizard's
    // step before; back from the first: the permission to discard the project.
    bool CanLeavePage(CMainDlg& main, bool forward) override;
    // Back from the first step onto the start page: a new project.
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;
    // The next and previous list entries (a further entry is added for Next).
    int GetNextPageIndex(CMainDlg& main, bool peek) override;
    int GetPreviousPageIndex(CMainDlg& main) override;
    // 0 on the first two steps, 2 on the last two, 1 between.
    int GetTitlebarMode(CMainDlg& main) override;

    // At a project start: the page appended once; answers its index (the first step's).
    int start(CMainDlg& main);
    void setWizard(ced::IEmbeddedWizard* wizard);
    // Unless the callback moves things itself: entries up to the wizard's step, then the main
    // window shows the step's entry (not while it shows its first page) with the history of
    // every entry before it.
    void synchronise(CMainDlg& main);
    // Appends the page while the entries do not reach the wizard's step.
    void ensureEntries(CMainDlg& main);

    CCoverEditorPage* page() const { return m_page.get(); }
    int firstIndex() const { return m_firstIndex; }
    int lastIndex() const { return m_lastIndex; }

private:
    void addPageOnce(CMainDlg& main);
    int wizardStep() const;

    CKelvadApp& m_app;
    CCoverEditorManager& m_manager;
    CInitDocumentManagerCallback m_startCallback;
    ced::IEmbeddedWizard* m_wizard = nullptr;
    std::unique_ptr<CCoverEditorPage> m_page;
    int m_lastIndex = -1;
    int m_firstIndex = -1;
    bool m_busy = false;
    // The first entry after a start has opened or started the project.
    bool m_started = false;
};
