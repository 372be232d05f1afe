// XML: loading and saving a generated 10 MiB document (a media library: elements with
// attributes, texts with references and non-ASCII characters, mixed content, comments and
// CDATA) through the framework's document, beside TinyXML's own parse of the same text (the
// floor of any load built on it), the framework's well-formedness check alone, and xmllint
// (libxml2) reading the same file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <unistd.h>

#include <tinyxml.h>

#include "AllocationCounter.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/XmlDocument.h"

#if __has_include("vanto/data/XmlSyntaxCheck.h")
#include "vanto/data/XmlSyntaxCheck.h"
// Defined only when the header is found, so the file also builds without the checker;
// BM_SyntaxCheckAlone and its registration then drop out together.
#define TW_HAS_XML_SYNTAX_CHECK 1
#endif

namespace {

// A lower bound: makeDocument() tests it only between tracks, so the text ends somewhat past it.
constexpr std::size_t kTargetBytes = 10 * 1024 * 1024;

// The fixed seed gives each run of one build the same text. Several random() calls share an
// expression and C++ leaves their order open, so another compiler may produce a different text.
std::string makeDocument() {
    std::mt19937_64 random(42);
    // Eight entries, to match the random() % 8 that picks them. They go into the text as they are,
    // so the ampersand is already a reference. The literal with \x9F is split because the hex
    // escape would take the following e as a further digit.
    const char* const words[] = {"Album",
                                 "Track",
                                 "Live",
                                 "Remaster",
                                 "\xC3\x89t\xC3\xA9",
                                 "Stra\xC3\x9F"
                                 "e",
                                 "\xE6\x97\xA5\xE6\x9C\xAC",
                                 "Mix &amp; Match"};
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- media library -->\n"
        "<library version=\"3\" name='Main &quot;music&quot;'>\n";
    for (std::int64_t id = 0; text.size() < kTargetBytes; ++id) {
        text += "\t<track id=\"" + std::to_string(id) + "\" size=\"" +
                std::to_string(random() % 100000000) + "\" favourite=\"" +
                (random() % 3 == 0 ? "true" : "false") + "\">\n";
        text += "\t\t<title>" + std::string(words[random() % 8]) + " " + words[random() % 8] +
                " #" + std::to_string(id) + "</title>\n";
        text += "\t\t<path>C:\\Music\\" + std::to_string(id % 97) + "\\track" + std::to_string(id) +
                ".flac</path>\n";
        text += "\t\t<duration unit=\"ms\">" + std::to_string(random() % 600000) + "</duration>\n";
        // Track 4 gets only these notes; track 16 also gets the comment and the CDATA section,
        // whose raw less-than sign and ampersands would not be well-formed in plain text.
        if (id % 4 == 0) {
            text += "\t\t<notes>Recorded <b>live</b> in " + std::string(words[random() % 8]) +
                    " &#x263A; <i>" + words[random() % 8] + "</i>.</notes>\n";
        }
        if (id % 16 == 0) {
            text += "\t\t<!-- imported " + std::to_string(id) + " -->\n";
            text += "\t\t<script><![CDATA[if (a < b && c > d) { play(); }]]></script>\n";
        }
        text += "\t</track>\n";
    }
    text += "</library>\n";
    return text;
}

const std::string& corpus() {
    static const std::string text = makeDocument();
    return text;
}

// Each call gives a new stream, so a load starts at the first byte. The length is passed as 32
// bits, so the text must stay below 2 GiB.
vanto::P<vanto::IInStream> streamOfCorpus() {
    const std::string& text = corpus();
    return vanto::newObject<vanto::CMemoryIOStream>(
        vanto::newObject<vanto::CMemoryBlock>(static_cast<std::int32_t>(text.size()), text.data()));
}

void BM_Load(benchmark::State& state) {
    const long before = bench::allocationCount();
    for (auto _ : state) {
        // Lives for one iteration, so its release counts in the time, as does making the stream.
        const vanto::P<vanto::CXmlDocument> document = vanto::newXmlDocument();
        document->load(streamOfCorpus());
        benchmark::DoNotOptimize(document->getRoot());
    }
    bench::reportAllocations(state, before);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus().size()));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_TinyXmlParseAlone(benchmark::State& state) {
    for (auto _ : state) {
        // A static setting of TinyXML, not one of the document; switched off, it keeps runs of
        // white space in texts instead of reducing them to one space.
        TiXmlBase::SetCondenseWhiteSpace(false);
        TiXmlDocument parsed;
        parsed.Parse(corpus().c_str(), nullptr, TIXML_ENCODING_UTF8);
        benchmark::DoNotOptimize(parsed.RootElement());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus().size()));
}
BENCHMARK(BM_TinyXmlParseAlone)->Unit(benchmark::kMillisecond);

#ifdef TW_HAS_XML_SYNTAX_CHECK
void BM_SyntaxCheckAlone(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<vanto::CXmlSyntaxCheck::Span> outsideRoot;
        benchmark::DoNotOptimize(vanto::CXmlSyntaxCheck::check(corpus(), outsideRoot));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus().size()));
}
BENCHMARK(BM_SyntaxCheckAlone)->Unit(benchmark::kMillisecond);
#endif

void BM_Save(benchmark::State& state) {
    const vanto::P<vanto::CXmlDocument> document = vanto::newXmlDocument();
    // Loaded before the loop, so only saving is timed; each iteration writes to a new stream,
    // whose growth counts.
    document->load(streamOfCorpus());
    for (auto _ : state) {
        const vanto::P<vanto::CMemoryIOStream> target = vanto::newObject<vanto::CMemoryIOStream>();
        document->save(target);
        benchmark::DoNotOptimize(target->getSize());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus().size()));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// xmllint reading the same text from a file, the start of its process included.
void BM_XmllintNoout(benchmark::State& state) {
    if (std::system("command -v xmllint > /dev/null 2>&1") != 0) {
        state.SkipWithError("xmllint is not installed");
        return;
    }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("xml-bench-" + std::to_string(getpid()) + ".xml");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // xmllint opens it.
    std::ofstream(file, std::ios::binary) << corpus();
    const std::string command = "xmllint --noout '" + file.string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("xmllint refused the document");
            // Leaves only the loop, so the file is still removed below.
            break;
        }
    }
    std::filesystem::remove(file);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus().size()));
}
// xmllint works in a child process, whose CPU time is not this thread's, so wall-clock time has to
// drive the iterations and the rate.
BENCHMARK(BM_XmllintNoout)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
