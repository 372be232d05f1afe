// The spanning plan of the engine benchmark's tree (20,000 files of 1-16 KiB in 1,000 folders)
// populated into a real data project: one analysis plans all eight disc categories; beside it
// dirsplit (genisoimage) simulating the split of the same tree for CD size. Reports the wall
// times (best of five), their ratio and the disc counts for CD and DVD sizes of both. The small
// files fit on one disc whatever the planner, so the counts are compared a second time on a tree
// of 2,000 sparse files of 1-40 MiB in 200 folders (about 40 GiB: tens of CDs, several DVDs).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/ImageBenchSupport.h"
#include "kelvad/datadisc/DataDiscSplitterVolume.h"
#include "kelvad/datadisc/tests/DataDiscTestSupport.h"
#include "kelvad/datadisc/tests/SplitterTestSupport.h"

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
// dirsplit's "700M" and its default "4488M".
constexpr std::int64_t kCdBytes = 700LL * 1024 * 1024;
constexpr std::int64_t kDvdBytes = 4488LL * 1024 * 1024;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// dirsplit's simulated split: the wall time and the count of volumes it reports (-1: none).
std::pair<double, int> runDirsplit(const stdfs::path& tree, std::int64_t size) {
    const std::string command = "cd '" + tree.parent_path().string() + "' && dirsplit -n -s " +
                                std::to_string(size) + " '" + tree.string() + "' 2>&1";
    const Clock::time_point start = Clock::now();
    FILE* const pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return {0, -1};
    }
    std::string output;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    ::pclose(pipe);
    const double seconds = secondsSince(start);
    const std::size_t at = output.find("using ");
    return {seconds, at == std::string::npos ? -1 : std::atoi(output.c_str() + at + 6)};
}

// 2,000 sparse files of 1-40 MiB (sizes spread by a fixed step) in 200 folders.
void makeLargeSparseFiles(const stdfs::path& tree) {
    for (int folder = 0; folder < 200; ++folder) {
        const stdfs::path dir = tree / ("dir" + std::to_string(folder));
        stdfs::create_directories(dir);
        for (int file = 0; file < 10; ++file) {
            const int index = folder * 10 + file;
            const std::uintmax_t mib = 1 + (static_cast<std::uintmax_t>(index) * 7919) % 40;
            const stdfs::path path = dir / ("file" + std::to_string(file) + ".bin");
            std::FILE* const made = std::fopen(path.c_str(), "wb");
            if (made != nullptr) {
                std::fclose(made);
            }
            stdfs::resize_file(path, mib << 20);
        }
    }
}

}  // namespace

int main() {
    const char* const tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/splitterbenchXXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const stdfs::path work = pattern;
    const stdfs::path tree = work / "tree";
    imagebench::makeSmallFiles(tree);

    int status = 0;
    {
        datadisctest::ProjectEngine engine;
        const vorx::Ref<vorx::IVolume> volume = engine.newVolume();
        const auto root = vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        if (!engine.populate(tree, root.get())) {
            std::fprintf(stderr, "the tree could not be populated\n");
            status = 1;
        }
        splittertest::CTestSplitterHost host;
        host.SetCdDvd(kCdBytes, kDvdBytes);
        for (const std::int32_t type : {9, 11, 12}) {
            host.capacities[{type, 0}] = 8500000000LL;
        }
        for (const std::int32_t type : {14, 15, 16}) {
            host.capacities[{type, 0}] = 128001769472LL;
            host.capacities[{type, CDataDiscSplitterBase::kBlurayHint1}] = 25025314816LL;
            host.capacities[{type, CDataDiscSplitterBase::kBlurayHint2}] = 50050629632LL;
            host.capacities[{type, CDataDiscSplitterBase::kBlurayHint3}] = 100103356416LL;
        }
        double best = 1e9;
        std::int32_t cd = 0;
        std::int32_t dvd = 0;
        std::int32_t files = 0;
        for (int run = 0; run < kRuns; ++run) {
            CDataDiscSplitterVolume splitter(host);
            const Clock::time_point start = Clock::now();
            splitter.SetSourceVolume(volume.get());
            best = std::min(best, secondsSince(start));
            cd = splitter.DiscsNeeded(1, -1);
            dvd = splitter.DiscsNeeded(4, -1);
            files = splitter.GetFileCount();
        }
        double dirsplitBest = 1e9;
        int dirsplitCd = -1;
        for (int run = 0; run < kRuns; ++run) {
            const auto [seconds, count] = runDirsplit(tree, kCdBytes);
            dirsplitBest = std::min(dirsplitBest, seconds);
            dirsplitCd = count;
        }
        const int dirsplitDvd = runDirsplit(tree, kDvdBytes).second;
        std::printf("%-34s %10s %8s %8s\n", "planner (files)", "wall ms", "CD", "DVD");
        std::printf("%-34s %10.1f %8d %8d\n",
                    ("splitter, 8 categories (" + std::to_string(files) + ")").c_str(), best * 1000,
                    cd, dvd);
        std::printf("%-34s %10.1f %8d %8d\n", "dirsplit -n, CD size", dirsplitBest * 1000,
                    dirsplitCd, dirsplitDvd);
        const double ratio = best / dirsplitBest;
        std::printf("ratio splitter/dirsplit %.3f (goal <= 0.5), splitter %.1f ms (goal < 100)\n",
                    ratio, best * 1000);
        std::printf("disc counts within one of dirsplit's: CD %s, DVD %s\n",
                    std::abs(cd - dirsplitCd) <= 1 ? "yes" : "no",
                    std::abs(dvd - dirsplitDvd) <= 1 ? "yes" : "no");

        // The counts where they differ: the large sparse tree, next fit (the default) and
        // first fit (folder splitting) against dirsplit's own placement.
        const stdfs::path large = work / "large";
        makeLargeSparseFiles(large);
        const vorx::Ref<vorx::IVolume> largeVolume = engine.newVolume();
        const auto largeRoot = vorx::Ref<vorx::IDirectory>::adopt(largeVolume->GetRootDirectory());
        if (!engine.populate(large, largeRoot.get())) {
            std::fprintf(stderr, "the large tree could not be populated\n");
            status = 1;
        }
        std::printf("\n%-34s %10s %8s %8s\n", "2,000 files of 1-40 MiB", "wall ms", "CD", "DVD");
        for (const bool firstFit : {false, true}) {
            CDataDiscSplitterVolume splitter(host);
            if (firstFit) {
                splitter.SetFolderSplitting(true);
            }
            const Clock::time_point start = Clock::now();
            splitter.SetSourceVolume(largeVolume.get());
            const double seconds = secondsSince(start);
            std::printf("%-34s %10.1f %8d %8d\n",
                        firstFit ? "splitter, folder splitting" : "splitter, walk order",
                        seconds * 1000, splitter.DiscsNeeded(1, -1), splitter.DiscsNeeded(4, -1));
        }
        const auto [largeSeconds, largeCd] = runDirsplit(large, kCdBytes);
        const int largeDvd = runDirsplit(large, kDvdBytes).second;
        std::printf("%-34s %10.1f %8d %8d\n", "dirsplit -n", largeSeconds * 1000, largeCd,
                    largeDvd);
    }
    std::error_code ignored;
    stdfs::remove_all(work, ignored);
    return status;
}
