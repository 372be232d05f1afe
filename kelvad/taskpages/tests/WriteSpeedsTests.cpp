#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>

#include <memory>
#include <vector>

#include "kelvad/taskpages/WriteSpeeds.h"
#include "kelvad/taskpages/tests/WriteOptionsTestSupport.h"
#include "vorx/Objects.h"

using namespace writeoptions;
using namespace writeoptions::testing;

namespace {

constexpr std::int32_t kSpeed = vorx::kOptionWriteSpeed;

vorx::Ref<vorx::IOptions> makeOptions(std::int32_t speed) {
    auto options = vorx::Ref<vorx::IOptions>::adopt(vorx::makeOptions());
    options->SetInt(kSpeed, speed);
    return options;
}

// A filter that allows exactly these speeds for option 14.
vorx::Ref<CFakeFilter> speedFilter(std::set<std::int32_t> speeds) {
    auto filter = makeFilter();
    filter->allowed[kSpeed] = std::move(speeds);
    return filter;
}

std::vector<std::int32_t> entrySpeeds(const wxChoice& choice) {
    std::vector<std::int32_t> speeds;
    for (unsigned i = 0; i < choice.GetCount(); ++i) {
        speeds.push_back(speedOfEntry(choice, static_cast<int>(i)));
    }
    return speeds;
}

std::vector<wxString> entryTexts(const wxChoice& choice) {
    std::vector<wxString> texts;
    for (unsigned i = 0; i < choice.GetCount(); ++i) {
        texts.push_back(choice.GetString(i));
    }
    return texts;
}

}  // namespace

TEST(WriteSpeeds, AStoredSpeedResolvesToTheNearestAllowedOne) {
    struct Row {
        std::int32_t stored;
        std::vector<double> offered;
        std::set<std::int32_t> allowed;
        std::int32_t expected;
    };
    const Row rows[] = {
        // The maximum becomes the highest allowed speed.
        {0, {2770, 5540, 11080}, {2770, 5540, 11080}, 11080},
        {6000, {5540, 8310}, {5540, 8310}, 5540},  // 460 away against 2310
        // Nearer to 0 than to any allowed speed: still the nearest allowed one, not maximum.
        {1000, {4155, 8310}, {4155, 8310}, 4155},
        {7000, {5540, 8460}, {5540, 8460}, 5540},  // equally near: the earlier entry
        // Speeds the filter refuses do not count, also not as the highest.
        {0, {2770, 5540, 11080}, {2770, 5540}, 5540},
        {10000, {2770, 5540, 11080}, {2770, 5540}, 5540},
        // No allowed speed, or none offered: maximum.
        {6000, {5540, 8310}, {}, 0},
        {6000, {}, {5540}, 0},
        // KB/s are truncated toward zero before they are compared.
        {0, {4155.9, 8310.7}, {4155, 8310}, 8310},
    };
    for (const Row& row : rows) {
        const auto speeds = makeCdSpeeds(row.offered);
        const auto filter = speedFilter(row.allowed);
        const auto options = makeOptions(row.stored);
        applyResolvedWriteSpeed(*options, speeds.get(), filter.get());
        EXPECT_EQ(options->GetInt(kSpeed), row.expected) << "stored " << row.stored;
    }
    // Without a list or a filter nothing is allowed: maximum.
    const auto options = makeOptions(6000);
    applyResolvedWriteSpeed(*options, nullptr, speedFilter({6000}).get());
    EXPECT_EQ(options->GetInt(kSpeed), 0);
    options->SetInt(kSpeed, 6000);
    applyResolvedWriteSpeed(*options, makeCdSpeeds({6000}).get(), nullptr);
    EXPECT_EQ(options->GetInt(kSpeed), 0);
}

TEST(WriteSpeeds, AllowedSpeedsKeepTheListOrderAndRewindIt) {
    const auto speeds = makeSpeeds({{1, 1385}, {2.4, 3324}, {4, 5540.6}, {8, 11080}});
    const auto filter = speedFilter({1385, 5540, 11080});
    const std::vector<SWriteSpeed> expected{{1, 1385}, {4, 5540}, {8, 11080}};
    EXPECT_EQ(allowedWriteSpeeds(speeds.get(), filter.get()), expected);
    // Rewound: a second pass sees the same.
    EXPECT_EQ(allowedWriteSpeeds(speeds.get(), filter.get()), expected);
    EXPECT_TRUE(allowedWriteSpeeds(speeds.get(), nullptr).empty());
    EXPECT_TRUE(allowedWriteSpeeds(nullptr, filter.get()).empty());
}

TEST(WriteSpeeds, SpeedTextsKeepThePoint) {
    const std::pair<double, const char*> rows[] = {
        {4, "4x"}, {2.4, "2.4x"}, {48, "48x"}, {10, "10x"}, {1.25, "1.2x"}, {12.5, "12.5x"},
    };
    for (const auto& [x, text] : rows) {
        EXPECT_EQ(formatSpeedText(x), wxString(text)) << x;
    }
}

class WriteSpeedChoice : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "speeds");
        choice = new wxChoice(frame, wxID_ANY);
    }
    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    wxChoice* choice = nullptr;
};

TEST_F(WriteSpeedChoice, TheListOffersTheAllowedSpeedsAndSelectsTheOption) {
    const auto speeds = makeSpeeds({{4, 5540}, {8, 11080}, {12, 16620}, {16, 22160}});
    const auto filter = speedFilter({5540, 11080, 16620});
    const auto options = makeOptions(11080);
    fillSpeedChoice(*choice, speeds.get(), filter.get(), options.get());
    EXPECT_EQ(entryTexts(*choice), (std::vector<wxString>{"4x", "8x", "12x"}));
    EXPECT_EQ(entrySpeeds(*choice), (std::vector<std::int32_t>{5540, 11080, 16620}));
    EXPECT_EQ(choice->GetSelection(), 1);
    EXPECT_EQ(options->GetInt(kSpeed), 11080);

    // An option no entry carries: the last entry stays selected and becomes the option.
    options->SetInt(kSpeed, 9000);
    fillSpeedChoice(*choice, speeds.get(), filter.get(), options.get());
    EXPECT_EQ(choice->GetSelection(), 2);
    EXPECT_EQ(options->GetInt(kSpeed), 16620);

    // Picking an entry stores its speed; without options nothing happens.
    choice->SetSelection(0);
    storeSpeedSelection(*choice, options.get());
    EXPECT_EQ(options->GetInt(kSpeed), 5540);
    storeSpeedSelection(*choice, nullptr);
    choice->SetSelection(wxNOT_FOUND);
    storeSpeedSelection(*choice, options.get());
    EXPECT_EQ(options->GetInt(kSpeed), 0);

    // The option selects its entry; an unlisted one leaves the selection.
    options->SetInt(kSpeed, 16620);
    selectSpeedFromOptions(*choice, options.get());
    EXPECT_EQ(choice->GetSelection(), 2);
    options->SetInt(kSpeed, 1);
    selectSpeedFromOptions(*choice, options.get());
    EXPECT_EQ(choice->GetSelection(), 2);
}

TEST_F(WriteSpeedChoice, TheMaximumStaysTheMaximum) {
    // A current maximum that no speed entry offers gets the "Max." entry first, selected.
    const auto speeds = makeSpeeds({{4, 5540}, {8, 11080}});
    const auto options = makeOptions(0);
    fillSpeedChoice(*choice, speeds.get(), speedFilter({0, 5540, 11080}).get(), options.get());
    EXPECT_EQ(entryTexts(*choice), (std::vector<wxString>{"Max.", "4x", "8x"}));
    EXPECT_EQ(choice->GetSelection(), 0);
    EXPECT_EQ(options->GetInt(kSpeed), 0);
    choice->SetSelection(2);
    storeSpeedSelection(*choice, options.get());
    EXPECT_EQ(options->GetInt(kSpeed), 11080);

    // A filter that refuses the maximum gets no "Max." entry: the last allowed speed is
    // selected and written, so the option never holds a value the filter refuses.
    options->SetInt(kSpeed, 0);
    fillSpeedChoice(*choice, speeds.get(), speedFilter({5540, 11080}).get(), options.get());
    EXPECT_EQ(entryTexts(*choice), (std::vector<wxString>{"4x", "8x"}));
    EXPECT_EQ(choice->GetSelection(), 1);
    EXPECT_EQ(options->GetInt(kSpeed), 11080);
}

TEST_F(WriteSpeedChoice, WithoutSpeedsOnlyMaxOrNothing) {
    const auto options = makeOptions(5540);
    // No list, or an empty one: "Max.", selected, and the option becomes 0.
    for (const auto& speeds : {vorx::Ref<vorx::IEnum>(), makeCdSpeeds({})}) {
        options->SetInt(kSpeed, 5540);
        fillSpeedChoice(*choice, speeds.get(), speedFilter({5540}).get(), options.get());
        EXPECT_EQ(entryTexts(*choice), (std::vector<wxString>{"Max."}));
        EXPECT_EQ(entrySpeeds(*choice), (std::vector<std::int32_t>{0}));
        EXPECT_EQ(choice->GetSelection(), 0);
        EXPECT_EQ(options->GetInt(kSpeed), 0);
    }
    // Speeds without a filter, or all refused: nothing to select, and the option becomes 0.
    const auto speeds = makeCdSpeeds({5540, 11080});
    for (const auto& filter : {vorx::Ref<CFakeFilter>(), speedFilter({})}) {
        options->SetInt(kSpeed, 5540);
        fillSpeedChoice(*choice, speeds.get(), filter.get(), options.get());
        EXPECT_EQ(choice->GetCount(), 0u);
        EXPECT_EQ(options->GetInt(kSpeed), 0);
    }
}
