/*
 * Runs the start page: the start menu in the left column, the option buttons at the top right and
 * the skin's pictures behind them. The constructor loads the pictures; OnInitDialog creates the
 * controls, then fills the menu and skins, switches off, labels and places the buttons. After the
 * switching off, the buttons' own enabled state tells the later steps which of them count. Once
 * the background is composed, OnBackgroundComposed passes it to the menu, wraps it for
 * getMasterBackground and lays the buttons out again.
 */
#include "kelvad/startpage/SelectProjectTypeDlg.h"

#include <cstring>
#include <memory>

#include <tinyxml.h>
#include <wx/tooltip.h>

#include "kelvad/app/AppTrace.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/PaintedButtonCtrl.h"
#include "kelvad/controls/PaintedTextCtrl.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/startpage/PreReleaseBadge.h"
#include "kelvad/startpage/StartMenuFiller.h"
#include "kelvad/taskmenu/MainMenus.h"
#include "kelvad/taskmenu/MenuBarParent.h"
#include "kelvad/taskmenu/MenuBarStatic.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/taskmenu/TaskMenuHost.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/gui/RGBAImage.h"
#include "wxutil/WxText.h"

namespace {

// Features that switch option buttons on.
constexpr std::uint32_t kFeatureGeneralOptions = 6;
constexpr std::uint32_t kFeatureChangeSkin = 80;
// The help contents topic.
constexpr std::int32_t kHelpContents = 0;
// The start menu's place in the task column, at 96 DPI: its top and its inset from the
// column's edges.
constexpr int kMenuTop = 56;
constexpr int kMenuInset = 8;
// The task column's width when the skin has no left strip, at 96 DPI.
constexpr int kDefaultColumnWidth = 260;
constexpr int kStartMenuItemSpacing = 3;

wxString localized(const char* key, const char* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String::fromUTF8(key), vanto::String::fromUTF8(english));
    return text;
}

int dpiScaled(int value) {
    // Multiplying first keeps the fraction: 8 at 120 DPI gives 960 / 96 = 10, while 120 / 96 taken
    // first would be 1 and leave 8 unscaled.
    return value * vanto::getSystemInformation()->getMonitorDpi(0) / 96;
}

vanto::P<vanto::gui::IImage> badgeImage() {
    try {
        const std::vector<std::uint8_t> pixels = MakePreReleaseBadge();
        auto image = vanto::newObject<vanto::gui::CRGBAImage>(
            vanto::CSize{kBadgeWidth, kBadgeHeight}, vanto::gui::CRGBAPixelFormat::bgra32());
        // Copied row by row, because the image's stride need not equal the badge's 776 bytes.
        for (int y = 0; y < kBadgeHeight; ++y) {
            std::memcpy(image->getFirstRow() + y * image->getStride(),
                        pixels.data() + y * kBadgeStride, kBadgeStride);
        }
        return image;
    } catch (const vanto::CException&) {
        // An empty pointer means the page goes without the badge; the failure does not reach the
        // caller.
        return {};
    }
}

}  // namespace

CSelectProjectTypeDlg::CSelectProjectTypeDlg(CKelvadApp& app)
    : m_app(app), m_taskMenu(vanto::newObject<CMenuDescriptor>(0)) {
    SetHasTitlebar(false);
    SetAnchorFlags(0xF);
    // Has to come before OnInitDialog, which takes the column's width from the left strip's
    // picture.
    LoadSkinImages();
}

CSelectProjectTypeDlg::~CSelectProjectTypeDlg() {
    // Takes back the shared menus only if they are still this page's own. This must happen here,
    // since m_ownMenus is destroyed after the body and the shared pointer would then be left
    // dangling.
    if (m_ownMenus && getMainMenus() == m_ownMenus.get()) {
        setMainMenus(nullptr);
    }
    // The application's reference goes with the page whose windows the menu shows in.
    if (m_app.GetStartMenu().get() == static_cast<vanto::IBase*>(m_taskMenu.get())) {
        // Reached only while the application still holds this page's menu; one set by someone else
        // stays.
        m_app.SetStartMenu(nullptr);
    }
}

bool CSelectProjectTypeDlg::CreatePage(wxWindow* parent) {
    return Create(parent);
}

void CSelectProjectTypeDlg::OnInitDialog() {
    // Either width is a 96 DPI value and is scaled here. With the default column at 96 DPI the
    // menu gets 260 - 2 * 8 = 244 pixels.
    const int columnWidth = Images().leftStrip ? dpiScaled(Images().leftStrip->getSize().width)
                                               : dpiScaled(kDefaultColumnWidth);
    m_menuBar = new CMenuBarStatic(
        this, kIdMenuBar,
        wxRect(dpiScaled(kMenuInset), dpiScaled(kMenuTop), columnWidth - 2 * dpiScaled(kMenuInset),
               GetClientSize().GetHeight() - dpiScaled(kMenuTop)),
        &GetLayout());
    m_optionPanel = new CPaintedTextCtrl(this, 2, this, kIdOptionPanel);
    for (const SOptionButtonInfo& info : OptionButtonTable()) {
        auto* const button = new CPaintedButtonCtrl(this, 2, this, info.controlId, wxString());
        const int command = info.command;
        button->Bind(wxEVT_BUTTON, [this, command](wxCommandEvent&) {
            if (wxWindow* const host = GetParent()) {
                // The command is queued, so the button finishes handling its click before the main
                // window acts on it. The queue takes ownership of the new event.
                wxQueueEvent(host, new wxCommandEvent(wxEVT_MENU, command));
            }
        });
        button->Bind(wxEVT_MOTION, &CSelectProjectTypeDlg::OnMouseMove, this);
        m_optionButtons[static_cast<std::size_t>(info.button)] = button;
    }
    CMainPage::OnInitDialog();
    // The main window draws its pages' controls over this page's background.
    if (CMainDlg* const host = GetHost()) {
        host->SetMasterBackgroundProvider(static_cast<IMainPage*>(this));
    }

    // The order matters. The skin comes before the layout, which measures the About button, and
    // the switching off comes before the tooltips and the layout, because both go by each button's
    // enabled state.
    BuildStartMenu();
    ApplyOptionSkin();
    SwitchOffOptionButtons();
    CreateTooltips();
    LayOutOptionButtons();
    Refresh(false);
}

void CSelectProjectTypeDlg::BuildStartMenu() {
    CMainMenus* builders = getMainMenus();
    if (builders == nullptr) {
        // No main window installed its menu content: the page fills the groups' submenus itself
        // and lends them to the other menus while it lives.
        if (ITaskMenuHost* const host = getTaskMenuHost()) {
            m_ownMenus = std::make_unique<CMainMenus>(*host);
            m_ownMenus->FillMainMenus();
            setMainMenus(m_ownMenus.get());
            builders = m_ownMenus.get();
        }
    }
    // Builders can still be missing when there is no task-menu host either; the menu then stays
    // empty but is attached all the same.
    if (builders != nullptr) {
        CStartMenuFiller filler(*m_taskMenu, *builders);
        FoldStartMenu(filler);
    }
    m_taskMenu->SetItemSpacing(kStartMenuItemSpacing);
    // Only a menu with the full number of entries moves to the other top; its left edge, width and
    // height stay.
    if (m_taskMenu->GetItemCount() == kStartMenuMaxEntries) {
        const wxRect rect = m_menuBar->GetRect();
        m_menuBar->SetSize(rect.x, kNineEntryMenuTop, rect.width, rect.height);
    }
    const SSkinMargins margins = m_app.GetMenuMargins(1, 1, SSkinMargins{});
    m_menuBar->SetMenu(m_taskMenu.get(), anchor::kLeft | anchor::kTop, this, margins);
    m_app.SetStartMenu(m_taskMenu);
}

void CSelectProjectTypeDlg::ApplyOptionSkin() {
    const CSkinManager* const skins = m_app.GetSkinManager();
    // A missing manager, path, document or element leaves the next pointer null in turn, and the
    // skin is then not applied. The document owns the elements, so root and menu are valid only
    // while it lives.
    const std::unique_ptr<TiXmlDocument> document =
        skins != nullptr && !skins->GetSkinXmlPath().empty() ? skins->LoadSkinXmlDocument()
                                                             : nullptr;
    const TiXmlElement* const root = document ? document->RootElement() : nullptr;
    const TiXmlElement* const menu = root ? root->FirstChildElement("optionButtonMenu") : nullptr;
    if (menu != nullptr) {
        m_optionPanel->ApplySkin(menu, "backgroundTextControl");
        CPaintedButtonCtrl* const about = GetOptionButton(EOptionButton::About);
        // About is the only button that reads its look from the XML, and it must do so first,
        // since the others copy theirs from it. The icons are then set for each button separately.
        about->ApplySkin(true, menu, "buttons", false);
        for (CPaintedButtonCtrl* const button : m_optionButtons) {
            if (button != about) {
                button->CopySkinFrom(about, false);
            }
        }
        if (const TiXmlElement* const icons = menu->FirstChildElement("icons")) {
            for (const SOptionButtonInfo& info : OptionButtonTable()) {
                GetOptionButton(info.button)->ApplyIconSkin(icons, info.iconElement, false);
            }
        }
    }
    for (CPaintedButtonCtrl* const button : m_optionButtons) {
        button->SetFocusAsHover(false);
    }
}

void CSelectProjectTypeDlg::SwitchOffOptionButtons() {
    const COptionButtonSwitches switches(m_app.IsFeatureEnabled(kFeatureGeneralOptions),
                                         m_app.GetHelpManager().HasTopic(kHelpContents),
                                         m_app.IsFeatureEnabled(kFeatureChangeSkin));
    m_visibleButtons = kOptionButtonCount;
    for (const SOptionButtonInfo& info : OptionButtonTable()) {
        if (!switches.IsEnabled(info.button)) {
            CPaintedButtonCtrl* const button = GetOptionButton(info.button);
            button->Hide();
            // Hiding alone would not do: CreateTooltips and LayOutOptionButtons test whether a
            // button is enabled, and an enabled one would still get a tooltip and a place in the
            // row.
            button->Enable(false);
            --m_visibleButtons;
        }
    }
}

void CSelectProjectTypeDlg::CreateTooltips() {
    // Does its work once. A call before the buttons exist leaves the flag clear, so a later call
    // can still make the tooltips.
    if (m_tooltipsMade || m_optionButtons[0] == nullptr) {
        return;
    }
    m_tooltipsMade = true;
    wxToolTip::Enable(true);
    for (const SOptionButtonInfo& info : OptionButtonTable()) {
        CPaintedButtonCtrl* const button = GetOptionButton(info.button);
        if (!button->IsEnabled()) {
            continue;
        }
        wxString tip = localized(info.tipKey, info.tipText);
        if (info.button == EOptionButton::About) {
            // Expanded after the lookup, so that the placeholder is also replaced in a translated
            // text.
            tip = wxutil::toWxString(m_app.ExpandString(wxutil::fromWxString(tip)));
        }
        button->SetToolTip(tip);
    }
}

void CSelectProjectTypeDlg::LayOutOptionButtons() {
    if (!GetHandle() || m_optionPanel == nullptr) {
        return;
    }
    CPaintedButtonCtrl* const about = GetOptionButton(EOptionButton::About);
    vanto::CSize size = about->GetDescribedSize();
    // With neither a width nor a height described, painting About once provides a content size to
    // use instead. Its size then serves for every button.
    if (size.width < 1 && size.height < 1) {
        about->PaintControl();
        size = about->GetContentSize();
    }
    const SSkinMargins padding = m_optionPanel->GetContentPadding();
    const wxSize client = GetClientSize();
    // Read back from the buttons and not from the features, so the row matches what
    // SwitchOffOptionButtons did.
    const COptionButtonSwitches switches(
        GetOptionButton(EOptionButton::GeneralOptions)->IsEnabled(),
        GetOptionButton(EOptionButton::HelpContents)->IsEnabled(),
        GetOptionButton(EOptionButton::ChangeSkin)->IsEnabled());
    // The leading colons are needed: inside the class the plain name finds this method, which
    // hides the free function.
    const SOptionLayout layout = ::LayOutOptionButtons(
        {0, 0, client.GetWidth(), client.GetHeight()}, size.width, size.height,
        {padding.left, padding.top, padding.right, padding.bottom}, switches);
    m_optionPanel->SetSize(layout.panel.x, layout.panel.y, layout.panel.width, layout.panel.height);
    for (const SOptionButtonInfo& info : OptionButtonTable()) {
        // A switched-off button has no place and keeps its old rectangle, which does not show
        // because it is hidden.
        if (const auto& place = layout.Place(info.button)) {
            GetOptionButton(info.button)->SetSize(place->x, place->y, place->width, place->height);
        }
    }
}

bool CSelectProjectTypeDlg::OnActivatePage(bool) {
    LayOutOptionButtons();
    if (CMainDlg* const host = GetHost()) {
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit);
        host->SetHelpTopic("#600");
        host->EnableButton(wizard::kExit, true);
        host->EnableFileMenu(true);
    }
    m_taskMenu->UpdateFileCommands();
    return true;
}

void CSelectProjectTypeDlg::OnMouseMove(wxMouseEvent& event) {
    if (auto* const window = dynamic_cast<wxWindow*>(event.GetEventObject())) {
        window->SetCursor(wxCursor(wxCURSOR_HAND));
    }
    // Without Skip the event would end here, and the button's other motion handlers would not see
    // it.
    event.Skip();
}

void CSelectProjectTypeDlg::LoadSkinImages() {
    ReleaseCachedImages();
    SPageImages& images = Images();
    // The width comes from the default skin's picture, whichever skin is in use. It is looked up
    // only while negative, so a failed load is tried again on the next call.
    if (images.designWidth < 0) {
        const vanto::String folder = m_app.GetFolder(7, 4);
        const vanto::P<vanto::gui::IImage> design =
            loadSkinImage(vanto::String::fromUTF8(
                              (folder.toStdString() + "default/images/selectproject").c_str()),
                          false);
        if (design) {
            images.designWidth = design->getSize().width;
        }
    }
    if (const CSkinManager* const skins = m_app.GetSkinManager(); skins && skins->IsLoaded()) {
        SetBackgroundPositionCopy(skins->GetMainBackgroundPosition());
    }
    const std::string folder = m_app.GetSkinImagesFolder().toStdString();
    const auto load = [&folder](const char* name, bool useDefault) {
        return loadSkinImage(vanto::String::fromUTF8((folder + name).c_str()), useDefault);
    };
    images.cover = load("selectproject_noscale", false);
    // A cover picture takes precedence; only without one is the plain background loaded, the one
    // picture here that is asked for with useDefault set.
    if (!images.cover) {
        images.background = load("selectproject", true);
    }
    images.topRight = load("selectproject_top", false);
    images.leftStrip = load("selectproject_leftmenu_noscale", false);
    images.fittedCorner = load("selectproject_bottom.png", false);
    // Null in a release build, and also when the badge could not be made.
    images.bottomRight = m_app.IsReleaseVersion() ? nullptr : badgeImage();
}

void CSelectProjectTypeDlg::OnBackgroundComposed() {
    const vanto::P<vanto::gui::IImage>& composed = GetComposedBackground();
    if (!composed) {
        return;
    }
    // The menu and m_masterBackground both take the new picture, so that what they draw behind the
    // controls matches the page. If nothing was composed, the early return leaves both as they
    // were.
    m_taskMenu->SetMasterBackground(composed, this);
    m_masterBackground = makeMasterBackground(composed.get(), this);
    LayOutOptionButtons();
    if (!m_tracedPaint) {
        m_tracedPaint = true;
        KELVAD_TRACE("start page painted");
    }
}

wxWindow* CSelectProjectTypeDlg::GetMenuHostWindow() {
    return m_menuBar != nullptr ? m_menuBar->GetHost() : nullptr;
}

vanto::P<IMasterBackground> CSelectProjectTypeDlg::getMasterBackground(std::int32_t) {
    // Null until a background has been composed; the argument makes no difference.
    return m_masterBackground;
}

bool CSelectProjectTypeDlg::HasOpenSubmenu() const {
    return m_taskMenu->HasOpenSubmenu();
}

CPaintedButtonCtrl* CSelectProjectTypeDlg::GetOptionButton(EOptionButton button) const {
    // The enum value is the index under which OnInitDialog stored the button, so the buttons must
    // have been created before the result is used.
    return m_optionButtons[static_cast<std::size_t>(button)];
}
