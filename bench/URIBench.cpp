// URIs: parsing and resolving 100000 texts of the kinds the program handles (file paths with
// escapes and non-ASCII names, network URIs with authority, query and fragment, relative
// references), and relativising file URIs against a folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "vanto/core/String.h"
#include "vanto/core/URI.h"

namespace {

// Measures time and heap allocations per URI for parsing alone, parsing with resolving, and
// parsing with relativising. The texts and the base are built first, and the allocation count is
// read after that, so setup stays out of both figures. Each pass constructs a new CURI for every
// text, so parsing is part of all three results.
constexpr int kCount = 100000;

// Heap allocations per URI as the counter "allocs/URI".
void reportAllocationsPerURI(benchmark::State& state, long before) {
    // Needs the count taken just before the timed loop, and must be called after it, when
    // iterations() holds the number of completed passes.
    state.counters["allocs/URI"] = static_cast<double>(bench::allocationCount() - before) /
                                   static_cast<double>(state.iterations() * kCount);
}

std::vector<vanto::String> makeTexts() {
    const char* const patterns[] = {
        "file:///home/user/Music/Album%20%d/track%d.flac",
        "file:///home/user/\xC3\xA9t\xC3\xA9/%d/\xE6\x97\xA5\xE6\x9C\xAC-%d.mp3",
        "http://user@host.example:8080/a/b/../c/%d/d;p?q=%d&x=y#frag",
        "../shared/%d/./image-%d.png",
        "sub/dir%d/file%d.txt?v=1",
    };
    std::vector<vanto::String> texts;
    texts.reserve(kCount);
    char buffer[256];
    for (int i = 0; i < kCount; ++i) {
        // The index cycles through the five patterns, so the 5 must follow the array's length. For
        // i = 98 it picks pattern 3 with the values 1 and 98: "../shared/1/./image-98.png".
        std::snprintf(buffer, sizeof buffer, patterns[i % 5], i % 97, i);
        texts.push_back(vanto::String::fromUTF8Bytes(buffer));
    }
    return texts;
}

void BM_ParseAndResolve(benchmark::State& state) {
    const std::vector<vanto::String> texts = makeTexts();
    const vanto::CURI base(vanto::String("file:///home/user/library/index.xml"));
    const long before = bench::allocationCount();
    for (auto _ : state) {
        for (const vanto::String& text : texts) {
            // A new object for each text, so that resolving starts from the freshly parsed form in
            // every pass.
            vanto::CURI uri(text);
            uri.resolve(base);
            benchmark::DoNotOptimize(uri.getPort());
        }
    }
    reportAllocationsPerURI(state, before);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ParseAndResolve)->Unit(benchmark::kMillisecond);

// Uses the same texts as BM_ParseAndResolve, so the difference between the two is roughly the cost
// of resolving.
void BM_Parse(benchmark::State& state) {
    const std::vector<vanto::String> texts = makeTexts();
    const long before = bench::allocationCount();
    for (auto _ : state) {
        for (const vanto::String& text : texts) {
            const vanto::CURI uri(text);
            benchmark::DoNotOptimize(uri.getPort());
        }
    }
    reportAllocationsPerURI(state, before);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_Relativize(benchmark::State& state) {
    std::vector<vanto::String> texts;
    texts.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        texts.push_back(vanto::String::fromUTF8Bytes("file:///home/user/Music/a" +
                                                     std::to_string(i % 97) + "/track" +
                                                     std::to_string(i) + ".flac"));
    }
    const vanto::CURI base(vanto::String("file:///home/user/Music/b/"));
    const long before = bench::allocationCount();
    for (auto _ : state) {
        for (const vanto::String& text : texts) {
            vanto::CURI uri(text);
            uri.relativize(base);
            benchmark::DoNotOptimize(uri.getPort());
        }
    }
    reportAllocationsPerURI(state, before);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Relativize)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
