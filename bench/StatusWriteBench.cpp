// A data project written to an ISO 9660 + Joliet image file through the write status page in
// the program's main window (the feedback sink, the progress bar, the log and the time
// estimate all at work), beside the engine alone writing the same project to the same kind of
// file through the project serializer. Trees: (a) 20,000 files of 1-16 KiB in 1,000 folders,
// (b) 8 files of 128 MiB. Both run in one process, one side after the other, each best of
// three after a warm-up run; the output file is removed after every run. While the page writes, a
// probe thread posts an event to the GUI thread every 10 ms: the longest wait between posting and
// handling is the GUI thread's longest stall.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/GuiStallProbe.h"
#include "bench/ImageBenchSupport.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "kelvad/textviews/LogView.h"
#include "vanto/gui/win32/testsupport/HangWatchdog.h"
#include "vorx/Project.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/Serializer.h"

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vanto::gui::win32::testing::yieldToEvents;

constexpr int kRuns = 3;
// The longest a write of the large tree may take before the benchmark gives up on it.
constexpr int kWriteLimitMs = 20 * 60 * 1000;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One side's result: best wall time of the runs, and whether every run wrote its file.
struct SResult {
    double seconds = 0;
    bool ok = true;
    double worstStallMs = 0;
};

class StatusWriteBench : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    StatusWriteBench() {
        InstallPageCallbacks(app->GetPageFactories());
        InstallTaskPages(*app);
        InstallTaskManagers(*app);
        InstallStatusPages(*app);
        // TMPDIR may name a roomier place than /tmp for the trees and their images (2 GiB).
        const char* const folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                              "/statuswritebenchXXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_work = pattern;
        }
        // No simulation and no verification: the image is written once.
        const vorx::Ref<vorx::IOptions>& options = app->GetWriteOptions();
        options->SetInt(1, 0);
        options->SetInt(4, 0);
        // The program's start ends in a message that shows the start page: it is handled
        // here, before the first project starts, not while a page writes.
        yieldToEvents();
    }
    ~StatusWriteBench() override {
        std::error_code ignored;
        stdfs::remove_all(m_work, ignored);
    }

    // Puts the folder's entries into directory of the application's data project.
    bool AddTree(vorx::IDataDirectory* directory, const stdfs::path& folder) {
        for (const auto& entry : stdfs::directory_iterator(folder)) {
            const std::u16string name = entry.path().filename().u16string();
            const auto text = app->MakeEngineString(name);
            const auto source =
                app->MakeEngineString(vorx::engine::fileLocatorOf(entry.path().string()));
            if (entry.is_directory()) {
                const auto sub = vorx::Ref<vorx::IDataDirectory>::adopt(
                    directory->CreateDirectory(text.get(), text.get(), source.get()));
                if (!sub || !AddTree(sub.get(), entry.path())) {
                    std::fprintf(stderr, "cannot add the folder %s\n", entry.path().c_str());
                    return false;
                }
            } else if (!vorx::Ref<vorx::IDataNode>::adopt(directory->AddFile(
                           text.get(), text.get(), source.get(), entry.file_size()))) {
                std::fprintf(stderr, "cannot add the file %s\n", entry.path().c_str());
                return false;
            }
        }
        return true;
    }

    // A new data project of the tree, written to an image file.
    // The pages of the data project's flow that the program has not got yet are plain pages.
    bool MakeProject(const stdfs::path& tree) {
        std::vector<std::string> missing;
        app->GetPageFlows().IsAvailable(1, &missing);
        for (const std::string& name : missing) {
            if (!app->GetPageFactories().hasPage(name) &&
                !app->GetPageFactories().hasCallback(name)) {
                app->GetPageFactories().registerPage(
                    name, [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                        return std::make_unique<CMainPage>();
                    });
            }
        }
        // Leaving the previous project's first page asks for a new project by a message: it
        // is handled here (the start page shows), not while the write page runs.
        window->ClearPages();
        yieldToEvents();
        if (!app->StartProject(1, 1, {}, 0, STaskRequest{})) {
            std::fprintf(stderr, "the data project does not start\n");
            return false;
        }
        // The start shows the flow's first page, a plain one without a window, and so posts a
        // step back, which would leave the project or the write page shown later: the main
        // window's queued messages are dropped.
        window->DeletePendingEvents();
        wxTheApp->RemovePendingEventHandler(window);
        app->CreateEngineProject();
        const auto data = app->DataComponent();
        if (!data) {
            std::fprintf(stderr, "the data project has no data part\n");
            return false;
        }
        const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
        const bool added = root && AddTree(root.get(), tree);
        return added;
    }

    // The engine alone: the project's disc image saved by the project serializer.
    bool WriteWithEngine(const stdfs::path& output) {
        const auto serializer = vorx::Ref<vorx::IMultiUrlSerializer>::adopt(
            vorx::engine::makeMultiUrlSerializer(app->GetEngineManager().get()));
        const std::string iso = vorx::engine::kFormatIso;
        const auto formatName = app->MakeEngineString(std::u16string(iso.begin(), iso.end()));
        const auto format =
            vorx::Ref<vorx::IFileFormat>::adopt(serializer->FindFileFormat(formatName.get()));
        const auto url = app->MakeEngineString(u"file://" + output.u16string());
        return format &&
               serializer->Save(app->GetEngineProject().get(), url.get(), format.get(), 0);
    }

    // The write status page shown in the main window writes the project's image to output.
    bool WriteWithPage(const stdfs::path& output, double& worstStallMs) {
        app->SetWritingToImage(true);
        // The application keeps the path: a copy, not a view of a temporary.
        const std::u16string target = output.u16string();
        app->SetImageTarget(vanto::String::copyOf(target.c_str()), vanto::String::copyOf(u""));
        auto& page = Show<CWriteStatusDlg>("CWriteStatusDlg", {}, 1);
        // The page starts its steps from a message to itself: the probe watches them, not the
        // making of the page.
        benchsupport::CGuiStallProbe probe;
        const bool ended = insertpagestest::waitUpTo(
            kWriteLimitMs, [&] { return page.IsIdle() && page.AreNextStepsVisible(); });
        probe.Stop();
        worstStallMs = std::max(worstStallMs, probe.WorstMilliseconds());
        const bool ok = ended && page.HasSucceeded();
        if (!ok) {
            std::fprintf(stderr, "the page's write failed (%s):\n%s\n",
                         ended ? "ended" : "still running",
                         page.GetStatusLog()->GetValue().ToStdString(wxConvUTF8).c_str());
            if (const auto sink = app->GetFeedback()) {
                const std::u16string error = sink->GetLastErrorText();
                std::fprintf(stderr, "engine error %d: %s\n", sink->GetLastErrorId(),
                             vanto::String::copyOf(error.c_str()).toStdString().c_str());
            }
        }
        page.JoinWorker();
        window->ClearPages();
        pages.clear();
        // As the way back to the project does: the next write starts a job of its own.
        app->ResetWriteJob();
        return ok;
    }

    // Runs both sides turn about: a warm-up each, then the best of kRuns each.
    void Compare(const char* name, void (*make)(const stdfs::path&)) {
        const stdfs::path tree = m_work / "tree";
        const stdfs::path output = m_work / "image.iso";
        make(tree);
        SResult engine;
        SResult page;
        // The engine: a warm-up run (the tree comes into the page cache), then the best of
        // kRuns.
        for (int run = 0; run <= kRuns; ++run) {
            // Each write gets a project of its own, made before the clock starts.
            ASSERT_TRUE(MakeProject(tree));
            const Clock::time_point start = Clock::now();
            const bool ok = WriteWithEngine(output) && stdfs::exists(output);
            const double seconds = secondsSince(start);
            stdfs::remove(output);
            if (run > 0) {
                engine.seconds = run == 1 ? seconds : std::min(engine.seconds, seconds);
            }
            engine.ok = engine.ok && ok;
        }
        // The page likewise: a warm-up write, then the best of kRuns, each through a new page
        // in the same application; the stall is the worst of all its writes.
        for (int run = 0; run <= kRuns; ++run) {
            ASSERT_TRUE(MakeProject(tree));
            const Clock::time_point start = Clock::now();
            const bool ok = WriteWithPage(output, page.worstStallMs) && stdfs::exists(output);
            const double seconds = secondsSince(start);
            stdfs::remove(output);
            if (run > 0) {
                page.seconds = run == 1 ? seconds : std::min(page.seconds, seconds);
            }
            page.ok = page.ok && ok;
        }
        app->CloseProject();
        stdfs::remove_all(tree);
        std::printf("%-30s %-12s %10.3f%s\n", name, "engine", engine.seconds,
                    engine.ok ? "" : "  (failed)");
        std::printf("%-30s %-12s %10.3f%s\n", name, "write page", page.seconds,
                    page.ok ? "" : "  (failed)");
        std::printf("%-30s %-12s %9.2fx   (goal: at most 1.10x)\n", "", "page/engine",
                    page.seconds / engine.seconds);
        std::printf("%-30s %-12s %7.1f ms   (goal: under 100 ms)\n", "", "GUI stall",
                    page.worstStallMs);
        std::fflush(stdout);
        EXPECT_TRUE(engine.ok);
        EXPECT_TRUE(page.ok);
    }

    stdfs::path m_work;
};

TEST_F(StatusWriteBench, SmallFiles) {
    vanto::gui::win32::testing::watchPhase("20000 small files", 1800);
    Compare("(a) 20000 files of 1-16 KiB", &imagebench::makeSmallFiles);
}

TEST_F(StatusWriteBench, LargeFiles) {
    vanto::gui::win32::testing::watchPhase("8 large files", 1800);
    Compare("(b) 8 files of 128 MiB", &imagebench::makeLargeFiles);
}

}  // namespace
