/*
 * Checks how write options are kept per disc type in the settings store and read back through a
 * filter. Each test gets its own SQLite-backed registry; values go in through Save or are planted
 * directly, and are examined either as raw bytes with the sqlite3 tool or through Load. The
 * central rule is that a value equal to the filter's default is stored as -1, so it follows the
 * default on loading. The rest covers the finalize value taken from the project, and sections
 * stored under a translated disc type name that move to the English one.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "kelvad/app/AppSettings.h"
#include "kelvad/app/ProjectTypes.h"
#include "kelvad/taskpages/WriteOptionSettings.h"
#include "kelvad/taskpages/tests/WriteOptionsTestSupport.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/Objects.h"

namespace fs = std::filesystem;
using namespace writeoptions;
using namespace writeoptions::testing;

namespace {

// The key that the settings work under; it has to agree with the path in kSections below.
const char* const kProductKey = "Software\\Quilmont\\Quilmont Tarnwell Suite 2017";
// Only the length is used: dump() cuts this many characters off each path. If the key or the
// project's section name changes, this text has to change with it, or the listed sections lose or
// gain characters.
const std::string kSections =
    "HKEY_CURRENT_USER\\Software\\Quilmont\\Quilmont Tarnwell Suite 2017\\Data Disc "
    "Project\\WriteOptions\\";
constexpr std::int32_t kDataDisc = 1;
// Disc type numbers; the tests below find them under the sections CD-R, DVD+RW and DVD+R DL
// (Double Layer).
constexpr std::int32_t kCDR = 1;
constexpr std::int32_t kDVDPlusRW = 8;
constexpr std::int32_t kDVDPlusRDL = 9;

// Answers a given value and whether the program insists on it, the two inputs that FinalizeValue
// works from.
class CFakeFinalize final
    : public vorx::CInterface_Impl<vorx::IFinalizeSetting, vorx::kIdFinalizeSetting> {
public:
    CFakeFinalize(std::int32_t value, bool required) : m_value(value), m_required(required) {}
    std::int32_t GetValue() override { return m_value; }
    void SetValue(std::int32_t value) override { m_value = value; }
    bool IsRequiredByProgram() override { return m_required; }

private:
    std::int32_t m_value;
    bool m_required;
};

// A project that only answers its finalize setting (none when it has no value).
class CFinalizeProject final : public vorx::CInterface_Impl<vorx::IProject, 53> {
public:
    // First the value, then whether the program requires it.
    std::optional<std::pair<std::int32_t, bool>> finalize;
    vorx::IInterface* GetComponent(const char*) override { return nullptr; }
    vorx::IFinalizePolicy* GetFinalizePolicy() override { return nullptr; }
    vorx::IFinalizeSetting* GetFinalizeSetting() override {
        // A new object at each call, so SetValue on one does not reach the project or a later
        // caller.
        return finalize ? new CFakeFinalize(finalize->first, finalize->second) : nullptr;
    }
    std::int32_t GetProjectKind() override { return 0; }
};

// The filter of these tests: write modes 0-3, speeds 5540 and 11080, defaults for write mode
// (1), verify (1) and speed (0, allowed too).
vorx::Ref<CFakeFilter> writerFilter() {
    auto filter = makeFilter();
    // Cache, verify and format get no list of their own here, and simulate, cache and format no
    // default. The tests rely on both gaps: an option without a list takes the stored value, and
    // one without a default falls back to 0.
    filter->allowed[kOptionWriteMode] = {0, 1, 2, 3};
    filter->allowed[kOptionWriteSpeed] = {0, 5540, 11080};
    filter->allowed[kOptionSimulate] = {0, 1};
    filter->defaults[kOptionWriteMode] = 1;
    filter->defaults[kOptionVerify] = 1;
    filter->defaults[kOptionWriteSpeed] = 0;
    return filter;
}

// The suite shares one temporary folder, and each test has its own database files in it, named
// after the test, so no stored value carries over.
class WriteOptionSettings : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "writeoptionsettings-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so afterwards pattern holds the real path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        s_root = pattern;
    }
    static void TearDownTestSuite() { fs::remove_all(s_root); }

    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        userFile = (s_root / (name + ".sqlite")).string();
        registry = vanto::newObject<vanto::win32::CRegistry>(
            userFile, (s_root / (name + "-machine.sqlite")).string());
        // The registry has to exist first. The callback names the project type, which puts the
        // values under the data disc's own section.
        settings = std::make_unique<CAppSettings>(registry, kProductKey,
                                                  [] { return GetProjectTypeName(kDataDisc); });
        options = vorx::Ref<vorx::IOptions>::adopt(vorx::makeOptions());
    }

    // The values below the data disc's "WriteOptions" as the sqlite3 tool lists them: the
    // section's rest of the path, value name and the stored bytes in hexadecimal.
    std::string dump() const {
        // Walks the key tree down from the root and joins the names with backslashes. Rows are
        // sorted by section and then by row id, so values of one section appear in the order they
        // were first stored. SQL counts characters from 1, hence the size plus 1.
        const std::string query =
            "WITH RECURSIVE path(id, p) AS (SELECT id, name FROM registry_keys WHERE parent = 0"
            " UNION ALL SELECT k.id, path.p || '\\' || k.name FROM registry_keys k"
            " JOIN path ON k.parent = path.id)"
            " SELECT substr(p, " +
            std::to_string(kSections.size() + 1) +
            "), v.name, hex(v.data) FROM path JOIN registry_values v ON v.key = path.id"
            " WHERE p LIKE '%\\WriteOptions\\%' ORDER BY 1, v.rowid;";
        // The query sits in double quotes and the path in single quotes for the shell, so neither
        // may contain its own kind.
        return commandOutput("sqlite3 -separator '|' '" + userFile + "' \"" + query + "\"");
    }

    // Plants a value without going through Save, so a test can store what Save would not, such as
    // a refused number or a translated section.
    void store(const vanto::String& section, const char* name, std::int32_t value) {
        settings->WriteProjectProfileInt(vanto::String("WriteOptions\\") + section, name, value);
    }

    static inline fs::path s_root;
    std::string userFile;
    vanto::P<vanto::win32::CRegistry> registry;
    std::unique_ptr<CAppSettings> settings;
    vorx::Ref<vorx::IOptions> options;
};

}  // namespace

// Saves different choices for two disc types, checks the stored bytes, then loads both back. At
// the first Load the options still hold the DVD+RW's values, so the CD-R's can only come from the
// store.
TEST_F(WriteOptionSettings, EachDiscTypeKeepsItsOwnSectionWithMinusOneForDefaults) {
    const CWriteOptionSettings stored(*settings);
    const auto filter = writerFilter();
    const auto project = vorx::Ref<CFinalizeProject>::adopt(new CFinalizeProject);
    // A CD-R written track at once (the default), verified (the default), simulated.
    options->SetInt(kOptionWriteSpeed, 5540);
    options->SetInt(kOptionWriteMode, 1);
    options->SetInt(kOptionSimulate, 1);
    options->SetInt(kOptionVerify, 1);
    options->SetInt(kOptionCache, 0);
    options->SetInt(kOptionFormat, 1);
    project->finalize = {{1, false}};
    stored.Save(kCDR, filter.get(), *options, kAllOptions, project.get());
    // A DVD+RW at the maximum speed (the default), disc at once and finalized, not verified;
    // the project decides finalizing. Cache 0 has no filter default: 0 stands for it.
    options->SetInt(kOptionWriteSpeed, 0);
    options->SetInt(kOptionWriteMode, 2);
    options->SetInt(kOptionSimulate, 0);
    options->SetInt(kOptionVerify, 0);
    options->SetInt(kOptionFormat, 0);
    project->finalize = {{1, true}};
    // Passing 0 for the option writes the full set of seven values, just as kAllOptions did above.
    stored.Save(kDVDPlusRW, filter.get(), *options, 0, project.get());
    // Numbers are stored as four bytes, lowest first: 5540 is hexadecimal 15A4 and shows as
    // A4150000, and -1 as FFFFFFFF. Verify 0 on the DVD+RW is written as 0 because its default is
    // 1, while simulate 0 equals the missing default's 0 and becomes -1. Finalize is -1 there
    // because the program requires it.
    EXPECT_EQ(dump(),
              "CD-R|Write-SpeedKBS|A4150000\n"
              "CD-R|WriteMode|FFFFFFFF\n"
              "CD-R|Simulate|01000000\n"
              "CD-R|Verify|FFFFFFFF\n"
              "CD-R|Cache|FFFFFFFF\n"
              "CD-R|Format|01000000\n"
              "CD-R|Finalize|01000000\n"
              "DVD+RW|Write-SpeedKBS|FFFFFFFF\n"
              "DVD+RW|WriteMode|02000000\n"
              "DVD+RW|Simulate|FFFFFFFF\n"
              "DVD+RW|Verify|00000000\n"
              "DVD+RW|Cache|FFFFFFFF\n"
              "DVD+RW|Format|FFFFFFFF\n"
              "DVD+RW|Finalize|FFFFFFFF\n");

    // Each type reads its own choices back.
    stored.Load(kCDR, filter.get(), *options, makeCdSpeeds({5540, 11080}).get());
    EXPECT_EQ(options->GetInt(kOptionWriteSpeed), 5540);
    EXPECT_EQ(options->GetInt(kOptionWriteMode), 1);
    EXPECT_EQ(options->GetInt(kOptionSimulate), 1);
    EXPECT_EQ(options->GetInt(kOptionVerify), 1);
    EXPECT_EQ(options->GetInt(kOptionFormat), 1);
    // The stored -1 first gives the default speed 0, which stands for the maximum and is then
    // resolved against the speed list.
    stored.Load(kDVDPlusRW, filter.get(), *options, makeCdSpeeds({5540, 11080}).get());
    EXPECT_EQ(options->GetInt(kOptionWriteSpeed), 11080);  // the maximum: the highest allowed
    EXPECT_EQ(options->GetInt(kOptionWriteMode), 2);
    EXPECT_EQ(options->GetInt(kOptionSimulate), 0);
    EXPECT_EQ(options->GetInt(kOptionVerify), 0);
    EXPECT_EQ(options->GetInt(kOptionFormat), 0);
}

// Naming one option writes that option and finalize, nothing else: simulate is set to 1 but does
// not appear. Without a project finalize is stored as 0.
TEST_F(WriteOptionSettings, ASavedOptionWritesItselfAndFinalize) {
    const CWriteOptionSettings stored(*settings);
    options->SetInt(kOptionSimulate, 1);
    options->SetInt(kOptionVerify, 0);
    stored.Save(kCDR, writerFilter().get(), *options, kOptionVerify, nullptr);
    EXPECT_EQ(dump(), "CD-R|Verify|00000000\nCD-R|Finalize|00000000\n");
    // Without a filter nothing is written.
    stored.Save(kDVDPlusRW, nullptr, *options, kAllOptions, nullptr);
    EXPECT_EQ(dump(), "CD-R|Verify|00000000\nCD-R|Finalize|00000000\n");
}

// Each row stores one value, or none, and states what Load has to deliver. Write mode 7 is not
// among 0 to 3 and gives the default 1; simulate 2 is refused too, but has no default and gives 0.
TEST_F(WriteOptionSettings, StoredValuesPassTheFilterOrGiveWayToItsDefault) {
    struct Row {
        const char* name;
        std::int32_t option;
        std::optional<std::int32_t> stored;  // none: never stored
        std::int32_t expected;
    };
    const Row rows[] = {
        {"WriteMode", kOptionWriteMode, 3, 3},
        {"WriteMode", kOptionWriteMode, 7, 1},   // refused: the default
        {"WriteMode", kOptionWriteMode, -1, 1},  // the default's mark
        {"WriteMode", kOptionWriteMode, {}, 1},  // missing
        {"Simulate", kOptionSimulate, 2, 0},     // refused, and no default: 0
        {"Cache", kOptionCache, -5, 0},          // negative, no default
        {"Cache", kOptionCache, 1, 1},           // not restricted
        {"Verify", kOptionVerify, 0, 0},
    };
    const CWriteOptionSettings stored(*settings);
    for (const Row& row : rows) {
        // Clears the whole section before each row, so the row without a stored value does not
        // find the previous one.
        registry->removeKey(vanto::win32::RegistryRoot::kCurrentUser,
                            vanto::win32::splitRegistryPath(vanto::String(kProductKey) +
                                                            "\\Data Disc Project\\WriteOptions"));
        if (row.stored) {
            store("CD-R", row.name, *row.stored);
        }
        // No row expects 99, so the comparison fails if Load leaves the option untouched.
        options->SetInt(row.option, 99);
        stored.Load(kCDR, writerFilter().get(), *options, nullptr);
        EXPECT_EQ(options->GetInt(row.option), row.expected)
            << row.name << " " << row.stored.value_or(-99);
    }
    // Without a filter nothing is loaded.
    store("CD-R", "WriteMode", 3);
    options->SetInt(kOptionWriteMode, 99);
    stored.Load(kCDR, nullptr, *options, nullptr);
    // The stored 3 would be valid, yet the option keeps its 99 because there is no filter.
    EXPECT_EQ(options->GetInt(kOptionWriteMode), 99);
}

// No project and a project without the setting both give 0. A required setting gives -1 whatever
// its value; otherwise 1 stays 1 and other values, such as 2, become 0.
TEST_F(WriteOptionSettings, FinalizeFollowsTheProject) {
    auto project = vorx::Ref<CFinalizeProject>::adopt(new CFinalizeProject);
    EXPECT_EQ(CWriteOptionSettings::FinalizeValue(nullptr), 0);
    EXPECT_EQ(CWriteOptionSettings::FinalizeValue(project.get()), 0);
    const std::pair<std::pair<std::int32_t, bool>, std::int32_t> rows[] = {
        {{1, true}, -1}, {{0, true}, -1}, {{1, false}, 1}, {{0, false}, 0}, {{2, false}, 0}};
    for (const auto& [finalize, expected] : rows) {
        project->finalize = finalize;
        EXPECT_EQ(CWriteOptionSettings::FinalizeValue(project.get()), expected);
    }
}

// Loading moves the values of the section under the translated name to the English one, but a
// value already there wins: write mode 3 moves over, while verify stays 1 and the translated 0 is
// dropped.
TEST_F(WriteOptionSettings, ASectionUnderTheTranslatedNameIsMovedOnce) {
    const vanto::String key("disctype.dvd+r dl");
    const vanto::String translated("DVD+R DL (Doppelschicht)");
    vanto::getStringLocalizer()->setText(key, translated);
    // An earlier version stored these under the German name; the English section already has
    // its own verify choice, which stays.
    store(translated, "WriteMode", 3);
    store(translated, "Verify", 0);
    store("DVD+R DL (Double Layer)", "Verify", 1);
    const CWriteOptionSettings stored(*settings);
    stored.Load(kDVDPlusRDL, writerFilter().get(), *options, nullptr);
    EXPECT_EQ(options->GetInt(kOptionWriteMode), 3);
    EXPECT_EQ(options->GetInt(kOptionVerify), 1);
    // Verify comes first because it was in the English section before write mode was moved there.
    // No line is left for the translated section.
    EXPECT_EQ(dump(),
              "DVD+R DL (Double Layer)|Verify|01000000\n"
              "DVD+R DL (Double Layer)|WriteMode|03000000\n");
    // Saved again: the English section only.
    stored.Save(kDVDPlusRDL, writerFilter().get(), *options, kOptionWriteMode, nullptr);
    // Counts keys rather than values: dump() joins with the values, so it would not show an empty
    // key left behind under the translated name.
    EXPECT_EQ(commandOutput("sqlite3 '" + userFile +
                            "' \"SELECT count(*) FROM registry_keys WHERE name = '" +
                            translated.toStdString() + "';\""),
              "0\n");
    // In English the names are one: nothing moves.
    vanto::getStringLocalizer()->setText(key, "DVD+R DL (Double Layer)");
    // False reports that nothing was moved. With equal names source and target are the same
    // section, so a move would work on the very values it should keep.
    EXPECT_FALSE(
        moveTranslatedSection(*settings, "WriteOptions", discTypeSettingsName(kDVDPlusRDL)));
    EXPECT_EQ(optionsSection("WriteOptions", kDVDPlusRDL),
              vanto::String("WriteOptions\\DVD+R DL (Double Layer)"));
}
