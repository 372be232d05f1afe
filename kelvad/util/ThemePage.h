#pragma once
// What the theme download page is handed: its address, the texts it shows in the user's
// language, and the parameters that name the program to it. GUI thread.

#include <map>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/URI.h"
#include "vanto/data/VariantContainers.h"

// The feature that offers the theme download page.
inline constexpr std::uint32_t kFeatureThemeDownloadPage = 76;
// The setting (section "Skin") that names the theme server: a host name or address with an
// optional port. Empty by default: a fresh installation sends nothing.
inline constexpr char16_t kThemeServerSection[] = u"Skin";
inline constexpr char16_t kThemeServerSetting[] = u"ThemeServer";

// "https://<server>/themes/" when the feature is on and the setting names a server (letters,
// digits, ".", "-", an optional ":port", or a bracketed IPv6 address); otherwise, and for a
// setting that holds anything else, the empty URI.
vanto::P<vanto::CURI> themesPageUri();
// The page's seven texts by key in the language of the first call (later calls return the
// same texts without looking them up again).
std::map<vanto::String, vanto::String> themePageTexts();
// A new map with the string entries "name", "version", "productcode", "edition", "language".
vanto::P<vanto::CVariantMap> themePageParameters(const vanto::String& name,
                                                 const vanto::String& version,
                                                 const vanto::String& productCode,
                                                 const vanto::String& edition,
                                                 const vanto::String& language);
// Whether the text names a server as the setting must: see themesPageUri.
bool isValidServerName(const std::u16string& server);
