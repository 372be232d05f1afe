/*
 * Starts a task: StartProject checks that it can run, closes the old project, settles the final
 * project type and builds the pages of its flow. The type can change twice on the way:
 * StartFromFile replaces the open-file type after looking at the file's extension, and
 * TypeOfLoadedProject derives it from an engine project that was passed in. Managers are looked up
 * only after that, and FinishStart then picks the page to show. The order matters, because
 * CloseProject resets the project state that later steps fill in.
 */
#include <algorithm>
#include <cctype>
#include <utility>

#include <tinyxml.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/app/PageRoles.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace {

constexpr std::int32_t kOpenFileType = 11;
constexpr std::uint32_t kFeatureSkinPackage1 = 57;
constexpr std::uint32_t kFeatureSkinPackage2 = 58;
constexpr std::uint32_t kFeatureEncryptedDisc = 50;
constexpr std::uint32_t kFeatureCarWizard = 82;

std::u16string lookup(const char* key, const char* english) {
    return vanto::lookupText(vanto::String::fromUTF8(key), vanto::String::fromUTF8(english))
        .toStdU16String();
}

std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The modules whose managers must exist before their type can start.
bool needsModuleManager(std::int32_t type) {
    return GetProjectTypeRow(type).module != 0;
}

}  // namespace

void CKelvadApp::ShowTaskNotAvailable() {
    const vanto::String text = vanto::lookupText(vanto::String(u"CKelvadApp.TaskNotAvailable"),
                                                 vanto::String(u"This task is not available yet."));
    ShowMessage(wxutil::toWxString(text), wxString(), kMbOk | kMbIconInformation);
}

bool CKelvadApp::IsTaskAvailable(std::int32_t type) {
    if (!m_flows->IsAvailable(type)) {
        return false;
    }
    // The BDMV folder project keeps its folder and title in its project manager, which the
    // program does not have yet: without one the task cannot run.
    if (type == 27 && FindProjectManager(type) == nullptr) {
        return false;
    }
    if (!needsModuleManager(type)) {
        return true;
    }
    // Type 20 is judged by its document manager; the other module types, such as 26 with module 5,
    // need a wx project manager.
    return type == 20 ? FindDocumentManager(20) != nullptr : FindWxProjectManager(type) != nullptr;
}

// The project comes by reference because an unknown kind clears the caller's reference;
// StartProject then keeps the asked type and goes on as if no project was given.
std::int32_t CKelvadApp::TypeOfLoadedProject(vorx::Ref<vorx::IProject>& project,
                                             std::int32_t type) {
    switch (project->GetProjectKind()) {
        case vorx::kProjectData: {
            const std::string subType = lowerAscii(GetEngineProjectSubType(project.get()));
            if (subType.empty()) {
                return 1;
            }
            // A number without a row, such as 9, gets the default row and is skipped. The row's
            // text is lowered as well because type 31 has capitals in its sub type
            // ("multiformatCD") and would otherwise never match.
            for (std::int32_t candidate = 0; candidate <= 35; ++candidate) {
                const ProjectTypeRow& row = GetProjectTypeRow(candidate);
                if (row.type == candidate && row.dataSubType &&
                    lowerAscii(row.dataSubType) == subType) {
                    return candidate;
                }
            }
            // The row of type 19 has no sub type, so the loop cannot find it and this text is
            // tested by itself.
            if (subType == "project.subtype.pp.modifiedcopy.data") {
                return 19;
            }
            return 1;
        }
        case vorx::kProjectAudio:
            return 0;
        case vorx::kProjectCopy:
            return 3;
        case vorx::kProjectDump:
            return 5;
        case vorx::kProjectDiscImage:
            return 4;
        default:
            project = {};
            return type;
    }
}

// Returns the final result of the start when the file was handed on or a module could not be
// loaded. An empty optional means that type and param now hold the task StartProject must go on
// with.
std::optional<bool> CKelvadApp::StartFromFile(std::int32_t& type, std::int32_t& param) {
    const StartRequestParams* const params = GetStartRequest();
    const std::string path = params && params->kind == kPathRequestKind
                                 ? static_cast<const PathRequest*>(params)->path
                                 : std::string();
    // For "/tmp/Movie.ISO" this gives "Movie.ISO" and later ".iso". Without a slash, npos + 1
    // wraps to 0 and the whole path is the name. Cutting the folder off first keeps a dot in a
    // folder name from counting as the start of an extension.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (path.empty() || dot == std::string::npos) {
        m_pendingRequest.param = 0;
        m_fileStartHandled = true;
        m_messages->newProjectCommand();
        return true;
    }
    // Extensions compare without regard to case, as the project files do: "MOVIE.ISO" is an
    // image like "movie.iso".
    const std::string extension = lowerAscii(name.substr(dot));
    if ((IsFeatureEnabled(kFeatureSkinPackage1) || IsFeatureEnabled(kFeatureSkinPackage2)) &&
        extension == ".twskin") {
        m_pendingRequest.param = 0;
        m_fileStartHandled = true;
        m_messages->newProjectCommand();
        PostAppMessage(kAppMsgSkinPackageOpened, 0, 0, MakeEngineText(path));
        return true;
    }
    std::vector<std::string> extensions;
    const auto collect = [&extensions](const std::shared_ptr<IDocumentManager>& manager) {
        if (manager) {
            for (const std::string& own : manager->GetFileExtensions()) {
                extensions.push_back(lowerAscii(own));
            }
        }
    };
    collect(FindDocumentManager(1));
    // Module 1 must be loaded before the manager of type 20 is asked below, since that type
    // belongs to it. Failing to load module 1 or 2 ends the start, while a failure of module 9
    // only leaves its extensions out.
    if (!LoadModule(1, true)) {
        return false;
    }
    if (IsFeatureEnabled(kFeatureEncryptedDisc)) {
        collect(FindDocumentManager(34));
    }
    if (IsFeatureEnabled(kFeatureCarWizard) && LoadModule(9, true)) {
        collect(FindDocumentManager(35));
    }
    collect(FindDocumentManager(20));
    if (!LoadModule(2, true)) {
        return false;
    }
    // Tested before the image extensions, so a manager that claims ".iso" wins over the image
    // task.
    if (extension == ".zubprj" || extension == ".zubbak" ||
        std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
        m_fileStartHandled = true;
        PostAppMessage(kAppMsgOpenProjectFile, 0, 0, MakeEngineText(path));
        return true;
    }
    if (extension == ".zubdisc" || extension == ".iso" || extension == ".cue" ||
        extension == ".img") {
        type = 4;
        param = 1;
    } else {
        // Any other extension, say that of "notes.txt", leads to the data task with param 0, for
        // which FinishStart shows the start page.
        type = 1;
        param = 0;
    }
    return std::nullopt;
}

bool CKelvadApp::StartProject(std::int32_t type, std::int32_t param,
                              vorx::Ref<vorx::IProject> project, std::int32_t info,
                              const STaskRequest& request) {
    // Loading comes first because the managers that IsTaskAvailable looks for are registered by
    // the module loader.
    if (!EnsureModuleForProjectType(type)) {
        return false;
    }
    // The open-file type is let through because the file has yet to decide the real task; the
    // check is repeated after StartFromFile.
    if (type != kOpenFileType && !IsTaskAvailable(type)) {
        ShowTaskNotAvailable();
        return false;
    }
    if (!ConfirmNewProject()) {
        return false;
    }
    if (m_pageHost && !m_pageHost->ClearPages()) {
        return false;
    }
    const vanto::String logs(u"Logs");
    const vanto::String counter = vanto::String::fromUTF8Bytes(std::to_string(type));
    WriteProfileInt(logs, counter, GetProfileInt(logs, counter, 0) + 1);
    // Taken out before CloseProject, which resets the project state, and cleared so that only this
    // start goes to an image.
    const bool writeToImage = std::exchange(m_project.writeToImagePending, false);
    CloseProject();
    m_project.writeToImage = writeToImage;
    m_project.startedToImage = writeToImage;
    m_project.restoring = false;
    // A backup's options page chooses its folder target anew.
    m_project.writingToFolder = false;

    if (type == kOpenFileType && param == 1) {
        if (const std::optional<bool> handed = StartFromFile(type, param)) {
            return *handed;
        }
        if (!IsTaskAvailable(type)) {
            ShowTaskNotAvailable();
            return false;
        }
    }
    m_project.defaultInsertMessage =
        lookup("CKelvadApp.InsertCDMessage",
               "Please insert an empty %MEDIUMTYPE%\ninto drive %DRIVE%\nthe process will "
               "continue automatically");
    const std::int32_t asked = type;
    if (project) {
        type = TypeOfLoadedProject(project, type);
    }
    // Needed only when the engine project changed the type: asked for 1, a project with the
    // autostart sub type becomes 25 and needs module 2.
    if (type != asked && !EnsureModuleForProjectType(type)) {
        return false;
    }
    m_project.engineProject = std::move(project);
    // Asks the member because project has been moved from; the result is also false when
    // TypeOfLoadedProject dropped the project.
    m_project.loaded = static_cast<bool>(m_project.engineProject);
    if (!m_pageHost) {
        return false;
    }
    IMainPageHost& host = *m_pageHost;
    host.ClearHistory();
    if (!IsFeatureEnabled(kFeatureNoStartPage)) {
        m_project.startPageIndex = host.AddPage(m_flows->StartPage());
        host.PushHistory(0);
        m_project.firstFlowPage = 1;
    } else {
        m_project.startPageIndex = 0;
        m_project.firstFlowPage = 0;
    }
    m_currentProjectType = type;
    // The drive named on the command line becomes this type's drive once per run.
    ApplySelectedDrive();
    m_docManager = FindDocumentManager(type);
    m_projManager = FindProjectManager(type);
    m_wxManager = FindWxProjectManager(type);
    // The request goes in as it was made, so its type can differ from the one settled above.
    if (m_wxManager) {
        m_wxManager->LoadProject(request);
    }
    if (m_docManager) {
        m_docManager->NewProject();
    }
    m_project.sameProjectPage = -1;
    TiXmlElement process = m_sessionReport.BeginProcess("project");
    process.SetAttribute(
        "project-type",
        GetProjectReportText(type, param, info, m_project.writeToImage).toStdString());
    process.SetAttribute("image-project", m_project.writeToImage ? "true" : "false");
    m_sessionReport.PushElement(process);
    if (auto* const options =
            dynamic_cast<IDefaultPreviousPage*>(m_flows->FindPage(kRoleInsertAndOptions))) {
        options->SetDefaultPreviousPage(-1);
    }
    const CPageFlows::SResult flow = m_flows->Build(host, type, param);
    return FinishStart(param, flow.firstShown, flow.resumePage);
}

bool CKelvadApp::FinishStart(std::int32_t param, int firstShown, int resumePage) {
    IMainPageHost& host = *m_pageHost;
    // A callback that the flow set itself stays; only an empty one or one of the three title
    // callbacks is replaced.
    IPageCallbackHandler* const attached = host.GetPageCallback(firstShown);
    if (!attached || attached == m_flows->TitleCallback(0) ||
        attached == m_flows->TitleCallback(1) || attached == m_flows->TitleCallback(2)) {
        host.SetPageCallback(firstShown, m_flows->StartBackCallback());
    }
    int shown = firstShown;
    m_continueRequest = {param == kStartModeContinue, false};
    switch (param) {
        case 0:
            shown = m_project.startPageIndex;
            m_project.startMode = kStartModeNone;
            break;
        case 1:
        case 2:
            m_project.startMode = param;
            // With resumePage 3 the history is set to 3 and page 3 is shown; 0 is shown without
            // touching the history, and -1 keeps firstShown.
            if (resumePage >= 0) {
                shown = resumePage;
                if (shown > 0) {
                    host.SetHistory(shown);
                }
            }
            break;
        default:
            shown = 0;
            break;
    }
    return host.ShowPage(shown, false);
}
