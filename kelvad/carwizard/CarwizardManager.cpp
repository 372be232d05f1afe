/*
 * Connects the main window's page and project calls to the embedded wizard module. CreatePages has
 * to run before the other page calls: it starts the module and registers one wizard page per id,
 * so the slot in m_pages, the page id and the title row are the same number. LoadProject starts
 * the wizard with stored or fresh data, SetCurrentPage passes page changes to m_application, and
 * SaveProject writes the data back to the engine project. The module's own requests travel the
 * other way, through RequestBack, RequestNext, EnableNext and EnableBack. For a write,
 * PrepareWrite fills the engine's data project and FinishWrite clears its root.
 */
#include "kelvad/carwizard/CarwizardManager.h"
#include "kelvad/carwizard/CarwizardPages.h"

#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "cwz/App.h"
#include "cwz/data/PageFlow.h"
#include "cwz/data/Vocabulary.h"
#include "graphics/ZipCatalogue.h"
#include "graphics/ZipResources.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/ModuleKinds.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/carwizard/ConvertPage.h"
#include "kelvad/carwizard/CopyToFatStatusPage.h"
#include "kelvad/carwizard/CopyToOpticalDriveStatusPage.h"
#include "kelvad/carwizard/EngineFill.h"
#include "kelvad/carwizard/InsertMediumPage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/modulehost/ModuleButtons.h"
#include "kelvad/modulehost/WxMainPage.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace cd = cwz::data;

namespace kelvat {

namespace {

const char* const kXmlResource = "CWZ_RESSOURCE_XML";
const char* const kAttachmentsResource = "CWZ_RESSOURCE_ATTACHMENTS";

struct STitle {
    const char16_t* key;
    const char16_t* english;
};

// CreatePages looks a title up by page id, so the rows must stay in id order. A row left out at
// the end would still compile and leave null text pointers in the last entry.
constexpr std::array<STitle, CCarwizardManager::kPageCount> kTitles{{
    {u"carwizard.CStandAloneWizard.RadioPage.Title", u"Radio selection"},
    {u"carwizard.CStandAloneWizard.MediumPage.Title", u"Select destination"},
    {u"carwizard.CStandAloneWizard.FilelistPage.Title", u"Create disc content"},
    {u"carwizard.CStandAloneWizard.ConverterProgressPage.Title", u"Progress"},
    {u"carwizard.CStandAloneWizard.NewProfilePage.Title", u"Create/edit radio profile"},
    {u"carwizard.CStandAloneWizard.CreateClonePage.Title", u"Select source radio profile"},
    {u"carwizard.CStandAloneWizard.SupportedMediaPage.Title", u"Select supported media"},
    {u"carwizard.CStandAloneWizard.SupportedFormatsPerMediaPage.Title",
     u"Select supported formats"},
    {u"carwizard.CStandAloneWizard.UnsupportedFormatsPerMediaPage.Title",
     u"Unsupported format behaviour"},
    {u"carwizard.CStandAloneWizard.SupportedPlaylistsPerMediaPage.Title",
     u"Select supported playlist formats"},
    {u"carwizard.CStandAloneWizard.FilenameSettingsPage.Title", u"File system settings"},
    {u"carwizard.CStandAloneWizard.FiletagSettingsPage.Title", u"Audio metadata settings"},
    {u"carwizard.CStandAloneWizard.SortOrderPerMediaPage.Title", u"Sort order settings"},
    {u"carwizard.CStandAloneWizard.CopyToOpticalDriveStatusPage.Title", u"Burn progress"},
    {u"carwizard.CStandAloneWizard.CopyToFatStatusPage.Title", u"Copy progress"},
    {u"carwizard.CStandAloneWizard.FinalStatusPage.Title", u"Final Status"},
}};

// Gives an empty reference when there is no engine manager, so callers test the result before they
// use the name. adopt() takes over the reference that CreateStringA hands out.
vorx::Ref<vorx::IString> engineText(CKelvadApp& app, const char* text) {
    const vorx::Ref<vorx::IManager>& manager = app.GetEngineManager();
    return manager ? vorx::Ref<vorx::IString>::adopt(manager->CreateStringA(text, -1))
                   : vorx::Ref<vorx::IString>();
}

// Empty when no project is open; fillEngineProject and FinishWrite both test for that before they
// touch the engine.
vorx::Ref<vorx::IDataProject> dataProjectOf(CKelvadApp& app) {
    const vorx::Ref<vorx::IProject>& project = app.GetEngineProject();
    return project ? vorx::query<vorx::IDataProject>(project.get(), vorx::kIdDataProject)
                   : vorx::Ref<vorx::IDataProject>();
}

}  // namespace

// m_application gets *this while the manager is still being built. Its constructor may keep the
// reference but must not call the listener, because m_pages and the button flags are initialised
// after it.
CCarwizardManager::CCarwizardManager(CKelvadApp& app) : m_app(app), m_application(app, *this) {}

// Defined here because the header only declares CMainPage, and deleting the pages needs the full
// type. The pages go in id order while the other members, m_application among them, still exist.
CCarwizardManager::~CCarwizardManager() {
    m_currentPage = nullptr;
    for (auto& page : m_pages) {
        page.reset();
    }
}

// -- Pages ----------------------------------------------------------------------------------

bool CCarwizardManager::initializeModule() {
    // The folders, settings key and filter are set on the shared module instance before init() is
    // called. The settings key is a subkey of the program's own key, and the result of init()
    // decides whether CreatePages goes on.
    cwz::CApp& module = cwz::CApp::instance();
    module.setProgramFolder(wxString::FromUTF8(m_app.GetResourceFolder()));
    module.setLanguageFolder(wxutil::toWxString(m_app.GetFolder(21, 3)));
    module.setSystemDataFolder(wxutil::toWxString(m_app.GetFolder(21, 1)));
    module.setUserDataFolder(wxutil::toWxString(m_app.GetFolder(21, 10)));
    module.setSkinFolder(wxutil::toWxString(m_app.GetFolder(21, 4)));
    module.setSettingsKey(wxString::FromUTF8(m_app.GetRegistryKeyText()) + "\\carwizard");
    module.setPlayerTypeFilter(cd::kPlayerTypeAll);
    module.setVendorName("Quilmont");
    return module.init(wxString::FromUTF8(m_app.GetLanguageTag()), wxString());
}

// Builds the pages in id order and throws when the module does not start or a page cannot be made.
// The convert, optical copy and FAT copy pages are host page and wizard page in one object, so
// their window stays null. The other pages are wx panels wrapped in a CWxMainPage.
void CCarwizardManager::CreatePages(IMainPageHost& host) {
    m_mainWindow = &host;
    if (!initializeModule()) {
        throw vanto::CException(vanto::lookupText(vanto::String(u"carwizard.initialize.error"),
                                                  vanto::String(u"Could not initialize module.")),
                                vanto::String(u"Car wizard"));
    }
    // Null when the host is not a wxWindow. CreatePage is then skipped, and a wizardPage that is
    // still null makes the check at the end of the loop body throw.
    auto* const parent = dynamic_cast<wxWindow*>(&host);
    for (int id = 0; id < kPageCount; ++id) {
        wxWindow* window = nullptr;
        cwz::CWizardPage* wizardPage = nullptr;
        if (id == cd::kConverterProgressPage) {
            auto page = std::make_unique<CCarwizardConvertPage>(m_app);
            wizardPage = page.get();
            m_pages[id] = std::move(page);
        } else if (id == cd::kCopyToOpticalDriveStatusPage) {
            auto page = std::make_unique<CCarwizardCopyToOpticalDriveStatusPage>(m_app);
            wizardPage = page.get();
            m_pages[id] = std::move(page);
        } else if (id == cd::kCopyToFatStatusPage) {
            auto page = std::make_unique<CCarwizardCopyToFatStatusPage>(m_app);
            wizardPage = page.get();
            m_pages[id] = std::move(page);
        } else {
            // The lambda writes window and wizardPage through references to locals of this loop
            // pass. It therefore has to run before the pass ends, and a later call would write to
            // variables that no longer exist.
            auto page = std::make_unique<CWxMainPage>(
                m_app, [this, id, &window, &wizardPage](wxWindow* panelParent) -> wxWindow* {
                    if (id == cd::kMediumPage) {
                        // The panel belongs to its wx parent; m_insertMedium is a plain pointer
                        // that the disc filter uses later.
                        auto* const medium = new CCarwizardInsertMediumPage(panelParent, m_app);
                        m_insertMedium = medium;
                        window = medium;
                        wizardPage = medium;
                    } else {
                        const cwz::CApp::SPage made =
                            cwz::CApp::instance().makePage(id, panelParent);
                        window = made.window;
                        wizardPage = made.page;
                    }
                    return window;
                });
            if (parent != nullptr) {
                page->CreatePage(parent);
            }
            m_pages[id] = std::move(page);
            // A wx child window is visible from the start, so each new panel is hidden to keep the
            // pages from covering one another.
            if (window != nullptr) {
                window->Hide();
            }
        }
        if (wizardPage == nullptr) {
            throw vanto::CException(
                vanto::lookupText(vanto::String(u"carwizard.initialize.error"),
                                  vanto::String(u"Could not initialize module.")),
                vanto::String(u"Car wizard"));
        }
        // The page gets its wizard before it is registered, so it can already reach the wizard
        // when addPage handles it.
        wizardPage->setWizard(&m_application);
        m_application.addPage(window, wizardPage,
                              wxutil::lookupWxText(kTitles[id].key, kTitles[id].english), id);
    }
}

// An index outside 0 to 15 gives null, and so does a valid index before CreatePages has filled the
// slot.
IMainPage* CCarwizardManager::GetPage(int index) {
    return index >= 0 && index < kPageCount ? m_pages[index].get() : nullptr;
}

// Compares object addresses. The null test matters because empty slots also hold null, and a null
// page would otherwise match the first of them.
int CCarwizardManager::PageIdOf(const IMainPage* page) const {
    for (int id = 0; id < kPageCount; ++id) {
        if (page != nullptr && m_pages[id].get() == page) {
            return id;
        }
    }
    return -1;
}

// -- The project ----------------------------------------------------------------------------

void CCarwizardManager::LoadProject(const STaskRequest& request) {
    // Bit 4 of the request picks the player kind: info 5 contains it and gives radios, info 3 does
    // not and gives portables. Stored data can still replace this choice below.
    std::int32_t filter =
        (request.info & 4) != 0 ? cd::kPlayerTypeRadios : cd::kPlayerTypePortables;
    cwz::CApp& module = cwz::CApp::instance();
    module.openPlayerDatabase(filter);
    m_application.resetData();
    vanto::P<cd::CWizardData> stored;
    // Both resources must be present and the XML must parse with a root node. Otherwise stored
    // stays null and the wizard starts without earlier data.
    if (const vorx::Ref<vorx::IProject>& project = m_app.GetEngineProject()) {
        std::vector<std::uint8_t> xml;
        std::vector<std::uint8_t> zip;
        const auto xmlName = engineText(m_app, kXmlResource);
        const auto zipName = engineText(m_app, kAttachmentsResource);
        if (xmlName && zipName && project->GetResource(xmlName.get(), xml) &&
            project->GetResource(zipName.get(), zip)) {
            // The memory streams read straight from the vectors without copying, so xml and zip
            // must outlive them. The zip stream is given its source as a pointer and deletes it
            // itself.
            wxMemoryInputStream xmlStream(xml.data(), xml.size());
            wxXmlDocument document;
            auto zipStream =
                std::make_unique<wxZipInputStream>(new wxMemoryInputStream(zip.data(), zip.size()));
            const auto catalogue = vanto::newObject<graphics::CZipCatalogue>(std::move(zipStream));
            if (document.Load(xmlStream, "UTF-8") && document.GetRoot() != nullptr) {
                stored = vanto::newObject<cd::CWizardData>(filter);
                stored->readXml(document.GetRoot(), *catalogue);
                // The filter saved with the data wins over the one from the request. If radios
                // were requested but the data was saved for portables, the database is opened
                // again for portables, so that it matches the data passed to start().
                if (stored->getPlayerTypeFilter() != filter) {
                    filter = stored->getPlayerTypeFilter();
                    module.openPlayerDatabase(filter);
                }
            }
        }
    }
    // The working objects are prepared before the wizard starts; CloseProject and OnExit release
    // them.
    module.prepareWorkingObjects();
    m_application.start(filter, stored);
}

// Writes the wizard data as two resources, an XML tree and a zip archive of attachments. Returns
// false when there is no project or no data, or when a name or resource could not be stored.
bool CCarwizardManager::SaveProject() {
    const vorx::Ref<vorx::IProject>& project = m_app.GetEngineProject();
    const vanto::P<cd::CWizardData>& data = m_application.getData();
    if (!project || !data) {
        return false;
    }
    wxXmlDocument document;
    // SetRoot gives the node to the document, which deletes it. The raw pointer stays valid for
    // writeXml as long as the document lives.
    auto* const root = new wxXmlNode(wxXML_ELEMENT_NODE, "carwizard");
    document.SetRoot(root);
    wxMemoryOutputStream zipBytes;
    {
        // writeXml fills the tree and the archive in one pass, so the XML can only be serialised
        // after it. The archive must be closed before zipBytes is copied, because closing writes
        // the zip directory without which the archive cannot be read.
        wxZipOutputStream archive(zipBytes);
        const auto resources = vanto::newObject<graphics::CZipResources>(archive);
        data->writeXml(root, *resources);
        archive.Close();
    }
    wxMemoryOutputStream xmlBytes;
    document.Save(xmlBytes, 1);
    const auto copy = [](wxMemoryOutputStream& stream) {
        std::vector<std::uint8_t> bytes(stream.GetLength());
        stream.CopyTo(bytes.data(), bytes.size());
        return bytes;
    };
    const std::vector<std::uint8_t> xml = copy(xmlBytes);
    const std::vector<std::uint8_t> zip = copy(zipBytes);
    const auto xmlName = engineText(m_app, kXmlResource);
    const auto zipName = engineText(m_app, kAttachmentsResource);
    // The && chain stops at the first failure, so the attachments are not written when storing the
    // XML fails.
    const bool stored = xmlName && zipName &&
                        project->SetResource(xmlName.get(), xml.data(), xml.size(), 0) &&
                        project->SetResource(zipName.get(), zip.data(), zip.size(), 0);
    SetModified(false, true);
    return stored;
}

// Clearing m_currentPage first keeps the next SetCurrentPage from committing or hiding a page of
// the closed project. The wizard is closed before its data is reset, and the working objects go
// last.
void CCarwizardManager::CloseProject() {
    m_currentPage = nullptr;
    m_application.close(true);
    m_application.resetData();
    cwz::CApp::instance().releaseWorkingObjects();
}

void CCarwizardManager::OnExit() {
    cwz::CApp::instance().releaseWorkingObjects();
    cwz::CApp::instance().detachLog();
}

// -- Page changes ---------------------------------------------------------------------------

bool CCarwizardManager::CanGoBack() {
    return m_application.canLeaveCurrent(false, false);
}

bool CCarwizardManager::CanGoNext() {
    return m_application.canLeaveCurrent(true, false);
}

bool CCarwizardManager::CanSaveProject(bool /*quiet*/) {
    return m_application.leaveForSaving();
}

// Leaves the old page before entering the new one: its input is committed and its window hidden
// first. A null page sets the wizard's index to -1. A page that is not one of this manager's is
// remembered as current, but no wizard page is entered for it.
bool CCarwizardManager::SetCurrentPage(IMainPage* page, bool forward) {
    if (m_currentPage != nullptr) {
        m_application.commitCurrent(forward, true);
        m_application.hideCurrent();
    }
    m_currentPage = page;
    if (page != nullptr) {
        const int id = PageIdOf(page);
        if (id >= 0) {
            m_application.enterPage(id, forward);
        }
    } else {
        m_application.setCurrentIndex(-1);
    }
    return true;
}

bool CCarwizardManager::OnCommand(std::uint32_t id, std::int32_t code) {
    return m_application.handleCommand(id, code);
}

// Without peek the current page's input is committed first, so that nextIndex() can take it into
// account; a peek leaves the data as it is. The result is one above the wizard's index, so 2 comes
// back as 3, and -1 is returned when no page is current.
int CCarwizardManager::GetNextPageIndex(bool peek) {
    if (m_application.currentPage() == nullptr) {
        return -1;
    }
    if (!peek) {
        m_application.commitCurrent(true, false);
    }
    return m_application.nextIndex() + 1;
}

// Works like GetNextPageIndex, but has no peek and commits the input on every call that finds a
// current page.
int CCarwizardManager::GetPreviousPageIndex() {
    if (m_application.currentPage() == nullptr) {
        return -1;
    }
    m_application.commitCurrent(false, false);
    return m_application.previousIndex() + 1;
}

// A start id outside the page range is turned into -1: 15 is passed on, 16 is not.
int CCarwizardManager::GetResumePageIndex() {
    const int id = m_application.getStartPageId();
    return id >= 0 && id < kPageCount ? id : -1;
}

int CCarwizardManager::GetFirstPageIndex() {
    return cd::kRadioPage;
}

bool CCarwizardManager::IsButtonEnabled(int button) {
    return moduleButtonEnabled(button, m_backEnabled, m_nextEnabled);
}

// The program's project is marked only for a change that comes from the module, so a change the
// program reports is not sent back to it. Passing false clears the wizard's flag and leaves the
// program's flag alone.
void CCarwizardManager::SetModified(bool modified, bool fromModule) {
    if (modified && fromModule) {
        m_app.SetProjectModified(true);
    }
    m_application.setModified(modified);
}

bool CCarwizardManager::IsModified() {
    return m_application.isModified();
}

// The answer is not used; the call is made for what the page does in it. The convert page, for
// instance, asks whether to abort and then goes back.
void CCarwizardManager::OnExitPressed() {
    if (const auto* const info = m_application.currentPage()) {
        info->page->canCancel();
    }
}

// -- The disc-type filter -------------------------------------------------------------------

bool CCarwizardManager::IsDiscTypeAccepted(std::int32_t discType) const {
    // Only the insert-medium page narrows the disc types, and only while it is current. On other
    // pages every type is accepted.
    if (m_insertMedium != nullptr && m_currentPage == m_pages[cd::kMediumPage].get()) {
        return m_insertMedium->supportsDiscType(discType);
    }
    return true;
}

bool CCarwizardManager::IsDiscCategoryAccepted(std::int32_t category) const {
    if (m_insertMedium != nullptr && m_currentPage == m_pages[cd::kMediumPage].get()) {
        return m_insertMedium->supportsOpticalCategory(category);
    }
    // Away from the insert-medium page only categories 0 and 1 pass; category 2 is refused.
    return category == 0 || category == 1;
}

// -- Writing --------------------------------------------------------------------------------

bool CCarwizardManager::fillEngineProject() {
    // Data, data project and manager must all be there before anything is filled. PrepareWrite
    // turns a false result or a caught exception into a stopped write.
    const vanto::P<cd::CWizardData>& data = m_application.getData();
    const vorx::Ref<vorx::IDataProject> project = dataProjectOf(m_app);
    const vorx::Ref<vorx::IManager>& manager = m_app.GetEngineManager();
    if (!data || !project || !manager) {
        return false;
    }
    // The qualifier is needed: without it the name would resolve to this member function instead
    // of the free function.
    return carwizard::fillEngineProject(
        *manager, *project, *data, [](const std::string& prefix, const std::string& extension) {
            return cwz::CApp::instance().newTemporaryFile(prefix, extension);
        });
}

bool CCarwizardManager::PrepareWrite() {
    // Nothing the tree or the engine raises leaves the write thread: the write stops.
    try {
        return fillEngineProject();
    } catch (const vanto::CException&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// Clears the engine tree that PrepareWrite filled. Also returns true when there is no data
// project, since nothing is left to clear then.
bool CCarwizardManager::FinishWrite() {
    if (const vorx::Ref<vorx::IDataProject> project = dataProjectOf(m_app)) {
        carwizard::clearEngineRoot(*project);
    }
    return true;
}

// -- The listener ---------------------------------------------------------------------------

void CCarwizardManager::RequestBack() {
    // Before CreatePages, or with a host that is not a CMainDlg, the cast gives null and the
    // request is dropped. RequestNext does the same.
    if (auto* const window = dynamic_cast<CMainDlg*>(m_mainWindow)) {
        window->GoBack();
    }
}

void CCarwizardManager::RequestNext() {
    if (auto* const window = dynamic_cast<CMainDlg*>(m_mainWindow)) {
        window->GoNext();
    }
}

// The window may be null here too. m_nextEnabled goes along with the call, and IsButtonEnabled
// answers from the same flag.
void CCarwizardManager::EnableNext(bool enable) {
    forwardModuleButton(dynamic_cast<CMainDlg*>(m_mainWindow), wizard::kNext, enable,
                        m_nextEnabled);
}

void CCarwizardManager::EnableBack(bool enable) {
    forwardModuleButton(dynamic_cast<CMainDlg*>(m_mainWindow), wizard::kBack, enable,
                        m_backEnabled);
}

}  // namespace kelvat

// The lambda captures nothing and gets the application as an argument, so it can be called at any
// later time; each call makes a new manager.
void InstallCarwizardPages(CKelvadApp& app) {
    app.GetPageFactories().registerModule(
        kModuleCarWizard, [](CKelvadApp& owner) -> std::shared_ptr<IModuleManager> {
            return std::make_shared<kelvat::CCarwizardManager>(owner);
        });
}
