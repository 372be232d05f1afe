/*
 * Checks that check boxes and radio fields stay in step with their native peers in both
 * directions. A scene builds and shows a frame of such controls; the first test clicks on their
 * marks and also changes them from the program, counting calls and recording callbacks so that a
 * change reported twice or echoed back would show up as an extra entry. The second test compares
 * the sizes the peers ask for with the measured size of their labels. Both need the scene shown
 * before they touch a peer.
 */
#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/LayoutGroup.h"
#include "vanto/gui/WindowSequence.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/tests/TestChoiceControls.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

// Reads the state back from the check box at each report and keeps the reports in order, so a
// repeated report shows as a longer list even when the state is the same.
class CStateRecorder : public CObject, public ICheckBoxStateListener {
public:
    void checkBoxStateChanged(ICheckBox& checkBox) override {
        states.push_back(checkBox.isChecked());
    }
    std::vector<bool> states;
};

// The burn options of a disc project: three check boxes and a group of three write speeds.
class CChoiceScene {
public:
    CChoiceScene() {
        frame = newObject<CFrameWindow>(0, "Burn options", nullptr, nullptr, true, 0,
                                        testWindowSystem().get());
        const P<ILayoutGroup> content = newContentWithMargins(*frame, m_kept);
        place(newObject<CTestTextField>("After burning"), content.get());
        verify = place(newObject<CTestCheckBox>("Verify the written data", true), content.get());
        eject = place(newObject<CTestCheckBox>("Eject the disc", false), content.get());
        finalize = place(newObject<CTestCheckBox>("Close the disc (no more sessions)", false),
                         content.get());
        place(newObject<CTestTextField>(""), content.get());
        place(newObject<CTestTextField>("Write speed"), content.get());
        const P<IArray> group = CArray::create(3);
        for (const char* text : {"Maximum", "16x", "8x (safest for old players)"}) {
            // speeds is still empty when the first field is made, so "Maximum" starts selected and
            // the other two do not.
            speeds.push_back(
                place(newObject<CTestSelectField>(text, speeds.empty()), content.get()));
            group->add(static_cast<IWindow*>(speeds.back().get()));
        }
        place(newObject<CTestTextField>(""), content.get());
        // The ring is filled from the complete array before it is handed to the fields, so each
        // field gets a group that already holds all three.
        const P<CCycleWindowSequence> ring = newObject<CCycleWindowSequence>();
        ring->addWindows(*group->createEnum());
        for (const auto& speed : speeds) {
            speed->setGroup(ring.get());
        }
    }
    // The body runs before the members are destroyed, so the windows still exist while the last
    // events are handled.
    ~CChoiceScene() {
        frame->setVisible(false);
        frame->unrealize();
        yieldToEvents();
    }

    bool show() {
        // The width is fixed at 340 and the height follows from the content.
        const SLayoutSize request{340, 0, true, false};
        frame->fitToContent(kPreferredSize, &request);
        frame->setPosition(CPoint{40, 40});
        frame->setVisible(true);
        return waitFor([this] { return nativeOf(*frame)->IsShownOnScreen(); });
    }

    P<CFrameWindow> frame;
    P<CTestCheckBox> verify, eject, finalize;
    std::vector<P<CTestSelectField>> speeds;

private:
    template <class T>
    P<T> place(const P<T>& window, ILayoutGroup* group) {
        frame->addChild(window.get(), group);
        window->setLayoutParams(newObject<CGrowLayoutParams>(1.0, 0.0, 0.0, 0.0));
        // The labels have no member of their own; this reference keeps them for the scene's life.
        m_kept.push_back(window);
        return window;
    }
    std::vector<P<IBase>> m_kept;
};

// The reference owns nothing, since the temporary pointer is gone on return. Use it only while the
// check box keeps its peer.
ICoreCheckBox& peerOf(CTestCheckBox& box) {
    return *strictCast<ICoreCheckBox>(box.getCoreWindow().get());
}

TEST(ChoicePeersTest, ClicksReachTheOwnersAndProgramChangesAreNotEchoed) {
    const CInputLock input;
    CChoiceScene scene;
    ASSERT_TRUE(scene.show());
    // The states set before the peers existed are shown.
    EXPECT_TRUE(peerOf(*scene.verify).isChecked());
    EXPECT_FALSE(peerOf(*scene.eject).isChecked());
    EXPECT_TRUE(scene.speeds[0]->peerIsSelected());
    EXPECT_FALSE(scene.speeds[2]->peerIsSelected());

    const auto told = newObject<CStateRecorder>();
    scene.eject->addCheckBoxStateListener(told.get());
    wxUIActionSimulator sim;
    clickAt(sim, markOf(*scene.eject));
    ASSERT_TRUE(waitFor([&scene] { return scene.eject->isChecked(); }));
    // Another round of events lets a late second report arrive before the counts are checked.
    yieldToEvents();
    // One click has to reach the owner as one setChecked call and one report to the listener.
    EXPECT_EQ(scene.eject->setCheckedCalls, 1);
    EXPECT_EQ(told->states, std::vector<bool>{true});

    // The program's change shows, and the peer reports nothing back.
    scene.verify->setChecked(false);
    yieldToEvents();
    EXPECT_FALSE(peerOf(*scene.verify).isChecked());
    // The one call is the program's own. If the peer reported the change back, the owner would be
    // set again and the count would be 2.
    EXPECT_EQ(scene.verify->setCheckedCalls, 1);

    // A radio click selects the field, the peer marks it and the group clears the other one.
    std::vector<std::string> fired;
    for (const auto& speed : scene.speeds) {
        speed->getCallbacks().add([&fired](ISelectField& field) {
            // The state is read inside the callback, so "+" or "-" tells what the field had become
            // when it reported.
            fired.push_back(field.getText().toStdString() + (field.isSelected() ? "+" : "-"));
        });
    }
    clickAt(sim, markOf(*scene.speeds[2]));
    ASSERT_TRUE(waitFor([&scene] { return scene.speeds[2]->isSelected(); }));
    yieldToEvents();
    // The order matters here: the field that loses the selection reports before the one that gains
    // it.
    EXPECT_EQ(fired, (std::vector<std::string>{"Maximum-", "8x (safest for old players)+"}));
    EXPECT_TRUE(scene.speeds[2]->peerIsSelected());
    EXPECT_FALSE(scene.speeds[0]->peerIsSelected());
    saveScreenshot(captureWindow(*nativeOf(*scene.frame)), "peer-check-box");

    // A click on the selected field keeps it selected and changes nothing.
    fired.clear();
    clickAt(sim, markOf(*scene.speeds[2]));
    yieldToEvents();
    EXPECT_TRUE(scene.speeds[2]->isSelected());
    EXPECT_TRUE(scene.speeds[2]->peerIsSelected());
    EXPECT_TRUE(fired.empty());

    // The program's selection moves the mark without a report from the peer.
    scene.speeds[1]->setSelected(true);
    yieldToEvents();
    // Two entries and no more: an echo from the peer would add a third.
    EXPECT_EQ(fired, (std::vector<std::string>{"8x (safest for old players)-", "16x+"}));
    EXPECT_TRUE(scene.speeds[1]->peerIsSelected());
    EXPECT_FALSE(scene.speeds[2]->peerIsSelected());
    // The pointer leaves the window, so no field is shown lit under it.
    const wxRect frameRect = nativeOf(*scene.frame)->GetScreenRect();
    sim.MouseMove(frameRect.GetRight() + 40, frameRect.GetBottom() + 40);
    yieldToEvents();
    saveScreenshot(captureWindow(*nativeOf(*scene.frame)), "peer-select-field");
}

TEST(ChoicePeersTest, MarkControlsAskRoomForTheMarkBesideTheirText) {
    CChoiceScene scene;
    ASSERT_TRUE(scene.show());
    // One check box and one radio field, so both kinds of peer go through the same checks.
    const std::vector<IWindow*> controls{scene.finalize.get(), scene.speeds[1].get()};
    for (IWindow* control : controls) {
        const P<ICoreWindow> peer = control->getCoreWindow();
        const SLayoutSize most = peer->getSizeOfType(kMaximumSize);
        EXPECT_EQ(most.width, -1);
        EXPECT_EQ(most.height, -1);
        const CSize text = peer->measureText(control->getText(), nullptr);
        const SLayoutSize preferred = peer->getSizeOfType(kPreferredSize);
        // The mark needs 16 and the gap beside it 4, so a label measured 100 wide must ask for at
        // least 120. The height is that of the taller of text and mark.
        EXPECT_GE(preferred.width, text.width + 16 + 4) << control->getText().toStdString();
        EXPECT_GE(preferred.height, std::max(text.height, 16));
        // The whole label shows at the preferred size.
        EXPECT_LE(nativeOf(*control)->GetBestSize().GetWidth(), preferred.width + 2);
    }
}

}  // namespace
}  // namespace vanto::gui::win32
