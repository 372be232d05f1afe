// Zip archives with many entries: loading an archive of 70,000 small entries and reading every
// entry, beside Python's zipfile on the same archive in the same run. Python times only its own
// load-and-read loop (its start-up is left out); both sides read each entry to its end.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/data/ZipReader.h"
#include "vanto/data/tests/PythonRunner.h"

namespace {

namespace fs = std::filesystem;
using vanto::P;

constexpr int kEntries = 70000;
constexpr int kRounds = 5;

// Python writes the archive: entries of a few hundred bytes of text at most, stored and
// deflated in turn, in 100 folders.
constexpr const char* kPythonWrite = R"PY(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    for i in range(int(sys.argv[2])):
        z.writestr('dir%d/file%d.txt' % (i % 100, i), ('line %d of the entry\n' % i) * (i % 20),
                   compress_type=zipfile.ZIP_DEFLATED if i % 2 else zipfile.ZIP_STORED)
)PY";

// Loads the archive and reads every entry; prints the seconds and the bytes read.
constexpr const char* kPythonRead = R"PY(
import sys, time, zipfile
start = time.perf_counter()
total = 0
with zipfile.ZipFile(sys.argv[1]) as z:
    for info in z.infolist():
        with z.open(info) as f:
            while True:
                b = f.read(65536)
                if not b:
                    break
                total += len(b)
print(time.perf_counter() - start, total)
)PY";

std::int64_t readEveryEntry(const fs::path& archive) {
    const P<vanto::archive::zip::CZipReader> reader =
        vanto::newObject<vanto::archive::zip::CZipReader>();
    reader->load(*vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(archive.string())));
    std::vector<char> buffer(65536);
    std::int64_t total = 0;
    while (reader->hasMore()) {
        auto* entry = vanto::interfaceCast<vanto::IFileObject>(reader->next().get());
        const P<vanto::archive::IArchiveInStream> stream = reader->createInStream(*entry->getUri());
        for (std::int32_t got; (got = stream->read(buffer.data(), 65536)) > 0;) {
            total += got;
        }
        stream->close();
    }
    return total;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const vanto::testing::TemporaryFolder folder;
    const fs::path archive = folder.path() / "many.zip";
    const auto written =
        vanto::testing::runPython(kPythonWrite, {archive.string(), std::to_string(kEntries)});
    if (written.exitCode != 0) {
        std::printf("python3 could not write the archive: %s\n", written.output.c_str());
        return 1;
    }
    std::printf("archive: %d entries, %.1f MiB\n", kEntries,
                static_cast<double>(fs::file_size(archive)) / (1024.0 * 1024.0));
    std::vector<double> ours;
    std::vector<double> python;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const std::int64_t bytes = readEveryEntry(archive);
        ours.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const auto result = vanto::testing::runPython(kPythonRead, {archive.string()});
        double seconds = 0;
        long long pythonBytes = 0;
        if (result.exitCode != 0 ||
            std::sscanf(result.output.c_str(), "%lf %lld", &seconds, &pythonBytes) != 2) {
            std::printf("python3 could not read the archive: %s\n", result.output.c_str());
            return 1;
        }
        if (pythonBytes != bytes) {
            std::printf("the readers disagree: %lld bytes against %lld\n",
                        static_cast<long long>(bytes), pythonBytes);
            return 1;
        }
        python.push_back(seconds);
    }
    const double oursMedian = median(ours);
    const double pythonMedian = median(python);
    std::printf("load and read every entry, median of %d rounds:\n", kRounds);
    std::printf("  framework       %8.1f ms (best %.1f ms)\n", oursMedian * 1000,
                *std::min_element(ours.begin(), ours.end()) * 1000);
    std::printf("  python zipfile  %8.1f ms (best %.1f ms)\n", pythonMedian * 1000,
                *std::min_element(python.begin(), python.end()) * 1000);
    std::printf("  python / framework: %.2fx\n", pythonMedian / oursMedian);
    return 0;
}
