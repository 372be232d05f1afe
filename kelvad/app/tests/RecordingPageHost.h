/*
 * Stands in for the main window and its pages so that tests can read back what the page flows
 * built. registerAll fills the application's factories with recording classes; the flows then
 * create pages and callbacks through them and hand these to CHost, whose flow() lists each page
 * with its callback as text. Names are made by describe(), so a listing also shows the constructor
 * arguments. CHost stores plain pointers, so the owners of pages and callbacks must outlive its
 * use of them. The managers at the end bring pages of their own for flows that take pages from a
 * module or the cover editor.
 */
#pragma once
// A main window's page operations that record what the application object does with them, and
// task pages and callbacks that record how they were made and what they were told, registered
// under every class name the page flows use.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ced/ContentProvider.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/app/PageParts.h"
#include "kelvad/app/PageRoles.h"

namespace recording {

// "Class(v1,v2)" with the objects after a ";" ("CAddFilesPage(0,0,36;audioConverter1)").
inline std::string describe(const std::string& className, const SPageArgs& args) {
    // Values are separated by commas and each object is preceded by a semicolon, except an object
    // that comes first in the brackets. Values {1,2} with objects {a,b} give "X(1,2;a;b)", and
    // objects alone give "X(a;b)".
    std::string text = className + "(";
    for (std::size_t i = 0; i < args.values.size(); ++i) {
        text += (i ? "," : "") + std::to_string(args.values[i]);
    }
    for (std::size_t i = 0; i < args.objects.size(); ++i) {
        text += (i || !args.values.empty() ? ";" : "") + args.objects[i];
    }
    return text + ")";
}

// A syncer that records what it was told.
class CSyncer : public IProjectAndDiscImageSyncer {
public:
    // The calls are kept in order, so a test can check that init comes before takeOver and
    // giveBack.
    void Init() override { told.push_back("init"); }
    void TakeOver(IProjectManager&) override { told.push_back("takeOver"); }
    void GiveBack(IProjectManager&) override { told.push_back("giveBack"); }
    std::vector<std::string> told;
};

// Implements the optional page interfaces as well as IMainPage, so code that looks for one of them
// by cast finds it on each recorded page.
class CPage : public IMainPage,
              public IInsertMessagePage,
              public IDefaultPreviousPage,
              public IPageIndicesTarget,
              public IProjectAndDiscImageSyncerProvider {
public:
    // Members are initialised in the order of their declaration. name is declared before args, so
    // describe() reads the parameter before it is moved from; swapping the two declarations would
    // leave the name without its arguments.
    CPage(std::string className, SPageArgs args)
        : name(describe(className, args)), args(std::move(args)) {}

    bool MayDiscard() override { return mayDiscard; }
    bool MaySave() override { return maySave; }
    void BeforeSave() override { told.push_back("beforeSave"); }
    void SetInsertMessage(const std::u16string& text) override { insertMessage = text; }
    void SetReadyMessage(const std::u16string& text) override { readyMessage = text; }
    void SetDefaultPreviousPage(int index) override {
        told.push_back("previous " + std::to_string(index));
    }
    void SetPageIndices(int addFiles, int options) override {
        told.push_back("indices " + std::to_string(addFiles) + " " + std::to_string(options));
    }
    // Each call makes a new syncer and the page keeps no reference to it. A test reaches it
    // through the callback that was given it.
    std::shared_ptr<IProjectAndDiscImageSyncer> CreateSyncer() override {
        told.push_back("syncer");
        return std::make_shared<CSyncer>();
    }

    std::string name;
    SPageArgs args;
    std::vector<std::string> told;
    std::u16string insertMessage;
    std::u16string readyMessage;
    bool mayDiscard = true;
    bool maySave = true;
};

class CCallback : public IPageCallbackHandler, public IProjectAndDiscImageSyncerUser {
public:
    CCallback(std::string className, const SPageArgs& args) : name(describe(className, args)) {}
    // Entering and leaving are allowed and no next or previous page is suggested, so the callback
    // does not influence navigation.
    bool OnEnterPage(int, bool) override { return true; }
    bool OnLeavePage(int, bool) override { return true; }
    int GetNextPage(int) override { return -1; }
    int GetPreviousPage(int) override { return -1; }
    void SetSyncer(std::shared_ptr<IProjectAndDiscImageSyncer> given) override {
        syncer = std::move(given);
    }

    std::string name;
    std::shared_ptr<IProjectAndDiscImageSyncer> syncer;
};

class CSwitcher : public CPageSwitcherCallback, public IAutoStartPartHolder {
public:
    // The base class receives a function that asks the application at the time of the call, so a
    // later change of the image setting is seen. It holds the application by reference, which must
    // therefore outlive the switcher. The name gets "()" to match what describe() gives for a
    // class without arguments.
    CSwitcher(std::string className, CKelvadApp& app)
        : CPageSwitcherCallback([&app] { return app.IsWritingToImage(); }),
          name(std::move(className) + "()") {}
    void SetAutoStartPart(kelvat::IWxProjectManager* manager) override {
        autoStartPart = manager;
        // Recorded separately because the manager given may be null, which the pointer alone could
        // not tell from never having been called.
        autoStartPartGiven = true;
    }
    std::string name;
    kelvat::IWxProjectManager* autoStartPart = nullptr;
    bool autoStartPartGiven = false;
};

// Returns "null" for no page and "?" for a page of another class, so an unexpected page shows up
// in a listing instead of crashing the test.
inline std::string nameOf(IMainPage* page) {
    auto* const recorded = dynamic_cast<CPage*>(page);
    return recorded ? recorded->name : page ? "?" : "null";
}

// CSwitcher is not a CCallback, so it needs a cast of its own. A page without a callback reads
// "-", as in "CAddFilesPage(0) <- -".
inline std::string nameOf(IPageCallbackHandler* callback) {
    if (auto* const switcher = dynamic_cast<CSwitcher*>(callback)) {
        return switcher->name;
    }
    auto* const recorded = dynamic_cast<CCallback*>(callback);
    return recorded ? recorded->name : callback ? "?" : "-";
}

// The main window's page list, history and current page, and a log of the calls.
class CHost : public IMainPageHost {
public:
    int AddPage(IMainPage* page) override {
        // Both lists grow together so that one index fits both. The returned index is the position
        // of the new page, 0 for the first.
        pages.push_back(page);
        callbacks.push_back(nullptr);
        return static_cast<int>(pages.size()) - 1;
    }
    void SetPageCallback(int index, IPageCallbackHandler* callback) override {
        // at() throws for an index that no page has, so a callback set before its page was added
        // fails the test at once.
        callbacks.at(static_cast<std::size_t>(index)) = callback;
    }
    IPageCallbackHandler* GetPageCallback(int index) override {
        return callbacks.at(static_cast<std::size_t>(index));
    }
    int GetPageCount() const override { return static_cast<int>(pages.size()); }
    bool ShowPage(int index, bool) override {
        // Leaving is refused only when the test asked for it and the current page does not allow
        // discarding; a refused change is not recorded in shown.
        if (current && !current->MayDiscard() && refuseLeaving) {
            return false;
        }
        shown.push_back(index);
        // An index outside the list, such as -1, leaves no current page but still counts as shown.
        current = index >= 0 && index < static_cast<int>(pages.size())
                      ? pages[static_cast<std::size_t>(index)]
                      : nullptr;
        return true;
    }
    bool ClearPages() override {
        // Unlike ShowPage, this refuses on the flag alone, without asking the current page. A
        // refusal changes nothing and is not counted in clears.
        if (refuseLeaving) {
            return false;
        }
        ++clears;
        // Pages and callbacks are emptied together to stay parallel, and current is reset because
        // it points into the old list. The history is left alone; it has its own call.
        pages.clear();
        callbacks.clear();
        current = nullptr;
        return true;
    }
    void ClearHistory() override { history.clear(); }
    void PushHistory(int index) override { history.push_back(index); }
    void SetHistory(int count) override {
        history.clear();
        // Builds the history 0 to count-1: a count of 3 gives 0, 1, 2, and a count of 0 leaves it
        // empty.
        for (int i = 0; i < count; ++i) {
            history.push_back(i);
        }
    }
    bool BackToPage(int index) override {
        // Searches from the end, so the latest visit to the page counts when it occurs more than
        // once.
        const auto found = std::find(history.rbegin(), history.rend(), index);
        if (found == history.rend()) {
            return false;
        }
        // base() of a reverse iterator points one past the element found, hence std::prev. The
        // entry itself goes too: with history 0,1,2,1,3 and index 1, what remains is 0,1,2, and
        // page 1 becomes the current page.
        history.erase(std::prev(found.base()), history.end());
        return ShowPage(index, false);
    }
    IMainPage* GetCurrentPage() override { return current; }
    void SetMasterBackgroundProvider(IMainPage*) override {}
    void PostPageMessage(std::int32_t wParam, std::int32_t lParam) override {
        pageMessages.emplace_back(wParam, lParam);
    }
    // The minutes double as the running state: 0 means stopped, and the timer id is reported only
    // while they are not 0.
    void StartAutoSaveTimer(std::int32_t minutes) override { timerMinutes = minutes; }
    void KillAutoSaveTimer() override { timerMinutes = 0; }
    bool IsAutoSaveTimerRunning() const override { return timerMinutes != 0; }
    void EnableMenu(bool enable) override { menuEnabled = enable; }
    bool IsEnabled() const override { return enabled; }
    void RefreshTitle() override { ++titleRefreshes; }
    int GetAutoSaveTimerId() const override { return timerMinutes != 0 ? autoSaveTimerId : 0; }

    // "page <- callback" for every page of the list.
    std::vector<std::string> flow() const {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            lines.push_back(nameOf(pages[i]) + " <- " + nameOf(callbacks[i]));
        }
        return lines;
    }

    std::vector<IMainPage*> pages;
    std::vector<IPageCallbackHandler*> callbacks;
    std::vector<int> history;
    std::vector<int> shown;
    std::vector<std::pair<std::int32_t, std::int32_t>> pageMessages;
    IMainPage* current = nullptr;
    bool refuseLeaving = false;
    bool enabled = true;
    bool menuEnabled = true;
    int clears = 0;
    int titleRefreshes = 0;
    std::int32_t timerMinutes = 0;
    int autoSaveTimerId = 1269;
};

// The project manager the BDMV folder task needs to be available; the flows ask it nothing.
class CBdmvStandIn final : public IDocumentManager, public IProjectManager {
public:
    void NewProject() override {}
    void Reset() override {}
    std::vector<std::string> GetFileExtensions() override { return {}; }
    bool HasProject() override { return false; }
    std::string GetFileName() override { return {}; }
    std::string GetLocationText() override { return {}; }
    void AddSource(const std::string&) override {}
};

// Registers a recording factory for every page and callback class of the flows (except the
// names in left), switcher classes as switchers, and a stand-in manager of the BDMV project
// when it has none.
inline void registerAll(CKelvadApp& app, const std::set<std::string>& left = {}) {
    // A manager that the test has already registered for type 27 is kept.
    if (!app.FindProjectManager(27)) {
        // One shared object is registered under both interfaces, so the two lookups lead to the
        // same instance.
        const auto bdmv = std::make_shared<CBdmvStandIn>();
        app.RegisterDocumentManager(27, bdmv);
        app.RegisterProjectManager(27, bdmv);
    }
    static const char* const kSwitchers[] = {kRoleSwitcher,          kRoleUpdateSwitcher,
                                             kRoleAutoStartSwitcher, kRoleMultiformatSwitcher,
                                             kRoleVideoTSSwitcher,   kRoleBdmvSwitcher};
    CPageFactoryRegistry& factories = app.GetPageFactories();
    for (const std::string& role : AllPageRoles()) {
        // Dereferenced without a check: each role listed by AllPageRoles() must also be known to
        // FindPageRole().
        const SPageRole* const row = FindPageRole(role);
        const std::string className = row->className;
        // The set holds class names, not role names. A class left out gets no factory here, so a
        // test can register its own or see how a flow copes without one.
        if (left.count(className)) {
            continue;
        }
        // Compares the text and not the pointers, because className is a std::string. Switchers
        // are sorted out before the callback test, or they would be made as plain CCallback
        // objects without the auto-start part.
        const bool switcher =
            std::find_if(std::begin(kSwitchers), std::end(kSwitchers),
                         [&](const char* s) { return className == s; }) != std::end(kSwitchers);
        if (switcher) {
            // The class name is captured by value because the factory is used long after this loop
            // iteration has ended.
            factories.registerCallback(className, [className](CKelvadApp& owner, const SPageArgs&) {
                return std::make_unique<CSwitcher>(className, owner);
            });
        } else if (row->callback) {
            factories.registerCallback(className, [className](CKelvadApp&, const SPageArgs& args) {
                return std::make_unique<CCallback>(className, args);
            });
        } else {
            factories.registerPage(className, [className](CKelvadApp&, const SPageArgs& args) {
                return std::make_unique<CPage>(className, args);
            });
        }
    }
}

}  // namespace recording

namespace recording {

// A module's wx project manager with pages of its own ("M0", "M1", ...).
class CModuleManager : public kelvat::IBrowseImageManager {
public:
    // Makes count pages named "M0()", "M1()" and so on, which the manager owns. The indices are
    // returned as given, without a check against count, so a test can also supply -1.
    CModuleManager(int count, int first, int same, int resume = -1)
        : firstPage(first), samePage(same), resumePage(resume) {
        for (int i = 0; i < count; ++i) {
            pages.push_back(std::make_unique<CPage>("M" + std::to_string(i), SPageArgs{}));
        }
    }
    void LoadProject(const STaskRequest& request) override {
        // Only the feature key and the info are copied from the request, so the record stays valid
        // after the request is gone.
        requests.emplace_back(request.featureKey, request.info);
    }
    int GetPageCount() override { return static_cast<int>(pages.size()); }
    IMainPage* GetPage(int index) override {
        return pages.at(static_cast<std::size_t>(index)).get();
    }
    int GetFirstPageIndex() override { return firstPage; }
    int GetRepeatPageIndex() override { return samePage; }
    int GetResumePageIndex() override { return resumePage; }
    bool IsModified() override { return modified; }
    void SetModified(bool value, bool) override { modified = value; }
    // Closing is only counted; the pages and the modified flag stay as they were.
    void CloseProject() override { ++resets; }
    bool CanSaveProject(bool) override { return saveAllowed; }

    std::vector<std::unique_ptr<CPage>> pages;
    int firstPage;
    int samePage;
    int resumePage;
    bool modified = false;
    bool saveAllowed = true;
    int resets = 0;
    std::string location;
    std::vector<std::pair<std::u16string, std::int32_t>> requests;
};

// The cover editor's manager: two pages of its own, the second shown first.
class CCoverEditor : public ICoverEditorManager {
public:
    void NewProject() override { ++newProjects; }
    void Reset() override { ++resets; }
    std::vector<std::string> GetFileExtensions() override { return {".tcv"}; }
    bool HasProject() override { return true; }
    std::string GetFileName() override { return {}; }
    bool MayDiscard() override { return mayDiscard; }
    int AddPages(IMainPageHost& host) override {
        // The host gets pointers to members, so this object must outlive the host's page list. The
        // index of the second page is returned: 1 in an empty host, 4 when three pages were there
        // before.
        host.AddPage(&front);
        return host.AddPage(&back);
    }
    std::unique_ptr<ced::IContentProvider> CreateContentProvider() override { return nullptr; }
    // The provider is destroyed when the parameter goes out of scope; only the number of calls is
    // kept.
    void SetContentProvider(std::unique_ptr<ced::IContentProvider>) override { ++contentProviders; }
    void SetTargetProvider(std::unique_ptr<ced::IContentProvider>) override { ++targetProviders; }
    bool DownloadTheme() override { return false; }

    CPage front{"CoverFront", {}};
    CPage back{"CoverBack", {}};
    bool mayDiscard = true;
    int newProjects = 0;
    int resets = 0;
    int contentProviders = 0;
    int targetProviders = 0;
};

}  // namespace recording
