/*
 * Checks the settings class against registry files in a temporary folder that the whole suite
 * shares. Each test gets its own user and machine file, and a callback tells the settings the name
 * of the current project type. Results are checked in two ways: by reading values back through the
 * settings, and by listing the user's file with the sqlite3 tool, which shows the stored bytes
 * themselves. The environment is redirected before the first test, because the process-wide
 * registry and the desktop folder depend on it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "kelvad/app/AppSettings.h"
#include "kelvad/app/ProjectTypes.h"
#include "vanto/core/GlobalObjFactory.h"

namespace fs = std::filesystem;
using vanto::String;
using vanto::win32::CRegistry;
using vanto::win32::RegistryRoot;
using vanto::win32::RegistryValue;

namespace {

const char* const kProductKey = "Software\\Quilmont\\Quilmont Tarnwell Suite 2017";

std::string text(const String& s) {
    return s.toStdString();
}

// Output of a command.
std::string run(const std::string& command) {
    std::string out;
    // unique_ptr skips its deleter for a null pointer, so a failed popen leads to an empty text
    // and no pclose call.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::array<char, 4096> buffer{};
    // fgets returns at most 4095 characters at a time, and a longer line simply arrives in pieces
    // that are joined again.
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) {
        out += buffer.data();
    }
    return out;
}

class AppSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "appsettings-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern must be writable and
        // afterwards holds the real folder name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        s_root = pattern;
        // The process-wide registry and the desktop folder of these tests.
        ::setenv("XDG_CONFIG_HOME", (s_root / "config").c_str(), 1);
        ::setenv("HOME", (s_root / "home").c_str(), 1);
    }
    static void TearDownTestSuite() { fs::remove_all(s_root); }

    void SetUp() override {
        // Naming the files after the running test keeps tests apart inside the shared folder. It
        // also means that a second SetUp within one test opens the same files again.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        userFile = (s_root / (name + ".sqlite")).string();
        machineFile = (s_root / (name + "-machine.sqlite")).string();
        registry = vanto::newObject<CRegistry>(userFile, machineFile);
        // The callback reads type at every call, so a test switches projects by assigning the
        // field, without building new settings.
        settings = std::make_unique<CAppSettings>(registry, kProductKey,
                                                  [this] { return GetProjectTypeName(type); });
    }

    // The keys and values of the user's file as the sqlite3 tool lists them: path, value name,
    // kind and bytes in hexadecimal, ordered.
    std::string dump() const {
        // The recursive part starts at the keys whose parent is 0 and appends child names to build
        // full paths. The LEFT JOIN keeps keys without values, which then show '-' in the
        // remaining columns. The doubled backslash is a single one in the string, and the shell
        // leaves it alone inside double quotes because a single quote follows it.
        const std::string query =
            "WITH RECURSIVE path(id, p) AS (SELECT id, name FROM registry_keys WHERE parent = 0"
            " UNION ALL SELECT k.id, path.p || '\\' || k.name FROM registry_keys k"
            " JOIN path ON k.parent = path.id)"
            " SELECT p, coalesce(v.name, '-'), coalesce(v.type, '-'), CASE WHEN v.data IS NULL "
            "THEN '-' ELSE hex(v.data) END"
            " FROM path LEFT JOIN registry_values v ON v.key = path.id ORDER BY 1, 2;";
        // Error output joins the normal output, so a missing tool or a bad query shows up in the
        // text of the failed comparison.
        return run("sqlite3 -separator '|' '" + userFile + "' \"" + query + "\" 2>&1");
    }

    static inline fs::path s_root;
    std::string userFile;
    std::string machineFile;
    vanto::P<CRegistry> registry;
    int32_t type = kNoProjectType;
    std::unique_ptr<CAppSettings> settings;
};

TEST_F(AppSettingsTest, ValuesAsTheSettingsFileHoldsThem) {
    // A first read leaves the product key and the section behind, empty.
    EXPECT_EQ(settings->GetProfileInt("Writeoptions", "EjectCD", 1), 1);
    const std::string root = "HKEY_CURRENT_USER|-|-|-\n";
    const std::string product =
        "HKEY_CURRENT_USER\\Software\\Quilmont\\Quilmont Tarnwell Suite 2017";
    EXPECT_EQ(dump(), root + "HKEY_CURRENT_USER\\Software|-|-|-\n" +
                          "HKEY_CURRENT_USER\\Software\\Quilmont|-|-|-\n" + product + "|-|-|-\n" +
                          product + "\\Writeoptions|-|-|-\n");

    // A negative number, a non-ASCII letter, eight distinct bytes and a blob ending in zero are
    // chosen so that sign, encoding, byte order and length each leave a visible trace in the dump.
    EXPECT_TRUE(settings->WriteProfileInt("General", "TrayCloseOnVerify", -2));
    EXPECT_TRUE(settings->WriteProfileString("General", "InitialProjectDirectory", u"/d/é"));
    EXPECT_TRUE(settings->WriteProfileInt64("Stats", "Bytes", 0x0102030405060708));
    const uint8_t bytes[] = {0xDE, 0xAD, 0x00};
    EXPECT_TRUE(settings->WriteProfileBinary("Stats", "Blob", bytes, 3));
    const std::string dumped = dump();
    // The third column is the registry's value kind: 4 is a DWORD, 1 a text, 11 a QWORD and 3
    // binary. Integers lie lowest byte first, so -2, which is 0xFFFFFFFE, is listed as FEFFFFFF.
    EXPECT_NE(dumped.find(product + "\\General|TrayCloseOnVerify|4|FEFFFFFF\n"), std::string::npos)
        << dumped;
    // UTF-16 with its terminating zero.
    EXPECT_NE(dumped.find(product + "\\General|InitialProjectDirectory|1|2F0064002F00E9000000\n"),
              std::string::npos)
        << dumped;
    EXPECT_NE(dumped.find(product + "\\Stats|Bytes|11|0807060504030201\n"), std::string::npos)
        << dumped;
    // All three bytes are there: the length given decides, not the zero at the end.
    EXPECT_NE(dumped.find(product + "\\Stats|Blob|3|DEAD00\n"), std::string::npos) << dumped;
}

TEST_F(AppSettingsTest, ValuesReadBackAndAcrossKinds) {
    settings->WriteProfileInt("General", "N", -7);
    settings->WriteProfileString("General", "T", u"Tarnwell");
    settings->WriteProfileString("General", "Short", u"a");
    settings->WriteProfileInt64("General", "Q", -5000000000);
    // Written as "General" and "N": section and value names are matched without regard to case.
    EXPECT_EQ(settings->GetProfileInt("general", "n", 0), -7);
    EXPECT_EQ(text(settings->GetProfileString("GENERAL", "t", "x")), "Tarnwell");
    EXPECT_EQ(settings->GetProfileInt64("General", "Q", 0), -5000000000);
    // A text of more than 4 bytes read as an integer gives the default; one of 4 its bytes.
    EXPECT_EQ(settings->GetProfileInt("General", "T", 42), 42);
    // "a" is stored as 61 00 plus the terminating 00 00, exactly 4 bytes, which read as the
    // integer 0x61. "Tarnwell" takes 18 bytes and so falls back to 42.
    EXPECT_EQ(settings->GetProfileInt("General", "Short", 42), 0x61);
    // An integer read as text gives the characters of its bytes; as 64 bits, zeros above.
    settings->WriteProfileInt("General", "Letter", 0x41);
    // 0x41 is stored as 41 00 00 00, which is the character A followed by a terminating zero.
    EXPECT_EQ(text(settings->GetProfileString("General", "Letter", "x")), "A");
    // -7 is stored as F9 FF FF FF, two UTF-16 units with no zero among them, so the reader has to
    // stop at the end of the data.
    EXPECT_EQ(settings->GetProfileString("General", "N", "x").toStdU16String(), u"\uFFF9\uFFFF");
    // The sign is not extended: the four bytes of -7 become 4294967289.
    EXPECT_EQ(settings->GetProfileInt64("General", "N", 0), 0xFFFFFFF9LL);
    // Eight stored bytes do not fit a 32-bit read, so the default comes back instead of a cut-off
    // number.
    EXPECT_EQ(settings->GetProfileInt("General", "Q", 3), 3);
    // Missing values give the defaults.
    EXPECT_EQ(settings->GetProfileInt("General", "None", 5), 5);
    EXPECT_EQ(text(settings->GetProfileString("Nowhere", "None", "dflt")), "dflt");

    // Starting with a live buffer and a length of 99 proves that a failed read resets both.
    std::unique_ptr<uint8_t[]> data(new uint8_t[1]);
    uint32_t length = 99;
    EXPECT_FALSE(settings->GetProfileBinary("General", "None", data, length));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(settings->WriteProfileBinary("General", "Empty", nullptr, 0));
    EXPECT_TRUE(settings->GetProfileBinary("General", "Empty", data, length));
    EXPECT_EQ(length, 0u);
    // A null pointer is accepted only together with a length of 0, as in the write of "Empty"
    // above.
    EXPECT_FALSE(settings->WriteProfileBinary("General", "Bad", nullptr, 3));
}

TEST_F(AppSettingsTest, SectionNamesOfAnySpellingNameOneSection) {
    settings->SetEjectAfterWrite(false);  // through "WriteOptions"
    EXPECT_EQ(settings->GetProfileInt("Writeoptions", "EjectCD", 1), 0);
    EXPECT_FALSE(settings->ShouldEjectAfterWrite(true, true, false));
    settings->WriteProfileInt("writeOPTIONS", "ejectcd", 1);
    EXPECT_TRUE(settings->ShouldEjectAfterWrite(false, false, false));
    // One subkey under the product key means that the three spellings did not create sections of
    // their own.
    EXPECT_EQ(
        registry
            ->subkeyNames(RegistryRoot::kCurrentUser, vanto::win32::splitRegistryPath(kProductKey))
            .size(),
        1u);
}

TEST_F(AppSettingsTest, EjectAfterWrite) {
    struct Case {
        int32_t stored;  // -1: nothing stored
        bool ignoreShutdown, toImage, shutDown;
        bool eject;
    };
    // The row with nothing stored has to stay first, since a value written by a later row remains
    // for the rows after it. With 1 stored, a coming shutdown prevents the eject unless it is
    // ignored or the target is an image. With 2 stored, an image target gives no eject.
    const Case cases[] = {
        {-1, false, false, false, true}, {2, true, true, false, false},
        {0, true, false, false, false},  {1, false, false, true, false},
        {1, false, true, true, true},    {1, true, false, true, true},
        {1, false, false, false, true},
    };
    for (const Case& c : cases) {
        if (c.stored >= 0) {
            settings->WriteProfileInt("WriteOptions", "EjectCD", c.stored);
        }
        EXPECT_EQ(settings->ShouldEjectAfterWrite(c.ignoreShutdown, c.toImage, c.shutDown), c.eject)
            << c.stored << c.ignoreShutdown << c.toImage << c.shutDown;
    }
}

TEST_F(AppSettingsTest, PerTypeSectionsFollowTheCurrentType) {
    settings->SetVerify(true);  // no project: "Unknown Project"
    // A per-type section is the type's name, a backslash and the section, so it can also be
    // reached through the plain profile calls.
    EXPECT_EQ(settings->GetProfileInt("Unknown Project\\WriteOptions", "Verify", 0), 1);

    type = 1;
    settings->SetOnTheFly(true);
    settings->WriteProjectProfileString("Audio", "InitialDirectory", u"/music/");
    // 1LL << 40 needs more than 32 bits, so a value narrowed on the way would not read back equal.
    settings->WriteProjectProfileInt64("WriteOptions", "Size", 1LL << 40);
    type = 34;  // shares the type name "Data Disc Project"
    EXPECT_EQ(settings->GetProjectProfileInt("WriteOptions", "OnTheFly", 0), 1);
    EXPECT_EQ(text(settings->GetInitialDirectory("Audio", "")), "/music/");
    EXPECT_EQ(settings->GetProjectProfileInt64("writeoptions", "size", 0), 1LL << 40);
    type = 0;
    // Type 0 has a section of its own: it sees neither the data disc's OnTheFly nor the Verify
    // stored while there was no project.
    EXPECT_EQ(settings->GetProjectProfileInt("WriteOptions", "OnTheFly", 0), 0);
    EXPECT_EQ(settings->GetProjectProfileInt("WriteOptions", "Verify", 0), 0);
    EXPECT_EQ(settings->GetProfileInt("Data Disc Project\\WriteOptions", "OnTheFly", 0), 1);
    EXPECT_EQ(settings->GetProjectProfileInt("WriteOptions", "Host", -1), -1);
}

// The lookup goes from the type's own folder for the section to the general project folder and
// then to the desktop.
TEST_F(AppSettingsTest, InitialFoldersFallBackToTheDesktop) {
    const std::string desktop = (s_root / "home" / "Desktop").string() + "/";
    EXPECT_EQ(text(CAppSettings::GetDefaultProjectDirectory()), desktop);
    type = 0;
    EXPECT_EQ(text(settings->GetInitialDirectory("Audio", "")), desktop);
    settings->SetInitialProjectDirectory(u"/projects/");
    // An empty stored folder counts as not set, so the general project folder is used next.
    settings->SetInitialDirectory("Audio", u"");
    EXPECT_EQ(text(settings->GetInitialDirectory("Audio", "")), "/projects/");
    settings->SetInitialDirectory("Audio", u"/music/");
    EXPECT_EQ(text(settings->GetInitialDirectory("Audio", "")), "/music/");
    EXPECT_EQ(text(settings->GetInitialProjectDirectory()), "/projects/");
}

TEST_F(AppSettingsTest, UserTextsComeBeforeTheMachines) {
    // The fixture's registry and settings are dropped first, so that the machine's file can be
    // filled through a separate registry object; SetUp then opens it again.
    registry = nullptr;
    settings.reset();
    {
        // The administrator's machine-wide file.
        const auto machine = vanto::newObject<CRegistry>(machineFile, "");
        const auto path = vanto::win32::splitRegistryPath(String(kProductKey) + "\\General");
        const std::u16string de = u"de-DE";
        // The + 1 takes in the terminating zero: "de-DE" is 5 units and the zero makes 6, which is
        // 12 bytes.
        std::vector<uint8_t> data(reinterpret_cast<const uint8_t*>(de.c_str()),
                                  reinterpret_cast<const uint8_t*>(de.c_str() + de.size() + 1));
        machine->setValue(RegistryRoot::kLocalMachine, path, "Language",
                          RegistryValue{vanto::win32::kRegSz, data});
        machine->setValue(RegistryRoot::kLocalMachine, path, "Number",
                          RegistryValue{vanto::win32::kRegDword, {1, 0, 0, 0}});
    }
    SetUp();
    EXPECT_EQ(text(settings->GetUserThenMachineString("General", "Language", "")), "de-DE");
    // The machine's value exists but is a number, and only a text is accepted, so the default is
    // returned.
    EXPECT_EQ(text(settings->GetUserThenMachineString("General", "Number", "none")), "none");
    EXPECT_EQ(text(settings->GetUserThenMachineString("General", "Missing", "none")), "none");
    settings->WriteProfileString("General", "Language", u"fr-FR");
    EXPECT_EQ(text(settings->GetUserThenMachineString("General", "Language", "")), "fr-FR");
    // A value of another kind in the user's section does not hide the machine's text.
    settings->WriteProfileInt("General", "Language", 3);
    EXPECT_EQ(text(settings->GetUserThenMachineString("General", "Language", "")), "de-DE");
}

TEST_F(AppSettingsTest, OldDvdModuleOnlyWithTheFeature) {
    // Passing false gives true whatever is stored, as the last check with a stored 0 shows.
    // Passing true lets the stored value decide, and nothing stored means false.
    EXPECT_TRUE(settings->UseOldDVDModule(false));
    EXPECT_FALSE(settings->UseOldDVDModule(true));
    settings->SetUseOldDVDModule(false, true);
    // Getting the default -1 back shows that the setter wrote nothing when its first argument was
    // false.
    EXPECT_EQ(settings->GetProfileInt("General", "UseOldDVDModule", -1), -1);
    settings->SetUseOldDVDModule(true, true);
    EXPECT_TRUE(settings->UseOldDVDModule(true));
    settings->WriteProfileInt("General", "UseOldDVDModule", 0);
    EXPECT_TRUE(settings->UseOldDVDModule(false));

    EXPECT_FALSE(settings->IsMakerSkinMode());
    // The mode is on for a value other than 1 as well.
    settings->WriteProfileInt("General", "QuilmontSkin", 5);
    EXPECT_TRUE(settings->IsMakerSkinMode());
    settings->SetShowProblemGuide(false);
    settings->SetTrayCloseOnVerify(true);
    settings->SetNotifyAfterShutdown(false);
    EXPECT_EQ(settings->GetProfileInt("General", "ShowProblemGuide", 1), 0);
    EXPECT_EQ(settings->GetProfileInt("General", "TrayCloseOnVerify", 0), 1);
    EXPECT_EQ(settings->GetProfileInt("WriteOptions", "NotifyAfterShutdown", 1), 0);
}

TEST_F(AppSettingsTest, OnlyAYesToRemovingEntriesIsRemembered) {
    int asked = 0;
    // Builds a question callback that counts its calls and gives a fixed answer. yes and remember
    // are captured by value because the returned lambda outlives this call; asked is captured by
    // reference so that all callbacks share one count.
    const auto answer = [&](bool yes, bool remember) {
        return [&asked, yes, remember](const String& question) {
            ++asked;
            EXPECT_EQ(question.toStdString(), "entries");
            return CAppSettings::Answer{yes, remember};
        };
    };
    EXPECT_FALSE(settings->ConfirmRemoveEntries(3, answer(false, true)));
    // A "no" is stored as 0 even when it was to be remembered, and 0 means ask again, so the next
    // call raises asked to 2.
    EXPECT_EQ(settings->GetProfileInt("General", "NeverAskDelete_3", -1), 0);
    EXPECT_TRUE(settings->ConfirmRemoveEntries(3, answer(true, false)));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(settings->ConfirmRemoveEntries(3, answer(true, true)));
    EXPECT_EQ(settings->GetProfileInt("General", "NeverAskDelete_3", -1), 1);
    // The stored 1 answers yes without a question: the callback would have said no, and asked
    // stays at 3.
    EXPECT_TRUE(settings->ConfirmRemoveEntries(3, answer(false, false)));
    EXPECT_EQ(asked, 3);
    // A stored "no" from elsewhere answers no once and is forgotten.
    settings->WriteProfileInt("General", "NeverAskDelete_4", 2);
    // The stored 2 decides here, since the callback would have said yes. It is then reset to 0, so
    // the next call would ask again.
    EXPECT_FALSE(settings->ConfirmRemoveEntries(4, answer(true, true)));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(settings->GetProfileInt("General", "NeverAskDelete_4", -1), 0);
}

TEST_F(AppSettingsTest, SettingsStoreOverASection) {
    EXPECT_EQ(text(settings->SettingsStoreAddress("")),
              "registry:HKEY_CURRENT_USER/Software/Quilmont/Quilmont Tarnwell Suite 2017");
    EXPECT_EQ(
        text(settings->SettingsStoreAddress("Favorites")),
        "registry:HKEY_CURRENT_USER/Software/Quilmont/Quilmont Tarnwell Suite 2017/Favorites");

    // The store works on the process-wide registry, as settings made without a registry do.
    CAppSettings global(nullptr, kProductKey, [] { return String("Unknown Project"); });
    // This writes to the process-wide registry, which the redirected XDG_CONFIG_HOME keeps inside
    // the suite's temporary folder.
    const vanto::P<vanto::IValueStore> favourites = global.OpenSettingsStore("Favorites");
    ASSERT_TRUE(favourites);
    favourites->setString("Place1", u"/home/u/Music");
    EXPECT_EQ(text(global.GetProfileString("Favorites", "Place1", "")), "/home/u/Music");
    const vanto::P<vanto::IValueStore> product = global.OpenSettingsStore("");
    ASSERT_TRUE(product);
    // An empty section name opens the product key itself, where the section written above appears
    // as a group.
    EXPECT_TRUE(product->hasGroup("Favorites"));
}

}  // namespace
