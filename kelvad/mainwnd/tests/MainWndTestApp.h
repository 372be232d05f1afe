#pragma once
// An application object for the main window's tests: settings and folders in the test's own
// folder, message boxes recorded and answered from a list, an audio output of the test's
// choosing.

#include <wx/app.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/mainwnd/tests/MainWindowTestSupport.h"
#include "vanto/media/NullAudioOutDevice.h"

class CMainWndTestApp : public CShellTestApp {
public:
    using CShellTestApp::CShellTestApp;

    int ShowMessage(const wxString& text, const wxString& caption, std::uint32_t style) override {
        CShellTestApp::ShowMessage(text, caption, style);
        captions.push_back(caption.utf8_string());
        if (answers.empty()) {
            return kIdOk;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    vanto::P<vanto::media::IAudioOutDevice> GetAudioOutputDevice() override {
        if (!audioDevice) {
            return {};
        }
        return vanto::newObject<vanto::media::CNullAudioOutDevice>(44100, 2, 2);
    }

    std::deque<int> answers;
    std::vector<std::string> captions;
    bool audioDevice = true;
};

struct SMainWndTestAppDeleter {
    void operator()(CMainWndTestApp* app) const {
        wxAppConsole* const current = wxApp::GetInstance();
        delete app;
        wxApp::SetInstance(current);
    }
};
using MainWndTestAppPtr = std::unique_ptr<CMainWndTestApp, SMainWndTestAppDeleter>;

// A new application object whose settings, folders and logs stay below folder, its engine
// loaded.
inline MainWndTestAppPtr makeMainWndTestApp(const std::string& folder, CFeatureSet features) {
    for (const char* kind : {"CONFIG", "DATA", "STATE", "CACHE"}) {
        ::setenv((std::string("XDG_") + kind + "_HOME").c_str(), (folder + "/" + kind).c_str(), 1);
    }
    mainwndtest::useDesktopMonitors();
    wxAppConsole* const current = wxApp::GetInstance();
    MainWndTestAppPtr app(new CMainWndTestApp(std::move(features)));
    wxApp::SetInstance(current);
    app->InitFeatureSet();
    app->GetSessionReport().Init();
    return app;
}
