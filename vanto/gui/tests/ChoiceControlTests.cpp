#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/gui/CheckBox.h"
#include "vanto/gui/SelectField.h"
#include "vanto/gui/WindowSequence.h"
#include "vanto/gui/tests/ControlTestSupport.h"

namespace vanto::gui::test {
namespace {

class CheckBoxes : public ::testing::Test, public ControlFixture {
protected:
    P<CCheckBox> box = newObject<CCheckBox>(nullptr, true, 0, nullptr);

    CheckBoxes() { box->setText(String(u"Verify")); }
};

TEST_F(CheckBoxes, StateSetBeforeRealizingIsToldAndShown) {
    const auto a = listener("A");
    const auto b = listener("B");
    box->addCheckBoxStateListener(a.get());
    box->addCheckBoxStateListenerFrail(b.get());
    box->setChecked(true);
    EXPECT_EQ(log, (std::vector<std::string>{"B:on", "A:on"}));
    shown(box);
    EXPECT_TRUE(peerOf<CRecordingCheckBoxPeer>(*box)->checked);
    box->removeCheckBoxStateListener(b.get());
}

TEST_F(CheckBoxes, EqualStateReachesNeitherPeerNorListeners) {
    const auto a = listener("A");
    box->addCheckBoxStateListener(a.get());
    shown(box);
    box->setChecked(false);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(system->callLog->matching("Verify.setChecked").empty());
    box->setChecked(true);
    EXPECT_EQ(system->callLog->matching("Verify.setChecked"),
              (std::vector<std::string>{"Verify.setChecked true"}));
}

TEST_F(CheckBoxes, TwoClicksToggleAndTellEachListenerOnceEach) {
    const auto a = listener("A");
    box->addCheckBoxStateListener(a.get());
    shown(box);
    peerOf<CRecordingCheckBoxPeer>(*box)->toggle();
    EXPECT_TRUE(box->isChecked());
    peerOf<CRecordingCheckBoxPeer>(*box)->toggle();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(log, (std::vector<std::string>{"A:on", "A:off"}));
}

TEST_F(CheckBoxes, StateAndListenersSurviveANewPeer) {
    const auto a = listener("A");
    box->addCheckBoxStateListenerFrail(a.get());
    shown(box);
    box->setChecked(true);
    box->unrealize();
    box->realize();
    EXPECT_TRUE(peerOf<CRecordingCheckBoxPeer>(*box)->checked);
    peerOf<CRecordingCheckBoxPeer>(*box)->toggle();
    EXPECT_EQ(log, (std::vector<std::string>{"A:on", "A:off"}));
    box->removeCheckBoxStateListener(a.get());
}

class SelectGroups : public ::testing::Test, public ControlFixture {
protected:
    std::vector<P<CSelectField>> fields;
    P<CCycleWindowSequence> group = newObject<CCycleWindowSequence>();

    // Fields named by their texts, in a group of them all (with the extra windows).
    void make(std::initializer_list<const char16_t*> names,
              const std::vector<P<IWindow>>& others = {}) {
        const P<IArray> members = CArray::create(10);
        for (const char16_t* name : names) {
            const P<CSelectField> field = newObject<CSelectField>(nullptr, true, 0, nullptr);
            field->setText(String(name));
            field->getCallbacks().add([this, name](ISelectField& f) {
                log.push_back(String(name).toStdString() + (f.isSelected() ? ":on" : ":off"));
            });
            fields.push_back(field);
            members->add(static_cast<IWindow*>(field.get()));
        }
        for (const P<IWindow>& other : others) {
            members->add(other.get());
        }
        group->addWindows(*members->createEnum());
        for (const P<CSelectField>& field : fields) {
            field->setGroup(group.get());
        }
    }
};

TEST_F(SelectGroups, SelectingOneClearsTheSelectedOtherFirst) {
    make({u"A", u"B", u"C"});
    fields[0]->setSelected(true);
    log.clear();
    fields[2]->setSelected(true);
    EXPECT_EQ(log, (std::vector<std::string>{"A:off", "C:on"}));
    EXPECT_FALSE(fields[1]->isSelected());
    fields[2]->setSelected(true);  // already selected: nothing
    fields[2]->setSelected(false);
    EXPECT_EQ(log, (std::vector<std::string>{"A:off", "C:on", "C:off"}));
}

TEST_F(SelectGroups, AClickSelectsAndTheOthersPeersAreCleared) {
    make({u"A", u"B", u"C"});
    for (const auto& field : fields) {
        shown(field);
    }
    peerOf<CRecordingSelectFieldPeer>(*fields[1])->click();
    peerOf<CRecordingSelectFieldPeer>(*fields[0])->click();
    EXPECT_EQ(log, (std::vector<std::string>{"B:on", "B:off", "A:on"}));
    EXPECT_TRUE(peerOf<CRecordingSelectFieldPeer>(*fields[0])->marked);
    EXPECT_FALSE(peerOf<CRecordingSelectFieldPeer>(*fields[1])->marked);
    peerOf<CRecordingSelectFieldPeer>(*fields[0])->click();  // a second click changes nothing
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SelectGroups, GivingASelectedFieldAGroupClearsTheOther) {
    make({u"A", u"B"});
    fields[0]->setSelected(true);
    const P<CSelectField> loner = newObject<CSelectField>(nullptr, true, 0, nullptr);
    loner->setSelected(true);  // no group: nobody else affected
    EXPECT_TRUE(fields[0]->isSelected());
    log.clear();
    const P<IArray> members = CArray::create(10);
    members->add(static_cast<IWindow*>(fields[0].get()));
    members->add(static_cast<IWindow*>(loner.get()));
    const P<CCycleWindowSequence> joined = newObject<CCycleWindowSequence>();
    joined->addWindows(*members->createEnum());
    loner->setGroup(joined.get());
    EXPECT_FALSE(fields[0]->isSelected());
    EXPECT_EQ(log, (std::vector<std::string>{"A:off"}));
}

TEST_F(SelectGroups, AGroupWithoutAnyOtherFieldEnds) {
    // Windows of the ring that are no select fields are passed over, and the walk ends when it
    // is back at the ring's first window.
    const P<CTestWindow> first = newObject<CTestWindow>(String(u"first"));
    const P<CTestWindow> second = newObject<CTestWindow>(String(u"second"));
    const P<IArray> members = CArray::create(10);
    members->add(static_cast<IWindow*>(first.get()));
    members->add(static_cast<IWindow*>(second.get()));
    group->addWindows(*members->createEnum());
    const P<CSelectField> outsider = newObject<CSelectField>(nullptr, true, 0, nullptr);
    outsider->setGroup(group.get());
    outsider->setSelected(true);
    EXPECT_TRUE(outsider->isSelected());
}

TEST_F(SelectGroups, SelectionMadeBeforeRealizingIsShown) {
    make({u"A", u"B"});
    fields[1]->setSelected(true);
    shown(fields[0]);
    shown(fields[1]);
    EXPECT_FALSE(peerOf<CRecordingSelectFieldPeer>(*fields[0])->marked);
    EXPECT_TRUE(peerOf<CRecordingSelectFieldPeer>(*fields[1])->marked);
    fields[1]->unrealize();
    fields[1]->realize();
    EXPECT_TRUE(peerOf<CRecordingSelectFieldPeer>(*fields[1])->marked);
    EXPECT_EQ(fields[1]->getGroup(), P<IWindowSequence>(group.get()));
}

}  // namespace
}  // namespace vanto::gui::test
