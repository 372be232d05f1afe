// The cell view's row panel over 10^3 and 10^5 rows of the tests' content: a full measure (a
// relayout of the view, which walks every row for the column sized to its content) and a paint
// of one screen of rows in the middle of the content onto an 800 × 600 off-screen surface. A
// paint should cost the visible rows only: the 10^5-row paint stays within 1.2 times the
// 10^3-row one. Figures are the median of several runs in milliseconds.
#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "vanto/gui/CellView.h"
#include "vanto/gui/tests/TestCellContent.h"
#include "vanto/gui/win32/DIBDraw.h"

namespace {

using vanto::CPoint;
using vanto::CRect;
using vanto::newObject;
using vanto::P;
using vanto::gui::CCellView;
using vanto::gui::test::CTestCellContent;
using vanto::gui::test::CTestTextColumn;

constexpr std::int32_t kWidth = 800;
constexpr std::int32_t kHeight = 600;

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct SResult {
    double measure = 0;
    double paint = 0;
    std::size_t cellsDrawn = 0;
};

SResult run(std::int32_t rows) {
    const P<CCellView> view = newObject<CCellView>(nullptr, true, 0, nullptr);
    const auto name = newObject<CTestTextColumn>(0);
    name->setSizeToContent(true);
    const auto number = newObject<CTestTextColumn>(1);
    number->setWidth(120);
    name->recordDrawing = true;
    view->addColumn(name.get());
    view->addColumn(number.get());
    const auto content = newObject<CTestCellContent>(2);
    content->addFlatRows(rows);
    view->setContent(content.get());
    view->setRect(CRect{0, 0, kWidth, kHeight});
    view->relayout();
    const std::int32_t top = view->getContentPanel()->getContentHeight() / 2;
    view->getScrollPanel()->setScrollPosition(CPoint{0, top});

    SResult result;
    result.measure = medianMs(rows > 10000 ? 9 : 31, [&] { view->relayout(); });
    const P<vanto::gui::win32::CDIBDraw> surface = vanto::gui::win32::newDIBDraw({kWidth, kHeight});
    surface->translateOrigin(CPoint{0, -top});
    surface->pushClipRect(CRect{0, top, kWidth, kHeight});
    const P<vanto::gui::CCellViewContentPanel> panel = view->getContentPanel();
    result.paint = medianMs(201, [&] {
        name->drawn.clear();
        panel->paint(*panel, *surface);
    });
    result.cellsDrawn = name->drawn.size();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    // The surfaces take their default font from the GUI toolkit, which needs the display.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wx could not start: run under xvfb-run.\n");
        return 1;
    }
    std::setlocale(LC_NUMERIC, "C");
    const SResult small = run(1000);
    const SResult large = run(100000);
    std::printf("cell view, %d x %d, median ms\n", kWidth, kHeight);
    std::printf("%-8s %12s %12s %12s\n", "rows", "full measure", "paint", "rows painted");
    std::printf("%-8d %12.3f %12.3f %12zu\n", 1000, small.measure, small.paint, small.cellsDrawn);
    std::printf("%-8d %12.3f %12.3f %12zu\n", 100000, large.measure, large.paint, large.cellsDrawn);
    const double ratio = large.paint / small.paint;
    std::printf("paint 10^5 / 10^3: %.3f (goal: at most 1.2) %s\n", ratio,
                ratio <= 1.2 ? "met" : "NOT met");
    wxEntryCleanup();
    return 0;
}
