/*
 * Checks how CPortalManager turns a name into a portal: it asks the first registered provider
 * whose name matches, and reports an unknown name and a provider that makes nothing with the same
 * message. Fake providers count how often they are asked, which shows who was chosen even when no
 * portal results. Tests build their own managers, except the last, which uses the process-wide
 * one.
 */
#include <gtest/gtest.h>

#include "portal/DiscogsValues.h"
#include "portal/PortalBase.h"
#include "portal/PortalException.h"
#include "portal/PortalManager.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"

namespace {

using portal::discogs::IDiscogs;

// A music-database portal that answers every search with the query as the one hit's title.
class CEchoPortal : public portal::CPortalBase, public IDiscogs {
public:
    vanto::String getName() const override { return u"discogs"; }
    vanto::P<vanto::IURI> getUri() const override { return vanto::newObject<vanto::CURI>(); }
    vanto::P<vanto::IGUID> getId() const override { return nullptr; }
    vanto::P<portal::discogs::ISearch> createSearch() override {
        return vanto::newObject<portal::discogs::CSearch>();
    }
    vanto::P<portal::discogs::ISearchResult> search(portal::discogs::ISearch& search) override {
        const auto result = vanto::newObject<portal::discogs::CSearchResult>();
        // The query becomes the title, so a test can tell that its search object really reached
        // this portal.
        result->addItem(vanto::newObject<portal::discogs::CSearchResultItem>(
            search.getQuery(), u"", u"", u"http://127.0.0.1/a.jpg", u"release"));
        return result;
    }
};

class CProvider : public vanto::CObject, public portal::IPortalProvider {
public:
    explicit CProvider(const char16_t* name, bool makes = true) : m_name(name), m_makes(makes) {}
    vanto::String getName() const override { return m_name; }
    // Refuses URIs, so this provider can only be reached by its name.
    bool canHandle(const vanto::IURI&) const override { return false; }
    vanto::P<portal::IPortal> createPortal() override {
        // Counted before the outcome is decided, so a call that returns null is counted too.
        ++made;
        return m_makes ? vanto::P<portal::IPortal>(vanto::newObject<CEchoPortal>()) : nullptr;
    }
    int made = 0;

private:
    vanto::String m_name;
    bool m_makes;
};

// Returns the message, or "no error" when creation succeeds, so a missing exception shows up as a
// plain text mismatch.
std::string errorOf(portal::CPortalManager& manager, const char16_t* name) {
    try {
        manager.createPortalByName(name);
    } catch (const vanto::CException& error) {
        return error.getMessage().toStdString();
    }
    return "no error";
}

TEST(PortalManager, CreatesByTheFirstProviderOfTheNameAndNamesUnknownOnes) {
    const auto manager = vanto::newObject<portal::CPortalManager>();
    // Nothing is registered yet, so even a name used later in this test is unknown.
    EXPECT_EQ(errorOf(*manager, u"discogs"), "Error creating portal for name 'discogs'");

    const auto first = vanto::newObject<CProvider>(u"discogs");
    const auto second = vanto::newObject<CProvider>(u"discogs");
    manager->registerProvider(first);
    manager->registerProvider(second);
    const auto created = manager->createPortalByName(u"discogs");
    // Both providers carry the name; the one registered first wins and the other is not asked at
    // all.
    EXPECT_EQ(first->made, 1);
    EXPECT_EQ(second->made, 0);

    // The manager hands out a general portal; the cast reaches the search interface that this one
    // also implements.
    auto* discogs = vanto::interfaceCast<IDiscogs>(created);
    ASSERT_NE(discogs, nullptr);
    const auto search = discogs->createSearch();
    search->setQuery(u"Best Of");
    const auto result = discogs->search(*search);
    ASSERT_EQ(result->getCount(), 1);
    EXPECT_EQ(result->getItem(0)->getTitle(), vanto::String(u"Best Of"));
    // An index past the end answers null instead of throwing.
    EXPECT_EQ(result->getItem(1), nullptr);
    // The hit was built with a web address as its fourth value, yet its thumbnail address stays
    // empty.
    EXPECT_TRUE(result->getItem(0)->getThumbnailUri()->isEmpty());

    // Every call makes a new portal.
    EXPECT_NE(manager->createPortalByName(u"discogs").get(), created.get());
    manager->unregisterProvider(first.get());
    // With the first provider gone, the second becomes the first match, and its count rises from 0
    // to 1.
    manager->createPortalByName(u"discogs");
    EXPECT_EQ(second->made, 1);
}

TEST(PortalManager, AProviderThatMakesNoPortalIsAnError) {
    const auto manager = vanto::newObject<portal::CPortalManager>();
    // The provider is found but returns null, and the caller gets an exception rather than a null
    // portal.
    manager->registerProvider(vanto::newObject<CProvider>(u"FreeDB", false));
    EXPECT_EQ(errorOf(*manager, u"FreeDB"), "Error creating portal for name 'FreeDB'");
}

TEST(PortalManager, NamesMatchWithoutRegardToCaseAndUnknownNamesAreCodeTwo) {
    const auto manager = vanto::newObject<portal::CPortalManager>();
    const auto discogs = vanto::newObject<CProvider>(u"discogs");
    const auto freedb = vanto::newObject<CProvider>(u"FreeDB");
    manager->registerProvider(discogs);
    manager->registerProvider(freedb);
    struct Row {
        // A row with a null provider expects an error. "discog" is there to show that a prefix of
        // a name does not match.
        const char16_t* name;
        CProvider* provider;
    };
    const Row rows[] = {{u"discogs", discogs.get()}, {u"DISCOGS", discogs.get()},
                        {u"Discogs", discogs.get()}, {u"freedb", freedb.get()},
                        {u"FREEDB", freedb.get()},   {u"", nullptr},
                        {u"discog", nullptr},        {u"Flickr", nullptr}};
    for (const Row& row : rows) {
        // The counts run on across rows, so each row is measured against the value before its own
        // call.
        const int before = row.provider ? row.provider->made : 0;
        try {
            manager->createPortalByName(row.name);
            // Reached only when no exception came, so a row that expects an error fails here.
            ASSERT_NE(row.provider, nullptr) << vanto::String(row.name).toStdString();
            EXPECT_EQ(row.provider->made, before + 1);
        } catch (const portal::CPortalException& error) {
            EXPECT_EQ(row.provider, nullptr);
            EXPECT_EQ(error.getCode(), 2);
            EXPECT_EQ(error.getTitle().toStdString(), "portal.exception");
            EXPECT_EQ(
                error.getMessage().toStdString(),
                "Error creating portal for name '" + vanto::String(row.name).toStdString() + "'");
            // A kept copy is still a portal error with its code.
            const vanto::P<vanto::CException> kept = error.clone();
            // The clone is held as a CException; the cast succeeds only if cloning kept the
            // derived type, without which the code would be lost.
            auto* const copy = dynamic_cast<portal::CPortalException*>(kept.get());
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->getCode(), 2);
            EXPECT_EQ(copy->getMessage(), error.getMessage());
        }
    }
}

TEST(PortalManager, ProvidersOfTheInstallerComeFirstInTheirOrder) {
    // The installer runs while the manager is constructed, ahead of any registration by the test.
    // Its provider makes no portal, so the error below shows that it was the one asked.
    portal::setProviderInstaller([](portal::CPortalManager& manager) {
        manager.registerProvider(vanto::newObject<CProvider>(u"discogs", false));
    });
    const auto manager = vanto::newObject<portal::CPortalManager>();
    // The installer is a global setting; clearing it right away keeps this provider out of
    // managers made later.
    portal::setProviderInstaller(nullptr);
    const auto later = vanto::newObject<CProvider>(u"discogs");
    manager->registerProvider(later);
    EXPECT_EQ(errorOf(*manager, u"discogs"), "Error creating portal for name 'discogs'");
    // A provider that fails is not skipped in favour of the next one with the same name.
    EXPECT_EQ(later->made, 0);
}

TEST(PortalManager, TheProcessWideManagerKeepsItsProductCode) {
    // Separate calls must reach the same object, or the code set here would not be read back. It
    // stays set for the rest of the process.
    portal::getPortalManager()->setProductCode(u"TWS18");
    EXPECT_EQ(portal::getPortalManager()->getProductCode(), vanto::String(u"TWS18"));
    // Holds as long as nothing registers "discogs" with the shared manager, so tests must leave
    // their providers in managers of their own.
    EXPECT_EQ(errorOf(*portal::getPortalManager(), u"discogs"),
              "Error creating portal for name 'discogs'");
}

}  // namespace
