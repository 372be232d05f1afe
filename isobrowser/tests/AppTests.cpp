/*
 * Each test fetches the global CApp and checks what it hands out or changes: its engine and
 * folders, the current language, or the colour of a window. The tests set the language and skin
 * provider they rely on themselves.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "isobrowser/App.h"
#include "zub_lang/LanguageManager.h"

// The browser's application object: one per process with one engine, its folders, and the
// language it selects.

namespace {

TEST(IsoBrowserApp, OneApplicationWithOneEngineAndTheProgramsFolders) {
    const vanto::P<isobrowser::CApp> app = vanto::globalObject<isobrowser::CApp>();
    ASSERT_TRUE(app);
    EXPECT_EQ(vanto::globalObject<isobrowser::CApp>().get(), app.get());
    const auto engine = app->getPELK();
    ASSERT_TRUE(engine);
    EXPECT_NE(engine->getHandle(), nullptr);
    // The application and globalObject must give the same CPELK, not two engines.
    EXPECT_EQ(vanto::globalObject<pelk2::utils::CPELK>().get(), engine.get());
    EXPECT_TRUE(engine->createDiscImageProject());
    EXPECT_EQ(app->getLanguageFolder().GetDirs().Last(), "lang");
    EXPECT_EQ(app->getSkinFolder().GetDirs().Last(), "default");
    EXPECT_EQ(app->getLanguageFolder().GetPath(), app->getProgramFolder().GetPath() + "/lang");
}

TEST(IsoBrowserApp, AnEmptyLanguageKeepsTheManagersAndABadTagSelectsTheSystems) {
    const vanto::P<isobrowser::CApp> app = vanto::globalObject<isobrowser::CApp>();
    const auto& languages = vanto::globalObject<zub_lang::CLanguageManager>();
    // Sets a known language first, so that the empty string below has something to keep.
    languages->setLanguage(zub_lang::CLanguageID(u"de-DE", zub_lang::CLanguageID::ByTag));
    app->setLanguage(vanto::String());
    EXPECT_EQ(languages->getCurrentLanguage().toString(), u"de-DE");
    app->setLanguage(vanto::String(u"not a tag"));
    EXPECT_EQ(languages->getCurrentLanguage(), languages->detectSystemLanguage());
}

TEST(IsoBrowserApp, WithoutASkinProviderWindowsStayAsTheyAre) {
    const vanto::P<isobrowser::CApp> app = vanto::globalObject<isobrowser::CApp>();
    app->setSkinProvider(nullptr);
    EXPECT_FALSE(app->getSkinProvider());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "plain");
    const wxColour before = frame->GetBackgroundColour();
    app->applySkin(frame);
    EXPECT_EQ(frame->GetBackgroundColour(), before);
    // wx deletes top-level windows itself after Destroy, which is why frame is a plain pointer
    // without a delete.
    frame->Destroy();
}

}  // namespace
