#pragma once
// Readers of the CD database's query and read answers (xmcd text).

#include <cstdint>
#include <string>
#include <vector>

#include "vanto/core/String.h"

namespace portal::freedb {

struct SQueryMatch {
    vanto::String category;
    vanto::String discId;
    vanto::String artist;
    vanto::String title;
};

// A query answer: 200 one exact match on the status line, 210 a list of exact matches up to
// ".", any other status no matches. Raises vanto::CError "Could not parse empty result.",
// "First line in the result is missing.", "Could not parse status line." or "Could not parse
// album." (a 200 line that names no album).
class CQueryParser {
public:
    void parse(const std::u16string& body);
    std::int32_t getStatus() const { return m_status; }
    const std::vector<SQueryMatch>& getMatches() const { return m_matches; }

private:
    std::int32_t m_status = 0;
    std::vector<SQueryMatch> m_matches;
};

struct STrack {
    vanto::String artist;
    vanto::String title;
};

// A read answer: status 210 carries DYEAR (a year "0" reads as none), DGENRE and the TTITLEn
// lines up to the terminating ".", split at the first " / " into artist and title and continued
// over repeated lines of one track; every other status gives nothing. An answer that ends early or
// lacks the blank after its status or the "=" after a key raises vanto::CParseError.
class CReadParser {
public:
    void parse(const std::u16string& body);
    std::int32_t getStatus() const { return m_status; }
    const vanto::String& getYear() const { return m_year; }
    const vanto::String& getGenre() const { return m_genre; }
    const std::vector<STrack>& getTracks() const { return m_tracks; }

private:
    std::int32_t m_status = 0;
    vanto::String m_year{u""};
    vanto::String m_genre{u""};
    std::vector<STrack> m_tracks;
};

}  // namespace portal::freedb
