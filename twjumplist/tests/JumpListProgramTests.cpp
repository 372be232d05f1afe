/*
 * Runs the built jump-list program as a child process and judges it by its exit status and by what
 * it leaves on disk. Each test gets its own folder: the fixture points XDG_DATA_HOME into it,
 * writes a jump-list file there, runs the program on it and then looks at the applications folder
 * and the desktop entry. The tests of refused input place an old entry first, so that a refusal
 * can be told from a replacement. The tests of accepted input read the new entry back through the
 * outside tools in desktoptest.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "twjumplist/tests/DesktopEntryPeers.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kId = "Quilmont.Tech.Tarnwellsuite.2017";

// A file that cannot be opened reads as empty text, so the searches for a name in the entry fail
// when the entry is gone.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of its statement, before the mode is set.
// fs::permissions replaces all the bits, so modes such as 0660 or 0602 arrive exactly, whatever
// the umask made of the new file.
void writeFile(const fs::path& path, const std::string& text, fs::perms mode = fs::perms(0600)) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, mode);
}

// The order of the fields matters: the tests fill it by position, as in {"t", "d", "-copy"}.
struct STask {
    std::string title;
    std::string description;
    std::string argument;
};

// A jump-list file as the main program writes it.
std::string jumpListFile(const std::string& path, const std::string& id,
                         const std::vector<STask>& tasks) {
    TiXmlElement root("twnotifyfile");
    TiXmlElement section("updatejumplistsection");
    TiXmlElement values("appvalues");
    values.SetAttribute("path", path);
    values.SetAttribute("appmodelid", id);
    values.SetAttribute("shortcutname", "Quilmont Tarnwell Suite 2017");
    // InsertEndChild stores a copy of the element, so attributes and children have to be complete
    // before this call; later changes to values would not reach the file.
    section.InsertEndChild(values);
    TiXmlElement list("tasks");
    for (const STask& task : tasks) {
        TiXmlElement element("task");
        element.SetAttribute("title", task.title);
        element.SetAttribute("description", task.description);
        element.SetAttribute("argument", task.argument);
        element.SetAttribute("iconindex", 0);
        list.InsertEndChild(element);
    }
    section.InsertEndChild(list);
    root.InsertEndChild(section);
    // The printer escapes quotes, ampersands and angle brackets in attribute values, so the task
    // arguments can hold them unprepared.
    TiXmlPrinter printer;
    root.Accept(&printer);
    return printer.Str();
}

class JumpListProgramTest : public ::testing::Test {
protected:
    // The folder is named after the running test, which keeps tests from seeing each other's
    // files, and is emptied first in case an aborted run left something. Only "data" is made here:
    // unless a test places an old entry, the program has to create "applications" itself.
    void SetUp() override {
        const auto* const info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::path(::testing::TempDir()) / (std::string("twjumplist-") + info->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "data");
        fs::create_directories(m_root / "my programs");
        // A program whose path holds a blank.
        m_program = (m_root / "my programs" / "tarnwell app").string();
        writeFile(m_program, "#!/bin/sh\nexit 0\n", fs::perms(0755));
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The setting replaces an inherited XDG_DATA_HOME, so the entry lands in the test's folder and
    // not among the user's own applications.
    desktoptest::SRun runHelper(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{TW_TWJUMPLIST};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return desktoptest::run(argv, {"XDG_DATA_HOME=" + (m_root / "data").string()});
    }
    fs::path entry() const {
        return m_root / "data" / "applications" / (std::string(kId) + ".desktop");
    }
    // The files of the applications folder, hidden ones too.
    std::vector<std::string> applicationFiles() const {
        std::vector<std::string> names;
        // With the error code a missing folder gives an empty list instead of an exception. The
        // names are sorted because directory order is unspecified.
        std::error_code ignored;
        for (const auto& file : fs::directory_iterator(m_root / "data" / "applications", ignored)) {
            names.push_back(file.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The path is the same on each call, so a second call within a test overwrites the first file.
    // Its blank also checks that the argument survives as one word.
    std::string writeJumpList(const std::string& text, fs::perms mode = fs::perms(0600)) {
        const std::string path = (m_root / "jump list.xml").string();
        writeFile(path, text, mode);
        return path;
    }
    // Name=old is the mark the tests look for to see that this entry was not replaced.
    void placeOldEntry() {
        fs::create_directories(entry().parent_path());
        writeFile(entry(), "[Desktop Entry]\nType=Application\nName=old\nExec=old\n",
                  fs::perms(0644));
    }

    fs::path m_root;
    std::string m_program;
};

TEST_F(JumpListProgramTest, ExitCodesOfTheArgumentsAndTheFile) {
    placeOldEntry();
    const std::vector<STask> tasks = {{"t", "d", "-copy"}};
    const std::string good = writeJumpList(jumpListFile(m_program, kId, tasks));
    const std::string empty = (m_root / "empty.xml").string();
    writeFile(empty, "");
    const std::string upper = (m_root / "upper.xml").string();
    writeFile(upper, "<TWNOTIFYFILE><updatejumplistsection /></TWNOTIFYFILE>");
    const std::string noSection = (m_root / "nosection.xml").string();
    writeFile(noSection, "<twnotifyfile><other /></twnotifyfile>");
    const std::string nothing = (m_root / "nothing.xml").string();
    writeFile(nothing, jumpListFile(m_program, kId, {}));
    const std::string notXml = (m_root / "notxml.xml").string();
    writeFile(notXml, "just text");

    // An exit status keeps only the low eight bits, so -1 arrives as 255, -2 as 254 and -3 as 253.
    // Having nothing to apply is a success and gives 0.
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {"no argument (-1)", {}, 255},
        {"two arguments (-1)", {good, good}, 255},
        {"a path that does not exist (-2)", {(m_root / "missing.xml").string()}, 254},
        {"an empty file (-3)", {empty}, 253},
        {"text without an element (-3)", {notXml}, 253},
        {"the root in upper case (-3)", {upper}, 253},
        {"no jump-list section: nothing to apply", {noSection}, 0},
        {"no task: nothing to apply", {nothing}, 0},
    };
    for (const auto& c : cases) {
        const desktoptest::SRun result = runHelper(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.output, "") << c.what;
        // The old entry has to stay byte for byte, also in the two cases that end with 0.
        EXPECT_EQ(readAll(entry()), "[Desktop Entry]\nType=Application\nName=old\nExec=old\n")
            << c.what;
    }
    // The counterpart to the table: the same setup with a good file does replace the entry, so the
    // unchanged entry above was not due to the setup. The name d is the task's description.
    EXPECT_EQ(runHelper({good}).status, 0);
    EXPECT_NE(readAll(entry()).find("Name=d"), std::string::npos);
}

TEST_F(JumpListProgramTest, AFileSomebodyElseCouldHaveWrittenIsNotRead) {
    placeOldEntry();
    const std::string text = jumpListFile(m_program, kId, {{"t", "d", "-copy"}});
    const std::string path = writeJumpList(text);
    const std::string link = (m_root / "link.xml").string();
    fs::create_symlink(path, link);
    const struct {
        const char* what;
        fs::perms mode;
        std::string file;
    } cases[] = {
        {"group-writable", fs::perms(0660), path},
        {"writable by all", fs::perms(0602), path},
        {"a symbolic link to the user's own file", fs::perms(0600), link},
    };
    for (const auto& c : cases) {
        // For the link this changes the target, which then has the accepted mode 0600; being a
        // link is the only reason left for the refusal.
        fs::permissions(path, c.mode);
        EXPECT_EQ(runHelper({c.file}).status, 254) << c.what;
        EXPECT_EQ(applicationFiles(), std::vector<std::string>{std::string(kId) + ".desktop"})
            << c.what;
        EXPECT_NE(readAll(entry()).find("Name=old"), std::string::npos) << c.what;
    }
    // Back to the accepted mode, so that the owner is the only thing wrong in the next step.
    fs::permissions(path, fs::perms(0600));
    // A file of another user: only a privileged test run can make one.
    if (::chown(path.c_str(), 65534, 65534) == 0) {
        // Where chown succeeds the test is privileged and could open the file anyway, so 254 here
        // comes from the check of the owner, not from a failed open.
        EXPECT_EQ(runHelper({path}).status, 254);
        EXPECT_NE(readAll(entry()).find("Name=old"), std::string::npos);
    }
}

TEST_F(JumpListProgramTest, ARefusedProgramOrIdOrAnUnwritableEntryEndsWith252AndLeavesNothing) {
    placeOldEntry();
    const std::string script = (m_root / "not executable").string();
    writeFile(script, "#!/bin/sh\n", fs::perms(0644));
    const struct {
        const char* what;
        std::string path;
        std::string id;
    } cases[] = {
        {"a relative path", "bin/tarnwellapp", kId},
        {"a program that cannot be executed", script, kId},
        {"a folder", m_root.string(), kId},
        {"an id that leaves the folder", m_program, "../../escaped"},
        {"an id with a slash", m_program, "a/b"},
        {"an id that is a hidden name", m_program, ".hidden"},
    };
    for (const auto& c : cases) {
        // Each case spoils either the path or the id and keeps the other one good, so the 252 can
        // be traced to a single value.
        const std::string file = writeJumpList(jumpListFile(c.path, c.id, {{"t", "d", "-copy"}}));
        EXPECT_EQ(runHelper({file}).status, 252) << c.what;
        EXPECT_EQ(applicationFiles(), std::vector<std::string>{std::string(kId) + ".desktop"})
            << c.what;
        EXPECT_NE(readAll(entry()).find("Name=old"), std::string::npos) << c.what;
    }
    // From data/applications the id ../../escaped would lead to this very place in the test's
    // root.
    EXPECT_FALSE(fs::exists(m_root / "escaped.desktop"));

    // The entry's place is taken by a folder: the rename fails and no sibling stays behind.
    fs::remove(entry());
    // The inner folder lets the check below show that the program did not clear the place to make
    // room for its file.
    fs::create_directories(entry() / "inside");
    const std::string file = writeJumpList(jumpListFile(m_program, kId, {{"t", "d", "-copy"}}));
    EXPECT_EQ(runHelper({file}).status, 252);
    EXPECT_EQ(applicationFiles(), std::vector<std::string>{std::string(kId) + ".desktop"});
    EXPECT_TRUE(fs::is_directory(entry() / "inside"));

    // The applications folder cannot be made.
    fs::remove_all(m_root / "data" / "applications");
    // A plain file under the folder's name makes creating the folder fail for a privileged user as
    // well, which taking away permissions would not.
    writeFile(m_root / "data" / "applications", "a file");
    EXPECT_EQ(runHelper({file}).status, 252);
    EXPECT_EQ(readAll(m_root / "data" / "applications"), "a file");
}

TEST_F(JumpListProgramTest, TheEntryValidatesAndItsActionsRunTheTasksArgumentsWordForWord) {
    // The words follow the Windows command-line rules. Inside quotes a doubled quote stands for
    // one quote. Three backslashes before a quote give one backslash and a literal quote. In
    // "C:\My Files\" x the backslash makes the second quote literal, so the quoted part runs to
    // the end and the whole is one word. Dollar signs, backquotes, semicolons and percent signs
    // have to come through as plain text.
    const struct {
        const char* argument;
        std::vector<std::string> words;
    } tasks[] = {
        {"-datacd -emptyproject", {"-datacd", "-emptyproject"}},
        {"-open \"/home/a b/My Disc.zubprj\"", {"-open", "/home/a b/My Disc.zubprj"}},
        {"say \"he said \"\"hi\"\"\" 'single' a\\\\\\\"b",
         {"say", "he said \"hi\"", "'single'", "a\\\"b"}},
        {"\"C:\\My Files\\\" x", {"C:\\My Files\" x"}},
        {"$HOME \"$(touch pwned)\" ; touch pwned & `id` | a>b <c ~ * ? #x",
         {"$HOME", "$(touch pwned)", ";", "touch", "pwned", "&", "`id`", "|", "a>b", "<c", "~", "*",
          "?", "#x"}},
        {"100% %f %%u %", {"100%", "%f", "%%u", "%"}},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
         {"Gr\xC3\xBC\xC3\x9F"
          "e",
          "\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x98\x80"}},
        {"\"\" \"tab\there\" \"line\nbreak\"", {"", "tab\there", "line\nbreak"}},
    };
    std::vector<STask> list;
    for (std::size_t i = 0; i < std::size(tasks); ++i) {
        // The leading blank and the backslash need escaping in a desktop entry, so reading the
        // names back checks that escaping too. Titles differ from descriptions to show which one
        // is used.
        list.push_back({"title " + std::to_string(i), " Task \\" + std::to_string(i) + " 100%",
                        tasks[i].argument});
    }
    const std::string file = writeJumpList(jumpListFile(m_program, kId, list));
    ASSERT_EQ(runHelper({file}).status, 0);

    const desktoptest::SRun verdict = desktoptest::validate(entry().string());
    EXPECT_EQ(verdict.status, 0) << verdict.output;
    EXPECT_EQ(verdict.output, "");
    // The entry is readable by all, unlike the jump-list file, which is written with 0600.
    EXPECT_EQ(fs::status(entry()).permissions() & fs::perms::all, fs::perms(0644));

    const auto records = desktoptest::readEntry(
        std::string(TW_JUMPLIST_TEST_SCRIPTS) + "/read_entry.py", entry().string());
    // Six records describe the entry itself and one follows per action. If the script fails there
    // is a single record holding its message, which this assertion then prints.
    ASSERT_EQ(records.size(), 6 + std::size(tasks)) << records.front().front();
    EXPECT_EQ(records[0], std::vector<std::string>{"Quilmont Tarnwell Suite 2017"});
    EXPECT_EQ(records[1], std::vector<std::string>{m_program});
    // A program outside the suite's folders has no icon of the suite.
    EXPECT_EQ(records[2], std::vector<std::string>{""});
    EXPECT_EQ(records[3], std::vector<std::string>{kId});
    for (std::size_t i = 0; i < std::size(tasks); ++i) {
        // Task 0 is in records[6] and has the id task-1: the ids count from one. The first two
        // fields are the id and the name, the rest the words of Exec.
        const std::vector<std::string>& action = records[6 + i];
        ASSERT_GE(action.size(), 3u);
        EXPECT_EQ(action[0], "task-" + std::to_string(i + 1));
        EXPECT_EQ(action[1], list[i].description);
        // The program's path holds a blank and still has to come back as one word ahead of the
        // task's own words.
        std::vector<std::string> expected{m_program};
        expected.insert(expected.end(), tasks[i].words.begin(), tasks[i].words.end());
        EXPECT_EQ(std::vector<std::string>(action.begin() + 2, action.end()), expected)
            << tasks[i].argument;
    }
    EXPECT_FALSE(fs::exists(m_root / "pwned"));
    // Only the entry: no sibling stays behind.
    EXPECT_EQ(applicationFiles(), std::vector<std::string>{std::string(kId) + ".desktop"});
}

TEST_F(JumpListProgramTest, ASuiteProgramGetsTheSuitesIcon) {
    // The helper itself lies in the build's bin folder beside the suite's resources.
    const std::string file = writeJumpList(jumpListFile(TW_TWJUMPLIST, kId, {{"t", "d", "-copy"}}));
    ASSERT_EQ(runHelper({file}).status, 0);
    const auto records = desktoptest::readEntry(
        std::string(TW_JUMPLIST_TEST_SCRIPTS) + "/read_entry.py", entry().string());
    ASSERT_GE(records.size(), 3u);
    // readEntry gives each record at least one field, so front() is valid even for an entry
    // without an icon.
    const std::string icon = records[2].front();
    EXPECT_EQ(fs::path(icon).filename(), "tarnwell-32.png");
    EXPECT_TRUE(fs::is_regular_file(icon)) << icon;
    EXPECT_EQ(desktoptest::validate(entry().string()).status, 0);
}

}  // namespace
