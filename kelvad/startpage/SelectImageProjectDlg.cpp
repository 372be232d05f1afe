/*
 * Offers the disc-image tasks in one menu and tells the application when one of them is chosen.
 * OnInitDialog fills m_taskMenu through the shared menu builders and hands it to the menu bar,
 * OnActivatePage sets the main window's buttons and help topic for this page, and OnMainCommand
 * marks the image commands on their way through.
 */
#include "kelvad/startpage/SelectImageProjectDlg.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/startpage/ImageProjectCommands.h"
#include "kelvad/taskmenu/MainMenus.h"
#include "kelvad/taskmenu/MenuBarStatic.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "wxutil/WxText.h"

namespace {

// The menu's placeholder in dialog units, centred in the page's template.
constexpr int kMenuWidth = 220;
constexpr int kMenuHeight = 190;
// Integer division drops the half: (467 - 220) / 2 is 123, and the line below gives (232 - 190) /
// 2 = 21.
constexpr int kMenuX = (467 - kMenuWidth) / 2;
constexpr int kMenuY = (232 - kMenuHeight) / 2;

}  // namespace

CSelectImageProjectDlg::CSelectImageProjectDlg(CKelvadApp& app)
    : m_app(app), m_taskMenu(vanto::newObject<CMenuDescriptor>(2)) {}

CSelectImageProjectDlg::~CSelectImageProjectDlg() = default;

bool CSelectImageProjectDlg::CreatePage(wxWindow* parent) {
    return Create(parent);
}

void CSelectImageProjectDlg::OnInitDialog() {
    // The page has no pictures of its own: it shows the skin's page colour.
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        // The lowest byte is red: 0x336699 gives red 0x99, green 0x66 and blue 0x33. If the skin
        // names no colour, the background stays as it was.
        SetBackgroundColour(
            wxColour(*colour & 0xFF, (*colour >> 8) & 0xFF, (*colour >> 16) & 0xFF));
    }
    m_menuBar = new CMenuBarStatic(
        this, kIdMenuBar, DialogRect(kMenuX, kMenuY, kMenuWidth, kMenuHeight), &GetLayout());
    CMainPage::OnInitDialog();
    wxString title;
    wxutil::lookupWxText(title, vanto::String(u"CSelectImageProjectDlg.WindowTitle"),
                         vanto::String(u"What kind of disc image would you like to create?"));
    SetPageTitle(title);
    // The descriptor exists since the constructor, so it is emptied first; otherwise a second run
    // would list every task twice.
    m_taskMenu->RemoveAllItems();
    if (CMainMenus* const b = getMainMenus()) {
        b->AddDataDiscImageItem(*m_taskMenu);
        b->AddExpertDataImageItem(*m_taskMenu);
        b->AddAudioCdImageItem(*m_taskMenu);
        b->AddMp3ImageItem(*m_taskMenu);
        b->AddWmaImageItem(*m_taskMenu);
        b->AddMultiformatImageItem(*m_taskMenu);
        b->AddAuthoringImageItem(*m_taskMenu, 0);
        b->AddAuthoringImageItem(*m_taskMenu, 1);
        b->AddVideoTsImageItem(*m_taskMenu);
        b->AddBdmvImageItem(*m_taskMenu);
    }
    const SSkinMargins margins = m_app.GetMenuMargins(1, 1, SSkinMargins{});
    // The menu is attached even when no builders were there to fill it, so the page then shows an
    // empty menu.
    m_menuBar->SetMenu(m_taskMenu.get(), anchor::kCentreX | anchor::kCentreY, this, margins);
    GetLayout().AddWindow(m_menuBar, anchor::kCentreX | anchor::kCentreY);
    Refresh(false);
}

bool CSelectImageProjectDlg::OnActivatePage(bool) {
    if (CMainDlg* const host = GetHost()) {
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
        host->EnableButton(wizard::kNext, false);
        host->EnableButton(wizard::kBack, true);
        host->SetHelpTopic("#80600");
    }
    return true;
}

bool CSelectImageProjectDlg::OnMainCommand(int command) {
    if (IsImageProjectCommand(command)) {
        m_app.SetWriteNextToImage();
    }
    // False for the marked commands too: the mark only notes where the project started, and the
    // command itself still has to be dispatched.
    return false;
}
