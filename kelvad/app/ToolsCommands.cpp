// The tools commands of the main window: the medium analysis, the statistics, the skin choice
// and the movie-slideshow and cover-editor entries that first ask their module.
#include <wx/dialog.h>

#include "kelvad/app/ToolsCommands.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/TaskCommands.h"

namespace {

constexpr std::uint32_t kFeatureSkins = 54;
constexpr std::uint32_t kFeatureOwnSkins = 55;
constexpr std::uint32_t kFeatureSkinImport = 56;

}  // namespace

// Returns false without a message when the skins feature is off, but tells the user when only the
// dialog is missing. Either of the import and own-skins features sets the fourth argument here,
// whereas kCmdChooseSkin looks at the import feature alone and passes 1 as the last argument.
bool CKelvadApp::ShowSkinSelection() {
    if (!IsFeatureEnabled(kFeatureSkins)) {
        return false;
    }
    if (!m_toolsDialogs.skinSelection) {
        ShowTaskNotAvailable();
        return false;
    }
    return m_toolsDialogs.skinSelection(
        1, 1, 0, IsFeatureEnabled(kFeatureSkinImport) || IsFeatureEnabled(kFeatureOwnSkins), 1, 0);
}

// True means that the command belongs here, not that something was started: a failed module load,
// a refused question or a missing dialog also returns true. False is left for commands without a
// case.
bool CKelvadApp::OnToolsCommand(int command) {
    switch (command) {
        case kCmdAnalyzeDisc:
            if (m_inetHelper) {
                m_inetHelper->startFeature(vanto::String(u"tw.mainmenu.tools.analyze"));
            }
            EnumerateDrives();
            if (m_toolsDialogs.analyzeDisc) {
                m_toolsDialogs.analyzeDisc(m_mainWindow, 10, 4);
            } else {
                ShowTaskNotAvailable();
            }
            return true;
        case kCmdStatistics:
            if (m_inetHelper) {
                m_inetHelper->startFeature(vanto::String(u"tw.mainmenu.tools.statistics"));
            }
            // The result is ignored, so the statistics open even when the module does not load;
            // the slideshow and cover cases below stop instead.
            LoadModule(kModuleGraphics, true);
            if (m_toolsDialogs.statistics) {
                // The current top window is preferred as parent, with the main window as fallback
                // when there is no wx application object or no top window.
                wxWindow* const parent = m_wxApp ? m_wxApp->getTopWindow() : nullptr;
                m_toolsDialogs.statistics(parent ? parent : m_mainWindow);
            } else {
                ShowTaskNotAvailable();
            }
            return true;
        case kCmdChooseSkin:
            // With the feature off the command is still consumed, without any message.
            if (IsFeatureEnabled(kFeatureSkins)) {
                if (m_toolsDialogs.skinSelection) {
                    m_toolsDialogs.skinSelection(1, 1, 0, IsFeatureEnabled(kFeatureSkinImport), 1,
                                                 1);
                } else {
                    ShowTaskNotAvailable();
                }
            }
            return true;
        case kCmdMovieSlideshow:
        case kCmdMovieSlideshowSecond: {
            if (!LoadModule(kModuleAuthoring, true)) {
                return true;
            }
            // The cast yields null both when no manager is found and when the manager lacks this
            // interface, so one check covers both.
            auto* const questions = dynamic_cast<ISlideshowStartQuestions*>(
                FindWxProjectManager(kAuthoringProjectType).get());
            if (!questions) {
                ShowTaskNotAvailable();
                return true;
            }
            const bool start = command == kCmdMovieSlideshow ? questions->AskFirstStartQuestion()
                                                             : questions->AskSecondStartQuestion();
            if (start) {
                // Uses the feature key and info value 3 of command 32834 in the task table.
                // OnProjectCommand still asks ConfirmNewProject, so a yes to the question above
                // does not guarantee a start.
                OnProjectCommand(
                    {kAuthoringProjectType, 1, u"tw.mainmenu.movies.movieslideshow", 3});
            }
            return true;
        }
        case kCmdCoverEditorModule: {
            if (!LoadModule(kModuleCoverEditor, true)) {
                return true;
            }
            auto* const cover = dynamic_cast<ICoverEditorStartQuestion*>(
                FindDocumentManager(kCoverProjectType).get());
            if (cover && cover->MayStart()) {
                // Goes through the task table, where the command has its own row, and
                // OnTaskCommand makes its own LoadModule check before the request.
                OnTaskCommand(kCmdCoverEditor);
            } else if (!cover) {
                // Only a missing manager is reported here; when MayStart says no, the command ends
                // without a further message.
                ShowTaskNotAvailable();
            }
            return true;
        }
        default:
            return false;
    }
}
