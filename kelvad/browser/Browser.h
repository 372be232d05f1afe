#pragma once
// The browser window of the shell: a resizable modeless dialog that shows generated HTML pages
// in the small HTML control, with Back and Forward buttons and a page history. Pages come from
// an IHTMLGenerator; a link either posts a command to the main window ("command://N"), opens a
// web address in the desktop's browser ("http://", "https://") or goes to another page.
//
// A derived window may be made from another dialog layout with the same three controls (Back,
// Forward and the HTML area) and add its own controls in OnInitDialog. The dialog is a
// top-level window: it ends by Destroy(), or by its parent's destruction; the HTML control is
// owned by the dialog object and goes with the window. GUI thread only; raises nothing.

#include <cstdint>
#include <memory>
#include <string>

#include <wx/dialog.h>

#include "kelvad/browser/BrowserHistory.h"
#include "kelvad/browser/HTMLGenerator.h"
#include "kelvad/minihtml/HTMLControl.h"

class CIconButton;

// The dialog layout in dialog units: the client size and the three controls' rectangles.
struct SBrowserResource {
    wxSize size;
    wxRect back;
    wxRect forward;
    wxRect htmlArea;
    const char* caption = "Dialog";
};

// The shell's own browser layout (134 by 148 dialog units).
inline const SBrowserResource kBrowserResource{wxSize(134, 148), wxRect(2, 2, 18, 14),
                                               wxRect(31, 2, 18, 14), wxRect(2, 23, 130, 116)};

class CBrowser : public wxDialog, public tw::minihtml::CHTMLControl::ILinkHandler {
public:
    static constexpr int kBackButtonId = 1010;
    static constexpr int kForwardButtonId = 1169;
    static constexpr int kHTMLAreaId = 1170;

    explicit CBrowser(const SBrowserResource& resource = kBrowserResource);
    ~CBrowser() override;

    // Creates the modeless dialog from the class's layout as a child of parent (hidden).
    virtual bool Create(wxWindow* parent);

    void SetHTMLGenerator(IHTMLGenerator* generator) { m_generator = generator; }
    void Navigate(const std::u16string& address);
    // Shows the page of the current address (nothing without a generator). A page that does
    // not parse is recorded in the run report ("Error while parsing xml:", the parser's error
    // text, the page).
    void Render();
    void OnBack();
    void OnForward();
    // A link of the page: a command, a web address or a page (see above).
    virtual void OnLinkClicked(const std::string& target);
    void OnLink(tw::minihtml::CHTMLControl& control, const std::string& href,
                const std::string* target) override;

    // The window command links go to; without one, the parent's top-level window, else the
    // application's top window. Commands arrive as wxEVT_MENU with the command as id.
    void SetCommandTarget(wxWindow* target) { m_commandTarget = target; }
    // The program that opens web addresses (the desktop's opener by default).
    void SetDesktopOpener(std::string opener) { m_opener = std::move(opener); }

    const CBrowserHistory& GetHistory() const { return m_history; }
    tw::minihtml::CHTMLControl* GetHTMLControl() const { return m_htmlControl.get(); }
    CIconButton* GetBackButton() const { return m_backButton; }
    CIconButton* GetForwardButton() const { return m_forwardButton; }

protected:
    // The dialog's set-up after its controls exist: icons, the HTML control, the minimum size
    // and the button states. Derived windows call it first and add their own controls.
    virtual void OnInitDialog();
    // Places the controls for a client area grown by delta from its first size; derived
    // windows that add controls call it and place theirs.
    virtual void ArrangeControls(const wxSize& delta);
    // A rectangle of the layout in pixels.
    wxRect DialogRect(const wxRect& units) const;
    const SBrowserResource& GetResource() const { return m_resource; }

private:
    void UpdateButtons();
    void OnSize(wxSizeEvent& event);
    wxWindow* CommandTarget() const;

    SBrowserResource m_resource;
    CBrowserHistory m_history;
    IHTMLGenerator* m_generator = nullptr;
    std::unique_ptr<tw::minihtml::CHTMLControl> m_htmlControl;
    CIconButton* m_backButton = nullptr;
    CIconButton* m_forwardButton = nullptr;
    wxWindow* m_htmlArea = nullptr;
    wxWindow* m_commandTarget = nullptr;
    wxSize m_minimumSize;
    bool m_initialised = false;
    std::string m_opener = "xdg-open";
};
