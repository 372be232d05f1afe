// The data-disc road with a large tree: 20,000 files of 1-16 KiB in 1,000 folders added
// through the compilation page (Add, the populate feedback with its wait window, tree, list
// and capacity bar) and written to an ISO 9660 + Joliet file through the options, image
// options and write pages, beside the engine alone populating the same tree into a data
// project and saving its image with the project serializer. Both in one process, one side
// after the other, each best of three after a warm-up run. While the page adds, a probe thread
// posts an event to the GUI thread every 10 ms: the longest wait between posting and handling
// is the GUI thread's longest stall.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/GuiStallProbe.h"
#include "bench/ImageBenchSupport.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/datadisc/tests/DataDiscRoadSupport.h"
#include "vanto/gui/win32/testsupport/HangWatchdog.h"
#include "vorx/Project.h"
#include "vorx/engine/Serializer.h"

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vanto::gui::win32::testing::yieldToEvents;

constexpr int kRuns = 3;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class DataDiscRoadBench : public ::testing::Test, public roadtest::CRoadFlow {
protected:
    DataDiscRoadBench() {
        // TMPDIR may name a roomier place than /tmp for the tree and its images.
        const char* const tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/datadiscroadbenchXXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_work = pattern;
        }
        pictures = false;
    }
    ~DataDiscRoadBench() override {
        std::error_code ignored;
        stdfs::remove_all(m_work, ignored);
    }

    // A fresh data project on its compilation page.
    CAddFilesAndDirsDlg* Fresh() {
        app->SetModified(false);
        return startDataDisc();
    }

    // The engine alone: the tree populated into the project's volume and the image saved.
    bool EngineRun(const stdfs::path& tree, const stdfs::path& output) {
        CAddFilesAndDirsDlg* const page = Fresh();
        if (!page) {
            return false;
        }
        const Clock::time_point start = Clock::now();
        const auto populator = vorx::Ref<vorx::IPopulateDirectory>::adopt(
            app->GetEngine().Entries().CreatePopulateDirectory(app->GetEngineManager().get()));
        const auto root = vorx::Ref<vorx::IDirectory>::adopt(page->GetVolume()->GetRootDirectory());
        const datadisc::SPopulateSource source = datadisc::populateSourceOf(tree.u16string(), true);
        const bool populated =
            populator && populator->Populate(app->MakeEngineString(source.text).get(), root.get(),
                                             source.flags, nullptr, nullptr, true);
        m_lastPopulateSeconds = secondsSince(start);
        const auto serializer = vorx::Ref<vorx::IMultiUrlSerializer>::adopt(
            vorx::engine::makeMultiUrlSerializer(app->GetEngineManager().get()));
        const std::string iso = vorx::engine::kFormatIso;
        const auto formatName = app->MakeEngineString(std::u16string(iso.begin(), iso.end()));
        const auto format =
            vorx::Ref<vorx::IFileFormat>::adopt(serializer->FindFileFormat(formatName.get()));
        const auto url = app->MakeEngineString(u"file://" + output.u16string());
        const bool saved =
            populated && format &&
            serializer->Save(app->GetEngineProject().get(), url.get(), format.get(), 0);
        m_lastSeconds = secondsSince(start);
        return saved && stdfs::exists(output);
    }

    // The page: Add with the tree, the three pages to the image file, the write.
    // The phases: adding, the pages up to the write page, the write page's work.
    bool PageRun(const stdfs::path& tree, const stdfs::path& output, double& worstStallMs,
                 double& addSeconds, double& pagesSeconds, double& writeSeconds) {
        CAddFilesAndDirsDlg* const page = Fresh();
        if (!page) {
            return false;
        }
        const Clock::time_point start = Clock::now();
        bool added = false;
        {
            benchsupport::CGuiStallProbe probe;
            added = addAll(*page, {{tree}});
            probe.Stop();
            worstStallMs = std::max(worstStallMs, probe.WorstMilliseconds());
        }
        addSeconds = secondsSince(start);
        const Clock::time_point pages = Clock::now();
        const bool reached = added && writeIsoFile(output) != nullptr;
        pagesSeconds = secondsSince(pages);
        const Clock::time_point write = Clock::now();
        const bool written = reached && outcome("saved successfully", 20 * 60 * 1000) >= 0;
        writeSeconds = secondsSince(write);
        m_lastSeconds = secondsSince(start);
        return written && stdfs::exists(output);
    }

    stdfs::path m_work;
    double m_lastSeconds = 0;
    double m_lastPopulateSeconds = 0;
};

TEST_F(DataDiscRoadBench, TwentyThousandFilesThroughThePageAndTheEngine) {
    vanto::gui::win32::testing::watchPhase("20000 files on the data-disc road", 3600);
    const stdfs::path tree = m_work / "tree";
    imagebench::makeSmallFiles(tree);
    const stdfs::path output = m_work / "out" / "image.iso";
    stdfs::create_directories(output.parent_path());
    double engine = 0;
    double populate = 0;
    double road = 0;
    double add = 0;
    double pages = 0;
    double write = 0;
    double worstStallMs = 0;
    bool ok = true;
    for (int run = 0; run <= kRuns; ++run) {
        const bool done = EngineRun(tree, output);
        ok = ok && done;
        stdfs::remove(output);
        if (run > 0) {
            engine = run == 1 ? m_lastSeconds : std::min(engine, m_lastSeconds);
            populate = run == 1 ? m_lastPopulateSeconds : std::min(populate, m_lastPopulateSeconds);
        }
    }
    for (int run = 0; run <= kRuns; ++run) {
        double addSeconds = 0;
        double pagesSeconds = 0;
        double writeSeconds = 0;
        const bool done =
            PageRun(tree, output, worstStallMs, addSeconds, pagesSeconds, writeSeconds);
        ok = ok && done;
        stdfs::remove(output);
        if (run > 0) {
            road = run == 1 ? m_lastSeconds : std::min(road, m_lastSeconds);
            add = run == 1 ? addSeconds : std::min(add, addSeconds);
            pages = run == 1 ? pagesSeconds : std::min(pages, pagesSeconds);
            write = run == 1 ? writeSeconds : std::min(write, writeSeconds);
        }
    }
    std::printf("%-30s %-12s %10.3f   (populating %.3f)\n", "20000 files of 1-16 KiB", "engine",
                engine, populate);
    std::printf("%-30s %-12s %10.3f   (adding %.3f, pages %.3f, write page %.3f)\n", "",
                "page road", road, add, pages, write);
    std::printf("%-30s %-12s %9.2fx   (goal: at most 1.20x)\n", "", "road/engine", road / engine);
    std::printf("%-30s %-12s %7.1f ms   (goal: under 100 ms)\n", "", "GUI stall", worstStallMs);
    std::fflush(stdout);
    EXPECT_TRUE(ok) << allMessages();
}

}  // namespace
