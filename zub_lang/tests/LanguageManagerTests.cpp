#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/data/Log.h"
#include "vanto/data/tests/PythonRunner.h"
#include "vanto/win32/tests/SystemTestSupport.h"
#include "zub_lang/LanguageManager.h"

namespace {

namespace fs = std::filesystem;
using vanto::newObject;
using vanto::P;
using vanto::String;
using zub_lang::CLanguageID;
using zub_lang::CLanguageManager;

const CLanguageID kFrench(u"fr-FR", CLanguageID::ByTag);

// Keeps the error and info entries of the language manager's component.
class CRecordingLog : public vanto::CObject, public virtual vanto::ILog {
public:
    void setFormat(const String&, const String&) override {}
    void setLogLevel(std::int32_t) override {}
    std::int32_t getLogLevel() override { return vanto::kLogDebug; }
    void log(std::int32_t level, const String&, const String& message, std::int64_t) override {
        (level >= vanto::kLogError ? errors : infos).push_back(message.toStdString());
    }
    std::vector<std::string> errors;
    std::vector<std::string> infos;
};

class CRecordingListener : public vanto::CObject, public zub_lang::ILanguageManagerListener {
public:
    CRecordingListener(std::vector<std::string>& calls, std::string name)
        : m_calls(calls), m_name(std::move(name)) {}
    void onLanguageChanged(const CLanguageID& language) override {
        // What the localizer holds by the time listeners hear of the change.
        m_calls.push_back(m_name + ":" + String(language.toString().c_str()).toStdString() + ":" +
                          vanto::lookupText(String("Global.Or"), String("or")).toStdString());
    }

private:
    std::vector<std::string>& m_calls;
    std::string m_name;
};

std::string text(const char* key, const char* english = "<english>") {
    return vanto::lookupText(String::fromUTF8(key), String::fromUTF8(english)).toStdString();
}

std::vector<char> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        vanto::getLogManager()->addLog(String(u"zub_lang::manager"), log);
        vanto::getStringLocalizer()->clear();
    }
    void TearDown() override {
        vanto::getLogManager()->removeLog(String(u"zub_lang::manager"), log);
        vanto::getStringLocalizer()->clear();
    }
    // Copies the built test files with these names into the folder.
    void copy(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            fs::copy_file(fs::path(TW_TEST_LANG_DIR) / name, folder.path() / name);
        }
    }
    P<vanto::IURI> folderUri() const {
        return vanto::uriOfNativePath(String::fromUTF8((folder.path().string() + "/").c_str()));
    }
    std::string fileUri(const char* name) const {
        return "file://" + (folder.path() / name).string();
    }

    vanto::testing::TemporaryFolder folder;
    P<CRecordingLog> log = newObject<CRecordingLog>();
    P<CLanguageManager> manager = newObject<CLanguageManager>();
};

TEST_F(LanguageManagerTest, LoadsPacksInPrefixOrderThenTellsTheListeners) {
    copy({"common-de-DE.zublang", "vanto-de-DE.zublang"});
    std::vector<std::string> calls;
    manager->addLanguagePack(*folderUri(), String("vanto"));
    manager->addLanguagePack(*folderUri(), String("common"));
    manager->addListener(newObject<CRecordingListener>(calls, "first"));
    manager->addListener(newObject<CRecordingListener>(calls, "second"));
    EXPECT_TRUE(manager->setLanguage(zub_lang::LANGUAGE_DE_DE));
    EXPECT_EQ(manager->getCurrentLanguage(), zub_lang::LANGUAGE_DE_DE);
    EXPECT_EQ(text("shared.Key"), "Gemeinsam (vanto)");
    EXPECT_EQ(text("common.dialog.wx.CLanguageDialog.Title"), "Sprache w\u00e4hlen");
    EXPECT_EQ(text("common.Lines"), "Erste\nzweite");
    EXPECT_EQ(text("common.Empty"), "");
    EXPECT_EQ(text("not.there", "English"), "English");
    EXPECT_EQ(calls, (std::vector<std::string>{"first:de-DE:oder", "second:de-DE:oder"}));
    EXPECT_TRUE(log->errors.empty());
    ASSERT_FALSE(log->infos.empty());
    EXPECT_EQ(log->infos.front(), "Setting Language: de-DE");
}

TEST_F(LanguageManagerTest, SwitchingLanguagesNeverMixesThem) {
    // common has German and English files, vanto only German ones.
    copy({"common-de-DE.zublang", "vanto-de-DE.zublang", "common-en-US.zublang"});
    manager->addLanguagePack(*folderUri(), String("common"));
    manager->addLanguagePack(*folderUri(), String("vanto"));
    struct Step {
        CLanguageID language;
        const char* commonTitle;
        const char* vantoOr;
    };
    const Step steps[] = {
        {zub_lang::LANGUAGE_DE_DE, "Sprache w\u00e4hlen", "oder"},
        {zub_lang::LANGUAGE_EN_US, "Choose a language", "<english>"},
        {kFrench, "<english>", "<english>"},
        {zub_lang::LANGUAGE_DE_DE, "Sprache w\u00e4hlen", "oder"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(String(step.language.toString().c_str()).toStdString());
        EXPECT_TRUE(manager->setLanguage(step.language));
        EXPECT_EQ(text("common.dialog.wx.CLanguageDialog.Title"), step.commonTitle);
        EXPECT_EQ(text("Global.Or"), step.vantoOr);
    }
    EXPECT_TRUE(log->errors.empty());
}

TEST_F(LanguageManagerTest, DamagedFilesAreLoggedOnceAndLeaveEnglish) {
    const std::vector<char> good = bytesOf(fs::path(TW_TEST_LANG_DIR) / "common-de-DE.zublang");
    const std::string goodText(good.begin(), good.end());
    const std::size_t data = goodText.find("data");
    ASSERT_NE(data, std::string::npos);
    struct Damage {
        const char* name;
        std::vector<char> bytes;
        const char* reason;
    };
    std::vector<char> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() - 9));
    std::vector<char> wrongMagic = good;
    std::copy_n("URESFIL", 8, wrongMagic.begin());
    std::vector<char> oversized = good;
    std::fill_n(oversized.begin() + std::ptrdiff_t(data + 12), 4, '\x7f');
    const Damage damages[] = {
        {"truncated", truncated, "a stored length exceeds the part that holds it"},
        {"wrong magic", wrongMagic, "not a language file"},
        {"oversized count", oversized, "the file ends inside its data"},
    };
    copy({"vanto-de-DE.zublang"});
    manager->addLanguagePack(*folderUri(), String("common"));
    manager->addLanguagePack(*folderUri(), String("vanto"));
    std::vector<std::string> calls;
    manager->addListener(newObject<CRecordingListener>(calls, "listener"));
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        log->errors.clear();
        calls.clear();
        writeBytes(folder.path() / "common-de-DE.zublang", damage.bytes);
        EXPECT_FALSE(manager->setLanguage(zub_lang::LANGUAGE_DE_DE));
        ASSERT_EQ(log->errors.size(), 1u);
        EXPECT_EQ(log->errors[0], "error while loading '" + fileUri("common-de-DE.zublang") +
                                      "': " + damage.reason);
        EXPECT_EQ(text("common.dialog.wx.CLanguageDialog.Title"), "<english>");
        EXPECT_EQ(text("common.dialog.wx.OK"), "<english>");
        EXPECT_EQ(text("Global.Or"), "oder");
        EXPECT_EQ(calls.size(), 1u);
    }
}

TEST_F(LanguageManagerTest, NamesFilesByPrefixAndTag) {
    struct NameCase {
        const char* prefix;
        CLanguageID language;
        const char* name;
    };
    const NameCase cases[] = {
        {"common", zub_lang::LANGUAGE_DE_DE, "common-de-DE.zublang"},
        {"common-", zub_lang::LANGUAGE_DE_DE, "common-de-DE.zublang"},
        {"common", CLanguageID::initDefault(), "common-.zublang"},
        {"common", CLanguageID(u"haw-US", CLanguageID::ByTag), "common-haw-US.zublang"},
    };
    for (const NameCase& c : cases) {
        const zub_lang::CLanguagePack pack(*folderUri(), String(c.prefix));
        EXPECT_EQ(pack.getLanguageFileURI(c.language)->toString().toStdString(), fileUri(c.name));
    }
    // The first registration of a prefix keeps its folder.
    copy({"common-de-DE.zublang"});
    manager->addLanguagePack(*folderUri(), String("common"));
    manager->addLanguagePack(*vanto::uriOfNativePath(String("/nonexistent/")), String("common"));
    EXPECT_EQ(manager->getLanguageFileCount(String("common")), 1);
}

TEST_F(LanguageManagerTest, ListsThePacksFilesWithTheirHeaders) {
    copy({"common-de-DE.zublang", "common-en-US.zublang", "vanto-de-DE.zublang"});
    fs::create_directory(folder.path() / "common-old.zublang");
    writeBytes(folder.path() / "common-xx.zublang", {'n', 'o', 't', ' ', 'o', 'n', 'e'});
    manager->addLanguagePack(*folderUri(), String("common"));
    EXPECT_EQ(manager->getLanguageFileCount(String("common")), 2);
    EXPECT_EQ(log->errors.size(), 1u);
    EXPECT_EQ(manager->getLanguageFileCount(String("other")), 0);
    EXPECT_EQ(manager->getLanguageFile(String("common"), 2), nullptr);
    EXPECT_EQ(manager->getLanguageFile(String("other"), 0), nullptr);
    std::vector<std::string> tags;
    for (int i = 0; i < 2; ++i) {
        const auto file = manager->getLanguageFile(String("common"), i);
        ASSERT_NE(file, nullptr);
        tags.push_back(String(file->getLanguage().toString().c_str()).toStdString());
    }
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"de-DE", "en-US"}));

    const auto files = manager->getLanguageFiles(zub_lang::LANGUAGE_DE_DE);
    ASSERT_EQ(files.size(), 1u);
    const auto& german = *files[0];
    EXPECT_EQ(german.getAuthor().toStdString(), "Tarnwell Suite team");
    EXPECT_EQ(german.getEnglishLanguageName().toStdString(), "German");
    EXPECT_EQ(german.getEnglishCountryName().toStdString(), "Germany");
    EXPECT_EQ(german.getNativeLanguageName().toStdString(), "Deutsch");
    EXPECT_EQ(german.getNativeCountryName().toStdString(), "Deutschland");
    EXPECT_EQ(german.getComment().toStdString(), "Test texts");
    EXPECT_EQ(german.getApplicationText1().toStdString(), "tarnwellsuite");
    // A pack without a file of the language makes the whole list fail.
    EXPECT_ANY_THROW(manager->getLanguageFiles(kFrench));
}

TEST_F(LanguageManagerTest, DetectsTheSystemLanguage) {
    struct LocaleCase {
        const char* lang;
        const char* tag;
        const char* logged;
    };
    const LocaleCase cases[] = {
        {"de_DE.UTF-8", "de-DE", "System Language ID: de-DE"},
        {"C", "en-US", "could not detect systemm language"},
    };
    for (const LocaleCase& c : cases) {
        vanto::win32::testing::ScopedEnvironment environment;
        environment.set("LC_ALL", nullptr);
        environment.set("LC_MESSAGES", nullptr);
        environment.set("LANG", c.lang);
        log->infos.clear();
        const CLanguageID detected = manager->detectSystemLanguage();
        EXPECT_EQ(String(detected.toString().c_str()).toStdString(), c.tag);
        ASSERT_EQ(log->infos.size(), 4u);
        EXPECT_EQ(log->infos[1], "Getting system language ID");
        EXPECT_EQ(log->infos[3], c.logged);
    }
}

}  // namespace
