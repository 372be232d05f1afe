#include "kelvad/app/TaskCommands.h"

#include <iterator>

#include <unistd.h>

#include <wx/toplevel.h>

#include "ced/ContentProvider.h"
#include "kelvad/app/AppMessages.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/app/PageRoles.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace {

// The page message's "Back".
constexpr std::int32_t kPageMessageBack = 2;

constexpr STaskCommand kTaskCommands[] = {
    {32778, 0, 1, u"tw.mainmenu.music.audiocd", 0},
    {32779, 2, 1, nullptr, 0},
    {32781, 1, 1, u"tw.mainmenu.filesfolders.data", 0},
    {32782, 1, 2, u"tw.mainmenu.filesfolders.update", 0},
    {32784, 4, 1, u"tw.mainmenu.discimage.burn", 0},
    {32785, 5, 1, u"tw.mainmenu.discimage.create", 0},
    {32786, 3, 1, u"tw.mainmenu.copy", 0},
    {32788, 6, 1, u"tw.mainmenu.movies.video.cd", 0},
    {32789, 7, 1, u"tw.mainmenu.movies.video.scd", 0},
    {32790, 10, 1, u"tw.mainmenu.erase", 0},
    {32794, 8, 1, u"tw.mainmenu.music.copy", 0},
    {32810, 13, 1, nullptr, 0},
    {32811, 14, 1, u"tw.mainmenu.movies.video.dvd.prepared", 0},
    {32814, 15, 1, u"tw.mainmenu.backup.backup", 0},
    {32815, 16, 1, u"tw.mainmenu.backup.restore", 0},
    {32816, 17, 1, u"tw.mainmenu.music.rip", 0},
    {32818, 18, 1, u"tw.mainmenu.advanced.data", 0},
    {32820, 19, 1, u"tw.mainmenu.advanced.modified.copy", 0},
    {32822, 20, 1, u"tw.mainmenu.covereditor", 0},
    {32830, 25, 1, u"tw.mainmenu.filesfolders.autorun", 0},
    {32832, 26, 1, u"tw.mainmenu.movies.movieslideshow.dvd", 1},
    {32833, 26, 1, u"tw.mainmenu.movies.movieslideshow.bluray", 2},
    {32834, 26, 1, u"tw.mainmenu.movies.movieslideshow", 3},
    {32835, 27, 1, u"tw.mainmenu.movies.video.bd.prepared", 0},
    {32837, 29, 2, u"tw.mainmenu.advanced.finalize", 0},
    {32839, 30, 1, u"tw.mainmenu.discimage.browse", 0},
    {32842, 31, 1, u"tw.mainmenu.music.mp3wmaex", 0},
    {32844, 32, 1, u"tw.mainmenu.filesfolders.data.discspanning", 0},
    {32845, 33, 1, u"tw.mainmenu.backup.externaldevices", 0},
    {32846, 34, 1, u"tw.mainmenu.crypteddatadisc", kInfoForegroundProcess},
    {32848, 4, 1, u"tw.mainmenu.discimage.burn", 0},
    {32852, 35, 1, u"tw.mainmenu.music.carwizard", 4},
    {32853, 35, 1, u"tw.mainmenu.music.carwizard", 8},
};

}  // namespace

// The process of the window in the foreground: ours while one of our windows is active.
std::int32_t foregroundProcessId() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* const frame = dynamic_cast<wxTopLevelWindow*>(window);
        if (frame && frame->IsActive()) {
            return static_cast<std::int32_t>(::getpid());
        }
    }
    return 0;
}

namespace {

// The covers learn what is on the project being left (its content is offered to import) and,
// when the cover editor starts, what a new cover imports: that content, or none when no
// project was open.
void handContentToCoverEditor(CKelvadApp& app, std::int32_t nextType, bool projectOpen) {
    const auto cover =
        std::dynamic_pointer_cast<ICoverEditorManager>(app.FindDocumentManager(kCoverProjectType));
    if (!cover) {
        return;
    }
    if (projectOpen) {
        cover->SetTargetProvider(cover->CreateContentProvider());
    }
    if (nextType == kCoverProjectType) {
        cover->SetContentProvider(projectOpen ? cover->CreateContentProvider() : nullptr);
    }
}

}  // namespace

std::optional<STaskCommand> FindTaskCommand(int command) {
    for (const STaskCommand& row : kTaskCommands) {
        if (row.command == command) {
            return row;
        }
    }
    return std::nullopt;
}

bool CKelvadApp::OnTaskCommand(int command) {
    if (const std::optional<STaskCommand> row = FindTaskCommand(command)) {
        std::int32_t info = row->info;
        if (info == kInfoForegroundProcess) {
            info = foregroundProcessId();
        }
        if (command == kCmdBurnImage) {
            m_pendingImagePath.clear();
        }
        if (command == kCmdCoverEditor && !LoadModule(1, true)) {
            return true;
        }
        OnProjectCommand(
            STaskRequest{row->type, row->param, row->featureKey ? row->featureKey : u"", info});
        return true;
    }
    switch (command) {
        case kCmdCreateImageFromProject:
            CreateImageFromProject();
            return true;
        case kAppCmdSameProject:
            // The same project is written again: the job's counters start over and the
            // main window goes back to the page before the write.
            ResetWriteJob();
            if (m_pageHost) {
                m_pageHost->PostPageMessage(kPageMessageBack, 0);
            }
            return true;
        case kAppCmdStartRequestedProject:
            StartRequestedProject();
            return true;
        case kAppCmdRestartFlow:
            ResetWriteJob();
            // Back at the project, the options page decides again where the write goes: the
            // pages before it name the project's own task, not the image file of the last run.
            m_project.writeToImage = m_project.startedToImage;
            if (m_pageHost) {
                m_pageHost->BackToPage(m_project.firstFlowPage);
            }
            return true;
        default:
            return false;
    }
}

void CKelvadApp::OnProjectCommand(const STaskRequest& request) {
    if (!ConfirmNewProject()) {
        return;
    }
    const STaskRequest saved = std::exchange(m_pendingRequest, request);
    if (m_currentProjectType != kNoProjectType && m_pageHost && m_flows->StartPage() &&
        m_pageHost->GetCurrentPage() == m_flows->StartPage()) {
        // The start page shows: the recorded type is no open project any more.
        m_currentProjectType = kNoProjectType;
    }
    if (m_currentProjectType == kNoProjectType) {
        handContentToCoverEditor(*this, request.type, false);
        // A start message on its way starts the request it finds; starting here as well would
        // have that message put the start page over the new project.
        if (!m_messages->isRequestPending()) {
            StartRequestedProject();
        }
        return;
    }
    if (m_pageHost && !m_pageHost->ClearPages()) {
        m_pendingRequest = saved;
        return;
    }
    handContentToCoverEditor(*this, request.type, true);
    CloseProject();
    m_pendingRequest = request;
    m_messages->newProjectCommand();
}

bool CKelvadApp::StartRequestedProject() {
    const std::int32_t lineType = GetRequestedProjectType();
    // A command-line request: the data-disc list is a new disc filled from the list.
    const std::int32_t lineParam = GetRequestKind() == kNoRequest ? 0 : 1;
    if (IsFeatureEnabled(kFeatureNoStartPage) ||
        (lineParam != 0 && !m_fileStartHandled && !m_commandLineStarted)) {
        m_commandLineStarted = true;
        CloseProject();
        STaskRequest request = m_pendingRequest;
        if (GetRequest().authoringDiscKind == kAuthoringDvd) {
            request.featureKey = u"tw.mainmenu.movies.movieslideshow.dvd";
            request.info = 1;
        } else if (GetRequest().authoringDiscKind == kAuthoringBluRay) {
            request.featureKey = u"tw.mainmenu.movies.movieslideshow.bluray";
            request.info = 2;
        }
        const std::int32_t type = IsFeatureEnabled(kFeatureNoStartPage) && lineParam == 0
                                      ? m_pendingRequest.type
                                      : lineType;
        const std::int32_t param = IsFeatureEnabled(kFeatureNoStartPage) && lineParam == 0
                                       ? m_pendingRequest.param
                                       : lineParam;
        const bool started = StartProject(type, param, {}, 0, request);
        if (!started && m_pageHost) {
            m_pageHost->ClearPages();
        }
        return started;
    }
    if (m_pendingRequest.param != 0) {
        const STaskRequest request = m_pendingRequest;
        const bool started = StartProject(request.type, request.param, {}, 0, request);
        m_pendingRequest.param = 0;
        return started;
    }
    if (!m_pageHost || !m_pageHost->ClearPages()) {
        return false;
    }
    CloseProject();
    IMainPage* const start = m_flows->StartPage();
    if (!start) {
        return false;
    }
    m_pageHost->ClearHistory();
    m_project.startPageIndex = m_pageHost->AddPage(start);
    return m_pageHost->ShowPage(0, false);
}

void CKelvadApp::CreateImageFromProject() {
    if (!m_pageHost) {
        return;
    }
    if (m_currentProjectType == kNoProjectType) {
        IMainPage* const selection = m_flows->ImageProjectSelectionPage();
        if (!selection) {
            return;
        }
        m_pageHost->AddPage(selection);
        m_pageHost->PostPageMessage(1, 0);
        return;
    }
    const vanto::String text = vanto::lookupText(
        vanto::String(u"CKelvadApp.CreatingImageProjectNotPossible"),
        vanto::String(u"Creating a Disc Image from a Project is not possible while editing "
                      u"another project.\nPlease save your project, return to the mainpage and "
                      u"try again."));
    ShowMessageNoCaption(wxutil::toWxString(text), kMbOk | kMbIconError);
}

void CKelvadApp::RegisterProjectMessages() {
    m_messages->setHandler(kAppMsgStartRequestedProject,
                           [this](CAppMessageEvent&) { StartRequestedProject(); });
    // The type in the low and the start parameter in the high half of wParam; a loaded engine
    // project may come with the message.
    m_messages->setHandler(kAppMsgStartProjectType, [this](CAppMessageEvent& event) {
        const auto value = static_cast<std::uint32_t>(event.getWParam());
        const auto type = static_cast<std::int32_t>(static_cast<std::int16_t>(value & 0xFFFF));
        const auto param = static_cast<std::int32_t>(static_cast<std::int16_t>(value >> 16));
        const vorx::Ref<vorx::IInterface> payload = event.takePayload();
        StartProject(type, param, vorx::query<vorx::IProject>(payload.get(), vorx::kIdProject), 0,
                     m_pendingRequest);
    });
}
