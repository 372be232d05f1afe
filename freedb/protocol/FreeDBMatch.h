#pragma once
// One match of a CD-database query, the split of "artist / title" texts and the test that
// several matches name one album.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A match line of a query reply: "category identity title".
struct CFreeDBMatch {
    std::u16string category;  // the database's folder of the record, sent back in the read
    std::uint32_t discId = 0;
    std::u16string title;  // as a rule an artist and a title joined by " / "; may be empty

    bool operator==(const CFreeDBMatch&) const = default;
};

// Parses "category identity title": the category up to the first blank, the identity in
// hexadecimal (at most 32 bits) up to the second blank, the title after it. An empty line,
// a line without two blanks or an identity that does not parse gives no match.
std::optional<CFreeDBMatch> parseFreeDBMatchLine(std::u16string_view line);

struct SFreeDBArtistTitle {
    std::u16string artist;
    std::u16string title;
};

// Splits at the first " / ": artist before, title after; without it the artist is empty
// and the title is the whole value.
SFreeDBArtistTitle splitFreeDBArtistTitle(std::u16string_view value);

// The title of a match text (the part after " / ") with only its letters and digits, letters
// folded to lower case.
std::u16string normalizeFreeDBTitle(std::u16string_view matchTitle);

// Two matches name one album when the lengths of their normalised titles have a ratio in
// 0.5..2 and one contains the other. Titles without a letter or digit are never similar.
bool areFreeDBMatchesSimilar(const CFreeDBMatch& first, const CFreeDBMatch& second);
// True when every pair of the matches is similar.
bool areFreeDBMatchesSimilar(const std::vector<CFreeDBMatch>& matches);
