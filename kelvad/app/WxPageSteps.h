#pragma once
// The page steps a module manager answers for the pages it has in the main window's flow
// (the image browser's select page). A wx project manager that decides for its pages also
// implements this interface; the pages ask for it beside kelvat::IWxProjectManager.

class IMainPage;

namespace kelvat {

class IWxPageSteps {
public:
    virtual ~IWxPageSteps() = default;
    // The page that became current (none when it is left) and the direction it was reached in.
    virtual void SetCurrentPage(IMainPage* page, bool forward) = 0;
    // Whether the current page may be left backwards or forwards; false keeps it.
    virtual bool CanGoBack() = 0;
    virtual bool CanGoForward() = 0;
    // The page index Back or Next leads to; -1: the flow's page order.
    virtual int GetNextPage(bool peek) = 0;
    virtual int GetPreviousPage() = 0;
};

}  // namespace kelvat
