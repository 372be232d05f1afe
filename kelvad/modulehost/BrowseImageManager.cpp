/*
 * Drives a two-page flow: the user names a disc image on the selection page, and the panel then
 * shows its contents. CreatePages sets up the shared browser module before it makes the pages, and
 * SetCurrentPage moves between them. The remembered path travels between the selection page and
 * the profile through storePath and restorePath, which do nothing unless that page is current. The
 * navigation queries therefore also save the path, and CanGoNext goes further by loading the image
 * into the panel. m_panel stays null until the page's window callback has run, so the code tests
 * it before use.
 */
#include "kelvad/modulehost/BrowseImageManager.h"

#include "isobrowser/App.h"
#include "isobrowser/MainPanel.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/WxParentApplication.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/modulehost/ModuleButtons.h"
#include "kelvad/modulehost/WxMainPage.h"
#include "kelvad/status/SelectImagePage.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "wxutil/WxText.h"

namespace kelvat {

namespace {

// The image browser's module number in the application's folders.
constexpr unsigned kBrowseImageModule = 16;
const char16_t* const kBrowseImageSection = u"BrowseImageFile";
const char16_t* const kBrowseImagePathKey = u"ImagePath";

SFileType browseImageFileType(const char16_t* key, const char16_t* english,
                              const char16_t* extension) {
    return SFileType{wxutil::fromWxString(wxutil::lookupWxText(key, english)),
                     {vanto::String(extension)}};
}

}  // namespace

CBrowseImageManager::CBrowseImageManager(CKelvadApp& app) : m_app(app) {
    // The names are looked up once, here; GetOpenFileTypes hands out this stored list, so a later
    // change of language does not alter it.
    m_fileTypes = {
        browseImageFileType(u"Global.FileType.IsoFiles", u"Disc ISO Files", u".iso"),
        browseImageFileType(u"Global.FileType.CueFiles", u"Disc CUE Files", u".cue"),
        browseImageFileType(u"Global.FileType.ZubdiscFiles", u"Zubdisc Files", u".zubdisc")};
}

CBrowseImageManager::~CBrowseImageManager() {
    // The panel was given a raw pointer to m_wizard, so its page goes before the wizard does.
    // m_panel does not own the window and is cleared with it.
    m_panelPage.reset();
    m_panel = nullptr;
    m_wizard.reset();
    m_selectImagePage.reset();
}

void CBrowseImageManager::CreatePages(IMainPageHost& host) {
    m_wizard = std::make_unique<CWxParentApplicationBrowseImage>(m_app, this);
    // The module object is a global one, so these settings reach whatever else uses it. They are
    // made before the panel is constructed.
    const vanto::P<isobrowser::CApp>& module = vanto::globalObject<isobrowser::CApp>();
    module->setSkinProvider(m_app.GetControlSkinProvider());
    module->setProgramFolder(wxFileName(wxString::FromUTF8(m_app.GetAppFolder()), wxString()));
    module->setLanguageFolder(
        wxFileName(wxutil::toWxString(m_app.GetFolder(kBrowseImageModule, 3)), wxString()));
    module->setSkinFolder(
        wxFileName(wxutil::toWxString(m_app.GetFolder(kBrowseImageModule, 4)), wxString()));
    module->setDataFolder(wxString::FromUTF8(m_app.GetRegistryKeyText()) + "\\isobrowser");
    module->setLanguage(vanto::String());

    // The callback fills m_panel when the page asks for its window. It reads m_wizard at that
    // moment, so the wizard has to exist by then.
    m_panelPage = std::make_unique<CWxMainPage>(m_app, [this](wxWindow* parent) -> wxWindow* {
        m_panel = new isobrowser::CMainPanel(parent, m_app.GetControlSkinProvider());
        m_panel->setParentApplication(m_wizard.get());
        return m_panel;
    });
    m_panelPage->SetButtonMask(wizard::kBack);
    m_selectImagePage = std::make_unique<CManagedSelectImagePage>(m_app);
    // The window can be made here only if the host is itself a wxWindow, since it becomes the
    // parent.
    if (auto* const window = dynamic_cast<wxWindow*>(&host)) {
        m_panelPage->CreatePage(window);
    }
    m_currentPage = nullptr;
}

IMainPage* CBrowseImageManager::GetPage(int index) {
    switch (index) {
        case kSelectPage:
            return m_selectImagePage.get();
        case kPanelPage:
            return m_panelPage.get();
        default:
            return nullptr;
    }
}

void CBrowseImageManager::LoadProject(const STaskRequest&) {
    restorePath();
}

void CBrowseImageManager::CloseProject() {
    // With no current page, later calls of storePath leave the profile alone.
    m_currentPage = nullptr;
    if (m_panel != nullptr) {
        m_panel->clearTree();
    }
}

bool CBrowseImageManager::selectPageIsCurrent() const {
    // Before CreatePages both pointers are null and would compare equal; the null test keeps
    // restorePath and storePath from using a page that does not exist.
    return m_currentPage != nullptr && m_currentPage == m_selectImagePage.get();
}

void CBrowseImageManager::restorePath() {
    if (!selectPageIsCurrent()) {
        return;
    }
    const vanto::String path = m_app.GetProfileString(
        vanto::String(kBrowseImageSection), vanto::String(kBrowseImagePathKey), vanto::String());
    m_selectImagePage->SetImagePath(path.toStdU16String());
}

void CBrowseImageManager::storePath() {
    if (!selectPageIsCurrent()) {
        return;
    }
    m_app.WriteProfileString(vanto::String(kBrowseImageSection), vanto::String(kBrowseImagePathKey),
                             vanto::String::copyOf(m_selectImagePage->GetImagePath().c_str()));
}

bool CBrowseImageManager::CanGoBack() {
    storePath();
    return true;
}

bool CBrowseImageManager::CanGoNext() {
    // The path is saved before the image is opened, so it is remembered even if loading fails.
    // Asking this question has an effect: the answer is the result of loading the image into the
    // panel.
    storePath();
    if (!selectPageIsCurrent() || m_panel == nullptr) {
        return false;
    }
    const vanto::String path = vanto::String::copyOf(m_selectImagePage->GetImagePath().c_str());
    return m_panel->loadImage(vanto::globalObject<vanto::IPathes>()->pathToUri(path));
}

bool CBrowseImageManager::SetCurrentPage(IMainPage* page, bool /*forward*/) {
    // The order matters: storePath still sees the page being left, restorePath the page being
    // entered. Going from the selection page to the panel writes the path and restores nothing;
    // the way back writes nothing and reads the path again.
    storePath();
    m_currentPage = page;
    restorePath();
    m_nextEnabled = true;
    m_backEnabled = true;
    // Returning to the selection page drops the tree of the image shown before. The panel is the
    // last page, so Next is switched off there.
    if (page != nullptr && page == m_selectImagePage.get() && m_panel != nullptr) {
        m_panel->clearTree();
    } else if (page != nullptr && page == m_panelPage.get()) {
        m_nextEnabled = false;
    }
    return true;
}

int CBrowseImageManager::GetNextPageIndex(bool /*peek*/) {
    storePath();
    // The panel page, like having no page at all, gives -1.
    return selectPageIsCurrent() ? 2 : -1;
}

int CBrowseImageManager::GetPreviousPageIndex() {
    storePath();
    return m_currentPage != nullptr && m_currentPage == m_panelPage.get() ? 1 : -1;
}

wxString CBrowseImageManager::GetPageTitle() {
    return wxutil::lookupWxText(u"authed.CBrowseImageManager.BrowseImage",
                                u"Browse disc images and extract files or folders?");
}

bool CBrowseImageManager::IsButtonEnabled(int button) {
    switch (button) {
        case 1:
            return false;
        case wizard::kBack:
            return m_backEnabled;
        case wizard::kNext:
            return m_nextEnabled;
        default:
            return true;
    }
}

CMainDlg* CBrowseImageManager::MainWindow() const {
    // Null if the host is not the main dialog.
    return dynamic_cast<CMainDlg*>(m_app.GetMainPageHost());
}

void CBrowseImageManager::EnableNext(bool enable) {
    // Without a current page no window is passed on. m_nextEnabled is the flag that
    // IsButtonEnabled answers from.
    forwardModuleButton(m_currentPage != nullptr ? MainWindow() : nullptr, wizard::kNext, enable,
                        m_nextEnabled);
}

void CBrowseImageManager::EnableBack(bool enable) {
    forwardModuleButton(m_currentPage != nullptr ? MainWindow() : nullptr, wizard::kBack, enable,
                        m_backEnabled);
}

}  // namespace kelvat
