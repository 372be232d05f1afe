/*
 * Builds small trees of groups and leaf items, runs a layout over them and compares the rectangles
 * with hand-computed ones. A group asks its items for sizes through its layout, and setting its
 * rectangle followed by relayout gives the items theirs. CItem stands in for real content: its
 * sizes are plain fields that a test can change between two layouts. The list of raised items is
 * static and shared by all CItem objects, so a test that reads it clears it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/LayerLayout.h"
#include "vanto/gui/LayoutGroup.h"
#include "vanto/gui/LayoutParams.h"
#include "vanto/gui/LayoutSpace.h"

namespace vanto::gui {
namespace {

// A leaf with configured sizes; optionally it adjusts a proposal to a fixed height.
class CItem : public CLayoutGroup {
public:
    // One size serves as minimum, preferred and maximum; a test that needs them to differ
    // overwrites a single entry of sizes.
    CItem(SLayoutSize minimum, const P<ILayoutParams>& params = nullptr)
        : CLayoutGroup(nullptr, nullptr, params), sizes{minimum, minimum, minimum} {}
    SLayoutSize getSizeOfType(ESizeType type) override {
        // The size type is used directly as the index, so the three types have to keep the values
        // 0 to 2.
        return sizes[static_cast<std::size_t>(type)];
    }
    // A negative adjustedHeight means that the item accepts whatever size is proposed.
    bool isSizeAdjustable() override { return adjustedHeight >= 0; }
    void adjustSize(CSize& size) override {
        if (adjustedHeight >= 0) {
            size.height = adjustedHeight;
        }
    }
    // Records the id instead of raising anything, so the order of the calls can be compared later.
    void bringToFront() override { raised.push_back(getId().toStdString()); }

    SLayoutSize sizes[3];
    std::int32_t adjustedHeight = -1;
    static inline std::vector<std::string> raised;
};

// With the defaults an item neither grows nor moves away from the start of its area.
P<CItem> item(std::int32_t width, std::int32_t height, double horzGrow = 0, double vertGrow = 0,
              double horzAlign = 0, double vertAlign = 0) {
    return newObject<CItem>(SLayoutSize{width, height, true, true},
                            newObject<CGrowLayoutParams>(horzGrow, vertGrow, horzAlign, vertAlign));
}

// Lays the items out in a group of the layout inside (0, 0, width, height).
P<ILayoutGroup> layOut(const P<ILayout>& layout, const std::vector<P<CItem>>& items,
                       std::int32_t width, std::int32_t height) {
    P<ILayoutGroup> group = newLayoutGroup(nullptr, layout, nullptr);
    for (const P<CItem>& child : items) {
        group->insertItem(child, nullptr);
    }
    // The rectangle comes first, because relayout distributes the space the group has at that
    // moment.
    group->setRect(CRect{0, 0, width, height});
    group->relayout();
    return group;
}

TEST(LayoutGroup, NewGroupAndMembership) {
    const P<ILayoutGroup> group = newLayoutGroup(nullptr, nullptr, nullptr);
    EXPECT_TRUE(group->getId().isEmpty());
    EXPECT_EQ(group->getRect(), (CRect{}));
    EXPECT_EQ(group->getAssignedSize(), (SLayoutSize{0, 0, true, true}));
    for (ESizeType type : {kMinimumSize, kPreferredSize, kMaximumSize}) {
        EXPECT_EQ(group->getSizeOfType(type), (SLayoutSize{0, 0, true, true}));
    }
    const P<CItem> a = item(1, 1), b = item(1, 1), c = item(1, 1), stranger = item(1, 1);
    group->insertItem(a, nullptr);
    // The list is now a, c. Inserting b before c below gives a, b, c, so index 1 is b.
    group->insertItem(c, stranger.get());  // before a non-child: appended
    group->insertItem(b, c.get());
    ASSERT_EQ(group->getItemCount(), 3);
    EXPECT_EQ(group->getItem(1).get(), b.get());
    EXPECT_EQ(a->getParent().get(), group.get());

    // setParent changes only the child's link to its parent; the group's list does not gain the
    // item. Therefore removeItem finds nothing and returns false.
    stranger->setParent(group.get());
    EXPECT_FALSE(group->removeItem(stranger.get()));
    EXPECT_EQ(group->getItemCount(), 3);
    EXPECT_FALSE(stranger->getParent());  // cleared all the same

    group->removeAllItems();
    EXPECT_EQ(group->getItemCount(), 0);
    // Removed items must not keep a link to the group they left.
    EXPECT_FALSE(a->getParent());
    EXPECT_FALSE(c->getParent());
}

TEST(LayoutGroup, GetItemOutsideTheListIsRefused) {
    const P<ILayoutGroup> group = newLayoutGroup(nullptr, nullptr, nullptr);
    group->insertItem(item(1, 1), nullptr);
    // With one item in the list, 1 is the first index past the end.
    for (std::int32_t index : {-1, 1, 100}) {
        EXPECT_THROW(group->getItem(index), CInvalidArgError) << index;
    }
}

TEST(LayoutGroup, DissolveAndFind) {
    const P<ILayoutGroup> outer = newLayoutGroup(nullptr, nullptr, nullptr);
    const P<CItem> first = item(1, 1);
    first->setId(String(u"x"));
    outer->insertItem(first, nullptr);
    // createGroup also inserts the new group, so outer now holds first and inner.
    const P<ILayoutGroup> inner = outer->createGroup(nullptr, nullptr, nullptr);
    const P<CItem> deep = item(1, 1), sibling = item(1, 1);
    deep->setId(String(u"deep"));
    inner->insertItem(deep, nullptr);
    inner->insertItem(sibling, nullptr);
    const P<CItem> shadow = item(1, 1);
    shadow->setId(String(u"x"));
    inner->insertItem(shadow, nullptr);

    // Without the recursive flag only direct children are searched, and deep sits one level down.
    EXPECT_FALSE(outer->findItem(String(u"deep"), false));
    EXPECT_EQ(outer->findItem(String(u"deep"), true).get(), deep.get());
    // Two items carry the id x; the one in the outer group wins over the one inside inner.
    EXPECT_EQ(outer->findItem(String(u"x"), true).get(), first.get());

    // A group that is not a child is refused, and the list stays as it was.
    EXPECT_FALSE(outer->dissolveGroup(newLayoutGroup(nullptr, nullptr, nullptr).get(), nullptr));
    EXPECT_EQ(outer->getItemCount(), 2);
    EXPECT_TRUE(outer->dissolveGroup(inner.get(), nullptr));
    // The three items of inner take its place in their old order: first, deep, sibling, shadow.
    ASSERT_EQ(outer->getItemCount(), 4);
    EXPECT_EQ(outer->getItem(1).get(), deep.get());
    EXPECT_EQ(outer->getItem(3).get(), shadow.get());
    EXPECT_EQ(deep->getParent().get(), outer.get());
}

TEST(LayoutGroup, PlaceWithoutLayoutKeepsChildrenWhereTheyAre) {
    const P<ILayoutGroup> group = newLayoutGroup(nullptr, nullptr, nullptr);
    const P<CItem> child = item(10, 10);
    child->setRect(CRect{5, 6, 10, 10});
    group->insertItem(child, nullptr);
    group->setAssignedSize(SLayoutSize{40, 30, true, true});
    child->setAssignedSize(SLayoutSize{10, 10, true, true});
    // The rectangle is made of the given point and the size assigned before. The child has an
    // assigned size too, but with no layout nobody places it.
    group->place(CPoint{100, 200});
    EXPECT_EQ(group->getRect(), (CRect{100, 200, 40, 30}));
    EXPECT_EQ(child->getRect(), (CRect{5, 6, 10, 10}));
}

// The distribution of free length along a vertical layout of fixed height.
TEST(GrowLayout, SharesFreeLengthByGrowFactors) {
    struct Case {
        std::vector<std::int32_t> heights;
        std::vector<double> grows;
        std::int32_t total;
        std::vector<std::int32_t> expected;
    };
    // In the third case 21 of the 31 are free...
    const Case cases[] = {
        {{10, 20, 30}, {1, 0, 1}, 100, {30, 20, 50}},  // free 40, shares 20 and 20
        {{10, 10, 10}, {1, 1, 1}, 40, {14, 13, 13}},   // free 10: 3, 3, 3 and one left
        {{10, 10}, {1, 3}, 31, {12, 19}},              // factor 3 listed first, takes the rest
        {{30, 40}, {1, 1}, 50, {30, 40}},              // no free length: never shrunk
        {{10, 10}, {0, 0}, 100, {10, 10}},             // nothing grows
    };
    for (const Case& c : cases) {
        std::vector<P<CItem>> items;
        for (std::size_t i = 0; i < c.heights.size(); ++i) {
            items.push_back(item(10, c.heights[i], 0, c.grows[i]));
        }
        // Layout type 0 stacks the items from top to bottom. Width 50 plays no part here, as only
        // heights and vertical positions are compared.
        layOut(newGrowLayout(0), items, 50, c.total);
        std::int32_t y = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->getRect().height, c.expected[i]) << "case total " << c.total;
            // Each item starts where the one before it ends, also when the items together are
            // longer than the group, as with 30 + 40 in 50.
            EXPECT_EQ(items[i]->getRect().y, y);
            y += c.expected[i];
        }
    }
}

TEST(GrowLayout, CrossAxisStretchOrAlignment) {
    struct Case {
        double horzGrow;
        double align;
        CRect expected;
    };
    const Case cases[] = {
        {1, 0, {0, 0, 57, 10}},    // stretched to the layout's width
        {0, 0.5, {3, 0, 50, 10}},  // difference 7, half of it truncated
        {0, 1, {7, 0, 50, 10}},
        {0, 0, {0, 0, 50, 10}},
    };
    for (const Case& c : cases) {
        const P<CItem> child = item(50, 10, c.horzGrow, 0, c.align);
        // The height fits the item exactly, so the 7 free units of width are all there is to
        // distribute.
        layOut(newGrowLayout(0), {child}, 57, 10);
        EXPECT_EQ(child->getRect(), c.expected) << c.horzGrow << " " << c.align;
    }
}

TEST(GrowLayout, HorizontalLayoutReportsSummedWidths) {
    const P<CItem> a = item(10, 5), b = item(20, 15);
    const P<ILayoutGroup> group = newLayoutGroup(nullptr, newGrowLayout(1), nullptr);
    group->insertItem(a, nullptr);
    group->insertItem(b, nullptr);
    // The layout is prepared before the group is asked for its size.
    group->prepareLayout();
    // Along the layout the widths add up, 10 + 20, while across it the tallest item counts, so the
    // height is 15.
    EXPECT_EQ(group->getSizeOfType(kMinimumSize), (SLayoutSize{30, 15, true, true}));
    group->setRect(CRect{3, 4, 30, 15});
    group->relayout();
    EXPECT_EQ(a->getRect(), (CRect{3, 4, 10, 5}));
    // Items use the same coordinates as the group's rectangle, so its origin is included: 3 + 10 =
    // 13.
    EXPECT_EQ(b->getRect(), (CRect{13, 4, 20, 15}));
}

TEST(GrowLayout, SizeLinksRingAndMaximumNeverLinked) {
    const P<CItem> a = item(10, 5), b = item(30, 8), c = item(20, 40);
    a->sizes[kMaximumSize] = SLayoutSize{11, 11, true, true};
    // The links form a ring, a to b, b to c and c back to a, with a single link stored per item.
    // Here they tie the widths alone.
    linkItemSizes({a, b, c}, 1, 3);
    auto* params = dynamic_cast<IGrowLayoutParams*>(a->getLayoutParams().get());
    ASSERT_EQ(params->getSizeLinkCount(), 1);
    EXPECT_EQ(params->getSizeLink(0)->getItem().get(), static_cast<ILayoutItem*>(b.get()));
    EXPECT_EQ(dynamic_cast<IGrowLayoutParams*>(c->getLayoutParams().get())
                  ->getSizeLink(0)
                  ->getItem()
                  .get(),
              static_cast<ILayoutItem*>(a.get()));
    // The links lead back to where they began, so a walk along them can end only by noting the
    // items it has met. Each computation therefore starts with an empty list.
    for (const P<CItem>& linked : {a, b, c}) {
        std::vector<const ILayoutItem*> visited;
        const SLayoutSize minimum = CGrowLayout::computeItemSize(*linked, kMinimumSize, visited);
        EXPECT_EQ(minimum.width, 30);                        // the widest of the ring
        EXPECT_EQ(minimum.height, linked->sizes[0].height);  // heights stay their own
    }
    std::vector<const ILayoutItem*> visited;
    // The items linked to a have maximum widths of 30 and 20, yet a keeps its own 11.
    EXPECT_EQ(CGrowLayout::computeItemSize(*a, kMaximumSize, visited).width, 11);
}

TEST(GrowLayout, LinkingFewerThanTwoItemsDoesNothing) {
    const P<CItem> only = newObject<CItem>(SLayoutSize{1, 1, true, true});
    linkItemSizes({only}, 3, 3);
    // No parameter object is created for an item that has nobody to be linked with.
    EXPECT_FALSE(only->getLayoutParams());
    linkItemSizes({}, 3, 3);
}

TEST(GrowLayout, LinkingKeepsAlignmentsOfPlainParameters) {
    const P<CItem> a = newObject<CItem>(SLayoutSize{1, 1, true, true}, newLayoutParams(0.5, 1));
    const P<CItem> b = newObject<CItem>(SLayoutSize{1, 1, true, true});
    linkItemSizes({a, b}, 2, 1);
    // Plain parameters cannot hold size links, so they are replaced by grow parameters. The cast
    // shows the new type, and the alignments 0.5 and 1 are carried over while the growth starts at
    // 0.
    auto* params = dynamic_cast<IGrowLayoutParams*>(a->getLayoutParams().get());
    ASSERT_TRUE(params);
    EXPECT_EQ(params->getHorzAlign(), 0.5);
    EXPECT_EQ(params->getVertAlign(), 1);
    EXPECT_EQ(params->getHorzGrow(), 0);
    // An item that had no parameters at all gets new ones.
    EXPECT_TRUE(dynamic_cast<IGrowLayoutParams*>(b->getLayoutParams().get()));
}

TEST(LayerLayout, SizesPlacementAndRaising) {
    CItem::raised.clear();
    const P<CItem> a = item(10, 10, 0, 0, 1, 1), b = item(20, 5, 0, 0, 0.5, 0.5);
    a->setId(String(u"a"));
    b->setId(String(u"b"));
    const P<ILayoutGroup> group = newLayoutGroup(nullptr, newLayerLayout(), nullptr);
    group->insertItem(a, nullptr);
    group->insertItem(b, nullptr);
    // The layers lie on top of each other, so each direction takes its own maximum: width 20 from
    // b, height 10 from a.
    EXPECT_EQ(group->getSizeOfType(kMinimumSize), (SLayoutSize{20, 10, true, true}));
    group->setRect(CRect{0, 0, 40, 40});
    group->relayout();
    // Not adjustable: placed at the origin whatever the alignment, the whole area each.
    EXPECT_EQ(a->getRect(), (CRect{0, 0, 40, 40}));
    EXPECT_EQ(b->getRect(), (CRect{0, 0, 40, 40}));
    // Items are raised in list order, which leaves the last one in front.
    EXPECT_EQ(CItem::raised, (std::vector<std::string>{"a", "b"}));

    b->adjustedHeight = 10;
    group->relayout();
    // Now that b insists on height 10, its alignment counts: (40 − 10) × 0.5 = 15.
    EXPECT_EQ(b->getRect().y, 15);
}

// Two adjustable items that keep overruling each other's proposal.
TEST(LayerLayout, AdjustingStopsWhenItemsNeverAgree) {
    const P<CItem> a = item(1, 1), b = item(1, 1);
    a->adjustedHeight = 10;
    b->adjustedHeight = 20;
    const P<ILayout> layout = newLayerLayout();
    const P<ILayoutGroup> group = newLayoutGroup(nullptr, layout, nullptr);
    group->insertItem(a, nullptr);
    group->insertItem(b, nullptr);
    CSize size{40, 40};
    // Each item resets the height to its own value, so repeating until both agree would never end.
    // Either height is accepted, because the test asks only that the call returns and leaves the
    // width alone.
    layout->adjustSize(size);
    EXPECT_EQ(size.width, 40);
    EXPECT_TRUE(size.height == 10 || size.height == 20);
}

TEST(LayoutSpace, FixedSpacesScaleWithTheScreen) {
    // At 144 dots per inch, against the usual 96, a length of 8 becomes 8 × 144 / 96 = 12.
    setDpiSource([] { return std::int64_t{144}; });
    const P<ILayoutItem> space = newLayoutSpace(8, 8);
    for (ESizeType type : {kMinimumSize, kPreferredSize, kMaximumSize}) {
        EXPECT_EQ(space->getSizeOfType(type), (SLayoutSize{12, 12, true, true}));
    }
    // The source is not tied to this test, so it is taken out again; otherwise later tests in the
    // same process would also be scaled.
    setDpiSource(nullptr);
}

}  // namespace
}  // namespace vanto::gui
