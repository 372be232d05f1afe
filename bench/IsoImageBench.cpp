// ISO 9660 + Joliet image build, side by side with genisoimage on the same trees: (a) 20,000
// files of 1-16 KiB in 1,000 folders, (b) 8 files of 128 MiB, (c) 200,000 files of 0-4 KiB in
// 10,000 folders; then the same with a UDF 2.01 file system beside the ISO trees (against
// genisoimage -J -R -udf) and, for (a) and (b), with UDF alone (against genisoimage -J -R -udf as
// well: mkudffs cannot fill a volume without mounting it). Each build runs in a child process and
// writes its image to a file (both builders the same file, removed after each run); wall time and
// the child's peak resident memory (wait4) are reported, best of a few runs after one warm-up
// run that fills the page cache. At the end the cost of tree (c) over tree (a) is given for both
// builders: a builder whose cost grows linearly with the number of files has a ratio near the
// other's. The trees are made once per run in a temporary folder and removed afterwards.

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ImageBenchSupport.h"
#include "legacy/fs/tests/harness/ImageHarness.h"

namespace {

namespace stdfs = std::filesystem;
using namespace imagebench;

}  // namespace

int main() {
    char pattern[] = "/tmp/isobenchXXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const stdfs::path work = pattern;
    const stdfs::path output = work / "image.iso";
    struct Tree {
        const char* name;
        stdfs::path path;
        void (*make)(const stdfs::path&);
        bool udfOnly;  // also the UDF-only rows
        int runs;
    };
    const Tree trees[] = {
        {"(a) 20000 files of 1-16 KiB", work / "small", &makeSmallFiles, true, 3},
        {"(b) 8 files of 128 MiB", work / "large", &makeLargeFiles, true, 3},
        {"(c) 200000 files of 0-4 KiB", work / "many", &makeManySmallFiles, false, 2},
    };
    // Wall times of ours and genisoimage's per tree and row, for the cost ratio of (c) over (a).
    std::map<std::pair<std::string, std::string>, std::pair<double, double>> times;
    int result = 0;
    std::printf("%-30s %-12s %10s %12s\n", "tree", "builder", "wall s", "peak KiB");
    for (const Tree& tree : trees) {
        tree.make(tree.path);
        struct Variant {
            const char* ours;
            const char* theirs;
            std::function<int()> run;
            bool theirsUdf;
        };
        std::vector<Variant> variants = {
            {"ISO+Joliet", "genisoimage", [&] { return runHarness(tree.path, output); }, false},
            {"+UDF 2.01", "geniso -udf",
             [&] { return runHarness(tree.path, output, "2.01", true); }, true},
        };
        if (tree.udfOnly) {
            variants.push_back({"UDF 2.01", "geniso -udf",
                                [&] { return runHarness(tree.path, output, "2.01", false); },
                                true});
        }
        for (const Variant& v : variants) {
            const Sample ours = best(v.run, tree.runs, output);
            const Sample theirs = best(
                [&] { return runGenisoimage(tree.path, output, v.theirsUdf); }, tree.runs, output);
            for (const auto& [who, s] : {std::pair{v.ours, ours}, std::pair{v.theirs, theirs}}) {
                std::printf("%-30s %-12s %10.3f %12ld%s\n", tree.name, who, s.seconds, s.peakKiB,
                            s.status == 0 ? "" : "  (failed)");
            }
            std::printf("%-30s %-12s %9.2fx %11.2fx\n", "", "ours/theirs",
                        ours.seconds / theirs.seconds,
                        static_cast<double>(ours.peakKiB) / static_cast<double>(theirs.peakKiB));
            std::fflush(stdout);
            times[{tree.name, v.ours}] = {ours.seconds, theirs.seconds};
            if (ours.status != 0) {
                result = 1;
            }
        }
        stdfs::remove_all(tree.path);
    }
    std::printf("\ncost of (c) over (a), wall time (linear: about the same for both builders)\n");
    std::printf("%-12s %10s %10s\n", "row", "ours", "theirs");
    for (const char* row : {"ISO+Joliet", "+UDF 2.01"}) {
        const auto& a = times[{trees[0].name, row}];
        const auto& c = times[{trees[2].name, row}];
        std::printf("%-12s %9.2fx %9.2fx\n", row, c.first / a.first, c.second / a.second);
    }
    stdfs::remove_all(work);
    return result;
}
