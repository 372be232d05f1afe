/*
 * Checks how the XML section becomes the state of the manager, and how that state becomes the text
 * of a desktop entry, without running the program. The reading tests parse a literal with
 * readSection and look at the result through the getters; the last two tests fill a manager
 * directly. Input is given as UTF-8 bytes while the getters return UTF-16, hence the u literals in
 * the expectations.
 */
#include <gtest/gtest.h>

#include <string>

#include <tinyxml.h>

#include "twjumplist/JumpListManager.h"
#include "twjumplist/JumpListProgram.h"

namespace {

using twjumplist::CJumpListManager;

// The document dies on return, so what the manager hands out later must not point into it. Without
// a root or a section the manager comes back as constructed, and a test that expects tasks then
// fails on their count.
CJumpListManager readSection(const char* xml) {
    TiXmlDocument document;
    document.Parse(xml, nullptr, TIXML_ENCODING_UTF8);
    CJumpListManager manager;
    const TiXmlElement* const root = document.FirstChildElement();
    if (root != nullptr && root->FirstChildElement("updatejumplistsection") != nullptr) {
        twjumplist::readJumpListSection(*root->FirstChildElement("updatejumplistsection"), manager);
    }
    return manager;
}

TEST(JumpListReaderTest, ReadsAppValuesAndTasksInFileOrder) {
    const CJumpListManager manager = readSection(
        "<twnotifyfile><updatejumplistsection>"
        "<appvalues path=\"/opt/tw/bin/tarnwellapp\" appmodelid=\"A.B\" shortcutname=\"S\" />"
        "<tasks>"
        "<task title=\"T1\" description=\"D1\" argument=\"-datacd -emptyproject\" iconindex=\"0\" "
        "/>"
        "<task title=\"T2\" description=\"D2\" argument=\"-autoplay -rip\" iconindex=\"-3\" />"
        "</tasks></updatejumplistsection></twnotifyfile>");
    EXPECT_EQ(manager.GetPath(), u"/opt/tw/bin/tarnwellapp");
    EXPECT_EQ(manager.GetAppModelId(), u"A.B");
    ASSERT_EQ(manager.GetTasks().size(), 2u);
    EXPECT_EQ(manager.GetTasks()[0].title, u"T1");
    EXPECT_EQ(manager.GetTasks()[0].description, u"D1");
    EXPECT_EQ(manager.GetTasks()[0].argument, u"-datacd -emptyproject");
    // A negative index differs from the zero used for a missing one, so this shows that the
    // attribute was really read.
    EXPECT_EQ(manager.GetTasks()[1].iconIndex, -3);
    EXPECT_TRUE(manager.HasSomethingToApply());
}

// Leading blanks are skipped and reading stops at the first character that is no digit: 12x gives
// 12, while abc has no digits and gives 0. The task itself is kept in each case.
TEST(JumpListReaderTest, IconIndexIsReadAsPrintfDecimalWithZeroWhenMissingOrBad) {
    const struct {
        const char* attribute;
        std::int32_t expected;
    } cases[] = {{"iconindex=\"abc\"", 0},
                 {"", 0},
                 {"iconindex=\"-3\"", -3},
                 {"iconindex=\"12x\"", 12},
                 {"iconindex=\" 7\"", 7}};
    for (const auto& c : cases) {
        const std::string xml =
            std::string("<twnotifyfile><updatejumplistsection><tasks><task title=\"t\" ") +
            c.attribute + " /></tasks></updatejumplistsection></twnotifyfile>";
        const CJumpListManager manager = readSection(xml.c_str());
        ASSERT_EQ(manager.GetTasks().size(), 1u) << c.attribute;
        EXPECT_EQ(manager.GetTasks()[0].iconIndex, c.expected) << c.attribute;
    }
}

// The walk starts at the first element named task, which passes over note. From there it takes
// siblings of any element name, so item is the second task, and the comment ends the walk before
// 4.
TEST(JumpListReaderTest, TheTaskWalkTakesEveryElementSiblingAndStopsAtTheFirstOtherNode) {
    const CJumpListManager manager = readSection(
        "<twnotifyfile><updatejumplistsection><tasks>"
        "<note title=\"before the first task\" />"
        "<task title=\"1\" /><item title=\"2\" /><task title=\"3\" />"
        "<!-- the walk ends here --><task title=\"4\" />"
        "</tasks></updatejumplistsection></twnotifyfile>");
    ASSERT_EQ(manager.GetTasks().size(), 3u);
    EXPECT_EQ(manager.GetTasks()[0].title, u"1");
    EXPECT_EQ(manager.GetTasks()[1].title, u"2");
    EXPECT_EQ(manager.GetTasks()[2].title, u"3");
}

TEST(JumpListReaderTest, MissingPartsLeaveNothingToApply) {
    const char* const cases[] = {
        // No "appvalues".
        "<twnotifyfile><updatejumplistsection><tasks><task title=\"t\" /></tasks>"
        "</updatejumplistsection></twnotifyfile>",
        // Empty path.
        "<twnotifyfile><updatejumplistsection><appvalues path=\"\" appmodelid=\"A\" />"
        "<tasks><task title=\"t\" /></tasks></updatejumplistsection></twnotifyfile>",
        // Missing application id.
        "<twnotifyfile><updatejumplistsection><appvalues path=\"/bin/true\" />"
        "<tasks><task title=\"t\" /></tasks></updatejumplistsection></twnotifyfile>",
        // No "tasks".
        "<twnotifyfile><updatejumplistsection><appvalues path=\"/bin/true\" appmodelid=\"A\" />"
        "</updatejumplistsection></twnotifyfile>",
        // "tasks" without a "task".
        "<twnotifyfile><updatejumplistsection><appvalues path=\"/bin/true\" appmodelid=\"A\" />"
        "<tasks><item title=\"t\" /></tasks></updatejumplistsection></twnotifyfile>",
    };
    for (const char* xml : cases) {
        CJumpListManager manager = readSection(xml);
        EXPECT_FALSE(manager.HasSomethingToApply()) << xml;
        // Commit returns false here although no write has failed, so a caller needs
        // HasSomethingToApply to tell this case from a commit that went wrong.
        EXPECT_FALSE(manager.Commit()) << xml;
    }
}

TEST(JumpListReaderTest, ClearEmptiesEverything) {
    CJumpListManager manager;
    manager.SetAppValues("/bin/true", "A");
    manager.AddTask("t", "d", "a", 1);
    manager.Clear();
    EXPECT_EQ(manager.GetPath(), u"");
    EXPECT_EQ(manager.GetAppModelId(), u"");
    EXPECT_TRUE(manager.GetTasks().empty());
}

TEST(JumpListReaderTest, TheEntryNamesEachActionByItsDescription) {
    CJumpListManager manager;
    manager.SetAppValues("/opt/tw/bin/tarnwellapp", "Quilmont.Tech.Tarnwellsuite.2017");
    manager.SetShortcutName("Quilmont Tarnwell Suite 2017");
    manager.AddTask("New data disc", "Start new data disc", "-datacd -emptyproject", 0);
    manager.AddTask("Rip", "", "-autoplay -rip", 0);
    // The second task has an empty description, so its title Rip names the action; the first shows
    // that a description otherwise wins. The text is compared as a whole, so the order of the
    // lines and the blank lines between groups count too.
    EXPECT_EQ(manager.BuildDesktopEntry(),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Quilmont Tarnwell Suite 2017\n"
              "Exec=/opt/tw/bin/tarnwellapp\n"
              "StartupWMClass=Quilmont.Tech.Tarnwellsuite.2017\n"
              "Actions=task-1;task-2;\n"
              "\n"
              "[Desktop Action task-1]\n"
              "Name=Start new data disc\n"
              "Exec=/opt/tw/bin/tarnwellapp -datacd -emptyproject\n"
              "\n"
              "[Desktop Action task-2]\n"
              "Name=Rip\n"
              "Exec=/opt/tw/bin/tarnwellapp -autoplay -rip\n");
}

}  // namespace
