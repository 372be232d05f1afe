#pragma once

#include <cstdint>
#include <string>

namespace zub_lang {

// A language and, optionally, a country, named by rows of the ISO tables compiled into the
// program. A plain value that owns no text: every text it gives points into a static table
// row (or is null), so copies are cheap and texts live as long as the program. Not bound to a
// thread; raises nothing.
class CLanguageID {
public:
    enum EParseKind : std::int32_t {
        ByLanguageName = 0,
        ByLanguageCode2 = 1,
        ByLanguageCode3 = 2,
        ByCountryName = 3,
        ByCountryCode = 4,
        ByTag = 5,
    };

    // The invalid identifier with nothing set.
    CLanguageID() = default;
    // Parses the text by kind; without a match (or for an unknown kind) it stays invalid.
    CLanguageID(const char16_t* text, EParseKind kind);

    // The neutral identifier: valid, no language, no country.
    static CLanguageID initDefault();
    // The language of the user's locale (LC_ALL, LC_MESSAGES, LANG without encoding and
    // modifier); invalid for the C and POSIX locales, for none, and for names of three parts.
    static CLanguageID fromUserLocale();

    // The tag: language code, "-", country code (two-letter language code where there is one).
    std::u16string toString() const;

    bool operator==(const CLanguageID& other) const;
    bool operator!=(const CLanguageID& other) const { return !(*this == other); }
    static bool sameLanguage(const CLanguageID& a, const CLanguageID& b);
    static bool sameCountry(const CLanguageID& a, const CLanguageID& b);

    bool isValid() const { return m_valid; }
    // True when neither a language name nor a country name is present.
    bool isEmpty() const { return !hasLanguageName() && !hasCountryName(); }
    bool hasLanguageCode2() const;
    bool hasLanguageCode3() const;
    bool hasLanguageName() const;
    bool hasCountryCode() const;
    bool hasCountryName() const;

    const char16_t* getLanguageCode2() const { return m_languageCode2; }
    // The three-letter code; the terminology code of a bibliographic/terminology pair.
    const char16_t* getLanguageCode3() const { return normalizeCode3(m_languageCode3); }
    const char16_t* getLanguageName() const { return m_languageName; }
    const char16_t* getCountryCode() const { return m_countryCode; }
    const char16_t* getCountryName() const { return m_countryName; }

    // The three-letter code of a table text: itself at 3 characters, from the fifth character
    // on at 7 ("ger/deu" gives "deu"), else null.
    static const char16_t* normalizeCode3(const char16_t* code);

private:
    void parseTag(const char16_t* text);
    void setLanguageRow(int row);
    void setCountryRow(int row);

    bool m_valid = false;
    const char16_t* m_languageCode3 = nullptr;
    const char16_t* m_languageCode2 = nullptr;
    const char16_t* m_languageName = nullptr;
    const char16_t* m_countryCode = nullptr;
    const char16_t* m_countryName = nullptr;
};

// Identifiers the program names by their tags.
inline const CLanguageID LANGUAGE_DE_DE{u"de-DE", CLanguageID::ByTag};
inline const CLanguageID LANGUAGE_EN_GB{u"en-GB", CLanguageID::ByTag};
// The fallback of system-language detection; its language files load their English texts.
inline const CLanguageID LANGUAGE_EN_US{u"en-US", CLanguageID::ByTag};
inline const CLanguageID LANGUAGE_ES_ES{u"es-ES", CLanguageID::ByTag};
inline const CLanguageID LANGUAGE_UK_UA{u"uk-UA", CLanguageID::ByTag};

}  // namespace zub_lang
