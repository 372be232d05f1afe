/*
 * Turns a name, a code or a tag into pointers into the static ISO tables, and turns the resulting
 * identifier back into a tag. The constructor searches one table for a single name or code and
 * hands a tag to parseTag, which needs both tables. Parsing keeps pointers to the cells of the
 * matching row, so the input text may go away afterwards. Comparison works on those texts and
 * leaves the validity flag out.
 */
#include "zub_lang/LanguageID.h"

#include <string>
#include <string_view>
#include <vector>

#include "vanto/core/CaseFolding.h"
#include "vanto/win32/MachineFacts.h"
#include "zub_lang/ISOTables.h"

namespace zub_lang {

namespace {

// Screens out null and empty input before the lookups: an empty text would otherwise match the
// first row that has no two-letter code.
bool present(const char16_t* text) {
    return text != nullptr && *text != u'\0';
}

// Building a string_view from a null pointer is undefined, so null becomes an empty view.
std::u16string_view view(const char16_t* text) {
    return text == nullptr ? std::u16string_view() : std::u16string_view(text);
}

bool equalsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (vanto::foldCase(a[i]) != vanto::foldCase(b[i])) {
            return false;
        }
    }
    return true;
}

// Both null, or both set and alike without regard to case.
bool sameText(const char16_t* a, const char16_t* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return equalsNoCase(a, b);
}

// Column 0 holds the three-letter text, 1 the two-letter code and 2 the name. Gives the first
// matching row, or -1.
int findLanguage(std::u16string_view text, int column) {
    for (int row = 0; row < ISO639_LANGUAGE_COUNT; ++row) {
        if (equalsNoCase(text, ISO639_LANGUAGES[row][column])) {
            return row;
        }
    }
    return -1;
}

int findCountry(std::u16string_view text, int column, bool ignoreCase) {
    for (int row = 0; row < ISO3166_COUNTRY_COUNT; ++row) {
        const std::u16string_view cell = ISO3166_COUNTRIES[row][column];
        if (ignoreCase ? equalsNoCase(text, cell) : text == cell) {
            return row;
        }
    }
    return -1;
}

}  // namespace

CLanguageID::CLanguageID(const char16_t* text, EParseKind kind) {
    if (!present(text)) {
        return;
    }
    int row = -1;
    switch (kind) {
        case ByLanguageName:
        case ByLanguageCode2:
        case ByLanguageCode3:
            // ByLanguageCode3 is compared with the whole table cell, so German is found by
            // "ger/deu" but not by "ger" or "deu"; parseTag, by contrast, accepts "deu".
            row = findLanguage(text, kind == ByLanguageName ? 2 : kind == ByLanguageCode2 ? 1 : 0);
            if (row >= 0) {
                setLanguageRow(row);
                m_valid = true;
            }
            break;
        case ByCountryName:
        case ByCountryCode:
            // A country code on its own must match in case, so "DE" is found and "de" is not; a
            // country name may differ in case.
            row = kind == ByCountryName ? findCountry(text, 1, true) : findCountry(text, 0, false);
            if (row >= 0) {
                setCountryRow(row);
                m_valid = true;
            }
            break;
        case ByTag:
            parseTag(text);
            break;
    }
}

void CLanguageID::parseTag(const char16_t* text) {
    std::vector<std::u16string> tokens;
    std::u16string token;
    for (const char16_t* c = text; *c != u'\0'; ++c) {
        if (*c == u'-') {
            // Empty pieces are dropped, so "-de-DE-" and "de--de" both give two tokens.
            if (!token.empty()) {
                tokens.push_back(std::move(token));
                // A moved-from string has an unspecified value, so it is emptied before it
                // collects the next piece.
                token.clear();
            }
        } else {
            token.push_back(*c);
        }
    }
    if (!token.empty()) {
        tokens.push_back(std::move(token));
    }
    if (tokens.empty()) {
        return;
    }
    // No token is empty, so a row with an empty two-letter code, or one for which normalizeCode3
    // gives null, cannot match by accident.
    for (int row = 0; row < ISO639_LANGUAGE_COUNT; ++row) {
        if (equalsNoCase(tokens[0], ISO639_LANGUAGES[row][1]) ||
            equalsNoCase(tokens[0], view(normalizeCode3(ISO639_LANGUAGES[row][0])))) {
            setLanguageRow(row);
            m_valid = true;
            break;
        }
    }
    if (m_valid && tokens.size() >= 2) {
        // Validity is withdrawn until the country is found too. "de-XX" therefore ends invalid but
        // keeps its language texts, and toString still gives "de".
        m_valid = false;
        if (const int row = findCountry(tokens[1], 0, true); row >= 0) {
            setCountryRow(row);
            m_valid = true;
        }
    }
    // Exactly two parts are accepted: "de" and "de-DE-1996" both lose the language found above and
    // end as the invalid identifier with nothing set.
    if (tokens.size() != 2) {
        *this = CLanguageID();
    }
}

void CLanguageID::setLanguageRow(int row) {
    m_languageCode3 = ISO639_LANGUAGES[row][0];
    m_languageCode2 = ISO639_LANGUAGES[row][1];
    m_languageName = ISO639_LANGUAGES[row][2];
}

void CLanguageID::setCountryRow(int row) {
    m_countryCode = ISO3166_COUNTRIES[row][0];
    m_countryName = ISO3166_COUNTRIES[row][1];
}

CLanguageID CLanguageID::initDefault() {
    CLanguageID id;
    id.m_valid = true;
    return id;
}

CLanguageID CLanguageID::fromUserLocale() {
    std::string name = vanto::win32::userLocaleName();
    // Encoding and modifier say nothing of language and country.
    if (const std::size_t at = name.find_first_of(".@"); at != std::string::npos) {
        name.resize(at);
    }
    // The encoding is already cut off here, so "C.UTF-8" is caught as "C" as well.
    if (name.empty() || name == "C" || name == "POSIX") {
        return CLanguageID();
    }
    const std::u16string tag = vanto::win32::languageTagOfLocale(name).toStdU16String();
    // The local tag may die on return, because parsing keeps pointers to table cells and none to
    // this text.
    return CLanguageID(tag.c_str(), ByTag);
}

const char16_t* CLanguageID::normalizeCode3(const char16_t* code) {
    const std::u16string_view text = view(code);
    if (code == nullptr) {
        return nullptr;
    }
    if (text.size() == 3) {
        return code;
    }
    // Only the length decides, not the separator: "qaa-qtz" gives "qtz". The result points into
    // the given text and lives no longer than it.
    if (text.size() == 7) {
        return code + 4;
    }
    return nullptr;
}

std::u16string CLanguageID::toString() const {
    const std::u16string_view code2 = view(m_languageCode2);
    const std::u16string_view code3 = view(normalizeCode3(m_languageCode3));
    const std::u16string_view country = view(m_countryCode);
    // A row without a two-letter code has an empty text there, so Hawaiian gives "haw" where
    // German gives "de".
    const std::u16string_view language = code2.empty() ? code3 : code2;
    if (!language.empty() && !country.empty()) {
        std::u16string tag(language);
        tag += u'-';
        tag += country;
        return tag;
    }
    if (!language.empty()) {
        return std::u16string(language);
    }
    return std::u16string(country);
}

// Two identifiers without a language name count as the same language. Otherwise the name and both
// codes must be set and equal; an empty two-letter code is not null, so it passes the null checks.
bool CLanguageID::sameLanguage(const CLanguageID& a, const CLanguageID& b) {
    if (a.m_languageName == nullptr || b.m_languageName == nullptr) {
        return a.m_languageName == b.m_languageName;
    }
    const char16_t* code3a = normalizeCode3(a.m_languageCode3);
    const char16_t* code3b = normalizeCode3(b.m_languageCode3);
    return equalsNoCase(a.m_languageName, b.m_languageName) && a.m_languageCode2 != nullptr &&
           b.m_languageCode2 != nullptr && equalsNoCase(a.m_languageCode2, b.m_languageCode2) &&
           code3a != nullptr && code3b != nullptr && equalsNoCase(code3a, code3b);
}

// Two unset countries match, which lets identifiers that hold just a language be equal.
bool CLanguageID::sameCountry(const CLanguageID& a, const CLanguageID& b) {
    if (a.m_countryName == nullptr || b.m_countryName == nullptr) {
        return a.m_countryName == b.m_countryName;
    }
    return a.m_countryCode != nullptr && b.m_countryCode != nullptr &&
           sameText(a.m_countryName, b.m_countryName) && sameText(a.m_countryCode, b.m_countryCode);
}

// Validity plays no part, so the neutral identifier equals a failed one that holds no texts.
bool CLanguageID::operator==(const CLanguageID& other) const {
    return sameLanguage(*this, other) && sameCountry(*this, other);
}

// False for an empty code as well as for null, so a non-null getLanguageCode2 does not prove that
// the language has such a code.
bool CLanguageID::hasLanguageCode2() const {
    return present(m_languageCode2);
}
bool CLanguageID::hasLanguageCode3() const {
    return present(normalizeCode3(m_languageCode3));
}
bool CLanguageID::hasLanguageName() const {
    return present(m_languageName);
}
bool CLanguageID::hasCountryCode() const {
    return present(m_countryCode);
}
bool CLanguageID::hasCountryName() const {
    return present(m_countryName);
}

}  // namespace zub_lang
