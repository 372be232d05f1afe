// Copying a large local file through the file-system manager, beside the system's own `cp`,
// while a second thread keeps asking the manager about another file. The file has 256 MiB;
// the size the suite aims at is 1 GiB, for which the time is extrapolated in the label. The
// latency of the other thread's questions during the copy is reported: the copy must not hold
// the manager, so the answers come at once.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/win32/FileSystem.h"

extern char** environ;

namespace {

constexpr std::int64_t kFileBytes = 256LL * 1024 * 1024;
constexpr std::int64_t kTargetBytes = 1024LL * 1024 * 1024;

using Clock = std::chrono::steady_clock;

// A folder with the source file, made once and removed at exit.
class CFolder {
public:
    CFolder() {
        char folder[] = "/tmp/tw_copy_bench_XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path = folder;
        std::ofstream out(source(), std::ios::binary);
        // The fixed seed gives the same bytes in every run, and random words leave no runs of
        // zeros that a copier could turn into holes.
        std::mt19937_64 random(7);
        // 131,072 words of 8 bytes make 1 MiB, so 256 passes write the file. kFileBytes must stay
        // a multiple of the block, or the last pass would overshoot it.
        std::vector<std::uint64_t> block(1024 * 1024 / 8);
        for (std::int64_t written = 0; written < kFileBytes;
             written += static_cast<std::int64_t>(block.size() * 8)) {
            std::generate(block.begin(), block.end(), random);
            out.write(reinterpret_cast<const char*>(block.data()),
                      static_cast<std::streamsize>(block.size() * 8));
        }
        std::ofstream(other()) << "asked about during the copy";
    }
    ~CFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string source() const { return path + "/source.bin"; }
    std::string destination() const { return path + "/copy.bin"; }
    std::string other() const { return path + "/other.txt"; }

    std::string path;
};

// Created by the first call, which both benchmarks make before their timed loop, so writing the
// source file is not measured.
CFolder& folder() {
    static CFolder instance;
    return instance;
}

vanto::P<vanto::IURI> uriOf(const std::string& path) {
    return vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path));
}

// Scales linearly by size: 1 GiB is four times 256 MiB, so 0.10 s per copy is shown as 0.40 s.
void setLabel(benchmark::State& state, double secondsPerCopy) {
    char label[128];
    std::snprintf(label, sizeof label, "256 MiB file; 1 GiB target ~ %.2f s",
                  secondsPerCopy * static_cast<double>(kTargetBytes) / kFileBytes);
    state.SetLabel(label);
}

void BM_ManagerCopy(benchmark::State& state) {
    CFolder& files = folder();
    const vanto::P<vanto::CFileSystemManager> manager =
        vanto::newObject<vanto::CFileSystemManager>();
    manager->addFileSystem(vanto::newObject<vanto::win32::CFileSystem>().get());
    const vanto::P<vanto::IURI> source = uriOf(files.source());
    const vanto::P<vanto::IURI> destination = uriOf(files.destination());
    const vanto::P<vanto::IURI> other = uriOf(files.other());

    // The three query variables are plain because only the asker thread touches them while it
    // runs, and this thread reads them after join(). They accumulate over all iterations.
    double copySeconds = 0;
    double worstQuery = 0;
    double queryTotal = 0;
    std::int64_t queries = 0;
    for (auto _ : state) {
        std::atomic<bool> copying{true};
        std::thread asker([&] {
            while (copying.load()) {
                const auto start = Clock::now();
                benchmark::DoNotOptimize(manager->fileExists(*other));
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                worstQuery = std::max(worstQuery, seconds);
                queryTotal += seconds;
                ++queries;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        // Measured apart from the benchmark's own clock, which also includes starting and joining
        // the asker. From the second iteration on, the copy meets the destination left by the one
        // before.
        const auto start = Clock::now();
        manager->copyFile(*source, *destination, true, nullptr);
        copySeconds += std::chrono::duration<double>(Clock::now() - start).count();
        // The flag has to be cleared before join(), or the asker's loop would not end.
        copying.store(false);
        asker.join();
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
    state.counters["query_max_ms"] = worstQuery * 1000;
    // The copies may end before the asker's first question, hence the guard against dividing by
    // zero.
    state.counters["query_mean_ms"] = queries > 0 ? queryTotal * 1000 / queries : 0;
    state.counters["queries"] = static_cast<double>(queries);
    setLabel(state, copySeconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ManagerCopy)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

void BM_SystemCp(benchmark::State& state) {
    CFolder& files = folder();
    double copySeconds = 0;
    for (auto _ : state) {
        const std::string source = files.source();
        const std::string destination = files.destination();
        // posix_spawnp() wants non-const pointers and a closing null. The two paths are named
        // strings so that the pointers stay valid until the child has been started.
        char* const argv[] = {const_cast<char*>("cp"), const_cast<char*>(source.c_str()),
                              const_cast<char*>(destination.c_str()), nullptr};
        const auto start = Clock::now();
        pid_t child = 0;
        int status = -1;
        // The tests run in order: waitpid() is reached after a successful spawn, and a status of 0
        // means cp exited normally with code 0.
        if (::posix_spawnp(&child, "cp", nullptr, nullptr, argv, environ) != 0 ||
            ::waitpid(child, &status, 0) != child || status != 0) {
            state.SkipWithError("cp failed");
            break;
        }
        copySeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
    // max() avoids a division by zero when the first cp already failed.
    setLabel(state,
             copySeconds / static_cast<double>(std::max<std::int64_t>(1, state.iterations())));
}
// Wall-clock time, because the work happens in a child process whose CPU time this thread's clock
// does not count.
BENCHMARK(BM_SystemCp)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
