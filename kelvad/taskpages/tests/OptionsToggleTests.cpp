// The engine-option toggles of the write-options strip over a filter of the test's own: how a
// plain toggle completes, corrects and shows its option, what a click writes and whom it tells,
// the two views of its one reference count, and the value pairs and availability of the
// disc-at-once and finalize toggles on the write mode.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/tglbtn.h>

#include "kelvad/taskpages/DiscWriterOptionsToggle.h"
#include "kelvad/taskpages/FinalizeToggle.h"
#include "kelvad/taskpages/WriteModeToggle.h"
#include "kelvad/taskpages/tests/OptionsStripSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vorx/Objects.h"

namespace {

using optionsstrip::CCountingListener;
using optionsstrip::CFakeFilter;
using optionsstrip::CFakeProvider;
using vanto::gui::win32::testing::yieldToEvents;

// A panel in a frame that tells its toggles of their clicks, as the strip does.
class CToggleBench {
public:
    CToggleBench() : frame(new wxFrame(nullptr, wxID_ANY, "toggles")), panel(new wxPanel(frame)) {
        frame->SetClientSize(400, 120);
        frame->Show();
        panel->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& event) {
            if (auto* const button =
                    dynamic_cast<COptionsToggleButtonCtrl*>(panel->FindWindow(event.GetId()))) {
                button->OnClicked();
            }
        });
        provider = vorx::Ref<CFakeProvider>::adopt(new CFakeProvider);
        provider->filter = vorx::Ref<CFakeFilter>::adopt(new CFakeFilter);
        options = vorx::Ref<vorx::IOptions>::adopt(vorx::makeOptions());
    }
    ~CToggleBench() {
        frame->Destroy();
        yieldToEvents();
    }
    CToggleBench(const CToggleBench&) = delete;
    CToggleBench& operator=(const CToggleBench&) = delete;

    CFakeFilter& filter() { return *provider->filter; }
    // Creates the toggle as the strip does; it is the panel's child from then on.
    bool create(CDiscWriterOptionsToggleButtonCtrl& button) {
        return button.CreateForOptions(wxRect(2, 2, 64, 100), panel, 1200 + next++, -1,
                                       options.get(), provider.get(), nullptr, nullptr);
    }
    // A click as the keyboard gives one (Space released on the button).
    static void press(wxWindow& button) {
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = WXK_SPACE;
        up.SetEventObject(&button);
        button.GetEventHandler()->ProcessEvent(up);
    }

    wxFrame* const frame;
    wxPanel* const panel;
    vorx::Ref<CFakeProvider> provider;
    vorx::Ref<vorx::IOptions> options;
    CCountingListener listener;
    int next = 0;
};

// A plain toggle of option 1 (pressed 1, released 0) as the strip makes one.
std::unique_ptr<CDiscWriterOptionsToggleButtonCtrl> simulateToggle(CShellTestApp& app,
                                                                   IOptionChangedListener* told) {
    return std::make_unique<CDiscWriterOptionsToggleButtonCtrl>(
        app, nullptr, 0, "Simulate", "Simulate first", "icon_simulate", told, 1, 1, 0);
}

struct SPlainCase {
    const char* name;
    std::map<std::int32_t, std::set<std::int32_t>> allowed;
    std::map<std::int32_t, std::int32_t> defaults;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> corrections;
    std::optional<std::int32_t> preset;
    bool withFilter;
    bool created;
    // After creation: the option's value (none: still without one), check and enabled state.
    std::optional<std::int32_t> value;
    bool checked;
    bool enabled;
};

TEST(OptionsToggle, APlainToggleCompletesCorrectsAndShowsItsOption) {
    const SPlainCase cases[] = {
        {"only one value allowed",
         {{1, {0}}},
         {},
         {},
         std::nullopt,
         true,
         false,
         std::nullopt,
         false,
         false},
        {"no filter", {}, {}, {}, std::nullopt, false, false, std::nullopt, false, false},
        {"the filter's default", {}, {{1, 1}}, {}, std::nullopt, true, true, 1, true, true},
        {"no default: the released value", {}, {}, {}, std::nullopt, true, true, 0, false, true},
        {"a corrected value is written back", {}, {}, {{{1, 1}, 0}}, 1, true, true, 0, false, true},
        {"a stored value wins over the default", {}, {{1, 1}}, {}, 0, true, true, 0, false, true},
        {"a third value shows unchecked", {}, {}, {}, 7, true, true, 7, false, true},
    };
    optionsstrip::runInProgram({Feature::kProjects}, [&](CShellTestApp& app) {
        for (const SPlainCase& c : cases) {
            SCOPED_TRACE(c.name);
            CToggleBench bench;
            bench.filter().allowed = c.allowed;
            bench.filter().defaults = c.defaults;
            bench.filter().corrections = c.corrections;
            if (!c.withFilter) {
                bench.provider->filter = {};
            }
            if (c.preset) {
                bench.options->SetInt(1, *c.preset);
            }
            auto button = simulateToggle(app, &bench.listener);
            EXPECT_EQ(bench.create(*button), c.created);
            EXPECT_EQ(button->IsBound(), c.created);
            if (c.value) {
                EXPECT_EQ(bench.options->GetInt(1), *c.value);
            } else {
                EXPECT_FALSE(bench.options->HasValue(1));
            }
            if (c.created) {
                EXPECT_EQ(button->GetCheck(), c.checked);
                EXPECT_EQ(button->IsEnabled(), c.enabled);
            }
            // The strip lets a failed button go at once; a kept one goes with its window.
            button.release()->Destroy();
            EXPECT_TRUE(bench.provider->listeners.empty());
        }
    });
}

TEST(OptionsToggle, AClickWritesTheValueOfItsNewStateAndTellsTheListenerOnce) {
    optionsstrip::runInProgram({Feature::kProjects}, [](CShellTestApp& app) {
        CToggleBench bench;
        bench.options->SetInt(1, 1);
        auto* const button = simulateToggle(app, &bench.listener).release();
        ASSERT_TRUE(bench.create(*button));
        ASSERT_TRUE(button->GetCheck());
        CToggleBench::press(*button);
        EXPECT_FALSE(button->GetCheck());
        EXPECT_EQ(bench.options->GetInt(1), 0);
        EXPECT_EQ(bench.listener.told, std::vector<std::int32_t>{1});
        CToggleBench::press(*button);
        EXPECT_EQ(bench.options->GetInt(1), 1);
        EXPECT_EQ(bench.listener.told, (std::vector<std::int32_t>{1, 1}));

        // A value the options get from elsewhere is shown after the next update; a filter
        // that no longer allows both values disables the button then.
        bench.options->SetInt(1, 0);
        bench.filter().allowed = {{1, {1}}};
        button->OnFilterChanged(bench.provider.get());
        button->UpdateFromOptions();
        EXPECT_FALSE(button->GetCheck());
        EXPECT_FALSE(button->IsEnabled());
        // Disabled, it takes no click.
        CToggleBench::press(*button);
        EXPECT_EQ(bench.options->GetInt(1), 0);
        EXPECT_EQ(bench.listener.told.size(), 2u);
    });
}

TEST(OptionsToggle, BothEngineViewsShareOneCountAndTheStripsReference) {
    optionsstrip::runInProgram({Feature::kProjects}, [](CShellTestApp& app) {
        CToggleBench bench;
        auto* const button = simulateToggle(app, nullptr).release();
        vorx::IOptionsListener* const optionsView = button;
        vorx::IOptionsFilterProviderListener* const providerView = button;
        // Unbound, only the strip holds the button.
        EXPECT_EQ(button->AddRef(), 2);
        EXPECT_EQ(providerView->Release(), 1);

        void* out = nullptr;
        ASSERT_TRUE(optionsView->QueryInterface(155, &out));
        EXPECT_EQ(out, static_cast<void*>(providerView));
        ASSERT_TRUE(providerView->QueryInterface(153, &out));
        EXPECT_EQ(out, static_cast<void*>(optionsView));
        EXPECT_NE(static_cast<void*>(optionsView), static_cast<void*>(providerView));
        EXPECT_EQ(button->AddRef(), 4);
        for (const std::int32_t id : {0, 54}) {
            ASSERT_TRUE(providerView->QueryInterface(id, &out));
            EXPECT_EQ(out,
                      id == 0 ? static_cast<void*>(providerView) : static_cast<void*>(optionsView));
        }
        EXPECT_FALSE(optionsView->QueryInterface(86, &out));
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(optionsView->Release(), 5);
        for (int i = 0; i < 4; ++i) {
            providerView->Release();
        }

        // Bound, the options and the provider hold one each; the strip's deletion takes the
        // button out of both.
        ASSERT_TRUE(bench.create(*button));
        EXPECT_EQ(button->AddRef(), 4);
        button->Release();
        button->Destroy();
        EXPECT_TRUE(bench.provider->listeners.empty());
        bench.options->SetInt(1, 1);
    });
}

struct SPairCase {
    const char* name;
    std::set<std::int32_t> allowed;
    std::int32_t value;
    bool available;
    std::int32_t pressed;
    std::int32_t released;
    bool checked;
    bool enabled;
};

template <class Toggle>
void checkPairs(const std::vector<SPairCase>& cases) {
    optionsstrip::runInProgram({Feature::kProjects}, [&](CShellTestApp& app) {
        for (const SPairCase& c : cases) {
            SCOPED_TRACE(c.name);
            CToggleBench bench;
            bench.filter().allowed = {{vorx::kOptionWriteMode, c.allowed}};
            bench.options->SetInt(vorx::kOptionWriteMode, c.value);
            auto* const button = new Toggle(app, nullptr, 0, &bench.listener);
            EXPECT_EQ(bench.create(*button), c.available);
            if (c.available) {
                EXPECT_EQ(button->GetPressedValue(), c.pressed);
                EXPECT_EQ(button->GetReleasedValue(), c.released);
                EXPECT_EQ(button->GetCheck(), c.checked);
                EXPECT_EQ(button->IsEnabled(), c.enabled);
            }
            EXPECT_EQ(bench.options->GetInt(vorx::kOptionWriteMode), c.value);
            button->Destroy();
        }
    });
}

TEST(OptionsToggle, TheDiscAtOnceToggleSwitchesWithinTheCurrentPair) {
    const std::set<std::int32_t> every = {0, 1, 2, 3};
    checkPairs<CWriteModeToggleCtrl>({
        {"track at once", every, 1, true, 0, 1, false, true},
        {"disc at once", every, 0, true, 0, 1, true, true},
        {"track at once, finalized", every, 3, true, 2, 3, false, true},
        {"disc at once, finalized", every, 2, true, 2, 3, true, true},
        {"only the finalized pair", {2, 3}, 2, true, 2, 3, true, true},
        {"0 of the first pair and 3 of the second", {0, 3}, 0, false, 0, 0, false, false},
        {"the open pair only, at a finalized mode", {0, 1, 3}, 3, true, 2, 3, false, false},
    });
}

TEST(OptionsToggle, TheFinalizeToggleSwitchesOnlyTheFinalizeBit) {
    const std::set<std::int32_t> every = {0, 1, 2, 3};
    checkPairs<CFinalizeToggleCtrl>({
        {"track at once, open", every, 1, true, 3, 1, false, true},
        {"disc at once, finalized", every, 2, true, 2, 0, true, true},
        {"track at once, finalized", every, 3, true, 3, 1, true, true},
        {"no 3, at track at once", {0, 1, 2}, 1, true, 3, 1, false, false},
        {"no 3, at disc at once", {0, 1, 2}, 0, true, 2, 0, false, true},
        {"neither pair", {0, 1}, 1, false, 0, 0, false, false},
    });
}

TEST(OptionsToggle, TheWriteModeTogglesFollowEachOtherThroughTheOptions) {
    optionsstrip::runInProgram({Feature::kProjects}, [](CShellTestApp& app) {
        CToggleBench bench;
        bench.options->SetInt(vorx::kOptionWriteMode, 1);
        auto* const finalize = new CFinalizeToggleCtrl(app, nullptr, 0, &bench.listener);
        auto* const discAtOnce = new CWriteModeToggleCtrl(app, nullptr, 0, &bench.listener);
        ASSERT_TRUE(bench.create(*finalize));
        ASSERT_TRUE(bench.create(*discAtOnce));

        // Finalizing at track at once writes 3; disc at once then switches between 2 and 3.
        CToggleBench::press(*finalize);
        EXPECT_EQ(bench.options->GetInt(vorx::kOptionWriteMode), 3);
        EXPECT_EQ(discAtOnce->GetPressedValue(), 2);
        EXPECT_EQ(discAtOnce->GetReleasedValue(), 3);
        CToggleBench::press(*discAtOnce);
        EXPECT_EQ(bench.options->GetInt(vorx::kOptionWriteMode), 2);
        // Disc at once keeps the disc finalized; the finalize toggle now switches 2 and 0.
        EXPECT_EQ(finalize->GetPressedValue(), 2);
        EXPECT_EQ(finalize->GetReleasedValue(), 0);
        CToggleBench::press(*finalize);
        EXPECT_EQ(bench.options->GetInt(vorx::kOptionWriteMode), 0);
        EXPECT_EQ(bench.listener.told, (std::vector<std::int32_t>{5, 5, 5}));

        // Other options leave both pairs as they are.
        bench.options->SetInt(vorx::kOptionSimulate, 3);
        EXPECT_EQ(finalize->GetPressedValue(), 2);
        EXPECT_EQ(discAtOnce->GetPressedValue(), 0);
        finalize->Destroy();
        discAtOnce->Destroy();
    });
}

}  // namespace
