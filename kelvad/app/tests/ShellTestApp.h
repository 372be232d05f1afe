#pragma once
// An application object for the tests of the shell's texts, drives and write options: its
// settings and folders in the test's own folder, message boxes recorded, wait windows counted
// and a mount table of the test's choosing.

#include <wx/app.h>
#include <wx/dialog.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/tests/TestMainWindow.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/win32/SystemInformation.h"

class CShellTestApp : public CKelvadApp {
public:
    explicit CShellTestApp(CFeatureSet features) : m_features(std::move(features)) {
        installTestMainWindow(*this);
    }

    int ShowMessage(const wxString& text, const wxString&, std::uint32_t style) override {
        shown.push_back(text.ToStdString());
        styles.push_back(style);
        return kIdOk;
    }
    std::unique_ptr<CPleaseWait> MakePleaseWait(const wxString& text, std::int32_t delayMs,
                                                std::uint32_t flags) override {
        waits.push_back(text.ToStdString());
        return CKelvadApp::MakePleaseWait(text, delayMs, flags);
    }
    std::vector<vanto::win32::MountEntry> GetMountTable() const override { return mounts; }

    using CKelvadApp::LoadEngine;
    using CKelvadApp::RunGui;

    std::vector<std::string> shown;
    std::vector<std::uint32_t> styles;
    std::vector<std::string> waits;
    std::vector<vanto::win32::MountEntry> mounts;
    std::function<void(wxDialog&)> onRun;

protected:
    CFeatureSet MakeFeatureSet() const override { return m_features; }
    void RunMainWindow(wxDialog& window) override {
        if (onRun) {
            onRun(window);
        }
    }

private:
    CFeatureSet m_features;
};

// The same application showing the program's real message boxes (each text still recorded),
// for tests that look at a box or close it themselves.
class CBoxShowingTestApp : public CShellTestApp {
public:
    using CShellTestApp::CShellTestApp;
    int ShowMessage(const wxString& text, const wxString& caption, std::uint32_t style) override {
        shown.push_back(text.ToStdString());
        return CKelvadApp::ShowMessage(text, caption, style);
    }
};

// wx's current application stays the test program's own around the test's object.
struct SShellTestAppDeleter {
    void operator()(CShellTestApp* app) const {
        wxAppConsole* const current = wxApp::GetInstance();
        delete app;
        wxApp::SetInstance(current);
    }
};
using ShellTestAppPtr = std::unique_ptr<CShellTestApp, SShellTestAppDeleter>;

// Settings, folders and logs of the application objects made next stay below folder.
inline void useTestFolders(const std::string& folder) {
    for (const char* kind : {"CONFIG", "DATA", "STATE", "CACHE"}) {
        ::setenv((std::string("XDG_") + kind + "_HOME").c_str(), (folder + "/" + kind).c_str(), 1);
    }
}

// A new application object whose settings, folders and logs stay below folder.
inline ShellTestAppPtr makeShellTestApp(const std::string& folder,
                                        CFeatureSet features = CFeatureSet{}) {
    useTestFolders(folder);
    wxAppConsole* const current = wxApp::GetInstance();
    ShellTestAppPtr app(new CShellTestApp(std::move(features)));
    wxApp::SetInstance(current);
    app->InitFeatureSet();
    return app;
}

using BoxShowingTestAppPtr = std::unique_ptr<CBoxShowingTestApp, SShellTestAppDeleter>;

// The same for an application that shows the program's own message boxes (with the control
// skin, feature 81, among the features), its run report started and the skin's painters
// scaled by the monitors of the test display. The caller loads the engine.
inline BoxShowingTestAppPtr makeBoxShowingTestApp(const std::string& folder, CFeatureSet features) {
    useTestFolders(folder);
    wxAppConsole* const current = wxApp::GetInstance();
    BoxShowingTestAppPtr app(new CBoxShowingTestApp(std::move(features)));
    wxApp::SetInstance(current);
    app->InitFeatureSet();
    app->GetSessionReport().Init();
    if (auto* const information =
            dynamic_cast<vanto::win32::CSystemInformation*>(vanto::getSystemInformation().get())) {
        information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
    }
    return app;
}
