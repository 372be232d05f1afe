// Saving and loading a graphic document of 100,000 elements (lines, circles, rectangles,
// points and dimensions with tags, groups and extension data) beside Python's ElementTree and
// lxml on the same file. Ours: the document saved to a file and the file loaded into a new
// document, one element at a time through the suite's own XML writer and reader (each
// element's node built and dropped in turn); the peers: the same file parsed into their
// element tree and that tree written to a file. Wall times, best of several runs taken in
// turns, each side in its own process run once per turn.

#include <wx/app.h>
#include <wx/init.h>
#include <wx/stream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "graphics/Base64Resources.h"
#include "graphics/GraphicCircle.h"
#include "graphics/GraphicDimension.h"
#include "graphics/GraphicDocument.h"
#include "graphics/GraphicLine.h"
#include "graphics/GraphicPoint.h"
#include "graphics/GraphicRectangle.h"
#include "vanto/data/tests/PythonRunner.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kElements = 100000;
constexpr int kRuns = 5;

vanto::P<graphics::CGraphicDocument> benchDocument() {
    using namespace graphics;
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    const CGraphicUpdateBracket bracket(*document);
    const wxPen pen(wxColour(20, 40, 60), 2, wxPENSTYLE_SOLID);
    const wxBrush brush(wxColour(200, 180, 160), wxBRUSHSTYLE_SOLID);
    for (int i = 0; i < kElements; ++i) {
        const double x = (i % 400) * 2.5;
        const double y = (i / 400) * 1.25;
        vanto::P<CGraphicElement> element;
        switch (i % 5) {
            case 0:
                element = vanto::newObject<CGraphicLine>(CRealPoint(x, y),
                                                         CRealPoint(x + 10, y + 3), pen, 0.35);
                break;
            case 1:
                element = vanto::newObject<CGraphicCircle>(CRealPoint(x, y), 4.5, pen, brush, 0.2);
                break;
            case 2:
                element =
                    vanto::newObject<CGraphicRectangle>(CRealRect(x, y, 7.5, 3.25), pen, brush);
                element->setRotation(i % 360);
                break;
            case 3:
                element = vanto::newObject<CGraphicPoint>(CRealPoint(x, y));
                break;
            default: {
                const vanto::P<CGraphicDimension> dimension = CGraphicDimension::create();
                dimension->setPoints({x, y}, {x + 20, y});
                dimension->setPen(pen);
                element = dimension;
            }
        }
        if (i % 3 == 0) {
            element->addTag(wxString::Format("row%d", i / 400));
            element->addTag("guide");
        }
        if (i % 4 == 0) {
            element->addGroup(1 + i % 17);
        }
        if (i % 7 == 0) {
            element->setName(wxString::Format("element %d", i));
        }
        document->addElement(element);
    }
    document->setContentBox(0, 0, 1000, 320);
    for (int k = 0; k < 50; ++k) {
        document->getXDatas()->setInt(wxString::Format("count%d", k), k * 7);
        document->getXDatas()->setString(wxString::Format("title%d", k),
                                         wxString::Format("Page %d", k));
        document->getXDatas()->setRect(wxString::Format("margin%d", k), CRealRect(1 + k, 2, 3, 4));
    }
    return document;
}

void saveDocument(graphics::CGraphicDocument& document, const fs::path& file) {
    const auto store = vanto::newObject<graphics::CBase64Resources>();
    wxFileOutputStream output(file.string());
    if (!output.IsOk() || !document.saveXml(output, "project", *store) || !output.Close()) {
        std::fprintf(stderr, "could not save %s\n", file.c_str());
        std::exit(1);
    }
}

vanto::P<graphics::CGraphicDocument> loadDocument(const fs::path& file) {
    wxFileInputStream input(file.string());
    wxString error;
    const auto store = vanto::newObject<graphics::CBase64Resources>();
    const vanto::P<graphics::CGraphicDocument> document = graphics::CGraphicDocument::create();
    if (!input.IsOk() || !document->loadXml(input, *store, error)) {
        std::fprintf(stderr, "could not load %s: %s\n", file.c_str(), error.utf8_str().data());
        std::exit(1);
    }
    return document;
}

double seconds(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One run of a peer: load (parse the file) and save (write the parsed tree), each timed inside
// the interpreter so that its start does not count. Prints "load save" in seconds.
const char* const kPeerScript = R"PY(
import sys, time
kind, source, target = sys.argv[1], sys.argv[2], sys.argv[3]
if kind == 'lxml':
    from lxml import etree as ET
else:
    import xml.etree.ElementTree as ET
start = time.perf_counter()
tree = ET.parse(source)
loaded = time.perf_counter()
tree.write(target, encoding='utf-8', xml_declaration=True)
saved = time.perf_counter()
count = sum(1 for c in tree.getroot() if c.get('unique') is not None)
print('%.6f %.6f %d' % (loaded - start, saved - loaded, count))
)PY";

struct SPeerTimes {
    double load = 1e9;
    double save = 1e9;
    bool ok = false;
};

void runPeer(const std::string& kind, const fs::path& source, const fs::path& target,
             SPeerTimes& times) {
    const auto result = vanto::testing::runPythonWith(vanto::testing::systemPython(), kPeerScript,
                                                      {kind, source.string(), target.string()});
    double load = 0;
    double save = 0;
    int count = 0;
    if (result.exitCode != 0 ||
        std::sscanf(result.output.c_str(), "%lf %lf %d", &load, &save, &count) != 3 ||
        count != kElements) {
        std::printf("%s did not run: %s\n", kind.c_str(), result.output.c_str());
        return;
    }
    times.ok = true;
    times.load = std::min(times.load, load);
    times.save = std::min(times.save, save);
}

// One line: our time and each peer's with the ratio.
void printBenchRow(const char* what, double ours, const SPeerTimes& etree, const SPeerTimes& lxml,
                   double SPeerTimes::*field) {
    std::printf("%-5s ours %7.1f ms", what, ours * 1e3);
    for (const auto& [name, peer] : {std::pair{"ElementTree", &etree}, std::pair{"lxml", &lxml}}) {
        if (peer->ok) {
            std::printf("   %s %7.1f ms (ours/%s %.2f)", name, peer->*field * 1e3, name,
                        ours / (peer->*field));
        }
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Pens and brushes need the toolkit, which needs the display.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wx could not start: run under xvfb-run.\n");
        return 1;
    }
    const fs::path folder =
        fs::temp_directory_path() / ("graphic-document-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "document.xml";

    const vanto::P<graphics::CGraphicDocument> document = benchDocument();
    double ourSave = 1e9;
    double ourLoad = 1e9;
    SPeerTimes etree;
    SPeerTimes lxml;
    std::int32_t loadedCount = 0;
    for (int i = 0; i < kRuns; ++i) {
        ourSave = std::min(ourSave, seconds([&] { saveDocument(*document, file); }));
        // The loaded document is dropped after its time is taken, as the peers' trees are.
        vanto::P<graphics::CGraphicDocument> loaded;
        ourLoad = std::min(ourLoad, seconds([&] { loaded = loadDocument(file); }));
        loadedCount = loaded->getCount();
        loaded = nullptr;
        runPeer("etree", file, folder / "etree.xml", etree);
        runPeer("lxml", file, folder / "lxml.xml", lxml);
    }
    if (loadedCount != kElements) {
        std::fprintf(stderr, "mismatch: %d elements read back\n", loadedCount);
        return 1;
    }
    const double megabytes = double(fs::file_size(file)) / double(1 << 20);
    std::printf(
        "graphic document of %d elements, %.1f MiB of XML, best of %d "
        "(ours/peer < 1: ours is faster)\n",
        kElements, megabytes, kRuns);
    printBenchRow("save", ourSave, etree, lxml, &SPeerTimes::save);
    printBenchRow("load", ourLoad, etree, lxml, &SPeerTimes::load);
    fs::remove_all(folder);
    wxEntryCleanup();
    return 0;
}
