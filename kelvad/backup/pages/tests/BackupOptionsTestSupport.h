#pragma once
// The backup flow in the program's main window over the application with its engine, the
// default skin and the fake drives: the flow's own pages and callbacks where they exist, a plain
// stand-in for the project page and for each page of the flow that is not registered, the
// options page shown as Next shows it after the project page, the documents folder in the
// test's own place, and the choices of the options page stored as a fresh user has them.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "kelvad/app/BackupProjectManager.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/pages/BackupOptionsPage.h"
#include "kelvad/backup/pages/BackupPages.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/status/tests/SimplePagesTestSupport.h"
#include "kelvad/taskpages/TaskPages.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace backupoptionstest {

namespace fs = std::filesystem;

inline std::string text(const wxString& value) {
    return value.ToStdString(wxConvUTF8);
}

inline std::string utf8(const std::u16string& value) {
    return vanto::String::copyOf(value.c_str()).toStdString();
}

inline std::u16string u16(const std::string& value) {
    return vanto::String::fromUTF8Bytes(value).toStdU16String();
}

// A click on a radio button, as the button reports it.
inline void choose(wxRadioButton& option) {
    option.SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, option.GetId());
    event.SetEventObject(&option);
    event.SetInt(1);
    option.GetEventHandler()->ProcessEvent(event);
}

// A click that sets the check box, as the box reports it.
inline void tick(wxCheckBox& box, bool on) {
    box.SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
    event.SetEventObject(&box);
    event.SetInt(on ? 1 : 0);
    box.GetEventHandler()->ProcessEvent(event);
}

// A page of the flow that another part of the program makes; it only shows.
class CStandInPage : public CMainPage {
public:
    explicit CStandInPage(std::string name) : name(std::move(name)) {}
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
    const std::string name;
};

class CBackupFlowWindow : public simplepagestest::CPagesWindow {
public:
    CBackupFlowWindow() : root(fs::path(::testing::TempDir()) / "backup-options") {
        fs::remove_all(root);
        fs::create_directories(root / "Documents");
        documents = (root / "Documents").string();
        ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
        CPageFactoryRegistry& factories = app->GetPageFactories();
        InstallPageCallbacks(factories);
        InstallTaskPages(*app);
        InstallBackupPages(*app);
        // The flow's pages that are not part of this test program stand in plain, and so do
        // the project page, whose Next wants files ticked in its tree, and the status page,
        // which would run the backup.
        std::vector<std::string> missing = {"CBackupProjectPage", "CBackupStatusPage"};
        app->GetPageFlows().IsAvailable(CBackupManager::kProjectType, &missing);
        for (const std::string& name : missing) {
            factories.registerPage(
                name, [name](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                    return std::make_unique<CStandInPage>(name);
                });
        }
        EXPECT_TRUE(app->GetPageFlows().IsAvailable(CBackupManager::kProjectType));
    }
    ~CBackupFlowWindow() { ::unsetenv("XDG_DOCUMENTS_DIR"); }
    CBackupFlowWindow(const CBackupFlowWindow&) = delete;
    CBackupFlowWindow& operator=(const CBackupFlowWindow&) = delete;

    // Starts the backup task with the options as a fresh user has them and goes on from the
    // project page to the options page; null when the flow did not get there.
    CBackupOptionsPage* Open() {
        ForgetChoices();
        if (!app->StartProject(CBackupManager::kProjectType, 1, {}, 0, STaskRequest{})) {
            ADD_FAILURE() << "the backup task did not start";
            return nullptr;
        }
        vanto::gui::win32::testing::yieldToEvents();
        window->GoNext();
        vanto::gui::win32::testing::yieldToEvents();
        auto* const page = dynamic_cast<CBackupOptionsPage*>(window->GetCurrentMainPage());
        EXPECT_NE(page, nullptr) << "the options page follows the project page";
        return page;
    }

    // The settings of the options page as before the first run.
    void ForgetChoices() {
        const auto key = app->GetSettings().GetSectionKey(Section());
        ASSERT_TRUE(key.has_value());
        for (const char16_t* name : {u"BackupLocationType", u"CustomLocation", u"Compression",
                                     u"Password", u"SplitSize"}) {
            key->registry->removeValue(key->root, key->path, vanto::String(name));
        }
    }

    // The options' section of the backup task: "<type name>\BackupOptions".
    vanto::String Section() const {
        vanto::String section = app->GetProjectTypeName(CBackupManager::kProjectType);
        section += u"\\BackupOptions";
        return section;
    }

    CBackupManager& Manager() {
        CBackupManager* const manager = backupManagerOf(*app);
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    fs::path root;
    std::string documents;
};

}  // namespace backupoptionstest
