#pragma once
// An application object for the project tests: a feature set of the test's own, message boxes
// recorded (and answered), settings and folders in the test's own place, and the engine steps of
// the GUI start run on request.

#include <unistd.h>
#include <wx/app.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/tests/TestMainWindow.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/win32/Registry.h"

class CProjectTestApp : public CKelvadApp {
public:
    explicit CProjectTestApp(CFeatureSet features) : m_features(std::move(features)) {
        installTestMainWindow(*this);
    }

    int ShowMessage(const wxString& text, const wxString&, std::uint32_t style) override {
        shown.push_back(text.ToStdString(wxConvUTF8));
        styles.push_back(style);
        if (onShow) {
            onShow(shown.back());
        }
        return answer;
    }
    // The project file dialogs are answered with the paths the test sets (none: cancelled).
    std::u16string RunOpenProjectDialog(const kelvat::SFileRequest&) override {
        ++projectDialogs;
        return openPath;
    }
    std::u16string RunSaveProjectDialog(const kelvat::SFileRequest&) override {
        ++projectDialogs;
        return savePath;
    }
    int projectDialogs = 0;
    std::u16string openPath;
    std::u16string savePath;

    // The command line and the feature set, as the starter takes them before the GUI.
    void StartWith(std::vector<std::string> arguments) {
        SetArguments(std::move(arguments));
        InitFeatureSet();
        ParseCommandLine();
    }

    // The engine and the GUI start's steps up to the folders of the engine; StopEngine runs
    // the matching tear-down steps.
    bool StartEngine() {
        if (!LoadEngine()) {
            return false;
        }
        m_sequence = MakeGuiSequence();
        static const std::set<std::string> kSteps = {
            "run report",      "per-run state",  "settings identity",
            "path manager",    "engine manager", "engine working folder",
            "engine defaults", "write options",  "directory helpers"};
        for (const SGuiStep& step : m_sequence.start) {
            if (kSteps.count(step.name) && !step.run()) {
                ADD_FAILURE() << "start step " << step.name;
                return false;
            }
        }
        return true;
    }
    void StopEngine() {
        CloseProject();
        static const std::set<std::string> kSteps = {"write options", "directory helpers",
                                                     "engine manager", "path manager"};
        for (const SGuiStep& step : m_sequence.tearDown) {
            if (kSteps.count(step.name)) {
                step.run();
            }
        }
    }

    using CKelvadApp::LoadEngine;

    std::vector<std::string> shown;
    // Called with each message's text while its box would be up.
    std::function<void(const std::string&)> onShow;
    std::vector<std::uint32_t> styles;
    int answer = kIdOk;

protected:
    CFeatureSet MakeFeatureSet() const override { return m_features; }

private:
    CFeatureSet m_features;
    SGuiSequence m_sequence;
};

// wx's current application object stays the test program's own around ours.
struct SProjectAppDeleter {
    void operator()(CProjectTestApp* app) const {
        wxAppConsole* const current = wxApp::GetInstance();
        delete app;
        wxApp::SetInstance(current);
    }
};
using ProjectAppPtr = std::unique_ptr<CProjectTestApp, SProjectAppDeleter>;

// This build's features, with those a module-hosted type needs to load its module switched on:
// DVD authoring (23) for type 26, the car wizard (82) for type 35.
inline CFeatureSet featuresToStart(std::int32_t type) {
    const std::uint32_t module = type == 26 ? 23 : type == 35 ? 82 : 1;
    return CFeatureSet{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14,    15, 16,
                       17, 18, 20, 21, 22, 25, 30, 39, 40, 41, 42, 45, 47,    49, 52,
                       53, 54, 56, 60, 66, 68, 73, 75, 76, 78, 80, 84, module};
}

// The process-wide registry is opened once, over the settings file of the XDG folders of that
// moment; a test that points those folders elsewhere for its application opens it again there,
// so that no setting of an earlier application of the same test program reaches it.
inline void openRegistryOfTheseFolders() {
    vanto::globalObject<vanto::win32::CRegistry>() = vanto::newObject<vanto::win32::CRegistry>(
        vanto::win32::userRegistryFile(), vanto::win32::machineRegistryFile());
}

// The XDG folders of this test process: a process of its own each, so that test programs run
// side by side never share (or delete) one another's settings file; removed when the process
// ends.
inline const std::string& projectTestRoot() {
    static const std::string root =
        std::string(::testing::TempDir()) + "kelvad-projects-" + std::to_string(::getpid()) + "-";
    // Registered after root is made, so that it runs before root goes.
    static const bool removedAtExit =
        std::atexit([] {
            std::error_code ignored;
            for (const char* kind : {"CONFIG", "DATA", "STATE", "CACHE"}) {
                std::filesystem::remove_all(projectTestRoot() + kind, ignored);
            }
        }) == 0;
    (void)removedAtExit;
    return root;
}

inline ProjectAppPtr makeProjectApp(CFeatureSet features, std::vector<std::string> arguments = {}) {
    const std::string& root = projectTestRoot();
    for (const char* kind : {"CONFIG", "DATA", "STATE", "CACHE"}) {
        ::setenv((std::string("XDG_") + kind + "_HOME").c_str(), (root + kind).c_str(), 1);
    }
    openRegistryOfTheseFolders();
    wxAppConsole* const current = wxApp::GetInstance();
    ProjectAppPtr app(new CProjectTestApp(std::move(features)));
    wxApp::SetInstance(current);
    app->StartWith(std::move(arguments));
    // The movie-disc graphics render in software without asking the adapter.
    app->WriteProfileInt(u"Graphics", u"HardwareAcceleration", 0);
    return app;
}
