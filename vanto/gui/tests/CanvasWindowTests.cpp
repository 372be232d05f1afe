/*
 * Checks a canvas window's two settings, the double-buffer flag and the painter, and how they
 * travel to the peer. Without a peer they are only stored, and the peer reads them when it is
 * made; while a peer exists, changes are passed on as calls that the recording system logs.
 * Painters can be held or frail, and the tests follow the difference through reference counts.
 * Further tests cover the constructor that takes a parent, realizing without a usable factory, and
 * the builder's double-buffer attribute.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/SystemErrors.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/CanvasWindow.h"
#include "vanto/gui/ControlPattern.h"
#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/tests/ControlTestSupport.h"
#include "vanto/gui/tests/RecordingDraw.h"
#include "vanto/gui/testsupport/RecordingCanvas.h"

namespace vanto::gui::test {
namespace {

// Writes down each paint with the window's size and fills the window.
class CNotePainter : public CObject, public virtual ICanvasWindowPainter {
public:
    // The size is read from the window at paint time, so the note shows the size the painter
    // really saw.
    void paint(ICanvasWindow& window, IDraw& draw) override {
        const CSize size = window.getSize();
        painted.push_back(std::to_string(size.width) + "x" + std::to_string(size.height));
        draw.fillRect(CRect{0, 0, size.width, size.height});
    }
    // Left empty so that painted counts calls to paint() alone.
    void paintBackground(ICanvasWindow&, IDraw&) override {}

    std::vector<std::string> painted;
};

class Canvases : public ::testing::Test, public ControlFixture {
protected:
    P<CCanvasWindow> canvas = newObject<CCanvasWindow>(nullptr, true, 0, nullptr);
    P<CNotePainter> painter = newObject<CNotePainter>();

    // Looked up on each call, so it follows the canvas to a new peer after a realize cycle.
    CRecordingCanvasPeer* peer() { return peerOf<CRecordingCanvasPeer>(*canvas); }
    // The fixture itself holds a reference, so tests take a base count first and compare against
    // that.
    std::int32_t references() const { return painter->getRefCount(); }
};

TEST_F(Canvases, TheFlagReachesThePeerBeforeItIsStoredAndOnlyWhenItChanges) {
    canvas->setDoubleBuffered(false);  // no peer, no change
    EXPECT_FALSE(canvas->isDoubleBuffered());
    shown(canvas);
    EXPECT_FALSE(peer()->doubleBuffered);
    canvas->setDoubleBuffered(false);
    // The flag was already false, so no call may reach the peer.
    EXPECT_TRUE(system->callLog->matching("setDoubleBuffered").empty());
    canvas->setDoubleBuffered(true);
    canvas->setDoubleBuffered(true);
    canvas->setDoubleBuffered(false);
    // Three calls give two entries, since the repeated true is dropped. "owner false" beside
    // "true" shows that the window still had its old value when the peer was told.
    EXPECT_EQ(system->callLog->matching("setDoubleBuffered"),
              (std::vector<std::string>{"?.setDoubleBuffered true, owner false",
                                        "?.setDoubleBuffered false, owner true"}));
    EXPECT_FALSE(peer()->doubleBuffered);
}

TEST_F(Canvases, HeldAndFrailPaintersKeepTheirReferences) {
    const std::int32_t base = references();
    canvas->setPainterFrail(painter.get());
    {
        // The block ends the copy's life before the next count is taken; a strong copy would
        // otherwise still be counted.
        const PFrail<ICanvasWindowPainter> got = canvas->getPainter();
        EXPECT_EQ(got.get(), painter.get());
        EXPECT_FALSE(got.isStrong());
        EXPECT_EQ(references(), base);
    }
    canvas->setPainter(painter.get());
    canvas->setPainter(painter.get());  // the same painter again: still one reference
    // Setting the held painter again must neither leak a reference nor drop the last one.
    EXPECT_EQ(references(), base + 1);
    {
        const PFrail<ICanvasWindowPainter> got = canvas->getPainter();
        EXPECT_TRUE(got.isStrong());
        EXPECT_EQ(references(), base + 2);  // the copy holds one of its own
    }
    // Frail again: the window lets its reference go; empty clears it.
    canvas->setPainterFrail(painter.get());
    EXPECT_EQ(references(), base);
    canvas->setPainter(painter.get());
    canvas->setPainter(nullptr);
    EXPECT_EQ(references(), base);
    EXPECT_FALSE(canvas->getPainter());
    // An empty painter reports a strong hold, even though nothing is held.
    EXPECT_TRUE(canvas->getPainter().isStrong());
}

TEST_F(Canvases, DestroyingTheWindowReleasesOnlyAHeldPainter) {
    const std::int32_t base = references();
    // The held case goes from base + 1 back to base. The frail case must stay at base throughout;
    // a mistaken release on destruction would show as base - 1.
    for (const bool held : {true, false}) {
        P<CCanvasWindow> window = newObject<CCanvasWindow>(nullptr, true, 0, nullptr);
        if (held) {
            window->setPainter(painter.get());
        } else {
            window->setPainterFrail(painter.get());
        }
        EXPECT_EQ(references(), base + (held ? 1 : 0)) << held;
        // Drops the only handle, which destroys the window.
        window = nullptr;
        EXPECT_EQ(references(), base) << held;
    }
}

TEST_F(Canvases, APainterSetBeforeThePeerPaintsAndSurvivesARealizeCycle) {
    canvas->setPainterFrail(painter.get());
    canvas->setDoubleBuffered(true);
    shown(canvas);
    // Resized after the peer was made, so the note of 120x40 proves that the painter sees the
    // current size.
    canvas->setSize(CSize{120, 40});
    CRecordingDraw draw;
    peer()->paint(draw);
    EXPECT_EQ(painter->painted, (std::vector<std::string>{"120x40"}));
    // Nothing reached the peer as a call: it read both when it was made.
    EXPECT_TRUE(system->callLog->matching("setPainter").empty());

    canvas->unrealize();
    EXPECT_FALSE(canvas->hasCoreWindow());
    canvas->realize();
    ASSERT_TRUE(peer());
    EXPECT_TRUE(peer()->doubleBuffered);
    EXPECT_EQ(peer()->painter.get(), painter.get());
    // The new peer must take over the kind of hold too; a strong one here would keep a frail
    // painter alive.
    EXPECT_FALSE(peer()->painter.isStrong());
    peer()->paint(draw);
    EXPECT_EQ(painter->painted.size(), 2u);

    // Changes while realized go to the peer with their kind of hold.
    const P<CNotePainter> other = newObject<CNotePainter>();
    canvas->setPainter(other.get());
    EXPECT_TRUE(peer()->painter.isStrong());
    canvas->setPainter(nullptr);
    peer()->paint(draw);  // nothing to draw
    // This painter was set and cleared with no paint in between, so any note would mean that the
    // peer still used it.
    EXPECT_TRUE(other->painted.empty());
    // Only the two changes made while a peer existed appear; the frail painter set at the start
    // never went through a call.
    EXPECT_EQ(system->callLog->matching("setPainter"),
              (std::vector<std::string>{"?.setPainter held", "?.setPainter none"}));
}

TEST_F(Canvases, TheLongConstructorJoinsTheParent) {
    // Passing a parent is enough to get a peer at once, with no separate addChild() or realize().
    const P<CCanvasWindow> child =
        newObject<CCanvasWindow>(nullptr, true, 0, nullptr, frame.get(), nullptr, nullptr);
    EXPECT_EQ(child->getParentWindow(), static_cast<IWindow*>(frame.get()));
    EXPECT_TRUE(child->hasCoreWindow());
    EXPECT_FALSE(child->isDoubleBuffered());
    EXPECT_FALSE(child->getPainter());
}

TEST_F(Canvases, RealizeFailsCleanlyWithoutARightFactory) {
    const String key(corefactory::kCanvasWindow);
    const P<IBase> factory = system->getCoreWindowFactory(key);
    system->removeCoreWindowFactory(key, factory.get());
    // Adding to the frame tries to realize the canvas and throws, but the parent stays set, which
    // the realize() calls below rely on.
    EXPECT_THROW(frame->addChild(canvas.get(), nullptr), CNoSuchObjectError);
    EXPECT_FALSE(canvas->hasCoreWindow());
    const P<IBase> stranger = newObject<CValueList>();
    system->addCoreWindowFactory(key, stranger.get());
    EXPECT_THROW(canvas->realize(), CCastError);
    EXPECT_FALSE(canvas->hasCoreWindow());
    system->removeCoreWindowFactory(key, stranger.get());
    system->addCoreWindowFactory(key, factory.get());
    // Set after both failures and before a peer exists, so the peer can know it only by reading it
    // from the window.
    canvas->setPainter(painter.get());  // kept while there was no peer
    canvas->realize();
    ASSERT_TRUE(peer());
    EXPECT_EQ(peer()->painter.get(), painter.get());
}

TEST_F(Canvases, TheBuilderReadsTheDoubleBufferAttribute) {
    // The builder gets its window system from this shared registry, so the fixture's recording
    // system is put there under the default name.
    getWindowSystemRegistry()->put(String(u"default"), system);
    struct Case {
        const char* attribute;
        bool doubleBuffered;
    };
    // Only the word "true", in either case, switches the flag on; "yes", an empty value and a
    // missing attribute leave it off. The texts begin with a space so they can be appended
    // straight after the id.
    for (const Case& c :
         {Case{" doublebuffer=\"true\"", true}, Case{" doublebuffer=\"TRUE\"", true},
          Case{" doublebuffer=\"false\"", false}, Case{" doublebuffer=\"yes\"", false},
          Case{" doublebuffer=\"\"", false}, Case{"", false}}) {
        const P<CGUIBuilder> builder = newObject<CGUIBuilder>();
        builder->loadFromString(
            String::fromUTF8Bytes(std::string("<gui><canvas id=\"c\"") + c.attribute + "/></gui>"));
        const P<IWindow> built = builder->build(String(u"c"), frame.get(), nullptr, true);
        // The raw pointer stays valid through this pass because built holds the window.
        auto* const made = dynamic_cast<CCanvasWindow*>(built.get());
        ASSERT_TRUE(made) << c.attribute;
        EXPECT_EQ(made->isDoubleBuffered(), c.doubleBuffered) << c.attribute;
        ASSERT_TRUE(peerOf<CRecordingCanvasPeer>(*made)) << c.attribute;
        // The window's flag alone would not show that the peer was made with it, so both are
        // compared.
        EXPECT_EQ(peerOf<CRecordingCanvasPeer>(*made)->doubleBuffered, c.doubleBuffered);
        // Takes the canvas out again, so canvases do not pile up in the frame from case to case.
        frame->removeChild(made);
    }
    // Clears the shared entry, so code that runs later does not find this fixture's window system.
    getWindowSystemRegistry()->put(String(u"default"), nullptr);
}

}  // namespace
}  // namespace vanto::gui::test
