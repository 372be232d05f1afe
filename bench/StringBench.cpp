// Searching and comparing 1 MiB texts: string objects (UTF-16 and UTF-8) beside the same work
// on std::u16string and std::string, with the heap allocations made per iteration (expected 0
// for the string objects).
#include <benchmark/benchmark.h>

// The counting operator new and delete at the end pair malloc with free; once they are inlined
// the compiler sees free called on memory from operator new and would warn.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "vanto/core/CString.h"
#include "vanto/core/Ptr.h"

namespace {

// Raised by the operator new at the end of the file, for the whole program. It is atomic because
// any thread may allocate, and constant-initialised, so allocations made before main() are counted
// correctly too.
std::atomic<long> gAllocations{0};

// before is the counter's value just ahead of the loop. The difference is divided by the
// iterations, so a single stray allocation over 1000 iterations shows as 0.001, not as 1.
void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
    // Counts one byte per character whatever the encoding. The UTF-16 texts take 2 MiB in memory,
    // so their rate reads as characters per second and compares directly with the narrow ones.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}

constexpr std::size_t kLength = 1 << 20;

// 1 Mi characters of lower-case words; the needle occurs only at the very end.
std::string makeText() {
    std::string text;
    text.reserve(kLength);
    // A fixed seed gives the same text in every run. The multiplication wraps modulo 2^32, which
    // is well defined for an unsigned type.
    std::uint32_t seed = 12345;
    // Leaves room for the 7 characters of " needle", so the finished text is exactly kLength long.
    while (text.size() < kLength - 7) {
        seed = seed * 1103515245 + 12345;
        const char c = static_cast<char>('a' + (seed >> 16) % 26);
        // About one character in seven becomes a space; the letter and the space decision use
        // different bits of the seed.
        text.push_back((seed >> 8) % 7 == 0 ? ' ' : c);
    }
    text.resize(kLength - 7);
    return text + " needle";
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Each char becomes one UTF-16 unit, which is correct only for ASCII, and makeText() and upper()
// yield nothing else.
std::u16string widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The members are initialised in the order they are declared, and the later ones read the earlier
// ones, so narrow has to stay first and the string objects last. The "Again" members hold equal
// text in separate objects, so a comparison never gets the same object twice.
struct Texts {
    std::string narrow = makeText();
    std::string narrowUpper = upper(narrow);
    std::u16string wide = widen(narrow);
    std::u16string wideUpper = widen(narrowUpper);
    vanto::P<vanto::IString> utf16 = vanto::newObject<vanto::CWCharString>(wide.c_str());
    vanto::P<vanto::IString> utf16Again = vanto::newObject<vanto::CWCharString>(wide.c_str());
    vanto::P<vanto::IString> utf16Upper = vanto::newObject<vanto::CWCharString>(wideUpper.c_str());
    vanto::P<vanto::IString> utf8 = vanto::newObject<vanto::CUTF8String>(narrow.c_str());
    vanto::P<vanto::IString> utf8Again = vanto::newObject<vanto::CUTF8String>(narrow.c_str());
    vanto::P<vanto::IString> utf8Upper = vanto::newObject<vanto::CUTF8String>(narrowUpper.c_str());
};

// Built once, on the first call. Each benchmark calls this before it reads the allocation counter,
// so building the texts is not charged to the measured loop.
const Texts& texts() {
    static const Texts instance;
    return instance;
}

template <class Char>
Char asciiLower(Char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c - 'A' + 'a') : c;
}

// The comparison folding only where the characters differ, as the string objects do.
template <class Text>
int compareIgnoringAsciiCase(const Text& a, const Text& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Equal characters skip the folding. 'a' against 'A' is folded and found equal, while 'b'
        // against 'A' is decided as 'b' over 'a' and returns 1.
        if (a[i] != b[i]) {
            const auto x = asciiLower(a[i]);
            const auto y = asciiLower(b[i]);
            if (x != y) {
                return x < y ? -1 : 1;
            }
        }
    }
    // With no difference in the common length, the shorter text sorts first, and equal lengths
    // give 0.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// find: the needle is at the end, so the whole text is scanned.

void BM_Find_StringUTF16(benchmark::State& state) {
    const Texts& t = texts();
    // Read after texts() and right before the loop; moved any earlier, it would count the setup as
    // well.
    const long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.utf16->find(u"needle", 0));
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_Find_StringUTF16);

void BM_Find_StringUTF8(benchmark::State& state) {
    const Texts& t = texts();
    const long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.utf8->find("needle", 0));
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_Find_StringUTF8);

void BM_Find_StdU16String(benchmark::State& state) {
    const Texts& t = texts();
    const long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.wide.find(u"needle"));
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_Find_StdU16String);

void BM_Find_StdString(benchmark::State& state) {
    const Texts& t = texts();
    const long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.narrow.find("needle"));
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_Find_StdString);

// compare: two equal texts, so every character is compared.

void BM_Compare_StringUTF16(benchmark::State& state) {
    const Texts& t = texts();
    const long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.utf16->compare(*t.utf16Again, 0, -1));
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_Compare_StringUTF16);

void BM_Compare_StringUTF8(benchmark::State& state) {
    const Texts& t = texts();
    const long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.utf8->compare(*t.utf8Again, 0, -1));
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_Compare_StringUTF8);

void BM_Compare_StdU16String(benchmark::State& state) {
    const Texts& t = texts();
    // A copy in a buffer of its own, so two separate memory ranges are compared. It is made before
    // the counter is read and does not show up in allocs/iter.
    const std::u16string copy = t.wide;
    const long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.wide.compare(copy));
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_Compare_StdU16String);

void BM_Compare_StdString(benchmark::State& state) {
    const Texts& t = texts();
    const std::string copy = t.narrow;
    const long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.narrow.compare(copy));
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_Compare_StdString);

// compareIgnoreCase: lower against upper case, so every character is folded.

void BM_CompareIgnoreCase_StringUTF16(benchmark::State& state) {
    const Texts& t = texts();
    const long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.utf16->compareIgnoreCase(*t.utf16Upper, 0, -1));
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_CompareIgnoreCase_StringUTF16);

void BM_CompareIgnoreCase_StringUTF8(benchmark::State& state) {
    const Texts& t = texts();
    const long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.utf8->compareIgnoreCase(*t.utf8Upper, 0, -1));
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_CompareIgnoreCase_StringUTF8);

void BM_CompareIgnoreCase_StdU16StringAsciiFolding(benchmark::State& state) {
    const Texts& t = texts();
    const long before = gAllocations.load();
    for (auto _ : state) {
        // The two texts differ only in case, so the result is 0 and the loop runs to the end. The
        // spaces are the same in both and pass without folding.
        benchmark::DoNotOptimize(compareIgnoringAsciiCase(t.wide, t.wideUpper));
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_CompareIgnoreCase_StdU16StringAsciiFolding);

void BM_CompareIgnoreCase_StdStringAsciiFolding(benchmark::State& state) {
    const Texts& t = texts();
    const long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(compareIgnoringAsciiCase(t.narrow, t.narrowUpper));
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_CompareIgnoreCase_StdStringAsciiFolding);

}  // namespace

// Counted replacements of the global allocation functions.
void* operator new(std::size_t size) {
    // Counts every request, including those of the libraries and the benchmark framework. The
    // standard array and nothrow forms call this function by default and are counted too;
    // over-aligned requests use another overload and are not.
    ++gAllocations;
    // operator new must return a non-null pointer even for size 0, whereas malloc(0) may return
    // null, so one byte is requested instead.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
// Has to use free because the memory comes from malloc above; a null pointer is fine, as free
// ignores it.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may choose this form when it knows the size, so it must release memory the same
// way; free does not need the size.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

BENCHMARK_MAIN();
