/*
 * Gives the portal manager a callback that registers one provider object for each online portal,
 * among them those for the CD database and the cover search.
 */
#include "kelvad/rip/PortalProviders.h"

#include "portal/PortalManager.h"
#include "portal/dailymotion/DailymotionPortal.h"
#include "portal/discogs/DiscogsPortal.h"
#include "portal/dropbox/DropBoxPortal.h"
#include "portal/facebook/FacebookPortal.h"
#include "portal/flickr/FlickrPortal.h"
#include "portal/freedb/FreeDBPortal.h"
#include "portal/picasa/PicasaPortal.h"
#include "portal/youtube/YoutubePortal.h"
#include "portal/zubformpost/ZubFormPostPortal.h"

void InstallPortalProviders() {
    // The lambda captures nothing, so it can be called after this function has returned.
    portal::setProviderInstaller([](portal::CPortalManager& manager) {
        manager.registerProvider(vanto::newObject<portal::flickr::CPortalProvider>());
        manager.registerProvider(vanto::newObject<portal::dropbox::CPortalProvider>());
        manager.registerProvider(vanto::newObject<portal::picasa::CPortalProvider>());
        manager.registerProvider(vanto::newObject<portal::dailymotion::CPortalProvider>());
        manager.registerProvider(vanto::newObject<portal::facebook::CPortalProvider>());
        manager.registerProvider(vanto::newObject<portal::freedb::CPortalProvider>());
        // The cover search of CFreeDBInfoRetriever asks the manager for a portal by the name
        // "discogs" and reports an error when it gets none that fits.
        manager.registerProvider(vanto::newObject<portal::discogs::CPortalProvider>());
        manager.registerProvider(vanto::newObject<portal::zubformpost::CPortalProvider>());
        manager.registerProvider(vanto::newObject<portal::youtube::CPortalProvider>());
    });
}
