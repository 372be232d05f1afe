// The autorun host: module set-up, pages, the project in the application's project, the
// remembered mode and the module's start files in the engine's data project.
#include "kelvad/modulehost/AutoStartManager.h"

#include <wx/event.h>

#include "aed/App.h"
#include "aed/Module.h"
#include "aed/data/VolumeProducer.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/WxAutoStartModePage.h"
#include "kelvad/app/WxEmbeddedToolbar.h"
#include "kelvad/app/WxParentApplication.h"
#include "kelvad/engine/volumes/ProjectNodes.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/modulehost/ModuleButtons.h"
#include "kelvad/modulehost/ModuleProjectResources.h"
#include "kelvad/modulehost/WxMainPage.h"
#include "kelvad/util/PathText.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vorx/Project.h"
#include "wxutil/WxText.h"

namespace kelvat {

namespace {

using AutorunProject = aed::data::CProject;
using modulehost::moduleEngineText;
using modulehost::moduleTextOf;

constexpr std::int32_t kAutorunType = 25;
// The autorun editor's module number for the folder service.
constexpr unsigned kAutorunModule = 12;

// The title, help topic and hint of each page of the list.
struct SAutoStartPageText {
    const char16_t* titleKey;
    const char16_t* title;
    const char* help;
    const char16_t* hintKey;
    const char16_t* hint;
};

const SAutoStartPageText kAutoStartPageTexts[CAutoStartManager::kPageCount] = {
    {u"CAutoStartManager.SelectModePage", u"Select Mode of Autostart", "#550", nullptr, nullptr},
    {u"aed.CWindowWizard.StartPage", u"Start page", "#570", u"aed.CWindowWizard.StartPageHint",
     u"How do you want to start?"},
    {u"aed.CWindowWizard.StartPage", u"Start page", "#560", u"aed.CWindowWizard.StartPageHint",
     u"How do you want to start?"},
    {u"aed.CWindowWizard.Splash", u"Create Splash", "#580", u"aed.CWindowWizard.SplashHint",
     u"Define how to look the splash screen."},
    {u"aed.CWindowWizard.EditDesign", u"Edit Design", "#590", u"aed.CWindowWizard.EditDesignHint",
     u"Edit the design."},
};

// The module's panels in the order they are made.
constexpr int kAutoStartMadeOrder[] = {
    CAutoStartManager::kStartPage, CAutoStartManager::kSimplePage, CAutoStartManager::kEditorPage,
    CAutoStartManager::kSplashPage, CAutoStartManager::kModePage};

// The source path of an engine node ("" for none): a local file's path, else the text.
wxString autoStartSourceOf(vorx::INode& node) {
    const auto own = vorx::query<IP2VNode>(&node, kIdP2VNode);
    const auto data =
        own ? vorx::Ref<vorx::IDataNode>::adopt(own->GetDataNode()) : vorx::Ref<vorx::IDataNode>();
    const std::u16string source =
        data ? engineTextOf(vorx::Ref<vorx::IString>::adopt(data->GetSourceText()).get())
             : std::u16string();
    if (source.empty() || source == u"null:") {
        return wxString();
    }
    const std::u16string path = isLocalFilePath(source) ? engineUrlText(source) : source;
    return wxutil::toWxString(vanto::String(path.c_str()));
}

void importAutoStartFolder(vorx::IDirectory& from, aed::data::CVolumeFolder& into) {
    const auto children = vorx::Ref<vorx::IEnum>::adopt(from.Enumerate(vorx::kEnumAll));
    while (children && children->HasMore()) {
        const auto node =
            vorx::Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(children->Next(vorx::kIdNode)));
        if (!node) {
            continue;
        }
        const wxString name = moduleTextOf(vorx::Ref<vorx::IString>::adopt(node->GetName()).get());
        const wxString source = autoStartSourceOf(*node);
        if (const auto folder = vorx::query<vorx::IDirectory>(node.get(), vorx::kIdDirectory)) {
            auto made = std::make_shared<aed::data::CVolumeFolder>(name, source);
            importAutoStartFolder(*folder, *made);
            into.add(std::move(made));
        } else if (const auto file = vorx::query<vorx::IFile>(node.get(), vorx::kIdFile)) {
            into.add(std::make_shared<aed::data::CVolumeFile>(
                name, source, static_cast<std::int64_t>(file->GetSize())));
        }
    }
}

// The module's output as the exporter takes it; vanto::CCastError for an item that claims to
// be a folder and is none.
modulehost::SModuleItem autoStartExportItemOf(const aed::data::CVolumeItem& item) {
    modulehost::SModuleItem converted{item.isFolder(), item.getName(), item.getFilePath(), {}};
    if (item.isFolder()) {
        const aed::data::CVolumeFolder& folder = aed::data::folderOf(item);
        for (std::size_t i = 0; i < folder.getCount(); ++i) {
            converted.items.push_back(autoStartExportItemOf(folder.getItem(i)));
        }
    }
    return converted;
}

}  // namespace

CAutoStartManager::CAutoStartManager(CKelvadApp& app) : m_app(app), m_export(kOwnerTag) {}

CAutoStartManager::~CAutoStartManager() {
    m_hostPages.clear();
    m_wizard.reset();
}

// -- Pages --

bool CAutoStartManager::initModule() {
    const vanto::P<aed::CApp>& module = vanto::globalObject<aed::CApp>();
    const auto folder = [this](unsigned number, unsigned kind) {
        return wxutil::toWxString(m_app.GetFolder(number, kind));
    };
    const wxString language = wxString::FromUTF8(m_app.GetLanguageTag());
    module->setProgramFolder(wxString::FromUTF8(m_app.GetAppFolder()));
    module->setLanguageFolder(folder(kAutorunModule, 3));
    module->setLanguage(language);
    module->setUserDataFolder(folder(kAutorunModule, 10));
    module->setSkinFolder(folder(kAutorunModule, 4));
    module->setGraphicsSkinFolder(folder(6, 4));
    module->setThemeFolder(folder(kAutorunModule, 7));
    module->setLayoutFolder(folder(kAutorunModule, 14));
    module->setSettingsKey(wxString::FromUTF8(m_app.GetRegistryKeyText()) + "\\autoruneditor");
    module->setLanguage(language);
    return module->init();
}

void CAutoStartManager::CreatePages(IMainPageHost& host) {
    const std::shared_ptr<aed::IModule> module = aed::getModule();
    if (!module) {
        throw vanto::CException(u"Can not load autoruneditor plugin", vanto::null);
    }
    m_wizard = std::make_unique<CWxParentApplicationAutorun>(m_app, this);
    if (!initModule()) {
        throw vanto::CException(u"Can not load autoruneditor plugin", vanto::null);
    }
    wxWindow* const mainWindow = dynamic_cast<wxWindow*>(&host);
    m_panels.assign(kPageCount, nullptr);
    m_hostPages.clear();
    m_hostPages.resize(kPageCount);
    for (const int index : kAutoStartMadeOrder) {
        CWxMainPage::ToolBarFactory toolBar;
        if (index == kEditorPage) {
            toolBar = [this](wxWindow* parent) -> wxToolBarBase* {
                auto* const bar =
                    new CWxEmbeddedToolbar(parent, m_app.GetControlSkinProvider(), wxID_ANY);
                bar->applyLook();
                return bar;
            };
        }
        auto page = std::make_unique<CWxMainPage>(
            m_app,
            [this, index, module](wxWindow* parent) -> wxWindow* {
                if (index == kModePage) {
                    m_modePanel = new CWxAutoStartModePage(
                        parent, {wxutil::toWxString(m_app.GetSkinImagesFolder()),
                                 wxutil::toWxString(m_app.GetDefaultSkinImagesFolder())});
                    m_modePanel->setMode(m_project.getFormat() == AutorunProject::kFormatSimple);
                    m_modePanel->update();
                    return m_modePanel;
                }
                aed::CWizardPage* panel = nullptr;
                switch (index) {
                    case kStartPage:
                        panel = module->createStartPage(parent);
                        break;
                    case kSimplePage:
                        panel = module->createSimplePage(parent);
                        break;
                    case kSplashPage:
                        panel = module->createSplashPage(parent);
                        break;
                    default:
                        panel = module->createEditorPage(parent);
                        break;
                }
                panel->setWizard(m_wizard.get());
                const SAutoStartPageText& text = kAutoStartPageTexts[index];
                panel->setHint(PageText(text.hintKey, text.hint));
                if (index == kSplashPage || index == kEditorPage) {
                    // No theme downloads inside the program.
                    if (wxWindow* const link =
                            wxWindow::FindWindowByName("MoreThemesHyperlink", panel)) {
                        link->Hide();
                    }
                }
                panel->loadFromProject(m_project);
                m_panels[static_cast<std::size_t>(index)] = panel;
                return panel;
            },
            std::move(toolBar));
        if (mainWindow) {
            page->CreatePage(mainWindow);
        }
        m_hostPages[static_cast<std::size_t>(index)] = std::move(page);
    }
    m_current = nullptr;
    m_project.reset(0);
}

IMainPage* CAutoStartManager::GetPage(int index) {
    return GetHostPage(index);
}

CWxMainPage* CAutoStartManager::GetHostPage(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_hostPages.size()
               ? m_hostPages[static_cast<std::size_t>(index)].get()
               : nullptr;
}

aed::CWizardPage* CAutoStartManager::GetPanel(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_panels.size()
               ? m_panels[static_cast<std::size_t>(index)]
               : nullptr;
}

int CAutoStartManager::GetCurrentPageIndex() const {
    if (m_current == nullptr) {
        return -1;
    }
    for (int index = 0; index < static_cast<int>(m_hostPages.size()); ++index) {
        if (m_hostPages[static_cast<std::size_t>(index)].get() == m_current) {
            return index;
        }
    }
    return -1;
}

CMainDlg* CAutoStartManager::MainWindow() const {
    return dynamic_cast<CMainDlg*>(m_app.GetMainPageHost());
}

wxString CAutoStartManager::PageText(const char16_t* key, const char16_t* english) const {
    return key == nullptr ? wxString() : wxutil::lookupWxText(key, english);
}

// -- Project --

void CAutoStartManager::LoadProject(const STaskRequest&) {
    m_project.reset(0);
    loadModeSetting();
    const vorx::Ref<vorx::IProject>& engineProject = m_app.GetProjectState().engineProject;
    if (!engineProject) {
        return;
    }
    const modulehost::CModuleProjectResources resources(*engineProject, "AED");
    const modulehost::ELoadResult loaded =
        resources.Load("aedManager", [this](wxXmlNode* root, graphics::IResourceInputStore& store) {
            m_project.read(root, store);
        });
    if (loaded == modulehost::ELoadResult::kDamaged) {
        // The stored project cannot be read: the user hears so and gets a new project.
        m_project.reset(0);
        loadModeSetting();
        m_app.ShowMessageNoCaption(
            PageText(u"CAutoStartManager.DamagedProject",
                     u"The autostart project stored in this project file is damaged.\nA new "
                     u"project is started."),
            CKelvadApp::kMbOk | CKelvadApp::kMbIconError);
    }
    for (aed::CWizardPage* const panel : m_panels) {
        if (panel != nullptr) {
            panel->loadFromProject(m_project);
        }
    }
    if (m_modePanel != nullptr) {
        m_modePanel->setMode(m_project.getFormat() == AutorunProject::kFormatSimple);
        m_modePanel->update();
    }
}

void CAutoStartManager::CloseProject() {
    m_current = nullptr;
    m_project.reset(0);
}

bool CAutoStartManager::SaveProject() {
    commitCurrentPage();
    const vorx::Ref<vorx::IProject>& engineProject = m_app.GetProjectState().engineProject;
    if (engineProject) {
        const modulehost::CModuleProjectResources resources(*engineProject, "AED");
        resources.Save("aedManager",
                       [this](wxXmlNode* root, graphics::IResourceOutputStore& store) {
                           m_project.write(root, store);
                       });
    }
    SetModified(false, true);
    return true;
}

void CAutoStartManager::loadModeSetting() {
    const vanto::String section =
        m_app.GetProjectTypeName(kAutorunType) + vanto::String(u"\\ModePage");
    m_project.setFormat(
        m_app.GetProfileInt(section, vanto::String(u"FormatType"), AutorunProject::kFormatSimple));
}

void CAutoStartManager::saveModeSetting() {
    const vanto::String section =
        m_app.GetProjectTypeName(kAutorunType) + vanto::String(u"\\ModePage");
    m_app.WriteProfileInt(section, vanto::String(u"FormatType"), m_project.getFormat());
}

void CAutoStartManager::commitCurrentPage() {
    const int index = GetCurrentPageIndex();
    if (index == kSplashPage || index == kEditorPage) {
        GetPanel(index)->saveToProject(m_project);
    }
    const bool simple = m_modePanel != nullptr
                            ? m_modePanel->getMode()
                            : m_project.getFormat() == AutorunProject::kFormatSimple;
    if (index == kModePage) {
        if (simple) {
            m_project.setFormat(AutorunProject::kFormatSimple);
        } else if (m_project.getFormat() == AutorunProject::kFormatSimple) {
            m_project.setFormat(AutorunProject::kFormatAutorun);
        }
    }
    if (simple && index == kSimplePage) {
        GetPanel(index)->saveToProject(m_project);
    } else if (!simple && index == kStartPage) {
        GetPanel(index)->saveToProject(m_project);
    }
    saveModeSetting();
}

bool CAutoStartManager::SetCurrentPage(IMainPage* page, bool) {
    commitCurrentPage();
    if (CMainDlg* const window = MainWindow(); window && page) {
        for (int index = 0; index < kPageCount; ++index) {
            if (GetHostPage(index) == page && window->GetCurrentMainPage() == page) {
                m_baseIndex = window->GetCurrentPageIndex() - index;
            }
        }
    }
    m_current = page;
    m_nextEnabled = true;
    m_backEnabled = true;
    const int index = GetCurrentPageIndex();
    if (index == kSimplePage || index == kEditorPage) {
        refreshVolume();
    }
    if (index == kModePage && m_modePanel != nullptr) {
        m_modePanel->setMode(m_project.getFormat() == AutorunProject::kFormatSimple);
        m_modePanel->update();
    } else if (aed::CWizardPage* const panel = GetPanel(index)) {
        panel->loadFromProject(m_project);
    }
    return true;
}

bool CAutoStartManager::CanSaveProject(bool) {
    aed::CWizardPage* const panel = GetPanel(GetCurrentPageIndex());
    return panel == nullptr || panel->validate(m_project, false, true, true);
}

bool CAutoStartManager::CanGoBack() {
    commitCurrentPage();
    aed::CWizardPage* const panel = GetPanel(GetCurrentPageIndex());
    return panel == nullptr || panel->validate(m_project, true, false, false);
}

bool CAutoStartManager::CanGoNext() {
    commitCurrentPage();
    aed::CWizardPage* const panel = GetPanel(GetCurrentPageIndex());
    return panel == nullptr || panel->validate(m_project, false, true, false);
}

bool CAutoStartManager::OnCommand(std::uint32_t id, std::int32_t code) {
    const int index = GetCurrentPageIndex();
    if (index != kStartPage && index != kSplashPage && index != kEditorPage) {
        return false;
    }
    aed::CWizardPage* const panel = GetPanel(index);
    wxCommandEvent event(wxEVT_MENU, static_cast<int>(id & 0xFFFF));
    event.SetInt(code);
    event.SetEventObject(panel);
    // The panel's own handlers only: the command came down from the main window.
    return panel->GetEventHandler()->ProcessEventLocally(event);
}

// -- Flow --

bool CAutoStartManager::SimpleNow() const {
    if (GetCurrentPageIndex() == kModePage && m_modePanel != nullptr) {
        return m_modePanel->getMode();
    }
    return m_project.getFormat() == AutorunProject::kFormatSimple;
}

bool CAutoStartManager::isSimpleMode() {
    return m_project.getFormat() == AutorunProject::kFormatSimple;
}

int CAutoStartManager::GetNextPageIndex(bool) {
    commitCurrentPage();
    const int index = GetCurrentPageIndex();
    if (index < 0) {
        return -1;
    }
    const int discPages = MainIndex(kPageCount);
    const int afterStart =
        aed::CSplashPage::usesSplash(m_project) ? MainIndex(kSplashPage) : MainIndex(kEditorPage);
    if (SimpleNow()) {
        return index == kModePage || index == kStartPage ? MainIndex(kSimplePage) : discPages;
    }
    switch (index) {
        case kModePage:
            return MainIndex(kStartPage);
        case kStartPage:
        case kSimplePage:
            return afterStart;
        case kSplashPage:
            return MainIndex(kEditorPage);
        default:
            return discPages;
    }
}

int CAutoStartManager::GetPreviousPageIndex() {
    commitCurrentPage();
    const int index = GetCurrentPageIndex();
    if (index < 0) {
        return -1;
    }
    if (index == kModePage) {
        return MainIndex(kModePage) - 1;
    }
    if (SimpleNow()) {
        return index == kStartPage || index == kSimplePage ? MainIndex(kModePage)
                                                           : MainIndex(kSimplePage);
    }
    switch (index) {
        case kStartPage:
        case kSimplePage:
            return MainIndex(kModePage);
        case kSplashPage:
            return MainIndex(kStartPage);
        default:
            return aed::CSplashPage::usesSplash(m_project) ? MainIndex(kSplashPage)
                                                           : MainIndex(kStartPage);
    }
}

// -- Questions of the main window --

wxString CAutoStartManager::GetPageTitle() {
    const int index = GetCurrentPageIndex();
    return index < 0
               ? wxString()
               : PageText(kAutoStartPageTexts[index].titleKey, kAutoStartPageTexts[index].title);
}

wxString CAutoStartManager::GetHelpTopic() {
    const int index = GetCurrentPageIndex();
    return index < 0 ? wxString() : wxString(kAutoStartPageTexts[index].help);
}

wxString CAutoStartManager::GetVolumeName() {
    const auto volume = vorx::query<vorx::IVolume>(m_app.GetProjectVolume().get(), vorx::kIdVolume);
    return volume ? moduleTextOf(vorx::Ref<vorx::IString>::adopt(volume->GetLabel()).get())
                  : wxString();
}

void CAutoStartManager::SetModified(bool modified, bool fromModule) {
    if (modified && fromModule) {
        m_app.SetModified(true);
    }
    m_project.setModified(modified);
}

void CAutoStartManager::EnableNext(bool enable) {
    forwardModuleButton(m_current != nullptr ? MainWindow() : nullptr, wizard::kNext, enable,
                        m_nextEnabled);
}

void CAutoStartManager::EnableBack(bool enable) {
    forwardModuleButton(m_current != nullptr ? MainWindow() : nullptr, wizard::kBack, enable,
                        m_backEnabled);
}

// -- Writing --

vorx::Ref<vorx::IDirectory> CAutoStartManager::VolumeRoot() const {
    const auto volume = vorx::query<vorx::IVolume>(m_app.GetProjectVolume().get(), vorx::kIdVolume);
    return volume ? vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory())
                  : vorx::Ref<vorx::IDirectory>();
}

void CAutoStartManager::refreshVolume() {
    m_project.getVolume().clear();
    if (const vorx::Ref<vorx::IDirectory> root = VolumeRoot()) {
        importAutoStartFolder(*root, m_project.getVolume());
    }
}

bool CAutoStartManager::PrepareWrite() {
    try {
        const auto data = vorx::query<vorx::IDataProject>(
            m_app.GetProjectState().engineProject.get(), vorx::kIdDataProject);
        if (const auto component =
                data ? vorx::Ref<vorx::IDataComponent>::adopt(data->GetDataComponent())
                     : vorx::Ref<vorx::IDataComponent>()) {
            m_export.SetFileSystems(*component, {"UDF 1.02"});
        }
        m_project.getVolume().clear();
        const std::unique_ptr<aed::data::IVolumeProducer> producer =
            aed::data::createVolumeProducer(m_project, wxString::FromUTF8(m_app.GetAppFolder()),
                                            wxutil::toWxString(m_app.GetFolder(kAutorunModule, 15)),
                                            wxString(), "autorun.exe", 0, wxString());
        const vorx::Ref<vorx::IDirectory> root = VolumeRoot();
        if (!root) {
            return true;
        }
        if (!producer) {
            throw vanto::CException(u"No autorun producer is installed", vanto::null);
        }
        const std::shared_ptr<aed::data::CVolumeFolder> produced = producer->produce(m_project);
        bool abort = false;
        if (produced) {
            m_export.Export(autoStartExportItemOf(*produced), *root, abort);
        }
        if (abort) {
            // Nothing half exported goes onto the disc.
            FinishWrite();
            return false;
        }
        return true;
    } catch (...) {
        FinishWrite();
        return false;
    }
}

bool CAutoStartManager::FinishWrite() {
    m_export.RemoveAll(VolumeRoot().get());
    return true;
}

}  // namespace kelvat
