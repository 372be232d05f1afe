#pragma once

#include <cstdint>
#include <string>

// The task pages of the main window, the callbacks attached to them and the page operations of
// the main window that the application object drives when it builds a task's page flow.
//
// The application object owns every page and callback (it makes them through the factories of
// PageFactory.h and keeps them until it ends); the main window holds plain pointers in its page
// list and makes a page's window the first time it shows it. GUI thread only.

class IMainPageHost;

// One task page of the main window.
class IMainPage {
public:
    virtual ~IMainPage() = default;
    // True when the page lets its unsaved state go (a new project may replace it).
    virtual bool MayDiscard() = 0;
    // False while the page must not be left: save, save as and autosave are skipped then.
    virtual bool MaySave() = 0;
    // Called right before a save or autosave so that the page writes its pending edits into the
    // project.
    virtual void BeforeSave() = 0;
};

// The messages of an insert page: what it shows while it waits for a medium, and, for the erase
// and finalize pages, once the medium is ready.
class IInsertMessagePage {
public:
    virtual ~IInsertMessagePage() = default;
    virtual void SetInsertMessage(const std::u16string& text) = 0;
    virtual void SetReadyMessage(const std::u16string& text) = 0;
};

// A page that Back leaves for a page the flow names (-1: the page before it in the history).
class IDefaultPreviousPage {
public:
    virtual ~IDefaultPreviousPage() = default;
    virtual void SetDefaultPreviousPage(int index) = 0;
};

// What the main window asks the callback of a page. An index answer of -1 lets the main window
// take its own next or previous page.
class IPageCallbackHandler {
public:
    virtual ~IPageCallbackHandler() = default;
    // The page at index is about to be shown; false keeps the current page.
    virtual bool OnEnterPage(int index, bool forward) = 0;
    // The page at index is about to be left; false keeps it.
    virtual bool OnLeavePage(int index, bool forward) = 0;
    virtual int GetNextPage(int index) = 0;
    virtual int GetPreviousPage(int index) = 0;
};

// The page operations of the main window. Indices are positions in its page list; the list holds
// pointers to pages the application object owns.
class IMainPageHost {
public:
    virtual ~IMainPageHost() = default;

    // Appends the page and answers its index; a page object stands in the list once per flow.
    virtual int AddPage(IMainPage* page) = 0;
    // Attaches a callback to the page at index (null for none); a later call replaces it.
    virtual void SetPageCallback(int index, IPageCallbackHandler* callback) = 0;
    // The callback attached to the page at index, or null. Only indices the caller appended.
    virtual IPageCallbackHandler* GetPageCallback(int index) = 0;
    // How many pages the list holds.
    virtual int GetPageCount() const = 0;
    // Switches to the page at index; false when the current page or a callback refuses.
    virtual bool ShowPage(int index, bool forward) = 0;
    // Leaves the current page and removes every page; false (and nothing removed) when the current
    // page refuses to be left.
    virtual bool ClearPages() = 0;
    // The back-history of page indices.
    virtual void ClearHistory() = 0;
    virtual void PushHistory(int index) = 0;
    // Replaces the history with the indices 0 to count - 1.
    virtual void SetHistory(int count) = 0;
    // Goes back to the page at index when it is in the history (the entries above it go); false
    // when it is not there or the page refuses (the history is then unchanged).
    virtual bool BackToPage(int index) = 0;
    // The page that is shown, or null.
    virtual IMainPage* GetCurrentPage() = 0;
    // The page that draws the main window's background behind the pages (the start page).
    virtual void SetMasterBackgroundProvider(IMainPage* page) = 0;
    // The page message 1235: (1, 0) goes on to the next page, (index, ...) shows that page.
    virtual void PostPageMessage(std::int32_t wParam, std::int32_t lParam) = 0;

    // The autosave timer: started with the application's interval (minutes) when none runs,
    // killed when one runs.
    virtual void StartAutoSaveTimer(std::int32_t minutes) = 0;
    virtual void KillAutoSaveTimer() = 0;
    virtual bool IsAutoSaveTimerRunning() const = 0;
    // Enables (true) or greys every item of the menu bar.
    virtual void EnableMenu(bool enable) = 0;
    // Whether the main window takes input (the project-file commands are disabled otherwise).
    virtual bool IsEnabled() const = 0;
    // Shows the current project file in the title again.
    virtual void RefreshTitle() = 0;
    // The id of the running autosave timer (0 when none runs); its ticks carry it.
    virtual int GetAutoSaveTimerId() const = 0;
};
