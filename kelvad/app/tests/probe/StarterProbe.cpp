// A program built from the starter for the tests of whole starts: its hooks write what the
// start did into the record file named by TW_PROBE_RECORD, one line each, and its GUI runs
// until the file named by TW_PROBE_STOP exists. TW_PROBE_ENGINE_FAILS makes the engine
// binding fail.
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "kelvad/app/KelvadStarter.h"

namespace {

// A GUI that never sees its stop file ends by itself, so a failed test leaves no process.
constexpr int kLongestRunMs = 60000;
constexpr int kStopPollMs = 20;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void Record(const std::string& line) {
    std::ofstream file(Environment("TW_PROBE_RECORD"), std::ios::app);
    file << line << '\n';
}

std::string Describe(const CKelvadStarter& starter, const char* what) {
    std::string line = std::string(what) +
                       " type=" + std::to_string(starter.GetRequestedProjectType()) +
                       " kind=" + std::to_string(starter.GetRequestKind());
    if (const StartRequestParams* params = starter.GetStartRequest();
        params != nullptr && params->kind == kPathRequestKind) {
        line += " path=" + static_cast<const PathRequest*>(params)->path;
    }
    return line;
}

class CProbeStarter : public CKelvadStarter {
protected:
    bool HandlePreGuiParams() override { return true; }
    bool LoadEngine() override {
        if (!Environment("TW_PROBE_ENGINE_FAILS").empty()) {
            Record("engine failed");
            return false;
        }
        return true;
    }
    int RunGui() override {
        Record(Describe(*this, "gui"));
        // What a program the GUI starts would find of the toolkit's GL setting.
        Record("toolkit gl=" + Environment("GDK_GL"));
        wxEventLoop loop;
        wxTimer timer;
        int waited = 0;
        const std::string stopFile = Environment("TW_PROBE_STOP");
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            waited += kStopPollMs;
            if (std::filesystem::exists(stopFile) || waited >= kLongestRunMs) {
                loop.Exit(0);
            }
        });
        timer.Start(kStopPollMs);
        loop.Run();
        Record("gui ended");
        return 0;
    }
    void HandleStartRequest() override { Record(Describe(*this, "request")); }
};

}  // namespace

int main(int argc, char** argv) {
    return CKelvadStarter::Main(std::make_unique<CProbeStarter>(), argc, argv);
}
