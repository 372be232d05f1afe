/*
 * Runs refreshAutoPlayHandlers against a scratch XDG_DATA_HOME and inspects the desktop entries it
 * leaves in data/applications. The fixture redirects the variable before each test and puts it
 * back afterwards, while refresh() builds the argument from a bit mask and looks the names up in
 * m_texts. A test that wants translated names must therefore fill m_texts before it starts the
 * refresh. Results are compared byte by byte or through the desktoptest reader and validator;
 * withEntryName is tested on plain strings without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "kelvad/app/AutoPlayHandlers.h"
#include "twjumplist/tests/DesktopEntryPeers.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing entry shows up as a failed
// comparison and not as an exception.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AutoPlayHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* const info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name in the path keeps the tests apart; removing the folder first clears what
        // an aborted run left.
        m_root = fs::path(::testing::TempDir()) / (std::string("autoplay-") + info->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        const char* const saved = std::getenv("XDG_DATA_HOME");
        // The text is copied because the pointer from getenv may not survive the setenv below. No
        // value means the variable was unset, which differs from set but empty.
        m_saved = saved ? std::optional<std::string>(saved) : std::nullopt;
        ::setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    }
    void TearDown() override {
        if (m_saved) {
            ::setenv("XDG_DATA_HOME", m_saved->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        fs::remove_all(m_root);
    }

    // Bit 0 of the mask switches the whole refresh; the higher bits pick the entries. So 3 writes
    // burn, 7 burn and copy, and 0xF adds rip.
    SAutoPlayRefresh refresh(std::uint32_t handlers) const {
        SAutoPlayRefresh values;
        values.handlers = handlers;
        values.appUserModelId = "Quilmont.Tech.Tarnwellsuite.2017";
        values.programPath = "/opt/tarnwell suite/bin/tarnwellapp";
        values.iconFile = "/opt/tarnwell suite/share/tarnwell/icons/tarnwell-32.png";
        // The lambda reads m_texts through this, so the values must not outlive the fixture. A key
        // without a translation gives the English text.
        values.localize = [this](const char16_t* key, const char16_t* english) {
            const auto found = m_texts.find(key);
            return found != m_texts.end() ? found->second : std::u16string(english);
        };
        return values;
    }
    // An empty suffix is used only to reach the applications folder through parent_path().
    fs::path entry(const std::string& suffix) const {
        return m_root / "data" / "applications" /
               ("Quilmont.Tech.Tarnwellsuite.2017" + suffix + ".desktop");
    }

    fs::path m_root;
    std::optional<std::string> m_saved;
    std::map<std::u16string, std::u16string> m_texts;
};

TEST_F(AutoPlayHandlersTest, TheDefaultSetWritesBurnAndCopyEntriesThatValidate) {
    refreshAutoPlayHandlers(refresh(7));
    // 7 is binary 0111: the bit for rip is clear, so that entry must not appear.
    EXPECT_FALSE(fs::exists(entry("-rip")));
    const struct {
        const char* suffix;
        const char* name;
        std::vector<std::string> words;
        const char* firstType;
    } cases[] = {
        {"-burn",
         "Burn Medium",
         {"/opt/tarnwell suite/bin/tarnwellapp", "-autoplay", "-burndatacd"},
         "x-content/blank-cd"},
        {"-copy",
         "Copy Medium",
         {"/opt/tarnwell suite/bin/tarnwellapp", "-autoplay", "-copy", "-selectdrive", "%f"},
         "x-content/audio-cdda"},
    };
    for (const auto& c : cases) {
        const fs::path file = entry(c.suffix);
        ASSERT_TRUE(fs::exists(file)) << c.suffix;
        const desktoptest::SRun verdict = desktoptest::validate(file.string());
        EXPECT_EQ(verdict.status, 0) << verdict.output;
        // Exit status 0 is not enough: a mere warning from the validator fails the test too.
        EXPECT_EQ(verdict.output, "") << c.suffix;
        const auto records = desktoptest::readEntry(TW_DESKTOP_ENTRY_READER, file.string());
        // Must hold before the fixed indexes up to 5 are used below.
        ASSERT_EQ(records.size(), 6u) << records.front().front();
        EXPECT_EQ(records[0].front(), c.name);
        // The program path contains a space and must come back as one word, which checks the
        // quoting of the Exec line.
        EXPECT_EQ(records[1], c.words);
        EXPECT_EQ(records[2].front(), "/opt/tarnwell suite/share/tarnwell/icons/tarnwell-32.png");
        EXPECT_EQ(records[4].front(), "true");
        EXPECT_EQ(records[5].front(), c.firstType);
    }
}

TEST_F(AutoPlayHandlersTest, TheSelectedEntriesAreRenamedAndKeepTheRestOfTheirLines) {
    fs::create_directories(entry("").parent_path());
    // Only the plain Name of the main group may change. The spaces around its equals sign, the
    // Name[de] line and the second Name in the action group are there to catch a replacement that
    // matches too little or too much.
    const std::string installed =
        "# installed\n[Desktop Entry]\nType=Application\nName = Old\nName[de]=Alt\n"
        "Exec=/usr/bin/tarnwellapp -autoplay -rip -selectdrive %f\nNoDisplay=true\n"
        "MimeType=x-content/audio-cdda;\nActions=a;\n\n[Desktop Action "
        "a]\nName=kept\nExec=/bin/true\n";
    std::ofstream(entry("-rip")) << installed;
    // Fixed permissions keep the umask from making the entry group-writable, in which case its
    // lines would not be kept.
    fs::permissions(entry("-rip"), fs::perms(0644));
    // Bit 0 clear: the refresh does nothing at all.
    refreshAutoPlayHandlers(refresh(0xE));
    EXPECT_EQ(readAll(entry("-rip")), installed);
    EXPECT_FALSE(fs::exists(entry("-burn")));

    m_texts[u"CTobran.Autoplay.RipAudioCD"] = u"Audio-CD auslesen";
    // The placeholder is filled in before the entry is written: the name read back below is
    // "Medium brennen".
    m_texts[u"CTobran.Autoplay.BurnDisc"] = u"%IMPORTANTDTCS% brennen";
    refreshAutoPlayHandlers(refresh(0xF));
    EXPECT_EQ(readAll(entry("-rip")),
              "# installed\n[Desktop Entry]\nName=Audio-CD auslesen\nType=Application\n"
              "Name[de]=Alt\nExec=/usr/bin/tarnwellapp -autoplay -rip -selectdrive %f\n"
              "NoDisplay=true\nMimeType=x-content/audio-cdda;\nActions=a;\n\n[Desktop Action a]\n"
              "Name=kept\nExec=/bin/true\n");
    const auto burn = desktoptest::readEntry(TW_DESKTOP_ENTRY_READER, entry("-burn").string());
    EXPECT_EQ(burn.front().front(), "Medium brennen");
    EXPECT_EQ(desktoptest::validate(entry("-rip").string()).status, 0);
}

TEST_F(AutoPlayHandlersTest, AnEntryThatCannotBeTrustedOrWrittenIsHandledSilently) {
    // A group-writable entry is not read: it is written anew.
    fs::create_directories(entry("").parent_path());
    std::ofstream(entry("-burn")) << "[Desktop Entry]\nName=x\nExec=/tmp/evil\n";
    // The temporary stream has closed the file by now, so the content is complete before the mode
    // changes.
    fs::permissions(entry("-burn"), fs::perms(0664));
    refreshAutoPlayHandlers(refresh(3));
    const std::string rewritten = readAll(entry("-burn"));
    EXPECT_EQ(rewritten.find("/tmp/evil"), std::string::npos) << rewritten;
    EXPECT_NE(rewritten.find("Name=Burn Medium\n"), std::string::npos) << rewritten;

    // No applications folder can be made: nothing is raised and nothing changes.
    fs::remove_all(m_root / "data");
    fs::create_directories(m_root / "data");
    // A plain file where the folder belongs makes creating it fail whatever rights the test runs
    // with.
    std::ofstream(m_root / "data" / "applications") << "a file";
    EXPECT_NO_THROW(refreshAutoPlayHandlers(refresh(7)));
    EXPECT_EQ(readAll(m_root / "data" / "applications"), "a file");
}

TEST(AutoPlayEntryTest, TheNameOfTheMainGroupIsReplacedOrAdded) {
    // The new Name goes right below the main group's header and each old one there is dropped,
    // even a last line without a newline. Names in other groups stay, and a text without the main
    // group gives an empty result.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"[Desktop Entry]\nExec=x\n", "[Desktop Entry]\nName=N\nExec=x\n"},
        {"[Desktop Entry]\nName=a\nExec=x\nName=b", "[Desktop Entry]\nName=N\nExec=x\n"},
        {"[Other]\nName=a\n[Desktop Entry]\n", "[Other]\nName=a\n[Desktop Entry]\nName=N\n"},
        {"Name=a\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withEntryName(c.text, "N"), c.expected) << c.text;
    }
}

}  // namespace
