#include "kelvad/startpage/StartMenuFolding.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A start menu whose groups have the given numbers of tasks; a group with no tasks adds
// nothing, one folded into a submenu adds one entry.
class CFakeMenu : public IStartMenuFiller {
public:
    explicit CFakeMenu(std::map<EStartMenuBuilder, int> tasks) : m_tasks(std::move(tasks)) {}

    int GetItemCount() const override { return m_count; }
    void RemoveAllItems() override { m_count = 0; }
    void Add(const SStartMenuStep& step) override {
        const auto found = m_tasks.find(step.builder);
        const int tasks = found == m_tasks.end() ? 1 : found->second;
        m_count += tasks == 0 ? 0 : (step.asSubmenu ? 1 : tasks);
    }

private:
    std::map<EStartMenuBuilder, int> m_tasks;
    int m_count = 0;
};

using B = EStartMenuBuilder;

}  // namespace

TEST(StartMenuFoldingTests, GroupsFoldOneAfterTheOtherUntilTheMenuIsShort) {
    struct Case {
        const char* name;
        std::map<B, int> tasks;
        int passes;
        int entries;
    };
    const Case cases[] = {
        // Few tasks: the first pass already fits.
        {"small",
         {{B::DataDiscGroup, 1},
          {B::MovieGroup, 0},
          {B::DiscImageGroup, 0},
          {B::BackupGroup, 0},
          {B::CoverEditorItem, 0}},
         1,
         8},
        // Burn Data inline makes 10 entries; folded, 9.
        {"data folds",
         {{B::DataDiscGroup, 2}, {B::MovieGroup, 0}, {B::DiscImageGroup, 0}, {B::BackupGroup, 0}},
         2,
         9},
        // Burn Data folds first (pass 1), then Backups (pass 2).
        {"data and backups",
         {{B::DataDiscGroup, 3},
          {B::MovieGroup, 0},
          {B::DiscImageGroup, 0},
          {B::BackupGroup, 3},
          {B::DebugReportItem, 0}},
         3,
         9},
        // Folding the empty Disc Image group changes nothing: the passes end at 10 entries.
        {"nothing left to fold",
         {{B::DataDiscGroup, 3}, {B::MovieGroup, 0}, {B::DiscImageGroup, 0}, {B::BackupGroup, 3}},
         4,
         10},
        // Everything folded and still too long: the sixth pass changes nothing and ends it.
        {"too long",
         {{B::DataDiscGroup, 5},
          {B::MovieGroup, 4},
          {B::DiscImageGroup, 4},
          {B::BackupGroup, 3},
          {B::CopyDiscItem, 1},
          {B::CoverEditorItem, 1},
          {B::OpenProjectItem, 3}},
         6,
         14},
        // Nothing at all is added: the first pass changes nothing.
        {"empty",
         {{B::DataDiscGroup, 0},
          {B::MusicGroup, 0},
          {B::MovieGroup, 0},
          {B::CoverEditorItem, 0},
          {B::CopyDiscItem, 0},
          {B::DiscImageGroup, 0},
          {B::BackupGroup, 0},
          {B::CategoryLine, 0},
          {B::ExpertGroup, 0},
          {B::OpenProjectItem, 0},
          {B::ServiceGroup, 0},
          {B::DebugReportItem, 0}},
         1,
         0},
    };
    for (const Case& c : cases) {
        CFakeMenu menu(c.tasks);
        EXPECT_EQ(FoldStartMenu(menu), c.passes) << c.name;
        EXPECT_EQ(menu.GetItemCount(), c.entries) << c.name;
    }
}

TEST(StartMenuFoldingTests, EachPassFoldsOneMoreGroup) {
    const auto folded = [](int pass) {
        std::string text;
        for (const SStartMenuStep& step : StartMenuSteps(pass)) {
            text += step.asSubmenu ? '1' : '0';
        }
        return text;
    };
    // Order: data, music, movie, cover, copy, image, backup, line, expert, open, service, debug.
    EXPECT_EQ(folded(0), "010000001010");
    EXPECT_EQ(folded(1), "110000001010");
    EXPECT_EQ(folded(2), "110000101010");
    EXPECT_EQ(folded(3), "110001101010");
    EXPECT_EQ(folded(4), "111001101010");
    EXPECT_EQ(folded(9), folded(4));
}
