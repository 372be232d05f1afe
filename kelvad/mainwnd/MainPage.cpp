/*
 * Gives the wizard's pages their common behaviour: creating the panel, supplying button captions
 * and titles, and painting a background composed from skin pictures. The main window is looked up
 * through the parent on each use, so a page without such a parent keeps its settings but tells
 * nobody. Changes to captions, neighbours and titles are stored first and then reported to the
 * main window, which asks the page for what it needs. The background is composed at the first
 * paint, kept as picture and bitmap, and dropped when the size changes.
 */
#include "kelvad/mainwnd/MainPage.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/util/ImageConversion.h"
#include "vanto/core/String.h"
#include "vanto/win32/SystemInformation.h"
#include "wxutil/WxText.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMainPage, wxPanel);

namespace {

wxString localised(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

// Windows that already exist do not follow a new font of their parent, so each one is set in turn,
// beginning with the window itself.
void setFontOnChildren(wxWindow& window, const wxFont& font) {
    window.SetFont(font);
    for (wxWindow* child : window.GetChildren()) {
        setFontOnChildren(*child, font);
    }
}

}  // namespace

CMainPage::CMainPage(wxSize templateSize) : m_templateSize(templateSize) {}

CMainPage::~CMainPage() {
    ReleaseCachedImages();
}

// Creates nothing; CMainDlg::PreparePage takes the false as a failure and shows its message.
bool CMainPage::CreatePage(wxWindow*) {
    return false;
}

bool CMainPage::Create(wxWindow* parent) {
    // Made hidden: the main window shows the page when it becomes current.
    Hide();
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    if (!wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                         wxTAB_TRAVERSAL | wxCLIP_CHILDREN | wxNO_BORDER)) {
        return false;
    }
    // Dialog units are measured with the window's font, so the font must be set before the
    // template size is converted.
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    SetClientSize(ConvertDialogToPixels(m_templateSize));
    // Bound after the first sizing, so that OnSize does not run for it before OnInitDialog
    // attaches the layout.
    Bind(wxEVT_PAINT, &CMainPage::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CMainPage::OnEraseBackground, this);
    Bind(wxEVT_SIZE, &CMainPage::OnSize, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &CMainPage::OnSysColourChanged, this);
    OnInitDialog();
    return true;
}

void CMainPage::OnInitDialog() {
    setFontOnChildren(*this, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    m_layout.Attach(this);
}

wxRect CMainPage::DialogRect(int x, int y, int width, int height) const {
    const wxPoint at = ConvertDialogToPixels(wxPoint(x, y));
    const wxSize size = ConvertDialogToPixels(wxSize(width, height));
    return {at, size};
}

bool CMainPage::InitPage() {
    m_initialised = 1;
    return true;
}

bool CMainPage::OnActivatePage(bool) {
    CMainDlg* const host = GetHost();
    if (!host) {
        return true;
    }
    // The eight caption changes lay the buttons out once.
    const CMainDlg::CButtonUpdateBatch batch(*host);
    for (const int button : {wizard::kNext, wizard::kBack, wizard::kExit, wizard::kHelp}) {
        host->SetPageButtonText(button, wxString());
    }
    for (const int button : {wizard::kExit, wizard::kNext, wizard::kBack, wizard::kHelp}) {
        host->SetPageButtonText(button, GetButtonText(button, 1));
    }
    return true;
}

void CMainPage::RefreshButtons() {
    if (CMainDlg* const host = GetHost()) {
        host->UpdateButtons();
    }
}

void CMainPage::SetDefaultNextPage(int index) {
    m_defaultNextPage = index;
    RefreshButtons();
}

void CMainPage::SetDefaultPreviousPage(int index) {
    m_defaultPreviousPage = index;
    RefreshButtons();
}

// An index out of range is ignored. An empty text brings the standard caption back, because
// GetButtonText passes over empty entries.
void CMainPage::SetButtonText(int button, const wxString& text) {
    if (button >= 0 && static_cast<std::size_t>(button) < m_captions.size()) {
        m_captions[static_cast<std::size_t>(button)] = text;
    }
    RefreshButtons();
}

// The first source with an answer wins: for Next the caption offered by the page that would
// follow, then this page's own caption, then the localised standard one. A following page can
// therefore override a caption set here with SetButtonText.
wxString CMainPage::GetButtonText(int button, int flag) {
    if (button == wizard::kNext) {
        if (CMainDlg* const host = GetHost()) {
            wxString caption;
            if (CMainPage* const next = host->PeekNextPage();
                next && next->GetNextButtonCaption(caption, flag)) {
                return caption;
            }
        }
    }
    if (button >= 0 && static_cast<std::size_t>(button) < m_captions.size() &&
        !m_captions[static_cast<std::size_t>(button)].empty()) {
        return m_captions[static_cast<std::size_t>(button)];
    }
    switch (button) {
        case wizard::kExit:
            return localised(u"CMainDlg.ctrlExit", u"&Exit");
        case wizard::kBack:
            return localised(u"CMainDlg.ctrlBack", u"< &Back");
        case wizard::kNext:
            return localised(u"CMainDlg.ctrlNext", u"&Next >");
        case wizard::kHelp:
            return localised(u"CMainDlg.ctrlHelp", u"&Help");
        default:
            return "unlabeled";
    }
}

void CMainPage::SetPageTitle(const wxString& title) {
    // The comparison respects case, so "Copy" to "copy" counts as a change. An equal title is not
    // reported, whereas SetPageSubtitle reports every call.
    if (title.IsSameAs(m_title, true)) {
        return;
    }
    m_title = title;
    if (CMainDlg* const host = GetHost()) {
        host->OnPageTitleChanged(this);
    }
}

void CMainPage::SetPageSubtitle(const wxString& subtitle) {
    m_subtitle = subtitle;
    if (CMainDlg* const host = GetHost()) {
        host->OnPageSubtitleChanged(this);
    }
}

// Both must go together: OnPaint converts the picture only when the bitmap is not valid, so a
// bitmap left behind would keep showing the old background.
void CMainPage::DropComposedBackground() {
    m_composed = nullptr;
    m_composedBitmap = wxBitmap();
}

void CMainPage::ReleaseCachedImages() {
    DropComposedBackground();
    m_images.background = nullptr;
    m_images.cover = nullptr;
    m_images.topRight = nullptr;
    m_images.leftStrip = nullptr;
    m_images.bottomRight = nullptr;
}

// True means the caller may go on. Without a main window nobody can be asked and the answer is no,
// as it is for any reply but Yes.
bool CMainPage::ConfirmDiscardChanges() {
    CMainDlg* const host = GetHost();
    if (!host) {
        return false;
    }
    CKelvadApp& app = host->GetApp();
    const wxString question = localised(u"CMainPage.ChangesLossWarning",
                                        u"There are unsaved changes.\nDo you really want to quit?");
    if (app.ShowMessageNoCaption(question, CKelvadApp::kMbYesNo | CKelvadApp::kMbIconQuestion) !=
        CKelvadApp::kIdYes) {
        return false;
    }
    // The user gave the changes up, so the project no longer counts as modified.
    app.SetModified(false);
    return true;
}

// Null until the panel has a parent, and also when the parent is some other window; callers have
// to check.
CMainDlg* CMainPage::GetHost() const {
    return dynamic_cast<CMainDlg*>(GetParent());
}

SBackgroundSkin CMainPage::CurrentSkin() const {
    SBackgroundSkin skin;
    if (CMainDlg* const host = GetHost()) {
        // Without a loaded skin, position and corners keep the defaults of SBackgroundSkin.
        if (const CSkinManager* const skins = host->GetApp().GetSkinManager();
            skins && skins->IsLoaded()) {
            skin.position = skins->GetMainBackgroundPosition();
            skin.corners = skins->IsMainPageLogoShown();
        }
    }
    skin.dpi = vanto::getSystemInformation()->getMonitorDpi(0);
    return skin;
}

void CMainPage::ComposeBackground() {
    if (m_composed) {
        return;
    }
    const wxSize client = GetClientSize();
    m_composed = composePageBackground(m_images, {client.x, client.y}, CurrentSkin());
}

void CMainPage::OnPaint(wxPaintEvent&) {
    // The paint DC is made even if nothing gets drawn: wx requires one in every paint handler, or
    // the system may keep asking for the repaint.
    wxPaintDC dc(this);
    if (!m_composed) {
        ComposeBackground();
        // Runs after each attempt to compose and before the conversion to a bitmap, so what it
        // changes in the picture still shows. It also runs when composing gave nothing, which is
        // why the picture is tested again afterwards.
        OnBackgroundComposed();
        if (!m_composed) {
            return;
        }
    }
    if (!m_composedBitmap.IsOk()) {
        m_composedBitmap = wxBitmap(toWxImage(*m_composed));
    }
    dc.DrawBitmap(m_composedBitmap, 0, 0);
}

EPageErase CMainPage::EraseBackground(wxDC& dc) {
    if (!m_eraseBackground) {
        return EPageErase::notErased;
    }
    // Tests which page the main window currently shows, not whether this page is the first one.
    // The background is then reported as erased without any drawing.
    if (const CMainDlg* const host = GetHost(); host && host->GetCurrentPageIndex() == 0) {
        return EPageErase::reportedErased;
    }
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    return EPageErase::erased;
}

// The event is not skipped, so the default erasing does not run, even when EraseBackground leaves
// the area untouched. An event without a DC gets one for the client area.
void CMainPage::OnEraseBackground(wxEraseEvent& event) {
    if (wxDC* const dc = event.GetDC()) {
        EraseBackground(*dc);
        return;
    }
    wxClientDC dc(this);
    EraseBackground(dc);
}

void CMainPage::OnSize(wxSizeEvent& event) {
    event.Skip();
    // Without a composed picture there is nothing to drop; the next paint composes at the new
    // size. The layout runs in either case.
    if (m_composed) {
        DropComposedBackground();
        Refresh(false);
    }
    m_layout.OnSize();
}

void CMainPage::OnSysColourChanged(wxSysColourChangedEvent& event) {
    // Skipping lets wx pass the colour change on to the page's child windows.
    event.Skip();
    LoadSkinImages();
}
