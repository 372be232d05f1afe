/*
 * Covers the three inputs of the theme download page: its address, its texts and its parameters.
 * The address depends on a feature flag held by the test host and on a server name read from the
 * profile. The texts come from the process-wide localizer and are kept after the first call, which
 * makes the order of calls matter.
 */
#include "kelvad/util/ThemePage.h"

#include <gtest/gtest.h>

#include "kelvad/support/tests/SupportTestSupport.h"
#include "kelvad/util/tests/UtilTestHost.h"
#include "vanto/core/StringLocalizer.h"

namespace {

// The application with the theme page's feature on or off.
class CFeatureHost : public utiltest::CTestHost {
public:
    explicit CFeatureHost(bool enabled) {
        if (enabled) {
            features.insert(kFeatureThemeDownloadPage);
        }
    }
};

std::string textOf(const vanto::P<vanto::CURI>& uri) {
    return uri->toASCIIString().toStdString();
}

TEST(ThemePage, TheAddressNeedsTheFeatureAndAConfiguredServer) {
    support_test::FakeApp app;
    {
        const CFeatureHost host(false);
        // The server is valid here, so the empty address can only be due to the missing feature.
        // The inner scope ends this host before the next one is created.
        app.WriteProfileString(u"Skin", u"ThemeServer", u"themes.example.org");
        EXPECT_TRUE(themesPageUri()->isEmpty());
    }
    const CFeatureHost host(true);
    struct Case {
        const char16_t* setting;
        const char* address;  // empty: no address
    };
    // The setting may hold a host name or an IP address, with an optional port. A scheme, user
    // name, path, query, space, leading hyphen, unclosed bracket or a port of 0 or above 65535
    // yields an empty address rather than a repaired one.
    const Case cases[] = {
        {u"", ""},
        {u"themes.example.org", "https://themes.example.org/themes/"},
        {u"127.0.0.1:8443", "https://127.0.0.1:8443/themes/"},
        {u"[::1]:8443", "https://[::1]:8443/themes/"},
        {u"evil.example/x?", ""},
        {u"user@themes.example.org", ""},
        {u"themes.example.org:0", ""},
        {u"themes.example.org:99999", ""},
        {u"a b", ""},
        {u"-x.org", ""},
        {u"[::1", ""},
        {u"http://themes.example.org", ""},
    };
    for (const Case& c : cases) {
        // The setting is rewritten for each case within one application, so the address must be
        // built anew on each call.
        app.WriteProfileString(u"Skin", u"ThemeServer", c.setting);
        const vanto::P<vanto::CURI> uri = themesPageUri();
        if (*c.address == 0) {
            EXPECT_TRUE(uri->isEmpty()) << textOf(uri);
        } else {
            EXPECT_EQ(textOf(uri), c.address);
            EXPECT_EQ(uri->getScheme().toStdString(), "https");
        }
    }
}

TEST(ThemePage, TextsAreLookedUpOnceWithTheirEnglishDefaults) {
    vanto::IStringLocalizer& localizer = *vanto::getStringLocalizer();
    // Must come before the first themePageTexts call in the process, since that call fixes the
    // texts. An earlier call elsewhere would leave the English default in place.
    localizer.setText(vanto::String("techtwskin.download"), vanto::String("Herunterladen"));
    const std::map<vanto::String, vanto::String> first = themePageTexts();
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first.at(vanto::String("techtwskin.download")).toStdString(), "Herunterladen");
    EXPECT_EQ(first.at(vanto::String("techtwskin.sort.caption")).toStdString(), "Sort by");
    EXPECT_EQ(first.at(vanto::String("techtwskin.alreadydownloaded")).toStdString(),
              "Already installed");
    localizer.setText(vanto::String("techtwskin.download"), vanto::String("Telecharger"));
    // The new translation is ignored, as the second call returns the texts of the first.
    EXPECT_EQ(themePageTexts(), first);
    // The localizer is shared by the whole process, so its texts are removed for the tests that
    // follow.
    localizer.clear();
}

TEST(ThemePage, ParametersHoldAllFiveKeysEvenWhenEmpty) {
    const vanto::String empty("");
    const vanto::P<vanto::CVariantMap> none =
        themePageParameters(empty, empty, empty, empty, empty);
    EXPECT_EQ(none->getCount(), 5);
    for (const char* key : {"name", "version", "productcode", "edition", "language"}) {
        EXPECT_TRUE(none->hasKey(vanto::String(key))) << key;
        // The fallback "missing" tells a key stored with an empty value from one that is absent.
        EXPECT_EQ(none->getString(vanto::String(key), vanto::String("missing")).toStdString(), "");
    }
    const vanto::P<vanto::CVariantMap> filled = themePageParameters(
        vanto::String("Tarnwell Suite"), vanto::String("18.0.0"), vanto::String("4910"),
        vanto::String("Platinum"), vanto::String("de-DE"));
    // The third argument must arrive under "productcode" and the fifth under "language"; as they
    // are all strings, the compiler would not notice a swap.
    EXPECT_EQ(filled->getString(vanto::String("productcode"), empty).toStdString(), "4910");
    EXPECT_EQ(filled->getString(vanto::String("language"), empty).toStdString(), "de-DE");
}

}  // namespace
