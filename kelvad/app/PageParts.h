#pragma once

#include <functional>
#include <memory>

#include "kelvad/app/MainPageHost.h"

namespace kelvat {
class IWxProjectManager;
}

// The operations of particular task pages and page callbacks that the page flows call while
// they build a flow. A page or callback offers the ones its class has; the flows reach them by
// dynamic_cast and skip what a class does not offer. GUI thread only.

// A callback that sends Next from a project's options page on to the write page or to the image
// pages: it appends the four pages itself (in the order given) and attaches itself to each.
class IPageSwitcher {
public:
    virtual ~IPageSwitcher() = default;
    virtual void Init(IMainPageHost& host) = 0;
    virtual void SetPages(IMainPage* options, IMainPage* write, IMainPage* imageOptions,
                          IMainPage* imageWrite) = 0;
};

// The encrypted disc's write page: where its add-files and options pages stand.
class IPageIndicesTarget {
public:
    virtual ~IPageIndicesTarget() = default;
    virtual void SetPageIndices(int addFilesPage, int optionsPage) = 0;
};

// What keeps the encrypted disc's project and its disc image in step; made by the encrypted
// add-files page and handed to the callback of its options page.
class IProjectManager;

class IProjectAndDiscImageSyncer {
public:
    virtual ~IProjectAndDiscImageSyncer() = default;
    // Lets go of a saved project and creator.
    virtual void Init() = 0;
    // The manager's project and creator become the application's; the application's are saved.
    virtual void TakeOver(IProjectManager& manager) = 0;
    // The saved project and creator become the application's again (when both are saved).
    virtual void GiveBack(IProjectManager& manager) = 0;
};

class IProjectAndDiscImageSyncerProvider {
public:
    virtual ~IProjectAndDiscImageSyncerProvider() = default;
    virtual std::shared_ptr<IProjectAndDiscImageSyncer> CreateSyncer() = 0;
};

class IProjectAndDiscImageSyncerUser {
public:
    virtual ~IProjectAndDiscImageSyncerUser() = default;
    virtual void SetSyncer(std::shared_ptr<IProjectAndDiscImageSyncer> syncer) = 0;
};

// The autostart switcher is given the autostart editor's manager (null when there is none).
class IAutoStartPartHolder {
public:
    virtual ~IAutoStartPartHolder() = default;
    virtual void SetAutoStartPart(kelvat::IWxProjectManager* manager) = 0;
};

// The switcher behaviour every disc/image switcher callback shares: appends the options, write,
// image options and image write pages in that order and attaches itself to each; Next from the
// options page goes to the image options page while the project is written to an image file,
// else to the write page. Owned by the application object like every callback.
class CPageSwitcherCallback : public IPageCallbackHandler, public IPageSwitcher {
public:
    // isWritingToImage answers the current project's write-to-image flag.
    explicit CPageSwitcherCallback(std::function<bool()> isWritingToImage);

    void Init(IMainPageHost& host) override { m_host = &host; }
    void SetPages(IMainPage* options, IMainPage* write, IMainPage* imageOptions,
                  IMainPage* imageWrite) override;

    bool OnEnterPage(int, bool) override { return true; }
    bool OnLeavePage(int, bool) override { return true; }
    int GetNextPage(int index) override;
    int GetPreviousPage(int index) override;

private:
    std::function<bool()> m_isWritingToImage;
    IMainPageHost* m_host = nullptr;
    int m_options = -1;
    int m_write = -1;
    int m_imageOptions = -1;
    int m_imageWrite = -1;
};
