// The authoring host: module set-up, pages, the project in the application's project, the
// remembered choices and the module's files in the engine's data project.
#include "kelvad/modulehost/AuthoringManager.h"

#include <wx/log.h>

#include "authed/Module.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/WxEmbeddedToolbar.h"
#include "kelvad/app/WxParentApplication.h"
#include "kelvad/engine/volumes/EngineEntries.h"
#include "kelvad/engine/volumes/ProjectNodes.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/modulehost/ModuleButtons.h"
#include "kelvad/modulehost/ModuleProjectResources.h"
#include "kelvad/modulehost/ModuleVolumeExport.h"
#include "kelvad/modulehost/WxMainPage.h"
#include "kelvad/status/ManagedDumpImageOptionsPage.h"
#include "kelvad/status/ManagedWriteStatusDlg.h"
#include "kelvad/taskpages/ManagedInsertAndOptionsPages.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vorx/Project.h"
#include "wxutil/WxText.h"

namespace kelvat {

namespace {

using authed::data::CProject;

// Picks the project type whose name starts every settings section of this class.
constexpr std::int32_t kAuthoringType = 26;
// The disc category that no authoring project is written on (HD DVD).
constexpr std::int32_t kHdDvdCategory = 3;
// The least result of the module's fitValue with which a disc is accepted; exactly 0.1 still
// passes.
constexpr double kLeastFitValue = 0.1;
// Feature bits: the image choice on the insert page, the slideshow and the movie buttons.
constexpr std::uint32_t kFeatureImageChoice = 47;
constexpr std::uint32_t kFeatureSlideshow = 24;
constexpr std::uint32_t kFeatureMovieEditor = 23;

wxString authoringText(const char16_t* key, const char16_t* english) {
    return wxutil::lookupWxText(key, english);
}

// The title, help topic and hint of each page of the list (empty for the program's pages).
struct SPageText {
    // A null titleKey marks a page without a title and is tested before use. The help text is
    // turned into a string without a test, so it must be "" and not null where there is no topic.
    const char16_t* titleKey;
    const char16_t* title;
    const char* help;
    const char16_t* hintKey;
    const char16_t* hint;
};

// Rows are found by page index, so their order must follow the page constants. The program's own
// pages need their empty rows too, or the texts after them would move to the wrong pages.
const SPageText kPageTexts[CAuthoringManagerBase::kPageCount] = {
    {u"authed.CWindowWizard.StartPage", u"Start page", "#160000",
     u"authed.CWindowWizard.StartPageHint", u"How do you want to start?"},
    {u"authed.CWindowWizard.DisplaySettings", u"Movie Format Options", "#160010",
     u"authed.CWindowWizard.DisplaySettingsHint",
     u"The movies are converted into the needed TV System and Screen Format."},
    {u"authed.CWindowWizard.MoviesPage", u"Add Movies", "#160020",
     u"authed.CWindowWizard.MoviesPageHint", u"Add the movies for the video disc."},
    {u"authed.CWindowWizard.Editor", u"Edit your design", "#160030",
     u"authed.CWindowWizard.EditorHint", u"Design your menu"},
    {nullptr, nullptr, "", nullptr, nullptr},
    {nullptr, nullptr, "", nullptr, nullptr},
    {u"authed.CWindowWizard.Encoding", u"Encode", "#160040", u"authed.CWindowWizard.EncodingHint",
     u"Encode the movies or slideshows"},
    {nullptr, nullptr, "", nullptr, nullptr},
    {u"authed.CWindowWizard.Medium", u"What medium to use?", "#160090",
     u"authed.CWindowWizard.MediumHint",
     u"Please choose what kind of medium you like to use for your menu."},
    {u"authed.CWindowWizard.CopyData", u"Copy data to medium", "",
     u"authed.CWindowWizard.CopyDataHint", u"The data is copied to the selected folder or volume."},
    {u"authed.CWindowWizard.MenuPage", u"Menu theme or no menu", "#160110",
     u"authed.CWindowWizard.MenuPageHint",
     u"Please choose if you want to have a menu for your disc and what design you like to have."},
};

// The list positions of the module's panels, in the order they are made.
constexpr int kPanelPages[] = {
    CAuthoringManagerBase::kStartPage,    CAuthoringManagerBase::kDisplaySettingsPage,
    CAuthoringManagerBase::kMoviesPage,   CAuthoringManagerBase::kEditorPage,
    CAuthoringManagerBase::kEncodingPage, CAuthoringManagerBase::kMediumPage,
    CAuthoringManagerBase::kCopyDataPage, CAuthoringManagerBase::kMenuPage,
};

using modulehost::moduleEngineText;
using modulehost::moduleTextOf;

// The module's file tree as the exporter takes it.
modulehost::SModuleItem exportItemOf(const authed::data::SVolumeItem& item) {
    // Copies the item without its children and then adds them one by one by recursion, so the
    // result is a tree of its own that shares nothing with the module's.
    modulehost::SModuleItem converted{item.folder, item.name, item.path, {}};
    converted.items.reserve(item.items.size());
    for (const authed::data::SVolumeItem& inner : item.items) {
        converted.items.push_back(exportItemOf(inner));
    }
    return converted;
}

}  // namespace

CAuthoringManagerBase::CAuthoringManagerBase(CKelvadApp& app) : m_app(app), m_export(kOwnerTag) {
    setDefaultTitle();
}

// The module is shut down while its panels still exist. The wizard goes last because every panel
// was given a plain pointer to it.
CAuthoringManagerBase::~CAuthoringManagerBase() {
    if (m_module) {
        m_module->shutdown();
    }
    m_dumpPage.reset();
    m_insertPage.reset();
    m_writePage.reset();
    m_hostPages.clear();
    m_wizard.reset();
}

// -- Pages --

void CAuthoringManagerBase::CreatePages(IMainPageHost& host) {
    // Sets up the module and makes all pages. A failure throws before m_created is set, so after a
    // failed first call the questions that test that flag keep giving their answers for the time
    // before the pages.
    m_module = authed::getModule();
    if (!m_module) {
        throw vanto::CException(u"Can not load authoring plugin", vanto::null);
    }
    // Made before the pages, since each panel gets a pointer to it as soon as it is created.
    m_wizard = std::make_unique<CWxParentApplicationAuthoring>(m_app, this);
    authed::SEnvironment environment;
    environment.programFolder = wxString::FromUTF8(m_app.GetAppFolder());
    const auto folder = [this](unsigned module, unsigned kind) {
        return wxutil::toWxString(m_app.GetFolder(module, kind));
    };
    constexpr unsigned kModule = 14;
    environment.folders = {{"language", folder(kModule, 3)},    {"userdata", folder(kModule, 10)},
                           {"skin", folder(kModule, 4)},        {"graphicsskin", folder(6, 4)},
                           {"theme", folder(kModule, 7)},       {"theme2", folder(kModule, 7)},
                           {"filter", folder(4, 17)},           {"temp", folder(kModule, 21)},
                           {"secondtheme", folder(kModule, 34)}};
    // Each kind gets a key of its own with the number in it: kind 17 becomes "movieeditor.17" and
    // names the same folder as "filter" above.
    for (const unsigned kind : {0u, 17u, 7u, 34u, 4u, 21u, 8u, 3u, 24u, 25u, 26u, 31u, 32u}) {
        environment.folders[wxString::Format("movieeditor.%u", kind)] = folder(4, kind);
    }
    environment.settingsKey = wxString::FromUTF8(m_app.GetRegistryKeyText()) + "\\authoringeditor";
    // Null when the host is not a window. In that case the loop below makes the pages but creates
    // no windows for them.
    environment.dialogParent = dynamic_cast<wxWindow*>(&host);
    if (!m_module->init(environment)) {
        throw vanto::CException(u"Can not load authoring plugin", vanto::null);
    }

    wxWindow* const mainWindow = dynamic_cast<wxWindow*>(&host);
    // One empty place for each page index, so GetPanel can answer null for the program's own pages
    // and for panels that are not created yet.
    m_panels.assign(kPageCount, nullptr);
    m_hostPages.clear();
    // The pages are stored in the order of kPanelPages, and GetHostPage relies on this: position i
    // in one list belongs to position i in the other.
    for (const int index : kPanelPages) {
        CWxMainPage::ToolBarFactory toolBar;
        // The other pages pass on an empty factory and so have no embedded tool bar.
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
            [this, index](wxWindow* parent) -> wxWindow* {
                // Runs when the page creates its window. The index is captured by value because
                // the loop has its own variable for each round, which would be gone if the page
                // called this later.
                authed::CWizardPage* panel = nullptr;
                switch (index) {
                    case kStartPage: {
                        authed::CStartPage* const start = m_module->createStartPage(parent);
                        start->showFormatChoices(true, true);
                        panel = start;
                        break;
                    }
                    case kDisplaySettingsPage:
                        panel = m_module->createDisplaySettingsPage(parent);
                        break;
                    case kMoviesPage: {
                        authed::CMoviesPage* const movies = m_module->createMoviesPage(parent);
                        movies->showCreateButtons(m_app.IsFeatureEnabled(kFeatureSlideshow),
                                                  m_app.IsFeatureEnabled(kFeatureMovieEditor));
                        panel = movies;
                        break;
                    }
                    case kEditorPage:
                        panel = m_module->createEditorPage(parent);
                        break;
                    case kEncodingPage:
                        panel = m_module->createEncodingPage(parent);
                        break;
                    case kMediumPage: {
                        authed::CMediumPage* const medium = m_module->createMediumPage(parent);
                        const vorx::Ref<vorx::IManager>& engine = m_app.GetEngineManager();
                        // A missing engine counts as having no recorder, and is tested first so
                        // that the count is not asked of a null pointer.
                        medium->setNoRecorder(!engine || engine->GetRecorderCount() == 0);
                        panel = medium;
                        break;
                    }
                    case kCopyDataPage:
                        panel = m_module->createCopyDataPage(parent);
                        break;
                    // Stands for the menu page, the last one in kPanelPages. A new entry there
                    // needs a case of its own, or it would get a second menu panel.
                    default:
                        panel = m_module->createMenuPage(parent);
                        break;
                }
                panel->setWizard(m_wizard.get());
                panel->setHint(authoringText(kPageTexts[index].hintKey, kPageTexts[index].hint));
                // A borrowed pointer; the panel is not deleted through this list.
                m_panels[static_cast<std::size_t>(index)] = panel;
                return panel;
            },
            std::move(toolBar));
        // Made now: the project is shown in the panels before they are current.
        if (mainWindow) {
            page->CreatePage(mainWindow);
        }
        m_hostPages.push_back(std::move(page));
    }
    m_insertPage = std::make_unique<CManagedInsertAndOptionsPage>(
        m_app, 8, 3, m_app.IsFeatureEnabled(kFeatureImageChoice));
    m_writePage = std::make_unique<CManagedWriteStatusDlg>(m_app, 1004);
    // The formats are asked for through a function, so the page can get them when it needs them
    // and not as they are now.
    m_dumpPage = std::make_unique<CManagedDumpImageOptionsPage>(
        m_app, [this] { return m_app.EnumProjectImageFormats(); });
    m_current = nullptr;
    m_created = true;
    m_project.reset();
    // Must come after the loop: readSettings also hands the remembered folder to the movies panel,
    // which has to exist by then.
    readSettings();
}

// Answers from two sources: three pages are the program's own, and the rest are looked up among
// the pages that hold a module panel. Before CreatePages the result is null for each index.
IMainPage* CAuthoringManagerBase::GetPage(int index) {
    switch (index) {
        case kInsertAndOptionsPage:
            return m_insertPage.get();
        case kDumpImageOptionsPage:
            return m_dumpPage.get();
        case kWriteStatusPage:
            return m_writePage.get();
        default:
            break;
    }
    return GetHostPage(index);
}

CWxMainPage* CAuthoringManagerBase::GetHostPage(int index) const {
    for (std::size_t i = 0; i < std::size(kPanelPages); ++i) {
        // The size test covers the time when fewer pages exist than the table lists, before and
        // during CreatePages.
        if (kPanelPages[i] == index && i < m_hostPages.size()) {
            return m_hostPages[i].get();
        }
    }
    return nullptr;
}

// An index outside the list gives null, which includes the -1 that GetCurrentPageIndex returns.
// Callers can therefore pass that result on and test just the panel.
authed::CWizardPage* CAuthoringManagerBase::GetPanel(int index) const {
    return index >= 0 && index < kPageCount && !m_panels.empty()
               ? m_panels[static_cast<std::size_t>(index)]
               : nullptr;
}

int CAuthoringManagerBase::GetCurrentPageIndex() const {
    if (m_current == nullptr) {
        return -1;
    }
    for (int index = 0; index < kPageCount; ++index) {
        // The page is found by comparing pointers. GetPage is not const, but it changes nothing,
        // so the cast does no harm here.
        if (const_cast<CAuthoringManagerBase*>(this)->GetPage(index) == m_current) {
            return index;
        }
    }
    return -1;
}

// Null both when no page is current and when the current one is a page of the program, which has
// no module panel.
authed::CWizardPage* CAuthoringManagerBase::CurrentPanel() const {
    return GetPanel(GetCurrentPageIndex());
}

CMainDlg* CAuthoringManagerBase::MainWindow() const {
    return dynamic_cast<CMainDlg*>(m_app.GetMainPageHost());
}

bool CAuthoringManagerBase::HasMenu() {
    authed::CWizardPage* const editor = GetPanel(kEditorPage);
    // The editor panel decides when it exists, since it knows whether it is needed for this
    // project. Otherwise the project's own flag has to do.
    return editor ? editor->isNeeded(m_project) : !m_project.hasNoMenu();
}

bool CAuthoringManagerBase::EncodingNeeded() {
    authed::CWizardPage* const encoding = GetPanel(kEncodingPage);
    // Without the panel, a project whose volume has no items yet counts as not encoded.
    return encoding ? encoding->isNeeded(m_project) : m_project.getVolume().items.empty();
}

// -- The disc-type filter --

bool CAuthoringManagerBase::IsDiscTypeAccepted(std::int32_t discType) const {
    // Until the pages exist there is no project to judge by, so no type is filtered out.
    if (!m_created) {
        return true;
    }
    if (m_project.isBluRay()) {
        return discType >= 14 && discType <= 16;
    }
    // Types 3 and 13 are in neither range, so they are refused for both kinds of project.
    return discType == 1 || discType == 2 || (discType >= 4 && discType <= 12);
}

bool CAuthoringManagerBase::IsDiscAccepted(std::int32_t discType, std::int64_t capacityBytes,
                                           std::int32_t) const {
    if (!m_created || !m_module) {
        return true;
    }
    // A negative capacity means that it is not known; the largest one for this disc type is then
    // used, so the type is not refused too early.
    const std::int64_t capacity =
        capacityBytes < 0 ? m_app.GetMaximumDiscCapacity(discType, -1) : capacityBytes;
    return m_module->fitValue(m_project, capacity) >= kLeastFitValue;
}

bool CAuthoringManagerBase::IsDiscCategoryAccepted(std::int32_t category) const {
    if (!m_created) {
        // Before the pages exist just this one category is refused. Afterwards a Blu-ray project
        // takes category 2 alone and the others take 0 and 1.
        return category != kHdDvdCategory;
    }
    return m_project.isBluRay() ? category == 2 : category == 0 || category == 1;
}

// -- Project --

void CAuthoringManagerBase::LoadProject(const STaskRequest& request) {
    // The project is built in layers: empty, then the remembered choices, then what the project
    // file holds. Values that the file does not set keep the remembered choice.
    m_project.reset();
    readSettings();
    const vorx::Ref<vorx::IProject>& engineProject = m_app.GetProjectState().engineProject;
    // With no engine project there is nothing to read, and the panels keep what they show.
    if (!engineProject) {
        return;
    }
    const modulehost::CModuleProjectResources resources(*engineProject, "AUTHED");
    const modulehost::ELoadResult loaded = resources.Load(
        "authedManager", [this](wxXmlNode* root, graphics::IResourceInputStore& store) {
            m_project.read(root, store);
        });
    // Nothing stored means a new project, and the request decides its format in place of the
    // remembered one. Bit 0 stands for DVD: an info of 1 or 3 gives DVD, 0 or 2 gives Blu-ray 720.
    if (loaded == modulehost::ELoadResult::kNoXml && m_created) {
        m_project.setFormat((request.info & 1) != 0 ? CProject::kFormatDvd
                                                    : CProject::kFormatBluRay720);
    } else if (loaded == modulehost::ELoadResult::kDamaged) {
        // The stored project cannot be read: the user hears so and gets a new project.
        m_project.reset();
        // The reset above also removed the choices read at the start, so they are read again to
        // give the same state as for a new project.
        readSettings();
        m_app.ShowMessageNoCaption(
            authoringText(u"CAuthoringManagerBase.DamagedProject",
                          u"The authoring project stored in this project file is damaged.\nA new "
                          u"project is started."),
            CKelvadApp::kMbOk | CKelvadApp::kMbIconError);
    }
    // Reached after a good, an empty and a damaged project alike, so the panels show the values
    // that m_project ended up with.
    LoadPanels();
}

void CAuthoringManagerBase::LoadPanels() {
    for (const int index : kPanelPages) {
        // Pages without a created panel are passed over, so this can run before CreatePages.
        if (authed::CWizardPage* const panel = GetPanel(index)) {
            panel->loadFromProject(m_project);
        }
    }
}

void CAuthoringManagerBase::CloseProject() {
    // Cleared first so that a later commitCurrentPage finds no panel and does not write the closed
    // project's values into the next one.
    m_current = nullptr;
    m_project.reset();
    readSettings();
}

bool CAuthoringManagerBase::SaveProject() {
    // What the user changed on the current page is still in its panel; without this step it would
    // be missing from the saved file.
    commitCurrentPage();
    const vorx::Ref<vorx::IProject>& engineProject = m_app.GetProjectState().engineProject;
    if (!engineProject) {
        return false;
    }
    const modulehost::CModuleProjectResources resources(*engineProject, "AUTHED");
    if (!resources.Save("authedManager",
                        [this](wxXmlNode* root, graphics::IResourceOutputStore& store) {
                            m_project.write(root, store);
                        })) {
        return false;
    }
    // Reached after a successful save, so a failed one leaves the project marked as changed. The
    // application's own mark is not cleared here, since SetModified passes on just the value true.
    SetModified(false, true);
    return true;
}

bool CAuthoringManagerBase::CanSaveProject(bool quiet) {
    authed::CWizardPage* const panel = CurrentPanel();
    if (panel == nullptr) {
        return true;
    }
    // A panel that is still busy refuses before its values are checked.
    if (!panel->checkIdle()) {
        return false;
    }
    if (GetCurrentPageIndex() == kMediumPage) {
        // The cast relies on CreatePages, which puts a medium panel at this index. This page has
        // its own check because it alone takes the quiet flag.
        return static_cast<authed::CMediumPage*>(panel)->checkMedium(m_project, false, true, true,
                                                                     quiet);
    }
    return panel->validate(m_project, false, true, true);
}

// Moves the current panel's values into the project and then into the settings. It works on
// m_current, so it must run before that changes. With no current panel just the settings are
// written.
void CAuthoringManagerBase::commitCurrentPage() {
    const int index = GetCurrentPageIndex();
    authed::CWizardPage* const panel = GetPanel(index);
    if (panel != nullptr) {
        panel->saveToProject(m_project);
    }
    if (index == kStartPage) {
        // setTitle cuts the text to the allowed length, so the label below is compared with the
        // cut title and not with what the project holds.
        setTitle(m_project.getTitle());
        if (const auto volume =
                vorx::query<vorx::IVolume>(m_app.GetProjectVolume().get(), vorx::kIdVolume)) {
            const wxString label =
                moduleTextOf(vorx::Ref<vorx::IString>::adopt(volume->GetLabel()).get());
            // The label is written just when it differs. Otherwise merely leaving the start page
            // would mark the application's project as changed.
            if (label != m_title) {
                volume->SetLabel(moduleEngineText(m_title).get());
                m_app.SetModified(true);
            }
        }
    } else if (index == kMoviesPage && panel != nullptr) {
        // The folder is not part of the project; it is kept in the settings alone and comes back
        // in SetCurrentPage and readSettings.
        WriteProfileString(u"MoviesPage", u"Path",
                           static_cast<authed::CMoviesPage*>(panel)->getFolder());
    }
    writeSettings();
}

bool CAuthoringManagerBase::SetCurrentPage(IMainPage* page, bool forward) {
    (void)forward;
    // The page being left is still the current one here. After the change of m_current below, its
    // values could no longer be collected.
    commitCurrentPage();
    if (CMainDlg* const window = MainWindow();
        window && page && window->GetCurrentMainPage() == page) {
        for (int index = 0; index < kPageCount; ++index) {
            if (GetPage(index) == page) {
                // The distance between the window's page numbers and the ones used here: if the
                // window is at 7 and the page is number 2, the base is 5. It can be worked out
                // just when the window already shows this page.
                m_baseIndex = window->GetCurrentPageIndex() - index;
                break;
            }
        }
    }
    m_current = page;
    // A lock that the previous page put on the buttons must not carry over; the new page sets its
    // own through EnableNext and EnableBack.
    m_nextEnabled = true;
    m_backEnabled = true;
    const int index = GetCurrentPageIndex();
    authed::CWizardPage* const panel = GetPanel(index);
    // The program's pages have no panel to fill. The encoding panel is not loaded again on each
    // visit; it gets the project from LoadPanels.
    if (panel == nullptr || index == kEncodingPage) {
        return true;
    }
    // The project's values are in the panel before it is shown as current (its pageShown runs
    // after this), so that nothing the user changes on it is overwritten.
    panel->loadFromProject(m_project);
    if (index == kMoviesPage) {
        // An empty path means that none was remembered, and the panel then keeps its folder.
        const wxString path = ProfileString(u"MoviesPage", u"Path");
        if (!path.empty()) {
            static_cast<authed::CMoviesPage*>(panel)->setFolder(path);
        }
    }
    return true;
}

// -- Questions of the main window --

wxString CAuthoringManagerBase::GetPageTitle() {
    const int index = GetCurrentPageIndex();
    // The index is tested first because -1 must not reach the table; a null key marks a page
    // without a title of its own.
    if (index < 0 || kPageTexts[index].titleKey == nullptr) {
        return wxString();
    }
    return authoringText(kPageTexts[index].titleKey, kPageTexts[index].title);
}

wxString CAuthoringManagerBase::GetHelpTopic() {
    const int index = GetCurrentPageIndex();
    return index < 0 ? wxString() : wxString(kPageTexts[index].help);
}

bool CAuthoringManagerBase::IsButtonEnabled(int button) {
    // Button 1 is off on every page. Buttons 2 and 4 follow the flags that the module sets, and
    // any other number counts as enabled.
    switch (button) {
        case 1:
            return false;
        case 2:
            return m_backEnabled;
        case 4:
            return m_nextEnabled;
        default:
            return true;
    }
}

void CAuthoringManagerBase::SetModified(bool modified, bool fromModule) {
    // The application hears of changes that come from the module and of nothing else. Clearing the
    // mark affects the module's project alone, since the rest of the application's project may
    // still be unsaved.
    if (modified && fromModule) {
        m_app.SetModified(true);
    }
    m_project.setModified(modified);
}

bool CAuthoringManagerBase::IsModified() {
    return m_created && m_project.isModified();
}

bool CAuthoringManagerBase::CanClose() {
    // A page without a module panel does not hold up closing; otherwise the panel says whether its
    // work has ended.
    authed::CWizardPage* const panel = CurrentPanel();
    return panel == nullptr || panel->checkIdle();
}

wxString CAuthoringManagerBase::GetOutputPath() {
    return m_created ? m_project.getMediaFolder() : wxString();
}

// -- Listener --

void CAuthoringManagerBase::RequestNext() {
    const int index = GetCurrentPageIndex();
    // The module may move on by itself just from the two pages where work runs to an end. A
    // request from another page is ignored, so the user is not taken off a page they are working
    // on.
    if (index != kEncodingPage && index != kCopyDataPage) {
        return;
    }
    if (CMainDlg* const window = MainWindow()) {
        window->GoNext();
    }
}

void CAuthoringManagerBase::EnableNext(bool enable) {
    // Without a current page no window is passed, so the module cannot switch the buttons while
    // pages of another task are shown.
    forwardModuleButton(m_current != nullptr ? MainWindow() : nullptr, wizard::kNext, enable,
                        m_nextEnabled);
}

void CAuthoringManagerBase::EnableBack(bool enable) {
    forwardModuleButton(m_current != nullptr ? MainWindow() : nullptr, wizard::kBack, enable,
                        m_backEnabled);
}

void CAuthoringManagerBase::OnModuleModified(bool modified, bool fromModule) {
    SetModified(modified, fromModule);
}

bool CAuthoringManagerBase::downloadMenuThemes() {
    return m_module && m_module->downloadMenuThemes();
}

bool CAuthoringManagerBase::downloadMovieThemes() {
    return m_module && m_module->downloadMovieThemes();
}

// -- Settings --

int CAuthoringManagerBase::ProfileInt(const char16_t* section, const char16_t* key,
                                      int fallback) const {
    // All four helpers build the section in the same way, from the project type's name, a
    // backslash and the section. Reading and writing must agree on this, or the choices would not
    // be found again.
    const vanto::String full =
        m_app.GetProjectTypeName(kAuthoringType) + vanto::String(u"\\") + vanto::String(section);
    return m_app.GetProfileInt(full, vanto::String(key), fallback);
}

void CAuthoringManagerBase::WriteProfileInt(const char16_t* section, const char16_t* key,
                                            int value) const {
    const vanto::String full =
        m_app.GetProjectTypeName(kAuthoringType) + vanto::String(u"\\") + vanto::String(section);
    m_app.WriteProfileInt(full, vanto::String(key), value);
}

wxString CAuthoringManagerBase::ProfileString(const char16_t* section, const char16_t* key) const {
    const vanto::String full =
        m_app.GetProjectTypeName(kAuthoringType) + vanto::String(u"\\") + vanto::String(section);
    // A missing entry comes back as empty text, which the callers take to mean that nothing was
    // remembered.
    return wxutil::toWxString(m_app.GetProfileString(full, vanto::String(key), vanto::String()));
}

void CAuthoringManagerBase::WriteProfileString(const char16_t* section, const char16_t* key,
                                               const wxString& value) const {
    const vanto::String full =
        m_app.GetProjectTypeName(kAuthoringType) + vanto::String(u"\\") + vanto::String(section);
    m_app.WriteProfileString(full, vanto::String(key), wxutil::fromWxString(value));
}

// Fills the project with the remembered choices and overwrites what it held, so callers run it
// right after a reset and before the stored project is read.
void CAuthoringManagerBase::readSettings() {
    setDefaultTitle();
    m_project.setFormat(ProfileInt(u"StartPage", u"FormatType", CProject::kFormatDvd));
    m_project.setTvSystem(ProfileInt(u"FormatOptionsPage", u"TVSystem", CProject::kTvAutomatic));
    m_project.setAspectRatio(
        ProfileInt(u"FormatOptionsPage", u"AspectRatio", CProject::kAspect16to9));
    m_project.setNoMenu(ProfileInt(u"MenuPage", u"NoMenu", 0) != 0);
    m_project.setThemeName(ProfileString(u"MenuPage", u"Theme"));
    m_project.setMediaFolder(ProfileString(u"MediumPage", u"MediaPath"));
    // A 64-bit value, kept as its decimal text.
    long long size = 0;
    // An empty or unreadable text leaves the size at 0.
    ProfileString(u"MediumPage", u"TargetSize").ToLongLong(&size);
    m_project.setTargetSize(size);
    m_project.setTitle(GetVolumeName());
    const wxString path = ProfileString(u"MoviesPage", u"Path");
    if (!path.empty()) {
        // The panel is null until CreatePages has made it, and this method can run before that.
        if (auto* const movies = static_cast<authed::CMoviesPage*>(GetPanel(kMoviesPage))) {
            movies->setFolder(path);
        }
    }
}

// The counterpart of readSettings: each key must be written with the same section and type as it
// is read there. The movies folder is missing because commitCurrentPage writes it when that page
// is left.
void CAuthoringManagerBase::writeSettings() {
    WriteProfileInt(u"StartPage", u"FormatType", m_project.getFormat());
    WriteProfileInt(u"FormatOptionsPage", u"TVSystem", m_project.getTvSystem());
    WriteProfileInt(u"FormatOptionsPage", u"AspectRatio", m_project.getAspectRatio());
    WriteProfileInt(u"MenuPage", u"NoMenu", m_project.hasNoMenu() ? 1 : 0);
    WriteProfileString(u"MenuPage", u"Theme", m_project.getThemeName());
    WriteProfileString(u"MediumPage", u"MediaPath", m_project.getMediaFolder());
    // Written as text because WriteProfileInt takes an int: a size of 25000000000 bytes would not
    // fit.
    WriteProfileString(u"MediumPage", u"TargetSize",
                       wxString::Format("%lld", static_cast<long long>(m_project.getTargetSize())));
}

void CAuthoringManagerBase::setDefaultTitle() {
    setTitle(authoringText(u"CVideoTSDiscManager.DefaultTitle", u"My Movies"));
}

void CAuthoringManagerBase::setTitle(const wxString& text) {
    // The limit is applied here, so the title that goes to the volume label is already short
    // enough.
    m_title = text.Left(kMaxTitleLength);
}

// -- Writing --

void CAuthoringManagerBase::setFileSystems(bool bluRay) {
    const auto data = vorx::query<vorx::IDataProject>(m_app.GetProjectState().engineProject.get(),
                                                      vorx::kIdDataProject);
    const auto option = data ? vorx::Ref<vorx::IDataComponent>::adopt(data->GetDataComponent())
                             : vorx::Ref<vorx::IDataComponent>();
    // Without a data component there is nothing to set, and the project keeps the file systems it
    // has.
    if (!option) {
        return;
    }
    // Cleared before adding, or a project changed from DVD to Blu-ray would keep ISO9660 and
    // Joliet next to UDF 2.50.
    option->ClearFilesystems();
    if (bluRay) {
        option->AddFileSystem(moduleEngineText("UDF 2.50").get());
        return;
    }
    for (const char* name : {"UDF 1.02", "ISO9660-Level 1", "Joliet"}) {
        option->AddFileSystem(moduleEngineText(name).get());
    }
}

vorx::Ref<vorx::IDirectory> CAuthoringManagerBase::VolumeRoot() const {
    const auto volume = vorx::query<vorx::IVolume>(m_app.GetProjectVolume().get(), vorx::kIdVolume);
    // Gives an empty reference when there is no volume, so callers test the result before they use
    // it.
    return volume ? vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory())
                  : vorx::Ref<vorx::IDirectory>();
}

void CAuthoringManagerBase::exportFolder(const authed::data::SVolumeItem& folder,
                                         vorx::IDirectory& target, bool& abort) {
    // The module's tree is converted first, because the exporter takes its own item type. A stop
    // is reported through abort and not by a return value.
    m_export.Export(exportItemOf(folder), target, abort);
}

// Sets the file systems, lets the module produce its files and puts them into the engine's volume.
// Each failure ends as false, exceptions included, so the caller has one result to test. After the
// write, FinishWrite takes the files out again.
bool CAuthoringManagerBase::PrepareWrite() {
    try {
        if (!m_module) {
            return false;
        }
        // Set on every write, since the format may have changed after the last one.
        setFileSystems(m_project.isBluRay());
        if (const vorx::Ref<vorx::IDirectory> root = VolumeRoot()) {
            const authed::data::SVolumeItem produced =
                m_module->produceVolume(m_project, wxString::FromUTF8(m_app.GetAppFolder()),
                                        wxutil::toWxString(m_app.GetFolder(12, 15)));
            bool abort = false;
            exportFolder(produced, *root, abort);
            if (abort) {
                // Nothing half exported goes onto the disc.
                FinishWrite();
                return false;
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool CAuthoringManagerBase::FinishWrite() {
    // Takes back what the export added to the volume. It serves both the normal end and a stopped
    // export. The root reference is a temporary that lives until the call returns.
    m_export.RemoveAll(VolumeRoot().get());
    return true;
}

}  // namespace kelvat
