/*
 * These tests drive a list of text entries that has at most one selected index, with a recording
 * peer in place of the native control. A test changes the list, or acts as the user through the
 * peer, and then compares the list's own state, what the peer shows and a shared log in which
 * listeners write lines such as sel:2. A change of the selected entry belongs in that log, while
 * realizing the list only copies its state to the peer. Where setup steps would write to the log,
 * tests clear it or attach the listener afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/gui/DropList.h"
#include "vanto/gui/tests/ControlTestSupport.h"

namespace vanto::gui::test {
namespace {

// The selection listener is attached before a test body runs, so notices from this list appear in
// the log as sel: and the new index. The five entries have indexes 0 to 4, and there is no peer
// until a test calls shown.
class DropLists : public ::testing::Test, public ControlFixture {
protected:
    P<CDropList> list = newList(u"Speed", {"4x", "8x", "16x", "24x", "48x"});
    P<CLoggingListener> selection = listener("sel");

    DropLists() { list->addSelectionListener(selection.get()); }

    static P<CDropList> newList(const char16_t* name, std::initializer_list<const char*> texts) {
        P<CDropList> made = newObject<CDropList>(nullptr, true, 0, nullptr);
        made->setId(String(name));
        for (const char* text : texts) {
            made->addEntry(made->createEntry(String::fromUTF8(text)).get());
        }
        return made;
    }
    static std::vector<std::string> texts(IDropList& l) {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < l.getEntryCount(); ++i) {
            out.push_back(l.getEntry(i)->getText().toStdString());
        }
        return out;
    }
    // Looked up on each call instead of being kept, because a test that realizes the list again
    // needs the new peer.
    CRecordingDropListPeer* peer() { return peerOf<CRecordingDropListPeer>(*list); }
};

TEST_F(DropLists, EntriesAndSelectionMadeBeforeRealizingAreShownWithoutNewNotices) {
    list->setSelectedIndex(2);
    EXPECT_EQ(log, (std::vector<std::string>{"sel:2"}));
    // Realizing hands the five texts and index 2 to the peer. The log keeps its single earlier
    // line, since copying state does not change the selection.
    shown(list);
    EXPECT_EQ(peer()->entries, texts(*list));
    EXPECT_EQ(peer()->selection, 2);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(list->getStyle(), 1);
}

TEST_F(DropLists, InsertionsAndRemovalsBeforeTheSelectionShiftItSilently) {
    shown(list);
    list->setSelectedIndex(2);
    log.clear();
    // The selected 16x moves from index 2 to 3 when 1x goes in front of it, and back when 1x is
    // removed. The same entry stays selected, so no notice is due.
    list->insertEntry(0, list->createEntry(String(u"1x")).get());
    EXPECT_EQ(list->getSelectedIndex(), 3);
    list->removeEntryAt(0);
    EXPECT_EQ(list->getSelectedIndex(), 2);
    EXPECT_EQ(list->getSelectedEntry()->getText(), String(u"16x"));
    list->removeEntryAt(4);  // after the selection
    EXPECT_EQ(list->getSelectedIndex(), 2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(peer()->entries, texts(*list));
    EXPECT_EQ(peer()->selection, 2);
}

TEST_F(DropLists, LosingTheSelectedEntryTellsOnce) {
    struct Case {
        const char* name;
        std::int32_t selected;
        std::function<void(CDropList&)> change;
        std::vector<std::string> expected;
    };
    // Only a real change counts: clearing a list whose index is already -1, or removing an entry
    // of no list, leaves the log empty. Selecting an entry from outside the list raises no error
    // but drops the selection from 0 to -1.
    const Case cases[] = {
        {"removing it", 1, [](CDropList& l) { l.removeEntryAt(1); }, {"sel:-1"}},
        {"removing it by entry",
         1,
         [](CDropList& l) { l.removeEntry(l.getEntry(1).get()); },
         {"sel:-1"}},
        {"clearing the list", 3, [](CDropList& l) { l.removeAllEntries(); }, {"sel:-1"}},
        {"clearing without selection", -1, [](CDropList& l) { l.removeAllEntries(); }, {}},
        {"selecting a stranger",
         0,
         [](CDropList& l) { l.setSelectedEntry(l.createEntry(String(u"x")).get()); },
         {"sel:-1"}},
        {"removing a stranger",
         0,
         [](CDropList& l) { l.removeEntry(l.createEntry(String(u"x")).get()); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const P<CDropList> l = shown(newList(u"L", {"a", "b", "c", "d"}));
        l->setSelectedIndex(c.selected);
        l->addSelectionListener(selection.get());
        log.clear();
        c.change(*l);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(peerOf<CRecordingDropListPeer>(*l)->entries, texts(*l));
    }
}

TEST_F(DropLists, EntriesMoveBetweenListsAndWithinOne) {
    const P<CDropList> other = newList(u"Other", {"x", "y"});
    other->setSelectedIndex(1);
    const P<CLoggingListener> otherListener = listener("other");
    other->addSelectionListener(otherListener.get());
    const P<IDropListItem> y = other->getEntry(1);
    // An entry belongs to one list at a time, so inserting y here takes it out of the other list.
    // It was selected there, which sends that list to -1 with a notice.
    list->insertEntry(0, y.get());
    EXPECT_EQ(texts(*other), (std::vector<std::string>{"x"}));
    EXPECT_EQ(other->getSelectedIndex(), -1);
    EXPECT_EQ(texts(*list), (std::vector<std::string>{"y", "4x", "8x", "16x", "24x", "48x"}));
    EXPECT_EQ(y->getList().get(), static_cast<IDropList*>(list.get()));
    EXPECT_EQ(log, (std::vector<std::string>{"other:-1"}));
    // Within one list: the entry at 3 goes to the front; the index counts after its removal.
    list->insertEntry(0, list->getEntry(3).get());
    EXPECT_EQ(texts(*list), (std::vector<std::string>{"16x", "y", "4x", "8x", "24x", "48x"}));
    list->addEntry(list->getEntry(0).get());
    EXPECT_EQ(texts(*list), (std::vector<std::string>{"y", "4x", "8x", "24x", "48x", "16x"}));
}

TEST_F(DropLists, IndexesOutOfRangeRaiseAndChangeNothing) {
    shown(list);
    list->setSelectedIndex(1);
    log.clear();
    const std::size_t calls = system->callLog->entries.size();
    const P<IDropListItem> extra = list->createEntry(String(u"extra"));
    // With five entries, insertion accepts 0 to 5, removal and reading accept 0 to 4, and
    // selection accepts -1 to 4, where -1 means none.
    EXPECT_THROW(list->insertEntry(6, extra.get()), CInvalidArgError);
    EXPECT_THROW(list->insertEntry(-1, extra.get()), CInvalidArgError);
    EXPECT_THROW(list->removeEntryAt(5), CInvalidArgError);
    EXPECT_THROW(list->removeEntryAt(-1), CInvalidArgError);
    EXPECT_THROW(list->getEntry(5), CInvalidArgError);
    EXPECT_THROW(list->setSelectedIndex(5), CInvalidArgError);
    EXPECT_THROW(list->setSelectedIndex(-2), CInvalidArgError);
    EXPECT_EQ(list->getEntryCount(), 5);
    EXPECT_EQ(list->getSelectedIndex(), 1);
    EXPECT_EQ(extra->getList(), nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(system->callLog->entries.size(), calls);
    list->insertEntry(5, extra.get());  // the end is in range
    EXPECT_EQ(list->getEntryCount(), 6);
}

TEST_F(DropLists, EntriesOutlivingTheirListBelongToNone) {
    const P<IDropListItem> kept = list->getEntry(0);
    // The entry must lose its link when the list goes, or the setText below would try to tell a
    // list that no longer exists.
    list = nullptr;
    EXPECT_EQ(kept->getList(), nullptr);
    kept->setText(String(u"still fine"));
    EXPECT_EQ(kept->getText(), String(u"still fine"));
}

TEST_F(DropLists, TheUserPickingAnEntryAndRenamingOne) {
    shown(list);
    list->setSelectedIndex(1);
    log.clear();
    peer()->choose(4);
    EXPECT_EQ(list->getSelectedIndex(), 4);
    EXPECT_EQ(log, (std::vector<std::string>{"sel:4"}));
    list->getEntry(4)->setText(String(u"52x"));
    EXPECT_EQ(peer()->entries[4], "52x");
    EXPECT_EQ(peer()->selection, 4);
}

TEST_F(DropLists, TextChangeListenersAreMirroredIntoThePeer) {
    const auto a = listener("A");
    const auto b = listener("B");
    list->addTextChangeListener(a.get());
    shown(list);
    list->addTextChangeListenerFrail(b.get());
    peer()->editText(String(u"12x"));
    // Listeners are called last added first, and the Frail one takes its turn in the same order.
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(list->removeTextChangeListener(b.get()));
    peer()->editText(String(u"10x"));
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "A"}));
}

TEST_F(DropLists, EverythingSurvivesANewPeerAndEqualSelectionsAreQuiet) {
    const auto frail = listener("frail");
    const auto strong = listener("strong");
    list->addTextChangeListenerFrail(frail.get());
    list->addTextChangeListener(strong.get());
    shown(list);
    list->setSelectedIndex(3);
    log.clear();
    const std::size_t calls = system->callLog->matching("Speed.setSelectedIndex").size();
    list->setSelectedIndex(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(system->callLog->matching("Speed.setSelectedIndex").size(), calls);
    list->unrealize();
    // The new peer knows nothing of the old one, so entries, selection and text listeners have to
    // come from what the list kept, with the listener order unchanged.
    list->realize();
    EXPECT_EQ(peer()->entries, texts(*list));
    EXPECT_EQ(peer()->selection, 3);
    EXPECT_TRUE(log.empty());  // the new peer shows the selection without a notice
    peer()->editText(String(u"x"));
    EXPECT_EQ(log, (std::vector<std::string>{"strong", "frail"}));
    list->removeTextChangeListener(frail.get());
}

}  // namespace
}  // namespace vanto::gui::test
