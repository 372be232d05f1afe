#pragma once
// The kinds of content the skin and theme server offers, each with the settings that keep its
// last time stamp and its update flag.

#include <array>
#include <string>

struct SSkinUpdateKind {
    const char16_t* kind;
    const char16_t* section;
    // The server's last time stamp (a string, never interpreted).
    const char16_t* stampValue;
    // 1 while a notice of new content is due (an integer; absent counts as 0).
    const char16_t* flagValue;
};

// In the order every step handles them.
inline constexpr std::array<SSkinUpdateKind, 4> kSkinUpdateKinds = {{
    {u"twskin", u"Skin", u"LastCheckTimestamp", u"hasDownloadableSkinUpdate"},
    {u"authedtheme", u"Theme", u"LastCheckTimestampAuthedtheme", u"hasThemeUpdateAuthedtheme"},
    {u"cedtheme", u"Theme", u"LastCheckTimestampCedtheme", u"hasThemeUpdateCedtheme"},
    {u"medtheme", u"Theme", u"LastCheckTimestampMedtheme", u"hasThemeUpdateMedtheme"},
}};

// The kind of the name; null for a name that is no kind.
const SSkinUpdateKind* findSkinUpdateKind(const std::u16string& kind);
