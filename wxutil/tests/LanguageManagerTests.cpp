#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "wxutil/Localize.h"
#include "wxutil/TextCatalogue.h"

namespace {

using vanto::String;
using zub_lang::CLanguageID;
namespace gt = vanto::gui::win32::testing;

std::string utf8(const wxString& text) {
    return text.utf8_string();
}

std::string translated(const char* english) {
    return utf8(wxString(wxutil::translateEnglishText(english)));
}

// Counts the keys asked of it and answers none of them.
class CCountingLocalizer : public vanto::CObject, public vanto::IStringLocalizer {
public:
    void clear() override {}
    void setNext(const vanto::P<IStringLocalizer>&) override {}
    void setText(const String&, const String&) override {}
    String localize(const String&, const String& defaultText) override {
        ++asked;
        return defaultText;
    }
    int asked = 0;
};

// The wx side as the program sets it up: the language manager with the wx test pack, and the
// wx-side manager registered by including the localisation header.
class WxLanguageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto folder = vanto::uriOfNativePath(String::fromUTF8(TW_TEST_LANG_DIR "/"));
        languages()->addLanguagePack(*folder, String("wxwidgets"));
    }
    void TearDown() override { languages()->setLanguage(zub_lang::LANGUAGE_EN_US); }
    static const vanto::P<zub_lang::CLanguageManager>& languages() {
        return vanto::globalObject<zub_lang::CLanguageManager>();
    }
};

TEST_F(WxLanguageTest, TextsConvertToWxStrings) {
    wxString ok;
    wxutil::lookupWxText(ok, String("common.dialog.wx.OK"), String("OK"));
    EXPECT_EQ(utf8(ok), "OK");
    const char16_t clef[] = u"a\U0001D11Eb";
    const wxString music = wxutil::toWxString(String(clef));
    EXPECT_EQ(utf8(music), "a\U0001D11Eb");
    EXPECT_EQ(wxutil::fromWxString(music).toStdU16String(), clef);
    const char16_t withNul[] = {u'a', u'b', 0, u'c'};
    EXPECT_EQ(utf8(wxutil::toWxString(String(withNul, 4))), "ab");
    EXPECT_TRUE(wxutil::toWxString(String(vanto::null)).empty());
}

TEST_F(WxLanguageTest, RegistersOnceAndNamesWxLocales) {
    for (int unit = 0; unit < 77; ++unit) {
        EXPECT_FALSE(wxutil::IniWXLanguageManager::_init());
    }
    struct NameCase {
        CLanguageID language;
        const char* name;
    };
    const NameCase cases[] = {
        {CLanguageID(u"en-GB", CLanguageID::ByTag), "en_GB"},
        {CLanguageID(u"de-de", CLanguageID::ByTag), "de_DE"},
        {CLanguageID(u"haw-us", CLanguageID::ByTag), "haw_US"},
        {CLanguageID(u"German", CLanguageID::ByLanguageName), "de"},
        {CLanguageID::initDefault(), ""},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(utf8(wxutil::CLanguageManager::localeNameOf(c.language)), c.name);
    }
}

TEST_F(WxLanguageTest, TranslatesWxTextsAndKeepsOldAnswersValid) {
    languages()->setLanguage(zub_lang::LANGUAGE_EN_US);
    const wxChar* english = wxutil::translateEnglishText("&Cancel");
    EXPECT_EQ(utf8(english), "&Cancel");
    EXPECT_EQ(translated("Unknown label"), "Unknown label");

    EXPECT_TRUE(languages()->setLanguage(zub_lang::LANGUAGE_DE_DE));
    const auto& wxSide = vanto::globalObject<wxutil::CLanguageManager>();
    EXPECT_EQ(wxSide->getCurrentLanguage(), zub_lang::LANGUAGE_DE_DE);
    EXPECT_EQ(translated("&Cancel"), "&Abbrechen");
    EXPECT_EQ(translated("$-$Status"), "Bereit");
    EXPECT_EQ(translated("Unknown label"), "Unknown label");
    // What was handed out before the change still reads as it did.
    EXPECT_EQ(utf8(english), "&Cancel");

    // wx's own lookups: singular texts through the catalogue, plural forms stay wx's.
    EXPECT_EQ(utf8(_("Language")), "Sprache");
    EXPECT_EQ(utf8(wxGetTranslation("Language", "Languages", 2)), "Languages");
    EXPECT_EQ(utf8(wxSide->getLocale()->GetString("Apply")), "\u00dcbernehmen");

    EXPECT_TRUE(languages()->setLanguage(zub_lang::LANGUAGE_EN_US));
    EXPECT_EQ(translated("&Cancel"), "&Cancel");
    EXPECT_EQ(utf8(_("Language")), "Language");
}

// The forms' literals are code-page text: "Caf\xe9" is "Café" in Windows-1252, and its key
// is the UTF-16 form of that text.
TEST_F(WxLanguageTest, CodePageLiteralsFindTheirTranslation) {
    languages()->setLanguage(zub_lang::LANGUAGE_DE_DE);
    EXPECT_EQ(translated("Caf\xe9 menu"), "Caf\u00e9-Men\u00fc");
    languages()->setLanguage(zub_lang::LANGUAGE_EN_US);
    EXPECT_EQ(translated("Caf\xe9 menu"), "Caf\u00e9 menu");
    // Ok and Cancel without a translation come back as they are; a null text is the empty one.
    EXPECT_EQ(translated("OK"), "OK");
    EXPECT_EQ(translated("Cancel"), "Cancel");
    EXPECT_EQ(translated(nullptr), "");
    // One answer per text: the same cached pointer twice.
    EXPECT_EQ(wxutil::translateEnglishText("Cancel"), wxutil::translateEnglishText("Cancel"));
    EXPECT_EQ(wxutil::getWxLanguageManager()->get(),
              vanto::globalObject<wxutil::CLanguageManager>().get());
}

TEST_F(WxLanguageTest, AsksTheLocalizerOncePerTextAndLanguage) {
    const auto counting = vanto::newObject<CCountingLocalizer>();
    vanto::getStringLocalizer()->setNext(counting);
    languages()->setLanguage(zub_lang::LANGUAGE_DE_DE);
    translated("Counted text");
    translated("Counted text");
    EXPECT_EQ(counting->asked, 1);
    languages()->setLanguage(zub_lang::LANGUAGE_EN_US);
    translated("Counted text");
    EXPECT_EQ(counting->asked, 2);
    vanto::getStringLocalizer()->setNext(nullptr);
}

TEST_F(WxLanguageTest, NumbersKeepTheirPointInAnyLanguage) {
    languages()->setLanguage(zub_lang::LANGUAGE_DE_DE);
    char number[16];
    std::snprintf(number, sizeof number, "%.1f", 2.5);
    EXPECT_STREQ(number, "2.5");
}

TEST_F(WxLanguageTest, TheCatalogueReadsBackInPython) {
    const std::string catalogue =
        wxutil::buildTextCatalogue({{"Language", "Sprache"}, {"Apply", "\u00dcbernehmen"}});
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("wxutil-" + std::to_string(::getpid()) + ".mo");
    std::ofstream(path, std::ios::binary)
        .write(catalogue.data(), std::streamsize(catalogue.size()));
    const std::string command =
        "python3 -c \"import gettext,sys; t=gettext.GNUTranslations("
        "open(sys.argv[1],'rb')); sys.exit(0 if t.gettext('Language')=="
        "'Sprache' and t.gettext('Apply')=='\\u00dcbernehmen' else 1)\" " +
        path.string();
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::filesystem::remove(path);
}

// A dialog whose labels come from code (_()) and from an XRC layout follows the language.
TEST_F(WxLanguageTest, DialogShowsGermanThenEnglish) {
    wxXmlResource::Get()->InitAllHandlers();
    ASSERT_TRUE(wxXmlResource::Get()->Load(TW_TEST_XRC));
    struct Step {
        CLanguageID language;
        const char* title;
        const char* prompt;
        const char* apply;
        const char* cancel;
        const char* screenshot;
    };
    const Step steps[] = {
        {zub_lang::LANGUAGE_DE_DE, "Sprache",
         "W\u00e4hlen Sie die Sprache der Suite:", "\u00dcbernehmen", "&Abbrechen", "language-de"},
        {zub_lang::LANGUAGE_EN_US, "Language", "Choose the language of the suite:", "Apply",
         "&Cancel", "language-en"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.screenshot);
        languages()->setLanguage(step.language);
        // Windows read their texts when they are built.
        wxDialog dialog(nullptr, wxID_ANY, _("Language"));
        wxPanel* panel = wxXmlResource::Get()->LoadPanel(&dialog, "LanguagePanel");
        ASSERT_NE(panel, nullptr);
        // The list names each language in itself and shows the one just set.
        XRCCTRL(*panel, "Languages", wxChoice)
            ->SetSelection(step.language == zub_lang::LANGUAGE_DE_DE ? 0 : 1);
        // Not the stock id: GTK would put its own label on the button.
        auto* cancel = new wxButton(panel, wxID_ANY, _("&Cancel"));
        panel->GetSizer()->GetItem(3)->GetSizer()->Insert(0, cancel, 0, wxRIGHT, 8);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        dialog.SetSizerAndFit(sizer);
        dialog.Show();
        gt::yieldToEvents();
        EXPECT_EQ(utf8(dialog.GetTitle()), step.title);
        EXPECT_EQ(utf8(XRCCTRL(*panel, "Prompt", wxStaticText)->GetLabel()), step.prompt);
        EXPECT_EQ(utf8(XRCCTRL(*panel, "Apply", wxButton)->GetLabel()), step.apply);
        EXPECT_EQ(utf8(cancel->GetLabel()), step.cancel);
        gt::saveScreenshot(gt::captureWindow(dialog), step.screenshot);
        dialog.Hide();
    }
}

}  // namespace
