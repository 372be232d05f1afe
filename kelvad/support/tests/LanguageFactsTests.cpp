/*
 * Builds a German language file with the external writer tool, loads it through a language manager
 * and checks the facts reported about it: address, application, version and language.
 */
#include <gtest/gtest.h>

#include "SupportTestSupport.h"
#include "kelvad/support/LanguageFacts.h"
#include "kelvad/support/TextHelpers.h"
#include "vanto/core/URI.h"
#include "zub_lang/LanguageFile.h"
#include "zub_lang/LanguageManager.h"

namespace {

using namespace support_test;

TEST(LanguageFacts, ListTheCurrentLanguageFilesOfEveryPack) {
    const TemporaryFolder folder;
    writeFile(folder.path() / "source.txt",
              "@language de-DE\n@native-language Deutsch\n@native-country Deutschland\n"
              "@application tarnwellsuite\n@app-version 18\n[common]\nk\tEnglish\tDeutsch\n");
    // The writer names its output after the section and the language tag, so [common] with de-DE
    // becomes common-de-DE.zublang.
    const ToolResult written =
        runTool({"python3", TW_ZUBLANG_WRITER, (folder.path() / "source.txt").string(),
                 folder.path().string()});
    ASSERT_EQ(written.exitCode, 0) << written.output;

    const auto manager = vanto::newObject<zub_lang::CLanguageManager>();
    // The pack is added under the name of the section, and the language must be chosen afterwards
    // for its file to be among those loaded.
    manager->addLanguagePack(
        *vanto::uriOfNativePath(vanto::String::fromUTF8((folder.path().string() + "/").c_str())),
        vanto::String("common"));
    ASSERT_TRUE(
        manager->setLanguage(zub_lang::CLanguageID(u"de-DE", zub_lang::CLanguageID::ByTag)));
    const std::vector<LanguageFileFacts> facts = loadedLanguageFileFacts(*manager);
    // Asserted rather than expected, because facts[0] is read next.
    ASSERT_EQ(facts.size(), 1u);
    EXPECT_EQ(wstringToUtf8(facts[0].uri),
              "file://" + (folder.path() / "common-de-DE.zublang").string());
    EXPECT_EQ(facts[0].appName, u"tarnwellsuite");
    EXPECT_EQ(facts[0].appVersion, u"18");
    EXPECT_EQ(facts[0].language, u"de-DE");
}

}  // namespace
