// The data-disc road with a large tree: 20,000 files of 1-16 KiB in 1,000 folders (and 8 files
// of 128 MiB) added through the compilation page (Add, the populate feedback with its wait
// window, tree, list and capacity bar) and written to an ISO 9660 + Joliet file through the
// options, image options and write pages, beside the engine alone populating the same tree into
// a data project and saving its image with the project serializer, the image builder's harness
// and genisoimage -J -R (each in a child process) and cat of the tree's files into one file,
// without and with an fsync of that file (the page's image file is synced before it is named).
// The sides are interleaved in each round, medians of five rounds (three for the large files)
// after a warm-up round. While the page adds and while it writes, a probe thread posts an event
// to the GUI thread every 10 ms: the longest wait between posting and handling is the GUI
// thread's longest stall.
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
#include <vector>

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

constexpr int kRuns = 5;
// The large tree writes 1 GiB per side and round.
constexpr int kLargeRuns = 3;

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
    bool PageRun(const stdfs::path& tree, const stdfs::path& output, double& addStallMs,
                 double& writeStallMs, double& addSeconds, double& pagesSeconds,
                 double& writeSeconds) {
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
            addStallMs = std::max(addStallMs, probe.WorstMilliseconds());
        }
        addSeconds = secondsSince(start);
        const Clock::time_point pages = Clock::now();
        const bool reached = added && writeIsoFile(output) != nullptr;
        pagesSeconds = secondsSince(pages);
        const Clock::time_point write = Clock::now();
        bool written = false;
        {
            benchsupport::CGuiStallProbe probe;
            written = reached && outcome("saved successfully", 20 * 60 * 1000) >= 0;
            probe.Stop();
            writeStallMs = std::max(writeStallMs, probe.WorstMilliseconds());
        }
        writeSeconds = secondsSince(write);
        m_lastSeconds = secondsSince(start);
        return written && stdfs::exists(output);
    }

    void Compare(const char* name, void (*make)(const stdfs::path&), int runs);

    stdfs::path m_work;
    double m_lastSeconds = 0;
    double m_lastPopulateSeconds = 0;
};

// The median of a side's runs.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

// The road, the engine alone, the builder's harness, genisoimage -J -R and cat of the tree's
// files into one file, interleaved in each of runs rounds after a warm-up round; medians.
void DataDiscRoadBench::Compare(const char* name, void (*make)(const stdfs::path&), int runs) {
    const stdfs::path tree = m_work / "tree";
    make(tree);
    const stdfs::path output = m_work / "out" / "image.iso";
    stdfs::create_directories(output.parent_path());
    std::vector<double> engine, populate, road, fromPage, add, pages, write, harness, geniso, cat,
        syncedCat;
    double addStallMs = 0;
    double writeStallMs = 0;
    bool ok = true;
    for (int run = 0; run <= runs; ++run) {
        const bool engineDone = EngineRun(tree, output);
        ok = ok && engineDone;
        stdfs::remove(output);
        const double engineSeconds = m_lastSeconds;
        const double populateSeconds = m_lastPopulateSeconds;
        double addSeconds = 0;
        double pagesSeconds = 0;
        double writeSeconds = 0;
        const bool pageDone =
            PageRun(tree, output, addStallMs, writeStallMs, addSeconds, pagesSeconds, writeSeconds);
        ok = ok && pageDone;
        stdfs::remove(output);
        const imagebench::Sample h =
            imagebench::measure([&] { return imagebench::runHarness(tree, output); });
        stdfs::remove(output);
        const imagebench::Sample g =
            imagebench::measure([&] { return imagebench::runGenisoimage(tree, output); });
        stdfs::remove(output);
        const imagebench::Sample c =
            imagebench::measure([&] { return imagebench::runCat(tree, output); });
        stdfs::remove(output);
        const imagebench::Sample cs =
            imagebench::measure([&] { return imagebench::runSyncedCat(tree, output); });
        stdfs::remove(output);
        ok = ok && h.status == 0 && g.status == 0 && c.status == 0 && cs.status == 0;
        if (run > 0) {
            engine.push_back(engineSeconds);
            populate.push_back(populateSeconds);
            road.push_back(m_lastSeconds);
            fromPage.push_back(pagesSeconds + writeSeconds);
            add.push_back(addSeconds);
            pages.push_back(pagesSeconds);
            write.push_back(writeSeconds);
            harness.push_back(h.seconds);
            geniso.push_back(g.seconds);
            cat.push_back(c.seconds);
            syncedCat.push_back(cs.seconds);
        }
    }
    stdfs::remove_all(tree);
    std::printf("%-30s %-12s %10.3f   (populating %.3f)\n", name, "engine", median(engine),
                median(populate));
    std::printf("%-30s %-12s %10.3f   (adding %.3f, pages %.3f, write page %.3f)\n", "",
                "page road", median(road), median(add), median(pages), median(write));
    std::printf("%-30s %-12s %10.3f\n", "", "harness", median(harness));
    std::printf("%-30s %-12s %10.3f\n", "", "genisoimage", median(geniso));
    std::printf("%-30s %-12s %10.3f\n", "", "cat", median(cat));
    std::printf("%-30s %-12s %10.3f\n", "", "cat+fsync", median(syncedCat));
    // The road from the populated compilation page: the options pages and the write page.
    std::printf("%-30s %-12s %10.3f   (the options pages and the write page)\n", "", "from page",
                median(fromPage));
    std::printf("%-30s %-12s %9.2fx\n", "", "road/engine", ratio(median(road), median(engine)));
    std::printf("%-30s %-12s %9.2fx   (goal: at most 1.10x)\n", "", "page/harness",
                ratio(median(fromPage), median(harness)));
    std::printf("%-30s %-12s %9.2fx   (goal: at most 0.65x for the small files)\n", "",
                "page/geniso", ratio(median(fromPage), median(geniso)));
    std::printf("%-30s %-12s %9.2fx   (goal: at most 1.10x for the large files)\n", "", "page/cat",
                ratio(median(fromPage), median(cat)));
    // The image file is synced before it takes its name; cat's output is not.
    std::printf("%-30s %-12s %9.2fx   (the page syncs its file, as cat+fsync)\n", "", "page/cat+fs",
                ratio(median(fromPage), median(syncedCat)));
    std::printf("%-30s %-12s %7.1f ms   (while adding)\n", "", "GUI stall", addStallMs);
    std::printf("%-30s %-12s %7.1f ms   (while writing; goal: under 100 ms)\n", "", "GUI stall",
                writeStallMs);
    std::fflush(stdout);
    EXPECT_TRUE(ok) << allMessages();
}

TEST_F(DataDiscRoadBench, TwentyThousandFilesThroughThePageAndTheEngine) {
    vanto::gui::win32::testing::watchPhase("20000 files on the data-disc road", 3600);
    Compare("20000 files of 1-16 KiB", &imagebench::makeSmallFiles, kRuns);
}

TEST_F(DataDiscRoadBench, EightLargeFilesThroughThePageAndTheEngine) {
    vanto::gui::win32::testing::watchPhase("8 files of 128 MiB on the data-disc road", 3600);
    Compare("8 files of 128 MiB", &imagebench::makeLargeFiles, kLargeRuns);
}

}  // namespace
