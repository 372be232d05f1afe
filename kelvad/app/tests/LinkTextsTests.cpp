// The percent-encoded query values and the default skin's images and animations folders.
#include <gtest/gtest.h>

#include <string>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "vorx/engine/Install.h"

namespace {

TEST(LinkTexts, QueryValuesArePercentEncodedByteByByte) {
    struct SCase {
        std::u16string text;
        std::string encoded;
    };
    // Letters, digits, hyphen, underscore and full stop pass unchanged; the other characters tried
    // here are encoded, including the tilde as %7e, and a space becomes %20 and not a plus sign. A
    // character may give several groups: ü is the bytes c3 bc and so %c3%bc, and the euro sign
    // takes three.
    const SCase cases[] = {
        {u"", ""},
        {u"DVD-R_DL.2", "DVD-R_DL.2"},
        {u"Blu-ray Disc", "Blu-ray%20Disc"},
        {u"a&b=c;d/e?f#g%h~i+j", "a%26b%3dc%3bd%2fe%3ff%23g%25h%7ei%2bj"},
        // Outside ASCII the UTF-8 bytes are encoded, in lower-case hexadecimal.
        {u"Grüße", "Gr%c3%bc%c3%9fe"},
        {u"\u20ac", "%e2%82%ac"},
    };
    for (const SCase& c : cases) {
        // The length is passed along, so the string's end does not depend on a terminator.
        EXPECT_EQ(CKelvadApp::PercentEncode(
                      vanto::String(c.text.c_str(), static_cast<std::int32_t>(c.text.size())))
                      .toUTF8()
                      .toStdString(),
                  c.encoded);
    }
}

TEST(LinkTexts, TheDefaultSkinsImagesLieBelowTheSkinsFolder) {
    vorx::engine::install();
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    // No path manager before the start: no folder.
    EXPECT_EQ(app->GetFallbackSkinFolder().toUTF8().toStdString(), "");
    ASSERT_TRUE(app->StartEngine());
    std::string skins = app->GetFolder(7, 4).toUTF8().toStdString();
    // Has to stop the test, because back() on an empty string is undefined.
    ASSERT_FALSE(skins.empty());
    // The separator is added only where it is missing: both "/x/skins" and "/x/skins/" lead to
    // "/x/skins/default/images/".
    if (skins.back() != '/') {
        skins += '/';
    }
    EXPECT_EQ(app->GetFallbackSkinFolder().toUTF8().toStdString(), skins + "default/images/");
    app->StopEngine();
}

TEST(LinkTexts, WithoutSkinManagerBothAnimationFoldersAreTheDefaultSkins) {
    vorx::engine::install();
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    // No folders are known before the start.
    EXPECT_EQ(app->GetSkinAnimationFolder().toUTF8().toStdString(), "");
    EXPECT_EQ(app->GetFallbackSkinAnimationFolder().toUTF8().toStdString(), "");
    ASSERT_TRUE(app->StartEngine());
    std::string skins = app->GetFolder(7, 4).toUTF8().toStdString();
    // The emptiness test comes first and shields back(), as no assertion does so here.
    if (!skins.empty() && skins.back() != '/') {
        skins += '/';
    }
    EXPECT_EQ(app->GetSkinAnimationFolder().toUTF8().toStdString(),
              skins + "default/images/animations/");
    // With no skin manager there is no chosen skin, so the fallback folder and the skin's own are
    // the same.
    EXPECT_EQ(app->GetFallbackSkinAnimationFolder().toUTF8().toStdString(),
              skins + "default/images/animations/");
    app->StopEngine();
}

}  // namespace
