#pragma once
// The one contract between the application, its main window and the manager of a wx-hosted
// editor module (authoring editor, autorun editor, car wizard, disc-image browser, mobile
// backup).

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/app/ProjectState.h"
#include "kelvad/filedialog/FileTypes.h"

class IMainPage;
class IMainPageHost;

// Base of everything a module kind makes (so that one registry can make any of them).
class IModuleManager {
public:
    virtual ~IModuleManager() = default;
};

namespace kelvat {

// The manager of a module: the application makes one per module when the modules are first
// needed, calls CreatePages at once, registers it for its project type and talks to it only
// through this interface while a project of that type is current; the module's pages (host pages
// of its panels, CWxMainPage, and pages of the manager's own) ask it through the application.
// The module talks back through IWxProjectListener. The disc-type filter answers for the
// module's project. GUI thread, except PrepareWrite, which the write page's worker calls while
// the GUI thread waits; only CreatePages raises.
//
// Page indexes: GetFirstPageIndex, GetResumePageIndex and GetRepeatPageIndex are positions in
// the manager's page list (GetPage), which the application's flow maps to the main window;
// GetNextPageIndex and GetPreviousPageIndex are main-window indexes. -1: none, or no opinion.
// IsButtonEnabled of a manager whose module pages enable Back and Next themselves (through
// IWxProjectListener): Exit (1) off, Back (2) and Next (4) as the module set them, others on.
inline bool moduleButtonEnabled(int button, bool backEnabled, bool nextEnabled) {
    switch (button) {
        case 1:
            return false;
        case 2:
            return backEnabled;
        case 4:
            return nextEnabled;
        default:
            return true;
    }
}

class IWxProjectManager : public virtual IModuleManager, public IDiscTypeFilter {
public:
    // -- IDiscTypeFilter: a module project takes any medium as it is unless it says otherwise --
    bool RequiresEmptyDisc() const override { return false; }
    bool IsDiscTypeAccepted(std::int32_t) const override { return true; }
    bool IsDiscAccepted(std::int32_t, std::int64_t, std::int32_t) const override { return true; }
    bool IsDiscCategoryAccepted(std::int32_t) const override { return true; }

    // Makes the module (its application object and settings), its host adapter and all pages;
    // no page is current afterwards. Raises when the module cannot be set up (the application
    // then forgets the manager and shows its module-loading error).
    virtual void CreatePages(IMainPageHost& host) { (void)host; }
    // A project of the module's type starts, or its engine project was made: resets the module's
    // project, applies its defaults and the start request, and loads what the engine project
    // holds of it. Called repeatedly with the same request, it gives the same project.
    virtual void LoadProject(const STaskRequest& request) = 0;
    // The application closes the project: no page is current and the module's project is reset.
    virtual void CloseProject() = 0;
    // The user leaves the program through Exit (no unsaved change stopped it).
    virtual void OnExit() {}
    // Stores the module's project into the engine project's resources and clears the modified
    // state; true on success.
    virtual bool SaveProject() { return true; }
    // Whether the current page may be left backwards / forwards.
    virtual bool CanGoBack() { return true; }
    virtual bool CanGoNext() { return true; }
    // Whether the current page's data may be saved now; quiet: no messages (the application only
    // decides whether Save is enabled).
    virtual bool CanSaveProject(bool quiet) {
        (void)quiet;
        return true;
    }
    // The page that became current (forward: reached by Next), or none when it is left; false
    // keeps the change from happening.
    virtual bool SetCurrentPage(IMainPage* page, bool forward) {
        (void)page;
        (void)forward;
        return true;
    }
    virtual int GetPageCount() = 0;
    // Null for an index outside 0 .. GetPageCount() - 1.
    virtual IMainPage* GetPage(int index) = 0;
    // A main-window command nobody else handled (low 16 bits of id the command, high 16 bits
    // the notification code); true when handled.
    virtual bool OnCommand(std::uint32_t id, std::int32_t code) {
        (void)id;
        (void)code;
        return false;
    }
    // On the write page's worker before the engine writes: puts the module's output into the
    // engine's data project; false stops the write. FinishWrite removes it after the write.
    virtual bool PrepareWrite() { return true; }
    virtual bool FinishWrite() { return true; }
    // The page Next (peek: only asked which) or Back leads to.
    virtual int GetNextPageIndex(bool peek) {
        (void)peek;
        return -1;
    }
    virtual int GetPreviousPageIndex() { return -1; }
    // The main window's title area while a page of the module is current.
    virtual wxString GetPageTitle() { return wxString(); }
    virtual wxString GetPageSubtitle() { return wxString(); }
    // The current page's help: "#" and a context number, or a page name ("" none).
    virtual wxString GetHelpTopic() { return wxString(); }
    // The page a continued project starts at (-1: GetFirstPageIndex), the first page, and the
    // page writing the same project again returns to (-1: none).
    virtual int GetResumePageIndex() { return -1; }
    virtual int GetFirstPageIndex() { return 0; }
    virtual int GetRepeatPageIndex() { return -1; }
    // The name the module gives the disc volume ("" none).
    virtual wxString GetVolumeName() { return wxString(); }
    // Wizard button (1 Exit, 2 Back, 4 Next) states of the current page.
    virtual bool IsButtonEnabled(int button) { return button != 1; }
    // The application's flag changed (fromModule false), or the module's project changed
    // (fromModule true; with modified the manager first sets the application's flag).
    virtual void SetModified(bool modified, bool fromModule) = 0;
    // Unsaved changes of the module's project.
    virtual bool IsModified() = 0;
    // Asked before the program exits and before a new project replaces the current one.
    virtual bool CanClose() { return true; }
    // The Exit button was pressed while the page handles Exit.
    virtual void OnExitPressed() {}
    // The target the status pages show in place of the application's image path ("" none).
    virtual wxString GetOutputPath() { return wxString(); }
    // The module's project file types (the Open dialog lists them, a file given to the program
    // picks the module by their extensions).
    virtual std::vector<kelvat::SFileType> GetOpenFileTypes() { return {}; }
    // The same list; flag: the module saves projects of its own.
    virtual std::vector<kelvat::SFileType> GetFileTypes(bool* flag) {
        if (flag != nullptr) {
            *flag = true;
        }
        return GetOpenFileTypes();
    }
};

}  // namespace kelvat
