/*
 * These tests build one dialog from an XML description and check that its elements become working
 * controls with the described settings. The fixture loads the text, builds the frame through the
 * window system registered as default and realizes it, so a test can reach both a control and its
 * recording peer by id. The tests then compare the two sides, act as the user through the peers,
 * and compute sizes from the fixed text measures those peers use.
 */
#include <gtest/gtest.h>

#include <string>

#include "vanto/gui/Button.h"
#include "vanto/gui/CheckBox.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/DropList.h"
#include "vanto/gui/EditField.h"
#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/SelectField.h"
#include "vanto/gui/TextField.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/tests/ControlTestSupport.h"

namespace vanto::gui::test {
namespace {

// Some values are odd on purpose: Right and TRUE show that case does not matter, while middle and
// yes are not recognized and leave the left alignment and the unmasked field.
const char kDescription[] = R"(<gui>
  <frame id="dialog" layout="growvert">
    <textarea id="intro" text="Choose a speed" textalign="middle"/>
    <textfield id="title" text="Title" textalign="Right"/>
    <checkbox id="verify" text="Verify"/>
    <droplist id="speed">
      <entry text="4x"/><entry text="8x" selected="TRUE"/><entry text="16x"/>
    </droplist>
    <editfield id="secret" password="TRUE"/>
    <editfield id="plain" password="yes"/>
    <editarea id="log" readonly="true"/>
    <editarea id="notes"/>
    <selectfield id="a" text="A" selectgroup="g"/>
    <selectfield id="b" text="B" selectgroup="g"/>
    <layoutgroup layout="growhorz">
      <button id="ok" text="OK" widthlink="row"/>
      <button id="cancel" text="Cancel" widthlink="row"/>
      <button id="help" text="Help me please" widthlink="row">
        <details><sizelimit limit="lower" sizetype="min" text="" heightchars="2"/></details>
      </button>
    </layoutgroup>
  </frame>
</gui>)";

class BuiltControls : public ::testing::Test {
protected:
    P<CRecordingWindowSystem> system = newObject<CRecordingWindowSystem>();
    P<CGUIBuilder> builder = newObject<CGUIBuilder>();
    P<IWindow> frame;

    // The order matters: the builder finds its window system in the registry by id, so it must be
    // registered before build, and the peers exist only after realize. A fixed 96 DPI keeps sizes
    // the same on every machine.
    void SetUp() override {
        setDpiSource([] { return std::int64_t{96}; });
        getWindowSystemRegistry()->put(String(u"default"), system);
        builder->loadFromString(String::fromUTF8(kDescription));
        frame = builder->build(String(u"dialog"), nullptr, nullptr, true);
        frame->realize();
    }
    // The registry and the DPI source are shared by the whole process, so both are reset for the
    // tests that follow.
    void TearDown() override {
        frame->unrealize();
        getWindowSystemRegistry()->put(String(u"default"), nullptr);
        setDpiSource(nullptr);
    }
    // The cast to a reference throws if the control has another type, so a wrong element type
    // fails the test at once.
    template <class T>
    T& child(const char16_t* id) {
        return dynamic_cast<T&>(*frame->findChild(String(id), true));
    }
    template <class Peer>
    Peer& peer(const char16_t* id) {
        return dynamic_cast<Peer&>(*frame->findChild(String(id), true)->getCoreWindow());
    }
};

TEST_F(BuiltControls, EveryElementMakesItsControl) {
    EXPECT_TRUE(dynamic_cast<CTextArea*>(&child<IWindow>(u"intro")));
    EXPECT_EQ(child<ITextField>(u"intro").getTextAlign(), 0);  // "middle" is no alignment
    EXPECT_TRUE(peer<CRecordingTextFieldPeer>(u"intro").wrapped);
    EXPECT_EQ(child<ITextField>(u"title").getTextAlign(), 2);
    EXPECT_FALSE(child<ICheckBox>(u"verify").isChecked());
    auto& speed = child<IDropList>(u"speed");
    EXPECT_EQ(speed.getEntryCount(), 3);
    EXPECT_EQ(speed.getSelectedIndex(), 1);
    EXPECT_EQ(peer<CRecordingDropListPeer>(u"speed").entries,
              (std::vector<std::string>{"4x", "8x", "16x"}));
    EXPECT_TRUE(peer<CRecordingEditFieldPeer>(u"secret").masked);
    EXPECT_FALSE(peer<CRecordingEditFieldPeer>(u"plain").masked);
    EXPECT_TRUE(child<IEditField>(u"log").isReadOnly());
    EXPECT_FALSE(peer<CRecordingEditFieldPeer>(u"log").type(String(u"x")));
    EXPECT_FALSE(child<IEditField>(u"notes").isReadOnly());
    EXPECT_TRUE(peer<CRecordingEditFieldPeer>(u"log").multiLine);
}

TEST_F(BuiltControls, SelectGroupAndButtonsWork) {
    auto& a = child<ISelectField>(u"a");
    auto& b = child<ISelectField>(u"b");
    ASSERT_TRUE(a.getGroup());
    peer<CRecordingSelectFieldPeer>(u"a").click();
    // Clicking b must clear a in the control and in its peer, since one group allows a single
    // selected field.
    peer<CRecordingSelectFieldPeer>(u"b").click();
    EXPECT_FALSE(a.isSelected());
    EXPECT_TRUE(b.isSelected());
    EXPECT_FALSE(peer<CRecordingSelectFieldPeer>(u"a").marked);
    int pressed = 0;
    child<IButton>(u"ok").getCallbacks().add([&pressed](IButton&) { ++pressed; });
    peer<CRecordingButtonPeer>(u"ok").press();
    EXPECT_EQ(pressed, 1);
}

TEST_F(BuiltControls, WidthLinkedButtonsShareTheWidestAndLimitsApply) {
    // Recording peers measure 7 pixels a character and 13 a line.
    for (const char16_t* id : {u"ok", u"cancel", u"help"}) {
        SCOPED_TRACE(String(id).toStdString());
        auto& button = child<IWindow>(id);
        // Each computation starts with an empty list of visited items; entries left from an
        // earlier one could change how links are followed.
        std::vector<const ILayoutItem*> visited;
        const SLayoutSize linked = CGrowLayout::computeItemSize(button, kMinimumSize, visited);
        // Alone, the three texts of 2, 6 and 14 characters would need 14, 42 and 98 pixels; the
        // link gives all three buttons 98.
        EXPECT_EQ(linked.width, 14 * 7);  // "Help me please"
    }
    // The lower limit of two text lines raises only the help button's height.
    std::vector<const ILayoutItem*> visited;
    // Two lines of 13 pixels make 26. The link covers widths only, so the OK button below stays
    // lower.
    EXPECT_EQ(CGrowLayout::computeItemSize(child<IWindow>(u"help"), kMinimumSize, visited).height,
              26);
    visited.clear();
    EXPECT_LT(CGrowLayout::computeItemSize(child<IWindow>(u"ok"), kMinimumSize, visited).height,
              26);
}

}  // namespace
}  // namespace vanto::gui::test
