// The write-options dialog's checkboxes on real checkbox windows: which option each binds and
// when it is offered, how attaching settles the option through the filter, what a click
// writes, the finalize and write-mode checkboxes following each other on option 5, a changed
// filter, and the plain checkboxes' texts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <wx/checkbox.h>
#include <wx/frame.h>

#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/taskpages/OptionCheckboxes.h"
#include "vorx/Objects.h"
#include "vorx/engine/OptionsFilter.h"
#include "wxutil/WxText.h"

namespace {

using vorx::Ref;
using vorx::engine::OptionRestrictions;

// A provider that hands out the filter the test sets and tells its listeners of a change.
class CProvider final
    : public vorx::CInterface_Impl<vorx::IOptionsFilterProvider, vorx::kIdOptionsFilterProvider> {
public:
    vorx::IOptionsFilter* CreateFilter() override {
        if (!filter) {
            return nullptr;
        }
        filter->AddRef();
        return filter.get();
    }
    bool AddListener(vorx::IOptionsFilterProviderListener* added) override {
        listeners.push_back(Ref<vorx::IOptionsFilterProviderListener>::share(added));
        added->OnAttach(this);
        return true;
    }
    void NotifyListeners(vorx::IOptionsFilterProvider*, std::int32_t) override {}
    bool RemoveListener(vorx::IOptionsFilterProviderListener* removed) override {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (it->get() == removed) {
                listeners.erase(it);
                return true;
            }
        }
        return false;
    }
    void Change(OptionRestrictions rules) {
        filter = Ref<vorx::IOptionsFilter>::adopt(vorx::engine::MakeOptionsFilter(rules));
        const auto copy = listeners;
        for (const auto& listener : copy) {
            listener->OnFilterChanged(this);
        }
    }

    Ref<vorx::IOptionsFilter> filter;
    std::vector<Ref<vorx::IOptionsFilterProviderListener>> listeners;
};

// Rules allowing the option lowest..highest, with a default when one is given.
OptionRestrictions rule(std::int32_t option, std::int32_t lowest, std::int32_t highest,
                        std::optional<std::int32_t> defaultValue = std::nullopt) {
    OptionRestrictions rules;
    rules[option].Restrict(lowest, highest);
    if (defaultValue) {
        rules[option].SetDefault(*defaultValue);
    }
    return rules;
}

class OptionCheckboxes : public ::testing::Test {
protected:
    OptionCheckboxes()
        : app(makeProjectApp(featuresToStart(1))),
          frame(new wxFrame(nullptr, wxID_ANY, "checkboxes")),
          options(Ref<vorx::IOptions>::adopt(vorx::makeOptions())),
          provider(Ref<CProvider>::adopt(new CProvider)) {}
    ~OptionCheckboxes() override { frame->Destroy(); }

    wxCheckBox* window() { return new wxCheckBox(frame, wxID_ANY, "Dummy"); }
    // Binds the checkbox to the options under a filter of the rules.
    bool attach(CDiscWriterOptionCheckbox& box, OptionRestrictions rules) {
        provider->filter =
            Ref<vorx::IOptionsFilter>::adopt(vorx::engine::MakeOptionsFilter(std::move(rules)));
        return box.AttachToOptions(window(), options.get(), provider.get(), 5);
    }
    // A click as the dialog passes it on: the window's state, then Apply.
    static void click(CDiscWriterOptionCheckbox& box) {
        box.SetChecked(!box.IsChecked());
        box.Apply();
    }

    ProjectAppPtr app;
    wxFrame* frame;
    Ref<vorx::IOptions> options;
    Ref<CProvider> provider;
};

TEST_F(OptionCheckboxes, EachBindsItsOptionAndIsOfferedOnlyWhenTheFilterAllowsBothValues) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CDiscWriterOptionCheckbox>()> make;
        std::int32_t option;
        std::int32_t checked;
        std::int32_t unchecked;
    };
    const Case cases[] = {
        {"simulate", [&] { return std::make_unique<CSimulateCheckbox>(*app); }, 1, 1, 0},
        {"verify", [&] { return std::make_unique<CVerifyCheckbox>(*app); }, 4, 1, 0},
        {"cache", [&] { return std::make_unique<CCacheCheckbox>(*app); }, 2, 1, 0},
        {"format", [&] { return std::make_unique<CFormatCheckbox>(*app); }, 17, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto offered = c.make();
        EXPECT_EQ(offered->GetOptionId(), c.option);
        ASSERT_TRUE(attach(*offered, rule(c.option, 0, 1)));
        EXPECT_EQ(offered->GetCheckedValue(), c.checked);
        EXPECT_EQ(offered->GetUncheckedValue(), c.unchecked);
        EXPECT_TRUE(offered->GetWindow()->IsShown());
        EXPECT_TRUE(offered->IsEnabled());
        // Nothing stored, no default: the unchecked value is written and shown.
        EXPECT_TRUE(options->HasValue(c.option));
        EXPECT_EQ(options->GetInt(c.option), c.unchecked);
        EXPECT_FALSE(offered->IsChecked());
        // A click writes the checked value, another the unchecked one; no filter test.
        click(*offered);
        EXPECT_EQ(options->GetInt(c.option), c.checked);
        click(*offered);
        EXPECT_EQ(options->GetInt(c.option), c.unchecked);

        // Only one of the values allowed: not offered, and the options are not touched.
        const auto refused = c.make();
        options->SetInt(c.option, 0);
        EXPECT_FALSE(attach(*refused, rule(c.option, 0, 0)));
        EXPECT_EQ(refused->GetWindow()->GetLabel(), wxutil::toWxString(refused->GetText()));
    }
    // No filter at all: nothing is offered.
    CSimulateCheckbox none(*app);
    provider->filter.reset();
    EXPECT_FALSE(none.AttachToOptions(window(), options.get(), provider.get(), 5));
}

TEST_F(OptionCheckboxes, AttachingSettlesTheValueThroughTheFilter) {
    struct Case {
        const char* what;
        std::optional<std::int32_t> stored;
        std::optional<std::int32_t> filterDefault;
        std::int32_t lowest;
        std::int32_t highest;
        std::int32_t value;
    };
    const Case cases[] = {
        {"a stored value stays", 1, 0, 0, 1, 1},
        {"nothing stored: the filter's default", std::nullopt, 1, 0, 1, 1},
        {"nothing stored, no default: unchecked", std::nullopt, std::nullopt, 0, 1, 0},
        {"a stored value the filter corrects", 7, std::nullopt, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options = Ref<vorx::IOptions>::adopt(vorx::makeOptions());
        if (c.stored) {
            options->SetInt(4, *c.stored);
        }
        CVerifyCheckbox verify(*app);
        ASSERT_TRUE(attach(verify, rule(4, c.lowest, c.highest, c.filterDefault)));
        EXPECT_EQ(options->GetInt(4), c.value);
        EXPECT_EQ(verify.IsChecked(), c.value == 1);
    }
}

TEST_F(OptionCheckboxes, FinalizeAndWriteModeFollowEachOtherOnTheWriteMode) {
    // Values (option 5, both ways) and availability by what the filter allows of the mode.
    struct Availability {
        std::int32_t lowest;
        std::int32_t highest;
        bool finalize;
        bool writeMode;
    };
    const Availability table[] = {
        {0, 3, true, true},   {0, 1, false, true},  // no finalize value allowed
        {2, 3, false, true},                        // always finalized: disc or track at once
        {1, 1, false, false}, {0, 0, false, false},
    };
    for (const Availability& a : table) {
        SCOPED_TRACE(std::to_string(a.lowest) + ".." + std::to_string(a.highest));
        options = Ref<vorx::IOptions>::adopt(vorx::makeOptions());
        CFinalizeCheckbox finalize(*app);
        CWriteModeCheckbox writeMode(*app);
        EXPECT_EQ(attach(finalize, rule(5, a.lowest, a.highest)), a.finalize);
        EXPECT_EQ(attach(writeMode, rule(5, a.lowest, a.highest)), a.writeMode);
    }
    {
        const CFinalizeCheckbox finalize(*app);
        const CWriteModeCheckbox writeMode(*app);
        // At construction: finalize 3 / 1, disc at once 0 / 1.
        EXPECT_EQ(finalize.GetCheckedValue(), 3);
        EXPECT_EQ(finalize.GetUncheckedValue(), 1);
        EXPECT_EQ(writeMode.GetCheckedValue(), 0);
        EXPECT_EQ(writeMode.GetUncheckedValue(), 1);
        const std::pair<std::int32_t, std::int32_t> finalizeValues[] = {
            {2, 0}, {3, 1}, {2, 0}, {3, 1}};
        const std::pair<std::int32_t, std::int32_t> writeModeValues[] = {
            {0, 1}, {0, 1}, {2, 3}, {2, 3}};
        for (std::int32_t mode = 0; mode < 4; ++mode) {
            EXPECT_EQ(finalize.ValuesFor(mode), finalizeValues[mode]) << mode;
            EXPECT_EQ(writeMode.ValuesFor(mode), writeModeValues[mode]) << mode;
        }
    }

    // Disc at once and finalize (2): both show checked, with the values that keep the other bit.
    options = Ref<vorx::IOptions>::adopt(vorx::makeOptions());
    options->SetInt(5, 2);
    CFinalizeCheckbox finalize(*app);
    CWriteModeCheckbox writeMode(*app);
    ASSERT_TRUE(attach(finalize, rule(5, 0, 3)));
    ASSERT_TRUE(attach(writeMode, rule(5, 0, 3)));
    EXPECT_EQ(options->GetInt(5), 2);
    EXPECT_TRUE(finalize.IsChecked());
    EXPECT_EQ(finalize.GetCheckedValue(), 2);
    EXPECT_EQ(finalize.GetUncheckedValue(), 0);
    EXPECT_TRUE(writeMode.IsChecked());
    EXPECT_EQ(writeMode.GetCheckedValue(), 2);
    EXPECT_EQ(writeMode.GetUncheckedValue(), 3);
    // Track at once instead: 3; finalize follows to 3 / 1 and still shows checked.
    click(writeMode);
    EXPECT_EQ(options->GetInt(5), 3);
    EXPECT_EQ(finalize.GetCheckedValue(), 3);
    EXPECT_EQ(finalize.GetUncheckedValue(), 1);
    EXPECT_TRUE(finalize.IsChecked());
    // Not finalized: 1, and the write mode's values follow to 0 / 1.
    click(finalize);
    EXPECT_EQ(options->GetInt(5), 1);
    EXPECT_EQ(writeMode.GetCheckedValue(), 0);
    EXPECT_EQ(writeMode.GetUncheckedValue(), 1);
    EXPECT_FALSE(writeMode.IsChecked());
}

TEST_F(OptionCheckboxes, AChangedFilterIsTakenAndTheListenersGoWithTheCheckbox) {
    auto simulate = std::make_unique<CSimulateCheckbox>(*app);
    ASSERT_TRUE(attach(*simulate, rule(1, 0, 1)));
    EXPECT_EQ(provider->listeners.size(), 1u);
    // The new filter allows only 0: the next refresh settles there and disables the box.
    provider->Change(rule(1, 0, 0));
    simulate->SetChecked(true);
    simulate->Apply();
    EXPECT_EQ(options->GetInt(1), 1);
    simulate->Refresh();
    EXPECT_EQ(options->GetInt(1), 0);
    EXPECT_FALSE(simulate->IsChecked());
    EXPECT_FALSE(simulate->IsEnabled());
    simulate.reset();
    EXPECT_TRUE(provider->listeners.empty());
    // A change of the options after the checkbox has gone reaches nobody.
    options->SetInt(1, 1);
    EXPECT_EQ(options->GetInt(1), 1);
}

TEST_F(OptionCheckboxes, TheTextsNameTheMediumAndThePlainOnesBindOnlyTheWindow) {
    CFormatCheckbox format(*app);
    ASSERT_TRUE(attach(format, rule(17, 0, 1)));
    const std::string label = format.GetWindow()->GetLabel().ToStdString();
    EXPECT_EQ(label.find("%MEDIUMTYPE%"), std::string::npos) << label;
    EXPECT_EQ(label.rfind("Always format the ", 0), 0u) << label;

    struct Plain {
        std::unique_ptr<COptionCheckboxBase> box;
        const char* text;
    };
    Plain plain[] = {
        {std::make_unique<CShutDownAfterBurningCheckbox>(*app),
         "Shut down the computer when burning completed"},
        {std::make_unique<CPlaySoundAfterBurningCheckbox>(*app),
         "Play a sound when burning completed:"},
        {std::make_unique<CDiscSpanningSortingCheckbox>(*app),
         "Enable folder splitting (minimizes disc usage)"},
    };
    for (Plain& p : plain) {
        wxCheckBox* const box = window();
        box->Hide();
        ASSERT_TRUE(p.box->Attach(box, 5));
        EXPECT_EQ(box->GetLabel().ToStdString(), p.text);
        EXPECT_TRUE(box->IsShown());
        p.box->SetChecked(true);
        EXPECT_TRUE(box->GetValue());
        p.box->Apply();
        EXPECT_TRUE(p.box->IsChecked());
    }
}

}  // namespace
