/*
 * Tests ParseSkin, which turns a skin folder with its skin.xml into a CSkinInfo record or throws
 * CSkinManagerException. Most checks are tables: a case holds a piece of XML and what should come
 * of it, and a loop writes the folder, parses it and compares. The tables cover values and
 * defaults, broken descriptions and the vendor rules for imported skins. The last test checks the
 * limit on the number of skins, which ParseSkin applies to a count passed in by the caller.
 */
#include <filesystem>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/skin/SkinManagerException.h"
#include "kelvad/skin/SkinParser.h"
#include "kelvad/skin/tests/SkinTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace skin_test;
using vanto::String;

class SkinParserTest : public ::testing::Test {
protected:
    void SetUp() override { registerImageLoaders(); }

    // Writes the body into a fresh folder, skin0, skin1 and so on, so that no case sees the files
    // of an earlier one. The path gets a trailing slash, and the count of skins already loaded is
    // passed as 0, which keeps the limit out of play.
    vanto::P<CSkinInfo> parse(const std::string& body, bool imported = false) {
        const fs::path skin = folder.path() / ("skin" + std::to_string(counter++));
        writeSkinFolder(skin, body);
        return ParseSkin(String::fromUTF8Bytes(skin.string() + "/"), imported, 0, host);
    }

    FakeApp app;
    FakeSkinHost host;
    TemporaryFolder folder;
    int counter = 0;
};

// A name and a guid are enough for a valid skin; cases append what they test. The guid may repeat
// because ParseSkin looks at one skin at a time.
const std::string kBase = "<name text=\"Calm\"/><guid value=\"a1\"/>";

TEST_F(SkinParserTest, DescriptionCasesGiveTheRecord) {
    struct Case {
        const char* what;
        std::string body;
        std::function<void(const CSkinInfo&)> check;
    };
    // The user colour is the value divided by ten and cut towards zero: 50 gives 5, 5 gives 0, -25
    // gives -2, and a missing element gives -1. An empty or untranslated text id falls back to the
    // name's text. Only "no" hides the logo. Of several versions it is enough that one lies in the
    // range, so 15 and 17 together pass for 16 to 18.
    const std::vector<Case> cases = {
        {"usercolor 50", kBase + "<usercolor value=\"50\"/>",
         [](const CSkinInfo& s) { EXPECT_EQ(s.GetUserColor(), 5); }},
        {"usercolor 5", kBase + "<usercolor value=\"5\"/>",
         [](const CSkinInfo& s) { EXPECT_EQ(s.GetUserColor(), 0); }},
        {"no usercolor", kBase, [](const CSkinInfo& s) { EXPECT_EQ(s.GetUserColor(), -1); }},
        {"usercolor -25", kBase + "<usercolor value=\"-25\"/>",
         [](const CSkinInfo& s) { EXPECT_EQ(s.GetUserColor(), -2); }},
        {"name's usercolor 120", "<name text=\"Calm\" usercolor=\"120\"/><guid value=\"a\"/>",
         [](const CSkinInfo& s) { EXPECT_EQ(s.GetUserColor(), 12); }},
        {"text id without translation",
         "<name text=\"Evening\" textid=\"Skin.NoSuchKey\"/><guid value=\"a\"/>",
         [](const CSkinInfo& s) { EXPECT_EQ(s.GetDisplayName().toStdString(), "Evening"); }},
        {"empty text id", "<name text=\"Ünïcode\" textid=\"\"/><guid value=\"a\"/>",
         [](const CSkinInfo& s) { EXPECT_EQ(s.GetDisplayName().toStdString(), "Ünïcode"); }},
        {"logo no", kBase + "<mainpagelogo display=\"no\"/>",
         [](const CSkinInfo& s) { EXPECT_FALSE(s.IsMainPageLogoShown()); }},
        {"logo maybe", kBase + "<mainpagelogo display=\"maybe\"/>",
         [](const CSkinInfo& s) { EXPECT_TRUE(s.IsMainPageLogoShown()); }},
        {"versions 15 and 17", kBase + "<version value=\"15\"/><version value=\"17\"/>",
         [](const CSkinInfo& s) { EXPECT_TRUE(s.hasVersionBetween(16, 18)); }},
        {"only version 19", kBase + "<version value=\"19\"/>",
         [](const CSkinInfo& s) { EXPECT_FALSE(s.hasVersionBetween(16, 18)); }},
        {"step margins left only",
         kBase + "<titlebar><colors><stepdefinitions overlap=\"3\"><margins left=\"7\"/>"
                 "</stepdefinitions></colors></titlebar>",
         [](const CSkinInfo& s) {
             // Once the margins element is there, the sides it leaves out are 0.
             EXPECT_EQ(s.GetStepMargins(), (SSkinMargins{7, 0, 0, 0}));
             EXPECT_EQ(s.GetStepOverlap(), 3);
         }},
        {"wait dialog border only",
         kBase + "<waitdialog><colors><border r=\"10\" g=\"20\" b=\"30\" a=\"7\"/></colors>"
                 "</waitdialog>",
         [](const CSkinInfo& s) {
             // Red is the lowest byte: 10, 20 and 30 are 0x0A, 0x14 and 0x1E, which gives
             // 0x001E140A. The alpha of 7 does not enter the value.
             EXPECT_EQ(s.GetWaitDialogColor(1), 0x001E140Au);
             EXPECT_EQ(s.GetWaitDialogColor(0), 0u);
         }},
        {"defaults", kBase,
         [](const CSkinInfo& s) {
             // In the same byte order this is red 0x1A, green 0xBA and blue 0xFF.
             EXPECT_EQ(s.GetAnalyzerColor(0), 0xFFBA1Au);
             EXPECT_EQ(s.GetAnalyzerColor(1), 0xB33300u);
             EXPECT_EQ(s.GetTitleBarColor(1), 0xFFFFFFu);
             // The default image size depends on the menu: 24 for the last page and 32 for the
             // main menu.
             EXPECT_EQ(s.GetMenuStyle(kMenuLastPage).GetItemImageSize(), 24);
             EXPECT_EQ(s.GetMenuStyle(kMenuMain).GetItemImageSize(), 32);
             EXPECT_EQ(s.GetKind(), kSkinInstalled);
             EXPECT_FALSE(s.IsRemovable());
             EXPECT_TRUE(s.GetAnimations().empty());
             EXPECT_EQ(s.GetMainBackgroundPosition(), 0);
         }},
        {"title colour normal only",
         kBase + "<mainmenu><colors><title><normal r=\"1\" g=\"2\" b=\"3\" a=\"128\"/></title>"
                 "</colors><fonts><title><normal name=\"DejaVu Sans\" height=\"18\" bold=\"1\"/>"
                 "<hover name=\"Liberation Sans\"/></title></fonts>"
                 "<margins><mainbg l=\"1\" t=\"2\" r=\"3\" b=\"4\"/><menuitem t=\"5\"/></margins>"
                 "<animation x=\"-4\" y=\"9\"/></mainmenu>",
         [](const CSkinInfo& s) {
             const CMenuSkinSettings& menu = s.GetMenuStyle(kMenuMain);
             // Only the normal colour is given, and the other three states take it over.
             for (int state = 0; state < 4; ++state) {
                 EXPECT_EQ(menu.GetFont(0, state)->getColour(), 0x00030201u) << state;
                 // Alpha is kept apart from the colour, as an opacity from 0 to 1; 128 gives about
                 // 0.5.
                 EXPECT_DOUBLE_EQ(menu.GetFont(0, state)->getOpacity(), 128.0 / 255.0);
             }
             // State 0 is normal and state 1 is hover. State 3 has no font of its own and uses the
             // normal one.
             EXPECT_EQ(menu.GetFont(0, 0)->getFace().toStdString(), "DejaVu Sans");
             EXPECT_EQ(menu.GetFont(0, 3)->getFace().toStdString(), "DejaVu Sans");
             EXPECT_EQ(menu.GetFont(0, 1)->getFace().toStdString(), "Liberation Sans");
             // Weight and height are inherited along with the face, here by state 2.
             EXPECT_TRUE(menu.GetFont(0, 2)->isBold());
             EXPECT_EQ(menu.GetFont(0, 2)->getSize(), 18);
             // A role without colours is opaque black with empty fonts.
             EXPECT_EQ(menu.GetFont(1, 0)->getColour(), 0u);
             EXPECT_DOUBLE_EQ(menu.GetFont(1, 0)->getOpacity(), 1.0);
             EXPECT_TRUE(menu.GetFont(1, 0)->getFace().isEmpty());
             EXPECT_EQ(menu.GetMainBackgroundMargins(), (SSkinMargins{1, 2, 3, 4}));
             // The sub background is missing from the skin and gets its own default of 4.
             EXPECT_EQ(menu.GetSubBackgroundMargins(), (SSkinMargins{4, 4, 4, 4}));
             // The element exists with only a top value, so the other sides are 0 and the fallback
             // of 9 is not used. The fallback applies only when the whole element is missing, as
             // for the inter item margins in the next check.
             EXPECT_EQ(menu.GetMenuItemMargins({9, 9, 9, 9}), (SSkinMargins{0, 5, 0, 0}));
             EXPECT_EQ(menu.GetInterItemMargins({9, 9, 9, 9}), (SSkinMargins{9, 9, 9, 9}));
             std::int32_t x = 0;
             std::int32_t y = 0;
             menu.GetAnimationOffset(x, y);
             EXPECT_EQ(x, -4);
             EXPECT_EQ(y, 9);
             // A menu element that is missing keeps the construction defaults.
             EXPECT_EQ(s.GetMenuStyle(kMenuBurger).GetFont(0, 0)->getFace().toStdString(), "Arial");
         }},
        {"two animations named start",
         kBase + "<animations><animation name=\"start\" framerate=\"10\"/>"
                 "<animation name=\"start\" framerate=\"20\" loop=\"0\"/><animation/></animations>",
         [](const CSkinInfo& s) {
             // The check receives a const reference, but the object that parse returned is not
             // const, so casting it away is valid.
             auto& skin = const_cast<CSkinInfo&>(s);
             const SAnimationSettings* start = skin.GetAnimationSettings(String(u"start"));
             // Ends only this lambda on failure, before the pointer is used.
             ASSERT_NE(start, nullptr);
             // Of two animations with the same name the later one wins: 20, not 10.
             EXPECT_EQ(start->frameRate, 20);
             EXPECT_FALSE(start->loop);
             // The animation without a name is kept under the empty name.
             EXPECT_NE(skin.GetAnimationSettings(String()), nullptr);
             EXPECT_EQ(skin.GetAnimationSettings(String(u"none")), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const vanto::P<CSkinInfo> skin = parse(c.body);
        ASSERT_TRUE(skin);
        EXPECT_TRUE(skin->GetThumbnail());
        // The copy must be an image object of its own, so that a caller cannot alter the skin's
        // thumbnail through it.
        EXPECT_NE(skin->GetThumbnail().get(), skin->GetThumbnailCopy().get());
        c.check(*skin);
    }
}

TEST_F(SkinParserTest, BrokenDescriptionsFailWithTheirTexts) {
    struct Case {
        const char* what;
        std::string document;
        // True writes the document as the complete skin.xml; false puts it inside the usual skin
        // element.
        bool whole;
        int code;
        std::string message;
    };
    // An animations element must hold at least one animation, although leaving the element out
    // altogether is fine.
    const std::vector<Case> cases = {
        {"no name", "<guid value=\"a\"/>", false, 3, "skin xml wrong format"},
        {"empty animations", kBase + "<animations/>", false, 3,
         "skin xml wrong format - no valid animation infos"},
        {"missing thumbnail", kBase + "<thumbnail name=\"nothere\"/>", false, 3,
         "thumbnail image not found"},
        {"parse error", "<skin><name text=\"x\"></skin>", true, 3, "skin xml parse error"},
        {"no root", "<?xml version=\"1.0\"?>", true, 3, "skin xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path skin = folder.path() / ("broken" + std::to_string(counter++));
        writeSkinFolder(skin, c.document, c.whole);
        try {
            ParseSkin(String::fromUTF8Bytes(skin.string() + "/"), false, 0, host);
            ADD_FAILURE() << "no failure";
        } catch (const CSkinManagerException& failure) {
            EXPECT_EQ(failure.GetCode(), c.code);
            // Compares only the start of the message, because the path of the skin.xml follows in
            // the same text.
            EXPECT_EQ(std::string(failure.what()).rfind(c.message, 0), 0u) << failure.what();
            EXPECT_NE(std::string(failure.what()).find((skin / "skin.xml").string()),
                      std::string::npos);
            EXPECT_NE(std::string(failure.GetXml()).find("XMLError"), std::string::npos);
        }
    }
    // The report stores the text percent-encoded, so the comma has to be searched for as %2C.
    EXPECT_NE(app.report.ToString().find("XML Parse Error%2C line "), std::string::npos)
        << app.report.ToString();
    // A folder that does not exist ends in the same exception type, so callers need only one
    // handler.
    EXPECT_THROW(
        ParseSkin(String::fromUTF8Bytes((folder.path() / "none/").string()), false, 0, host),
        CSkinManagerException);
}

TEST_F(SkinParserTest, ImportedVendorsFollowTheFeatureBits) {
    host.features = {kFeatureColorSkins};
    const auto vendor = [](const std::string& name) {
        return kBase + "<vendor name=\"" + name + "\"/>";
    };
    struct Case {
        std::string body;
        std::set<std::uint32_t> extra;
        std::string failure;
        int kind;
    };
    // With the colour feature alone, only the vendor "User" may be imported. Quilmont, in upper or
    // lower case, needs the maker bit, and other names need the foreign bit. In the last case the
    // any-vendor bit also lets Quilmont in, and the skin still counts as the maker's. A kind of 0
    // marks cases that fail before a kind exists.
    const std::vector<Case> cases = {
        {kBase, {}, "Skin vendor id not found", 0},
        {vendor("User"), {}, "", kSkinUserOrForeign},
        {vendor("quilmont"), {}, "not allowed to import special quilmont skins", 0},
        {vendor("QUILMONT"), {kFeatureMakerSkins}, "", kSkinImportedFromMaker},
        {vendor("Somebody"), {}, "not allowed to import skins from other users", 0},
        {vendor("Somebody"), {kFeatureForeignSkins}, "", kSkinUserOrForeign},
        {vendor("Quilmont"), {kFeatureAnySkinVendor}, "", kSkinImportedFromMaker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Set anew for each case, so that an extra bit does not carry over to the next.
        host.features = {kFeatureColorSkins};
        host.features.insert(c.extra.begin(), c.extra.end());
        try {
            const auto skin = parse(c.body, true);
            // A parse that succeeds where a failure was expected is caught here.
            EXPECT_TRUE(c.failure.empty());
            EXPECT_EQ(skin->GetKind(), c.kind);
            EXPECT_TRUE(skin->IsRemovable());
        } catch (const CSkinManagerException& failure) {
            EXPECT_EQ(std::string(failure.what()).rfind(c.failure, 0), 0u) << failure.what();
            // Needed beside the prefix check, which an empty expected text would pass with
            // whatever message arrived.
            EXPECT_FALSE(c.failure.empty());
        }
    }
}

TEST_F(SkinParserTest, AppearanceLimitStopsFurtherSkins) {
    // With a limit of 2, a skin is accepted while one is loaded and refused once two are.
    app.ints[FakeApp::settingKey(u"General", u"AppearanceLimit")] = 2;
    const fs::path skin = folder.path() / "limit";
    writeSkinFolder(skin, kBase);
    const String path = String::fromUTF8Bytes(skin.string() + "/");
    EXPECT_TRUE(ParseSkin(path, false, 1, host));
    try {
        ParseSkin(path, false, 2, host);
        ADD_FAILURE();
    } catch (const CSkinManagerException& failure) {
        EXPECT_EQ(failure.GetCode(), kSkinErrorTooMany);
        EXPECT_EQ(failure.GetCodeName(), "TooMuchSkinsFound");
    }
    // A limit of 1 is not enforced: the skin is accepted with five already loaded.
    app.ints[FakeApp::settingKey(u"General", u"AppearanceLimit")] = 1;
    EXPECT_TRUE(ParseSkin(path, false, 5, host));
}

}  // namespace
