#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>
#include <wx/wx.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "twprogresshandler/ProgressHandler.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/data/ProcessManager.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/Process.h"

namespace twprogresshandler {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vanto::gui::win32::testing::yieldToEvents;

// Generous: the tests run on loaded machines.
constexpr auto kPatience = 10s;

bool waitLong(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        yieldToEvents();
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The lines the stand-in progress program logged.
std::vector<std::string> logLines(const fs::path& log) {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Counts the paint events of the frame's client area.
class CPaintCounter : public wxFrame {
public:
    CPaintCounter() : wxFrame(nullptr, wxID_ANY, "Writing", wxPoint(60, 60), wxSize(320, 160)) {
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            ++paints;
        });
    }
    int paints = 0;
};

class ProgressHandlerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The program's process manager starts local programs through the system's factory.
        static const auto factory = vanto::newObject<vanto::win32::CProcessFactory>();
        vanto::globalObject<vanto::IProcessManager>()->addProcessFactory(factory.get());
    }

    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tw-progress-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_log = m_folder / "progress.log";
        ::setenv("TW_PROGRESS_LOG", m_log.c_str(), 1);
        m_frame = new CPaintCounter;
        m_frame->Show();
        ASSERT_TRUE(waitLong([this] { return m_frame->IsShownOnScreen(); }));
    }

    void TearDown() override {
        if (const pid_t pid = programPid(); pid > 0) {
            ::kill(pid, SIGKILL);
        }
        ::unsetenv("TW_PROGRESS_BEHAVIOUR");
        m_frame->Destroy();
        yieldToEvents();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    void behave(const char* behaviour) { ::setenv("TW_PROGRESS_BEHAVIOUR", behaviour, 1); }

    // The id the stand-in program logged first; 0 before it has.
    pid_t programPid() {
        const std::vector<std::string> lines = logLines(m_log);
        if (lines.empty() || lines[0].rfind("pid ", 0) != 0) {
            return 0;
        }
        return static_cast<pid_t>(std::stol(lines[0].substr(4)));
    }

    bool logHas(const std::string& line) {
        const std::vector<std::string> lines = logLines(m_log);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    fs::path m_folder;
    fs::path m_log;
    CPaintCounter* m_frame = nullptr;
};

TEST_F(ProgressHandlerTest, ForwardsProgressAndModeAndClosesTheProgramOnRelease) {
    // Quotes, blanks and backslashes: the text must arrive as the one argument it is.
    const std::string text = R"(C:\Users\a b\"quoted" name\ \progresshandler)";
    {
        const auto handler = vanto::newObject<CProgressHandler>();
        handler->start(m_frame, vanto::String::fromUTF8Bytes(text));
        EXPECT_FALSE(m_frame->IsShown());
        EXPECT_TRUE(handler->isRunning());
        handler->setMode(2);
        handler->setProgress(0.505);
        handler->setProgress(1.0);
        handler->setProgress(-0.3);
        ASSERT_TRUE(waitLong([this] { return logHas("msg 1174 0"); }));
    }
    // Released: the close message, then the program ends and the main window is back.
    ASSERT_TRUE(waitLong([this] { return logHas("end"); }));
    EXPECT_TRUE(m_frame->IsShown());
    const std::vector<std::string> expected{
        "pid " + std::to_string(programPid()),
        "args 2",
        "arg " + std::to_string(::getpid()),
        "arg " + text,
        "msg 1124 0",
        "msg 1175 2",
        "msg 1174 50",
        "msg 1174 100",
        "msg 1174 0",
        "msg 1125 0",
        "end",
    };
    EXPECT_EQ(logLines(m_log), expected);
}

TEST_F(ProgressHandlerTest, TheProgramsEndBringsTheMainWindowBack) {
    const auto handler = vanto::newObject<CProgressHandler>();
    handler->start(m_frame, vanto::String("job"));
    ASSERT_FALSE(m_frame->IsShown());
    const pid_t pid = programPid();
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTERM);
    EXPECT_TRUE(waitLong([this] { return m_frame->IsShown(); }));
    EXPECT_TRUE(waitLong([&handler] { return !handler->isRunning(); }));
    // Nothing is sent to an ended program, and nothing fails.
    handler->setProgress(0.5);
}

TEST_F(ProgressHandlerTest, AProgramThatDoesNotIdentifyItselfFailsStartWhileTheGuiPaints) {
    for (const char* behaviour : {"mute", "wrong"}) {
        SCOPED_TRACE(behaviour);
        behave(behaviour);
        const auto handler = vanto::newObject<CProgressHandler>();
        m_frame->Refresh();  // a paint that falls due while start waits
        const int paintsBefore = m_frame->paints;
        try {
            handler->start(m_frame, vanto::String("job"));
            ADD_FAILURE() << "start succeeded";
        } catch (const vanto::CError& error) {
            EXPECT_EQ(error.getMessage().toStdString(), "could not find progress window handle");
        }
        EXPECT_GT(m_frame->paints, paintsBefore);
        EXPECT_TRUE(m_frame->IsShown());
        // Every attempt asked (the program logs the last one when it gets to it); the program
        // keeps running until the handler goes.
        const auto asked = [this] {
            const std::vector<std::string> lines = logLines(m_log);
            return std::count(lines.begin(), lines.end(), "msg 1124 0");
        };
        waitLong([&asked] { return asked() >= CProgressHandler::kFindAttempts; });
        EXPECT_EQ(asked(), CProgressHandler::kFindAttempts);
        EXPECT_TRUE(handler->isRunning());
        // Nothing goes to a program that never identified itself.
        handler->setProgress(0.5);
        ::kill(programPid(), SIGKILL);
    }
}

TEST_F(ProgressHandlerTest, AHungProgramNeverBlocksTheGuiThread) {
    behave("hang");
    const auto start = std::chrono::steady_clock::now();
    {
        const auto handler = vanto::newObject<CProgressHandler>();
        handler->start(m_frame, vanto::String("job"));
        // Far more updates than the channel buffers: each one returns at once.
        for (int i = 0; i < 100000; ++i) {
            handler->setProgress((i % 101) / 100.0);
        }
        EXPECT_TRUE(handler->isRunning());
    }
    // A send that waited for the program would never return; the bound only reports a hang.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_TRUE(m_frame->IsShown());
}

TEST_F(ProgressHandlerTest, AMissingProgramLeavesTheMainWindowAlone) {
    const auto handler = vanto::newObject<CProgressHandler>();
    const fs::path program =
        fs::read_symlink("/proc/self/exe").parent_path() / kProgressProgramName;
    // Moved away for the test and back whatever happens.
    struct CMovedAway {
        fs::path from;
        fs::path to;
        CMovedAway(fs::path a, fs::path b) : from(std::move(a)), to(std::move(b)) {
            fs::rename(from, to);
        }
        ~CMovedAway() { fs::rename(to, from); }
    } away(program, program.string() + ".away");
    EXPECT_THROW(handler->start(m_frame, vanto::String("job")), vanto::CError);
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_FALSE(handler->isRunning());
}

}  // namespace
}  // namespace twprogresshandler
