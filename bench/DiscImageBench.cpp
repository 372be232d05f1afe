// Building disc images of two trees, (a) 20,000 files of 1-16 KiB in 1,000 folders and
// (b) 8 files of 128 MiB, as ISO 9660 + Joliet + UDF bridge and as UDF alone, beside
// genisoimage -J -R -udf on the same trees. Every build runs in a child process that streams
// the image into a sink which only counts the bytes, so that wall time and the child's peak
// resident memory ("peak_rss_kib") are measured alike for our builder and the outside tool.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "legacy/fs/tests/harness/ImageHarness.h"

namespace {

namespace stdfs = std::filesystem;

const stdfs::path& treeRoot() {
    static const stdfs::path root = [] {
        char pattern[] = "/tmp/discimagebenchXXXXXX";
        const char* made = mkdtemp(pattern);
        return stdfs::path(made ? made : "/tmp/discimagebench");
    }();
    return root;
}

// (a): 1,000 folders of 20 files each, 1-16 KiB.
const stdfs::path& smallFilesTree() {
    static const stdfs::path tree = [] {
        const stdfs::path root = treeRoot() / "small";
        std::string data(16 * 1024, 'x');
        for (size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<char>('a' + i % 23);
        }
        for (int folder = 0; folder < 1000; ++folder) {
            const stdfs::path dir = root / ("folder" + std::to_string(folder));
            stdfs::create_directories(dir);
            for (int file = 0; file < 20; ++file) {
                const size_t size = 1024 * (1 + (folder * 20 + file) % 16);
                std::ofstream(dir / ("file" + std::to_string(file) + ".dat"), std::ios::binary)
                    .write(data.data(), static_cast<std::streamsize>(size));
            }
        }
        return root;
    }();
    return tree;
}

// (b): 8 files of 128 MiB, sparse apart from a marker at the start, so that the tree costs
// little disk space; reading them still moves every byte.
const stdfs::path& largeFilesTree() {
    static const stdfs::path tree = [] {
        const stdfs::path root = treeRoot() / "large";
        stdfs::create_directories(root);
        for (int file = 0; file < 8; ++file) {
            const stdfs::path path = root / ("large" + std::to_string(file) + ".bin");
            std::ofstream(path, std::ios::binary) << "large file " << file;
            stdfs::resize_file(path, uint64_t(128) << 20);
        }
        return root;
    }();
    return tree;
}

struct ChildResult {
    bool ok = false;
    long peakKib = 0;
};

// Runs work in a child process; its exit status 0 means success.
template <class Work>
ChildResult inChild(Work work) {
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(work());
    }
    ChildResult result;
    int status = 0;
    struct rusage usage {};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        result.peakKib = usage.ru_maxrss;
    }
    return result;
}

void report(benchmark::State& state, const ChildResult& result) {
    if (!result.ok) {
        state.SkipWithError("the build failed");
        return;
    }
    state.counters["peak_rss_kib"] = static_cast<double>(result.peakKib);
}

// Our builder: range(0) 0 = tree (a), 1 = tree (b); range(1) 0 = bridge, 1 = UDF alone.
void BM_OwnBuilder(benchmark::State& state) {
    const stdfs::path source = state.range(0) == 0 ? smallFilesTree() : largeFilesTree();
    isoharness::Options options;
    options.joliet = true;
    options.udf = "2.01";
    options.iso = state.range(1) == 0;
    options.source = source;
    ChildResult result;
    for (auto _ : state) {
        result = inChild([&] {
            std::ostringstream log, err;
            uint64_t total = 0;
            const int code = isoharness::BuildImage(
                options, [&](const void*, uint32_t length) { return (total += length), true; },
                log, err);
            return code == isoharness::kOk && total > 0 ? 0 : 1;
        });
    }
    report(state, result);
    state.SetLabel(options.iso ? "ISO+Joliet+UDF 2.01" : "UDF 2.01");
}
BENCHMARK(BM_OwnBuilder)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// genisoimage -J -R -udf on the same tree, its image sent to /dev/null.
void BM_Genisoimage(benchmark::State& state) {
    const stdfs::path source = state.range(0) == 0 ? smallFilesTree() : largeFilesTree();
    const std::string command =
        "genisoimage -quiet -J -R -udf -o /dev/null '" + source.string() + "' >/dev/null 2>&1";
    ChildResult result;
    for (auto _ : state) {
        result = inChild([&] {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            return 127;
        });
    }
    report(state, result);
    state.SetLabel("genisoimage -J -R -udf");
}
BENCHMARK(BM_Genisoimage)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
