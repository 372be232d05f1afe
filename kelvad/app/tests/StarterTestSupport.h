#pragma once

#include <wx/app.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/app/KelvadStarter.h"
#include "kelvad/app/SingleInstance.h"
#include "vanto/win32/Registry.h"

// A starter whose hooks record what the start asked of them, with the feature set, settings
// and temporary folders the test gives instead of the build's and the user's.
class CTestStarter : public CKelvadStarter {
public:
    CFeatureSet features = CFeatureSet::ThisBuild();
    vanto::P<vanto::win32::CRegistry> registry;
    std::vector<std::string> temporaryFolders;
    mutable std::vector<std::string> notices;
    std::vector<std::string> calls;
    bool preGuiResult = true;
    bool engineResult = true;
    int guiResult = 0;
    std::string instanceName;

    using CKelvadStarter::TakeHandedOverRequests;

protected:
    bool HandlePreGuiParams() override {
        calls.push_back("pre-gui");
        return preGuiResult;
    }
    bool LoadEngine() override {
        calls.push_back("engine");
        return engineResult;
    }
    int RunGui() override {
        calls.push_back("gui");
        return guiResult;
    }
    void HandleStartRequest() override {
        calls.push_back("request " + std::to_string(GetRequestedProjectType()));
    }
    int ExitInstance() override {
        calls.push_back("exit");
        return CKelvadStarter::ExitInstance();
    }
    void ShowSplash() override { calls.push_back("splash"); }
    CFeatureSet MakeFeatureSet() const override { return features; }
    vanto::P<vanto::win32::CRegistry> GetRegistry() const override { return registry; }
    std::unique_ptr<CSingleInstance> MakeSingleInstance() const override {
        return std::make_unique<CSingleInstance>(instanceName);
    }
    void WriteNotice(const std::string& text) const override { notices.push_back(text); }
    std::vector<std::string> GetTemporaryFolders() const override { return temporaryFolders; }
};

// Makes and destroys a test starter without making it the program's wx application: the
// tests' own application stays in charge of the display.
struct TestStarterDeleter {
    void operator()(CTestStarter* starter) const {
        wxAppConsole* const running = wxApp::GetInstance();
        delete starter;
        wxApp::SetInstance(running);
    }
};
using TestStarterPtr = std::unique_ptr<CTestStarter, TestStarterDeleter>;

inline TestStarterPtr MakeTestStarter() {
    wxAppConsole* const running = wxApp::GetInstance();
    TestStarterPtr starter(new CTestStarter);
    wxApp::SetInstance(running);
    return starter;
}

// A private folder for the files of one test, removed with everything in it afterwards.
class CScratchFolder {
public:
    CScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tw-kelvad-app-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        m_path = pattern;
    }
    ~CScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // A sub-folder, made when missing.
    std::filesystem::path folder(const std::string& name) const {
        const std::filesystem::path folder = m_path / name;
        std::filesystem::create_directories(folder);
        return folder;
    }

private:
    std::filesystem::path m_path;
};
