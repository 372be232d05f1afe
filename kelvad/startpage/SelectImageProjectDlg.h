#pragma once

#include "kelvad/mainwnd/MainPage.h"
#include "vanto/core/Ptr.h"

class CKelvadApp;
class CMenuBarStatic;
class CMenuDescriptor;

// The page of the kinds of disc image that can be made: one animated menu of the disc-image
// tasks, centred in the page. Choosing a task marks in the application that the project is
// started from here (so that it is written to an image file); the main window then runs the
// task's command as usual.
//
// The application owns the page; its controls belong to its window. GUI thread only.
class CSelectImageProjectDlg : public CMainPage {
public:
    static constexpr int kIdMenuBar = 1060;

    explicit CSelectImageProjectDlg(CKelvadApp& app);
    ~CSelectImageProjectDlg() override;

    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    bool OnMainCommand(int command) override;

    CMenuDescriptor& GetTaskMenu() const { return *m_taskMenu; }
    CMenuBarStatic* GetMenuBar() const { return m_menuBar; }

protected:
    void OnInitDialog() override;

private:
    CKelvadApp& m_app;
    CMenuBarStatic* m_menuBar = nullptr;
    vanto::P<CMenuDescriptor> m_taskMenu;
};
