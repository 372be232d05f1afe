/*
 * Checks a drag operation without moving the pointer: how it starts and ends, how feedback changes
 * its result, and how toolkit drag results map to effects. The tests call the operation directly
 * and read its state back, while a recorder notes what listeners are told. Recorders that share
 * one list of names also reveal the order in which they are told.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/gui/DragDropTarget.h"
#include "vanto/gui/win32/DragDropOperation.h"

namespace vanto::gui::win32 {
namespace {

// Reads the effect from the operation during each call, so it records the result as a listener
// sees it at that moment. A finishedWith of -1 means that no end has been reported.
class CDragRecorder : public CObject, public IDragDropListener {
public:
    void onEffectChanged(IDragDropOperation& operation) override {
        changes.push_back(operation.getResultEffect());
        order->push_back(name);
    }
    void onDragFinished(IDragDropOperation& operation) override {
        finishedWith = operation.getResultEffect();
        ++finishedCount;
    }
    std::vector<std::int32_t> changes;
    // Must point to a list before any effect change is reported, since onEffectChanged writes
    // through it. The list belongs to the test, and several recorders may share it.
    std::vector<std::string>* order = nullptr;
    std::string name;
    std::int32_t finishedWith = -1;
    int finishedCount = 0;
};

TEST(DragDropOperationTest, StartsOnceAndEndsWithNoneWithoutAPointerDrag) {
    const auto data = newObject<CMultiFormatData>();
    data->addFormat("uri", "string", String("http://example.org/").get());
    const auto recorder = newObject<CDragRecorder>();
    const auto operation = newObject<CDragDropOperation>(data.get(), 0, 5);
    operation->addDragDropListenerStrong(recorder.get());
    EXPECT_EQ(operation->getAllowedEffects(), 5);
    // No mouse button is down, so the drag ends within this call: the operation is both started
    // and finished on return, with no effect.
    operation->start();
    EXPECT_TRUE(operation->isStarted());
    EXPECT_TRUE(operation->isFinished());
    EXPECT_EQ(operation->getResultEffect(), kDropNone);
    EXPECT_EQ(recorder->finishedCount, 1);
    // An operation can be started once. FAIL leaves the test if no exception comes; otherwise the
    // message is checked, and the count after it shows that the refused start reported no second
    // end.
    try {
        operation->start();
        FAIL() << "a second start must fail";
    } catch (const CError& error) {
        EXPECT_STREQ(error.what(), "The drag & drop operation has already begun.");
    }
    EXPECT_EQ(recorder->finishedCount, 1);
    // The first removal finds the listener and returns true; the second finds nothing left to
    // remove and returns false.
    EXPECT_TRUE(operation->removeDragDropListener(recorder.get()));
    EXPECT_FALSE(operation->removeDragDropListener(recorder.get()));
}

TEST(DragDropOperationTest, FeedbackIsRecordedAndToldToTheLatestListenerFirst) {
    const auto operation = newObject<CDragDropOperation>(newObject<CMultiFormatData>().get(), 0, 3);
    // Feedback sets the result even before a start and with no listener added. Since it comes
    // before the recorders join, their lists of changes begin with the move below.
    operation->giveFeedback(kDropCopy);
    EXPECT_EQ(operation->getResultEffect(), kDropCopy);
    std::vector<std::string> order;
    const auto first = newObject<CDragRecorder>();
    const auto second = newObject<CDragRecorder>();
    // Both write to the same list, so it holds the order across the two recorders.
    first->order = second->order = &order;
    first->name = "first";
    second->name = "second";
    operation->addDragDropListener(first.get());
    operation->addDragDropListenerStrong(second.get());
    operation->giveFeedback(kDropMove);
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(first->changes, (std::vector<std::int32_t>{kDropMove}));
    // The operation was created with 3 as its allowed effects, yet 3 as feedback still gives none,
    // because a result has to be a single effect.
    operation->giveFeedback(3);  // not one effect: none
    EXPECT_EQ(operation->getResultEffect(), kDropNone);
    operation->removeDragDropListener(first.get());
}

TEST(DragDropOperationTest, DragResultsBecomeEffects) {
    const std::pair<wxDragResult, std::int32_t> cases[] = {
        {wxDragCopy, kDropCopy}, {wxDragMove, kDropMove},   {wxDragLink, kDropLink},
        {wxDragNone, kDropNone}, {wxDragCancel, kDropNone}, {wxDragError, kDropNone},
    };
    // No drop, a cancelled drag and an error all become kDropNone, so the effect alone cannot tell
    // them apart.
    for (const auto& [result, effect] : cases) {
        EXPECT_EQ(effectOfDragResult(result), effect) << result;
    }
}

}  // namespace
}  // namespace vanto::gui::win32
