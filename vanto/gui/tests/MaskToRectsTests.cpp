/*
 * Checks the conversion of a byte mask into rectangles, first on small hand-drawn shapes with
 * exact results, then on random masks by properties that must hold for any input. A mask built in
 * memory goes through a fresh converter, whose rectangles are copied into a vector for comparison.
 * The required result is a set of disjoint rectangles that covers the set pixels and nothing else,
 * sorted by top edge and then by left edge.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/gui/MaskToRects.h"

namespace vanto::gui {
namespace {

// An in-memory mask with one byte per pixel, stored row after row without padding. Any non-zero
// byte counts as set: the constructor is given 1 in the tests while set() writes 0xFF, so both
// values pass through the converter.
class CMask : public CObject, public IWindowShapeMask {
public:
    CMask(std::int32_t width, std::int32_t height, std::uint8_t value = 0)
        : m_width(width),
          m_height(height),
          m_bytes(static_cast<std::size_t>(std::max(width * height, 0)), value) {}

    // Rows as text: '#' set, anything else clear.
    static P<CMask> fromRows(const std::vector<std::string>& rows) {
        // The first row fixes the width, so there must be at least one row and all rows must be
        // equally long; a longer one would spill into the next row's bytes.
        auto mask = newObject<CMask>(static_cast<std::int32_t>(rows[0].size()),
                                     static_cast<std::int32_t>(rows.size()));
        for (std::size_t y = 0; y < rows.size(); ++y) {
            for (std::size_t x = 0; x < rows[y].size(); ++x) {
                mask->set(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                          rows[y][x] == '#');
            }
        }
        return mask;
    }

    void set(std::int32_t x, std::int32_t y, bool on) {
        m_bytes[static_cast<std::size_t>(y * m_width + x)] = on ? 0xFF : 0;
    }
    bool at(std::int32_t x, std::int32_t y) const {
        return m_bytes[static_cast<std::size_t>(y * m_width + x)] != 0;
    }

    // The mask keeps its own size whatever the window's is, and reports that nothing changed by
    // returning false.
    bool setWindowSize(CSize) override { return false; }
    CSize getMaskSize() const override { return {m_width, m_height}; }
    const std::uint8_t* getMask() const override {
        // A mask without width or height has no bytes and gives a null pointer, so a converter has
        // to look at the size before reading.
        return m_bytes.empty() ? nullptr : m_bytes.data();
    }

private:
    std::int32_t m_width;
    std::int32_t m_height;
    std::vector<std::uint8_t> m_bytes;
};

std::vector<CRect> rectsOf(const IWindowShapeMask& mask) {
    const auto converter = newObject<CMaskToRects>();
    converter->clear();
    converter->compute(mask);
    std::vector<CRect> rects;
    for (std::int32_t i = 0; i < converter->getCount(); ++i) {
        rects.push_back(converter->getRect(i));
    }
    return rects;
}

TEST(MaskToRects, SimpleMasks) {
    struct Case {
        const char* name;
        P<CMask> mask;
        std::vector<CRect> want;
    };
    // The hole shows how a shape is split: the left and right bars run the full five rows, and the
    // middle columns give one piece above the gap and one below. The areas 10 + 4 + 10 + 2 make
    // 26, which is the 30 pixels less the 4 clear ones. The piece below comes last because its
    // top, 4, is the greatest.
    const Case cases[] = {
        {"all clear", newObject<CMask>(6, 4, 0), {}},
        {"all set", newObject<CMask>(6, 4, 1), {{0, 0, 6, 4}}},
        {"no width", newObject<CMask>(0, 4, 1), {}},
        {"no height", newObject<CMask>(6, 0, 1), {}},
        {"one pixel",
         CMask::fromRows({"......", "......", "......", "......", "......", "...#..", "......"}),
         {{3, 5, 1, 1}}},
        {"a hole",
         CMask::fromRows({"######", "######", "##..##", "##..##", "######"}),
         {{0, 0, 2, 5}, {2, 0, 2, 2}, {4, 0, 2, 5}, {2, 4, 2, 1}}},
        {"same top, ordered by left",
         CMask::fromRows({"#.#.#", "#.#.#", ".....", "#...."}),
         {{0, 0, 1, 2}, {2, 0, 1, 2}, {4, 0, 1, 2}, {0, 3, 1, 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rectsOf(*c.mask), c.want) << c.name;
    }
}

TEST(MaskToRects, RandomMasksAreCoveredExactlyByDisjointRectangles) {
    // A fixed seed makes a failing round reproducible.
    std::mt19937 random(5);
    for (int round = 0; round < 60; ++round) {
        const std::int32_t width = 1 + static_cast<std::int32_t>(random() % 24);
        const std::int32_t height = 1 + static_cast<std::int32_t>(random() % 24);
        const auto mask = newObject<CMask>(width, height);
        // A percentage from 0 to 99 drawn once per mask, so rounds range from empty through sparse
        // to nearly full. At 0 no pixel is set, since no remainder is below 0.
        const std::uint32_t density = random() % 100;
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                mask->set(x, y, random() % 100 < density);
            }
        }
        // Counts how many rectangles cover each pixel. A final count of 1 for a set pixel and 0
        // for a clear one proves both full coverage and no overlap; a 2 would reveal an overlap.
        std::vector<int> covered(static_cast<std::size_t>(width * height), 0);
        const std::vector<CRect> rects = rectsOf(*mask);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const CRect& r = rects[i];
            ASSERT_GT(r.width, 0);
            ASSERT_GT(r.height, 0);
            if (i > 0) {
                const CRect& p = rects[i - 1];
                // Strictly increasing by top, then left, which also rules out the same rectangle
                // twice in a row.
                EXPECT_TRUE(p.y < r.y || (p.y == r.y && p.x < r.x));
            }
            for (std::int32_t y = r.y; y < r.y + r.height; ++y) {
                for (std::int32_t x = r.x; x < r.x + r.width; ++x) {
                    ++covered[static_cast<std::size_t>(y * width + x)];
                }
            }
        }
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                ASSERT_EQ(covered[static_cast<std::size_t>(y * width + x)], mask->at(x, y) ? 1 : 0)
                    << "round " << round << " at " << x << "," << y;
            }
        }
    }
}

TEST(MaskToRects, KeepsTheResultUntilClearedAndChecksIndices) {
    const auto converter = newObject<CMaskToRects>();
    converter->compute(*newObject<CMask>(3, 3, 1));
    EXPECT_EQ(converter->getCount(), 1);
    // A full 3 by 3 mask gives one rectangle, so 0 is the sole valid index; one past the end and a
    // negative index must both throw.
    EXPECT_THROW(converter->getRect(1), CInvalidArgError);
    EXPECT_THROW(converter->getRect(-1), CInvalidArgError);
    converter->clear();
    EXPECT_EQ(converter->getCount(), 0);
}

}  // namespace
}  // namespace vanto::gui
