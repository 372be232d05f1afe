// The main window's controls as its template places them (dialog units), and the part of its
// initialisation that lays out the title bar, the wizard buttons and the pages.

#include <wx/cursor.h>
#include <wx/settings.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/Titlebar.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/mainwnd/WizardButton.h"
#include "wxutil/WxText.h"

namespace {

// The right and bottom edges lie one past the last pixel: x 10 and width 30 give right 40, where
// wxRect::GetRight would say 39.
SEdges edgesOf(const wxRect& rect) {
    return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

wxRect rectOf(const SEdges& edges) {
    return {edges.left, edges.top, edges.width(), edges.height()};
}

wxString createPageFailedText() {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(u"Kelvad.CMainDlg.CreatePageFailed"),
                         vanto::String(u"Create Page failed"));
    return text;
}

// Goes down the whole tree of children but leaves out top-level windows and what they contain.
void setFontOnChildren(wxWindow& window, const wxFont& font) {
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsTopLevel()) {
            child->SetFont(font);
            setFontOnChildren(*child, font);
        }
    }
}

}  // namespace

// The order of creation is also the default tab order of the controls. These places are only the
// first step: TakeButtonPlaces and MakeRoomForTitlebar move the controls before the layout takes
// them over.
void CMainDlg::CreateControls() {
    const auto place = [this](wxWindow& window, int x, int y, int width, int height) {
        window.SetSize(wxRect(ConvertDialogToPixels(wxPoint(x, y)),
                              ConvertDialogToPixels(wxSize(width, height))));
    };
    SetClientSize(ConvertDialogToPixels(wxSize(471, 257)));
    m_next = CreateWizardButton(this, this, mainwnd::kIdNext);
    place(*m_next, 263, 239, 93, 14);
    m_back = CreateWizardButton(this, this, mainwnd::kIdBack);
    place(*m_back, 164, 239, 92, 14);
    m_help = CreateWizardButton(this, this, mainwnd::kIdHelp);
    place(*m_help, 6, 239, 78, 14);
    // A hidden placeholder: it never shows, and PlacePage reads its rectangle to place the pages.
    m_pageArea = new wxWindow(this, mainwnd::kIdPageArea);
    m_pageArea->Hide();
    place(*m_pageArea, 2, 2, 467, 232);
    m_exit = CreateWizardButton(this, this, mainwnd::kIdExit);
    place(*m_exit, 365, 239, 93, 14);
    // The pointer over a wizard button is the pointing hand.
    for (wxWindow* const button : {m_next, m_back, m_help, m_exit}) {
        button->SetCursor(wxCursor(wxCURSOR_HAND));
    }
    m_titlebar = new CTitlebar(this, mainwnd::kIdTitlebar);
    place(*m_titlebar, 2, 1, 135, 29);
    // No page is there yet: the title bar shows with the first page.
    m_titlebar->Hide();
}

// The work runs once; a further event, even one that arrives during the work, stops at the two
// flags. The order matters: the button places are taken before the title bar shifts them, and the
// layout is attached before PreparePage adds pages to it.
void CMainDlg::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    if (m_initialised || m_initialising) {
        return;
    }
    setFontOnChildren(*this, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    m_initialising = true;
    InitStartup();
    ResetPageButtonTexts();
    TakeButtonPlaces();
    MakeRoomForTitlebar();
    ApplyWindowSizes();
    AttachLayout();
    for (int index = 0; index < GetPageCount(); ++index) {
        PreparePage(index);
    }
    // SaveWindowPlacement and KeepNormalRect do nothing until this is set.
    m_initialised = true;
    RestoreWindowPlacement();
    m_initialising = false;
    SkinWizardButtons();
    ShowPage(m_pending, false);
}

// Works on copies, since Next gives its place to Back before it moves itself. Back takes Next's
// old place and Next takes Exit's, each 20 pixels further left, while Exit stays: with Next at 500
// and Exit at 700, Back goes to 480 and Next to 680.
void CMainDlg::TakeButtonPlaces() {
    wxRect next = m_next->GetRect();
    wxRect exit = m_exit->GetRect();
    const wxRect help = m_help->GetRect();
    exit.x -= 20;
    next.x -= 20;
    m_back->SetSize(next);
    m_next->SetSize(exit);
    m_help->SetSize(help);
    m_buttonPlaces = {edgesOf(m_exit->GetRect()), edgesOf(m_next->GetRect()),
                      edgesOf(m_back->GetRect()), edgesOf(m_help->GetRect())};
}

// Must run only once, as each call would grow the window and shift its children again.
void CMainDlg::MakeRoomForTitlebar() {
    m_titlebar->LoadResources();
    m_titlebarHeight = CTitlebar::GetHeight();
    const wxRect templatePlace = m_titlebar->GetRect();
    const wxSize client = GetClientSize();
    // Placed one bar height too high on purpose, because the loop below moves the bar down with
    // the other children. With height 40 and a template top of 3 it goes to -37 and ends at 3.
    m_titlebar->SetSize(0, templatePlace.y - m_titlebarHeight, client.x, m_titlebarHeight);
    SetClientSize(client.x, client.y + m_titlebarHeight);
    for (wxWindow* child : GetChildren()) {
        if (!child->IsTopLevel()) {
            child->Move(child->GetPosition() + wxPoint(0, m_titlebarHeight));
        }
    }
    // The stored places are plain rectangles, not windows, so the loop over the children did not
    // move them.
    for (SEdges& place : m_buttonPlaces) {
        place.top += m_titlebarHeight;
        place.bottom += m_titlebarHeight;
    }
}

void CMainDlg::AttachLayout() {
    m_layout.Attach(this);
    constexpr std::int32_t kRightBottom = anchor::kRight | anchor::kBottom;
    constexpr std::int32_t kLeftBottom = anchor::kLeft | anchor::kBottom;
    m_layout.AddWindow(m_exit, kRightBottom);
    m_layout.AddWindow(m_next, kRightBottom);
    m_layout.AddWindow(m_back, kRightBottom);
    m_layout.AddWindow(m_help, kLeftBottom);
    m_layout.AddWindow(m_titlebar, anchor::kLeft | anchor::kRight | anchor::kTop);
    // Exit, Next, Back, Help.
    m_buttonLayoutIds[3] = m_layout.AddRect(m_buttonPlaces[3], kLeftBottom);
    m_buttonLayoutIds[1] = m_layout.AddRect(m_buttonPlaces[1], kRightBottom);
    m_buttonLayoutIds[0] = m_layout.AddRect(m_buttonPlaces[0], kRightBottom);
    m_buttonLayoutIds[2] = m_layout.AddRect(m_buttonPlaces[2], kRightBottom);
}

// A page that is missing or cannot be created costs a message, and the caller goes on with the
// next one. A page that already has its window is only placed.
void CMainDlg::PreparePage(int index) {
    CMainPage* const page = GetPage(index);
    if (!page) {
        m_app.ShowMessageNoCaption(createPageFailedText(), 0);
        return;
    }
    if (page->GetHandle() && page->IsCreatedByHost()) {
        // PlacePage adds the page to the layout again, so its earlier entry has to go first.
        m_layout.RemoveWindow(page);
        PlacePage(*page);
        return;
    }
    // The mark stays even if creation fails. A later call still tries again, because the branch
    // above also asks for a window handle.
    page->MarkCreatedByHost();
    if (!page->GetHandle() && !page->CreatePage(this)) {
        m_app.ShowMessageNoCaption(createPageFailedText(), 0);
        return;
    }
    PlacePage(*page);
}

// Starts from the placeholder's rectangle, which already lies below the title bar; a page without
// title bar gets that height back at its top.
void CMainDlg::PlacePage(CMainPage& page) {
    SEdges rect = edgesOf(m_pageArea->GetRect());
    if (!page.HasTitlebar()) {
        rect.top -= m_titlebarHeight;
    }
    if (page.WantsFullArea()) {
        // Adding left to right and top to bottom repeats the near margin on the far side: left 4
        // and right 900 become 0 to 904. The top used here already includes the change for a page
        // without title bar.
        rect = {0, 0, rect.right + rect.left, rect.bottom + rect.top};
    }
    page.SetSize(rectOf(rect));
    m_layout.AddWindow(&page, page.GetAnchorFlags());
}
