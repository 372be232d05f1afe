#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingDraw.h"
#include "vanto/gui/TextTools.h"

namespace vanto::gui {
namespace {

using test::CFixedFont;
using test::CRecordingDraw;
using Lines = std::vector<std::string>;

// Font runs over a text: each run a start, a length and a font (null: the current font).
class CRuns : public CObject, public ITextAttributes {
public:
    struct Run {
        std::int32_t start;
        std::int32_t length;
        P<IFont> font;
    };

    explicit CRuns(std::vector<Run> runs) : m_runs(std::move(runs)) {}

    P<ITextAttributeIterator> createIterator() const override {
        return newObject<CIterator>(m_runs);
    }
    P<ITextAttributes> getRange(std::int32_t from, std::int32_t to) const override {
        std::vector<Run> part;
        for (const Run& run : m_runs) {
            const std::int32_t start = std::max(run.start, from);
            const std::int32_t end =
                to < 0 ? run.start + run.length : std::min(run.start + run.length, to);
            if (end > start) {
                part.push_back({start - from, end - start, run.font});
            }
        }
        return newObject<CRuns>(part);
    }
    bool isEmpty() const override { return m_runs.empty(); }

private:
    class CIterator : public CObject, public ITextAttributeIterator {
    public:
        explicit CIterator(std::vector<Run> runs) : m_runs(std::move(runs)) {}
        bool next() override { return ++m_index < static_cast<std::int32_t>(m_runs.size()); }
        std::int32_t getStart() const override { return current().start; }
        std::int32_t getLength() const override { return current().length; }
        P<IFont> getFont() const override { return current().font; }

    private:
        const Run& current() const { return m_runs[static_cast<std::size_t>(m_index)]; }
        std::vector<Run> m_runs;
        std::int32_t m_index = -1;
    };

    std::vector<Run> m_runs;
};

Lines wrapAll(const char* text, std::int32_t maxWidth) {
    const auto draw = newObject<CRecordingDraw>();
    const auto tools = newObject<CTextTools>(draw.get());
    const String s = String::fromUTF8(text);
    Lines lines;
    std::int32_t position = 0;
    for (String line; !(line = tools->wrapLine(s, nullptr, position, maxWidth)).isNull();) {
        lines.push_back(line.toStdString());
    }
    return lines;
}

TEST(TextTools, WrapsGreedilyByWords) {
    struct Case {
        const char* text;
        std::int32_t maxWidth;
        Lines want;
    };
    // Every character is 10 pixels wide.
    const Case cases[] = {
        {"aaa bbb", 35, {"aaa", "bbb"}},
        {"aaa bbb", 20, {"aaa", "bbb"}},  // a word wider than the width stays whole
        {"aaa bbb", 70, {"aaa bbb"}},     // exactly as wide as the width still fits
        {"aaa bbb ccc", 75, {"aaa bbb", "ccc"}},
        {"a\nb", 100, {"a", "b"}},
        {"a\r\nb", 100, {"a", "", "b"}},  // CR and LF each end a line
        {"a\n", 100, {"a", ""}},          // a final line feed leaves an empty line
        {"aa  b", 25, {"aa", " b"}},      // the second space starts the next line
        {"a\tb", 15, {"a", "b"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapAll(c.text, c.maxWidth), c.want) << c.text << " / " << c.maxWidth;
    }
}

TEST(TextTools, MeasuresBlocks) {
    const auto draw = newObject<CRecordingDraw>(newObject<CFixedFont>("f", 10, 10, 3));
    const auto tools = newObject<CTextTools>(draw.get());
    CSize size;
    EXPECT_EQ(tools->measure(String("aaa bbb"), nullptr, 0, 1.0, &size), 1);
    EXPECT_EQ(size, (CSize{0, 13}));  // width 0 gives one empty line of the font
    EXPECT_EQ(tools->measure(String(null), nullptr, 50, 1.0, &size), 1);
    EXPECT_EQ(size, (CSize{0, 13}));
    // Lines of 10 + 3 at spacing 1.5 advance trunc(1.5 × 13 + 0.5) = 20 each.
    EXPECT_EQ(tools->measure(String("aaaa bb\ncc"), nullptr, 45, 1.5, &size), 3);
    EXPECT_EQ(size, (CSize{40, 60}));
    std::int32_t width = 0;
    EXPECT_EQ(tools->measureHeight(String("aaaa bb"), nullptr, 100, 1.0, &width), 13);
    EXPECT_EQ(width, 70);
}

TEST(TextTools, MeasuresFontRuns) {
    const auto draw = newObject<CRecordingDraw>();  // 10 wide, 8 + 2
    const auto tools = newObject<CTextTools>(draw.get());
    const auto big = newObject<CFixedFont>("big", 20, 15, 4, 1);
    const auto runs = newObject<CRuns>(std::vector<CRuns::Run>{{0, 2, nullptr}, {2, 3, big}});
    STextLineMetrics metrics;
    const CSize size = tools->measureLine(String("aabbb"), runs.get(), &metrics);
    EXPECT_EQ(metrics.width, 2 * 10 + 3 * 20);
    EXPECT_EQ(metrics.ascent, 15);
    EXPECT_EQ(metrics.descentLeading, 5);
    EXPECT_EQ(size, (CSize{80, 20}));
    // The surface's font is back.
    EXPECT_EQ(static_cast<CFixedFont*>(draw->getFont().get())->name(), "base");
}

TEST(TextTools, DrawsAlignedLinesAndRestoresTheSurface) {
    const auto draw = newObject<CRecordingDraw>();
    const auto tools = newObject<CTextTools>(draw.get());
    // Two lines of 10 pixels in a 40 × 50 box, centred both ways: block height 20.
    tools->drawWrapped(*draw, {0, 0, 40, 50}, String("ab cd"), nullptr, 1.0, 0.5, 0.5, true);
    EXPECT_EQ(draw->calls,
              (Lines{"push 0,0,40,50", "text 10,15 base 'ab'", "text 10,25 base 'cd'", "pop"}));
    EXPECT_EQ(draw->clipDepth(), 0u);
    draw->calls.clear();
    tools->drawWrapped(*draw, {5, 5, 100, 50}, String("x"), nullptr, 1.0, 0.0, 0.0, false);
    EXPECT_EQ(draw->calls, (Lines{"text 5,5 base 'x'"}));
    // A failing surface: the error passes on after the clip is popped and the font put back.
    const auto other = newObject<CFixedFont>("other", 10, 8, 2);
    draw->setFont(other.get());
    draw->failText = true;
    draw->calls.clear();
    EXPECT_THROW(tools->drawWrapped(*draw, {0, 0, 100, 50}, String("x"), nullptr, 1.0, 0, 0, true),
                 CError);
    EXPECT_EQ(draw->calls, (Lines{"push 0,0,100,50", "pop"}));
    EXPECT_EQ(static_cast<CFixedFont*>(draw->getFont().get())->name(), "other");
}

TEST(TextTools, DrawsRunsInTheirFontsAndTheStartingFont) {
    const auto draw = newObject<CRecordingDraw>();
    const auto tools = newObject<CTextTools>(draw.get());
    const auto big = newObject<CFixedFont>("big", 20, 15, 4);
    // "aa bb" with "bb" in the big font; wrapped at 50: "aa" then "bb".
    const auto runs = newObject<CRuns>(std::vector<CRuns::Run>{{0, 3, nullptr}, {3, 2, big}});
    tools->drawWrapped(*draw, {0, 0, 50, 100}, String("aa bb"), runs.get(), 1.0, 1.0, 0.0, false);
    EXPECT_EQ(draw->calls, (Lines{"text 30,0 base 'aa'", "text 10,10 big 'bb'"}));
    EXPECT_EQ(static_cast<CFixedFont*>(draw->getFont().get())->name(), "base");
}

}  // namespace
}  // namespace vanto::gui
