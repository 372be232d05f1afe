/*
 * Drives the skin message path over real GTK labels: how CBaseSkinMessageOverride keeps its
 * painters, in which order a dispatched message passes through an override and the previous
 * procedure, and how long a CWindowMap entry lives. The recording override and the previous
 * procedure push names into one vector, which makes their relative order comparable.
 * CWindowMap::instance() is shared between tests, so a test erases its entry or lets the end of
 * the widget take it away.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "common/skin/ButtonPainters.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/WindowMap.h"
#include "common/skin/tests/TestSkin.h"
#include "vanto/core/Exception.h"

namespace common::skin {
namespace {

using testing::CTestSkin;

// A GTK widget owned by the test; destroyed at the end of the scope.
class COwnedWidget {
public:
    // gtk_label_new returns a floating reference. Sinking it makes the reference this object's
    // own, to be given back by the unref in reset().
    COwnedWidget() : m_widget(gtk_label_new("label")) { g_object_ref_sink(m_widget); }
    ~COwnedWidget() { reset(); }
    COwnedWidget(const COwnedWidget&) = delete;
    COwnedWidget& operator=(const COwnedWidget&) = delete;
    GtkWidget* get() const { return m_widget; }
    void reset() {
        if (m_widget != nullptr) {
            // Destroying comes before the unref, so the widget's destroy handlers run while this
            // object still holds a reference.
            gtk_widget_destroy(m_widget);
            g_object_unref(std::exchange(m_widget, nullptr));
        }
    }

private:
    GtkWidget* m_widget;
};

// recordingPrevious is passed as a plain function pointer and cannot carry state, so it reaches
// the test's vector through this global. It is dereferenced unchecked: a test must set it before
// dispatching.
std::vector<std::string>* g_calls = nullptr;

MessageResult recordingPrevious(WindowHandle, SSkinMessage&) {
    g_calls->push_back("previous");
    return 7;
}

// Records every operation; on-message handles the messages the test names.
class CRecordingOverride : public ISkinMessageOverride {
public:
    explicit CRecordingOverride(std::vector<std::string>& calls) : m_calls(calls) {}
    EMessage handles = EMessage::Paint;
    // Not enough alone, despite its name: a message counts as handled when this is true and its
    // kind also equals handles.
    bool handleAny = false;

#define TW_RECORDING_GROUP(K)                                                                      \
    MessageResult on##K##Message(WindowHandle, SSkinMessage& message,                              \
                                 vanto::gui::IBaseSkinProvider*, bool& handled) override {         \
        m_calls.push_back("on" #K);                                                                \
        handled = handleAny && message.kind == handles;                                            \
        return 3;                                                                                  \
    }                                                                                              \
    void after##K##Message(WindowHandle, SSkinMessage&, vanto::gui::IBaseSkinProvider*) override { \
        m_calls.push_back("after" #K);                                                             \
    }                                                                                              \
    void set##K##WindowProc(WindowProc, vanto::gui::IBaseSkinProvider*) override {                 \
        m_calls.push_back("set" #K);                                                               \
    }
    // The list macro applies the group to its kinds, giving three overrides per kind. #K turns the
    // kind into text, so Choice logs setChoice, onChoice and afterChoice.
    TW_SKIN_KINDS(TW_RECORDING_GROUP)
#undef TW_RECORDING_GROUP

private:
    std::vector<std::string>& m_calls;
};

class CCountingHooks : public IWindowHooks {
public:
    explicit CCountingHooks(int& removed) : m_removed(removed) {}
    // Destroying the hooks leaves the counter alone, which lets a test tell removal from mere
    // destruction.
    void remove() override { ++m_removed; }

private:
    int& m_removed;
};

TEST(SkinMessageOverride, MakesOnePainterPerKindAndProvider) {
    testing::prepareSkinTests();
    const auto skinA = vanto::newObject<CTestSkin>();
    const auto skinB = vanto::newObject<CTestSkin>(90);
    CBaseSkinMessageOverride override;
    const COwnedWidget first;
    const COwnedWidget second;
    SSkinMessage message;
    message.kind = EMessage::MouseMove;
    bool handled = false;

    EXPECT_EQ(override.findPainter(EPainterKind::Button, skinA.get()), nullptr);
    override.onButtonMessage(first.get(), message, skinA.get(), handled);
    const auto painter = override.findPainter(EPainterKind::Button, skinA.get());
    ASSERT_NE(painter, nullptr);
    // A second widget with the same provider must get the same painter, so the window is not part
    // of the key.
    override.onButtonMessage(second.get(), message, skinA.get(), handled);
    EXPECT_EQ(override.findPainter(EPainterKind::Button, skinA.get()), painter);

    // Setting a window procedure, even a null one, also makes the painter. The other provider
    // needs its own although the kind is the same.
    override.setButtonWindowProc(nullptr, skinB.get());
    const auto other = override.findPainter(EPainterKind::Button, skinB.get());
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, painter);

    override.onCheckBoxMessage(first.get(), message, skinA.get(), handled);
    override.onRadioButtonMessage(first.get(), message, skinA.get(), handled);
    // Both kinds use one painter class but need separate instances. dynamic_cast yields null for a
    // null pointer too, so the checks below also fail if no painter was made.
    const auto check = override.findPainter(EPainterKind::CheckBox, skinA.get());
    const auto radio = override.findPainter(EPainterKind::RadioButton, skinA.get());
    EXPECT_NE(dynamic_cast<CSkinnedRadioCheckButtonPainter*>(check.get()), nullptr);
    EXPECT_NE(dynamic_cast<CSkinnedRadioCheckButtonPainter*>(radio.get()), nullptr);
    EXPECT_NE(check, radio);

    // after-message makes no painter.
    override.afterLabelMessage(first.get(), message, skinA.get());
    EXPECT_EQ(override.findPainter(EPainterKind::Label, skinA.get()), nullptr);
}

TEST(SkinMessageOverride, APainterThatCannotBeMadeLeavesTheMapUnchanged) {
    testing::prepareSkinTests();
    const auto skin = vanto::newObject<CTestSkin>();
    skin->failingImages = {vanto::gui::EImage::Button_Pressed};
    CBaseSkinMessageOverride override;
    const COwnedWidget widget;
    SSkinMessage message;
    bool handled = false;
    EXPECT_THROW(override.onButtonMessage(widget.get(), message, skin.get(), handled),
                 vanto::CException);
    // A null result shows that the failed attempt left no half-made entry for a later message to
    // pick up.
    EXPECT_EQ(override.findPainter(EPainterKind::Button, skin.get()), nullptr);

    skin->failingImages.clear();
    override.onButtonMessage(widget.get(), message, skin.get(), handled);
    EXPECT_NE(override.findPainter(EPainterKind::Button, skin.get()), nullptr);
}

TEST(SkinWindowMap, RunsTheProcedureInOrderAndSkipsThePreviousOneWhenHandled) {
    std::vector<std::string> calls;
    g_calls = &calls;
    const auto skin = vanto::newObject<CTestSkin>();
    auto override = std::make_shared<CRecordingOverride>(calls);
    const COwnedWidget widget;
    CWindowMap::instance().set(
        widget.get(),
        std::make_shared<CProcMapping>(&recordingPrevious, override, skin, EPainterKind::Choice));

    struct Row {
        bool handle;
        std::vector<std::string> expected;
        MessageResult result;
    };
    const Row rows[] = {
        {false, {"setChoice", "onChoice", "previous", "afterChoice"}, 7},
        {true, {"setChoice", "onChoice", "afterChoice"}, 3},
    };
    // In the first row onChoice leaves handled false, so recordingPrevious runs and its 7 is the
    // result. In the second onChoice handles the message, the previous procedure is skipped and
    // the 3 stands. The after step runs in both.
    for (const Row& row : rows) {
        calls.clear();
        override->handleAny = row.handle;
        SSkinMessage message;
        message.kind = EMessage::Paint;
        const SDispatchResult outcome = dispatchSkinMessage(widget.get(), message);
        EXPECT_EQ(calls, row.expected) << "handled " << row.handle;
        EXPECT_EQ(outcome.result, row.result);
        EXPECT_EQ(outcome.handled, row.handle);
    }

    // The first half leaves the rest to the caller when the painter does not handle it.
    calls.clear();
    override->handleAny = false;
    SSkinMessage paint;
    EXPECT_FALSE(beginSkinMessage(widget.get(), paint).handled);
    EXPECT_EQ(calls, (std::vector<std::string>{"setChoice", "onChoice"}));
    finishSkinMessage(widget.get(), paint);
    EXPECT_EQ(calls.back(), "afterChoice");

    // The mapping leads to an override that refers to the local vector, so the entry and the
    // global pointer are dropped before that vector goes.
    EXPECT_TRUE(CWindowMap::instance().erase(widget.get()));
    g_calls = nullptr;
}

TEST(SkinWindowMap, AnEntryGoesWithItsWidget) {
    const auto skin = vanto::newObject<CTestSkin>();
    auto override = std::make_shared<CBaseSkinMessageOverride>();
    CWindowMap& map = CWindowMap::instance();
    const std::size_t before = map.size();
    int removed = 0;
    {
        COwnedWidget widget;
        auto mapping = std::make_shared<CProcMapping>(nullptr, override, skin, EPainterKind::Label);
        mapping->m_hooks = std::make_unique<CCountingHooks>(removed);
        map.set(widget.get(), mapping);
        EXPECT_TRUE(map.contains(widget.get()));
        EXPECT_EQ(map.size(), before + 1);
    }
    // The widget is gone, and its record with it; its hooks died with the widget.
    EXPECT_EQ(map.size(), before);
    // Zero means that remove() was not called for a widget that is already being destroyed; the
    // hooks were just released.
    EXPECT_EQ(removed, 0);

    // Widgets made afterwards (perhaps at the same address) are not skinned.
    for (int i = 0; i < 20; ++i) {
        const COwnedWidget fresh;
        EXPECT_FALSE(map.contains(fresh.get()));
        SSkinMessage message;
        // Without an entry the outcome depends on the kind passed in: Button throws, while
        // UpDownControl returns 0. Neither call may add an entry, as the erase below finds
        // nothing.
        EXPECT_THROW(dispatchSkinMessage(fresh.get(), message, EPainterKind::Button),
                     std::out_of_range);
        EXPECT_EQ(dispatchSkinMessage(fresh.get(), message, EPainterKind::UpDownControl).result, 0);
        EXPECT_FALSE(map.erase(fresh.get()));
    }
}

TEST(SkinWindowMap, ReplacingOrErasingAnEntryRemovesItsHooks) {
    const auto skin = vanto::newObject<CTestSkin>();
    auto override = std::make_shared<CBaseSkinMessageOverride>();
    CWindowMap& map = CWindowMap::instance();
    const COwnedWidget widget;
    int firstRemoved = 0;
    int secondRemoved = 0;
    auto first = std::make_shared<CProcMapping>(nullptr, override, skin, EPainterKind::Label);
    first->m_hooks = std::make_unique<CCountingHooks>(firstRemoved);
    auto second = std::make_shared<CProcMapping>(nullptr, override, skin, EPainterKind::Edit);
    second->m_hooks = std::make_unique<CCountingHooks>(secondRemoved);
    map.set(widget.get(), first);
    map.set(widget.get(), second);
    // Setting another mapping on the same widget calls remove() once on the hooks of the old one.
    // Erasing does the same for the current one, and a repeated erase reports false without
    // counting again.
    EXPECT_EQ(firstRemoved, 1);
    EXPECT_EQ(map.find(widget.get())->m_kind, EPainterKind::Edit);
    EXPECT_TRUE(map.erase(widget.get()));
    EXPECT_EQ(secondRemoved, 1);
    EXPECT_FALSE(map.erase(widget.get()));
    EXPECT_EQ(secondRemoved, 1);
}

}  // namespace
}  // namespace common::skin
