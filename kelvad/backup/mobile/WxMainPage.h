#pragma once
// The main-window page that shows one wx panel of a hosted module (the mobile-device backup's
// wizard panels). The page's manager decides whether the page may become current, its title
// and subtitle, the state of the wizard buttons and whether Next may be pressed; the panel is
// told when it becomes current and when it is left, fills the page and brings its keyboard
// accelerators (at most 100). The panel is made with the page's window and dies with it. GUI
// thread only.

#include <functional>

#include <wx/string.h>

#include "kelvad/mainwnd/MainPage.h"

namespace backupsyncerlib {
class IWizardPage;
}

namespace kelvat {

// What a host page asks of the manager whose panel it shows.
class IWxPageOwner {
public:
    virtual ~IWxPageOwner() = default;
    // The page became current (page given) or was left (null); false refuses the change.
    virtual bool OnPageChanged(IMainPage* page, bool forward) = 0;
    // The title and subtitle of the current page.
    virtual wxString GetTitle() = 0;
    virtual wxString GetSubtitle() = 0;
    // Whether the wizard button (1 Exit, 2 Back, 4 Next) is enabled.
    virtual bool IsButtonEnabled(int button) = 0;
    virtual bool CanGoNext() = 0;
    // The page's help topic.
    virtual wxString GetHelpTopic() = 0;
    // The main window's index of the page Next or Back leads to; -1: the flow's order.
    virtual int GetNextPage(bool peek) = 0;
    virtual int GetPreviousPage() = 0;
};

}  // namespace kelvat

class CWxMainPage : public CMainPage {
public:
    // Makes the panel as a child of the page's window; it is the page's wizard page too.
    using PanelFactory = std::function<wxWindow*(wxWindow* parent)>;
    // The most accelerator entries a panel brings to the page.
    static constexpr std::size_t kMaxAccelerators = 100;

    // owner: not owned, may be null (then the panel alone decides).
    CWxMainPage(kelvat::IWxPageOwner* owner, PanelFactory makePanel);
    ~CWxMainPage() override;

    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    bool CanGoNext() override;
    int GetDefaultNextPage(bool peek) override;
    int GetDefaultPreviousPage() override;

    void SetOwner(kelvat::IWxPageOwner* owner) { m_owner = owner; }
    // The panel and its wizard face; null before the page's window is made.
    wxWindow* GetPanel() const { return m_panel; }
    backupsyncerlib::IWizardPage* GetWizardPage() const;

private:
    void OnPageResized(wxSizeEvent& event);

    kelvat::IWxPageOwner* m_owner;
    PanelFactory m_makePanel;
    wxWindow* m_panel = nullptr;
    // Between an accepted activation and the leave.
    bool m_entered = false;
};
