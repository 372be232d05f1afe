#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/gui/win32/CoreDropList.h"
#include "vanto/gui/win32/tests/TestValueControls.h"
#include "vanto/gui/win32/tests/ValueScene.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

// Writes what it is told into a shared log, under its name.
class CDropListRecorder : public CObject,
                          public IDropListSelectionListener,
                          public IDropListTextChangeListener {
public:
    CDropListRecorder(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}
    void selectionChanged(IDropList& list) override {
        m_log.push_back(m_name + " selected " + std::to_string(list.getSelectedIndex()));
    }
    void textChanged(IDropList& list) override {
        m_log.push_back(m_name + " text " + list.getText().toStdString());
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

CCoreDropList& peerOf(CTestDropList& list) {
    return dynamic_cast<CCoreDropList&>(*list.getCoreWindow());
}

P<CTestDropList> newDropList(std::int32_t style, const std::vector<const char*>& texts) {
    const auto list = newObject<CTestDropList>(style);
    for (const char* text : texts) {
        list->addEntry(list->createEntry(text).get());
    }
    return list;
}

// The burn settings of a data disc: how the disc is written and its label.
class CDropListScene : public CValueScene {
public:
    CDropListScene() : CValueScene("Disc layout") {
        label("Write mode");
        mode = place(
            newDropList(kDropListSelectOnly, {"Disc-at-once", "Track-at-once", "Session-at-once"}));
        label("");
        label("Disc label");
        discLabel = place(newDropList(kDropListEditable,
                                      {"Holiday 2026", "Family photos", "Backup of the laptop"}));
    }
    P<CTestDropList> mode;
    P<CTestDropList> discLabel;
};

wxPoint leftOf(IWindow& window) {
    wxWindow* const native = nativeOf(window);
    return native->ClientToScreen(wxPoint(24, native->GetSize().GetHeight() / 2));
}

wxPoint arrowOf(IWindow& window) {
    wxWindow* const native = nativeOf(window);
    const wxSize size = native->GetSize();
    return native->ClientToScreen(wxPoint(size.GetWidth() - 12, size.GetHeight() / 2));
}

// Opens the list of entries with a click and takes the entry below the shown one.
void chooseNextEntry(wxUIActionSimulator& sim, const wxPoint& opener) {
    clickAt(sim, opener);
    wxMilliSleep(300);
    yieldToEvents();
    sim.Char(WXK_DOWN);
    yieldToEvents();
    sim.Char(WXK_RETURN);
    yieldToEvents();
}

TEST(DropListPeerTest, ChoicesAndTypingReachTheListenersButProgramChangesDoNot) {
    const CInputLock input;
    CDropListScene scene;
    std::vector<std::string> log;
    scene.mode->setSelectedIndex(1);
    scene.discLabel->setSelectedIndex(0);
    // Listeners added before the peers exist are copied by them.
    scene.mode->addSelectionListener(newObject<CDropListRecorder>("mode", log).get());
    scene.mode->addTextChangeListener(newObject<CDropListRecorder>("mode", log).get());
    const auto first = newObject<CDropListRecorder>("A", log);
    scene.discLabel->addTextChangeListenerFrail(scene.keep(first));
    scene.discLabel->addTextChangeListener(newObject<CDropListRecorder>("B", log).get());
    scene.discLabel->addSelectionListener(newObject<CDropListRecorder>("label", log).get());
    ASSERT_TRUE(scene.show(360));

    // The entries in order and the selection made before the peer existed.
    CCoreDropList& mode = peerOf(*scene.mode);
    EXPECT_FALSE(mode.isEditable());
    EXPECT_TRUE(peerOf(*scene.discLabel).isEditable());
    ASSERT_EQ(mode.getNativeCount(), 3);
    EXPECT_EQ(mode.getNativeText(2).toStdString(), "Session-at-once");
    EXPECT_EQ(mode.getNativeSelection(), 1);
    EXPECT_EQ(mode.getText().toStdString(), "Track-at-once");
    EXPECT_EQ(peerOf(*scene.discLabel).getText().toStdString(), "Holiday 2026");

    // The user takes the next entry of the selection-only list.
    wxUIActionSimulator sim;
    scene.mode->setSelectedIndexCalls = 0;
    chooseNextEntry(sim, leftOf(*scene.mode));
    ASSERT_TRUE(waitFor([&scene] { return scene.mode->getSelectedIndex() == 2; }));
    yieldToEvents();
    // The peer's report, and the peer's answer with the same index inside it.
    EXPECT_EQ(scene.mode->setSelectedIndexCalls, 2);
    EXPECT_EQ(log, std::vector<std::string>{"mode selected 2"});

    // Typing into the editable list tells its text listeners, last added first, once per
    // change; the selection listeners hear nothing.
    log.clear();
    clickAt(sim, leftOf(*scene.discLabel));
    sim.Char('a', wxMOD_CONTROL);
    yieldToEvents();
    sim.Text("Road trip");
    ASSERT_TRUE(waitFor([&scene] { return scene.discLabel->getText() == "Road trip"; }));
    yieldToEvents();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "B text Road trip");
    EXPECT_EQ(log.back(), "A text Road trip");
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].substr(0, 7), i % 2 == 0 ? "B text " : "A text ") << log[i];
    }

    // A choice from the editable list is a selection, not an edit.
    scene.discLabel->setSelectedIndex(2);
    scene.discLabel->setSelectedIndex(0);
    EXPECT_EQ(scene.discLabel->getText().toStdString(), "Holiday 2026");
    log.clear();
    chooseNextEntry(sim, arrowOf(*scene.discLabel));
    ASSERT_TRUE(waitFor([&scene] { return scene.discLabel->getSelectedIndex() == 1; }));
    yieldToEvents();
    EXPECT_EQ(log, std::vector<std::string>{"label selected 1"});
    EXPECT_EQ(scene.discLabel->getText().toStdString(), "Family photos");

    // A listener taken off no longer hears typing.
    scene.discLabel->removeTextChangeListener(first.get());
    log.clear();
    clickAt(sim, leftOf(*scene.discLabel));
    sim.Char(WXK_END);
    sim.Text("!");
    ASSERT_TRUE(waitFor([&scene] { return scene.discLabel->getText() == "Family photos!"; }));
    yieldToEvents();
    EXPECT_EQ(log, std::vector<std::string>{"B text Family photos!"});

    // The program's changes: the selection listeners hear the program's own change once, the
    // peer reports nothing more, and no text listener hears anything.
    log.clear();
    scene.mode->setSelectedIndexCalls = 0;
    scene.mode->setSelectedIndex(0);
    scene.discLabel->setText("Summer 2026");
    scene.discLabel->setSelectedIndex(2);
    yieldToEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"mode selected 0", "label selected 2"}));
    // The program's call and the peer's answer with the native selection, which is the same.
    EXPECT_EQ(scene.mode->setSelectedIndexCalls, 2);
    EXPECT_EQ(mode.getNativeSelection(), 0);
    EXPECT_EQ(peerOf(*scene.discLabel).getNativeSelection(), 2);

    scene.discLabel->setSelectedIndex(0);
    scene.movePointerAway(sim);
    scene.screenshot("peer-drop-list");
}

TEST(DropListPeerTest, EntryChangesKeepTheNativeListInStepWithTheOwner) {
    CDropListScene scene;
    std::vector<std::string> log;
    scene.mode->setSelectedIndex(2);
    scene.mode->addSelectionListener(newObject<CDropListRecorder>("mode", log).get());
    ASSERT_TRUE(scene.show(360));
    CCoreDropList& mode = peerOf(*scene.mode);
    const auto texts = [&mode] {
        std::vector<std::string> shown;
        for (std::int32_t i = 0; i < mode.getNativeCount(); ++i) {
            shown.push_back(mode.getNativeText(i).toStdString());
        }
        return shown;
    };

    // Inserting before the selected entry moves the selection with it, on both sides.
    scene.mode->insertEntry(0, scene.mode->createEntry("Raw (96 bytes)").get());
    EXPECT_EQ(texts(), (std::vector<std::string>{"Raw (96 bytes)", "Disc-at-once", "Track-at-once",
                                                 "Session-at-once"}));
    EXPECT_EQ(scene.mode->getSelectedIndex(), 3);
    EXPECT_EQ(mode.getNativeSelection(), 3);
    scene.mode->removeEntryAt(0);
    EXPECT_EQ(mode.getNativeSelection(), 2);

    // A new text of the selected entry shows in place, still selected.
    scene.mode->getEntry(2)->setText("Session-at-once (multisession)");
    EXPECT_EQ(scene.mode->lastItemChangedAnswer, 3);
    EXPECT_EQ(mode.getNativeText(2).toStdString(), "Session-at-once (multisession)");
    EXPECT_EQ(mode.getNativeSelection(), 2);
    EXPECT_EQ(mode.getText().toStdString(), "Session-at-once (multisession)");
    // A text of an entry that is in no list changes nothing.
    const P<IDropListItem> stray = scene.mode->createEntry("Packet writing");
    EXPECT_EQ(mode.itemChanged(stray.get()), -1);
    EXPECT_EQ(mode.getNativeCount(), 3);
    EXPECT_TRUE(log.empty());

    // An index the native list does not have selects nothing, and the owner is told so.
    scene.mode->setSelectedIndex(7);
    EXPECT_EQ(scene.mode->getSelectedIndex(), -1);
    EXPECT_EQ(mode.getNativeSelection(), -1);
    yieldToEvents();
    // Told twice: for the peer's answer inside the program's change, and for the change.
    EXPECT_EQ(log, (std::vector<std::string>{"mode selected -1", "mode selected -1"}));

    // Removing every entry empties the native list.
    scene.mode->removeAllEntries();
    EXPECT_EQ(mode.getNativeCount(), 0);
    EXPECT_EQ(mode.getNativeSelection(), -1);
}

TEST(DropListPeerTest, SizeHintsLeaveRoomForTheWidestEntryAndTheArrow) {
    CDropListScene scene;
    ASSERT_TRUE(scene.show(360));
    for (CTestDropList* list : {scene.mode.get(), scene.discLabel.get()}) {
        CCoreDropList& peer = peerOf(*list);
        const SLayoutSize most = peer.getSizeOfType(kMaximumSize);
        EXPECT_EQ(most.width, -1);
        EXPECT_EQ(most.height, -1);
        std::int32_t widest = 0;
        for (std::int32_t i = 0; i < peer.getNativeCount(); ++i) {
            widest = std::max(widest, peer.measureText(peer.getNativeText(i), nullptr).width);
        }
        const SLayoutSize preferred = peer.getSizeOfType(kPreferredSize);
        EXPECT_GE(preferred.width, widest + 16 + 8);
        EXPECT_GE(preferred.height, peer.measureText(String(), nullptr).height + 3);
        // Every entry fits into the closed field the toolkit draws at that size.
        EXPECT_LE(nativeOf(*list)->GetBestSize().GetWidth(), preferred.width);
        // A longer entry widens the hint.
        list->addEntry(list->createEntry("A label long enough to need a wider field").get());
        EXPECT_GT(peer.getSizeOfType(kPreferredSize).width, preferred.width);
    }
}

}  // namespace
}  // namespace vanto::gui::win32
