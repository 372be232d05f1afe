#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "portal/PortalManager.h"
#include "portal/PortalSettings.h"
#include "portal/discogs/DiscogsPortal.h"
#include "portal/tests/support/ScriptPackage.h"
#include "portal/tests/support/UpdateTestService.h"
#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"

namespace {

using portal::discogs::IDiscogs;
using portal_test::readFile;

class DiscogsPortal : public testing::Test {
protected:
    void SetUp() override {
        m_marker = std::filesystem::absolute(std::filesystem::temp_directory_path()) /
                   ("tw-discogs-marker-" + std::to_string(::getpid()));
        std::filesystem::remove(m_marker);
        ::setenv("TW_SCRIPT_MARKER", m_marker.c_str(), 1);
        // A manager of this test's own, with the music database as its one provider.
        portal::getPortalManager() = vanto::newObject<portal::CPortalManager>();
        portal::getPortalManager()->registerProvider(
            vanto::newObject<portal::discogs::CPortalProvider>());
        portal::getPortalManager()->setProductCode(u"TWS18");
    }
    void TearDown() override {
        portal::getPortalManager() = vanto::newObject<portal::CPortalManager>();
        std::filesystem::remove(m_marker);
    }

    // The titles of the hits of a search, each "artist - title".
    std::vector<std::string> search(const char* query, const char* title = "") {
        const vanto::P<portal::IPortal> portal =
            portal::getPortalManager()->createPortalByName(u"DISCOGS");
        auto* const discogs = vanto::interfaceCast<IDiscogs>(portal);
        EXPECT_NE(discogs, nullptr);
        const auto request = discogs->createSearch();
        request->setQuery(vanto::String::fromUTF8Bytes(query));
        request->setTitle(vanto::String::fromUTF8Bytes(title));
        const auto result = discogs->search(*request);
        std::vector<std::string> hits;
        for (std::int32_t i = 0; i < result->getCount(); ++i) {
            const auto item = result->getItem(i);
            hits.push_back(item->getArtist().toStdString() + " - " +
                           item->getTitle().toStdString() + " [" + item->getType().toStdString() +
                           "] " + item->getImageUri()->toString().toStdString());
        }
        return hits;
    }
    int runs() const {
        const std::string text = readFile(m_marker);
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }

    std::filesystem::path m_marker;
};

TEST_F(DiscogsPortal, SearchesListTheHitsOfTheSignedPackagesScript) {
    portal_test::CUpdateService service;
    service.putSigned("portal.zip",
                      portal_test::scriptPackage(portal_test::testScript("http://127.0.0.1:1")));
    const std::vector<std::string> hits = search("Sigur Rós", "Ágætis byrjun");
    EXPECT_EQ(hits, (std::vector<std::string>{
                        "The Lanterns - Sigur Rós | Ágætis byrjun [release] "
                        "http://127.0.0.1:1/a/cover.png",
                        " - Sigur Rós (Live) [release] http://127.0.0.1:1/b/cover.png",
                        "Error - Error [Error] "}));
    EXPECT_EQ(service.log(), R"([{"filename": "portal.zip", "productnumber": "TWS18"}, )"
                             R"({"filename": "portal.zip.sig", "productnumber": "TWS18"}])");
    // The package is kept and checked again, not fetched again; the script runs each time.
    EXPECT_TRUE(search("empty").empty());
    EXPECT_EQ(runs(), 2);
    EXPECT_EQ(service.log().size(), std::string(R"([{"filename": "portal.zip", "productnumber": )"
                                                R"("TWS18"}, {"filename": "portal.zip.sig", )"
                                                R"("productnumber": "TWS18"}])")
                                        .size());
    // A script that raises gives no hits.
    EXPECT_TRUE(search("fail").empty());
}

TEST_F(DiscogsPortal, NoScriptRunsWithoutAPackageThatVerifies) {
    portal_test::CUpdateService service;
    const std::string package =
        portal_test::scriptPackage(portal_test::testScript("http://127.0.0.1:1"));
    struct Row {
        const char* what;
        std::function<void()> arrange;
    };
    const std::vector<Row> rows{
        {"no key",
         [&] {
             service.putSigned("portal.zip", package);
             portal::writePortalSetting(portal::kSettingPackageKey, u"");
         }},
        {"a bad signature",
         [&] {
             portal::writePortalSetting(portal::kSettingPackageKey,
                                        vanto::String::fromUTF8Bytes(service.publicKey()));
             service.put("portal.zip.sig", std::string(64, 'x'));
         }},
        {"a tampered package",
         [&] {
             service.putSigned("portal.zip", package);
             service.put("portal.zip", package + "tail");
         }},
    };
    for (const Row& row : rows) {
        row.arrange();
        EXPECT_TRUE(search("Harbour Lights").empty()) << row.what;
        EXPECT_EQ(runs(), 0) << row.what;
    }
}

TEST_F(DiscogsPortal, AMissingPackageGivesNoHitsAndTheNextSearchTriesAgain) {
    portal_test::CUpdateService service;
    EXPECT_TRUE(search("Harbour Lights").empty());
    service.putSigned("portal.zip",
                      portal_test::scriptPackage(portal_test::testScript("http://127.0.0.1:1")));
    EXPECT_EQ(search("Harbour Lights").size(), 3u);
    EXPECT_EQ(runs(), 1);
}

TEST_F(DiscogsPortal, ASwappedCopyOfThePackageIsNeverRun) {
    portal_test::CUpdateService service;
    service.putSigned("portal.zip",
                      portal_test::scriptPackage(portal_test::testScript("http://127.0.0.1:1")));
    ASSERT_EQ(search("Harbour Lights").size(), 3u);
    // Swap the kept copy; the service has none to give any more.
    service.remove("portal.zip");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::absolute(std::filesystem::temp_directory_path()))) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("zubdl_", 0) == 0 && name.size() > 10 &&
            name.substr(name.size() - 10) == "portal.zip") {
            std::ofstream(entry.path(), std::ios::binary) << "swapped";
        }
    }
    EXPECT_TRUE(search("Harbour Lights").empty());
    EXPECT_EQ(runs(), 1);
}

TEST_F(DiscogsPortal, TheProviderServesTheWebHostOfItsSetting) {
    const auto provider = vanto::newObject<portal::discogs::CPortalProvider>();
    struct Row {
        const char* uri;
        bool served;
    };
    const std::vector<Row> rows{{"https://music.example/release/1", true},
                                {"HTTP://Music.Example/", true},
                                {"ftp://music.example/", false},
                                {"https://www.music.example/", false},
                                {"https://other.example/", false}};
    EXPECT_FALSE(provider->canHandle(vanto::CURI(vanto::String(u"https://music.example/"))));
    portal::writePortalSetting(portal::kSettingDiscogsWebHost, u"music.example");
    for (const Row& row : rows) {
        EXPECT_EQ(provider->canHandle(vanto::CURI(vanto::String::fromUTF8Bytes(row.uri))),
                  row.served)
            << row.uri;
    }
    const vanto::P<portal::IPortal> portal = provider->createPortal();
    EXPECT_EQ(portal->getName().toStdString(), "discogs");
    EXPECT_TRUE(portal->getUri()->isEmpty());
    portal::writePortalSetting(portal::kSettingDiscogsApiHost, u"api.music.example");
    EXPECT_EQ(portal->getUri()->toString().toStdString(), "https://api.music.example/");
    EXPECT_EQ(portal->getId()->toString(), provider->createPortal()->getId()->toString());
    EXPECT_TRUE(portal->login(nullptr));
}

}  // namespace
