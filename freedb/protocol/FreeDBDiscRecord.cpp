/*
 * Reads the body of a read reply line by line into one record. Each line is split at its "=" and
 * either sets an album field or adds to the track its number names. The client decides which
 * characters are trimmed, how strictly a track number is read and whether tracks take over year
 * and genre. Line order matters for that last step, as a track gets the values read so far. The
 * hidden track goes in front after the last line, because the line numbers index the list
 * directly.
 */
#include "freedb/protocol/FreeDBDiscRecord.h"

#include <climits>
#include <cstdint>

#include "freedb/protocol/FreeDBMatch.h"

namespace {

bool isCSpace(char16_t c) {
    // The range from tab to carriage return is 9 to 13, which with the blank is the white space of
    // C's isspace() in the "C" locale.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}
bool isBlankOrTab(char16_t c) {
    return c == u' ' || c == u'\t';
}
bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

constexpr std::int64_t kMostTrackNumber = 99;

std::u16string_view trimmed(std::u16string_view text, EFreeDBClient client) {
    const auto isTrimmed = [client](char16_t c) {
        return client == EFreeDBClient::MainProgram ? isCSpace(c) : isBlankOrTab(c);
    };
    while (!text.empty() && isTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

std::u16string upperAscii(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        // Only a to z change, which is enough for the ASCII key names: "ttitle3" is found as
        // "TTITLE3".
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return out;
}

// The track number after "TTITLE"; no value skips the line.
std::optional<std::int64_t> trackNumber(std::u16string_view rest, EFreeDBClient client) {
    std::size_t pos = 0;
    bool negative = false;
    if (client == EFreeDBClient::MainProgram) {
        // As strtol reads it: white space, a sign, digits; no digits give 0.
        while (pos < rest.size() && isCSpace(rest[pos]))
            ++pos;
        if (pos < rest.size() && (rest[pos] == u'+' || rest[pos] == u'-')) {
            negative = rest[pos] == u'-';
            ++pos;
        }
    } else if (rest.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const std::size_t first = pos;
    while (pos < rest.size() && isDigit(rest[pos])) {
        // Growth stops above INT_MAX, so value is at most 21474836479 and fits 64 bits. Further
        // digits are still passed over, which keeps the test for a fully numeric rest correct.
        if (value <= INT_MAX)
            value = value * 10 + (rest[pos] - u'0');
        ++pos;
    }
    // For the cover editor "3" is track 3 and "3X" skips the line; the main program reads "3X" as
    // 3 and "X" as 0.
    if (client == EFreeDBClient::CoverEditor && (pos == first || pos != rest.size())) {
        return std::nullopt;
    }
    if (negative)
        value = -value;
    // A disc holds at most 99 tracks; a larger number would only make a huge empty list.
    if (value > kMostTrackNumber)
        return std::nullopt;
    return value;
}

void applyLine(CFreeDBDiscRecord& record, std::u16string_view line,
               const SFreeDBRecordOptions& options) {
    if (line.starts_with(u'#'))
        return;
    // The first "=" splits the line, so a value may contain more of them.
    const std::size_t eq = line.find(u'=');
    if (eq == std::u16string_view::npos)
        return;
    const std::u16string key = upperAscii(trimmed(line.substr(0, eq), options.client));
    const std::u16string_view value = trimmed(line.substr(eq + 1), options.client);
    if (key.empty())
        return;
    if (key == u"DTITLE") {
        SFreeDBArtistTitle split = splitFreeDBArtistTitle(value);
        // An empty half does not wipe what an earlier DTITLE line set.
        if (!split.artist.empty())
            record.albumArtist = std::move(split.artist);
        if (!split.title.empty())
            record.albumTitle = std::move(split.title);
    } else if (key == u"DYEAR") {
        record.year = value;
    } else if (key == u"DGENRE") {
        record.genre = value;
    } else if (key.starts_with(u"TTITLE")) {
        const auto number = trackNumber(std::u16string_view(key).substr(6), options.client);
        // Negative numbers come from the main program's sign handling and must go before the cast
        // to an index.
        if (!number || *number < 0)
            return;
        // If TTITLE4 comes first, the list grows to five entries and the first four stay empty
        // until their own lines arrive. The limit of 99 caps the list at 100 entries here.
        if (record.tracks.size() <= static_cast<std::size_t>(*number)) {
            record.tracks.resize(static_cast<std::size_t>(*number) + 1);
        }
        CFreeDBTrackRecord& track = record.tracks[static_cast<std::size_t>(*number)];
        const SFreeDBArtistTitle split = splitFreeDBArtistTitle(value);
        // Appended rather than assigned, so a title spread over several lines of the same number
        // is joined in their order.
        track.artist += split.artist;
        track.title += split.title;
        if (options.client == EFreeDBClient::MainProgram) {
            // A DYEAR line that follows the track's last TTITLE line no longer reaches this track;
            // the same holds for DGENRE.
            if (!record.year.empty())
                track.year = record.year;
            if (!record.genre.empty())
                track.genre = record.genre;
        }
    }
}

}  // namespace

void CFreeDBDiscRecord::clear() {
    albumTitle.clear();
    year.clear();
    albumArtist.clear();
    genre.clear();
    tracks.clear();
}

std::optional<CFreeDBDiscRecord> parseFreeDBDiscRecord(std::u16string_view reply,
                                                       const SFreeDBRecordOptions& options) {
    CFreeDBLineReader lines(reply);
    // No value means there was no body at all; a body without known keys still gives a record,
    // with empty fields.
    if (!lines.hasBody())
        return std::nullopt;
    CFreeDBDiscRecord record;
    // The end of the list is tested before next(), so the closing "." is not applied as a line.
    while (!lines.atEnd() && !lines.atListEnd())
        applyLine(record, lines.next(), options);
    // A record without tracks stays empty. Otherwise the entry read as TTITLE0 moves from index 0
    // to 1, and the new one takes the album's final year and genre.
    if (options.client == EFreeDBClient::MainProgram && options.hiddenTrackZero &&
        !record.tracks.empty()) {
        CFreeDBTrackRecord hidden;
        hidden.title = options.hiddenTrackTitle;
        hidden.year = record.year;
        hidden.genre = record.genre;
        record.tracks.insert(record.tracks.begin(), std::move(hidden));
    }
    return record;
}
