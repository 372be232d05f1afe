#pragma once
// The car wizard's host pages in the program's main window over the application with its
// engine, the default skin and the four fake drives; a wizard of the test that records the
// messages and answers the questions as told; sticks that are folders below the test folder.

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "cwz/App.h"
#include "cwz/Wizard.h"
#include "cwz/data/MediumDrive.h"
#include "cwz/data/PlayerDatabaseEntry.h"
#include "cwz/data/UsbDevices.h"
#include "cwz/data/Vocabulary.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/data/tests/PythonRunner.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace carwizardtest {

namespace fs = std::filesystem;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// Answers the questions in order (wxID_YES or wxID_NO; none left: No) and records every text.
class CTestWizard : public cwz::CWizard {
public:
    void enableMenu(bool enable) override { menuEnabled = enable; }
    void setBusy(bool) override {}
    void enableNext(bool enable) override { nextEnabled = enable; }
    void enableBack(bool enable) override { backEnabled = enable; }
    bool goNext() override {
        ++nextRequests;
        return true;
    }
    bool goBack() override {
        ++backRequests;
        return true;
    }
    std::int64_t showMessage(wxWindow*, const wxString& text, const wxString&, long style,
                             long) override {
        messages.push_back(text.utf8_string());
        if ((style & wxYES_NO) == 0) {
            return wxID_OK;
        }
        if (answers.empty()) {
            return wxID_NO;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<wxString> showFileDialog(wxWindow*, const wxString&, const wxString&,
                                         const wxString&, long) override {
        return {};
    }
    void showHelp(const wxString& topic) override { help = topic; }
    void setOpticalTarget(bool optical) override { opticalTarget = optical; }
    void playAudioFile(const wxString&) override {}

    std::vector<std::string> messages;
    std::deque<int> answers;
    bool menuEnabled = false;
    bool nextEnabled = true;
    bool backEnabled = true;
    bool opticalTarget = false;
    int nextRequests = 0;
    int backRequests = 0;
    wxString help;
};

inline vanto::P<cwz::data::IMediumDrive> medium(std::uint8_t kind, std::uint16_t playlists = 0) {
    return vanto::newObject<cwz::data::CMediumDrive>(
        kind, std::vector<std::uint16_t>{cwz::data::kCodecMp3, cwz::data::kCodecWma}, playlists);
}

inline vanto::P<cwz::data::CPlayerDatabaseEntry> player(
    std::vector<vanto::P<cwz::data::IMediumDrive>> drives) {
    return vanto::newObject<cwz::data::CPlayerDatabaseEntry>(
        vanto::String(u"Quill"), vanto::String(u"Roadster 5"), std::move(drives));
}

// Sticks as folders with an identity each, listed by a device monitor of the test while the
// object lives.
class CTestSticks {
public:
    explicit CTestSticks(const fs::path& folder) : m_folder(folder) {
        cwz::CApp::instance().setUsbDeviceMonitor(
            vanto::newObject<cwz::data::CUsbDeviceMonitor>([this] { return m_devices; }));
    }
    ~CTestSticks() { cwz::CApp::instance().setUsbDeviceMonitor(nullptr); }
    CTestSticks(const CTestSticks&) = delete;
    CTestSticks& operator=(const CTestSticks&) = delete;

    // The stick's mount point (made), listed as "mount point - MUSIC STICK".
    fs::path add(const std::string& name, const std::string& identity,
                 std::uint64_t size = 2'000'000'000) {
        const fs::path mount = m_folder / name;
        fs::create_directories(mount);
        m_devices.push_back(vanto::newObject<cwz::data::CUsbDevice>(
            vanto::String::fromUTF8Bytes(mount.string() + "/"), vanto::String(u"MUSIC STICK"), size,
            vanto::String::fromUTF8Bytes(identity)));
        return mount;
    }
    void clear() { m_devices.clear(); }

private:
    fs::path m_folder;
    std::vector<vanto::P<cwz::data::IUsbDevice>> m_devices;
};

// A folder below TMPDIR, removed with the object (its path as "path").
class CTestFolder {
    // Made before the path that names it.
    vanto::testing::TemporaryFolder m_folder;

public:
    const fs::path& path = m_folder.path();
};

// A main-window page that holds one wx panel over its whole client area.
class CPanelPage : public CMainPage {
public:
    bool CreatePage(wxWindow* parent) override {
        if (!Create(parent)) {
            return false;
        }
        SetSizer(new wxBoxSizer(wxVERTICAL));
        return true;
    }
    void Hold(wxWindow* panel) {
        GetSizer()->Add(panel, 1, wxEXPAND);
        Layout();
    }
};

// A data project of the application (the car wizard writes one), its pages stand-ins.
inline void startDataProject(CKelvadApp& app) {
    InstallTaskPages(app);
    InstallPageCallbacks(app.GetPageFactories());
    std::vector<std::string> missing;
    app.GetPageFlows().IsAvailable(1, &missing);
    for (const std::string& name : missing) {
        if (!app.GetPageFactories().hasPage(name) && !app.GetPageFactories().hasCallback(name)) {
            app.GetPageFactories().registerPage(
                name, [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                    return std::make_unique<CPanelPage>();
                });
        }
    }
    ASSERT_TRUE(app.StartProject(1, 1, {}, 0, STaskRequest{}));
}

}  // namespace carwizardtest
