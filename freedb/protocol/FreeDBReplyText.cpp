/*
 * Cuts a reply into its status code, its status line and its body lines without copying text.
 * freedbStatusCode reads the number by the rules of the given client, while CFreeDBLineReader
 * starts after the first line feed and moves one position forward with each next(). Callers test
 * hasBody() first and then atEnd() and atListEnd() before each line. The returned lines are views,
 * so the reply text must outlive them and the reader.
 */
#include "freedb/protocol/FreeDBReplyText.h"

#include <climits>
#include <cstdint>

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The white space of the C library's isspace in the default locale.
bool isCSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

std::u16string_view withoutTrailingCR(std::u16string_view line) {
    if (!line.empty() && line.back() == u'\r')
        line.remove_suffix(1);
    return line;
}

}  // namespace

std::optional<int> freedbStatusCode(std::u16string_view reply, EFreeDBClient client) {
    std::size_t pos = 0;
    bool negative = false;
    if (client == EFreeDBClient::MainProgram) {
        while (pos < reply.size() && isCSpace(reply[pos]))
            ++pos;
        if (pos < reply.size() && (reply[pos] == u'+' || reply[pos] == u'-')) {
            negative = reply[pos] == u'-';
            ++pos;
        }
    }
    const std::size_t first = pos;
    std::int64_t value = 0;
    while (pos < reply.size() && isDigit(reply[pos])) {
        // Adding stops once the value has passed INT_MAX, so 64 bits suffice for any number of
        // digits, while the position still moves on. The clamps below then bring the value into
        // range.
        if (value <= INT_MAX)
            value = value * 10 + (reply[pos] - u'0');
        ++pos;
    }
    if (pos == first) {
        if (client == EFreeDBClient::CoverEditor)
            return std::nullopt;
        return 0;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::u16string_view freedbStatusLine(std::u16string_view reply) {
    const std::size_t lf = reply.find(u'\n');
    return withoutTrailingCR(reply.substr(0, lf == std::u16string_view::npos ? reply.size() : lf));
}

CFreeDBLineReader::CFreeDBLineReader(std::u16string_view reply) : m_text(reply) {
    const std::size_t lf = reply.find(u'\n');
    m_hasBody = lf != std::u16string_view::npos;
    m_pos = m_hasBody ? lf + 1 : reply.size();
}

bool CFreeDBLineReader::atListEnd() const {
    // The atEnd() test must come first, as it guards the index. A line such as ".foo 1 x" is no
    // list end.
    if (atEnd() || m_text[m_pos] != u'.')
        return false;
    return m_pos + 1 == m_text.size() || m_text[m_pos + 1] == u'\r' || m_text[m_pos + 1] == u'\n';
}

std::u16string_view CFreeDBLineReader::next() {
    if (atEnd())
        return {};
    const std::size_t lf = m_text.find(u'\n', m_pos);
    const std::size_t end = lf == std::u16string_view::npos ? m_text.size() : lf;
    const std::u16string_view line = withoutTrailingCR(m_text.substr(m_pos, end - m_pos));
    m_pos = end;
    // Skipping the whole run means that blank lines after a returned line do not come out. An
    // empty line directly after the status line still does, since the constructor skips only one
    // line feed.
    while (m_pos < m_text.size() && (m_text[m_pos] == u'\r' || m_text[m_pos] == u'\n'))
        ++m_pos;
    return line;
}
