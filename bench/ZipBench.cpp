// Zip archives: writing and reading an archive of 1,000 files holding 50 MiB (text that
// compresses and data that does not), beside zip -9 / unzip and Python's zipfile on the same
// files. Times and peak memory: the framework in this process (the growth of its peak resident
// size over what it had before), the tools as child processes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/data/ArchiveFileObject.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/ZipReader.h"
#include "vanto/data/ZipWriter.h"
#include "vanto/data/tests/PythonRunner.h"

namespace {

namespace fs = std::filesystem;
using vanto::P;

// The size the archive layer is meant for; this run writes a tenth of it to stay short.
constexpr std::int64_t kTargetBytes = 500LL * 1024 * 1024;
constexpr std::int64_t kRunBytes = 50LL * 1024 * 1024;
constexpr int kFiles = 1000;

// On Linux ru_maxrss is in KiB. It is a high-water mark that never falls during the process, so
// callers subtract an earlier reading.
long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

P<vanto::IURI> uriOf(const fs::path& path) {
    return vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path.string()));
}

// The files to archive: every fourth one random bytes, the others log-like text; sizes vary
// around the mean so that the total is kRunBytes.
struct Corpus {
    vanto::testing::TemporaryFolder folder;
    std::vector<std::string> names;  // relative to the folder's "files"
    fs::path files() const { return folder.path() / "files"; }
};

// Writes the files on the first call; later calls return the same set. The object is never
// deleted, so the reference holds until the process ends.
const Corpus& corpus() {
    static const Corpus* instance = [] {
        auto* c = new Corpus;
        std::mt19937_64 random(7);
        const std::int64_t mean = kRunBytes / kFiles;
        std::int64_t left = kRunBytes;
        std::string content;
        for (int i = 0; i < kFiles; ++i) {
            // The mean is 52,428, so a size runs from 26,214 to 78,641 bytes. The last file takes
            // whatever is left, which makes the total exactly kRunBytes; the cap keeps earlier
            // files from passing it and gives empty ones once it is used up. The type of min is
            // spelled out because random() makes the sum unsigned.
            const std::int64_t size =
                i + 1 == kFiles ? left : std::min<std::int64_t>(left, mean / 2 + random() % mean);
            left -= size;
            // File 41 becomes dir1/file41.dat. As 20 is a multiple of 4, the random files all land
            // in dir0, dir4, dir8, dir12 and dir16.
            const std::string name =
                "dir" + std::to_string(i % 20) + "/file" + std::to_string(i) + ".dat";
            content.clear();
            if (i % 4 == 0) {
                while (static_cast<std::int64_t>(content.size()) < size) {
                    const auto word = random();
                    content.append(reinterpret_cast<const char*>(&word), sizeof word);
                }
            } else {
                while (static_cast<std::int64_t>(content.size()) < size) {
                    content += "2024-05-0" + std::to_string(random() % 9 + 1) + " INFO worker " +
                               std::to_string(random() % 64) + " processed item " +
                               std::to_string(random() % 100000) + "\n";
                }
            }
            // Both loops append whole words or lines and can overshoot; cutting back keeps the sum
            // of sizes at kRunBytes, which the throughput figures rely on.
            content.resize(static_cast<std::size_t>(size));
            fs::create_directories((c->files() / name).parent_path());
            vanto::testing::writeFile(c->files() / name, content);
            c->names.push_back(name);
        }
        return c;
    }();
    return *instance;
}

void writeArchive(const fs::path& target) {
    const Corpus& c = corpus();
    const P<vanto::archive::zip::CZipWriter> writer =
        vanto::newObject<vanto::archive::zip::CZipWriter>();
    for (const std::string& name : c.names) {
        P<vanto::IURI> entryUri;
        // Only the scheme and the path are given, as in zip and /dir1/file41.dat; the remaining
        // parts are null.
        vanto::newURIFromParts(entryUri, vanto::String(u"zip"),
                               vanto::String::fromUTF8Bytes("/" + name), vanto::String(vanto::null),
                               vanto::String(vanto::null), vanto::String(vanto::null),
                               vanto::String(vanto::null), vanto::String(vanto::null));
        writer->addEntry(
            vanto::newObject<vanto::archive::CArchiveFileObject>(*entryUri, vanto::String(u"")),
            *uriOf(c.files() / name));
    }
    writer->writeTo(*uriOf(target));
}

// Opens each entry by its URI and reads it to the end, so that all of its data is unpacked; only
// the byte count is kept.
std::int64_t readArchive(const fs::path& source) {
    const P<vanto::archive::zip::CZipReader> reader =
        vanto::newObject<vanto::archive::zip::CZipReader>();
    reader->load(*uriOf(source));
    std::vector<char> buffer(65536);
    std::int64_t total = 0;
    while (reader->hasMore()) {
        auto* entry = vanto::interfaceCast<vanto::IFileObject>(reader->next().get());
        const P<vanto::archive::IArchiveInStream> stream = reader->createInStream(*entry->getUri());
        // Ends on zero or a negative result. The count passed must not exceed the buffer's size.
        for (std::int32_t got; (got = stream->read(buffer.data(), 65536)) > 0;) {
            total += got;
        }
        stream->close();
    }
    return total;
}

// Gives 0 when the benchmark stayed below a peak that earlier work had already set, so the order
// of the benchmarks affects the figure.
void reportPeak(benchmark::State& state, long before) {
    state.counters["peak RSS growth MiB"] =
        static_cast<double>(peakResidentKiB() - before) / 1024.0;
}

void BM_WriteArchive(benchmark::State& state) {
    const Corpus& c = corpus();
    const fs::path target = c.folder.path() / "vanto.zip";
    // Read after corpus(), so that making the files does not count as growth.
    const long before = peakResidentKiB();
    for (auto _ : state) {
        writeArchive(target);
    }
    reportPeak(state, before);
    state.SetBytesProcessed(state.iterations() * kRunBytes);
    state.counters["archive MiB"] = static_cast<double>(fs::file_size(target)) / (1024.0 * 1024.0);
}
// A fixed count keeps the library from repeating the 50 MiB run until it has measured long enough.
BENCHMARK(BM_WriteArchive)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReadArchive(benchmark::State& state) {
    const Corpus& c = corpus();
    const fs::path source = c.folder.path() / "read.zip";
    // Makes its own archive before the timing and the memory reading, so it also works when
    // BM_WriteArchive is filtered out.
    writeArchive(source);
    const long before = peakResidentKiB();
    for (auto _ : state) {
        benchmark::DoNotOptimize(readArchive(source));
    }
    reportPeak(state, before);
    state.SetBytesProcessed(state.iterations() * kRunBytes);
}
BENCHMARK(BM_ReadArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs one command (a list of words, no shell) in a fresh Python process and prints its time
// and the peak resident size of the command's process.
constexpr const char* kTimeCommand = R"PY(
import resource, subprocess, sys, time
label, cwd, command = sys.argv[1], sys.argv[2], sys.argv[3:]
start = time.perf_counter()
subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
elapsed = time.perf_counter() - start
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print('%-28s %8.1f ms, peak RSS %7.1f MiB' % (label, elapsed * 1000, peak))
)PY";

// Walks the current folder, which kTimeCommand sets to the corpus files, so entry names are
// relative to it. Under python3 -c, argv[1] is the first word after the script: here the archive.
constexpr const char* kPythonWrite = R"PY(
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for d, _, names in os.walk('.'):
        for n in sorted(names):
            z.write(os.path.join(d, n))
)PY";

constexpr const char* kPythonRead = R"PY(
import sys, zipfile
total = 0
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        with z.open(i) as f:
            while True:
                b = f.read(65536)
                if not b:
                    break
                total += len(b)
)PY";

void reportTools() {
    const Corpus& c = corpus();
    std::printf("target size: %lld MiB of files in an archive; this run: %lld MiB in %d files\n",
                static_cast<long long>(kTargetBytes >> 20), static_cast<long long>(kRunBytes >> 20),
                kFiles);
    const std::string files = c.files().string();
    const std::string zipped = (c.folder.path() / "tool.zip").string();
    const std::string unpacked = (c.folder.path() / "unpacked").string();
    const std::string pyZipped = (c.folder.path() / "python.zip").string();
    // Each row is a label, a working folder and the command. The order matters: both unzip rows
    // read the tool.zip that the first row writes, and the last reads the python.zip of the row
    // before it.
    const std::vector<std::vector<std::string>> runs = {
        {"zip -9 (write)", files, "zip", "-q", "-r", "-9", zipped, "."},
        {"unzip (extract to disk)", files, "unzip", "-q", "-o", zipped, "-d", unpacked},
        {"unzip -t (read, no disk)", files, "unzip", "-qq", "-t", zipped},
        {"python zipfile (write, 9)", files, "python3", "-c", kPythonWrite, pyZipped},
        {"python zipfile (read)", files, "python3", "-c", kPythonRead, pyZipped},
    };
    for (const auto& run : runs) {
        // The row becomes the script's arguments. check=True raises when the command fails, and a
        // program that cannot be found raises too, so either gives a non-zero exit code and the
        // next row still runs.
        const auto result = vanto::testing::runPython(kTimeCommand, run);
        std::printf("%s", result.exitCode == 0 ? result.output.c_str()
                                               : (run[0] + ": not available\n").c_str());
    }
    // Without zip there is no file, and file_size() would throw.
    if (fs::exists(zipped)) {
        std::printf("zip -9 archive: %.1f MiB\n",
                    static_cast<double>(fs::file_size(zipped)) / (1024.0 * 1024.0));
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before the flags are read, so the tools' table comes even when only some benchmarks are
    // chosen; it also makes the corpus before a benchmark takes its memory reading.
    reportTools();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
