// The container: update brackets and the cached boxes, the element list with its listener
// registrations, bulk changes, copies, queries and the rubber-band search.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <vector>

#include "graphics/GraphicCircle.h"
#include "graphics/GraphicDimension.h"
#include "graphics/GraphicDocument.h"
#include "graphics/GraphicLine.h"
#include "graphics/GraphicPoint.h"
#include "graphics/GraphicRectangle.h"
#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"
#include "graphics/XDatas.h"
#include "vanto/core/Exception.h"

namespace graphics {
namespace {

// Takes the left top corner, while elements are moved by their centre: boxAt(0, 0, 4, 4) has its
// centre at (2, 2).
vanto::P<CGraphicRectangle> boxAt(double x, double y, double width, double height) {
    return CGraphicRectangle::create(CRealRect(x, y, width, height));
}

// Counts what it is asked to draw.
class CDrawCounter : public CGraphicPoint {
public:
    // The extent gives paintInRect something to meet: a rectangle from (-1, -1) finds the element,
    // one from (5, 5) misses it.
    CDrawCounter() { setSizeRaw({2, 2}); }
    void paint(CPaintContext& /*context*/) override { ++draws; }
    int draws = 0;
};

// A paint pass over a small bitmap; the elements here only count their calls.
struct SDrawPass {
    // The order of the three members matters: each is built from the one before it, and in reverse
    // order they are destroyed, so the device context lets go of the bitmap while that still
    // exists.
    wxBitmap bitmap{8, 8};
    wxMemoryDC dc{bitmap};
    CPaintContext effect{dc, nullptr};
};

TEST(GraphicDocument, ANewDocumentIsEmptyWithZeroBoxes) {
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    EXPECT_TRUE(document->isEmpty());
    EXPECT_TRUE(document->getBoundingBox().equals(CRealRect()));
    EXPECT_TRUE(document->getContentBox().equals(CRealRect()));
    // The extension data exists from the start, so callers can set values in it without creating
    // it first.
    EXPECT_TRUE(document->getXDatas());
}

TEST(GraphicDocument, BoundingBoxFollowsTheElementsThroughTheirNotifications) {
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    const vanto::P<CGraphicRectangle> box = boxAt(0, 0, 10, 10);
    document->addElement(box);
    document->addElement(boxAt(20, -5, 5, 5));
    // The union runs from 0 to 25 across and from -5 to 10 down, hence a height of 15. Asking for
    // the box also fills the cache, which the next line relies on.
    EXPECT_TRUE(document->getBoundingBox().equals(CRealRect(0, -5, 25, 15)));
    EXPECT_TRUE(document->isBoundingBoxValid());
    // The change only marks the cached box as stale through the listener; the next getBoundingBox
    // computes it anew.
    box->setRotation(45);
    EXPECT_FALSE(document->isBoundingBoxValid());
    // Half the diagonal of the turned square, about 7.07. Around the centre (5, 5) its left edge
    // is at about -2.07 and its bottom at 12.07. The second box still sets the top at -5, so the
    // height is 5 + half + 5.
    const double half = 10 * std::sqrt(2.0) / 2;
    EXPECT_NEAR(document->getBoundingBox().x, 5 - half, 1e-9);
    EXPECT_NEAR(document->getBoundingBox().height, 5 + half + 5, 1e-9);

    // A content box that was set stands apart from the elements: moving one of them leaves it
    // alone, and only clear drops it here.
    document->setContentBox(1, 2, 3, 4);
    box->setCenter({100, 100});
    EXPECT_TRUE(document->getContentBox().equals(CRealRect(1, 2, 3, 4)));
    document->clear();
    EXPECT_FALSE(document->hasContentBox());
    EXPECT_TRUE(document->getContentBox().equals(CRealRect()));
    // The cleared container no longer listens.
    EXPECT_FALSE(box->hasListener(document.get()));
}

TEST(GraphicDocument, BracketsNestAndNothingIsDrawnWhileOneIsOpen) {
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    const vanto::P<CDrawCounter> counter = vanto::newObject<CDrawCounter>();
    const vanto::P<CDrawCounter> hidden = vanto::newObject<CDrawCounter>();
    hidden->setVisible(false);
    document->addElement(counter);
    document->addElement(hidden);
    SDrawPass pass;
    document->beginUpdate();
    document->beginUpdate();
    document->paint(pass.effect);
    // One of two brackets is still open after this, so the second paint must draw nothing either.
    document->endUpdate();
    document->paint(pass.effect);
    EXPECT_EQ(counter->draws, 0);
    document->endUpdate();
    // One end more than there were beginnings. The count must stop at 0: at -1 the next
    // beginUpdate would only bring it back to 0 and drawing would go on inside the bracket.
    document->endUpdate();
    EXPECT_EQ(document->getUpdateCount(), 0);
    document->paint(pass.effect);
    EXPECT_EQ(counter->draws, 1);
    EXPECT_EQ(hidden->draws, 0);
    // drawInRect ignores brackets and draws what meets the rectangle.
    document->beginUpdate();
    document->paintInRect(pass.effect, CRealRect(-1, -1, 2, 2));
    document->paintInRect(pass.effect, CRealRect(5, 5, 2, 2));
    document->endUpdate();
    // One draw from the full paint and one from the first rectangle; the second rectangle misses
    // the element.
    EXPECT_EQ(counter->draws, 2);
}

TEST(GraphicDocument, RemovingAndMovingWorkOnTheVeryObjects) {
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    const vanto::P<CGraphicRectangle> a = boxAt(0, 0, 1, 1);
    // Same place and size as the first box, so the calls below can tell the two apart only by
    // object identity.
    const vanto::P<CGraphicRectangle> b = boxAt(0, 0, 1, 1);
    EXPECT_FALSE(document->removeElement(a.get()));
    document->addElement(a);
    document->addElement(b);
    document->addElement(a);
    // The list is a, b, a, and one call takes out a single place. As a is then still found at
    // index 0, it was the later one that went.
    EXPECT_TRUE(document->removeElement(a.get()));
    EXPECT_EQ(document->getCount(), 2);
    EXPECT_EQ(document->indexOf(a.get()), 0);
    // The place that stays keeps listening.
    EXPECT_TRUE(a->hasListener(document.get()));
    a->setCenter({3, 3});
    EXPECT_FALSE(document->isBoundingBoxValid());

    // Moving an element to the index it already has changes nothing; the move to 0 then pushes a
    // to index 1.
    document->moveElement(b.get(), 1);
    EXPECT_EQ(document->indexOf(b.get()), 1);
    document->moveElement(b.get(), 0);
    EXPECT_EQ(document->indexOf(b.get()), 0);
    EXPECT_EQ(document->getElement(1).get(), a.get());

    const vanto::P<CGraphicRectangle> c = boxAt(0, 0, 1, 1);
    // The new element takes over the index of the old one and gets the document as its listener.
    document->replaceElement(a.get(), c);
    EXPECT_EQ(document->getElement(1).get(), c.get());
    EXPECT_TRUE(c->hasListener(document.get()));

    b->addTag("gone");
    c->setSelected(true);
    // The result tells whether anything was removed, so the same call finds nothing the second
    // time.
    EXPECT_TRUE(document->removeElementsWithTag("gone"));
    EXPECT_FALSE(document->removeElementsWithTag("gone"));
    EXPECT_TRUE(document->removeSelected());
    EXPECT_TRUE(document->isEmpty());
    EXPECT_FALSE(c->hasListener(document.get()));
}

TEST(GraphicDocument, FitToRectStretchesTheContentBoxOntoTheRectangle) {
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    const vanto::P<CGraphicRectangle> left = boxAt(0, 0, 10, 10);
    const vanto::P<CGraphicLine> line =
        vanto::newObject<CGraphicLine>(CRealPoint(10, 0), CRealPoint(20, 10), *wxBLACK_PEN);
    document->addElement(left);
    document->addElement(line);
    // Together the elements span 0 to 20 across, and the target is 40 wide from -10, so x becomes
    // -10 + 2x. The centre at 5 goes to 0 and the line's end at 20 goes to 30; the height stays as
    // it is.
    document->fitToRect(CRealRect(-10, 0, 40, 10));
    EXPECT_NEAR(left->getSize().x, 20, 1e-9);
    EXPECT_NEAR(left->getCenter().x, 0, 1e-9);
    EXPECT_NEAR(line->getEnd().x, 30, 1e-9);
    EXPECT_TRUE(document->getBoundingBox().nearlyEquals(CRealRect(-10, 0, 40, 10), 1e-9));

    line->addTag("t");
    // Only the tagged line is stretched. Its end moves from 30 to the target's right edge, -10 +
    // 80 = 70, while the untagged box keeps the width of 20 from the first call.
    document->fitTaggedToRect(CRealRect(-10, 0, 80, 10), "t");
    EXPECT_NEAR(left->getSize().x, 20, 1e-9);
    EXPECT_NEAR(line->getEnd().x, 70, 1e-9);
}

TEST(GraphicDocument, BulkSettersReachTheirKinds) {
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    const vanto::P<CGraphicLine> line = CGraphicLine::create();
    const vanto::P<CGraphicCircle> circle = CGraphicCircle::create();
    const vanto::P<CGraphicDimension> dimension = CGraphicDimension::create();
    document->addElement(line);
    document->addElement(circle);
    document->addElement(dimension);
    const wxPen red(*wxRED, 3);
    document->setPenAll(red);
    EXPECT_EQ(line->getPen().GetColour(), *wxRED);
    EXPECT_EQ(circle->getPen().GetWidth(), 3);
    EXPECT_EQ(dimension->getPen().GetColour(), *wxRED);

    document->addTagToAll("all");
    document->setModifiedAll(true);
    document->setVisibleAll(false);
    EXPECT_TRUE(circle->hasTag(wxString("all")));
    EXPECT_TRUE(dimension->isModified());
    EXPECT_FALSE(line->isVisible());
    line->setSelected(true);
    // The line is hidden by now; the selection must be cleared on invisible elements as well.
    document->deselectAll();
    EXPECT_FALSE(line->isSelected());
}

// Says it is a line without being one.
class CFalseLine : public CGraphicPoint {
public:
    // setPenAll goes by this number and then casts to the class that belongs to it. A class that
    // returns a built-in type therefore has to be of that class, or the cast throws instead of
    // skipping the element.
    int getType() const override { return kGraphicTypeLine; }
};

TEST(GraphicDocument, APenForAKindThatIsNotItsClassIsACastError) {
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    document->addElement(vanto::newObject<CFalseLine>());
    EXPECT_THROW(document->setPenAll(*wxRED_PEN), vanto::CCastError);
}

TEST(GraphicDocument, CopiesShareOrDuplicateTheElements) {
    const vanto::P<CGraphicDocument> source = CGraphicDocument::create();
    const vanto::P<CGraphicRectangle> box = boxAt(0, 0, 4, 4);
    box->addTag("frame");
    source->addElement(box);
    source->setContentBox(0, 0, 50, 50);
    source->getXDatas()->setInt("pages", 3);

    const vanto::P<CGraphicDocument> shared = CGraphicDocument::create();
    // Shares the objects themselves, so each box now has two documents listening and a change to
    // it reaches both.
    shared->copyElementsFrom(*source);
    EXPECT_EQ(shared->getElement(0).get(), box.get());
    EXPECT_TRUE(box->hasListener(shared.get()));

    // Duplicates the elements with their tags, the content box and the extension data, the last as
    // an object of its own. Later changes to the source must not show in the copy: its box keeps
    // the centre x of 4 / 2 = 2.
    const vanto::P<CGraphicDocument> copy = source->clone();
    ASSERT_EQ(copy->getCount(), 1);
    EXPECT_NE(copy->getElement(0).get(), box.get());
    EXPECT_TRUE(copy->getElement(0)->hasTag(wxString("frame")));
    EXPECT_TRUE(copy->getContentBox().equals(CRealRect(0, 0, 50, 50)));
    EXPECT_EQ(copy->getXDatas()->getInt("pages"), 3);
    EXPECT_NE(copy->getXDatas().get(), source->getXDatas().get());
    box->setCenter({100, 100});
    EXPECT_EQ(copy->getElement(0)->getCenter().x, 2);
    // The source's element never heard of the copy.
    EXPECT_FALSE(box->hasListener(copy.get()));
}

TEST(GraphicDocument, QueriesFindByContentIdAndTags) {
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    const vanto::P<CGraphicRectangle> a = boxAt(0, 0, 1, 1);
    const vanto::P<CGraphicRectangle> b = boxAt(0, 0, 1, 1);
    const vanto::P<CGraphicRectangle> c = boxAt(0, 0, 1, 1);
    // The tags are crossed on purpose: in order of appearance they would read b, a, x, so the
    // expected a, b, x shows that collectTags sorts and lists the doubled "b" once.
    a->addTag("b");
    b->addTag("a");
    b->addTag("x");
    c->addTag("b");
    c->setContentId("Cover.Title");
    for (const auto& e : {a, b, c}) {
        document->addElement(e);
    }
    EXPECT_EQ(document->collectTags(), (std::vector<wxString>{"a", "b", "x"}));
    // Two elements carry the tag, and the first one in the list is returned.
    EXPECT_EQ(document->findWithTag("b").get(), a.get());
    EXPECT_EQ(document->findWithTags("a", "x").get(), b.get());
    // Both tags exist, but no single element has them both, so the result is null.
    EXPECT_FALSE(document->findWithTags("a", "b"));
    EXPECT_EQ(document->findByContentId("cover.title").get(), c.get());
    EXPECT_FALSE(document->hasElementWithTag("none"));
}

TEST(GraphicDocument, RubberBandTakesEditableElementsTopToBottom) {
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    const vanto::P<CGraphicRectangle> lower = boxAt(0, 0, 10, 10);
    const vanto::P<CGraphicRectangle> upper = boxAt(5, 5, 10, 10);
    const vanto::P<CGraphicRectangle> locked = boxAt(0, 0, 10, 10);
    lower->setFlags(0x21);
    upper->setFlags(0x21);
    // This box has the bit that the search asks for but lacks 0x20, and that alone keeps it out of
    // the result.
    locked->setFlags(0x1);
    for (const auto& e : {lower, upper, locked}) {
        document->addElement(e);
    }
    const auto found = document->elementsInRect(-1, -1, 30, 30, 0x1);
    ASSERT_EQ(found.size(), 2u);
    // The element added last comes first, as it is drawn on top.
    EXPECT_EQ(found[0].get(), upper.get());
    EXPECT_EQ(found[1].get(), lower.get());
    EXPECT_TRUE(document->elementsInRect(-1, -1, 30, 30, 0x40).empty());
    // With the point-inside bits, an element under the band's start is left out.
    const auto fromInside = document->elementsInRect(2, 2, 10, 10, 0x1010 | 0x1);
    // The band starts at (2, 2), inside the lower box from 0 to 10 but outside the upper one from
    // 5 to 15, so only the upper one stays.
    ASSERT_EQ(fromInside.size(), 1u);
    EXPECT_EQ(fromInside[0].get(), upper.get());
}

TEST(GraphicDocument, OverlapsAsksTheElementsOnlyWhenTheBoxesMeet) {
    const vanto::P<CGraphicDocument> one = CGraphicDocument::create();
    const vanto::P<CGraphicDocument> two = CGraphicDocument::create();
    one->addElement(boxAt(0, 0, 10, 10));
    two->addElement(boxAt(5, 5, 10, 10));
    EXPECT_TRUE(one->overlaps(*two));
    // The box now covers 35 to 45, clear of the first document's 0 to 10.
    two->getElement(0)->setCenter({40, 40});
    EXPECT_FALSE(one->overlaps(*two));
    const vanto::P<CGraphicDocument> lines = CGraphicDocument::create();
    lines->addElement(
        vanto::newObject<CGraphicLine>(CRealPoint(0, 0), CRealPoint(10, 10), *wxBLACK_PEN));
    // The line runs across the square and both documents have the same bounding box, yet the
    // answer is no: meeting boxes only lead to the question, and the elements decide it.
    EXPECT_FALSE(one->overlaps(*lines));
}

TEST(GraphicDocument, ADocumentReleasesItsElementsAndTheirRegistrations) {
    const vanto::P<CGraphicRectangle> box = boxAt(0, 0, 1, 1);
    {
        const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
        document->addElement(box);
        // One reference is this test's and one the document's.
        EXPECT_EQ(box->getRefCount(), 2);
    }
    // The count falls back only if the document is really destroyed, so the box's listener entry
    // must not hold a counted reference to it; otherwise the two would keep each other alive.
    EXPECT_EQ(box->getRefCount(), 1);
    // No listener is left behind to be called into a freed document.
    box->setCenter({3, 3});
}

}  // namespace
}  // namespace graphics
