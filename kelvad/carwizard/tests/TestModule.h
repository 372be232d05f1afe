/*
 * Lets a test see in which order the wizard calls its pages. CTestModule registers a factory for
 * each page id; when the wizard asks for a page, the factory creates a panel, remembers it in
 * pages and returns it. The panels share the module's log and add lines such as "4 load" to it.
 * The module must therefore outlive its panels, which hold a reference to that log.
 */
#pragma once
// A car-wizard module of the tests: a plain wx panel for each of the module's own pages,
// registered with cwz::CApp while the object lives, each recording what the wizard asked.

#include <string>
#include <vector>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "cwz/App.h"
#include "cwz/WizardPage.h"
#include "wxutil/HostedPanel.h"

namespace carwizardtest {

class CTestModulePage : public wxPanel, public cwz::CWizardPage, public wxutil::IHostedPanel {
public:
    CTestModulePage(wxWindow* parent, std::vector<std::string>& log, int id)
        : wxPanel(parent), m_log(log), m_id(id) {
        auto* const sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, wxString::Format("Car wizard page %d", id)), 0,
                   wxALL, 20);
        SetSizer(sizer);
    }
    // Answers with the field leavable, so a test can hold the wizard on this page. Unlike
    // canCancel, the call leaves no trace in the log.
    bool canLeave(cwz::data::CWizardData&, bool, bool) override { return leavable; }
    bool blocksBack(bool) override { return false; }
    void commit(cwz::data::CWizardData&, bool forward, bool) override {
        note(forward ? "commit forward" : "commit back");
    }
    void load(cwz::data::CWizardData&) override { note("load"); }
    void refresh() override {}
    void reset() override { note("reset"); }
    void onBeforeShow() override { note("before show"); }
    void onShown() override { note("shown"); }
    void onHide() override { note("hide"); }
    bool canCancel() override {
        // Logged although the answer is always yes, so a test can see that the page was asked.
        note("cancel?");
        return true;
    }
    wxString getPageId() const override { return wxString::Format("cwz-test-%d", m_id); }
    void pageShown() override {}
    void pageHidden() override {}
    void getAcceleratorEntries(std::vector<wxAcceleratorEntry>& entries) override {
        addAccelerators(entries);
    }

    bool leavable = true;

private:
    void note(const char* what) { m_log.push_back(std::to_string(m_id) + " " + what); }
    std::vector<std::string>& m_log;
    int m_id;
};

class CTestModule {
public:
    CTestModule() {
        // The ids have gaps: 1, 3, 13 and 14 get no page from this module.
        for (const int id : {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15}) {
            // The factory captures this, which is why the module can be neither copied nor
            // assigned.
            cwz::CApp::instance().registerPage(id, [this, id](wxWindow* parent) {
                auto* const page = new CTestModulePage(parent, log, id);
                pages.push_back(page);
                return cwz::CApp::SPage{page, page};
            });
        }
    }
    // Runs before log and pages are destroyed, so no registered factory is left pointing at them.
    ~CTestModule() { cwz::CApp::instance().unregisterPages(); }
    CTestModule(const CTestModule&) = delete;
    CTestModule& operator=(const CTestModule&) = delete;

    std::vector<std::string> log;
    // Pointers in order of creation, not owned: a panel belongs to its wx parent. A factory called
    // twice adds two entries with the same id.
    std::vector<CTestModulePage*> pages;
};

}  // namespace carwizardtest
