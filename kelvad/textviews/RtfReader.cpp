/*
 * Parses RTF bytes in one forward pass into paragraphs of formatted runs. Read keeps a stack of
 * group states: "{" copies the top one and "}" drops it, so a format or destination set inside a
 * group ends with it. Control words change the top state, the tables or the open paragraph.
 * Characters, whether plain, escaped or Unicode, pass through Char, which sends them by
 * destination to a font name, the colour table or the paragraph, or drops them. Fonts and colours
 * are looked up when \f or \cf is read, so the tables must come before the text that uses them.
 */
#include "kelvad/textviews/RtfReader.h"

#include <array>
#include <cctype>
#include <optional>

#include "vanto/core/CharCodecs.h"

namespace {

// Destinations whose groups hold no text of the document.
constexpr std::array<std::string_view, 14> kSkippedDestinations = {
    "info",      "stylesheet",        "pict",      "object",  "header",
    "footer",    "footnote",          "author",    "title",   "operator",
    "listtable", "listoverridetable", "themedata", "xmlnstbl"};

// What a group inherits from the one around it and gives back at its end. Nested groups of a
// skipped destination are skipped as well, because the copy carries the destination.
struct GroupState {
    SRtfCharFormat format;
    std::int32_t unicodeSkip = 1;
    enum class Destination { Text, FontTable, ColourTable, Skip } destination = Destination::Text;
    // The number of the font entry being read; -1 while none is open.
    std::int32_t fontNumber = -1;
};

struct FontEntry {
    std::int32_t number;
    std::u16string name;
};

// Good for a single Read, which moves the document out. It holds only a view of the bytes, so
// these must outlive it.
class CReader {
public:
    explicit CReader(std::string_view rtf) : m_rtf(rtf) {}

    SRtfDocument Read() {
        // A base state below the outermost group, so State() has an entry even for text outside
        // braces. EndGroup leaves it in place when there are more "}" than "{".
        m_groups.push_back({});
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos];
            if (c == '{') {
                ++m_pos;
                m_groups.push_back(m_groups.back());
                m_groupStart = true;
                continue;
            }
            if (c == '}') {
                ++m_pos;
                EndGroup();
                continue;
            }
            if (c == '\\') {
                ReadControl();
                // Cleared only after the control was handled, since "\*" and the skipped
                // destinations count only as the first thing in their group.
                m_groupStart = false;
                continue;
            }
            ++m_pos;
            m_groupStart = false;
            // Raw line breaks only lay out the RTF source: "raw\r\nlines" reads as "rawlines".
            if (c == '\r' || c == '\n') {
                continue;
            }
            Char(static_cast<char16_t>(
                vanto::charcodec::cp1252Decode(static_cast<unsigned char>(c))));
        }
        // Must come before the test for runs, as a high surrogate still waiting may be the
        // paragraph's only text.
        FlushPendingSurrogate();
        // Text after the last \par becomes an open paragraph. With no such text nothing is added,
        // so a document ending in \par gets no empty extra one.
        if (!m_paragraph.runs.empty()) {
            m_paragraph.ended = false;
            m_document.paragraphs.push_back(std::move(m_paragraph));
        }
        return std::move(m_document);
    }

private:
    GroupState& State() { return m_groups.back(); }

    // Stores a font whose name was not closed by ";" before its group ended.
    void EndGroup() {
        if (State().destination == GroupState::Destination::FontTable && State().fontNumber >= 0) {
            AddFont();
        }
        if (m_groups.size() > 1) {
            m_groups.pop_back();
        }
    }

    void AddFont() {
        std::u16string name = m_fontName;
        while (!name.empty() && (name.back() == u';' || name.back() == u' ')) {
            name.pop_back();
        }
        m_fonts.push_back({State().fontNumber, name});
        m_fontName.clear();
        // Marks the entry as closed, so that the end of the group does not store it a second time.
        State().fontNumber = -1;
    }

    void ReadControl() {
        ++m_pos;  // the backslash
        if (m_pos >= m_rtf.size()) {
            return;
        }
        const char c = m_rtf[m_pos];
        // A control symbol is a single character that is not a letter; it takes no number and no
        // delimiting space.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            ControlSymbol(c);
            return;
        }
        const std::size_t start = m_pos;
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos]))) {
            ++m_pos;
        }
        const std::string_view word = m_rtf.substr(start, m_pos - start);
        // Stays empty when no digits follow, which lets \b (on) differ from \b0 (off).
        std::optional<std::int32_t> parameter;
        bool negative = false;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        std::int64_t value = 0;
        bool digits = false;
        while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos]))) {
            // Digits past this limit are read but not counted, so the value stays below 1000000000
            // and fits 32 bits with either sign: 12345678901 becomes 123456789.
            if (value < 100000000) {
                value = value * 10 + (m_rtf[m_pos] - '0');
            }
            digits = true;
            ++m_pos;
        }
        if (digits) {
            parameter = static_cast<std::int32_t>(negative ? -value : value);
        }
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ') {
            ++m_pos;  // the delimiter belongs to the control word
        }
        ControlWord(word, parameter);
    }

    void ControlSymbol(char c) {
        switch (c) {
            case '\\':
            case '{':
            case '}':
                Char(static_cast<char16_t>(c));
                break;
            case '~':
                Char(u'\u00A0');
                break;
            case '_':
                Char(u'\u2011');
                break;
            case '*':
                if (m_groupStart) {
                    State().destination = GroupState::Destination::Skip;
                }
                break;
            case '\'': {
                // HexByte moves past the digits it accepts even when it fails: for "\'4x" no
                // character is added and reading goes on at the "x".
                const std::optional<int> byte = HexByte();
                if (byte) {
                    Char(static_cast<char16_t>(
                        vanto::charcodec::cp1252Decode(static_cast<unsigned char>(*byte))));
                }
                break;
            }
            case '\r':
            case '\n':
                // A backslash before a line break counts as \par.
                EndParagraph();
                break;
            default:
                break;
        }
    }

    std::optional<int> HexByte() {
        int value = 0;
        for (int i = 0; i < 2; ++i) {
            if (m_pos >= m_rtf.size() || !std::isxdigit(static_cast<unsigned char>(m_rtf[m_pos]))) {
                return std::nullopt;
            }
            const char h =
                static_cast<char>(std::tolower(static_cast<unsigned char>(m_rtf[m_pos])));
            // "e9" gives 14 * 16 + 9 = 233.
            value = value * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
            ++m_pos;
        }
        return value;
    }

    // The order of the branches matters: the table and skip destinations are tested before the
    // format words, so a \b or \f inside them cannot change the text's format. The reference to
    // the state stays valid because nothing called from here pushes or pops a group.
    void ControlWord(std::string_view word, std::optional<std::int32_t> parameter) {
        GroupState& state = State();
        const bool on = !parameter || *parameter != 0;
        if (word == "fonttbl") {
            state.destination = GroupState::Destination::FontTable;
        } else if (word == "colortbl") {
            state.destination = GroupState::Destination::ColourTable;
            // A new table replaces the old one, but runs already read keep their colours, which
            // are stored by value.
            m_colours.clear();
            m_colour = 0;
        } else if (m_groupStart && IsSkippedDestination(word)) {
            state.destination = GroupState::Destination::Skip;
        } else if (state.destination == GroupState::Destination::FontTable) {
            if (word == "f" && parameter) {
                // Opens an entry; the characters that follow are its name until ";" or the end of
                // the group.
                state.fontNumber = *parameter;
                m_fontName.clear();
            }
        } else if (state.destination == GroupState::Destination::ColourTable) {
            // The parts gather in m_colour until Char meets ";". Red 0, green 102 and blue 204
            // make 0x0066CC.
            const std::int32_t v = parameter.value_or(0) & 0xFF;
            if (word == "red") {
                m_colour = (m_colour & 0x00FFFF) | (static_cast<std::uint32_t>(v) << 16);
            } else if (word == "green") {
                m_colour = (m_colour & 0xFF00FF) | (static_cast<std::uint32_t>(v) << 8);
            } else if (word == "blue") {
                m_colour = (m_colour & 0xFFFF00) | static_cast<std::uint32_t>(v);
            }
        } else if (state.destination == GroupState::Destination::Skip) {
            // Nothing of a skipped destination counts.
        } else if (word == "par") {
            EndParagraph();
        } else if (word == "pard") {
            // Only the tab stops are reset; character formats are left to \plain.
            m_paragraph.tabStops.clear();
        } else if (word == "line") {
            Char(u'\n');
        } else if (word == "tab") {
            Char(u'\t');
        } else if (word == "tx" && parameter) {
            m_paragraph.tabStops.push_back(*parameter);
        } else if (word == "plain") {
            // The font name survives, while the size returns to 24 half-points and the colour to
            // automatic.
            const std::u16string font = state.format.fontName;
            state.format = SRtfCharFormat{};
            state.format.fontName = font;
        } else if (word == "b") {
            state.format.bold = on;
        } else if (word == "i") {
            state.format.italic = on;
        } else if (word == "ul") {
            state.format.underline = on;
        } else if (word == "ulnone") {
            state.format.underline = false;
        } else if (word == "fs" && parameter) {
            state.format.halfPoints = *parameter > 0 ? *parameter : 24;
        } else if (word == "cf" && parameter) {
            // Index 0 and indexes beyond the table mean the automatic colour. A table that starts
            // with ";" has an empty entry 0, so its first real colour is \cf1. A negative number
            // wraps in the cast but fails the test for being above 0.
            const auto index = static_cast<std::size_t>(*parameter);
            state.format.hasColour = *parameter > 0 && index < m_colours.size();
            state.format.colour = state.format.hasColour ? m_colours[index] : 0;
        } else if (word == "f" && parameter) {
            state.format.fontName = FontName(*parameter);
        } else if (word == "uc" && parameter) {
            state.unicodeSkip = *parameter >= 0 ? *parameter : 1;
        } else if (word == "u" && parameter) {
            Unicode(*parameter);
        }
    }

    static bool IsSkippedDestination(std::string_view word) {
        for (const std::string_view skipped : kSkippedDestinations) {
            if (word == skipped) {
                return true;
            }
        }
        return false;
    }

    std::u16string FontName(std::int32_t number) const {
        // The first entry with the number wins; an unknown number gives an empty name.
        for (const FontEntry& font : m_fonts) {
            if (font.number == number) {
                return font.name;
            }
        }
        return {};
    }

    void Unicode(std::int32_t value) {
        // RTF writes units above 32767 as negative numbers: -3 stands for 65533, U+FFFD.
        const auto unit = static_cast<char16_t>(value < 0 ? value + 65536 : value);
        // Goes first, because the loop below moves m_pos past the fallback without handing it to
        // Char.
        Char(unit);
        // The skip characters stand for the same character in readers without Unicode:
        // each is one byte, a \'hh or a control symbol; groups end the skipping.
        for (std::int32_t i = 0; i < State().unicodeSkip && m_pos < m_rtf.size(); ++i) {
            const char c = m_rtf[m_pos];
            if (c == '{' || c == '}') {
                break;
            }
            if (c == '\\') {
                if (m_pos + 1 < m_rtf.size() && m_rtf[m_pos + 1] == '\'') {
                    m_pos += 2;
                    HexByte();
                    continue;
                }
                break;
            }
            ++m_pos;
        }
    }

    void Char(char16_t c) {
        GroupState& state = State();
        if (state.destination == GroupState::Destination::FontTable) {
            // Characters between entries, before an \f has opened one, are dropped.
            if (state.fontNumber >= 0) {
                if (c == u';') {
                    AddFont();
                } else {
                    m_fontName += c;
                }
            }
            return;
        }
        if (state.destination == GroupState::Destination::ColourTable) {
            // Each ";" closes an entry, even one without parts, which is stored as 0. The reset
            // keeps parts of one colour out of the next.
            if (c == u';') {
                m_colours.push_back(m_colour);
                m_colour = 0;
            }
            return;
        }
        if (state.destination == GroupState::Destination::Skip) {
            return;
        }
        // The two halves of a pair arrive in separate calls, so the high one waits: 55357 and then
        // 56832 give U+1F600. A second high half pushes out the first as a lone unit.
        if (c >= 0xD800 && c < 0xDC00) {
            FlushPendingSurrogate();
            m_pendingHigh = c;
            return;
        }
        if (c >= 0xDC00 && c < 0xE000 && m_pendingHigh) {
            // Both halves go in together, so a format change between them cannot split the pair
            // over two runs.
            Append(std::u16string{m_pendingHigh, c});
            m_pendingHigh = 0;
            return;
        }
        // A high half without its partner goes in first, to keep the order of the text.
        FlushPendingSurrogate();
        Append(std::u16string(1, c));
    }

    void FlushPendingSurrogate() {
        if (m_pendingHigh) {
            const char16_t lone = m_pendingHigh;
            m_pendingHigh = 0;
            Append(std::u16string(1, lone));
        }
    }

    void Append(const std::u16string& text) {
        const SRtfCharFormat& format = State().format;
        // A run starts only when text arrives in a format other than the last run's, so switches
        // with no text between them leave no empty runs.
        if (m_paragraph.runs.empty() || !(m_paragraph.runs.back().format == format)) {
            m_paragraph.runs.push_back({{}, format});
        }
        m_paragraph.runs.back().text += text;
    }

    void EndParagraph() {
        // A \par or escaped line break inside a table or skipped group must not break the text's
        // paragraph.
        if (State().destination != GroupState::Destination::Text) {
            return;
        }
        FlushPendingSurrogate();
        // Copied before the paragraph is moved away, which would take the stops along.
        std::vector<std::int32_t> stops = m_paragraph.tabStops;
        m_document.paragraphs.push_back(std::move(m_paragraph));
        m_paragraph = {};
        // Paragraph properties carry on until \pard.
        m_paragraph.tabStops = std::move(stops);
    }

    std::string_view m_rtf;
    std::size_t m_pos = 0;
    bool m_groupStart = false;
    std::vector<GroupState> m_groups;
    std::vector<FontEntry> m_fonts;
    std::u16string m_fontName;
    std::vector<std::uint32_t> m_colours;
    std::uint32_t m_colour = 0;
    // Zero means that no high surrogate is waiting.
    char16_t m_pendingHigh = 0;
    SRtfParagraph m_paragraph;
    SRtfDocument m_document;
};

}  // namespace

std::u16string SRtfDocument::PlainText() const {
    std::u16string text;
    for (const SRtfParagraph& paragraph : paragraphs) {
        for (const SRtfRun& run : paragraph.runs) {
            text += run.text;
        }
        if (paragraph.ended) {
            text += u'\n';
        }
    }
    return text;
}

SRtfDocument readRtf(std::string_view rtf) {
    return CReader(rtf).Read();
}
