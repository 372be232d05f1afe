/*
 * Follows the jump list from the XML transfer file to the desktop entry made of it. The fixture
 * gives each test a fresh folder and a temporary-file container, and the managers it builds share
 * both. Some tests compare the written file byte by byte or parse it back; others start the real
 * helper, which runs as a process of its own. Those tests must redirect XDG_DATA_HOME before the
 * start, because a child takes its environment at that moment, and then poll for the entry.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include <tinyxml.h>

#include "kelvad/app/FeatureSet.h"
#include "kelvad/app/JumpListManager.h"
#include "kelvad/support/TempFileContainer.h"
#include "twjumplist/tests/DesktopEntryPeers.h"
#include "vanto/core/Object.h"
#include "vanto/win32/CommandLine.h"

namespace {

namespace fs = std::filesystem;

// The id also names the desktop entry: the helper tests look for this text followed by ".desktop".
constexpr const char16_t* kId = u"Quilmont.Tech.Tarnwellsuite.2017";

// Binary mode keeps the line ends as they are, which the byte comparison needs. A file that cannot
// be opened gives an empty string, not an error.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string utf8(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size())).toStdString();
}

class JumpListTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* const info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::path(::testing::TempDir()) / (std::string("jumplist-") + info->name());
        // The folder name depends only on the test's name, so an aborted earlier run may have left
        // files here.
        fs::remove_all(m_root);
        // A temporary folder with a blank in its path.
        m_temp = m_root / "temp folder";
        fs::create_directories(m_temp);
        // The container's callback answers with a null store, so the fixture supplies no value
        // store for its records.
        m_container =
            vanto::newObject<CTempFileContainer>([] { return vanto::P<vanto::IValueStore>(); });
        m_container->SetTempFolder(m_temp.u16string());
    }
    void TearDown() override {
        // The fixture drops its reference before the folder goes, so a container that ends here
        // still finds its files in place.
        m_container = nullptr;
        fs::remove_all(m_root);
    }

    CTWNotify::SPlaces places() const {
        // The folder strings end in a slash. parent_path() drops the separator, so it is added
        // again here.
        return {m_container, m_temp.u16string() + u"/",
                fs::path(TW_TARNWELLAPP).parent_path().string() + "/"};
    }
    std::unique_ptr<CJumpListManager> manager(std::set<std::uint32_t> features = {}) const {
        // The predicate is kept beyond this call, so it captures its own copy of the feature set.
        // Each call makes a new manager, but all of them work with the same m_container.
        auto jumpList = std::make_unique<CJumpListManager>(
            places(), [features](std::uint32_t feature) { return features.count(feature) != 0; });
        jumpList->SetAppValues(u"/opt/tarnwell/bin/tarnwellapp", u"Quilmont Tarnwell Suite 2017",
                               kId);
        return jumpList;
    }

    fs::path m_root;
    fs::path m_temp;
    vanto::P<CTempFileContainer> m_container;
};

// The arguments of the tasks in a jump-list file, in order.
std::vector<std::string> taskArguments(const std::string& text) {
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    std::vector<std::string> arguments;
    // The handle passes a missing element on as null through the whole chain, so a file without
    // tasks gives an empty list instead of a crash.
    const TiXmlHandle root(document.FirstChildElement("twnotifyfile"));
    for (const TiXmlElement* task = root.FirstChildElement("updatejumplistsection")
                                        .FirstChildElement("tasks")
                                        .FirstChildElement("task")
                                        .ToElement();
         task != nullptr; task = task->NextSiblingElement()) {
        arguments.emplace_back(task->Attribute("argument"));
    }
    return arguments;
}

TEST_F(JumpListTest, TheFileHoldsExactlyTheBytesOfTheFormat) {
    // The manager is a temporary that ends with this statement; the file has to outlast it to be
    // read below.
    const std::u16string path = manager()->BuildTasks();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(readAll(path), readAll(fs::path(TW_TEST_SCRIPTS) / "jumplist" / "five-tasks.xml"));
    // Only the user may read it.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_EQ(fs::path(path).parent_path(), m_temp);
}

TEST_F(JumpListTest, TheAuthoringTaskNeedsFeature23Or24) {
    const std::vector<std::string> five = {"-datacd -emptyproject", "-audiocd -emptyproject",
                                           "-covereditor -emptyproject", "-autoplay -copy",
                                           "-autoplay -rip"};
    std::vector<std::string> six = five;
    // Position 2 puts the authoring task after the data and audio tasks and before the cover
    // editor, since the order is compared too.
    six.insert(six.begin() + 2, "-authoring -emptyproject");
    // Either feature alone adds the task, and the last case shows that both together still add it
    // only once.
    const struct {
        std::set<std::uint32_t> features;
        std::vector<std::string> arguments;
    } cases[] = {{{}, five},
                 {{Feature::kAuthoring}, six},
                 {{Feature::kAuthoringAll}, six},
                 {{Feature::kAuthoring, Feature::kAuthoringAll}, six}};
    for (const auto& c : cases) {
        EXPECT_EQ(taskArguments(readAll(manager(c.features)->BuildTasks())), c.arguments)
            << c.features.size();
    }
}

TEST_F(JumpListTest, MarkupCharactersAreEscapedAndReadBackUnchanged) {
    // The text holds parts that already look like markup. TinyXML's own encoder lets hexadecimal
    // references such as &#x41; through unescaped, and they would read back as the letter A; here
    // the six characters themselves must survive.
    const std::u16string tricky = u"R&D <b>\"quoted\" 'single' &#x41; &amp; Gr\u00FC\u00DFe";
    const auto jumpList = manager();
    jumpList->SetAppValues(u"/opt/a&b/<tarnwell>", tricky, kId);
    TiXmlDocument document;
    TiXmlElement root("twnotifyfile");
    TiXmlElement section("updatejumplistsection");
    jumpList->WriteAppValues(section);
    TiXmlElement tasks("tasks");
    jumpList->AddTask(tasks, tricky, tricky, u"-open \"a&b.zubprj\"", 0);
    // InsertEndChild stores a copy, so each element must be complete before it goes into its
    // parent: first tasks, then section, then root.
    section.InsertEndChild(tasks);
    root.InsertEndChild(section);
    document.InsertEndChild(root);
    const std::string text = readAll(jumpList->WriteTempFile(document, false));
    EXPECT_NE(text.find("R&amp;D &lt;b&gt;&quot;quoted&quot; &apos;single&apos; &amp;#x41;"),
              std::string::npos)
        << text;

    TiXmlDocument read;
    read.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlHandle handle(read.FirstChildElement("twnotifyfile"));
    const TiXmlElement* const values = handle.FirstChildElement("updatejumplistsection")
                                           .FirstChildElement("appvalues")
                                           .ToElement();
    ASSERT_NE(values, nullptr);
    // Attribute returns a char pointer; the std::string on the other side makes this a comparison
    // of text, not of addresses.
    EXPECT_EQ(values->Attribute("path"), std::string("/opt/a&b/<tarnwell>"));
    EXPECT_EQ(values->Attribute("shortcutname"), utf8(tricky));
    const TiXmlElement* const task = handle.FirstChildElement("updatejumplistsection")
                                         .FirstChildElement("tasks")
                                         .FirstChildElement("task")
                                         .ToElement();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->Attribute("title"), utf8(tricky));
    EXPECT_EQ(task->Attribute("argument"), std::string("-open \"a&b.zubprj\""));
}

TEST_F(JumpListTest, ASecondWriteRemovesTheEarlierTransferFile) {
    const std::u16string first = manager()->BuildTasks();
    // This is a second manager, so the earlier file can only be known through the shared
    // container, which keeps it under the name "transferfile".
    const std::u16string second = manager()->BuildTasks();
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_EQ(m_container->FindTempFile(u"transferfile"), second);
}

TEST_F(JumpListTest, UniqueFilesAndFailuresGiveTheirPaths) {
    const auto jumpList = manager();
    TiXmlDocument document;
    document.InsertEndChild(TiXmlElement("twnotifyfile"));
    const fs::path unique = jumpList->WriteTempFile(document, true);
    EXPECT_EQ(unique.parent_path(), m_temp);
    const std::string name = unique.filename().string();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(name.rfind("twnotify_", 0), 0u) << name;
    // The digits differ from run to run, so only the length is checked: 9 for the prefix, 8 for
    // the digits and 7 for the ending make 24.
    EXPECT_EQ(name.size(), std::string("twnotify_12345678_TmpMsg").size()) << name;
    EXPECT_EQ(readAll(unique), "<twnotifyfile />\n");
    EXPECT_EQ(fs::status(unique).permissions() & fs::perms::all, fs::perms(0600));

    // No temporary folder, no container: no file and nothing started.
    CJumpListManager nowhere(CTWNotify::SPlaces{}, {});
    nowhere.SetAppValues(u"/bin/true", u"S", kId);
    EXPECT_EQ(nowhere.WriteTempFile(document, true), u"");
    EXPECT_EQ(nowhere.BuildTasks(), u"");
    EXPECT_FALSE(nowhere.Update());
    EXPECT_FALSE(nowhere.StartHelper(u"", CJumpListManager::kHelperName));
    // Without an application id nothing is written, and that is no failure.
    const auto noId = manager();
    noId->SetAppValues(u"/bin/true", u"S", u"");
    EXPECT_TRUE(noId->UpdateIfSupported());
    // The unique file written above used this same container, yet it is not found under this name
    // either.
    EXPECT_EQ(m_container->FindTempFile(u"transferfile"), u"");
}

// XDG_DATA_HOME set for the test's children while it lives.
class CDataHome {
public:
    explicit CDataHome(const fs::path& folder) {
        // Copied at once, since the setenv below may invalidate the pointer.
        const char* const saved = std::getenv("XDG_DATA_HOME");
        m_saved = saved ? std::optional<std::string>(saved) : std::nullopt;
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~CDataHome() {
        // A variable that was not set before is removed again, because an empty value would not be
        // the same state.
        if (m_saved) {
            ::setenv("XDG_DATA_HOME", m_saved->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }

private:
    std::optional<std::string> m_saved;
};

// The helper runs on its own; nobody waits for it.
bool waitForFile(const fs::path& file) {
    // Waits at most 500 times 20 ms, about 10 seconds, and stops as soon as the file exists.
    for (int i = 0; i < 500 && !fs::exists(file); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return fs::exists(file);
}

TEST_F(JumpListTest, AProgramFolderWithABlankStillStartsTheHelperWithOneArgument) {
    const fs::path folder = m_root / "program folder";
    fs::create_directories(folder);
    const fs::path helper = folder / CJumpListManager::kHelperName;
    // The helper is copied so that its own path contains a blank, and the new folder then serves
    // as the program folder.
    fs::copy_file(fs::path(TW_TARNWELLAPP).parent_path() / CJumpListManager::kHelperName, helper);
    const CDataHome data(m_root / "data");
    CTWNotify::SPlaces where = places();
    where.programFolder = folder.string() + "/";
    CJumpListManager jumpList(where, {});
    // The helper's path also stands in as the application path, so the blank reaches the entry's
    // Exec line, where quotes must keep the path one argument.
    jumpList.SetAppValues(helper.u16string(), u"S", kId);
    EXPECT_TRUE(jumpList.Update());
    const fs::path entry = m_root / "data" / "applications" / (utf8(kId) + ".desktop");
    ASSERT_TRUE(waitForFile(entry));
    EXPECT_NE(readAll(entry).find("Exec=\"" + helper.string() + "\"\n"), std::string::npos)
        << readAll(entry);
}

TEST_F(JumpListTest, TheHelperMakesTheTasksTheActionsOfTheDesktopEntry) {
    const fs::path data = m_root / "data";
    // Held in an optional so that the redirection can end before the test does, once the helper
    // has written the entry.
    std::optional<CDataHome> home(std::in_place, data);
    const auto jumpList = manager({Feature::kAuthoring});
    jumpList->SetAppValues(vanto::String::fromUTF8Bytes(TW_TARNWELLAPP).toStdU16String(),
                           u"Quilmont Tarnwell Suite 2017 & <Friends>", kId);
    EXPECT_TRUE(jumpList->UpdateIfSupported());
    const fs::path entry = data / "applications" / (utf8(kId) + ".desktop");
    ASSERT_TRUE(waitForFile(entry));
    home.reset();
    const desktoptest::SRun verdict = desktoptest::validate(entry.string());
    EXPECT_EQ(verdict.status, 0) << verdict.output;

    const auto records = desktoptest::readEntry(TW_DESKTOP_ENTRY_READER, entry.string());
    // Six records describe the entry itself, among them the name at 0, the command at 1 and the
    // icon at 2. The six tasks follow, so task i is record 6 + i.
    ASSERT_EQ(records.size(), 6u + 6u) << records.front().front();
    EXPECT_EQ(records[0].front(), "Quilmont Tarnwell Suite 2017 & <Friends>");
    // The main command is the program alone, without arguments.
    EXPECT_EQ(records[1], std::vector<std::string>{TW_TARNWELLAPP});
    EXPECT_EQ(fs::path(records[2].front()).filename(), "tarnwell-32.png");
    const std::vector<std::pair<std::string, std::string>> tasks = {
        {"Start new data disc", "-datacd -emptyproject"},
        {"Start audio disc", "-audiocd -emptyproject"},
        {"Create movie/slideshow disc", "-authoring -emptyproject"},
        {"Design and print covers", "-covereditor -emptyproject"},
        {"Copy disc", "-autoplay -copy"},
        {"Rip audio cd", "-autoplay -rip"}};
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const std::vector<std::string>& action = records[6 + i];
        // Guards the access to action[1] and the range from begin() + 2 below.
        ASSERT_GE(action.size(), 2u);
        EXPECT_EQ(action[1], tasks[i].first);
        // The expected command is the program followed by the split arguments: for the first task
        // the program, "-datacd" and "-emptyproject", compared with the action's fields from index
        // 2 on.
        std::vector<std::string> words{TW_TARNWELLAPP};
        for (const std::u16string& word : vanto::win32::splitArguments(
                 vanto::String::fromUTF8Bytes(tasks[i].second).toStdU16String())) {
            words.push_back(utf8(word));
        }
        EXPECT_EQ(std::vector<std::string>(action.begin() + 2, action.end()), words);
    }
}

}  // namespace
