#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graphics/GraphicElementTextReplacer.h"
#include "graphics/GraphicElementTextTranslator.h"
#include "graphics/RelativeLocation.h"
#include "graphics/RichTextRewriting.h"
#include "vanto/core/StringLocalizer.h"

namespace {

using graphics::CGraphicElementTextReplacer;
using graphics::CRealRect;
using graphics::CRelativeLocation;

TEST(TextReplacer, AppliesPairsInOrderOnTheOutputOfEarlierOnes) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> pairs;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "unchanged", "unchanged"},
        {{{"a", "b"}, {"b", "c"}}, "ab", "cc"},
        {{{"b", "c"}, {"a", "b"}}, "ab", "bc"},
        {{{"%TITLE%", "Holiday 2026"}},
         "Disc: %TITLE% (%TITLE%)",
         "Disc: Holiday 2026 (Holiday 2026)"},
        {{{"*", "Menu"}}, "anything", "Menu"},
        {{{"*", "Main menu"}, {"menu", "page"}}, "ignored", "Main page"},
        {{{"x", "y"}, {"*", "whole"}}, "xxx", "whole"},
        {{{"*", ""}}, "gone", ""},
        {{{"**", "two"}}, "a**b", "atwob"},
        {{{"", "never"}}, "text", "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto replacer = vanto::newObject<CGraphicElementTextReplacer>();
        for (const auto& [key, value] : c.pairs) {
            replacer->addReplacement(wxString::FromUTF8(key), wxString::FromUTF8(value));
        }
        EXPECT_EQ(replacer->getReplacementCount(), int(c.pairs.size()));
        EXPECT_EQ(replacer->replaceText(wxString::FromUTF8(c.text)).utf8_string(), c.expected);
    }
}

TEST(TextTranslator, AnswersTheLanguagesTextOrTheTextItself) {
    const auto localizer = vanto::newObject<vanto::CStringLocalizer>();
    localizer->setText(u"menu.title", u"Hauptmen\u00fc");
    localizer->setText(u"menu.empty", u"");
    const auto translator = vanto::newObject<graphics::CGraphicElementTextTranslator>(localizer);
    EXPECT_EQ(translator->translateText(wxS("menu.title"), wxS("Main menu")),
              wxString::FromUTF8("Hauptmen\u00fc"));
    EXPECT_EQ(translator->translateText(wxS("menu.other"), wxS("Play all")), wxS("Play all"));
    // An empty text is a text of the language.
    EXPECT_EQ(translator->translateText(wxS("menu.empty"), wxS("Chapters")), wxS(""));
}

// A buffer of paragraphs, each given as its runs; runs of one paragraph differ in weight so that
// they stay apart.
std::unique_ptr<wxRichTextBuffer> bufferOf(
    const std::vector<std::vector<const char*>>& paragraphs) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    for (const auto& runs : paragraphs) {
        auto* paragraph = new wxRichTextParagraph(buffer.get());
        bool bold = false;
        for (const char* text : runs) {
            wxRichTextAttr attr;
            attr.SetFontWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
            paragraph->AppendChild(
                new wxRichTextPlainText(wxString::FromUTF8(text), paragraph, &attr));
            bold = !bold;
        }
        buffer->AppendChild(paragraph);
    }
    buffer->UpdateRanges();
    return buffer;
}

TEST(RichTextRewriting, RewritesEveryRunThatHasText) {
    const auto replacer = vanto::newObject<CGraphicElementTextReplacer>();
    replacer->addReplacement(wxS("*"), wxS("Title"));
    const auto rewrite = [&](const wxString& text) { return replacer->replaceText(text); };

    // Two runs rewritten with the whole-text key show the value twice, once per run.
    auto twoRuns = bufferOf({{"Old ", "name"}});
    EXPECT_TRUE(graphics::rewriteRichTextRuns(*twoRuns, rewrite));
    EXPECT_EQ(twoRuns->GetText(), wxS("TitleTitle"));
    EXPECT_EQ(twoRuns->GetOwnRange(), wxRichTextRange(0, 10));
    wxRichTextAttr style;
    ASSERT_TRUE(twoRuns->GetStyle(6, style));
    EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD) << "each run keeps its style";

    // Two paragraphs; the name of the element is the text on one line.
    auto lines = bufferOf({{"one"}, {"two"}});
    const auto upper = [](const wxString& text) { return text.Upper(); };
    EXPECT_TRUE(graphics::rewriteRichTextRuns(*lines, upper));
    EXPECT_EQ(lines->GetText(), wxS("ONE\nTWO"));
    EXPECT_EQ(graphics::singleLineText(*lines), wxS("ONE TWO"));

    // An only run that is empty is not changed.
    auto empty = bufferOf({{""}});
    EXPECT_FALSE(graphics::rewriteRichTextRuns(*empty, rewrite));
    EXPECT_EQ(empty->GetText(), wxS(""));

    // A run counts as rewritten even when its text stays.
    auto same = bufferOf({{"kept"}});
    EXPECT_TRUE(graphics::rewriteRichTextRuns(*same, [](const wxString& text) { return text; }));
}

// Element centres as unit squares centred on the points.
std::vector<CRealRect> squaresAt(const std::vector<std::pair<double, double>>& centres) {
    std::vector<CRealRect> bounds;
    for (const auto& [x, y] : centres) {
        bounds.push_back(CRealRect(x - 0.5, y - 0.5, 1.0, 1.0));
    }
    return bounds;
}

TEST(RelativeLocation, FindsNeighboursWithinFortyFiveDegrees) {
    constexpr int none = CRelativeLocation::kNone;
    // Three buttons in a row.
    const CRelativeLocation row(squaresAt({{0, 0}, {100, 0}, {200, 0}}));
    EXPECT_EQ(row.getRightNeighbour(0), 1);
    EXPECT_EQ(row.getLeftNeighbour(2), 1);
    EXPECT_EQ(row.getLeftNeighbour(1), 0);
    EXPECT_EQ(row.getRightNeighbour(1), 2);
    EXPECT_EQ(row.getLeftNeighbour(0), none);
    EXPECT_EQ(row.getUpperNeighbour(1), none);
    EXPECT_EQ(row.getLowerNeighbour(1), none);
    EXPECT_EQ(row.getUnreachableCount(), 0);

    // y grows downwards: an element above has the smaller y.
    const CRelativeLocation column(squaresAt({{0, 0}, {0, -50}, {0, 80}}));
    EXPECT_EQ(column.getUpperNeighbour(0), 1);
    EXPECT_EQ(column.getLowerNeighbour(0), 2);
    EXPECT_EQ(column.getLowerNeighbour(1), 0);

    struct Case {
        double degrees;  // off the right direction
        int right;       // the right neighbour of element 0
    };
    const Case angles[] = {{0, 1},       {30, 1},    {-30, 1},  {44.9, 1},
                           {45.1, none}, {60, none}, {90, none}};
    for (const Case& c : angles) {
        SCOPED_TRACE(c.degrees);
        const double radians = c.degrees * M_PI / 180.0;
        const CRelativeLocation location(
            squaresAt({{0, 0}, {100 * std::cos(radians), -100 * std::sin(radians)}}));
        EXPECT_EQ(location.getRightNeighbour(0), c.right);
    }

    // Of two candidates the nearer wins, of two equally near ones the first in list order; an
    // element on the same centre is never a neighbour.
    const CRelativeLocation nearest(squaresAt({{0, 0}, {100, 0}, {50, 20}, {0, 0}}));
    EXPECT_EQ(nearest.getRightNeighbour(0), 2);
    const CRelativeLocation tie(squaresAt({{0, 0}, {60, 30}, {60, -30}}));
    EXPECT_EQ(tie.getRightNeighbour(0), 1);
    const CRelativeLocation stacked(squaresAt({{10, 10}, {10, 10}}));
    EXPECT_EQ(stacked.getRightNeighbour(0), none);
    EXPECT_EQ(stacked.getUnreachableCount(), 2);
}

TEST(RelativeLocation, ListsTheElementsNobodyLeadsTo) {
    // A single element has no neighbours and is not listed.
    const CRelativeLocation single(squaresAt({{5, 5}}));
    EXPECT_EQ(single.getRightNeighbour(0), CRelativeLocation::kNone);
    EXPECT_EQ(single.getUnreachableCount(), 0);
    const CRelativeLocation nothing(std::vector<CRealRect>{});
    EXPECT_EQ(nothing.getUnreachableCount(), 0);

    // Element 2 lies between 0 and 1 (0 -> 2 -> 1); 3 is far below, reached from 2 going down.
    const CRelativeLocation menu(squaresAt({{0, 0}, {100, 0}, {50, 0}, {50, 1000}}));
    EXPECT_EQ(menu.getRightNeighbour(0), 2);
    EXPECT_EQ(menu.getLowerNeighbour(2), 3);
    EXPECT_EQ(menu.getUnreachableCount(), 0);

    // A button whose centre lies exactly diagonal to every other one is unreachable: 45 degrees
    // is not less than 45 degrees.
    const CRelativeLocation diagonal(squaresAt({{0, 0}, {100, 0}, {50, 50}}));
    ASSERT_EQ(diagonal.getUnreachableCount(), 1);
    EXPECT_EQ(diagonal.getUnreachable(0), 2);
    EXPECT_EQ(diagonal.getUnreachable(1), CRelativeLocation::kNone);
}

}  // namespace
