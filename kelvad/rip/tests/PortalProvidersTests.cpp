/*
 * Creates portals by name through a manager built after the providers are installed, and checks
 * that letter case is ignored, that the portal reports its own spelling, and that a name without a
 * provider raises an exception.
 */
#include <gtest/gtest.h>

#include "kelvad/rip/PortalProviders.h"
#include "portal/PortalException.h"
#include "portal/PortalManager.h"

namespace {

TEST(PortalProviders, TheProgramsPortalsAreMadeByTheirNames) {
    InstallPortalProviders();
    const auto manager = vanto::newObject<portal::CPortalManager>();
    // Cleared after the manager is built; the lookups below still succeed without it.
    portal::setProviderInstaller(nullptr);
    struct Row {
        const char16_t* asked;
        const char* name;
    };
    const Row rows[] = {{u"flickr", "Flickr"},     {u"dropbox", "DropBox"},
                        {u"picasa", "Picasa"},     {u"Dailymotion", "dailymotion"},
                        {u"FACEBOOK", "Facebook"}, {u"FREEDB", "FreeDB"},
                        {u"discogs", "discogs"},   {u"zubFormUpload", "zubformupload"},
                        {u"YouTube", "Youtube"}};
    for (const Row& row : rows) {
        EXPECT_EQ(manager->createPortalByName(row.asked)->getName().toStdString(), row.name);
    }
    EXPECT_THROW(manager->createPortalByName(u"vimeo"), portal::CPortalException);
}

}  // namespace
