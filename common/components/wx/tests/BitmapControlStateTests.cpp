/*
 * Checks the state data behind the bitmap controls without showing a window. States are filled
 * directly, then merged with a fallback or handed out by the manager, and the tests read back
 * which value won. The manager asks its control for the number of states, for each state's
 * fallback and for the base states, so a small stub with fixed answers decides what to expect. The
 * stub is declared before the manager in each test and so outlives it.
 */
#include <gtest/gtest.h>

#include <wx/bitmap.h>

#include "common/components/wx/BitmapControlStateManager.h"

namespace common::components::wx {
namespace {

// The answers of a two-state control: ten states, checked ones falling back to "checked".
class CTwoStateControl : public IBitmapControlBase {
public:
    std::int32_t getStateCount() override { return 10; }
    // The chains are 6, 7 and 8 to 5 to 0, and 9 to 4 to 0; -1 ends a chain. State 9 must be
    // tested before the range check, which would otherwise send it to 5.
    std::int32_t getFallbackState(std::int32_t state) override {
        if (state == 9) {
            return 4;
        }
        if (state >= 6) {
            return 5;
        }
        return state >= 1 ? 0 : -1;
    }
    // Resetting the size of a base state also resets the states that fall back to it.
    bool isBaseState(std::int32_t state) override { return state == 0 || state == 5; }
};

TEST(BitmapControlState, MergeFillsOnlyUnsetValues) {
    wxBitmap* background = new wxBitmap(8, 8);
    wxBitmap* icon = new wxBitmap(4, 4);
    CBitmapControlState fallback;
    fallback.setBackgroundImage(background, true, wxPoint(1, 2), wxPoint(3, 4));
    fallback.setText("Fallback");
    fallback.setFont(*wxITALIC_FONT);
    fallback.setTextColour(*wxRED);
    fallback.setTextMargins(wxPoint(5, 6), wxPoint(7, 8));
    fallback.setToolTip("tip");
    // The extra bit 0x1 is there to be masked away: only 0x900 may come back from the merged
    // state.
    fallback.setIcon(icon, true, 0x900 | 0x1);
    fallback.setIconPosition(wxPoint(9, 10));
    fallback.setBackgroundColours(*wxGREEN, *wxBLUE, 2);

    CBitmapControlState own;
    own.setText("Own");
    // A coordinate of -1 counts as unset, and each coordinate is merged separately. (-1, 3) over
    // (5, 6) gives (5, 3), and (4, -1) over (7, 8) gives (4, 8).
    own.setTextMargins(wxPoint(-1, 3), wxPoint(4, -1));
    own.setSize(wxSize(50, 20));

    const vanto::P<CBitmapControlState> merged = own.merge(&fallback);
    EXPECT_EQ(merged->getBackgroundImage().get(), background);
    // The merged state refers to the same bitmap without being its owner, although the fallback
    // was given it with the flag true.
    EXPECT_FALSE(merged->getBackgroundImage().isOwned());
    EXPECT_EQ(merged->getBackgroundMarginRightBottom(), wxPoint(3, 4));
    EXPECT_EQ(merged->getText(), "Own");
    EXPECT_EQ(merged->getFont(), *wxITALIC_FONT);
    EXPECT_EQ(merged->getTextColour(), *wxRED);
    EXPECT_EQ(merged->getTextMarginLeftTop(), wxPoint(5, 3));
    EXPECT_EQ(merged->getTextMarginRightBottom(), wxPoint(4, 8));
    EXPECT_EQ(merged->getToolTip(), "tip");
    EXPECT_EQ(merged->getIcon().get(), icon);
    EXPECT_EQ(merged->getIconPosition(), wxPoint(9, 10));
    EXPECT_EQ(merged->getIconAlignment(), 0x900);  // masked
    EXPECT_EQ(merged->getBackgroundKind(), 2);
    EXPECT_EQ(merged->getBackgroundColour2(), *wxBLUE);
    EXPECT_EQ(merged->getSize(), wxSize(0, 0));  // a copy computes its size anew

    // The copy keeps the picture usable even after its owner replaced it.
    fallback.setBackgroundImage(nullptr, false, wxPoint(), wxPoint());
    EXPECT_TRUE(merged->getBackgroundImage().get()->IsOk());
}

TEST(BitmapControlState, ClampedGettersAndBadgePlacement) {
    CBitmapControlState state;
    EXPECT_EQ(state.getTextMarginLeftTop(), wxPoint(-1, -1));
    // With true, the unset marker -1 is raised to 0, so that the result can be used directly as a
    // coordinate.
    EXPECT_EQ(state.getTextMarginLeftTop(true), wxPoint(0, 0));
    EXPECT_EQ(state.getIconPosition(true), wxPoint(0, 0));
    // An icon setter without icon keeps no alignment.
    state.setIcon(nullptr, false, 0x200);
    EXPECT_EQ(state.getIconAlignment(), 0);

    // The offset (3, 4) counts inwards from the edge the badge is aligned to. In a 100 by 50 area
    // at (10, 20), 0x200 puts a 16-pixel badge at x = 10 + 100 - 3 - 16 = 91, and 0x400 puts it at
    // y = 20 + 50 - 4 - 16 = 50. 0x600 combines both.
    struct Case {
        std::int32_t alignment;
        wxPoint expected;
    } const cases[] = {
        {0, wxPoint(10 + 3, 20 + 4)},
        {0x200, wxPoint(10 + 100 - 3 - 16, 20 + 4)},
        {0x400, wxPoint(10 + 3, 20 + 50 - 4 - 16)},
        {0x600, wxPoint(10 + 100 - 3 - 16, 20 + 50 - 4 - 16)},
    };
    for (const Case& c : cases) {
        state.setBadge(nullptr, false, *wxWHITE, *wxNORMAL_FONT, wxPoint(3, 4), c.alignment);
        EXPECT_EQ(state.getBadgePosition(wxRect(10, 20, 100, 50), wxSize(16, 16)), c.expected)
            << c.alignment;
    }
}

TEST(BitmapControlStateManager, StatesAreMadeOnDemandWithinTheCount) {
    CTwoStateControl control;
    const auto manager = vanto::newObject<CBitmapControlStateManager>(&control);
    EXPECT_EQ(manager->getListSize(), 0);
    // Even a lookup that may not create a state sizes the list to the control's count, but it
    // leaves the slot empty.
    EXPECT_FALSE(manager->getState(3, false));
    EXPECT_EQ(manager->getListSize(), 10);
    const vanto::P<CBitmapControlState> made = manager->getState(3, true);
    ASSERT_TRUE(made);
    // A state made once is kept, so later lookups return the same object and see its values.
    EXPECT_EQ(manager->getState(3, false).get(), made.get());
    // Valid numbers run from 0 to 9. Outside them the result is null, even when creation is asked
    // for.
    EXPECT_FALSE(manager->getState(10, true));
    EXPECT_FALSE(manager->getState(-1, true));
    EXPECT_FALSE(manager->getEffectiveState(10));
}

TEST(BitmapControlStateManager, EffectiveStatesFollowTheFallbackChain) {
    CTwoStateControl control;
    const auto manager = vanto::newObject<CBitmapControlStateManager>(&control);
    manager->getState(0, true)->setText("normal");
    manager->getState(0, true)->setTextColour(*wxBLACK);
    manager->getState(4, true)->setText("disabled");
    manager->getState(5, true)->setText("checked");
    manager->getState(5, true)->setFont(*wxITALIC_FONT);

    // State 9 takes its text from 4 and never passes through 5, so it is "disabled" and not
    // italic, unlike 6 and 8.
    struct Case {
        std::int32_t state;
        const char* text;
        bool italic;
    } const cases[] = {
        {1, "normal", false}, {3, "normal", false}, {4, "disabled", false},
        {6, "checked", true}, {8, "checked", true}, {9, "disabled", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const vanto::P<CBitmapControlState> effective = manager->getEffectiveState(c.state);
        ASSERT_TRUE(effective);
        EXPECT_EQ(effective->getText(), c.text);
        // Only state 5 has a font, so a valid font shows that the chain went through it.
        EXPECT_EQ(effective->getFont().IsOk(), c.italic);
        // Checked states reach state 0 through state 5.
        EXPECT_EQ(effective->getTextColour(), *wxBLACK);
    }
}

TEST(BitmapControlStateManager, ResettingABaseStateResetsItsDependents) {
    CTwoStateControl control;
    const auto manager = vanto::newObject<CBitmapControlStateManager>(&control);
    for (std::int32_t i = 0; i < 10; ++i) {
        // Each state starts with a size other than zero, so that a reset is visible as zero.
        manager->getState(i, true)->setSize(wxSize(10, 10));
    }
    manager->resetStateSize(5);
    for (std::int32_t i = 0; i < 10; ++i) {
        // Besides 5 itself, only the states falling back directly to it are cleared; 9 goes to 4
        // and keeps its size.
        const bool reset = i == 5 || i == 6 || i == 7 || i == 8;
        EXPECT_EQ(manager->getState(i, false)->getSize().x == 0, reset) << i;
    }
    manager->resetStateSize(3);  // not required: only itself
    EXPECT_EQ(manager->getState(3, false)->getSize(), wxSize(0, 0));
    EXPECT_EQ(manager->getState(4, false)->getSize(), wxSize(10, 10));
    manager->resetStateSize(0);
    // States 3 and 5 were already zero from the resets above, so this loop tells something new
    // about 0, 1, 2 and 4.
    for (std::int32_t i : {0, 1, 2, 3, 4, 5}) {
        EXPECT_EQ(manager->getState(i, false)->getSize(), wxSize(0, 0)) << i;
    }
    EXPECT_EQ(manager->getState(9, false)->getSize(), wxSize(10, 10));  // falls back to 4
}

}  // namespace
}  // namespace common::components::wx
