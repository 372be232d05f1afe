// JSON: parsing and printing a generated 10 MiB document (nested objects, arrays, strings with
// escapes and non-ASCII text, integers and doubles), beside the time Python's json module
// takes on the same document.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "AllocationCounter.h"
#include "vanto/core/String.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/JsonPrinter.h"
#include "vanto/data/VariantContainers.h"
#include "vanto/data/VariantCreation.h"
#include "vanto/data/tests/PythonRunner.h"

namespace {

// Generates one document of records, keeps it as trees and as texts in a shared Corpus, and times
// parsing and printing on it with Google Benchmark. The first call of corpus() builds everything;
// main makes that call through reportPython, before any benchmark runs. The benchmarks only read
// the corpus, so their order does not matter. Each throughput is based on the size of the compact
// UTF-8 text, which keeps the figures comparable with each other.
constexpr std::size_t kTargetBytes = 10 * 1024 * 1024;

vanto::String utf8(const char* text) {
    return vanto::String::fromUTF8Bytes(text);
}

// A library of tracks: records with the kinds of members the program's settings and server
// replies carry.
vanto::P<vanto::IVariant> makeDocument() {
    // The fixed seed makes repeated runs of a build work on the same document.
    std::mt19937_64 random(42);
    // Non-ASCII words are spelled as UTF-8 bytes. One literal is split in two because a hex escape
    // takes in every hex digit that follows, and the letter e is one.
    const char* const words[] = {"Album",
                                 "Track",
                                 "Live",
                                 "Remaster",
                                 "\xC3\x89t\xC3\xA9",
                                 "Stra\xC3\x9F"
                                 "e",
                                 "\xE6\x97\xA5\xE6\x9C\xAC",
                                 "Mix"};
    const vanto::P<vanto::CVariantMap> root = vanto::newVariantMap();
    const vanto::P<vanto::CVariantArray> tracks = vanto::newVariantArray();
    root->setString("library", utf8("Music \"Main\"\tfolder"));
    root->setInt64("version", 3);
    // The array is attached while still empty and filled in the loop below, so the records reach
    // the document only because the map refers to this same array.
    root->set("tracks", tracks.get());
    std::size_t approximateBytes = 0;
    // Stops by size, not by a number of records; the last record may carry the total a little past
    // the target.
    for (std::int64_t id = 0; approximateBytes < kTargetBytes; ++id) {
        const vanto::P<vanto::CVariantMap> track = vanto::newVariantMap();
        std::string title = std::string(words[random() % 8]) + " " + words[random() % 8] + " #" +
                            std::to_string(id);
        // Every fifth title (ids 0, 5, 10 and so on) gets quotes and a newline, so the printer has
        // to escape and the parser to unescape. The backslashes in the paths do the same for every
        // record.
        if (id % 5 == 0) {
            title += " \"quoted\"\n";
        }
        track->setString("title", vanto::String::fromUTF8Bytes(title));
        // The folder number repeats after 97 records: id 200 gives folder 6 and the file
        // track200.flac.
        track->setString("path", utf8(("C:\\Music\\" + std::to_string(id % 97) + "\\track" +
                                       std::to_string(id) + ".flac")
                                          .c_str()));
        track->setInt64("id", id);
        track->setInt64("size", static_cast<std::int64_t>(random() % 100000000));
        // At most three decimals, from 0 to 599.999, whereas the gain below is a random double
        // that usually needs many digits. Short and long numbers take different effort to print
        // and parse.
        track->setDouble("duration", static_cast<double>(random() % 600000) / 1000.0);
        track->setDouble("gain", std::uniform_real_distribution<double>(-12, 12)(random));
        track->setBool("favourite", random() % 3 == 0);
        // Gives the null in two forms: a null pointer for ids divisible by 4, a null variant
        // object for the others.
        track->set("cover", id % 4 == 0 ? nullptr : vanto::newVariantNull().get());
        const vanto::P<vanto::CVariantArray> tags = vanto::newVariantArray();
        // The count is drawn once, in the loop's initialiser, and lies between 0 and 3, so empty
        // arrays occur as well.
        for (std::uint64_t n = random() % 4; n > 0; --n) {
            tags->add(vanto::newVariantString(utf8(words[random() % 8])).get());
        }
        track->set("tags", tags.get());
        const vanto::P<vanto::CVariantMap> stats = vanto::newVariantMap();
        stats->setInt64("plays", static_cast<std::int64_t>(random() % 1000));
        stats->setDouble("rating", static_cast<double>(random() % 50) / 10.0);
        stats->set("history", vanto::newVariantArray().get());
        for (std::uint64_t n = random() % 3; n > 0; --n) {
            // The array is fetched from the map again for each entry, so the entries are added
            // through the map's own reference.
            const auto history = stats->getArray("history");
            history->add(
                vanto::newVariantInt64(1700000000 + static_cast<std::int64_t>(random() % 10000000))
                    .get());
        }
        track->set("stats", stats.get());
        tracks->add(track.get());
        // Prints the finished record on its own to learn its length in UTF-8, plus one byte for
        // the comma between records. The members of the root are not counted, as they are tiny
        // beside 10 MiB.
        approximateBytes += static_cast<std::size_t>(
            vanto::jsonValueToString(track, false).toUTF8()->getByteLength() + 1);
    }
    return root;
}

struct Corpus {
    // Built in code: texts in UTF-8, as literals and formatted texts give them.
    vanto::P<vanto::IVariant> builtTree;
    // The same read back from JSON: texts in UTF-16.
    vanto::P<vanto::IVariant> parsedTree;
    vanto::String text;    // UTF-16, compact
    std::string utf8Text;  // the same as UTF-8
};

// A function-local static: built on the first call, then shared by reference. The order inside
// matters, since the UTF-8 text and the parsed tree are both derived from the UTF-16 text, so all
// four members hold the same document.
const Corpus& corpus() {
    static const Corpus instance = [] {
        Corpus c;
        c.builtTree = makeDocument();
        c.text = vanto::jsonValueToString(c.builtTree, false).toUTF16();
        c.utf8Text = c.text.toStdString();
        c.parsedTree = vanto::CJsonParser().parse(c.text);
        return c;
    }();
    return instance;
}

// Parses text that is already UTF-16, so no decoding is timed. The resulting tree is a temporary,
// and its release falls within the iteration too.
void BM_Parse(benchmark::State& state) {
    const Corpus& c = corpus();
    // Read after corpus() has returned, so that allocations made while building the document are
    // not charged to the benchmark.
    const long before = bench::allocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(vanto::CJsonParser().parse(c.text));
    }
    bench::reportAllocations(state, before);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(c.utf8Text.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

// From UTF-8 text, as a file read into a text gives it (the decoding included).
void BM_ParseUTF8(benchmark::State& state) {
    const Corpus& c = corpus();
    for (auto _ : state) {
        const vanto::String text = vanto::String::fromUTF8Bytes(c.utf8Text);
        benchmark::DoNotOptimize(vanto::CJsonParser().parse(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(c.utf8Text.size()));
}
BENCHMARK(BM_ParseUTF8)->Unit(benchmark::kMillisecond);

// Prints the parsed tree, whose texts are already UTF-16, so this measures the printer without the
// conversion that BM_PrintBuiltTree includes.
void BM_Print(benchmark::State& state) {
    const Corpus& c = corpus();
    const long before = bench::allocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(vanto::jsonValueToString(c.parsedTree, false));
    }
    bench::reportAllocations(state, before);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(c.utf8Text.size()));
}
BENCHMARK(BM_Print)->Unit(benchmark::kMillisecond);

void BM_PrintIndented(benchmark::State& state) {
    const Corpus& c = corpus();
    for (auto _ : state) {
        benchmark::DoNotOptimize(vanto::jsonValueToString(c.parsedTree, true));
    }
    // Still the compact size, although the indented output is longer; the rate says how fast the
    // same document is handled, not how many bytes are written.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(c.utf8Text.size()));
}
BENCHMARK(BM_PrintIndented)->Unit(benchmark::kMillisecond);

// A tree built in code, whose UTF-8 texts are converted while they are printed.
void BM_PrintBuiltTree(benchmark::State& state) {
    const Corpus& c = corpus();
    for (auto _ : state) {
        benchmark::DoNotOptimize(vanto::jsonValueToString(c.builtTree, false));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(c.utf8Text.size()));
}
BENCHMARK(BM_PrintBuiltTree)->Unit(benchmark::kMillisecond);

// Python's json on the same document: loads of the decoded text, dumps of the loaded value
// (compact and with non-ASCII text written as it is, like the printer; the defaults; indented
// with tabs), five runs each.
constexpr const char* kPythonTiming = R"PY(
import json, sys, time
with open(sys.argv[1], encoding='utf-8') as f:
    text = f.read()
def timing(name, call):
    times = []
    for _ in range(5):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    print('python %-36s best %7.1f ms, mean %7.1f ms' % (name, min(times) * 1000, sum(times) * 200))
value = json.loads(text)
timing('json.loads:', lambda: json.loads(text))
timing('json.dumps (compact, non-ASCII raw):', lambda: json.dumps(value, ensure_ascii=False, separators=(',', ':')))
timing('json.dumps (defaults):', lambda: json.dumps(value))
timing('json.dumps (indent=tab):', lambda: json.dumps(value, ensure_ascii=False, indent='\t'))
)PY";

// Writes the UTF-8 text to a file and lets Python time itself on it. Reading the file and the
// first json.loads lie outside the script's clock. The script's mean is the sum of five runs times
// 200, that is divided by 5 and turned into milliseconds: 0.5 s in all gives 100 ms.
void reportPython() {
    const Corpus& c = corpus();
    const vanto::testing::TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "document.json";
    vanto::testing::writeFile(file, c.utf8Text);
    std::printf("document: %.1f MiB of UTF-8 JSON\n",
                static_cast<double>(c.utf8Text.size()) / (1024.0 * 1024.0));
    const auto result = vanto::testing::runPython(kPythonTiming, {file.string()});
    // Any non-zero exit code leads to this message, and the C++ benchmarks run all the same.
    std::printf("%s", result.exitCode == 0 ? result.output.c_str() : "python3 not available\n");
    // Flushed so that Python's figures stand ahead of the benchmark library's own report.
    std::fflush(stdout);
}

}  // namespace

// Written out in place of the library's ready-made main so that the Python report comes first. It
// therefore runs even when the arguments turn out to be wrong.
int main(int argc, char** argv) {
    reportPython();
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv; whatever is left is reported as an
    // error and ends the program before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
