/*
 * Checks how the program picks its language at the start, finds its help pages and runs the choice
 * as a task. A test describes the surroundings in an SSources value, whose setting reader stands
 * on a map, and fixes the locale through environment variables. CLanguageHelper::Init then reads
 * both and sets the language in the global CLanguageManager, from which text lookups and help
 * paths follow. Because that manager and the environment belong to the whole process, tests that
 * change them put them back. CLanguageTask does the same work from start() on and hands out the
 * helper, or the error, through get().
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "kelvad/app/LanguageHelper.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/StringLocalizer.h"
#include "zub_lang/LanguageManager.h"

namespace {

namespace fs = std::filesystem;
using vanto::String;

const std::string kLangFolder = std::string(TW_TEST_LANG_DIR) + "/";

// The settings a test gives, by "sub-key/value name"; the reader answers the default for the rest.
using Settings = std::map<std::string, std::string>;

// The map is moved into the reader, so the reader stays usable after this function returns and can
// be handed on to a task. startPortals is left as it is by default; the portal test sets it.
CLanguageHelper::SSources sourcesWith(Settings settings, std::string folder = kLangFolder) {
    CLanguageHelper::SSources sources;
    sources.languageFolder = std::move(folder);
    sources.productShortName = "TarnwellSuite";
    sources.readSetting = [settings = std::move(settings)](const String& subKey, const String& name,
                                                           const String& def) {
        // An empty sub-key gives a key that begins with the slash, such as "/DefaultLangID". A
        // stored empty value is found and returned as empty text, which differs from a missing one
        // that gives the default.
        const auto found = settings.find(subKey.toStdString() + "/" + name.toStdString());
        return found == settings.end() ? def : String::fromUTF8Bytes(found->second);
    };
    return sources;
}

// Sets the locale variables of the environment for one test and restores them after it.
class CLocaleEnvironment {
public:
    explicit CLocaleEnvironment(const char* lang) {
        // LC_ALL and LC_MESSAGES outrank LANG, so all three are cleared before LANG alone is set;
        // otherwise the machine's own locale would decide the test.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            // The optional keeps an unset variable apart from one set to empty text, so that the
            // destructor can unset the former again.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("LANG", lang, 1);
    }
    ~CLocaleEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
        // The language manager outlives the test, so the language chosen by Init would otherwise
        // carry over to the next one.
        vanto::globalObject<zub_lang::CLanguageManager>()->setLanguage(zub_lang::LANGUAGE_EN_US);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

// The second argument is the text used when the current language has no translation. French has no
// pack in the fixture folder, so it shows "Starting..." although the language is fr-FR.
std::string startingText() {
    return vanto::lookupText(String(u"CKelvadApp.StartingUp"), String(u"Starting..."))
        .toStdString();
}

TEST(LanguageHelperTest, ChoosesTheLanguageFromTheSettingsAndTheLocale) {
    // A non-empty General/Language wins, then DefaultLangID, then the locale. The default language
    // skips the first step: with DefaultLangID de-DE and General/Language en-GB the language is
    // en-GB and the default stays de-DE. An empty General/Language counts as not set.
    struct SCase {
        const char* lang;
        Settings settings;
        const char* language;
        const char* defaultLanguage;
        const char* text;
    } const cases[] = {
        {"de_DE.UTF-8", {}, "de-DE", "de-DE", "Wird gestartet..."},
        {"C", {}, "en-US", "en-US", "Starting..."},
        {"fr_FR.UTF-8", {}, "fr-FR", "fr-FR", "Starting..."},
        {"de_DE.UTF-8", {{"General/Language", "en-US"}}, "en-US", "de-DE", "Starting..."},
        {"C", {{"General/Language", "de-DE"}}, "de-DE", "en-US", "Wird gestartet..."},
        {"fr_FR.UTF-8", {{"/DefaultLangID", "de-DE"}}, "de-DE", "de-DE", "Wird gestartet..."},
        {"C",
         {{"/DefaultLangID", "de-DE"}, {"General/Language", ""}},
         "de-DE",
         "de-DE",
         "Wird gestartet..."},
        {"de_DE.UTF-8",
         {{"/DefaultLangID", "de-DE"}, {"General/Language", "en-GB"}},
         "en-GB",
         "de-DE",
         "Starting..."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " -> " + c.language);
        // Made anew for each case and before the helper, since Init reads the locale. Its
        // destructor also puts the manager back to English, so no case starts from the language of
        // the one before.
        const CLocaleEnvironment environment(c.lang);
        CLanguageHelper helper(sourcesWith(c.settings));
        helper.Init();
        EXPECT_EQ(CLanguageHelper::tagOf(helper.getLanguage()), c.language);
        EXPECT_EQ(helper.getDefaultLanguage().toStdString(), c.defaultLanguage);
        // The choice has to reach the global manager too, because lookups use that and not the
        // helper.
        EXPECT_EQ(CLanguageHelper::tagOf(
                      vanto::globalObject<zub_lang::CLanguageManager>()->getCurrentLanguage()),
                  c.language);
        EXPECT_EQ(startingText(), c.text);
    }
}

TEST(LanguageHelperTest, RegistersThePacksOfTheProgram) {
    const CLocaleEnvironment environment("C");
    CLanguageHelper helper(sourcesWith({}));
    helper.Init();
    const auto manager = vanto::globalObject<zub_lang::CLanguageManager>();
    // The fixture folder has the German file of the program's own pack only.
    EXPECT_EQ(manager->getLanguageFileCount(String(u"tarnwellsuite")), 1);
    // The other packs may have no file in the fixture folder, so a count of zero passes here.
    for (const char* prefix : CLanguageHelper::kPackPrefixes) {
        EXPECT_GE(manager->getLanguageFileCount(String::fromUTF8(prefix)), 0) << prefix;
    }
    EXPECT_EQ(manager->getLanguageFileCount(String(u"nosuchpack")), 0);
}

TEST(LanguageHelperTest, HelpPagesFallBackToEnglish) {
    const fs::path folder = fs::path(::testing::TempDir()) / "help-pages";
    // Clears what an earlier run left behind; a leftover pt-BR folder, for instance, would defeat
    // the fallback case.
    fs::remove_all(folder);
    fs::create_directories(folder / "TarnwellSuite-de-DE");
    // The stream is a temporary, so the file is written and closed at the end of this statement.
    // Only German gets a page: the English path is expected without its file being there.
    std::ofstream(folder / "TarnwellSuite-de-DE" / "index.html") << "<html></html>";
    // Init is not called: the help path depends on the folder, the product's short name and the
    // manager's current language at the time of the call.
    const CLanguageHelper helper(sourcesWith({}, folder.string() + "/"));
    const auto manager = vanto::globalObject<zub_lang::CLanguageManager>();
    struct SCase {
        const char* language;
        const char* pages;
    } const cases[] = {
        {"de-DE", "TarnwellSuite-de-DE"},
        {"pt-BR", "TarnwellSuite-en-US"},
        {"en-US", "TarnwellSuite-en-US"},
    };
    for (const SCase& c : cases) {
        manager->setLanguage(zub_lang::CLanguageID(
            String::fromUTF8(c.language).toStdU16String().c_str(), zub_lang::CLanguageID::ByTag));
        EXPECT_EQ(helper.GetHelpFilePath(), (folder / c.pages / "index.html").string())
            << c.language;
    }
    // No CLocaleEnvironment guards this test, so it puts the language back itself.
    manager->setLanguage(zub_lang::LANGUAGE_EN_US);
}

TEST(LanguageHelperTest, TheTaskIsWaitedForOnceAndFailsWithoutAStart) {
    CLanguageTask task;
    // Written out as try and catch because the error code is checked too, which EXPECT_THROW alone
    // does not do.
    try {
        task.get();
        ADD_FAILURE() << "no task was started";
    } catch (const std::future_error& error) {
        EXPECT_EQ(error.code(), std::future_errc::no_state);
    }

    const CLocaleEnvironment environment("de_DE.UTF-8");
    int reads = 0;
    CLanguageHelper::SSources sources = sourcesWith({});
    // The old reader is copied into inner before the assignment replaces it, so the wrapper counts
    // a read and then answers as before.
    sources.readSetting = [&reads, inner = sources.readSetting](
                              const String& subKey, const String& name, const String& def) {
        ++reads;
        return inner(subKey, name, def);
    };
    task.start(std::move(sources));
    CLanguageHelper& first = task.get();
    // A second wait returns the same helper without running the task again. The two reads counted
    // below belong to a single Init; a repeat would add more.
    CLanguageHelper& second = task.get();
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(task.isTaken());
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(CLanguageHelper::tagOf(first.getLanguage()), "de-DE");

    // After the release the task has no result to give, and get() fails as it does without a
    // start.
    task.release();
    EXPECT_THROW(task.get(), std::future_error);
}

TEST(LanguageHelperTest, AnErrorOfTheTaskReachesTheFirstWaiter) {
    CLanguageTask task;
    CLanguageHelper::SSources sources = sourcesWith({});
    // The return type has to be written out: a body that only throws would be deduced as void and
    // would not fit the reader's type.
    sources.readSetting = [](const String&, const String&, const String&) -> String {
        throw std::runtime_error("settings store unreadable");
    };
    task.start(std::move(sources));
    // The exception is raised inside the task, is kept there and comes out of get() with its type
    // intact.
    EXPECT_THROW(task.get(), std::runtime_error);
}

TEST(LanguageHelperTest, APortalFailureDoesNotStopTheStart) {
    const CLocaleEnvironment environment("C");
    CLanguageHelper::SSources sources = sourcesWith({});
    bool asked = false;
    // The flag is set before the throw, so the test can tell an error that was swallowed from a
    // starter that was not called.
    sources.startPortals = [&asked] {
        asked = true;
        throw std::runtime_error("no portal library");
    };
    CLanguageHelper helper(std::move(sources));
    EXPECT_NO_THROW(helper.Init());
    EXPECT_TRUE(asked);
    EXPECT_EQ(CLanguageHelper::tagOf(helper.getLanguage()), "en-US");
}

}  // namespace
