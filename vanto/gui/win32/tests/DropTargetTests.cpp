/*
 * Drives a drop target through whole drags by direct calls and checks the effect it settles on,
 * the result code of each step and what its handler is told. The effect argument goes in as the
 * set of effects the source allows and comes back as the single one chosen, or none. A recording
 * handler supplies the other side of the bargain, the accepted effects, and keeps what each event
 * carried. Steps have to come in drag order: an enter opens the drag, and a leave or a drop ends
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/gui/win32/DropTarget.h"

namespace vanto::gui::win32 {
namespace {

// A drop handler that accepts fixed effects and writes down each call with the effect the
// event carried.
class CRecordingDropHandler : public CObject, public IDragDropTarget {
public:
    explicit CRecordingDropHandler(std::int32_t accepted) : m_accepted(accepted) {}

    std::int32_t getAcceptedEffects(IMultiFormatData*) override { return m_accepted; }
    void dragEnter(IDragDropTargetEvent& e) override { note("enter", e); }
    void dragOver(IDragDropTargetEvent& e) override { note("over", e); }
    void dragLeave(IDragDropTargetEvent& e) override { note("leave", e); }
    void drop(IDragDropTargetEvent& e) override { note("drop", e); }

    std::vector<std::string> calls;
    std::vector<const IDragDropTargetEvent*> events;

private:
    // Writes a line such as "over 0 at 3,4", so one comparison of the list checks the order, the
    // effect and the position together. The event's address is kept for identity checks only;
    // nothing here keeps the event alive, so the pointers must not be followed later.
    void note(const char* step, IDragDropTargetEvent& e) {
        calls.push_back(std::string(step) + " " + std::to_string(e.getDropEffect()) + " at " +
                        std::to_string(e.getPosition().x) + "," +
                        std::to_string(e.getPosition().y));
        events.push_back(&e);
    }

    std::int32_t m_accepted;
};

constexpr std::int32_t kCtrl = CDropTarget::kKeyControl;
constexpr std::int32_t kShift = CDropTarget::kKeyShift;

TEST(DropTargetTest, EffectFollowsKeysAndWhatBothSidesAllow) {
    struct Case {
        const char* name;
        std::int32_t allowed;
        std::int32_t accepted;
        std::int32_t keys;
        std::int32_t expected;
    };
    // The outcome is drawn from the effects that both sides share, so copy against move leaves
    // none. Without keys move wins over copy, and copy over link. Keys only pick among the shared
    // effects: Ctrl with move alone still moves, and Ctrl+Shift falls back to copy when link is
    // not shared. The mask 7 takes in copy, move and link.
    const Case cases[] = {
        {"copy and move, no keys: move", kDropCopy | kDropMove, kDropCopy | kDropMove, 0,
         kDropMove},
        {"Ctrl: copy", kDropCopy | kDropMove, kDropCopy | kDropMove, kCtrl, kDropCopy},
        {"Ctrl+Shift without link: copy", kDropCopy | kDropMove, kDropCopy | kDropMove,
         kCtrl | kShift, kDropCopy},
        {"Ctrl+Shift with link: link", 7, 7, kCtrl | kShift, kDropLink},
        {"only link: link without keys", kDropLink, kDropLink, 0, kDropLink},
        {"Ctrl where copy is not shared: move", kDropMove, 7, kCtrl, kDropMove},
        {"source copy, target move: none", kDropCopy, kDropMove, 0, kDropNone},
        {"copy and link: copy", kDropCopy | kDropLink, 7, 0, kDropCopy},
        {"handler accepts nothing: none", 7, 0, kCtrl, kDropNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto handler = newObject<CRecordingDropHandler>(c.accepted);
        const auto target = newObject<CDropTarget>(nullptr, handler.get(), true);
        // The target overwrites this with its choice, so it is filled again before each step.
        // Otherwise the next step would see the narrowed set, for example copy alone after a Ctrl
        // enter.
        std::int32_t effect = c.allowed;
        EXPECT_EQ(target->dragEnter(nullptr, c.keys, {1, 2}, effect), CDropTarget::kOk);
        EXPECT_EQ(effect, c.expected);
        effect = c.allowed;
        EXPECT_EQ(target->dragOver(c.keys, {3, 4}, effect), CDropTarget::kOk);
        EXPECT_EQ(effect, c.expected);
        effect = c.allowed;
        EXPECT_EQ(target->drop(nullptr, c.keys, {5, 6}, effect), CDropTarget::kOk);
        EXPECT_EQ(effect, c.expected);
        const std::string e = std::to_string(c.expected);
        EXPECT_EQ(handler->calls,
                  (std::vector<std::string>{"enter " + e + " at 1,2", "over " + e + " at 3,4",
                                            "drop " + e + " at 5,6"}));
    }
}

TEST(DropTargetTest, OneEventPerDragAndStepsWithoutADragAreRefused) {
    const auto handler = newObject<CRecordingDropHandler>(kDropCopy);
    const auto target = newObject<CDropTarget>(nullptr, handler.get(), false);
    std::int32_t effect = kDropCopy;
    // With no enter before them, all three steps are refused, and the empty list below shows that
    // the handler heard of none of them.
    EXPECT_EQ(target->drop(nullptr, 0, {0, 0}, effect), CDropTarget::kUnexpected);
    EXPECT_EQ(target->dragOver(0, {0, 0}, effect), CDropTarget::kUnexpected);
    EXPECT_EQ(target->dragLeave(), CDropTarget::kUnexpected);
    EXPECT_TRUE(handler->calls.empty());

    target->dragEnter(nullptr, 0, {0, 0}, effect);
    target->dragOver(0, {1, 1}, effect);
    target->dragLeave();
    ASSERT_EQ(handler->events.size(), 3U);
    // Enter and leave got the same event object, so a handler can recognise a drag by its event.
    EXPECT_EQ(handler->events[0], handler->events[2]);
    EXPECT_FALSE(target->isDragging());
    // The leave above ended the drag, so a second one is refused like a step that never had an
    // enter.
    EXPECT_EQ(target->dragLeave(), CDropTarget::kUnexpected);
}

TEST(DropTargetTest, DataHandedOverAtTheDropReplacesTheEnteredData) {
    class CDataCheck : public CObject, public IDragDropTarget {
    public:
        std::int32_t getAcceptedEffects(IMultiFormatData*) override { return kDropCopy; }
        void dragEnter(IDragDropTargetEvent& e) override { entered = e.getData(); }
        void dragOver(IDragDropTargetEvent&) override {}
        void dragLeave(IDragDropTargetEvent&) override {}
        void drop(IDragDropTargetEvent& e) override { dropped = e.getData(); }
        P<IMultiFormatData> entered;
        P<IMultiFormatData> dropped;
    };
    const auto handler = newObject<CDataCheck>();
    const auto target = newObject<CDropTarget>(nullptr, handler.get(), true);
    const auto atEnter = newObject<CMultiFormatData>();
    // A second, separate object, so that comparing pointers tells which data the drop event
    // carried.
    const auto atDrop = newObject<CMultiFormatData>("uri");
    std::int32_t effect = kDropCopy;
    target->dragEnter(atEnter.get(), 0, {0, 0}, effect);
    // Null data at the drop leaves the data from the enter in the event.
    target->drop(nullptr, 0, {0, 0}, effect);
    EXPECT_EQ(handler->dropped.get(), atEnter.get());
    // The same target takes a new enter once the drop has closed the first drag.
    target->dragEnter(atEnter.get(), 0, {0, 0}, effect);
    target->drop(atDrop.get(), 0, {0, 0}, effect);
    EXPECT_EQ(handler->dropped.get(), atDrop.get());
}

}  // namespace
}  // namespace vanto::gui::win32
