/*
 * Turns the text answers of a CDDB server into plain values in two independent ways. The query
 * parser cuts the body into lines and matches them with regular expressions; the status on the
 * first line decides whether that line or the following ones hold the matches. The read parser
 * instead walks the body once with a character cursor and gathers track texts that may run over
 * several lines. Both keep their results in members for the getters, so parse has to run first,
 * and both raise on text they cannot follow.
 */
#include "portal/freedb/FreeDBParsers.h"

#include <memory>
#include <optional>

#include "vanto/core/Exception.h"
#include "vanto/data/PcreRegEx.h"

namespace portal::freedb {

namespace {

// The groups of a whole-line match of the pattern (PCRE2), or none.
std::optional<std::vector<std::u16string>> matchLine(const char* pattern,
                                                     const std::u16string& line) {
    // Group 0 is the whole line, so callers count their groups from 1. A pattern that does not
    // compile gives none, just like a line that does not match.
    regex::pcre::CRegEx expression;
    if (!expression.compile(std::string("^(?:") + pattern + ")$", 0)) {
        return std::nullopt;
    }
    regex::Matches matches;
    if (!expression.findAll(line, matches) || matches.empty()) {
        return std::nullopt;
    }
    std::vector<std::u16string> groups;
    // The list is flat: an index 0 after the first entry starts another match, and copying ends
    // there.
    for (const auto& match : matches) {
        if (match->getIndex() == 0 && !groups.empty()) {
            break;
        }
        std::u16string text;
        match->getText(text);
        groups.push_back(std::move(text));
    }
    return groups;
}

vanto::String textOf(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size()));
}

// A line end closes a line and does not open one: a body of two lines that both end in CR LF gives
// two entries, without an empty third. Empty lines in between are kept.
std::vector<std::u16string> linesOf(const std::u16string& body) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find(u'\n', start);
        if (end == std::u16string::npos) {
            end = body.size();
        }
        std::u16string line = body.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Groups: 1 category, 2 disc id, 3 artist, 4 separator, 5 title. The greedy third group makes the
// last " / " the split, so "A / B / C" gives artist "A / B" and title "C".
constexpr const char* kAlbum = "([a-zA-Z0-9]+) ([a-z-A-Z0-9]+) (.*)( \\/ )(.+)";

}  // namespace

void CQueryParser::parse(const std::u16string& body) {
    m_matches.clear();
    if (body.empty()) {
        throw vanto::CError(u"Could not parse empty result.");
    }
    const std::vector<std::u16string> lines = linesOf(body);
    if (lines.empty()) {
        throw vanto::CError(u"First line in the result is missing.");
    }
    const auto status = matchLine("(\\d+).*", lines[0]);
    // Nine digits at most keep the number below 1000000000, which fits the int of std::stoi; a
    // longer run is refused before the conversion.
    if (!status || (*status)[1].size() > 9) {
        throw vanto::CError(u"Could not parse status line.");
    }
    m_status = std::stoi(std::string((*status)[1].begin(), (*status)[1].end()));
    if (m_status == 200) {
        // The added status group moves the groups of kAlbum up by one, so the category is group 2
        // here and the title group 6.
        const auto album = matchLine((std::string("(\\d*) ") + kAlbum).c_str(), lines[0]);
        if (!album) {
            throw vanto::CError(u"Could not parse album.");
        }
        m_matches.push_back(
            {textOf((*album)[2]), textOf((*album)[3]), textOf((*album)[4]), textOf((*album)[6])});
    } else if (m_status == 210) {
        // Starts after the status line and ends at "." or after the last line. A line that does
        // not fit the pattern is passed over, whereas a 200 line that does not fit raises.
        for (std::size_t i = 1; i < lines.size() && lines[i] != u"."; ++i) {
            if (const auto album = matchLine(kAlbum, lines[i])) {
                m_matches.push_back({textOf((*album)[1]), textOf((*album)[2]), textOf((*album)[3]),
                                     textOf((*album)[5])});
            }
        }
    }
}

namespace {

// The read answer character by character.
class CCursor {
public:
    // Keeps a reference, so the text must outlive the cursor.
    explicit CCursor(const std::u16string& text) : m_text(text) {}
    bool atEnd() const { return m_pos >= m_text.size(); }
    char16_t peek() const {
        if (atEnd()) {
            throw vanto::CParseError(u"unexpected end of stream");
        }
        return m_text[m_pos];
    }
    char16_t take() {
        const char16_t c = peek();
        ++m_pos;
        return c;
    }
    void expect(char16_t wanted) {
        if (take() != wanted) {
            throw vanto::CParseError(u"unexpected character");
        }
    }
    // The rest of the line, without its line end, which is left.
    std::u16string restOfLine() {
        std::u16string text;
        while (!atEnd() && m_text[m_pos] != u'\n' && m_text[m_pos] != u'\r') {
            text += m_text[m_pos++];
        }
        return text;
    }
    // False at the end of the text instead of raising, so loops can test it without asking atEnd
    // first.
    bool isDigit() const { return !atEnd() && m_text[m_pos] >= u'0' && m_text[m_pos] <= u'9'; }
    std::int64_t number() {
        if (!isDigit()) {
            throw vanto::CParseError(u"number expected");
        }
        std::int64_t value = 0;
        // Reading stops once the value reaches 1000000000, which keeps it far from overflow.
        // Digits beyond that stay unread, and the expect that follows each number in the parser
        // raises on them.
        while (isDigit() && value < 1000000000) {
            value = value * 10 + (take() - u'0');
        }
        return value;
    }

private:
    const std::u16string& m_text;
    std::size_t m_pos = 0;
};

std::u16string trimmedEnd(std::u16string text) {
    while (!text.empty() && text.back() == u' ') {
        text.pop_back();
    }
    return text;
}

}  // namespace

void CReadParser::parse(const std::u16string& body) {
    m_tracks.clear();
    CCursor cursor(body);
    m_status = static_cast<std::int32_t>(cursor.number());
    cursor.expect(u' ');
    if (m_status != 210) {
        return;
    }
    cursor.restOfLine();
    std::optional<std::int64_t> pendingNumber;
    std::u16string first;
    std::u16string second;
    bool split = false;
    // Without a split the whole text is the title and the artist is empty: first holds the title
    // until a separator makes it the artist.
    const auto flush = [&] {
        if (pendingNumber) {
            m_tracks.push_back(split ? STrack{textOf(first), textOf(second)}
                                     : STrack{vanto::String(u""), textOf(first)});
        }
        pendingNumber.reset();
        first.clear();
        second.clear();
        split = false;
    };
    // Line ends are skipped in this loop because restOfLine leaves them. A body that stops after a
    // value, without ".", ends the loop without an error.
    while (!cursor.atEnd()) {
        const char16_t c = cursor.peek();
        if (c == u'\r' || c == u'\n') {
            cursor.take();
            continue;
        }
        if (c == u'#') {
            cursor.restOfLine();
            continue;
        }
        if (c == u'.') {
            // The terminating line of the entry.
            break;
        }
        std::u16string key;
        // The key stops at a digit, so "TTITLE12=" gives the key "TTITLE" and leaves 12 for
        // number(). peek raises if the body ends inside a key.
        while (cursor.peek() != u'=' && !cursor.isDigit()) {
            key += cursor.take();
        }
        if (key == u"TTITLE") {
            const std::int64_t number = cursor.number();
            cursor.expect(u'=');
            const std::u16string value = cursor.restOfLine();
            const std::size_t slash = value.find(u'/');
            // The number only tells a new track from a continued one and is no index: TTITLE0
            // followed by TTITLE2 fills entries 0 and 1.
            if (!pendingNumber || *pendingNumber != number) {
                if (pendingNumber) {
                    // A new track: the previous one is kept, also when both texts are empty.
                    m_tracks.push_back(split ? STrack{textOf(first), textOf(second)}
                                             : STrack{vanto::String(u""), textOf(first)});
                }
                pendingNumber = number;
                // In "Artist / Song" the slash is at 7: "Artist " is trimmed to "Artist" and the
                // text from 9 on, "Song", is the title. "Guest /" leaves second empty, so the next
                // line of that track can supply the title.
                first = trimmedEnd(value.substr(0, slash));
                second.clear();
                split = slash != std::u16string::npos;
                if (split) {
                    std::size_t rest = slash + 1;
                    if (rest < value.size() && value[rest] == u' ') {
                        ++rest;
                    }
                    second = value.substr(rest);
                }
            } else if (!split || second.empty()) {
                // The title part is still empty: the text up to a "/" continues the first part,
                // after a " / " the rest is the title.
                const std::size_t separator = value.find(u" / ");
                if (separator != std::u16string::npos) {
                    first += value.substr(0, separator);
                    second += value.substr(separator + 3);
                    split = true;
                } else if (split) {
                    second += value;
                } else {
                    first += value.substr(0, slash);
                }
            } else {
                second += value;
            }
            continue;
        }
        // Any other key ends a block of track lines.
        if (pendingNumber && (!first.empty() || !second.empty())) {
            flush();
        } else {
            pendingNumber.reset();
        }
        // Numbered keys such as EXTT0 have digits before the "="; they are consumed and not used.
        if (cursor.isDigit()) {
            cursor.number();
        }
        cursor.expect(u'=');
        const std::u16string value = cursor.restOfLine();
        if (key == u"DYEAR") {
            m_year = textOf(value == u"0" ? std::u16string() : value);
        } else if (key == u"DGENRE") {
            m_genre = textOf(value);
        }
    }
    // No later line pushes the last track, so it is stored here; with both texts empty it is
    // dropped.
    if (pendingNumber && (!first.empty() || !second.empty())) {
        flush();
    }
}

}  // namespace portal::freedb
