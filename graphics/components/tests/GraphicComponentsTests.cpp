#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <string>
#include <vector>

#include "graphics/GraphicElement.h"
#include "graphics/GraphicTypes.h"
#include "graphics/components/GraphicBitmapTiling.h"
#include "graphics/components/GraphicFrameRendering.h"
#include "graphics/components/OperationStack.h"
#include "vanto/core/Exception.h"

namespace graphics::components {
namespace {

// Writes "do NAME" and "undo NAME" into a shared log; fails its execution when told to.
class CLoggingOperation : public COperation {
public:
    CLoggingOperation(const char* name, std::vector<std::string>& log, bool fails = false)
        : COperation(name), m_log(log), m_fails(fails) {}

    bool execute() override {
        m_log.push_back("do " + getName().ToStdString());
        return !m_fails;
    }
    void undo() override { m_log.push_back("undo " + getName().ToStdString()); }

private:
    std::vector<std::string>& m_log;
    bool m_fails;
};

TEST(OperationStackTest, ExecutesAsOneStepAndRollsBackOnFailure) {
    struct Case {
        const char* name;
        int failing;  // index of the failing step, -1 for none
        int count;
        bool result;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"all succeed", -1, 3, true, {"do a", "do b", "do c"}},
        {"third fails", 2, 3, false, {"do a", "do b", "do c", "undo b", "undo a"}},
        {"first fails", 0, 3, false, {"do a"}},
        {"empty", -1, 0, true, {}},
    };
    const char* const names[] = {"a", "b", "c"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        const auto stack = vanto::newObject<COperationStack>("theme");
        for (int i = 0; i < c.count; ++i) {
            stack->addOperation(vanto::newObject<CLoggingOperation>(names[i], log, i == c.failing));
        }
        EXPECT_EQ(stack->execute(), c.result);
        EXPECT_EQ(log, c.log);
    }

    std::vector<std::string> log;
    const auto stack = vanto::newObject<COperationStack>("theme");
    for (const char* name : names) {
        stack->addOperation(vanto::newObject<CLoggingOperation>(name, log));
    }
    stack->undo();
    EXPECT_EQ(log, (std::vector<std::string>{"undo c", "undo b", "undo a"}));
    EXPECT_TRUE(stack->isComposite());
    EXPECT_FALSE(stack->merge(stack.get()));
}

// A step that takes in a previous step of the same name.
class CMergingOperation : public CLoggingOperation {
public:
    using CLoggingOperation::CLoggingOperation;
    bool merge(COperation* previous) override { return previous->getName() == getName(); }
};

TEST(OperationStackTest, HistoryAsksTheNewStepToMerge) {
    std::vector<std::string> log;
    COperationHistory history;
    history.add(vanto::newObject<COperationStack>("stack"));
    const auto move1 = vanto::newObject<CMergingOperation>("move", log);
    const auto move2 = vanto::newObject<CMergingOperation>("move", log);
    history.add(move1);
    history.add(move2);
    history.add(vanto::newObject<COperationStack>("move"));  // a stack never merges
    ASSERT_EQ(history.getCount(), 3u);
    EXPECT_EQ(history.getOperation(1).get(), move2.get());
}

// An element of horizontal bands, bandHeight units each, coloured by their index; it counts
// how often it is drawn.
class CBandElement : public CGraphicElement {
public:
    static constexpr double kBandHeight = 50.0;

    explicit CBandElement(const CRealRect& box, int colourOffset = 0)
        : m_colourOffset(colourOffset) {
        setSizeRaw(box.getSize());
        setTopLeft(box.x, box.y);
    }

    static wxColour colourOf(int band) {
        return wxColour(static_cast<unsigned char>(40 + band * 30 % 200),
                        static_cast<unsigned char>(250 - band * 20 % 200), 90);
    }

    void paint(CPaintContext& context) override {
        ++drawCount;
        const CRealRect source = context.toDocument(context.getVisibleArea());
        sources.push_back(source);
        wxDC& dc = context.getDC();
        dc.SetPen(*wxTRANSPARENT_PEN);
        const CRealRect box = getBoundingRect();
        for (int band = 0; band * kBandHeight < box.height; ++band) {
            const CRealRect part(box.x, box.y + band * kBandHeight, box.width, kBandHeight);
            if (part.intersects(source)) {
                dc.SetBrush(wxBrush(colourOf(band + m_colourOffset)));
                dc.DrawRectangle(context.toPixels(part));
            }
        }
    }

    vanto::P<CGraphicElement> clone() const override {
        return vanto::newObject<CBandElement>(getBoundingRect(), m_colourOffset);
    }
    int getType() const override { return kGraphicTypeDummy; }
    wxString getCustomTypeName() const override { return wxS("bands"); }

    int drawCount = 0;
    std::vector<CRealRect> sources;

private:
    int m_colourOffset;
};

struct Pixel {
    int red;
    int green;
    int blue;
    int alpha;
};

Pixel pixelAt(const wxBitmap& bitmap, int x, int y) {
    const wxImage image = bitmap.ConvertToImage();
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y),
            image.HasAlpha() ? image.GetAlpha(x, y) : 255};
}

void expectColour(const Pixel& pixel, const wxColour& colour, const std::string& where) {
    EXPECT_EQ(pixel.red, colour.Red()) << where;
    EXPECT_EQ(pixel.green, colour.Green()) << where;
    EXPECT_EQ(pixel.blue, colour.Blue()) << where;
    EXPECT_EQ(pixel.alpha, 255) << where;
}

std::vector<double> tileTops(const CGraphicBitmapTiling& tiling) {
    std::vector<double> tops;
    for (std::size_t i = 0; i < tiling.getTileCount(); ++i) {
        tops.push_back(tiling.getTileRect(i).y);
    }
    return tops;
}

TEST(GraphicBitmapTilingTest, RendersTheTilesOfTheViewAndEvictsTheOldest) {
    const auto element = vanto::newObject<CBandElement>(CRealRect(0, 0, 100, 5000));
    CGraphicBitmapTiling tiling(element, wxSize(100, 100), 2, CRealPoint(100, 100));
    wxBitmap frame(100, 100, 32);
    wxMemoryDC dc(frame);
    struct Step {
        const char* name;
        CRealRect view;
        int renders;  // tiles rendered by this frame
        std::vector<double> cachedTops;
    };
    const Step steps[] = {
        {"inside one tile", {10, 10, 50, 50}, 1, {0}},
        {"moved within it", {20, 40, 60, 55}, 0, {0}},
        {"touching the next row only at its edge", {0, 0, 100, 100}, 0, {0}},
        {"across two rows", {0, 50, 100, 100}, 1, {0, 100}},
        {"down a row: the oldest goes", {0, 150, 100, 100}, 1, {100, 200}},
        {"further down", {0, 250, 100, 100}, 1, {200, 300}},
        {"back up: evicted tiles come again", {0, 120, 100, 60}, 1, {300, 100}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = element->drawCount;
        tiling.draw(dc, step.view);
        EXPECT_EQ(element->drawCount - before, step.renders);
        EXPECT_EQ(tileTops(tiling), step.cachedTops);
    }
    // Each tile was drawn for its own rectangle.
    EXPECT_TRUE(element->sources.front().equals(CRealRect(0, 0, 100, 100)));
    EXPECT_TRUE(element->sources.back().equals(CRealRect(0, 100, 100, 100)));
}

TEST(GraphicBitmapTilingTest, TheFortyFirstTileRaises) {
    const auto element = vanto::newObject<CBandElement>(CRealRect(0, 0, 100, 10000));
    CGraphicBitmapTiling tiling(element, wxSize(20, 20), 2, CRealPoint(100, 100));
    wxBitmap frame(20, 20, 32);
    wxMemoryDC dc(frame);
    tiling.draw(dc, CRealRect(0, 0, 100, 4000));  // rows 0 to 39
    EXPECT_EQ(element->drawCount, 40);
    EXPECT_EQ(tiling.getTileCount(), 2u);
    tiling.clear();
    try {
        tiling.draw(dc, CRealRect(0, 0, 100, 4050));
        ADD_FAILURE() << "41 tiles were accepted";
    } catch (const vanto::CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Cache size exceeded for CGraphicBitmapTiling");
    }
    EXPECT_EQ(element->drawCount, 80);
    EXPECT_EQ(tiling.getTileCount(), 40u);
}

TEST(GraphicBitmapTilingTest, FramesComposeTheScaledTilesAtTheViewOffset) {
    // Tiles of 100 units drawn at 200 pixels: a band of 50 units is 100 pixels high.
    const auto element = vanto::newObject<CBandElement>(CRealRect(0, 0, 100, 1000));
    CGraphicBitmapTiling tiling(element, wxSize(200, 200), 2, CRealPoint(100, 100));
    // The content scrolls from below the view to above it over 10 seconds; at 4 s the view's
    // top is 0 - 100 + (1000 + 100) × 0.4 = 340.
    const std::unique_ptr<wxBitmap> frame = renderScrolled(
        &tiling, 200, 200, 10.0, nullptr, CRealRect(0, 0, 100, 1000), CRealPoint(100, 100), 4.0);
    expectColour(pixelAt(*frame, 5, 5), CBandElement::colourOf(6), "band 6 at the top");
    expectColour(pixelAt(*frame, 150, 115), CBandElement::colourOf(7), "band 7 below 100 px");
    expectColour(pixelAt(*frame, 50, 199), CBandElement::colourOf(8), "band 8 at the bottom");
    EXPECT_EQ(tileTops(tiling), (std::vector<double>{300, 400}));

    // Before the content arrives the frame is the transparent background.
    const std::unique_ptr<wxBitmap> empty = renderScrolled(
        &tiling, 200, 200, 10.0, nullptr, CRealRect(0, 0, 100, 1000), CRealPoint(100, 100), 0.0);
    EXPECT_EQ(pixelAt(*empty, 100, 100).alpha, 0);
}

TEST(GraphicFrameRenderingTest, FadeAlpha) {
    struct Case {
        double t;
        double slot;
        int maximum;
        int alpha;
    };
    const Case cases[] = {
        {0.5, 10, 255, 190},                                       // 270 × sin(π/4)
        {5, 10, 255, 255},   {0, 10, 255, 0},  {1, 10, 255, 255},  // 270 capped
        {9.5, 10, 255, 190}, {10, 10, 255, 0}, {0.5, 10, 100, 100},
        {5, 10, 300, 255},   {5, 10, -4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fadeAlpha(c.t, c.slot, c.slot / 10, c.maximum), c.alpha)
            << "t " << c.t << " max " << c.maximum;
    }
}

TEST(GraphicFrameRenderingTest, PagesShareTheDurationAndFade) {
    EXPECT_EQ(renderPage({}, nullptr, "bt_image", 30, 40, 40, 1, 255), nullptr);

    // Three pages of 10 s over 30 s; each page is one band of its own colour.
    std::vector<vanto::P<CGraphicElement>> pages;
    for (int i = 0; i < 3; ++i) {
        pages.push_back(vanto::newObject<CBandElement>(CRealRect(0, 0, 50, 50), i * 3));
    }
    wxImage backdrop(40, 40);
    backdrop.SetRGB(wxRect(0, 0, 40, 40), 0, 0, 255);
    const wxBitmap background(backdrop);

    const std::unique_ptr<wxBitmap> middle =
        renderPage(pages, &background, "bt_image", 30, 40, 40, 15, 255);
    ASSERT_NE(middle, nullptr);
    expectColour(pixelAt(*middle, 20, 20), CBandElement::colourOf(3), "second page, full");

    // At 0.5 s into the third slot the page has alpha 190 over the blue background.
    const std::unique_ptr<wxBitmap> fading =
        renderPage(pages, &background, "bt_image", 30, 40, 40, 20.5, 255);
    const Pixel mixed = pixelAt(*fading, 20, 20);
    const wxColour page = CBandElement::colourOf(6);
    EXPECT_NEAR(mixed.red, page.Red() * 190 / 255, 2);
    EXPECT_NEAR(mixed.blue, page.Blue() * 190 / 255 + 255 * 65 / 255, 2);

    const std::unique_ptr<wxBitmap> clear =
        renderPage(pages, &background, kTransparentBackground, 30, 40, 40, 5, 128);
    const Pixel alone = pixelAt(*clear, 20, 20);
    EXPECT_EQ(alone.alpha, 128);
    EXPECT_NEAR(alone.red, CBandElement::colourOf(0).Red(), 2);

    EXPECT_EQ(renderPage(pages, &background, "bt_image", 30, 40, 40, 31, 255), nullptr);
}

TEST(GraphicFrameRenderingTest, LimitAlphaCapsEveryPixel) {
    wxImage image(2, 1);
    image.SetAlpha();
    image.SetAlpha(0, 0, 30);
    image.SetAlpha(1, 0, 250);
    const std::unique_ptr<wxBitmap> limited = limitAlpha(wxBitmap(image, 32), 100);
    EXPECT_EQ(pixelAt(*limited, 0, 0).alpha, 30);
    EXPECT_EQ(pixelAt(*limited, 1, 0).alpha, 100);
    const std::unique_ptr<wxBitmap> opaque = limitAlpha(wxBitmap(wxImage(1, 1)), 7);
    EXPECT_EQ(pixelAt(*opaque, 0, 0).alpha, 7);
}

}  // namespace
}  // namespace graphics::components
