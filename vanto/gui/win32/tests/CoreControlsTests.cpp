/*
 * Drives the controls through their portable interfaces and through the pointer and keyboard, then
 * compares what listeners, native wx windows and peers report. Most tests build a scene of
 * controls in a frame, look up the native window or the peer behind a portable control, and act on
 * either side. Events arrive through the wx event loop, so results of simulated input are waited
 * for before they are compared. The line counting of the text area is checked without a window,
 * with a made-up character width.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/LayoutGroup.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/win32/CoreEditField.h"
#include "vanto/gui/win32/CoreImageButton.h"
#include "vanto/gui/win32/CoreTextField.h"
#include "vanto/gui/win32/DropTargetBridge.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/tests/TestControls.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

// Several recorders write into one log held by reference, so the order of its entries shows the
// order in which the listeners were called.
class CPressRecorder : public CObject, public IButtonListener {
public:
    CPressRecorder(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    void buttonPressed(IButton& button) override {
        m_log.push_back(m_name + ":" + button.getText().toStdString());
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class CTextRecorder : public CObject, public IEditFieldTextChangeListener {
public:
    void textChanged(IEditField& field) override { texts.push_back(field.getText().toStdString()); }
    std::vector<std::string> texts;
};

// Gives the screen point in the middle of a control. GetPosition() is relative to the parent's
// client area, so the parent has to convert it: a control at (10, 20) of size 80 x 30 gives the
// parent's client point (50, 35). A window without a parent cannot be passed.
wxPoint centreOf(IWindow& window) {
    wxWindow* const native = nativeOf(window);
    const wxSize size = native->GetSize();
    return native->GetParent()->ClientToScreen(native->GetPosition() +
                                               wxPoint(size.GetWidth() / 2, size.GetHeight() / 2));
}

TEST(CoreControlsTest, AFrameOfControlsLaysOutDrawsAndTakesInput) {
    // Declared before the scene so that it is released after it: the pointer and keys stay
    // reserved until the windows are gone.
    const CInputLock input;
    CCoreControlsScene scene;
    ASSERT_TRUE(scene.show());

    std::vector<std::string> log;
    scene.button->addButtonListener(newObject<CPressRecorder>(log, "first").get());
    // The frail registration is paired with keepAlive(), which makes the scene hold the listener
    // past this statement. The strong one above gets a temporary and relies on the button to hold
    // it.
    scene.button->addButtonListenerFrail(scene.keepAlive(newObject<CPressRecorder>(log, "second")));
    scene.button->getCallbacks().add([&log](IButton&) { log.push_back("callback"); });
    scene.imageButton->addButtonListener(newObject<CPressRecorder>(log, "image").get());
    const auto typed = newObject<CTextRecorder>();
    scene.name->addTextChangeListener(typed.get());

    testing::saveScreenshot(testing::captureWindow(*nativeOf(*scene.frame)), "core-frame");

    // The controls are stacked by the grow layouts: nothing overlaps, and the wrapping text
    // area took more than one line.
    EXPECT_GT(nativeOf(*scene.notes)->GetSize().GetHeight(),
              2 * nativeOf(*scene.label)->GetSize().GetHeight() - 2);

    wxUIActionSimulator sim;
    sim.MouseMove(centreOf(*scene.button));
    testing::yieldToEvents();
    sim.MouseClick();
    // One click writes three entries, one from each listener and one from the callback. Waiting
    // for all three avoids comparing a half-filled log.
    ASSERT_TRUE(testing::waitFor([&log] { return log.size() >= 3; }));
    // The listener added last is told first, and the callbacks come after the listeners.
    EXPECT_EQ(
        log, (std::vector<std::string>{"second:Burn & verify", "first:Burn & verify", "callback"}));

    // The image button turns hot under the pointer.
    sim.MouseMove(centreOf(*scene.imageButton));
    auto* const imagePeer =
        dynamic_cast<CCoreImageButton*>(scene.imageButton->getCoreWindow().get());
    ASSERT_NE(imagePeer, nullptr);
    ASSERT_TRUE(testing::waitFor([imagePeer] { return imagePeer->isHot(); }));
    testing::saveScreenshot(testing::captureWindow(*nativeOf(*scene.frame)),
                            "core-image-button-hot");
    // Without clearing, the entries of the first click would satisfy the wait below at once.
    log.clear();
    sim.MouseClick();
    ASSERT_TRUE(testing::waitFor([&log] { return !log.empty(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"image:Open image"}));

    // Typing reaches the text-change listeners and the text.
    nativeOf(*scene.name)->SetFocus();
    // Lets the focus change take effect first, because simulated keys go to whichever window has
    // the focus.
    testing::yieldToEvents();
    sim.Text("Disc");
    ASSERT_TRUE(testing::waitFor([&scene] { return scene.name->getText() == "Disc"; }));
    ASSERT_FALSE(typed->texts.empty());
    // Typing four characters may report several texts in between, so just the last one is
    // compared.
    EXPECT_EQ(typed->texts.back(), "Disc");

    auto* const secretPeer = dynamic_cast<CCoreEditField*>(scene.secret->getCoreWindow().get());
    auto* const namePeer = dynamic_cast<CCoreEditField*>(scene.name->getCoreWindow().get());
    ASSERT_TRUE(secretPeer && namePeer);
    EXPECT_TRUE(secretPeer->isMasked());
    EXPECT_FALSE(namePeer->isMasked());
}

TEST(CoreControlsTest, AnEditFieldIsMaskedOnlyWhenItsPasswordPropertyIsTrue) {
    CCoreControlsScene scene;
    // The property has three states: missing and false both leave the field readable, and only
    // true masks it.
    const struct {
        std::optional<bool> property;
        bool masked;
    } cases[] = {{std::nullopt, false}, {false, false}, {true, true}};
    for (const auto& c : cases) {
        const auto field = newObject<CTestEditField>("x", c.property);
        scene.frame->addChild(field.get(), nullptr);
        field->realize();
        auto* const peer = dynamic_cast<CCoreEditField*>(field->getCoreWindow().get());
        ASSERT_NE(peer, nullptr);
        // A failure prints 1 or 0 for the property, or -1 when it was not set.
        EXPECT_EQ(peer->isMasked(), c.masked) << (c.property ? *c.property : -1);
    }
}

TEST(CoreControlsTest, TextsKeepTheirCharacters) {
    CCoreControlsScene scene;
    ASSERT_TRUE(scene.show());
    scene.button->setText("Copy & paste");
    EXPECT_EQ(scene.button->getText().toStdString(), "Copy & paste");
    // wx takes a single ampersand in a label as the mark of a shortcut letter, so the native label
    // carries it doubled while getText() returns the text as it was set.
    EXPECT_EQ(nativeOf(*scene.button)->GetLabel().ToStdString(), "Copy && paste");
    scene.label->setText("Audio & video");
    EXPECT_EQ(scene.label->getText().toStdString(), "Audio & video");
    scene.log->setText("first\r\nsecond\nthird");
    // Both kinds of line break come back as a plain line feed.
    EXPECT_EQ(scene.log->getText().toStdString(), "first\nsecond\nthird");
}

TEST(CoreControlsTest, TextAreaLinesWrapAtBreaks) {
    // Every character is 10 pixels wide.
    const auto measure = [](const std::u16string& part) {
        return static_cast<std::int32_t>(part.size()) * 10;
    };
    // At 10 pixels a character, "one two three" at width 80 fits "one two" (70) and moves "three"
    // to a second line. "a b c d" at 30 gives "a b" and "c d", so a line that fills the width
    // exactly still fits. A break at the end adds no line, a word wider than the area is not
    // split, and an empty text or a width of 0 counts as one line.
    const struct {
        const char16_t* text;
        std::int32_t width;
        std::int32_t lines;
    } cases[] = {
        {u"", 100, 1},
        {u"anything", 0, 1},
        {u"one two", 1000, 1},
        {u"one two three", 80, 2},
        {u"one\r\ntwo", 1000, 2},
        {u"one\r\ntwo\r\n", 1000, 2},
        {u"unbreakableword", 50, 1},
        {u"a b c d", 30, 2},
    };
    for (const auto& c : cases) {
        // Names the failing case by its length and width, such as "13 at 80".
        EXPECT_EQ(CCoreTextArea::countWrappedLines(c.text, c.width, measure), c.lines)
            << std::u16string(c.text).size() << " at " << c.width;
    }
}

}  // namespace
}  // namespace vanto::gui::win32

namespace vanto::gui::win32 {
namespace {

class CEnterCounter : public CObject, public IDragDropTarget {
public:
    std::int32_t getAcceptedEffects(IMultiFormatData*) override { return kDropCopy; }
    void dragEnter(IDragDropTargetEvent& e) override {
        ++entered;
        effect = e.getDropEffect();
    }
    void dragOver(IDragDropTargetEvent&) override {}
    void dragLeave(IDragDropTargetEvent&) override { ++left; }
    void drop(IDragDropTargetEvent&) override {}
    int entered = 0;
    int left = 0;
    std::int32_t effect = -1;
};

// Calls the bridge's wx entry points directly, so no drag has to be simulated and no input lock is
// held.
TEST(CoreControlsTest, AWindowsDropHandlerBecomesItsWxDropTarget) {
    testing::CCoreControlsScene scene;
    const auto handler = newObject<CEnterCounter>();
    scene.notes->setDragDropTargetStrong(handler.get());
    wxWindow* const native = testing::nativeOf(*scene.notes);
    auto* const bridge = dynamic_cast<CDropTargetBridge*>(native->GetDropTarget());
    ASSERT_NE(bridge, nullptr);
    // A drag that offers nothing this window accepts: it is told, with no effect.
    EXPECT_EQ(bridge->OnEnter(5, 5, wxDragCopy), wxDragNone);
    bridge->OnLeave();
    // The leave is told once the events of the moment ran without a drop.
    EXPECT_EQ(handler->left, 0);
    testing::yieldToEvents();
    EXPECT_EQ(handler->entered, 1);
    EXPECT_EQ(handler->left, 1);
    EXPECT_EQ(handler->effect, kDropNone);

    // Clearing the handler also takes the drop target off the wx window, which owns it; bridge
    // must not be used from here on.
    scene.notes->setDragDropTarget(nullptr);
    EXPECT_EQ(native->GetDropTarget(), nullptr);
}

}  // namespace
}  // namespace vanto::gui::win32
