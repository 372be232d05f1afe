/*
 * Turns a chosen Blu-ray Video folder into an engine data project, with the user deciding about
 * gaps and repairs on the way. PrepareStep drives everything: it makes the engine project through
 * CreateEngineProject, then BuildProject runs CheckFolder, and the answers decide how
 * bdmv::discLayout lists the disc's entries. The findings stay in m_check between those two calls,
 * so the layout is written from the same findings the user was asked about. The folder and title
 * must be set before the build step, and m_built keeps a finished build from being repeated.
 * Failures end in kStepBuildFailed, with a text in m_buildError where one is known.
 */
#include "kelvad/bdmv/BdmvManager.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "kelvad/app/KelvadApp.h"
#include "vorx/EngineDefaults.h"
#include "wxutil/WxText.h"

namespace {

// Win32 message box styles are sums of an icon and a button set: 20 is the error icon 16 plus
// Yes/No 4, and 35 is the question icon 32 plus Yes/No/Cancel 3. The answers below are the
// matching button ids.
constexpr std::uint32_t kStyleError = 16;
constexpr std::uint32_t kStyleYesNoError = 20;
constexpr std::uint32_t kStyleYesNoCancelQuestion = 35;
constexpr int kAnswerYes = 6;
constexpr int kAnswerCancel = 2;

// The folder check and layout work in UTF-8, the engine and the messages in UTF-16, so paths pass
// through this pair of helpers at each crossing. Both go through c_str(), so a text ends at its
// first zero character.
std::u16string bdmvUtf16(const std::string& utf8) {
    return vanto::String::fromUTF8(utf8.c_str()).toStdU16String();
}

std::string bdmvUtf8(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toUTF8().toStdString();
}

// Returns the text with its placeholders still in it. A translation has to keep tokens such as
// %FOLDERS% spelled exactly so, because the callers fill them in after the lookup.
std::u16string lookedUp(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return wxutil::fromWxString(text).toStdU16String();
}

// The search resumes behind the inserted value, so a value that contains the token itself, such as
// a path with %FILES% in its name, is not expanded again and cannot keep the loop running.
void replaceAllIn(std::u16string& text, const std::u16string& token, const std::u16string& value) {
    for (size_t at = text.find(token); at != std::u16string::npos;
         at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
}

// "Missing folders:\n..." and "Missing files:\n..." (or their letter-case forms), each part
// only when it lists something, a "\n" between them.
std::u16string itemsText(const std::vector<std::string>& folders,
                         const std::vector<std::string>& files, bool letterCase) {
    std::u16string folderPart;
    std::u16string filePart;
    if (!folders.empty()) {
        folderPart = letterCase ? lookedUp(u"CBdmvManager.FoldersListCapitalization",
                                           u"Problematic folders:\n%FOLDERS%")
                                : lookedUp(u"CBdmvManager.FoldersListMissing",
                                           u"Missing folders:\n%FOLDERS%");
        std::u16string list;
        for (const std::string& folder : folders) {
            list += bdmvUtf16(folder) + u"/\n";
        }
        replaceAllIn(folderPart, u"%FOLDERS%", list);
    }
    if (!files.empty()) {
        filePart =
            letterCase
                ? lookedUp(u"CBdmvManager.FilesListCapitalization", u"Problematic files:\n%FILES%")
                : lookedUp(u"CBdmvManager.FilesListMissing", u"Missing files:\n%FILES%");
        std::u16string list;
        for (const std::string& file : files) {
            list += bdmvUtf16(file) + u"\n";
        }
        replaceAllIn(filePart, u"%FILES%", list);
    }
    // Every list line ends in "\n", so the extra one leaves a blank line between the parts. With
    // the English texts, folder BDMV/JAR and file BDMV/index.bdmv give "Missing
    // folders:\nBDMV/JAR/\n\nMissing files:\nBDMV/index.bdmv\n".
    if (!folderPart.empty() && !filePart.empty()) {
        return folderPart + u"\n" + filePart;
    }
    return folderPart + filePart;
}

vorx::Ref<vorx::IString> bdmvEngineText(vorx::IManager& manager, const std::u16string& text) {
    return vorx::Ref<vorx::IString>::adopt(manager.CreateString(text.c_str(), -1));
}

}  // namespace

CBdmvManager::CBdmvManager(std::function<SProjectEngine()> engine, ShowMessage showMessage,
                           std::u16string appName)
    : m_engineSource(std::move(engine)),
      m_showMessage(std::move(showMessage)),
      m_appName(std::move(appName)),
      m_title(DefaultTitle()) {}

std::u16string CBdmvManager::DefaultTitle() {
    return lookedUp(u"CBdmvManager.DefaultTitle", u"My Movies");
}

// m_engine is kept, so the next project uses the engine already fetched instead of asking
// m_engineSource again.
void CBdmvManager::Reset() {
    m_creator.reset();
    m_project.reset();
    m_built = false;
    m_folder.clear();
    m_buildError.clear();
    m_title = DefaultTitle();
    m_step = kStepNone;
}

std::string CBdmvManager::GetLocationText() {
    return bdmvUtf8(m_folder);
}

// Replaces the folder set before, since a project is written from a single folder.
void CBdmvManager::AddSource(const std::string& path) {
    m_folder = bdmvUtf16(path);
}

bool CBdmvManager::IsDiscTypeAccepted(std::int32_t discType) const {
    return discType >= 14 && discType <= 16;
}

void CBdmvManager::PrepareStep(int step) {
    switch (step) {
        case kStepNone:
            Reset();
            break;
        case kStepEmptyProject:
            m_built = false;
            CreateEngineProject();
            m_step = kStepEmptyProject;
            break;
        case kStepBuilt:
            // A project is made here only when none was prepared. After a failed build m_step is
            // kStepBuildFailed and m_project is still set, so another try fills the same project
            // again. If no project can be made, BuildProject finds no root and the step becomes
            // kStepBuildFailed.
            if (m_step == kStepNone || !m_project) {
                m_built = false;
                CreateEngineProject();
            }
            // Once a build succeeded, asking for this step again neither repeats the questions nor
            // rebuilds. A folder or title changed afterwards reaches the project only after
            // kStepNone or kStepEmptyProject has cleared m_built.
            if (!m_built) {
                m_built = BuildProject();
                m_step = m_built ? kStepBuilt : kStepBuildFailed;
            } else {
                m_step = kStepBuilt;
            }
            break;
        default:
            m_step = step;
            break;
    }
}

// Asks the engine's manager for the local form of the folder. Without a manager, or when it
// returns no text, the folder is used as it was set.
std::string CBdmvManager::LocalFolder() const {
    std::u16string folder = m_folder;
    if (m_engine.manager) {
        if (const auto local = vorx::Ref<vorx::IString>::adopt(m_engine.manager->GetLocalPathText(
                bdmvEngineText(*m_engine.manager, folder).get()))) {
            if (const char16_t* const wide = local->GetWideText()) {
                folder.assign(wide, static_cast<std::size_t>(local->GetLength()));
            }
        }
    }
    return bdmvUtf8(folder);
}

bool CBdmvManager::CreateEngineProject() {
    // Both are dropped before anything can fail, so a false return leaves no project or creator
    // from an earlier attempt behind.
    m_project.reset();
    m_creator.reset();
    // The source is asked only while no manager is held. If it returns an engine without one, the
    // next call asks again.
    if (!m_engine.manager && m_engineSource) {
        m_engine = m_engineSource();
    }
    if (!m_engine.createDataProject || !m_engine.manager) {
        return false;
    }
    vorx::IInterface* made = nullptr;
    if (!m_engine.createDataProject(vorx::kIdDataProject, &made) || made == nullptr) {
        return false;
    }
    const auto project = vorx::Ref<vorx::IInterface>::adopt(made);
    m_project = vorx::query<vorx::IDataProject>(project.get(), vorx::kIdDataProject);
    if (!m_project) {
        return false;
    }
    // The file systems the new project starts with are cleared first, so that UDF 2.50 is the only
    // one on the disc.
    if (const auto data = vorx::Ref<vorx::IDataComponent>::adopt(m_project->GetDataComponent())) {
        data->ClearFilesystems();
        data->AddFileSystem(bdmvEngineText(*m_engine.manager, u"UDF 2.50").get());
    }
    m_creator = createNewDiscImageCreator(m_engine, m_project.get());
    return true;
}

std::u16string CBdmvManager::Text(const char16_t* key, const char16_t* english,
                                  const std::u16string& items) const {
    std::u16string text = lookedUp(key, english);
    replaceAllIn(text, u"%MISSINGITEMS%", items);
    replaceAllIn(text, u"%APPNAME%", m_appName);
    return text;
}

// Both answers start as false, so every early return leaves the repairs switched off.
bool CBdmvManager::CheckFolder(bool* fixCase, bool* createBackups) {
    *fixCase = false;
    *createBackups = false;
    const std::u16string notBdmv =
        lookedUp(u"CBdmvManager.nonBDMVFolderSelected",
                 u"The selected folder doesn't contain the expected Blu-ray Video "
                 u"files.\n\nPlease select another folder.");
    const std::string folder = LocalFolder();
    // An empty folder name skips the file system and gives a default check, whose folderExists is
    // false, so it is rejected below like a folder that does not exist.
    m_check = folder.empty() ? bdmv::SFolderCheck() : bdmv::checkFolder(folder);
    if (!m_check.folderExists || m_check.layoutAbsent()) {
        m_showMessage(notBdmv, kStyleError);
        return false;
    }
    if (!m_check.hasProblems()) {
        return true;
    }
    if (!m_check.missingFolders.empty() || !m_check.missingFiles.empty()) {
        const std::u16string text =
            Text(u"CBdmvManager.importantFilesMissing",
                 u"Some important files or folders are missing.\n\n%MISSINGITEMS%\nThe "
                 u"resulting disc might not work properly.\n\nDo you really want to continue?",
                 itemsText(m_check.missingFolders, m_check.missingFiles, false));
        // With items of the layout missing this is the only question asked. On Yes the disc is
        // built with both repairs off, so names keep their spelling and no backups are added.
        return m_showMessage(text, kStyleYesNoError) == kAnswerYes;
    }
    // Holds the outcome of both questions. Yes turns the repair on, No goes on without it, and
    // Cancel clears go. The backup question is still asked after a Cancel to the first one, but
    // its answer cannot set go back to true.
    bool go = true;
    if (!m_check.caseFolders.empty() || !m_check.caseFiles.empty()) {
        const std::u16string text =
            Text(u"CBdmvManager.importantFilesCapitalization",
                 u"Some files or folders do not match the capitalization rules for Video Blu-ray "
                 u"discs:\n\n%MISSINGITEMS%\nThe resulting disc might not work properly.\n\nShould "
                 u"these errors automatically corrected by\n%APPNAME%?",
                 itemsText(m_check.caseFolders, m_check.caseFiles, true));
        const int answer = m_showMessage(text, kStyleYesNoCancelQuestion);
        *fixCase = answer == kAnswerYes;
        go = answer != kAnswerCancel;
    }
    if (!m_check.missingBackups.empty()) {
        std::vector<std::string> folders;
        std::vector<std::string> files;
        for (const bdmv::SBackupItem& item : m_check.missingBackups) {
            (item.folder ? folders : files).push_back(item.path);
        }
        const std::u16string text =
            Text(u"CBdmvManager.backupFilesMissing",
                 u"Some backup files or folders are missing.\n\n%MISSINGITEMS%\nThe resulting "
                 u"disc might not work properly.\n\nShould these files be created automatically "
                 u"by\n%APPNAME%?",
                 itemsText(folders, files, false));
        const int answer = m_showMessage(text, kStyleYesNoCancelQuestion);
        *createBackups = answer == kAnswerYes;
        go = go && answer != kAnswerCancel;
    }
    return go;
}

bool CBdmvManager::BuildProject() {
    m_buildError.clear();
    bool fixCase = false;
    bool createBackups = false;
    // The questions come before the project is touched, so a Cancel leaves its label and content
    // as they were. m_buildError stays empty in that case.
    if (!CheckFolder(&fixCase, &createBackups)) {
        return false;
    }
    vorx::IManager* const manager = m_engine.manager.get();
    const auto data = m_project
                          ? vorx::Ref<vorx::IDataComponent>::adopt(m_project->GetDataComponent())
                          : vorx::Ref<vorx::IDataComponent>();
    const auto root = data ? vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory())
                           : vorx::Ref<vorx::IDataDirectory>();
    if (!manager || !root) {
        return false;
    }
    data->SetLabel(bdmvEngineText(*manager, m_title).get());
    // The children are gathered first and removed afterwards, so the enumeration does not run over
    // a directory that is being changed.
    std::vector<vorx::Ref<vorx::IDataNode>> old;
    if (const auto children = vorx::Ref<vorx::IEnum>::adopt(root->EnumerateChildren(
            vorx::kEnumDataDirectories | vorx::kEnumDataFiles | vorx::kEnumDataImported))) {
        children->Reset();
        while (children->HasMore()) {
            if (auto node = vorx::Ref<vorx::IDataNode>::adopt(
                    static_cast<vorx::IDataNode*>(children->Next(vorx::kIdDataNode)))) {
                old.push_back(std::move(node));
            }
        }
    }
    // Clearing the root lets a build be repeated in the same project: entries placed before an
    // earlier attempt failed would otherwise still be there.
    for (const vorx::Ref<vorx::IDataNode>& child : old) {
        root->RemoveChild(child.get());
    }
    std::vector<bdmv::SDiscEntry> entries;
    std::string error;
    if (!bdmv::discLayout(LocalFolder(), m_check, fixCase, createBackups, entries, error)) {
        m_buildError = bdmvUtf16(error);
        return false;
    }
    // Folders by their disc path; entries come parents first.
    std::map<std::string, vorx::Ref<vorx::IDataDirectory>> folders;
    for (const bdmv::SDiscEntry& entry : entries) {
        // "BDMV/STREAM/00000.m2ts" has its last slash at 11, giving parent "BDMV/STREAM" and name
        // "00000.m2ts". "BDMV" has no slash: the parent is empty, meaning the root, and npos + 1
        // wraps to 0, so the name is the whole path.
        const size_t slash = entry.path.rfind('/');
        const std::string parentPath =
            slash == std::string::npos ? std::string() : entry.path.substr(0, slash);
        const std::u16string name = bdmvUtf16(entry.path.substr(slash + 1));
        // For a parent path not yet in the map, operator[] adds an empty reference. The parent is
        // then null and the entry is reported as not placed, which is why parents have to come
        // before their children.
        vorx::IDataDirectory* parent = parentPath.empty() ? root.get() : folders[parentPath].get();
        const auto engineName = bdmvEngineText(*manager, name);
        bool placed = false;
        if (parent && entry.folder) {
            auto made = vorx::Ref<vorx::IDataDirectory>::adopt(
                parent->CreateDirectory(engineName.get(), engineName.get(), nullptr));
            placed = bool(made);
            folders[entry.path] = std::move(made);
        } else if (parent) {
            // With an error code file_size reports an unreadable or vanished file instead of
            // throwing. The error is tested before AddFile below, so such a file is not added with
            // a meaningless size.
            std::error_code sizeError;
            const auto size = std::filesystem::file_size(entry.source, sizeError);
            const auto source = vorx::Ref<vorx::IString>::adopt(manager->GetPathLocatorText(
                bdmvEngineText(*manager, bdmvUtf16(entry.source.string())).get()));
            placed = !sizeError && source &&
                     vorx::Ref<vorx::IDataNode>::adopt(
                         parent->AddFile(engineName.get(), engineName.get(), source.get(), size));
        }
        // The first entry that fails ends the build. Those already placed stay in the project
        // until the next build clears the root.
        if (!placed) {
            m_buildError = bdmvUtf16("\"" + entry.path + "\" could not be added to the disc.");
            return false;
        }
    }
    return true;
}

// The callbacks hold app by reference, so it has to outlive the manager. %APPNAME% is expanded
// once, here, and the result is used in all later messages.
void InstallBdmvManager(CKelvadApp& app) {
    const auto manager = std::make_shared<CBdmvManager>(
        [&app] { return applicationProjectEngine(app); },
        [&app](const std::u16string& text, std::uint32_t style) {
            return app.ShowMessageNoCaption(wxutil::toWxString(vanto::String::copyOf(text.c_str())),
                                            style);
        },
        app.ExpandString(vanto::String(u"%APPNAME%")).toStdU16String());
    // One shared object serves both registrations, so a folder or step set through one interface
    // is seen through the other.
    app.RegisterDocumentManager(CBdmvManager::kProjectType, manager);
    app.RegisterProjectManager(CBdmvManager::kProjectType, manager);
}
