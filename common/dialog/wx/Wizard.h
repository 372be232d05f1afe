#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/wizard.h>

class wxButton;
class wxStaticBitmap;
class wxBoxSizer;
class wxSizer;

namespace common::dialog::wx {

class CWizardPageBase;

// The wizard of the wx modules: a bitmap column, the page area, a line and a button row with
// Back/Next, an optional Help button, an optional separate Finish button (extra style
// kWizardExFinishButton) and Cancel; pages are chained by their previous/next links and the
// wizard sends the toolkit's page-changing, page-changed, cancel, finished and help events,
// which reach the wizard's parent too. Beyond the toolkit's wizard it has button texts the
// owner can change, a "*" title mark that follows the modified flag with veto hooks for cancel
// and finish (canCancel, canFinish), locks for Back, Next and Cancel, and per-page hooks for
// entering and leaving pages, an initial focus control and a completeness test.
//
// Made empty and then Create'd; a top-level window owned by wx. It does not own the pages (its
// children, destroyed with it) nor keeps them alive. GUI thread only.
class CWizard : public wxWizardBase {
public:
    // Extra style bit: a separate Finish button that ends the wizard from any page.
    static constexpr long kWizardExFinishButton = 0x100;
    // The page area's default size.
    static constexpr int kDefaultPageSize = 270;

    CWizard();
    ~CWizard() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                const wxBitmap& bitmap = wxNullBitmap, const wxPoint& pos = wxDefaultPosition,
                long style = wxDEFAULT_DIALOG_STYLE);

    bool RunWizard(wxWizardPage* firstPage) override;
    wxWizardPage* GetCurrentPage() const override;
    void SetPageSize(const wxSize& size) override;
    wxSize GetPageSize() const override;
    void FitToPage(const wxWizardPage* firstPage) override;
    wxSizer* GetPageAreaSizer() const override;
    void SetBorder(int border) override;

    // Shows the page (null finishes the wizard); false when the leaving page vetoed.
    virtual bool ShowPage(wxWizardPage* page, bool goingForward = true);

    void setFinishText(const wxString& text);
    void setNextText(const wxString& text);
    void setBackText(const wxString& text);
    void setHelpText(const wxString& text);
    void setCancelText(const wxString& text);
    void showBackButton(bool show);

    void lockNext(bool lock);
    void lockBack(bool lock);
    void lockCancel(bool lock);

    bool isModified() const { return m_modified; }
    // While busy, pages cannot change the modified flag.
    virtual void beginBusy() { ++m_busy; }
    virtual void endBusy() { --m_busy; }
    int getBusyCount() const { return m_busy; }

    wxButton* getBackButton() const { return m_backButton; }
    wxButton* getNextButton() const { return m_nextButton; }
    wxButton* getFinishButton() const { return m_finishButton; }
    wxButton* getCancelButton() const { return m_cancelButton; }
    wxButton* getHelpButton() const { return m_helpButton; }

protected:
    virtual void createControls();
    virtual void onPageChangedEvent(wxWizardEvent& event);
    virtual void onPageChangingEvent(wxWizardEvent& event);
    virtual void notifyPageEntered(CWizardPageBase* page, bool forward);
    virtual void notifyPageLeft(CWizardPageBase* page, bool forward);
    virtual bool askCanLeave(CWizardPageBase* page, bool forward);
    virtual void onUpdateNextButton(wxUpdateUIEvent& event);
    virtual bool canCancel(bool modified) { return true; }
    virtual bool canFinish(bool modified) { return true; }
    virtual void onModified() {}
    virtual void addBitmapRow(wxBoxSizer* mainColumn);
    virtual void addStaticLine(wxBoxSizer* mainColumn);
    virtual void addBackNextPair(wxBoxSizer* buttonRow);
    virtual void addButtonRow(wxBoxSizer* mainColumn);
    virtual void createButtons();
    virtual void updateTitle();
    virtual void onCancel(wxCommandEvent& event);
    virtual void onBackOrNext(wxCommandEvent& event);
    virtual void onFinish(wxCommandEvent& event);
    virtual void onHelp(wxCommandEvent& event);

private:
    friend class CWizardPageBase;
    class CPageAreaSizer;

    void registerPage(CWizardPageBase* page);
    void unregisterPage(CWizardPageBase* page);
    // Called by a page whose modified flag changed.
    void setModified(bool modified);
    void updateButtons();
    void onWizardEvent(wxWizardEvent& event);
    wxSize minimumPageSize() const;
    void placePage(wxWizardPage* page);
    void relabel(wxButton* button, const wxString& text);

    wxSize m_pageSize;
    wxPoint m_position = wxDefaultPosition;
    wxString m_finishText;
    wxString m_nextText;
    wxString m_backText;
    wxString m_helpText;
    wxString m_cancelText;
    bool m_nextLock = false;
    bool m_backLock = false;
    bool m_cancelLock = false;
    bool m_modified = false;
    int m_busy = 0;
    wxWizardPage* m_currentPage = nullptr;
    // The page being changed to while the page-changing event runs.
    wxWizardPage* m_targetPage = nullptr;
    wxBitmap m_bitmap;
    wxButton* m_backButton = nullptr;
    wxButton* m_nextButton = nullptr;
    wxButton* m_helpButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxButton* m_finishButton = nullptr;
    wxStaticBitmap* m_staticBitmap = nullptr;
    int m_border = 5;
    bool m_started = false;
    bool m_wasModal = false;
    bool m_usingSizer = false;
    wxBoxSizer* m_bitmapAndPageSizer = nullptr;
    CPageAreaSizer* m_pageAreaSizer = nullptr;
    std::vector<CWizardPageBase*> m_pages;

    wxDECLARE_DYNAMIC_CLASS(CWizard);
    wxDECLARE_EVENT_TABLE();
};

// A page of CWizard, chained to its neighbours by the links it stores. Hooks a page overrides:
// onPageEntered and onPageLeft (with the direction), canLeavePage (false keeps the wizard on the
// page), isPageComplete (enables the Next or Finish button), and a control that gets the focus
// when the page is entered. setModified marks the wizard modified. A child of its wizard, owned
// by wx; the links are not owned. GUI thread only.
class CWizardPageBase : public wxWizardPage {
public:
    CWizardPageBase(CWizard* wizard, const wxBitmap& bitmap = wxNullBitmap);
    ~CWizardPageBase() override;

    wxWizardPage* GetPrev() const override { return m_prev; }
    wxWizardPage* GetNext() const override { return m_next; }
    virtual void setPrev(wxWizardPage* page) { m_prev = page; }
    virtual void setNext(wxWizardPage* page) { m_next = page; }
    virtual void onPageEntered(bool forward) {}
    virtual void onPageLeft(bool forward) {}
    virtual bool canLeavePage(bool forward) { return true; }
    virtual wxWindow* getFocusControl() const { return m_focusControl; }
    virtual void setFocusControl(wxWindow* control) { m_focusControl = control; }
    virtual bool isPageComplete() { return true; }
    // Ignored while the wizard is busy.
    virtual void setModified(bool modified);

    CWizard* getWizard() const { return m_wizard; }

    // Chains the pages in order: each one's next is the following, its previous the one before.
    static void chain(const std::vector<CWizardPageBase*>& pages);

private:
    wxWizardPage* m_next = nullptr;
    wxWizardPage* m_prev = nullptr;
    wxWindow* m_focusControl = nullptr;
    CWizard* m_wizard;
};

}  // namespace common::dialog::wx
