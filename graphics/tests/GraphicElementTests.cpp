// The element base: geometry under rotation, flags and states, tags and groups, copies, the
// common XML attributes, hints and names, overlap rules and the shared-resource ids.
#include <gtest/gtest.h>

#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <cmath>
#include <set>
#include <vector>

#include "graphics/Base64Resources.h"
#include "graphics/GraphicCircle.h"
#include "graphics/GraphicImage.h"
#include "graphics/GraphicLine.h"
#include "graphics/GraphicListener.h"
#include "graphics/GraphicPoint.h"
#include "graphics/GraphicRectangle.h"
#include "graphics/GraphicTypes.h"
#include "vanto/core/Exception.h"

namespace graphics {
namespace {

// Counts the change notifications it hears.
class CCountingListener : public vanto::CObject, public IGraphicListener {
public:
    // The element argument is ignored, so a listener added to two elements would give one sum for
    // both.
    void onElementChanged(CGraphicBase* /*element*/) override { ++changes; }
    int changes = 0;
};

// A kind of a module's own: what the base does when no kind redefines it.
class CPlainElement : public CGraphicElement {
public:
    // Copies through copyFrom alone, which knows nothing of the empty member declared here, so a
    // clone starts with empty false whatever the source holds.
    vanto::P<CGraphicElement> clone() const override {
        vanto::P<CPlainElement> copy = vanto::newObject<CPlainElement>();
        copy->copyFrom(this);
        return copy;
    }
    // Borrows the arrow's kind id without being an arrow class; only getType tells the base what
    // it is dealing with.
    int getType() const override { return kGraphicTypeArrow; }
    wxString getCustomTypeName() const override { return wxS("plain"); }
    bool isEmpty() const override { return empty; }
    bool empty = false;
};

// Sets centre and size before a test can add its listener, so the notifications of these setters
// never enter a count.
vanto::P<CPlainElement> plainElement(const CRealPoint& centre, const CRealPoint& size) {
    vanto::P<CPlainElement> element = vanto::newObject<CPlainElement>();
    element->setCenter(centre);
    element->setSizeRaw(size);
    return element;
}

TEST(GraphicElement, RotationIsTruncatedAndWrappedAndNotifiesOnce) {
    struct Case {
        double given;
        double stored;
    };
    // The fraction is dropped first, then full turns are taken off: 725.9 becomes 725, less 720 is
    // 5, and -30 plus 360 is 330. Both ends of the range occur, since 360 and 720 are stored as
    // 360 while -360 is stored as 0.
    const Case cases[] = {{-30, 330}, {725.9, 5}, {360, 360}, {-360, 0}, {720, 360}, {89.99, 89}};
    for (const Case& c : cases) {
        const auto element = plainElement({0, 0}, {10, 10});
        CCountingListener listener;
        element->addListener(&listener);
        element->setRotation(c.given);
        EXPECT_EQ(element->getRotation(), c.stored) << c.given;
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs its own check; a remainder of
        // -360 by 360 would be -0.0.
        EXPECT_FALSE(std::signbit(element->getRotation())) << c.given;
        EXPECT_EQ(listener.changes, 1) << c.given;
        // The listener is declared after the element and so dies first; without this the element
        // would be left with a pointer to a dead object.
        element->removeListener(&listener);
    }
}

TEST(GraphicElement, RotatedSizeAndSizeSettingFollowTheRotation) {
    const auto element = plainElement({0, 0}, {100, 50});
    element->setRotation(90);
    EXPECT_NEAR(element->getRotatedSize().x, 50, 1e-9);
    EXPECT_NEAR(element->getRotatedSize().y, 100, 1e-9);
    element->setRotation(45);
    // At 45 degrees both sides of the frame are (100 + 50) * 0.70711 = 106.066.
    EXPECT_NEAR(element->getRotatedSize().x, 106.066017, 1e-5);
    EXPECT_NEAR(element->getRotatedSize().y, 106.066017, 1e-5);

    element->setRotation(90);
    // setSize takes the size of the frame as seen on screen, while getSize returns the unrotated
    // one. A frame of 100 by 50 at a quarter turn therefore needs a raw size of 50 by 100.
    element->setSize({100, 50});
    EXPECT_NEAR(element->getSize().x, 50, 1e-9);
    EXPECT_NEAR(element->getSize().y, 100, 1e-9);
    element->setRotation(0);
    element->setSize({100, 50});
    EXPECT_EQ(element->getSize().x, 100);
    EXPECT_EQ(element->getSize().y, 50);

    // Off the quarter turns the frame is scaled along the screen axes: by the same factor in
    // both directions the raw size scales by it too.
    element->setRotation(30);
    // The raw size is 100 by 50 again after the step at rotation 0, so the frame is about 111.6 by
    // 93.3. Asking for twice that must double the raw size to 200 by 100 and leave the angle
    // alone.
    const CRealPoint rotated = element->getRotatedSize();
    element->setSize({rotated.x * 2, rotated.y * 2});
    EXPECT_NEAR(element->getSize().x, 200, 1e-9);
    EXPECT_NEAR(element->getSize().y, 100, 1e-9);
    EXPECT_EQ(element->getRotation(), 30);
    // A frame too small to be usable is not taken over as it is: each raw side stays at 1 or more.
    element->setSize({0.01, 0.01});
    EXPECT_GE(element->getSize().x, 1.0);
    EXPECT_GE(element->getSize().y, 1.0);
}

TEST(GraphicElement, TopLeftBoundsAndAnchorsComeFromCentreAndSize) {
    const auto element = plainElement({10, 10}, {4, 6});
    // Half the size is taken off the centre: 10 - 4 / 2 = 8 and 10 - 6 / 2 = 7. Setting the top
    // left works the other way round and moves the centre, keeping the size.
    EXPECT_EQ(element->getTopLeft().x, 8);
    EXPECT_EQ(element->getTopLeft().y, 7);
    element->setTopLeft(0, 0);
    EXPECT_EQ(element->getCenter().x, 2);
    EXPECT_EQ(element->getCenter().y, 3);
    EXPECT_TRUE(element->getBoundingRect().equals(CRealRect(0, 0, 4, 6)));

    element->setRotation(90);
    const CRealAnchorFrame anchors = element->getRotatedAnchors();
    // The top-left corner (-2, -3) turned clockwise by a quarter lands at (3, -2).
    EXPECT_NEAR(anchors.getPoint(0).x, 2 + 3, 1e-9);
    EXPECT_NEAR(anchors.getPoint(0).y, 3 - 2, 1e-9);
    EXPECT_NEAR(anchors.getPoint(4).x, 2, 1e-9);
    // The quarter turn makes the 4 by 6 frame 6 by 4 around the unchanged centre (2, 3), so it
    // starts at 2 - 3 = -1 and 3 - 2 = 1.
    EXPECT_TRUE(element->getBoundingRect().nearlyEquals(CRealRect(-1, 1, 6, 4), 1e-9));
}

TEST(GraphicElement, ContainsTurnsThePointBackAndKeepsTheFarEdgesOutside) {
    const auto element = plainElement({0, 0}, {20, 4});
    // The frame spans -10 to 10 and -2 to 2. Its left and top edges belong to it, the right edge
    // at x = 10 does not.
    EXPECT_TRUE(element->contains(-10, -2));
    EXPECT_FALSE(element->contains(10, 0));
    EXPECT_FALSE(element->contains(0, 8));
    element->setRotation(90);
    // Turned back by 90 degrees, (0, 8) lies 8 along the long axis, within the half length of 10;
    // (8, 0) lies 8 across it, beyond the half height of 2.
    EXPECT_TRUE(element->contains(0, 8));
    EXPECT_FALSE(element->contains(8, 0));

    const vanto::P<CGraphicCircle> circle =
        vanto::newObject<CGraphicCircle>(CRealPoint(0, 0), 10.0, *wxBLACK_PEN, *wxBLACK_BRUSH);
    // The constructor takes a diameter, so 10 means a radius of 5, and a point at exactly that
    // distance is outside. The point (4, 4) is in the bounding square but about 5.66 from the
    // centre.
    EXPECT_TRUE(circle->contains(4.99, 0));
    EXPECT_FALSE(circle->contains(5, 0));
    EXPECT_FALSE(circle->contains(4, 4));
}

TEST(GraphicElement, FlagBitsGoThroughTheFlagWordAndStatesStaySilent) {
    const auto element = plainElement({0, 0}, {1, 1});
    EXPECT_EQ(element->getFlags(), CGraphicBase::kFlagDefault);
    CCountingListener listener;
    element->addListener(&listener);
    element->setSelected(true);
    element->setEditable(true);
    element->setHover(true);
    element->addFlags(0x8);
    // The 0x1 comes from the default flags; the other bits were set by the calls above, either
    // through a named setter or directly by addFlags.
    EXPECT_EQ(element->getFlags(), 0x1 | 0x2 | 0x20 | 0x4 | 0x8);
    EXPECT_TRUE(element->isFlag8());
    // Clearing the raw bits must show in the named getters as well, since both work on the same
    // word.
    element->removeFlags(0x2 | 0x4);
    EXPECT_FALSE(element->isSelected());
    EXPECT_FALSE(element->isHover());
    element->setState(CGraphicBase::kStateMirrorX, true);
    // Selection, editing, hover, raw flags and the mirror state have all changed by now without a
    // notification. Visibility, changed next, does notify.
    EXPECT_EQ(listener.changes, 0);
    EXPECT_TRUE(element->isVisible());
    element->setVisible(false);
    EXPECT_EQ(listener.changes, 1);
    element->removeListener(&listener);

    EXPECT_FALSE(vanto::newObject<CGraphicLine>()->isSelectable());
    // The mask tests 0x1 and 0x10 together: a new rectangle has neither bit, unlike the plain
    // element, which starts with 0x1.
    EXPECT_EQ(vanto::newObject<CGraphicRectangle>()->getFlags() & 0x11, 0);
}

TEST(GraphicElement, ListenersMayStandTwiceAndAreRemovedEverywhere) {
    const auto element = plainElement({0, 0}, {1, 1});
    CCountingListener listener;
    element->addListener(&listener);
    element->addListener(&listener);
    element->setCenter({1, 1});
    // One change reaches the listener once per registration, so two registrations count two.
    EXPECT_EQ(listener.changes, 2);
    // A single call drops both registrations; a removal that stopped at the first match would
    // leave the listener attached.
    element->removeListener(&listener);
    EXPECT_FALSE(element->hasListener(&listener));
    element->setCenter({2, 2});
    EXPECT_EQ(listener.changes, 2);
}

TEST(GraphicElement, TagsAndGroupsCountOnlyTheirTrueEntries) {
    const auto element = plainElement({0, 0}, {1, 1});
    element->addTag("b");
    element->addTag("a");
    element->addTag("x");
    element->removeTag("x");
    // Asked before the tags are listed, so that an entry created by the mere question would show
    // up in the list below.
    EXPECT_FALSE(element->hasTag(wxString("y")));
    // The list comes out sorted, not in the order of adding, and the removed "x" is gone from it.
    EXPECT_EQ(element->getTags(), (std::vector<wxString>{"a", "b"}));
    EXPECT_EQ(element->getTagsText(), "a,b");

    const auto other = plainElement({0, 0}, {1, 1});
    other->copyTagsFrom(*element);
    EXPECT_TRUE(other->hasSameTags(*element));
    // The copy still has every tag of the other element; one extra tag is enough to make the sets
    // differ.
    other->addTag("c");
    EXPECT_FALSE(other->hasSameTags(*element));

    element->setGroups({3, 1});
    element->removeGroup(3);
    EXPECT_FALSE(element->isInGroup(7));
    EXPECT_EQ(element->getGroups(), std::vector<int>{1});
    other->addGroup(1);
    EXPECT_TRUE(element->sharesGroupWith(*other));
    other->removeGroup(1);
    // The group was taken from the other element only, so the first one still has its own group 1,
    // as the next check confirms.
    EXPECT_FALSE(element->sharesGroupWith(*other));
    EXPECT_TRUE(element->hasGroups());
}

TEST(GraphicElement, CopyFromTakesTheCommonFieldsButNotHintIdOrAttachment) {
    const auto source = plainElement({5, 6}, {7, 8});
    source->setRotation(30);
    source->setName("frame");
    source->setColoured(false);
    source->setState(CGraphicBase::kStateMirrorY, true);
    source->setContentId("cover.title");
    source->setContentIndex(4);
    source->setTextId("t1");
    source->setModified(true);
    source->setVisible(false);
    source->setHint("hint");
    source->addTag("logo");
    source->addGroup(9);
    // Replaces the whole flag word, so it also overrides any bit an earlier setter in this block
    // may have set.
    source->setFlags(0x31);
    // Any object can serve as an attachment; the listener class is used here only because it is
    // one.
    source->setAttachment(vanto::newObject<CCountingListener>());

    const vanto::P<CGraphicElement> copy = source->clone();
    EXPECT_EQ(copy->getCenter().x, 5);
    EXPECT_EQ(copy->getSize().y, 8);
    EXPECT_EQ(copy->getRotation(), 30);
    EXPECT_EQ(copy->getName(), "frame");
    EXPECT_FALSE(copy->isColoured());
    EXPECT_TRUE(copy->getState(CGraphicBase::kStateMirrorY));
    EXPECT_EQ(copy->getContentId(), "cover.title");
    EXPECT_EQ(copy->getContentIndex(), 4);
    EXPECT_EQ(copy->getTextId(), "t1");
    EXPECT_TRUE(copy->isModified());
    EXPECT_FALSE(copy->isVisible());
    EXPECT_TRUE(copy->hasTag(wxString("logo")));
    EXPECT_EQ(copy->getGroups(), std::vector<int>{9});
    EXPECT_EQ(copy->getFlags(), 0x31);
    EXPECT_EQ(copy->getHint(), "");
    EXPECT_FALSE(copy->getAttachment());
    // The id belongs to the single element, so a copy must keep its own instead of sharing that of
    // its source.
    EXPECT_NE(copy->getResourceId(), source->getResourceId());

    // Anything that is no element leaves the target as it is.
    const auto untouched = plainElement({1, 1}, {1, 1});
    untouched->copyFrom(vanto::newObject<CCountingListener>().get());
    EXPECT_EQ(untouched->getCenter().x, 1);
}

TEST(GraphicElement, HintAndDisplayNameFallBackToTheTypesTexts) {
    const vanto::P<CGraphicImage> image = CGraphicImage::create();
    image->setEditable(true);
    EXPECT_EQ(image->getHint(), "Double click to edit");
    image->setHint("Your photo");
    EXPECT_EQ(image->getHint(), "Your photo");

    EXPECT_EQ(CGraphicLine::create()->getDisplayName(), "Line");
    // Neither the borrowed arrow kind nor the custom type name "plain" supplies a display name, so
    // the fallback text appears.
    EXPECT_EQ(plainElement({0, 0}, {1, 1})->getDisplayName(), "Unknown");
    const vanto::P<CGraphicLine> named = CGraphicLine::create();
    named->setName("Rule");
    EXPECT_EQ(named->getDisplayName(), "Rule");
}

TEST(GraphicElement, OverlapRulesGoByThePairOfKinds) {
    const auto circleAt = [](double x, double diameter) {
        return vanto::newObject<CGraphicCircle>(CRealPoint(x, 0), diameter, *wxBLACK_PEN,
                                                *wxBLACK_BRUSH);
    };
    // Two radii of 5 add up to 10: centres 9 apart overlap, centres 10 apart only touch, which
    // does not count.
    EXPECT_TRUE(circleAt(0, 10)->intersects(*circleAt(9, 10)));
    EXPECT_FALSE(circleAt(0, 10)->intersects(*circleAt(10, 10)));

    const vanto::P<CGraphicRectangle> box = CGraphicRectangle::create(CRealRect(0, -5, 10, 10));
    // The box covers x from 0 to 10. A circle of radius 5 at 14 reaches back to 9 and overlaps; at
    // 16 it reaches only 11. The check is repeated with the operands swapped because the answer
    // must not depend on which side asks.
    EXPECT_TRUE(circleAt(14, 10)->intersects(*box));
    EXPECT_TRUE(box->intersects(*circleAt(14, 10)));
    EXPECT_FALSE(circleAt(16, 10)->intersects(*box));
    EXPECT_TRUE(box->intersects(*CGraphicRectangle::create(CRealRect(5, 0, 10, 10))));
    // The two boxes share the edge at x = 10 and nothing more, which is no overlap.
    EXPECT_FALSE(box->intersects(*CGraphicRectangle::create(CRealRect(10, 0, 10, 10))));
    // Lines and points never overlap anything.
    const vanto::P<CGraphicLine> line =
        vanto::newObject<CGraphicLine>(CRealPoint(0, 0), CRealPoint(10, 0), *wxBLACK_PEN);
    // The line runs straight through the middle of the box, so a geometric test would have said
    // true.
    EXPECT_FALSE(line->intersects(*box));
}

// Says it is a circle without being one.
class CFalseCircle : public CPlainElement {
public:
    int getType() const override { return kGraphicTypeCircle; }
};

TEST(GraphicElement, AnElementThatClaimsTheCircleKindWithoutBeingOneIsACastError) {
    const vanto::P<CFalseCircle> impostor = vanto::newObject<CFalseCircle>();
    // The rule is chosen by getType, and the element is then cast to the class that kind stands
    // for. The cast is checked, so a wrong kind ends in an exception instead of reading circle
    // fields that are not there.
    EXPECT_THROW(impostor->intersects(*CGraphicRectangle::create(CRealRect(0, 0, 1, 1))),
                 vanto::CCastError);
}

TEST(GraphicElement, ResourceIdsArePositiveAndTheSameSignedAndUnsigned) {
    std::set<std::uint64_t> ids;
    for (int i = 0; i < 2000; ++i) {
        const vanto::P<CGraphicPoint> point = CGraphicPoint::create();
        // A positive signed value has its top bit clear, which is why the unsigned form compared
        // next is the same number.
        EXPECT_GT(point->getResourceId(), 0);
        EXPECT_EQ(static_cast<std::uint64_t>(point->getResourceId()), point->getUniqueId());
        ids.insert(point->getUniqueId());
    }
    // The set drops duplicates, so the full count proves that no id came twice, even though each
    // point is released before the next is made.
    EXPECT_EQ(ids.size(), 2000u);
}

// The common attributes as the node holds them after writing.
struct SWrittenNode {
    wxXmlNode node{wxXML_ELEMENT_NODE, "element"};
    // Kept beside the node so that a test can hand the same store to readXml. Both members are
    // initialised before the constructor body writes into them, and later changes to the element
    // do not show here.
    vanto::P<CBase64Resources> store = vanto::newObject<CBase64Resources>();

    explicit SWrittenNode(CGraphicElement& element) { element.writeXml(&node, *store); }
    // The marker tells a missing attribute from one written empty or as "false".
    wxString attribute(const wxString& name) const { return node.GetAttribute(name, "<none>"); }
    // Goes two levels down: the names of the children of each child called by the given name. The
    // result is empty when there is no such child.
    std::vector<wxString> childNames(const wxString& under) const {
        std::vector<wxString> names;
        for (const wxXmlNode* child = node.GetChildren(); child; child = child->GetNext()) {
            if (child->GetName() == under) {
                for (const wxXmlNode* c = child->GetChildren(); c; c = c->GetNext()) {
                    names.push_back(c->GetName());
                }
            }
        }
        return names;
    }
};

TEST(GraphicElement, CommonAttributesAreWrittenOnlyWhereTheyCarrySomething) {
    const auto bare = plainElement({1.5, -2}, {30, 40});
    const SWrittenNode plain(*bare);
    EXPECT_EQ(plain.attribute("name"), "<none>");
    EXPECT_EQ(plain.attribute("coloured"), "true");
    EXPECT_EQ(plain.attribute("rotation"), "0");
    EXPECT_EQ(plain.attribute("visible"), "true");
    EXPECT_EQ(plain.attribute("mirror-x"), "<none>");
    EXPECT_EQ(plain.attribute("modified"), "<none>");
    EXPECT_EQ(plain.attribute("content-index"), "<none>");
    EXPECT_TRUE(plain.childNames("tags").empty());
    // Fixes the order of the children too: the centre comes first and the size directly after it.
    EXPECT_EQ(plain.node.GetChildren()->GetName(), "center");
    EXPECT_EQ(plain.node.GetChildren()->GetAttribute("x"), "1.5");
    EXPECT_EQ(plain.node.GetChildren()->GetNext()->GetAttribute("height"), "40");

    bare->addTag("b");
    bare->addTag("a");
    bare->addTag("gone");
    bare->removeTag("gone");
    bare->addGroup(2);
    // Group 0 is written like any other, giving two group nodes below, although reading drops
    // numbers under 1.
    bare->addGroup(0);
    bare->setContentIndex(3);
    bare->setState(CGraphicBase::kStateMirrorX, true);
    const SWrittenNode full(*bare);
    // A tag becomes the name of its own child element, whereas groups all become elements called
    // "group".
    EXPECT_EQ(full.childNames("tags"), (std::vector<wxString>{"a", "b"}));
    EXPECT_EQ(full.childNames("groups"), (std::vector<wxString>{"group", "group"}));
    EXPECT_EQ(full.attribute("content-index"), "3");
    EXPECT_EQ(full.attribute("mirror-x"), "true");
}

TEST(GraphicElement, ReadingKeepsWhatTheNodeDoesNotNameAndDropsGroupsBelowOne) {
    wxXmlDocument xml;
    // The odd spellings are deliberate input: SIZE and TRUE are in capitals and still understood.
    // Centre, visible and coloured are left out, so the element must keep its own values for them.
    const wxString text =
        "<e name='n' rotation='450' modified='TRUE' content-id='c'>"
        "<SIZE width='3' height='4'/><tags><x/><y/></tags>"
        "<groups><group nr='0'/><group nr='5'/><other nr='6'/><group nr='-2'/></groups></e>";
    wxStringInputStream input(text);
    ASSERT_TRUE(xml.Load(input));
    const auto element = plainElement({7, 8}, {1, 1});
    element->setVisible(true);
    CCountingListener listener;
    element->addListener(&listener);
    const auto store = vanto::newObject<CBase64Resources>();
    element->readXml(xml.GetRoot(), *store);
    // Reading fills the fields without notifying, unlike the setters.
    EXPECT_EQ(listener.changes, 0);
    element->removeListener(&listener);
    EXPECT_EQ(element->getName(), "n");
    // The stored angle is taken as it stands; setRotation would have wrapped 450 to 90.
    EXPECT_EQ(element->getRotation(), 450);
    EXPECT_TRUE(element->isModified());
    EXPECT_EQ(element->getCenter().x, 7);
    EXPECT_EQ(element->getSize().y, 4);
    EXPECT_TRUE(element->isVisible());
    EXPECT_TRUE(element->isColoured());
    EXPECT_EQ(element->getTags(), (std::vector<wxString>{"x", "y"}));
    // The numbers 0 and -2 are dropped, while 6 is taken although its element is called "other":
    // only the nr attribute counts.
    EXPECT_EQ(element->getGroups(), (std::vector<int>{5, 6}));
}

TEST(GraphicElement, MarksStoredFalseReadBackFalse) {
    const auto source = plainElement({1, 1}, {2, 2});
    source->setVisible(false);
    source->setColoured(false);
    const SWrittenNode written(*source);
    const auto element = plainElement({0, 0}, {1, 1});
    // Set beforehand so that only an explicit "false" in the node can explain the cleared state at
    // the end.
    element->setState(CGraphicBase::kStateMirrorX, true);
    // The written node is const, so the attribute goes into a copy, which brings its attributes
    // and children along. It has to be added by hand because the writer leaves out a mirror mark
    // that is not set.
    wxXmlNode node(written.node);
    node.AddAttribute("mirror-x", "false");
    element->readXml(&node, *written.store);
    EXPECT_FALSE(element->isVisible());
    EXPECT_FALSE(element->isColoured());
    EXPECT_FALSE(element->getState(CGraphicBase::kStateMirrorX));
}

}  // namespace
}  // namespace graphics
