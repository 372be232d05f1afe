// The main window's frame around the current page: the window caption, the title bar with the
// wizard steps, and the wizard buttons with their captions, places, visibility and shortcuts.

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/Titlebar.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/mainwnd/WizardButton.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "wxutil/WxText.h"

namespace {

// The layout slots of the button places: Exit, Next, Back, Help.
constexpr std::size_t kPlaceExit = 0;
constexpr std::size_t kPlaceNext = 1;
constexpr std::size_t kPlaceBack = 2;
constexpr std::size_t kPlaceHelp = 3;

constexpr std::int32_t kFitRight = anchor::kCurrentCoordinates | anchor::kRight | anchor::kBottom;
constexpr std::int32_t kFitLeft = anchor::kCurrentCoordinates | anchor::kLeft | anchor::kBottom;

// The file name of the project's location as the user knows it: the decoded name after the
// last "/", never a part of the URI's text.
std::string projectFileName(const std::string& location) {
    if (location.empty()) {
        return {};
    }
    std::string path = location;
    try {
        vanto::P<vanto::IURI> uri;
        vanto::newURIFromString(uri, vanto::String::fromUTF8Bytes(location));
        if (uri && vanto::isFileScheme(*uri)) {
            path = vanto::nativePathOfURI(*uri, false).toStdString();
        }
    } catch (const vanto::CException&) {
        // Not a URI: the location is a path already.
    }
    const std::size_t slash = path.rfind('/');
    // Without a slash the whole text is the name. A path that ends in "/" gives an empty name, and
    // WindowCaption then leaves the brackets out.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Takes exactly one bit; a combined mask such as 6 matches no case and gives null.
wxWindow* CMainDlg::GetWizardButton(int button) const {
    switch (button) {
        case wizard::kExit:
            return m_exit;
        case wizard::kBack:
            return m_back;
        case wizard::kNext:
            return m_next;
        case wizard::kHelp:
            return m_help;
        default:
            return nullptr;
    }
}

wxString CMainDlg::WindowCaption() const {
    // The product's name: the application's display name is its desktop id.
    wxString caption = wxString::FromUTF8(m_app.GetProductName());
    const std::string name = projectFileName(m_app.GetProjectFile());
    if (!name.empty()) {
        caption += " [" + wxString::FromUTF8(name) + "]";
    }
    return caption;
}

void CMainDlg::RefreshTitle() {
    CMainPage* const page = GetCurrentMainPage();
    // For a page with a title bar OnPageTitleChanged only repaints that bar, so the window caption
    // has to be set directly in the other branch.
    if (page && !page->HasTitlebar()) {
        OnPageTitleChanged(page);
    } else {
        SetTitle(WindowCaption());
    }
}

void CMainDlg::ShowTitlebar(bool show) {
    if (m_titlebar) {
        m_titlebar->Show(show);
    }
}

void CMainDlg::RefreshPageFrame() {
    if (m_current == -1) {
        SetTitle(WindowCaption());
        return;
    }
    CMainPage* const page = GetCurrentMainPage();
    // A null page shares this branch with a page that has no title bar; the calls after the
    // branches accept null.
    if (!page || !page->HasTitlebar()) {
        ShowTitlebar(false);
    } else {
        SetTitle(WindowCaption());
        OnPageTitleChanged(page);
        OnPageSubtitleChanged(page);
        if (m_titlebar) {
            m_titlebar->SetTitle(
                wxutil::toWxString(m_app.ExpandString(vanto::String(u"%PROJECTTYPE%"))));
            // The step comes from the page's callback, so it is asked anew at each page change,
            // before the bar is shown.
            m_titlebar->SetCurrentStep(CallbackTitlebarMode());
        }
        ShowTitlebar(true);
    }
    // For a page without a title bar this call is what puts its title into the window caption.
    OnPageTitleChanged(page);
    OnPageSubtitleChanged(page);
    UpdateButtons();
    Refresh(false);
}

void CMainDlg::OnPageTitleChanged(CMainPage* page) {
    // A title change of a page in the background is dropped here; RefreshPageFrame reads the title
    // when that page becomes current.
    if (!page || page != GetCurrentMainPage()) {
        return;
    }
    if (page->HasTitlebar()) {
        if (m_titlebar) {
            m_titlebar->Refresh(false);
        }
        return;
    }
    wxString caption = WindowCaption();
    const wxString title = page->GetPageTitle();
    if (!title.empty()) {
        caption += ": " + title;
    }
    SetTitle(caption);
}

void CMainDlg::OnPageSubtitleChanged(CMainPage* page) {
    if (page && page == GetCurrentMainPage() && page->HasTitlebar() && m_titlebar) {
        m_titlebar->Refresh(false);
    }
}

// The text is stored in the current page, and UpdateButtons reads it back into the button. With no
// current page the text is not kept.
void CMainDlg::SetPageButtonText(int button, const wxString& text) {
    if (CMainPage* const page = GetCurrentMainPage()) {
        page->SetButtonText(button, text);
    }
    UpdateButtons();
}

void CMainDlg::ResetPageButtonTexts() {
    if (CMainPage* const page = GetCurrentMainPage()) {
        // Writes to the page directly, not through SetPageButtonText, so that the buttons are laid
        // out once and not four times.
        for (const int button : {wizard::kNext, wizard::kBack, wizard::kExit, wizard::kHelp}) {
            page->SetButtonText(button, wxString());
        }
    }
    UpdateButtons();
}

CMainDlg::CButtonUpdateBatch::CButtonUpdateBatch(CMainDlg& window) : m_window(window) {
    ++m_window.m_buttonBatches;
}

CMainDlg::CButtonUpdateBatch::~CButtonUpdateBatch() {
    // Batches nest by count: with two open, the inner end goes from 2 to 1 and does nothing, the
    // outer reaches 0 and updates. The count must drop first, or UpdateButtons would only note the
    // request again.
    if (--m_window.m_buttonBatches == 0 && m_window.m_buttonUpdateDue) {
        m_window.UpdateButtons();
    }
}

void CMainDlg::UpdateButtons() {
    if (m_buttonBatches > 0) {
        m_buttonUpdateDue = true;
        return;
    }
    // Cleared before the early returns below, so a request made without a page or before
    // initialisation is not repeated later; the caller has to ask again.
    m_buttonUpdateDue = false;
    CMainPage* const page = GetCurrentMainPage();
    if (!page) {
        ShowTitlebar(false);
        return;
    }
    // From here on the four buttons are used without a null check, and they are null until the
    // controls exist.
    if (!m_initialised) {
        return;
    }
    // Brings the layout up to the present window size first, because FitButton reads the button
    // places from it.
    m_layout.OnSize();
    struct SFit {
        int button;
        std::size_t place;
        bool rightAligned;
    };
    for (const SFit& fit :
         {SFit{wizard::kNext, kPlaceNext, true}, SFit{wizard::kHelp, kPlaceHelp, false},
          SFit{wizard::kExit, kPlaceExit, true}, SFit{wizard::kBack, kPlaceBack, true}}) {
        wxWindow* const button = GetWizardButton(fit.button);
        // The label goes in before FitButton, which measures the button's text.
        button->SetLabel(page->GetButtonText(fit.button, 1));
        FitButton(*button, m_buttonLayoutIds[fit.place], fit.rightAligned);
    }
    // The second pass applies the rectangles that FitButton has just handed to the layout.
    m_layout.OnSize();
    BuildShortcuts();
}

void CMainDlg::BuildShortcuts() {
    m_shortcuts = wizardShortcuts({{WizardButtonText(*m_next), mainwnd::kCmdNext},
                                   {WizardButtonText(*m_exit), mainwnd::kCmdExit},
                                   {WizardButtonText(*m_help), mainwnd::kCmdHelp},
                                   {WizardButtonText(*m_back), mainwnd::kCmdBack}},
                                  mainwnd::kCmdHelp);
    ApplyAccelerators();
}

void CMainDlg::SetAccelerator(int key, int flags, int command) {
    m_shortcuts = editShortcuts(std::move(m_shortcuts), key, flags, command);
    ApplyAccelerators();
}

void CMainDlg::SetModuleAccelerators(std::vector<wxAcceleratorEntry> entries) {
    m_moduleAccelerators = std::move(entries);
    ApplyAccelerators();
}

void CMainDlg::ApplyAccelerators() {
    // Works on a copy, so the module's keys are still there when the next button update builds the
    // table again.
    std::vector<wxAcceleratorEntry> entries = m_moduleAccelerators;
    for (const SWizardShortcut& shortcut : m_shortcuts) {
        entries.emplace_back(shortcut.flags, shortcut.keyCode, shortcut.command);
    }
    SetAcceleratorTable(entries.empty()
                            ? wxNullAcceleratorTable
                            : wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void CMainDlg::FitButton(wxWindow& button, int layoutId, bool rightAligned) {
    SEdges place;
    if (!m_layout.GetItemRect(layoutId, place)) {
        return;
    }
    wxClientDC dc(this);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const int edge = std::max(wxSystemSettings::GetMetric(wxSYS_EDGE_X, this), 2);
    // Only the first 40 characters count, so a longer caption does not widen the button further.
    const int textWidth = dc.GetTextExtent(WizardButtonText(button).Left(40)).x;
    // The place's width is the minimum. With a text of 60 and an edge of 2 the sum is 60 + 15 + 4
    // + 6 = 85: a place 75 wide grows to 85, one 100 wide stays at 100.
    int width = std::max(textWidth + 15 + 2 * edge + 6, place.width());
    SEdges rect;
    if (rightAligned) {
        rect = {place.right - width, place.top, place.right, place.bottom};
    } else {
        width += 4;
        const int limit = GetClientSize().x - 4;
        // Shifts the button left when it would pass the limit. With a client width of 400 the
        // limit is 396; a button 89 wide at 320 would end at 409, so it starts at 307 instead.
        const int left = place.left + width > limit ? limit - width : place.left;
        rect = {left, place.top, left + width, place.bottom};
    }
    m_layout.AddItem(&button, -1, rect, rightAligned ? kFitRight : kFitLeft);
}

void CMainDlg::SetVisibleButtons(int mask) {
    // Keeps the mask as asked for, so GetVisibleButtons can report Exit while Next hides it.
    m_visibleButtons = mask;
    // Hiding also disables, but showing does not enable again; that takes a separate EnableButton
    // call.
    const auto showOrHide = [](wxWindow* button, bool show) {
        button->Show(show);
        if (!show) {
            button->Disable();
        }
    };
    showOrHide(m_back, (mask & wizard::kBack) != 0);
    // Exit and Next share their place: Exit shows only without Next.
    showOrHide(m_exit, (mask & wizard::kExit) && !(mask & wizard::kNext));
    // Help ignores the mask: it is hidden on the page with index 0 alone, and it is not disabled
    // there.
    m_help->Show(m_current != 0);
    showOrHide(m_next, (mask & wizard::kNext) != 0);
}

void CMainDlg::SetButtonFlags(int mask, bool on) {
    // Bits outside the mask keep their value: from 5, mask 6 gives 7 when on and 1 when off.
    m_pageHandledButtons = (on ? mask : 0) | (m_pageHandledButtons & ~mask);
}

void CMainDlg::EnableButton(int button, bool enable) {
    switch (button) {
        case wizard::kExit:
        case wizard::kBack:
        case wizard::kNext:
            GetWizardButton(button)->Enable(enable);
            break;
        // Help and combined masks end here unchanged.
        default:
            break;
    }
}

// Acts on the title bar's button alone; the state that IsFileMenuEnabled reports is set by
// EnableFileMenu.
void CMainDlg::EnableMenu(bool enable) {
    if (m_titlebar) {
        m_titlebar->EnableMenuButton(enable);
    }
}
