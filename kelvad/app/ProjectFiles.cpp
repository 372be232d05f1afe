// Whole projects saved and opened: engine projects through the engine's project serializer
// (".zubprj"), module projects through their document managers, and the filters of the open
// dialogs and the audio pages.
#include <algorithm>
#include <cctype>
#include <mutex>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/ProjectFileUrl.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/filedialog/FileTypes.h"
#include "kelvad/support/TextHelpers.h"
#include "playlist/PlaylistFactory.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"
#include "vorx/Text.h"
#include "wxutil/WxText.h"

namespace {

constexpr const char* kProjectFormat = "fileformat.project.vorx";
constexpr std::int32_t kLoadAsProject = 53;
// Project types, as handed to StartModuleFile and to the manager lookups. ConfirmNewProject in
// ProjectLifetime.cpp compares with a literal 20 for the cover editor, so a change of that number
// has to be made there too.
constexpr std::int32_t kBackupType = 15;
constexpr std::int32_t kRestoreType = 16;
constexpr std::int32_t kCoverEditorType = 20;
constexpr std::int32_t kImageBrowserType = 30;
constexpr std::int32_t kCarWizardType = 35;
constexpr std::int32_t kEncryptedDiscType = 34;
// Feature numbers for IsFeatureEnabled, counted separately from the project types: 30 is the image
// browser in both sets, but 34 is the encrypted disc's type and 50 its feature.
constexpr std::uint32_t kFeatureProjectFiles = 1;
constexpr std::uint32_t kFeatureImageBrowser = 30;
constexpr std::uint32_t kFeatureEncryptedDiscs = 50;
constexpr std::uint32_t kFeatureCarWizard = 82;
constexpr std::uint32_t kFeaturePlaylists = 27;

// In calls such as engineText(url).get() the temporary reference lives until the whole expression
// ends, so the raw pointer holds for that call but must not be kept.
vorx::Ref<vorx::IString> engineText(const std::string& text) {
    return vorx::Ref<vorx::IString>::adopt(
        vorx::makeNarrowText(text.c_str(), std::int32_t(text.size())));
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Compares whole extensions including the dot, without regard to case, so ".ZUBPRJ" matches
// ".zubprj". An entry such as ".*" is plain text here and not a wildcard.
bool hasExtension(const std::vector<kelvat::SFileType>& types, const std::string& extension) {
    const std::string wanted = lowerCase(extension);
    for (const kelvat::SFileType& type : types) {
        for (const vanto::String& known : type.extensions) {
            if (lowerCase(known.toStdString()) == wanted) {
                return true;
            }
        }
    }
    return false;
}

vanto::String localized(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english));
}

}  // namespace

// ---- Type lists and filters ----

kelvat::SFileType CKelvadApp::ProjectFileType() {
    return {localized(u"Global.FileType.QuilmontProjectFiles", u"Quilmont Project Files"),
            {vanto::String(u".zubprj")}};
}

std::vector<kelvat::SFileType> CKelvadApp::BuildOpenFileTypes() {
    // Project files must stay the first entry: once the summary entry is put in front they are at
    // index 1, where OnFileOpen reads the default extension.
    std::vector<kelvat::SFileType> types{ProjectFileType()};
    const auto append = [&types](const std::vector<kelvat::SFileType>& more) {
        types.insert(types.end(), more.begin(), more.end());
    };
    if (const auto backup = FindDocumentManager(kBackupType)) {
        append(backup->GetFileTypes(nullptr));
    }
    types.push_back(
        {localized(u"Global.FileType.QuilmontBackupArchiveFiles", u"Quilmont Backup Archive Files"),
         {vanto::String(u".zubbak")}});
    if (IsFeatureEnabled(kFeatureEncryptedDiscs)) {
        if (const auto encrypted = FindDocumentManager(kEncryptedDiscType)) {
            append(encrypted->GetFileTypes(nullptr));
        }
    }
    // The feature is tested first, so a disabled feature does not cause its module to be loaded.
    // The manager is looked up only after the module has been loaded.
    if (IsFeatureEnabled(kFeatureCarWizard) && LoadModule(kModuleCarWizard, true)) {
        if (const auto wizard = FindWxProjectManager(kCarWizardType)) {
            append(wizard->GetOpenFileTypes());
        }
    }
    if (IsFeatureEnabled(kFeatureImageBrowser) && LoadModule(kModuleImageBrowser, true)) {
        if (const auto browser = FindWxProjectManager(kImageBrowserType)) {
            append(browser->GetOpenFileTypes());
        }
    }
    if (LoadModule(kModuleCoverEditor, true)) {
        if (const auto cover = FindDocumentManager(kCoverEditorType)) {
            append(cover->GetFileTypes(nullptr));
        }
    }
    // Every extension under the program's own name first, "All Files" last.
    kelvat::SFileType all{ExpandString(vanto::String(u"%APPNAME% Files")), {}};
    // Collected before "All Files" is appended, which keeps ".*" out of the summary entry. An
    // extension listed by two types appears twice.
    for (const kelvat::SFileType& type : types) {
        all.extensions.insert(all.extensions.end(), type.extensions.begin(), type.extensions.end());
    }
    types.insert(types.begin(), all);
    types.push_back({localized(u"Global.Ext.AllFiles", u"All Files"), {vanto::String(u".*")}});
    return types;
}

// ---- Open ----

std::u16string CKelvadApp::RunOpenProjectDialog(const kelvat::SFileRequest& request) {
    return kelvat::runFileOpenDialog(request, kelvat::kUserFolderDocuments);
}

std::u16string CKelvadApp::RunSaveProjectDialog(const kelvat::SFileRequest& request) {
    return kelvat::runFileSaveDialog(request);
}

bool CKelvadApp::CurrentPageMaySave() {
    IMainPage* const page = m_pageHost ? m_pageHost->GetCurrentPage() : nullptr;
    // Without a page host or a current page nothing can object, so the answer is yes.
    return !page || page->MaySave();
}

void CKelvadApp::OnFileOpen() {
    if (!CurrentPageMaySave() || !LoadModule(kModuleAutorunEditor, true)) {
        return;
    }
    const std::vector<kelvat::SFileType> types = BuildOpenFileTypes();
    kelvat::SFileRequest request;
    request.filterText = kelvat::buildFileTypeFilter(types).toStdU16String();
    // Index 0 is the summary entry, so the default extension comes from index 1, the project
    // files.
    request.defaultExtension = types.size() > 1 && !types[1].extensions.empty()
                                   ? types[1].extensions.front().toStdU16String()
                                   : std::u16string(u".zubprj");
    request.moduleKey = u"OnFileOpen";
    const std::u16string chosen = RunOpenProjectDialog(request);
    if (!chosen.empty()) {
        OpenProjectFile(vanto::String(chosen.c_str()).toStdString());
    }
}

// Only closes the current project and posts the address; OnOpenProjectMessage does the loading
// when the message arrives. True therefore means that the request was posted, not that the file
// could be opened.
bool CKelvadApp::OpenProjectFile(const std::string& path) {
    if (!ConfirmNewProject() || path.empty()) {
        return false;
    }
    // Comes before CloseProject, so that pages refusing to go leave the current project open.
    if (m_pageHost && !m_pageHost->ClearPages()) {
        return false;
    }
    CloseProject();
    PostAppMessage(kAppMsgOpenProjectFile, 0, 0, MakeEngineText(projectPathToUrl(path)));
    return true;
}

vorx::Ref<vorx::IMultiUrlSerializer> CKelvadApp::GetProjectSerializer() const {
    vorx::IMultiUrlSerializer* raw = nullptr;
    const auto& entries = m_engine.Entries();
    // A missing entry point and a failed call both give an empty reference, which the load and
    // save code tests before use.
    if (!entries.Project_GetGlobalMultiURLSerializer ||
        !entries.Project_GetGlobalMultiURLSerializer(vorx::kIdMultiUrlSerializer, &raw)) {
        return {};
    }
    return vorx::Ref<vorx::IMultiUrlSerializer>::adopt(raw);
}

// The path is stored before StartProject so that it is in place while the project starts, and is
// emptied again if the start fails. The result is true in both cases: it says that a module was
// found for the file, so OnOpenProjectMessage shows no failure message of its own.
bool CKelvadApp::StartModuleFile(std::int32_t type, vanto::String& storedPath,
                                 const std::string& path) {
    storedPath = vanto::String::fromUTF8Bytes(path);
    if (!StartProject(type, kStartModeNew, {}, 0, STaskRequest{type, kStartModeNew, {}, 0})) {
        storedPath = vanto::String(u"");
    }
    return true;
}

void CKelvadApp::RegisterProjectFileMessages() {
    m_messages->setHandler(kAppMsgOpenProjectFile, [this](CAppMessageEvent& event) {
        OnOpenProjectMessage(event.takePayload());
    });
}

// Tries the file as an engine project first and, only if nothing was loaded, picks a module by the
// file's extension. If neither takes it, the user gets a message and the requested project is
// started.
void CKelvadApp::OnOpenProjectMessage(vorx::Ref<vorx::IInterface> payload) {
    // The command line hands a path, the open command an address: both become an address.
    const auto text = vorx::query<vorx::IString>(payload.get(), vorx::kIdString);
    // An address passes through projectPathToUrl unchanged, so one posted by OpenProjectFile is
    // not encoded a second time. A payload without text gives an empty address, a null url and
    // thus the failure message.
    const std::string urlText = projectPathToUrl(
        text && text->GetWideText() ? vanto::String(text->GetWideText()).toStdString()
                                    : std::string());
    const vorx::Ref<vorx::IString> url =
        urlText.empty() ? vorx::Ref<vorx::IString>() : engineText(urlText);
    const auto serializer = GetProjectSerializer();
    vorx::Ref<vorx::IProject> loaded;
    if (serializer && url) {
        const auto format = vorx::Ref<vorx::IFileFormat>::adopt(
            serializer->FindFileFormat(engineText(kProjectFormat).get()));
        // The temporary reference keeps the loaded object alive until the query for its project
        // interface is done.
        loaded = vorx::query<vorx::IProject>(
            vorx::Ref<vorx::IInterface>::adopt(
                serializer->Load(url.get(), kLoadAsProject, format.get(), 0))
                .get(),
            vorx::kIdProject);
    }
    bool handled = false;
    if (loaded) {
        if (StartProject(0, kStartModeNew, loaded, 0, STaskRequest{0, kStartModeNew, {}, 0})) {
            handled = true;
        } else {
            // The loaded project is let go before the message is shown and StartRequestedProject
            // begins another one.
            loaded.reset();
        }
    } else if (url) {
        // An address that has no local path, such as one with another scheme, is used as it
        // stands, so its extension can still be matched.
        const std::string path = projectUrlToPath(urlText).value_or(urlText);
        const std::string extension = lowerCase(projectFileExtension(path));
        // This check and the ones after it are separate ifs and not an else chain, so an extension
        // claimed by two types runs StartModuleFile for each of them in this order.
        if (const auto backup = FindDocumentManager(kBackupType);
            backup && hasExtension(backup->GetFileTypes(nullptr), extension)) {
            handled = StartModuleFile(kBackupType, m_moduleProjectPath, path);
        }
        // Backup archives are always accepted, while ".zubsec" needs the encrypted disc feature.
        if (extension == ".zubbak" ||
            (IsFeatureEnabled(kFeatureEncryptedDiscs) && extension == ".zubsec")) {
            // The restore opens the file as its backup.
            m_restoreBackupManager->SetSourcePath(utf8ToWstring(path));
            handled = StartModuleFile(kRestoreType, m_archivePath, path);
        }
        // Matched by its fixed extension, so the wizard's module need not be loaded to recognise
        // the file.
        if (IsFeatureEnabled(kFeatureCarWizard) && extension == ".zubcwz") {
            handled = StartModuleFile(kCarWizardType, m_archivePath, path);
        }
        if (LoadModule(kModuleCoverEditor, true)) {
            if (const auto cover = FindDocumentManager(kCoverEditorType);
                cover && hasExtension(cover->GetFileTypes(nullptr), extension)) {
                handled = StartModuleFile(kCoverEditorType, m_moduleProjectPath, path);
            }
        }
        if (IsFeatureEnabled(kFeatureImageBrowser) && LoadModule(kModuleImageBrowser, true)) {
            if (const auto browser = FindWxProjectManager(kImageBrowserType);
                browser && hasExtension(browser->GetOpenFileTypes(), extension)) {
                handled = StartModuleFile(kImageBrowserType, m_moduleProjectPath, path);
            }
        }
    }
    if (!handled) {
        ShowMessage(wxutil::toWxString(localized(u"CKelvadApp.LoadProjectFailed",
                                                 u"Project could not be opened.")),
                    wxString(), kMbIconWarning);
        // OpenProjectFile has already cleared the pages and closed the old project by now, so
        // another project has to be started in its place.
        StartRequestedProject();
        return;
    }
    // The address is recorded only if the loaded project really became the current one; otherwise
    // a later Save would write a different project over this file. Module files keep their path in
    // the string given to StartModuleFile.
    if (loaded && GetEngineProject().get() == loaded.get()) {
        SetCurrentProjectFile(urlText);
    }
}

// Takes an address and not a local path, because OnFileSave hands the stored text straight to the
// serializer. A non-empty value is also what enables Save for an engine project.
void CKelvadApp::SetCurrentProjectFile(const std::string& url) {
    m_project.projectFile = url;
    if (m_pageHost) {
        m_pageHost->RefreshTitle();
    }
}

// ---- Save ----

bool CKelvadApp::PrepareSave() {
    if (m_pageHost) {
        if (IMainPage* const page = m_pageHost->GetCurrentPage()) {
            if (!page->MaySave()) {
                return false;
            }
            page->BeforeSave();
        }
    }
    if (m_wxManager) {
        m_wxManager->SaveProject();
    }
    return true;
}

// Success clears both flags that IsProjectModified reads. After a failure they stay set, so the
// user is still asked before the changes are discarded.
void CKelvadApp::SavedProject(bool saved) {
    if (!saved) {
        ShowMessage(wxutil::toWxString(
                        localized(u"CKelvadApp.SaveProjectFailed", u"Project could not be saved.")),
                    wxString(), kMbIconWarning);
        return;
    }
    m_project.modified = false;
    if (m_wxManager) {
        m_wxManager->SetModified(false, false);
    }
}

// Expects an address as made by projectPathToUrl. Without a serializer, an engine project, an
// address or the project format it returns false, which the callers report through SavedProject.
bool CKelvadApp::SaveEngineProject(const std::string& url) {
    const auto serializer = GetProjectSerializer();
    if (!serializer || !m_project.engineProject || url.empty()) {
        return false;
    }
    const auto format = vorx::Ref<vorx::IFileFormat>::adopt(
        serializer->FindFileFormat(engineText(kProjectFormat).get()));
    return format &&
           serializer->Save(m_project.engineProject.get(), engineText(url).get(), format.get(), 0);
}

bool CKelvadApp::CanSaveProject() const {
    // With a document manager its own file name decides; otherwise there must be an engine project
    // that already has a file.
    return IsFeatureEnabled(kFeatureProjectFiles) &&
           (m_docManager ? !m_docManager->GetFileName().empty()
                         : (m_project.engineProject && !m_project.projectFile.empty()));
}

void CKelvadApp::OnFileSave() {
    if (!IsFeatureEnabled(kFeatureProjectFiles)) {
        return;
    }
    // A unique_lock and not a lock_guard, because the lock has to be given up early when the
    // command turns into "save as".
    std::unique_lock lock(m_projectLock);
    if (!PrepareSave()) {
        return;
    }
    if (m_docManager) {
        if (m_docManager->GetFileName().empty()) {
            // OnFileSaveAs takes the same lock, so it must be free before the call; a thread that
            // locks a non-recursive mutex twice can block itself. PrepareSave then runs a second
            // time there.
            lock.unlock();
            OnFileSaveAs();
            return;
        }
        SavedProject(m_docManager->Save());
        return;
    }
    // A project that was never saved has no file yet: Save is disabled for it.
    if (m_project.projectFile.empty()) {
        return;
    }
    SavedProject(SaveEngineProject(m_project.projectFile));
}

void CKelvadApp::OnFileSaveAs() {
    if (!IsFeatureEnabled(kFeatureProjectFiles)) {
        return;
    }
    const std::lock_guard lock(m_projectLock);
    if (!PrepareSave()) {
        return;
    }
    kelvat::SFileRequest request;
    request.moduleKey = u"OnSaveAs";
    if (m_docManager) {
        // Handed over by pointer: "All Files" is added below unless GetFileTypes sets this to
        // false.
        bool allFiles = true;
        std::vector<kelvat::SFileType> types = m_docManager->GetFileTypes(&allFiles);
        if (allFiles) {
            types.push_back(
                {localized(u"Global.Ext.AllFiles", u"All Files"), {vanto::String(u".*")}});
        }
        request.filterText = ExpandString(kelvat::buildFileTypeFilter(types)).toStdU16String();
        request.defaultExtension = !types.empty() && !types.front().extensions.empty()
                                       ? types.front().extensions.front().toStdU16String()
                                       : std::u16string();
        const std::u16string chosen = RunSaveProjectDialog(request);
        if (!chosen.empty()) {
            // Save takes no path, so the manager must know the new name first. The name stays set
            // even if saving fails.
            m_docManager->SetFileName(vanto::String(chosen.c_str()).toStdString());
            SavedProject(m_docManager->Save());
        }
        if (m_pageHost) {
            m_pageHost->RefreshTitle();
        }
        return;
    }
    // The filter is a row of label and pattern pairs separated by "|" and closed by "||". In
    // English it reads "Quilmont Project Files (*.zubprj)|*.zubprj|All Files|*.*||".
    request.filterText =
        (ExpandString(
             localized(u"Global.FileType.QuilmontProjectFiles", u"Quilmont Project Files")) +
         vanto::String(u" (*.zubprj)|*.zubprj|") + localized(u"Global.Ext.AllFiles", u"All Files") +
         vanto::String(u"|*.*||"))
            .toStdU16String();
    request.defaultExtension = u".zubprj";
    const std::u16string chosen = RunSaveProjectDialog(request);
    if (chosen.empty()) {
        return;
    }
    const std::string url = projectPathToUrl(vanto::String(chosen.c_str()).toStdString());
    const bool saved = SaveEngineProject(url);
    // The current file changes only after a successful write, so after a failure Save still goes
    // to the previous file.
    if (saved) {
        SetCurrentProjectFile(url);
    }
    SavedProject(saved);
}

// ---- Audio filters ----

std::vector<std::string> CKelvadApp::DecodableAudioExtensions() const {
    std::vector<std::string> extensions;
    const auto& entries = m_engine.Entries();
    if (entries.Audio_EnumSupportedAudioDecodingFileFormats) {
        const auto formats =
            vorx::Ref<vorx::IEnum>::adopt(entries.Audio_EnumSupportedAudioDecodingFileFormats());
        while (formats && formats->HasMore()) {
            const auto format = vorx::Ref<vorx::IFileFormat>::adopt(
                static_cast<vorx::IFileFormat*>(formats->Next(vorx::kIdFileFormat)));
            if (!format) {
                continue;
            }
            const auto list = vorx::Ref<vorx::IEnum>::adopt(format->EnumExtensions());
            while (list && list->HasMore()) {
                const auto text = vorx::Ref<vorx::IString>::adopt(
                    static_cast<vorx::IString*>(list->Next(vorx::kIdString)));
                std::string extension = text && text->GetText() ? text->GetText() : "";
                if (!extension.empty() && extension.front() == '.') {
                    extension.erase(0, 1);
                }
                if (!extension.empty()) {
                    extensions.push_back(extension);
                }
            }
        }
    }
    return extensions;
}

// Same form as DecodableAudioExtensions, without the dot, so the two lists can be joined. Empty if
// the caller wants no playlists or the feature is disabled.
std::vector<std::string> CKelvadApp::PlaylistExtensions(bool withPlaylists) const {
    std::vector<std::string> extensions;
    if (!withPlaylists || !IsFeatureEnabled(kFeaturePlaylists)) {
        return extensions;
    }
    // The playlist types the added files are resolved from.
    for (const auto& type : playlist::getPlaylistFactory().getFileTypes()) {
        const vanto::IArray& list = type->getExtensionList();
        for (std::int32_t i = 0; i < list.getCount(); ++i) {
            std::string extension =
                vanto::String(dynamic_cast<vanto::IString*>(list.get(i))).toUTF8().toStdString();
            if (!extension.empty() && extension.front() == '.') {
                extension.erase(0, 1);
            }
            if (!extension.empty()) {
                extensions.push_back(extension);
            }
        }
    }
    return extensions;
}

vanto::String CKelvadApp::GetAudioFileFilter(bool withPlaylists, bool withSummary) {
    std::u16string filter;
    // Starts with the "|" that will separate the summary's label from its patterns. For "mp3" and
    // "wav" it grows to "|*.mp3;*.wav;", while filter becomes "mp3 Files|*.mp3|wav Files|*.wav|".
    std::u16string collection = u"|";
    const auto add = [&](const std::string& extension, const char16_t* key,
                         const char16_t* english) {
        const std::u16string ext = vanto::String::fromUTF8Bytes(extension).toStdU16String();
        filter += localized(key, english)
                      .replaceAll(vanto::String(u"%s"), vanto::String(ext.c_str()))
                      .toStdU16String() +
                  u"|*." + ext + u"|";
        collection += u"*." + ext + u";";
    };
    for (const std::string& extension : DecodableAudioExtensions()) {
        add(extension, u"Global.Ext.QuotedFiles", u"%s Files");
    }
    for (const std::string& extension : PlaylistExtensions(withPlaylists)) {
        add(extension, u"Global.Ext.Playlists", u"%s Playlist");
    }
    if (withSummary) {
        // A size of 1 means that no extension was added, and a summary entry would have no
        // pattern. Otherwise the last ";" becomes the separator, giving "|*.mp3;*.wav|", and the
        // entry goes in front of the single types.
        if (collection.size() > 1) {
            collection.back() = u'|';
            filter = localized(u"Global.Ext.AllSupportedAudioFiles", u"All supported audio files")
                         .toStdU16String() +
                     collection + filter;
        }
        // The extra "|" closes the whole filter. Without the summary the text ends with the single
        // "|" of its last pair.
        filter +=
            localized(u"Global.Ext.AllFiles", u"All Files").toStdU16String() + u"(*.*)|*.*|" + u"|";
    }
    // A copy: the text outlives the local buffer.
    return vanto::String::copyOf(filter.c_str());
}

// Each extension gets its dot back and a "|" after it, and one more "|" ends the list: "mp3" and
// "wav" give ".mp3|.wav||", no extensions give "|".
vanto::String CKelvadApp::GetAudioExtensionList(bool withPlaylists) {
    std::u16string list;
    std::vector<std::string> extensions = DecodableAudioExtensions();
    const std::vector<std::string> playlists = PlaylistExtensions(withPlaylists);
    extensions.insert(extensions.end(), playlists.begin(), playlists.end());
    for (const std::string& extension : extensions) {
        list += u"." + vanto::String::fromUTF8Bytes(extension).toStdU16String() + u"|";
    }
    list += u"|";
    return vanto::String::copyOf(list.c_str());
}
