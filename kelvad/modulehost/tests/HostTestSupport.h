#pragma once
// The module hosts' GUI tests: the main window over the program's application with the page
// callbacks, the status pages and the module hosts installed, a folder of the test below the
// test's temporary folder, the messages the program showed and the main window's buttons; and
// what an outside tool says when it fails.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <unistd.h>

#include <gtest/gtest.h>

#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/modulehost/ModuleHosts.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace modulehosttest {

// Runs the shell command: empty when it succeeds, else what it printed and its status.
inline std::string runTool(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return "cannot run";
    }
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) {
        output += chunk;
    }
    const int status = ::pclose(pipe);
    return status == 0 ? std::string() : output + " (status " + std::to_string(status) + ")";
}

class CHostWindow : public insertpagestest::CInsertWindow {
public:
    // The folder is named by the prefix, the process and the running test.
    CHostWindow(CFeatureSet features, const std::string& folderPrefix)
        : CInsertWindow(std::move(features)),
          m_folder(std::filesystem::path(::testing::TempDir()) /
                   (folderPrefix + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(m_folder);
        InstallPageCallbacks(app->GetPageFactories());
        InstallStatusPages(*app);
        InstallModuleHosts(*app);
    }
    ~CHostWindow() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CHostWindow(const CHostWindow&) = delete;
    CHostWindow& operator=(const CHostWindow&) = delete;

    // Writes the file below the test's folder and answers its path.
    std::string write(const std::string& name, const std::string& content) const {
        const std::filesystem::path path = m_folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    // Every message the program showed, each in brackets.
    std::string allMessages() const {
        std::string all;
        for (const std::string& message : app->shown) {
            all += "[" + message + "]";
        }
        return all;
    }
    // Next and Back by the main window's buttons.
    void ClickNext() {
        insertpagestest::click(*window->GetWizardButton(wizard::kNext));
        vanto::gui::win32::testing::yieldToEvents();
    }
    void ClickBack() {
        insertpagestest::click(*window->GetWizardButton(wizard::kBack));
        vanto::gui::win32::testing::yieldToEvents();
    }

    const std::filesystem::path m_folder;
};

}  // namespace modulehosttest
