#pragma once
// The settings of the portals: service hosts and the key that signs the script package, in
// the user's registry under "Software\\Tarnwell\\Portals". Every value is empty by default;
// a portal whose host is empty sends nothing.

#include "vanto/core/IURI.h"
#include "vanto/core/String.h"

namespace portal {

extern const char16_t* const kPortalSettingsKey;

// Value names.
inline constexpr const char16_t* kSettingUpdateHost = u"UpdateHost";  // host[:port], HTTPS
inline constexpr const char16_t* kSettingPackageKey = u"PackageKey";  // Ed25519 key, PEM
inline constexpr const char16_t* kSettingDiscogsWebHost = u"DiscogsWebHost";
inline constexpr const char16_t* kSettingDiscogsApiHost = u"DiscogsApiHost";
inline constexpr const char16_t* kSettingFreeDBWebHost = u"FreeDBWebHost";
inline constexpr const char16_t* kSettingFreeDBServer = u"FreeDBServer";  // host[:port], HTTP
// Google's accounts host (the OAuth 2 authorisation page), shared by the Google portals.
inline constexpr const char16_t* kSettingGoogleAccountsHost = u"GoogleAccountsHost";

// The value, read anew each time; the empty text when it is not set.
vanto::String readPortalSetting(const char16_t* name);
void writePortalSetting(const char16_t* name, const vanto::String& value);

// Whether the URI is http or https on the service's host (both lowered, then compared
// exactly; a host setting with a port also compares the port); never for an empty host.
bool isServiceUri(const vanto::IURI& uri, const vanto::String& serviceHost);

}  // namespace portal
