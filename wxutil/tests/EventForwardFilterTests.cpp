// The forwarding of a host's events to a module panel: which event types go to the target,
// the target's answer, and events that come back to the host while they are being forwarded.
#include <gtest/gtest.h>

#include <vector>

#include <wx/event.h>

#include "wxutil/EventForwardFilter.h"

namespace {

// A target that notes what it gets, handles what it is told to and can pass an event back to
// the host's filter, as a panel passes an unhandled event up to its parent.
class CTarget : public wxEvtHandler {
public:
    bool ProcessEvent(wxEvent& event) override {
        seen.push_back(event.GetEventType());
        if (passBack != nullptr) {
            backAnswers.push_back(passBack->forward(event, this, false));
        }
        return handles;
    }

    std::vector<wxEventType> seen;
    std::vector<bool> backAnswers;
    wxutil::CEventForwardFilter* passBack = nullptr;
    bool handles = true;
};

TEST(EventForwardFilter, OnlyCommandsUpdatesKeysAndCheckBoxesGoToTheTarget) {
    struct SCase {
        wxEventType type;
        bool forwarded;
    };
    const SCase cases[] = {
        {wxEVT_MENU, true},     {wxEVT_UPDATE_UI, true}, {wxEVT_KEY_UP, true},
        {wxEVT_KEY_DOWN, true}, {wxEVT_CHECKBOX, true},  {wxEVT_BUTTON, false},
        {wxEVT_CHAR, false},    {wxEVT_SIZE, false},
    };
    for (const SCase& row : cases) {
        wxutil::CEventForwardFilter filter;
        CTarget target;
        wxCommandEvent event(row.type, 42);
        EXPECT_EQ(filter.forward(event, &target, false), row.forwarded) << row.type;
        EXPECT_EQ(target.seen.size(), row.forwarded ? 1u : 0u);
        // typeKnown: the caller has checked the type.
        EXPECT_TRUE(filter.forward(event, &target, true));
        EXPECT_EQ(filter.isForwarded(row.type), row.forwarded);
    }
}

TEST(EventForwardFilter, TheTargetsAnswerIsTheFiltersAndNoTargetForwardsNothing) {
    wxutil::CEventForwardFilter filter;
    CTarget target;
    target.handles = false;
    wxCommandEvent event(wxEVT_MENU, 7);
    EXPECT_FALSE(filter.forward(event, &target, false));
    EXPECT_EQ(target.seen.size(), 1u);
    EXPECT_FALSE(filter.forward(event, nullptr, false));
    EXPECT_FALSE(filter.isForwarding());
}

TEST(EventForwardFilter, AnEventComingBackDuringItsForwardingIsNotForwardedAgain) {
    wxutil::CEventForwardFilter filter;
    CTarget target;
    target.passBack = &filter;
    wxKeyEvent key(wxEVT_KEY_DOWN);
    EXPECT_TRUE(filter.forward(key, &target, false));
    // The target got it once; its pass back was refused.
    EXPECT_EQ(target.seen, std::vector<wxEventType>{wxEVT_KEY_DOWN});
    EXPECT_EQ(target.backAnswers, std::vector<bool>{false});
    // After the forwarding the same event goes to the target again.
    target.passBack = nullptr;
    EXPECT_TRUE(filter.forward(key, &target, false));
    EXPECT_EQ(target.seen.size(), 2u);
}

}  // namespace
