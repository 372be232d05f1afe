// Regular expressions: 100000 generated file paths checked against a set of exclusion
// patterns (as the folder-synchronisation filters use them), in UTF-16 and UTF-8, beside
// `grep -P` over the same lines. Each benchmark reports how many lines matched, so that the
// counts can be compared.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "vanto/core/String.h"
#include "vanto/data/PcreRegEx.h"

namespace {

// Counts how many generated paths are caught by a fixed list of exclusion patterns, in three ways:
// pattern by pattern until one hits, with one joined alternation, and by grep in a child process.
// The same list of paths feeds each benchmark, and a path adds at most one to the count however
// many patterns it fits, which is what makes the "matched" counters comparable. Patterns are
// compiled and subjects converted or written to disk before the timed loops.
constexpr int kPaths = 100000;

const char* const kExclusions[] = {
    R"((^|/)\.git/)",         R"((^|/)node_modules/)",
    R"(\.(tmp|bak|swp)$)",    R"(~$)",
    R"((^|/)Thumbs\.db$)",    R"((^|/)\.DS_Store$)",
    R"(/build-[0-9]+/)",      R"(\.o$)",
    R"((?i)/cache/.*\.dat$)", R"(^/proc/)",
};

// The list is built on the first call and kept for the life of the process; later calls return a
// reference to the same strings.
const std::vector<std::string>& paths() {
    static const std::vector<std::string> all = [] {
        // "Cache" has a capital so that only the (?i) pattern can catch it:
        // /home/user/Cache/data.dat is excluded, /home/user/docs/data.dat is not. The byte escapes
        // are UTF-8 for non-ASCII names, whose UTF-8 and UTF-16 lengths differ.
        const char* const folders[] = {
            "src",      "docs",  ".git",         "node_modules",
            "build-12", "Cache", "M\xC3\xBCsik", "\xE6\x97\xA5\xE6\x9C\xAC",
            "lib",      "assets"};
        // One literal is split in two after \x9F because a hex escape takes in every hex digit
        // that follows, and the next letter is an e.
        const char* const names[] = {"main.cpp",
                                     "notes.txt~",
                                     "image.png",
                                     "Thumbs.db",
                                     "data.dat",
                                     "old.bak",
                                     "util.o",
                                     "Stra\xC3\x9F"
                                     "e.mp3",
                                     "README",
                                     ".DS_Store"};
        // The seed is fixed and the numbers are reduced with %, not with a standard distribution,
        // whose results may differ between libraries; the paths are therefore the same on each
        // run.
        std::mt19937 random(42);
        std::vector<std::string> out;
        out.reserve(kPaths);
        for (int i = 0; i < kPaths; ++i) {
            std::string path = "/home/user";
            // One to five folders: a remainder of 1 gives depth 2, for example
            // /home/user/src/docs/README.
            const int depth = 1 + static_cast<int>(random() % 5);
            for (int d = 0; d < depth; ++d) {
                path += "/";
                path += folders[random() % std::size(folders)];
            }
            path += "/";
            path += names[random() % std::size(names)];
            out.push_back(std::move(path));
        }
        return out;
    }();
    return all;
}

std::vector<std::unique_ptr<regex::pcre::CRegEx>> compileAll() {
    std::vector<std::unique_ptr<regex::pcre::CRegEx>> out;
    for (const char* pattern : kExclusions) {
        // The vector holds pointers, so the expressions stay where they are when it grows.
        out.push_back(std::make_unique<regex::pcre::CRegEx>());
        out.back()->compile(std::string(pattern), 0);
    }
    return out;
}

// Each pattern gets a group of its own, giving (?:first)|(?:second) and so on. The group keeps an
// inner alternation apart from its neighbours and ends the reach of (?i), which would otherwise
// make the patterns after it ignore case too. No pattern may contain a single quote, because the
// result is also put between single quotes in a shell command.
std::string combinedPattern() {
    std::string combined;
    for (const char* pattern : kExclusions) {
        combined += combined.empty() ? "(?:" : "|(?:";
        combined += pattern;
        combined += ")";
    }
    return combined;
}

template <class Subject>
void matchAgainstSet(benchmark::State& state, const std::vector<Subject>& subjects) {
    auto set = compileAll();
    std::int64_t matched = 0;
    for (auto _ : state) {
        // Starting again from zero makes the counter report one pass over the paths, whatever the
        // number of iterations.
        matched = 0;
        for (const Subject& subject : subjects) {
            for (auto& re : set) {
                if (re->match(subject)) {
                    ++matched;
                    // The first hit settles a path, so the order of the patterns affects the time
                    // but not the count. A path that none catches is tried against all ten.
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(matched);
    }
    state.counters["matched"] = static_cast<double>(matched);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(subjects.size()));
}

void BM_ExclusionSetUTF8(benchmark::State& state) {
    matchAgainstSet(state, paths());
}
BENCHMARK(BM_ExclusionSetUTF8)->Unit(benchmark::kMillisecond);

void BM_ExclusionSetUTF16(benchmark::State& state) {
    std::vector<std::u16string> wide;
    for (const std::string& path : paths()) {
        // Converted ahead of the loop, so that only matching is timed.
        wide.push_back(vanto::String::fromUTF8Bytes(path).toStdU16String());
    }
    matchAgainstSet(state, wide);
}
BENCHMARK(BM_ExclusionSetUTF16)->Unit(benchmark::kMillisecond);

// One alternation of every pattern, the form grep -P is given below.
void BM_CombinedPatternUTF8(benchmark::State& state) {
    regex::pcre::CRegEx re;
    re.compile(combinedPattern(), 0);
    std::int64_t matched = 0;
    for (auto _ : state) {
        matched = 0;
        for (const std::string& path : paths()) {
            matched += re.match(path) ? 1 : 0;
        }
        benchmark::DoNotOptimize(matched);
    }
    state.counters["matched"] = static_cast<double>(matched);
    state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_CombinedPatternUTF8)->Unit(benchmark::kMillisecond);

// grep -P -c over the same lines in a file (the time includes starting grep).
void BM_GrepP(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "vanto_regex_bench_paths.txt";
    {
        // The inner block closes the stream, and so flushes it, before grep reads the file.
        std::ofstream out(file, std::ios::binary);
        for (const std::string& path : paths()) {
            out << path << '\n';
        }
    }
    // The UTF-8 locale makes grep read the lines as characters, not single bytes.
    const std::string command =
        "LC_ALL=C.UTF-8 grep -P -c '" + combinedPattern() + "' '" + file.string() + "'";
    long matched = -1;
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("grep could not be started");
            break;
        }
        if (std::fscanf(pipe, "%ld", &matched) != 1) {
            matched = -1;
        }
        // pclose comes first in the condition so that the child is waited for even when no number
        // was read. Its exit status is not examined further: grep ends with 1 when no line
        // matches, and a count of 0 is still valid.
        if (pclose(pipe) == -1 || matched < 0) {
            state.SkipWithError("grep -P gave no count");
            break;
        }
    }
    std::filesystem::remove(file);
    state.counters["matched"] = static_cast<double>(matched);
    state.SetItemsProcessed(state.iterations() * kPaths);
}
// The work is done in a child process, which this process's CPU time would leave out, so wall time
// is used.
BENCHMARK(BM_GrepP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
