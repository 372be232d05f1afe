// The cover editor's document manager: the embedded editor's set-up, the cover projects
// through its wizards, the content providers and the editor's parent application.
#include "kelvad/modulehost/CoverEditorManager.h"

#include <wx/log.h>
#include <wx/msgdlg.h>

#include "common/skin/SkinnedMessageDialog.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/ModuleKinds.h"
#include "kelvad/modulehost/CoverEditorContentProvider.h"
#include "kelvad/modulehost/CoverEditorPage.h"
#include "kelvad/taskpages/InsertDiscDlg.h"
#include "kelvad/util/FileHelpers.h"
#include "kelvad/util/ThemePage.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/data/JsonPrinter.h"
#include "vanto/data/Variant.h"
#include "vorx/DriveRecords.h"
#include "wxutil/WxText.h"

namespace {

// The folder service's numbers: the cover editor's and the graphics module's folders.
constexpr unsigned kCoverModule = 1;
// The module numbers go into the first argument of GetFolder and the folder numbers into the
// second. The same folder number is used with both modules for the skins.
constexpr unsigned kCoverGraphicsModule = 6;
constexpr unsigned kCoverFolderData = 1;
constexpr unsigned kCoverFolderLanguages = 3;
constexpr unsigned kCoverFolderSkins = 4;
constexpr unsigned kCoverFolderThemes = 7;
constexpr unsigned kCoverFolderTemplates = 9;
constexpr unsigned kCoverFolderUserData = 10;
constexpr unsigned kCoverFolderSecondThemes = 34;
// The insert-disc dialog's mode of the content import.
constexpr std::int32_t kImportDiscMode = 10;

std::u16string coverTextOfUtf8(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

// A JSON string: quoted, with quote, backslash and control characters escaped.
std::u16string coverJsonString(const std::u16string& text) {
    return vanto::jsonValueToString(
               vanto::newObject<vanto::CVariantString>(vanto::String(text.c_str())), false)
        .toStdU16String();
}

}  // namespace

// -- The message boxes --

long CCoverEditorManager::CShowMessageProvider::withDefaultIcon(long style) {
    // An icon chosen by the caller is kept. For example, wxOK alone gains the information icon,
    // while wxOK | wxICON_ERROR passes unchanged.
    return (style & wxICON_MASK) == 0 ? style | wxICON_INFORMATION : style;
}

int CCoverEditorManager::CShowMessageProvider::showMessage(wxWindow* parent, const wxString& text,
                                                           const wxString& caption, long style) {
    // Without a control skin the skinned box is wx's own message dialog.
    common::skin::CSkinnedMessageDialog dialog(m_app.GetControlSkinProvider(), parent, text,
                                               caption, withDefaultIcon(style));
    // The caller receives the dialog's own return code, such as wxID_OK, unconverted.
    return dialog.ShowModal();
}

// -- Life --

CCoverEditorManager::CCoverEditorManager(CKelvadApp& app)
    : m_app(app), m_pageCallback(std::make_unique<CCoverEditorPageCallback>(app, *this)) {}

CCoverEditorManager::~CCoverEditorManager() {
    // The wizard was made by the editor and holds raw pointers to the two providers, so it goes
    // first, while all of them still exist.
    m_wizard.reset();
    m_editor.reset();
    m_pageCallback.reset();
}

void CCoverEditorManager::createEditor() {
    // The editor is made on first need and kept. Repeated calls return at once, and without the
    // cover editor module nothing is made.
    if (m_editor || !m_app.GetWxApp(kModuleCoverEditor)) {
        return;
    }
    // The manager hands itself over as the editor's parent application, so it has to outlive the
    // editor.
    std::unique_ptr<ced::IEmbeddedCoverEditor> editor = ced::createEmbeddedCoverEditor(*this);
    if (!editor) {
        return;
    }
    const auto folder = [this](unsigned module, unsigned kind) {
        return m_app.GetFolder(module, kind).toStdU16String();
    };
    // All settings are made on the local editor before init is called, so that it starts with its
    // folders, language and skin in place.
    editor->setLanguage(coverTextOfUtf8(m_app.GetLanguageTag()));
    editor->setUserDataFolder(folder(kCoverModule, kCoverFolderUserData));
    editor->setUserTemplatesFolder(folder(kCoverModule, kCoverFolderTemplates));
    editor->setProgramFolder(coverTextOfUtf8(m_app.GetAppFolder()));
    editor->setDataFolder(folder(kCoverModule, kCoverFolderData));
    // The skins come from two places, the cover editor's own folder and that of the graphics
    // module.
    editor->setSkinFolders(folder(kCoverModule, kCoverFolderSkins),
                           folder(kCoverGraphicsModule, kCoverFolderSkins));
    editor->setThemesFolder(folder(kCoverModule, kCoverFolderThemes));
    editor->setUserThemesFolder(folder(kCoverModule, kCoverFolderSecondThemes));
    editor->setLanguageFolder(folder(kCoverModule, kCoverFolderLanguages));
    editor->setSkinProvider(m_app.GetControlSkinProvider());
    editor->setShowMessageProvider(vanto::newObject<CShowMessageProvider>(m_app));

    std::map<std::u16string, std::u16string> texts;
    for (const auto& [key, text] : themePageTexts()) {
        texts[key.toStdU16String()] = text.toStdU16String();
    }
    editor->setThemeDownloadTranslations(texts);
    const vanto::P<vanto::CURI> themes = themesPageUri();
    // Without a themes page the address is passed as an empty text.
    editor->setThemeDownloadUri(themes ? themes->toString().toStdU16String() : std::u16string());
    // The object is put together by hand, but the values go through coverJsonString, which adds
    // the quotes and escapes. A name such as A"B is written as "A\"B" and cannot break the
    // structure.
    const std::u16string product =
        u"{\"name\":" +
        coverJsonString(m_app.ExpandString(vanto::String(u"%APPNAME%")).toStdU16String()) +
        u",\"version\":" + coverJsonString(m_app.GetVersionText().toStdU16String()) +
        u",\"productcode\":" + coverJsonString(m_app.GetProductCodeText().toStdU16String()) +
        u",\"language\":" + coverJsonString(coverTextOfUtf8(m_app.GetLanguageTag())) + u"}";
    editor->setThemeDownloadData(product);
    editor->setRegistryKey(coverTextOfUtf8(m_app.GetRegistryKeyText()) + u"\\covereditor");
    // m_editor is set only after a successful start. A failed editor is destroyed on return, and
    // the next call of createEditor tries again from the beginning.
    if (!editor->init()) {
        wxLogDebug("CCoverEditorManager::createEditor: the cover editor did not start");
        return;
    }
    m_editor = std::move(editor);
}

int CCoverEditorManager::wizardOptions() const {
    return static_cast<int>(m_app.GetFeatureSet().GetCoverEditorOptions());
}

// -- Projects --

void CCoverEditorManager::closeWizard() {
    // The page callback has to forget its raw pointer before the wizard is destroyed, and the
    // wizard is detached while it still exists.
    if (m_wizard) {
        m_pageCallback->setWizard(nullptr);
        m_wizard->detach();
        m_wizard.reset();
    }
    // This is reset even if there was no wizard, so after closing nothing counts as loaded.
    m_loaded = 0;
}

void CCoverEditorManager::makeWizard() {
    // A previous wizard is closed first. If the editor or the new wizard cannot be made, m_wizard
    // stays null, which is how callers recognise the failure.
    closeWizard();
    createEditor();
    if (!m_editor) {
        return;
    }
    // The wizard gets raw pointers while the manager keeps ownership, so a provider must not be
    // replaced as long as the wizard lives. Either pointer may be null if no provider was set.
    m_wizard = m_editor->createWizardWithProviders(m_contentProvider.get(), m_targetProvider.get());
    if (!m_wizard) {
        return;
    }
    // The options are set before the page callback gets to see the wizard.
    m_wizard->setFlags(wizardOptions());
    m_pageCallback->setWizard(m_wizard.get());
}

void CCoverEditorManager::NewProject() {
    try {
        // The old wizard is closed before its file name is cleared. makeWizard closes again, which
        // then does nothing further.
        closeWizard();
        m_fileName.clear();
        makeWizard();
        if (m_wizard) {
            m_wizard->requestNewProject();
        }
    } catch (const vanto::CException& error) {
        m_app.ReportException(error, false);
    } catch (...) {
        // The cover editor's own faults do not reach the program.
    }
}

void CCoverEditorManager::Reset() {
    closeWizard();
}

bool CCoverEditorManager::Load() {
    makeWizard();
    // If the file cannot be opened, the new wizard remains but m_loaded stays 0, as closeWizard
    // left it.
    if (!m_wizard || !m_wizard->openProject(m_fileName)) {
        return false;
    }
    m_loaded = 1;
    return true;
}

bool CCoverEditorManager::Save() {
    // Without a wizard there is nothing to write and the answer is false.
    return m_wizard && m_wizard->saveProject(m_fileName);
}

std::string CCoverEditorManager::GetFileName() {
    return vanto::String(m_fileName.c_str()).toStdString();
}

void CCoverEditorManager::SetFileName(const std::string& path) {
    m_fileName = coverTextOfUtf8(path);
}

std::vector<kelvat::SFileType> CCoverEditorManager::GetFileTypes(bool*) {
    return {{vanto::lookupText(vanto::String(u"Global.FileType.QuilmontCoverEditorFiles"),
                               vanto::String(u"Quilmont CoverEditor Files")),
             {vanto::String(u".cedprj")}}};
}

bool CCoverEditorManager::MayDiscard() {
    // With no wizard there are no changes to lose, so discarding is allowed without asking.
    return !m_wizard || m_wizard->askSaveChanges();
}

int CCoverEditorManager::AddPages(IMainPageHost& host) {
    auto* const main = dynamic_cast<CMainDlg*>(&host);
    // Pages can be added to the main dialog alone; any other host gets -1.
    return main ? m_pageCallback->start(*main) : -1;
}

std::unique_ptr<ced::IContentProvider> CCoverEditorManager::CreateContentProvider() {
    // The result is handed to the caller and not kept; a wizard uses it only once it has been
    // passed to SetContentProvider or SetTargetProvider.
    return createCoverContentProvider(m_app);
}

void CCoverEditorManager::SetContentProvider(std::unique_ptr<ced::IContentProvider> provider) {
    // The wizard may still point to the old provider, which the assignment destroys, so it is
    // closed first. The new provider takes effect with the next makeWizard.
    closeWizard();
    m_contentProvider = std::move(provider);
}

void CCoverEditorManager::SetTargetProvider(std::unique_ptr<ced::IContentProvider> provider) {
    // The same order as in SetContentProvider, for the same reason: the open wizard borrows this
    // pointer too.
    closeWizard();
    m_targetProvider = std::move(provider);
}

bool CCoverEditorManager::DownloadTheme() {
    // A theme can be fetched without a project, so just the editor is needed here, not a wizard.
    createEditor();
    return m_editor && m_editor->downloadTheme();
}

// -- The editor's parent application --

void CCoverEditorManager::showHelp(const std::u16string& topic) {
    const wxString page =
        kelvat::CWxApp::helpPageOf(wxutil::toWxString(vanto::String(topic.c_str())));
    m_app.ShowHelpTopic(wxutil::fromWxString(page).toStdU16String());
}

std::u16string CCoverEditorManager::selectDrive() {
    // Before the page exists the dialog is opened without a parent.
    wxWindow* const parent =
        m_pageCallback->page() ? wxGetTopLevelParent(m_pageCallback->page()) : nullptr;
    CInsertDiscDlg dialog(m_app, kImportDiscMode, parent);
    dialog.SetInstructionText(vanto::lookupText(
        vanto::String(u"CCoverEditorManager.InsertDiscDlgForImportContentMessage"),
        vanto::String(u"Please insert a %IMPORTANTDTCS% with the content to import.")));
    if (dialog.ShowModal() != wxID_OK) {
        return {};
    }
    // The drive is asked for after the dialog has been confirmed, so it is the one current at that
    // point.
    const vorx::Ref<vorx::IDrive> drive = m_app.GetCurrentDrive();
    if (!drive) {
        return {};
    }
    // The editor reads the disc's files: the folder the system mounted the medium at (the last
    // mount of the device is the one seen).
    const std::string device = vorx::readDriveInfo(drive.get()).driveText;
    std::string mountPoint;
    // A mount table function, if one is set, takes the place of the system's snapshot.
    const std::vector<vanto::win32::MountEntry> mounts =
        m_mountTable ? m_mountTable() : *vanto::win32::mountTableSnapshot();
    for (const vanto::win32::MountEntry& entry : mounts) {
        // An empty device name must match nothing, or an entry with an empty source would be taken
        // for the disc. The loop runs on after a match, so a later mount of the same device
        // replaces an earlier one.
        if (!device.empty() && entry.source == device) {
            mountPoint = entry.rootPath();
        }
    }
    // An unmounted disc is explained to the user, whereas cancelling the dialog or having no drive
    // returns the empty text silently.
    if (mountPoint.empty()) {
        m_app.ShowMessage(
            wxutil::toWxString(vanto::lookupText(
                vanto::String(u"CCoverEditorManager.DiscNotMounted"),
                vanto::String(u"The disc in the drive cannot be read: the system has not "
                              u"mounted it."))),
            wxString(), CKelvadApp::kMbOk | CKelvadApp::kMbIconError);
        return {};
    }
    return coverTextOfUtf8(mountPoint);
}

void CCoverEditorManager::setModified(bool modified) {
    // A change makes a new project count as loaded although it never came from a file. Clearing
    // the modified state does not take that back; closeWizard does.
    if (modified) {
        m_loaded = 1;
    }
    m_app.SetModified(modified);
}

bool CCoverEditorManager::openExternal(const std::u16string& target) {
    // The scheme is compared in lower case as written. Anything without one of these two prefixes
    // is passed to the shell as a path, and that branch returns true whatever comes of it.
    if (target.starts_with(u"http://") || target.starts_with(u"https://")) {
        return m_app.OpenWebAddress(vanto::String(target.c_str()).toStdString());
    }
    openPathInShell(target, 0);
    return true;
}
