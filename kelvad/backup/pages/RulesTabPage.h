#pragma once
// The rules tab of the backup project page: every rule of the backup's rule list as HTML text,
// for looking into a project. The page lists it only when the setting "Debug"/"RulesTab" is 1.

#include <memory>
#include <string>

#include "kelvad/tabs/TabPage.h"

class IBackupProjectHost;

namespace tw::minihtml {
class CHTMLControl;
}

// The HTML control fills the tab and is filled anew each time the tab is selected. The tab owns
// the control (its window is the tab's child); the host outlives the tab. GUI thread.
class CRulesTabPage : public CTabPage {
public:
    explicit CRulesTabPage(IBackupProjectHost& host);
    ~CRulesTabPage() override;

    bool CreatePage(wxWindow* parent) override;
    void OnTabSelected() override;

    // The text shown last.
    const std::string& GetHtml() const { return m_html; }
    tw::minihtml::CHTMLControl* GetControl() const { return m_control.get(); }

protected:
    bool OnInitDialog() override;

private:
    void FitControl();

    IBackupProjectHost& m_host;
    std::unique_ptr<tw::minihtml::CHTMLControl> m_control;
    std::string m_html;
};
