// The write-options dialog's speed list and its copies field, without a window: which speeds
// the list offers, which one is selected for the current speed (a current maximum stays the
// maximum) and how typed copies are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/taskpages/OptionsDlgSpeeds.h"
#include "vorx/Interface.h"
#include "vorx/WriteSpeedDescriptor.h"
#include "vorx/engine/OptionsFilter.h"

namespace {

using optionsdlg::SSpeedEntry;
using vorx::Ref;

// Feeds a scripted list of speed descriptors and a real engine filter on option 14 to
// listAllowedSpeeds, then checks makeSpeedList and readCopies on plain values. CSpeedList wraps
// each pair of factor and KB/s in a CSpeed and hands it out through QueryInterface, moving a
// cursor that a test can read afterwards. The steps are tested apart: the selection test starts
// from hand-written entries, not from what the listing test got.
class CSpeed final
    : public vorx::CInterface_Impl<vorx::IWriteSpeedDescriptor, vorx::kIdWriteSpeedDescriptor> {
public:
    CSpeed(double x, double kbs) : m_x(x), m_kbs(kbs) {}
    std::int32_t GetDiscType() override { return 5; }
    double GetSpeedX() override { return m_x; }
    double GetSpeedKBs() override { return m_kbs; }

private:
    double m_x;
    double m_kbs;
};

// A list of descriptors as a drive hands it out.
class CSpeedList final : public vorx::CInterface_Impl<vorx::IEnum, vorx::kIdEnum> {
public:
    explicit CSpeedList(std::vector<std::pair<double, double>> speeds) {
        for (const auto& [x, kbs] : speeds) {
            m_items.push_back(Ref<CSpeed>::adopt(new CSpeed(x, kbs)));
        }
    }
    std::int32_t GetCount() override { return static_cast<std::int32_t>(m_items.size()); }
    bool HasMore() override { return m_cursor < m_items.size(); }
    void Reset() override {
        ++resets;
        m_cursor = 0;
    }
    // Returns null both at the end and for an item that does not answer to the id; the cursor
    // moves on in the second case, so HasMore tells the two apart.
    vorx::IInterface* Next(std::int32_t id) override {
        if (m_cursor >= m_items.size()) {
            return nullptr;
        }
        void* out = nullptr;
        m_items[m_cursor++]->QueryInterface(id, &out);
        return static_cast<vorx::IInterface*>(out);
    }
    vorx::IEnum* Clone() override { return nullptr; }
    std::size_t Cursor() const { return m_cursor; }
    int resets = 0;

private:
    std::vector<Ref<CSpeed>> m_items;
    std::size_t m_cursor = 0;
};

Ref<vorx::IOptionsFilter> speedsBetween(std::int32_t lowest, std::int32_t highest) {
    vorx::engine::OptionRestrictions rules;
    // Only option 14 gets a range, in the same KB/s the descriptors report.
    rules[14].Restrict(lowest, highest);
    return Ref<vorx::IOptionsFilter>::adopt(vorx::engine::MakeOptionsFilter(rules));
}

TEST(OptionsDlgSpeeds, TheListOffersTheSpeedsTheFilterAllowsWithTheirFactors) {
    const auto list = Ref<CSpeedList>::adopt(
        new CSpeedList({{2.4, 3324.9}, {4, 5540}, {8, 11080}, {16, 22160}, {48, 66480}}));
    // Of the five speeds only 66480 lies outside 3000 to 30000, so the 48x entry has to be missing
    // below.
    const auto filter = speedsBetween(3000, 30000);
    const std::vector<SSpeedEntry> allowed =
        optionsdlg::listAllowedSpeeds(list.get(), filter.get());
    // KB/s truncated; the factor keeps its point and at most two or three digits.
    EXPECT_EQ(allowed, (std::vector<SSpeedEntry>{
                           {u"2.4x", 3324}, {u"4x", 5540}, {u"8x", 11080}, {u"16x", 22160}}));
    // Rewound for the next reader.
    EXPECT_EQ(list->Cursor(), 0u);
    // A missing filter allows nothing rather than everything, and a missing list is read as an
    // empty one.
    EXPECT_TRUE(optionsdlg::listAllowedSpeeds(list.get(), nullptr).empty());
    EXPECT_TRUE(optionsdlg::listAllowedSpeeds(nullptr, filter.get()).empty());
}

TEST(OptionsDlgSpeeds, TheSelectionFollowsTheCurrentSpeedAndAMaximumStaysTheMaximum) {
    const std::vector<SSpeedEntry> three = {{u"4x", 5540}, {u"8x", 11080}, {u"16x", 22160}};
    struct Case {
        const char* what;
        std::vector<SSpeedEntry> allowed;
        // The number of descriptors before filtering. It separates two empty results: 0
        // descriptors still offer the maximum, while 3 descriptors that were all refused leave the
        // list without entries.
        std::int32_t listCount;
        std::int32_t current;
        std::vector<std::int32_t> speeds;
        int selection;
    };
    // The selection is an index into the finished entries, -1 for none. The unlisted 9000 goes to
    // index 2, the last entry, although 11080 is nearer; with 5540 listed twice, the later index 1
    // wins. A current speed of 0 means the maximum and appends an entry with speed 0.
    const Case cases[] = {
        {"the current speed is listed", three, 3, 11080, {5540, 11080, 22160}, 1},
        {"an unlisted speed: the last one offered", three, 3, 9000, {5540, 11080, 22160}, 2},
        {"the maximum stays the maximum", three, 3, 0, {5540, 11080, 22160, 0}, 3},
        {"no descriptors: only the maximum", {}, 0, 11080, {0}, 0},
        {"every speed refused: nothing to select", {}, 3, 0, {}, -1},
        {"the last of two equal entries",
         {{u"4x", 5540}, {u"4x", 5540}, {u"8x", 11080}},
         3,
         5540,
         {5540, 5540, 11080},
         1},
    };
    for (const Case& c : cases) {
        const optionsdlg::SSpeedList list =
            optionsdlg::makeSpeedList(c.allowed, c.listCount, c.current, u"Max.");
        std::vector<std::int32_t> speeds;
        for (const SSpeedEntry& entry : list.entries) {
            speeds.push_back(entry.speed);
        }
        EXPECT_EQ(speeds, c.speeds) << c.what;
        EXPECT_EQ(list.selection, c.selection) << c.what;
        // The emptiness check has to come first, because the case with every speed refused has no
        // last element to look at.
        if (!c.speeds.empty() && c.speeds.back() == 0) {
            EXPECT_EQ(list.entries.back().text, u"Max.") << c.what;
        }
    }
}

TEST(OptionsDlgSpeeds, TypedCopiesAreBroughtIntoTheRange) {
    struct Case {
        const char* text;
        std::int32_t lowest;
        std::optional<std::int32_t> copies;
    };
    // Numbers outside the range are clamped: "0" rises to the lowest count 2, and "99999999999",
    // too big for 32 bits, still ends at 999. Text that is not purely digits apart from outer
    // blanks gives no value, so "-4" is rejected and not raised to 1.
    const Case cases[] = {
        {"3", 1, 3},
        {" 12 ", 1, 12},
        {"0", 2, 2},
        {"1500", 1, 999},
        {"99999999999", 1, 999},
        {"", 1, std::nullopt},
        {"2a", 1, std::nullopt},
        {"-4", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(optionsdlg::readCopies(c.text, c.lowest, 999), c.copies) << '"' << c.text << '"';
    }
}

}  // namespace
