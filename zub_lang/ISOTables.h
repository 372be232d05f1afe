#pragma once

namespace zub_lang {

// The ISO 639-2 languages: three-letter code ("ger/deu" for a bibliographic and terminology
// pair, "qaa-qtz" for the reserved range), ISO 639-1 code (empty when there is none) and
// English name; ascending by the first column.
extern const char16_t* const ISO639_LANGUAGES[][3];
extern const int ISO639_LANGUAGE_COUNT;

// The ISO 3166-1 countries: upper-case two-letter code and English name; ordered by name.
extern const char16_t* const ISO3166_COUNTRIES[][2];
extern const int ISO3166_COUNTRY_COUNT;

}  // namespace zub_lang
