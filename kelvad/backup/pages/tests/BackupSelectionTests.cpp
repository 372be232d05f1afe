// The check marks of the backup project page as rules, without a display: which rule a click
// makes for each state, where it goes in the list, the rules it makes redundant, the states
// the views then show, and the rules tab's text of a list.
#include <gtest/gtest.h>

#include "kelvad/backup/pages/BackupRulesHtml.h"
#include "kelvad/backup/pages/BackupSelection.h"
#include "kelvad/backup/pages/tests/BackupPagesTestSupport.h"

namespace {

using namespace backuppagestest;

class BackupSelectionTest : public ::testing::Test {
protected:
    BackupSelectionTest()
        : tree(CFolderTree::uniqueFolder(::testing::TempDir(), "backup-selection")),
          selection(host) {
        selection.ShowHostRules();
    }

    std::string prefix() const { return tree.root.string(); }
    int state(const fs::path& path) { return selection.GetItemState(CFolderTree::wide(path)); }
    bool toggle(const fs::path& path) { return selection.Toggle(CFolderTree::wide(path)); }

    CTestProjectHost host;
    CFolderTree tree;
    CBackupSelection selection;
};

TEST_F(BackupSelectionTest, EachClickBecomesARuleInFrontOfTheBuiltInOnes) {
    const fs::path photos = tree.photos();
    const fs::path holiday = photos / "Holiday";
    const std::string p = photos.string();
    struct SStep {
        fs::path clicked;
        std::vector<std::string> rules;
        // The states of Photos, Holiday, Holiday/sea.jpg, beach.jpg and notes.txt afterwards.
        std::vector<int> states;
        bool selected;
    };
    const std::vector<SStep> steps = {
        // Tick a folder: it and everything in it is included by a simple rule.
        {photos, {"+" + p + "/ r", "built-in"}, {3, 3, 3, 3, 2}, true},
        // Untick a subfolder: an exclusion behind the inclusion, the folder shows it.
        {holiday, {"+" + p + "/ r", "-" + p + "/Holiday/ r", "built-in"}, {5, 2, 2, 3, 2}, true},
        // Tick it again: its exclusion and the new inclusion cancel out.
        {holiday, {"+" + p + "/ r", "built-in"}, {3, 3, 3, 3, 2}, true},
        // Untick a file: a rule for the file alone.
        {photos / "beach.jpg",
         {"+" + p + "/ r", "-" + p + "/beach.jpg", "built-in"},
         {5, 3, 3, 2, 2},
         true},
        // A file outside: included by itself, its folder holds an inclusion.
        {tree.root / "notes.txt",
         {"+" + p + "/ r", "-" + p + "/beach.jpg", "+" + prefix() + "/notes.txt", "built-in"},
         {5, 3, 3, 2, 3},
         true},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.clicked.string());
        ASSERT_TRUE(toggle(step.clicked));
        EXPECT_EQ(host.Rules(), step.rules);
        const std::vector<int> states = {state(photos), state(holiday), state(holiday / "sea.jpg"),
                                         state(photos / "beach.jpg"),
                                         state(tree.root / "notes.txt")};
        EXPECT_EQ(states, step.states);
        EXPECT_EQ(selection.HasSelection(), step.selected);
    }
    // The folder above holds included items: a click includes it as a whole, the rules inside
    // it go.
    ASSERT_TRUE(toggle(tree.root));
    EXPECT_EQ(host.Rules(), (std::vector<std::string>{"+" + prefix() + "/ r", "built-in"}));
    EXPECT_EQ(state(tree.root), 3);
    // Unticked again: its inclusion gives way to an exclusion, nothing is selected.
    ASSERT_TRUE(toggle(tree.root));
    EXPECT_EQ(host.Rules(), (std::vector<std::string>{"-" + prefix() + "/ r", "built-in"}));
    EXPECT_FALSE(selection.HasSelection());
    EXPECT_EQ(state(photos), 2);
}

TEST_F(BackupSelectionTest, MissingPathsAndMissingListsChangeNothing) {
    EXPECT_FALSE(toggle(tree.root / "gone"));
    EXPECT_EQ(host.Rules(), std::vector<std::string>{"built-in"});
    // A trailing separator on a folder is no second one.
    ASSERT_TRUE(selection.Toggle(CFolderTree::wide(tree.photos()) + u"/"));
    EXPECT_EQ(host.Rules(),
              (std::vector<std::string>{"+" + tree.photos().string() + "/ r", "built-in"}));

    // Without a list every item shows no state, and a click does nothing.
    host.list = nullptr;
    selection.ShowHostRules();
    EXPECT_EQ(state(tree.photos()), 0);
    EXPECT_FALSE(toggle(tree.photos()));
    EXPECT_FALSE(selection.HasSelection());
}

TEST_F(BackupSelectionTest, AClickWorksOnTheListOfANewProject) {
    ASSERT_TRUE(toggle(tree.photos()));
    // The manager begins a new project with a list of its own: the next click goes there.
    host.NewProject();
    EXPECT_FALSE(selection.HasSelection());
    ASSERT_TRUE(toggle(tree.photos() / "Family"));
    EXPECT_EQ(host.Rules(),
              (std::vector<std::string>{"+" + tree.photos().string() + "/Family/ r", "built-in"}));
    EXPECT_EQ(state(tree.photos()), 4);
    selection.ForgetRules();
    EXPECT_EQ(state(tree.photos()), 0);
}

TEST(BackupRulesHtml, EveryRuleInOrderWithItsTextsEscaped) {
    EXPECT_EQ(backupRulesHtml(nullptr),
              "<html><head></head><body>No rules to display.</body></html>");
    CTestProjectHost host;
    host.list->clearRules();
    EXPECT_EQ(backupRulesHtml(host.list.get()),
              "<html><head></head><body>No rules to display.</body></html>");

    host.NewProject();
    const vanto::P<bckprj::IIncExcListRule> simple = host.list->createRule();
    simple->getFilter()->setBaseUri(bckprj::uriFromPath("/home/ann/R&D <new>/").get());
    simple->getFilter()->setIncluding(true);
    host.list->insertRule(*simple, 0);
    const std::string html = backupRulesHtml(host.list.get());
    EXPECT_EQ(html,
              "<html><head></head><body>"
              "<p><b>Rule:</b><br />\nfile:///home/ann/R&amp;D &lt;new&gt;/ "
              " includerecursive=true including=true<br />\n</p>"
              "<p><b>Rule:</b><br />\nID:tarnwellsuite.finalexc.hibernationsystemfile<br />\n"
              "file:/  includerecursive=true including=false<br />\n"
              "Patten:/hibernate.sys<br />\n</p>"
              "</body></html>");
}

}  // namespace
