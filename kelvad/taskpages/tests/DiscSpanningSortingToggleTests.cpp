// The strip's folder-splitting toggle of a data project written over several discs: the mode
// its manager keeps, fixed once a part was made, a click handed to the manager and the strip's
// listener, and the toggle without a manager.
#include <gtest/gtest.h>

#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/tglbtn.h>

#include "kelvad/app/DiscSpanning.h"
#include "kelvad/taskpages/DiscSpanningSortingToggle.h"
#include "kelvad/taskpages/OptionChangedListener.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::yieldToEvents;
using M = IDiscSpanningManager;

// A spanning manager with the flags of the test that records the modes it is given.
class CFlagsManager final : public IDiscSpanningManager {
public:
    // Holds the mode and the part-made mark as bits; a test sets them before it makes the toggle.
    std::uint32_t flags = 0;
    // One entry for each call, in order, even when the mode does not change.
    std::vector<bool> modes;

    // Apart from the flags and the splitting mode, the interface is answered with fixed neutral
    // values.
    std::int32_t GetState() const override { return kPreparing; }
    void OnEvent(std::int32_t) override {}
    bool LockDiscType() override { return false; }
    std::int32_t Evaluate(std::int32_t& group, std::int32_t& count,
                          const WritableFamilies&) override {
        group = -1;
        count = 0;
        return kVerdictNone;
    }
    std::uint32_t GetSpanningFlags() const override { return flags; }
    // Clears the splitting bit and sets it again if asked, leaving the other bits alone: with both
    // flags set, switching off leaves kFlagPartMade. It does not refuse after a part was made, so
    // an empty record shows that the toggle itself held the call back.
    void SetFolderSplitting(bool on) override {
        modes.push_back(on);
        flags = (flags & ~kFlagFolderSplitting) | (on ? kFlagFolderSplitting : 0);
    }
    vanto::String GetSortingStateText() const override { return vanto::String(u""); }
    vanto::String GetDiscNumberText() const override { return vanto::String(u""); }
    SProgress GetProgress(std::int32_t) const override { return {}; }
    std::int64_t GetTotalSize() const override { return 0; }
    SInsertRequirement GetInsertRequirement() const override { return {}; }
};

// Notes the options in the order reported. The bench has one listener for all its toggles, so the
// list grows across the cases of a test.
class CListener final : public IOptionChangedListener {
public:
    std::vector<std::int32_t> options;
    void OnOptionChanged(std::int32_t option) override { options.push_back(option); }
};

// The application and a panel in a frame that tells its toggles of their clicks as the strip
// does.
class CToggleBench : public insertpagestest::CInsertApp {
public:
    CToggleBench()
        : frame(new wxFrame(nullptr, wxID_ANY, "folder splitting")), panel(new wxPanel(frame)) {
        frame->SetClientSize(200, 120);
        frame->Show();
        // Toggle events are command events and travel up from the button to the panel. The button
        // is looked up by its id, so the toggles on one panel need different ids.
        panel->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& event) {
            if (auto* const button =
                    dynamic_cast<COptionsToggleButtonCtrl*>(panel->FindWindow(event.GetId()))) {
                button->OnClicked();
            }
        });
    }
    ~CToggleBench() {
        // A frame's Destroy is deferred; yielding here lets it and its children go while the
        // application in the base class still exists.
        frame->Destroy();
        yieldToEvents();
    }
    CToggleBench(const CToggleBench&) = delete;
    CToggleBench& operator=(const CToggleBench&) = delete;

    // Hands back the toggle even when Create fails, with the result in created, so that a test can
    // inspect a refused toggle.
    CDiscSpanningSortingToggleCtrl& make(IDiscSpanningManager* manager, bool& created) {
        auto* const toggle =
            new CDiscSpanningSortingToggleCtrl(*app, nullptr, 0, manager, &listener);
        // The counter gives each toggle its own place and id: the first is at x = 2 with id 1215,
        // the second at x = 70 with id 1216.
        created = toggle->Create(wxRect(2 + 68 * next, 2, 64, 100), panel, 1215 + next, -1, nullptr,
                                 nullptr);
        ++next;
        return *toggle;
    }
    // A click as the keyboard gives one (Space released on the button).
    static void press(wxWindow& button) {
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = WXK_SPACE;
        up.SetEventObject(&button);
        // ProcessEvent handles the key before returning, so the effects can be checked on the next
        // line.
        button.GetEventHandler()->ProcessEvent(up);
    }

    CListener listener;
    wxFrame* const frame;
    wxPanel* const panel;
    int next = 0;
};

TEST(DiscSpanningSortingToggle, ShowsTheModeAndIsFixedAfterTheFirstPart) {
    CToggleBench bench;
    struct SCase {
        std::uint32_t flags;
        bool checked;
        bool enabled;
    };
    // Checked follows the splitting bit and enabled the absence of the part-made bit; the four
    // rows are all combinations.
    const SCase cases[] = {
        {0, false, true},
        {M::kFlagFolderSplitting, true, true},
        {M::kFlagPartMade, false, false},
        {M::kFlagFolderSplitting | M::kFlagPartMade, true, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.flags);
        // The toggle gets a pointer to this local manager, which is why it is destroyed at the end
        // of each round.
        CFlagsManager manager;
        manager.flags = test.flags;
        bool created = false;
        CDiscSpanningSortingToggleCtrl& toggle = bench.make(&manager, created);
        EXPECT_TRUE(created);
        EXPECT_EQ(toggle.GetTitle(), "Folder splitting");
        EXPECT_EQ(toggle.GetToolTipText(), "Enable folder splitting (minimizes disc usage)");
        EXPECT_EQ(toggle.GetIconName(), "icon_disc_spanning_split_folder");
        EXPECT_EQ(toggle.GetCheck(), test.checked);
        EXPECT_EQ(toggle.IsEnabled(), test.enabled);
        // A click, even one that reaches a fixed toggle, changes no mode of made parts.
        toggle.SetCheck(!toggle.GetCheck());
        // The check is flipped first, as a real click would do, and then reported. OnClicked
        // passes the new state on, or puts the old one back when the mode is fixed.
        toggle.OnClicked();
        if (test.enabled) {
            // Exactly one call with the opposite mode: a toggle that began checked hands over
            // false.
            EXPECT_EQ(manager.modes, std::vector<bool>{!test.checked});
            // The last entry is compared because earlier rounds have left theirs in the shared
            // listener.
            EXPECT_EQ(bench.listener.options.back(),
                      CDiscSpanningSortingToggleCtrl::kOptionFolderSplitting);
        } else {
            EXPECT_TRUE(manager.modes.empty());
            // With kFlagPartMade alone the check was flipped to true above and must be false again
            // here.
            EXPECT_EQ(toggle.GetCheck(), test.checked);
        }
        toggle.Destroy();
    }
}

TEST(DiscSpanningSortingToggle, KeyboardClicksSwitchTheMode) {
    CToggleBench bench;
    CFlagsManager manager;
    bool created = false;
    CDiscSpanningSortingToggleCtrl& toggle = bench.make(&manager, created);
    ASSERT_TRUE(created);
    CToggleBench::press(toggle);
    CToggleBench::press(toggle);
    // Starting from no flags, the first press switches splitting on and the second off, through
    // the key handling and the panel's binding rather than a direct OnClicked.
    EXPECT_EQ(manager.modes, (std::vector<bool>{true, false}));
    EXPECT_EQ(bench.listener.options.size(), 2u);
}

TEST(DiscSpanningSortingToggle, WithoutAManagerItIsUncheckedAndDisabled) {
    CToggleBench bench;
    // Starts as true so that the false expected below has to come from Create.
    bool created = true;
    CDiscSpanningSortingToggleCtrl& toggle = bench.make(nullptr, created);
    EXPECT_FALSE(created);
    // Create reports failure, yet the window exists and can be queried.
    EXPECT_TRUE(toggle.IsCreated());
    EXPECT_FALSE(toggle.GetCheck());
    EXPECT_FALSE(toggle.IsEnabled());
    // Called directly, since a disabled button would not report a click; without a manager the
    // listener must hear nothing either.
    toggle.OnClicked();
    EXPECT_TRUE(bench.listener.options.empty());
}

}  // namespace
