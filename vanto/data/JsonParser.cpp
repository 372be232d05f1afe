/*
 * Turns JSON text or a stream of UTF-16 units into a tree of variants by recursive descent. The
 * public methods wrap their input in a unit source and hand it to a grammar object that lives for
 * one parse and holds the nesting depth, the scratch buffers, the shared member names and the
 * shared literals. Each parsing method looks at the next unit without taking it, and the method
 * chosen by that unit consumes it. Texts and numbers are gathered in buffers that the next text or
 * number reuses, so a result is copied out before scanning goes on.
 */
#include "vanto/data/JsonParser.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "vanto/core/Cast.h"
#include "vanto/core/CharEncoding.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringFormat.h"
#include "vanto/data/JsonUnitSource.h"
#include "vanto/data/PeekableInStream.h"
#include "vanto/data/TextFileReader.h"
#include "vanto/data/VariantContainers.h"

namespace vanto {

namespace {

using detail::JsonUnitSource;

// Deeper nesting is refused rather than risking the stack of the parsing thread (and of the
// thread that later releases the tree).
constexpr std::int32_t kMaxNesting = 1000;
// Exponents are cut to this many digits: any longer one is out of the range of doubles.
constexpr std::size_t kMaxExponentDigits = 6;
// Member names up to this length are shared, up to this many different ones.
constexpr std::size_t kMaxSharedKeyLength = 64;
constexpr std::size_t kMaxSharedKeys = 4096;

// The transparent hash, together with std::equal_to<>, lets parseKey look up a view without
// building a string first. The standard library gives a view and a string of the same units the
// same hash, which the lookup depends on.
struct UnitsHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view units) const {
        return std::hash<std::u16string_view>()(units);
    }
};

// Being noreturn, it may end a branch that would otherwise have to return a value or set a
// variable, as in parseValue and parseUnicodeEscape.
[[noreturn]] void fail(const char* message) {
    throw CJsonParserError(String(message));
}

// The value of number text ("-", digits, ".", digits, "e", "-", digits; only the first
// digits required) that std::from_chars found out of the range of doubles: infinity when its
// magnitude is large, zero when it is small.
double outOfRange(const std::string& text) {
    const std::size_t signLength = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t exponentAt = std::min(text.find('e'), text.size());
    const std::string_view mantissa(text.data() + signLength, exponentAt - signLength);
    std::int64_t exponent = 0;
    if (exponentAt < text.size()) {
        std::from_chars(text.data() + exponentAt + 1, text.data() + text.size(), exponent);
    }
    // Without a point the integer part ends where the mantissa ends, so npos is cut to the size.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_not_of("0.");
    double result = 0.0;
    if (first != std::string_view::npos) {
        // The power of ten of the first significant digit.
        const std::int64_t magnitude =
            exponent + (first < point ? static_cast<std::int64_t>(point - first - 1)
                                      : -static_cast<std::int64_t>(first - point));
        // For "123e400" the first digit stands two places above the units, so the magnitude is 402
        // and the result infinity. For "0.001e-400" it is -400 - 3 = -403 and the result zero. The
        // sign of the magnitude suffices because from_chars has already ruled out the range
        // between.
        result = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    // The sign is put back on zero as well, so a tiny negative number becomes -0.0.
    return signLength ? -result : result;
}

// The grammar, over the scanning operations of a unit source.
class JsonGrammar {
public:
    // Only a reference is kept: the source must outlive the grammar.
    explicit JsonGrammar(JsonUnitSource& in) : m_in(in) {}

    // Skips to the first "{" or "[" and reads that container.
    P<IVariant> parseDocument() {
        // Searches chunk by chunk. The position is moved to p before refill, so the source knows
        // that the whole chunk is used up. When the input ends without a bracket, parseArray is
        // entered and its expectChar raises the error.
        for (;;) {
            const char16_t* p = m_in.current();
            const char16_t* end = m_in.chunkEnd();
            while (p < end && *p != u'{' && *p != u'[') {
                ++p;
            }
            m_in.advanceTo(p);
            if (p < end || !m_in.refill()) {
                break;
            }
        }
        if (m_in.peekChar() == u'{') {
            return parseObject();
        }
        return parseArray();
    }

private:
    // Counts the open containers for their lifetime.
    class NestingGuard {
    public:
        explicit NestingGuard(std::int32_t& depth) : m_depth(depth) {
            if (++m_depth > kMaxNesting) {
                // The destructor does not run for an object whose constructor throws, so the count
                // is taken back here. 1000 open containers are accepted and the next one is
                // refused.
                --m_depth;
                fail("containers nested too deeply");
            }
        }
        ~NestingGuard() { --m_depth; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        std::int32_t& m_depth;
    };

    // Chooses by the first unit alone and leaves it in place, since the chosen method expects to
    // read it itself.
    P<IVariant> parseValue() {
        m_in.skipIgnoredChars();
        const char16_t next = m_in.peekChar();
        switch (next) {
            case u'"':
                return newObject<CVariantString>(parseString());
            case u'-':
            case u'0':
            case u'1':
            case u'2':
            case u'3':
            case u'4':
            case u'5':
            case u'6':
            case u'7':
            case u'8':
            case u'9':
                return parseNumber();
            case u't':
            case u'T':
            case u'f':
            case u'F':
                return parseBoolean();
            case u'n':
            case u'N':
                return parseNull();
            case u'[':
                return parseArray();
            case u'{':
                return parseObject();
            default:
                fail("unknown object for parse value");
        }
    }

    P<IVariant> parseObject() {
        const NestingGuard guard(m_depth);
        m_in.skipIgnoredChars();
        m_in.expectChar(u'{');
        P<CVariantMap> map = newObject<CVariantMap>();
        m_in.skipIgnoredChars();
        // The empty object is settled before the loop, because the loop demands a member. For the
        // same reason a comma before the closing brace is an error: parseKey then meets the brace
        // instead of a quote.
        if (m_in.peekChar() == u'}') {
            m_in.skipPeeked();
            return map;
        }
        for (;;) {
            m_in.skipIgnoredChars();
            // The name must be a text of its own here, not a view: parsing the value moves the
            // source on and reuses m_text.
            const String key = parseKey();
            m_in.skipIgnoredChars();
            m_in.expectChar(u':');
            m_in.skipIgnoredChars();
            const P<IVariant> value = parseValue();
            map->set(key, value.get());
            m_in.skipIgnoredChars();
            if (m_in.peekChar() != u',') {
                break;
            }
            m_in.skipPeeked();
        }
        m_in.skipIgnoredChars();
        m_in.expectChar(u'}');
        return map;
    }

    P<IVariant> parseArray() {
        const NestingGuard guard(m_depth);
        m_in.skipIgnoredChars();
        m_in.expectChar(u'[');
        m_in.skipIgnoredChars();
        P<CVariantArray> array = newObject<CVariantArray>();
        // Checked before the first value because parseValue refuses a closing bracket; a comma
        // right before the bracket therefore fails too.
        if (m_in.peekChar() == u']') {
            m_in.skipPeeked();
            return array;
        }
        array->add(parseValue().get());
        m_in.skipIgnoredChars();
        while (m_in.peekChar() == u',') {
            m_in.skipPeeked();
            array->add(parseValue().get());
            m_in.skipIgnoredChars();
        }
        m_in.expectChar(u']');
        return array;
    }

    String parseString() {
        const std::u16string_view units = parseStringUnits();
        return String(units.data(), static_cast<std::int32_t>(units.size()));
    }

    // A member name. Documents repeat the same names over and over: short ones are made into
    // texts once per parse and shared.
    String parseKey() {
        // The view stays usable for the lookup and the copy below because nothing is scanned in
        // between.
        const std::u16string_view units = parseStringUnits();
        if (units.size() > kMaxSharedKeyLength) {
            return String(units.data(), static_cast<std::int32_t>(units.size()));
        }
        const auto found = m_keys.find(units);
        if (found != m_keys.end()) {
            return found->second;
        }
        String key(units.data(), static_cast<std::int32_t>(units.size()));
        // Once the table is full, names already in it are still shared, while new ones are made
        // afresh each time. This bounds the memory that a document with endless different names
        // can take.
        if (m_keys.size() < kMaxSharedKeys) {
            m_keys.emplace(std::u16string(units), key);
        }
        return key;
    }

    // The units of a quoted text, valid until the next scanning operation. Runs without
    // escapes are taken from the input as they stand; control characters are accepted
    // unescaped.
    std::u16string_view parseStringUnits() {
        m_in.skipIgnoredChars();
        m_in.expectChar(u'"');
        // An empty m_text also means that no earlier piece of this text had to be kept, which
        // decides below whether the input itself can be returned.
        m_text.clear();
        for (;;) {
            const char16_t* const run = m_in.current();
            const char16_t* const end = m_in.chunkEnd();
            const char16_t* p = run;
            while (p < end && *p != u'"' && *p != u'\\') {
                ++p;
            }
            if (p < end && *p == u'"') {
                m_in.advanceTo(p + 1);
                // No escape and no kept piece from an earlier chunk: the whole text lies in the
                // current chunk and is returned without a copy.
                if (m_text.empty()) {
                    return std::u16string_view(run, static_cast<std::size_t>(p - run));
                }
                m_text.append(run, p);
                return m_text;
            }
            // The run is saved before the source moves, since a refill may replace the units it
            // points to. For ab\nc this keeps "ab", the escape adds a line feed, and the next
            // round adds "c".
            m_text.append(run, p);
            m_in.advanceTo(p);
            if (p == end) {
                // The text ends where its closing quote was looked for.
                if (!m_in.refill()) {
                    JsonUnitSource::throwUnexpectedEnd();
                }
                continue;
            }
            m_in.skipPeeked();  // the backslash
            if (!m_in.hasMoreChars()) {
                fail("unexspected end of stream");
            }
            const char16_t escaped = m_in.readPeeked();
            switch (escaped) {
                case u'"':
                case u'/':
                case u'\\':
                    m_text += escaped;
                    break;
                case u'b':
                    m_text += u'\b';
                    break;
                case u'f':
                    m_text += u'\f';
                    break;
                case u'n':
                    m_text += u'\n';
                    break;
                case u'r':
                    m_text += u'\r';
                    break;
                case u't':
                    m_text += u'\t';
                    break;
                case u'u':
                case u'U':
                    // Each escape adds one unit. A character beyond U+FFFF is written as two
                    // escapes, whose halves end up side by side as a surrogate pair; a lone half
                    // is kept as it is.
                    m_text += parseUnicodeEscape();
                    break;
                default: {
                    CStringFormat message(String("unknown char in excaped string: %s"));
                    message.doString(String(&escaped, 1));
                    throw CJsonParserError(message.toString());
                }
            }
        }
    }

    // Four hexadecimal digits: one UTF-16 unit.
    char16_t parseUnicodeEscape() {
        char16_t digits[4];
        if (m_in.readChars(digits, 4) < 4) {
            fail("stream size to small for reading unicode char");
        }
        std::uint32_t value = 0;
        for (const char16_t digit : digits) {
            std::uint32_t nibble;
            if (digit >= u'0' && digit <= u'9') {
                nibble = digit - u'0';
            } else if (digit >= u'A' && digit <= u'F') {
                nibble = digit - u'A' + 10;
            } else if (digit >= u'a' && digit <= u'f') {
                nibble = digit - u'a' + 10;
            } else {
                fail("could not parse unicode escaped string");
            }
            // The first digit is the highest: 00e9 gives 0, 0, 14 and then 14 * 16 + 9 = 233.
            value = value * 16 + nibble;
        }
        return static_cast<char16_t>(value);
    }

    // "-", an integer part (a lone 0, or digits from 1 to 9), "." and fraction digits, "e" or
    // "E" with "-" and/or "+" and exponent digits; every part optional. Numbers with fraction
    // digits or exponent digits are doubles, read exactly; the others are 64-bit integers, or
    // doubles when they do not fit.
    P<IVariant> parseNumber() {
        // Collects a cleaned-up ASCII copy of the number in the form that std::from_chars and
        // outOfRange read.
        m_number.clear();
        if (m_in.peekChar() == u'-') {
            m_in.skipPeeked();
            m_number += '-';
        }
        // 1 after a minus sign and 0 without one; toInteger tells the sign from this.
        const std::size_t integerStart = m_number.size();
        // A leading 0 ends the integer part. In "012" the 1 is left unread, and the enclosing
        // container fails on it where it expects a comma or its bracket.
        if (m_in.isZeroDigit()) {
            m_in.skipPeeked();
            m_number += '0';
        } else if (m_in.isNonZeroDigit()) {
            while (m_in.isDigit()) {
                m_number += static_cast<char>(m_in.readPeeked());
            }
        }
        const std::size_t integerEnd = m_number.size();
        bool isDouble = false;
        if (m_in.peekChar() == u'.') {
            m_in.skipPeeked();
            const std::size_t point = m_number.size();
            m_number += '.';
            while (m_in.isDigit()) {
                m_number += static_cast<char>(m_in.readPeeked());
            }
            if (m_number.size() == point + 1) {
                m_number.resize(point);  // a point without digits adds nothing
            } else {
                isDouble = true;
            }
        }
        const char16_t marker = m_in.peekChar();
        if (marker == u'e' || marker == u'E') {
            m_in.skipPeeked();
            const std::size_t exponentStart = m_number.size();
            m_number += 'e';
            if (m_in.peekChar() == u'-') {
                m_in.skipPeeked();
                m_number += '-';
            }
            if (m_in.peekChar() == u'+') {
                // The plus is dropped because the integer form of std::from_chars, used in
                // outOfRange, does not accept one.
                m_in.skipPeeked();
            }
            const std::size_t digitsStart = m_number.size();
            bool anyDigit = false;
            while (m_in.isDigit()) {
                const char digit = static_cast<char>(m_in.readPeeked());
                anyDigit = true;
                if (digit == '0' && m_number.size() == digitsStart) {
                    // Leading zeros must not use up the digit limit: "1e0000005" is kept as "1e5".
                    continue;  // leading zero
                }
                if (m_number.size() - digitsStart < kMaxExponentDigits) {
                    m_number += digit;
                } else {
                    // The seventh digit turns the exponent into 999999, so "1e1234567" stays far
                    // out of range instead of being cut to a smaller exponent.
                    m_number.replace(digitsStart, std::string::npos, kMaxExponentDigits, '9');
                }
            }
            if (!anyDigit) {
                m_number.resize(exponentStart);  // a marker without digits adds nothing
            } else {
                isDouble = true;
                if (m_number.size() == digitsStart) {
                    // All digits were zeros and none was stored; "1e00" becomes "1e0", which is
                    // the double 1.
                    m_number += '0';
                }
            }
        }
        if (!isDouble) {
            // Null means too large for 64 bits, and the same digits are then read as a double
            // below. A lone "-" has no digits and gives the integer 0.
            if (auto integer = toInteger(integerStart, integerEnd)) {
                return integer;
            }
        }
        if (integerStart == integerEnd) {
            // Reached for numbers such as "-.5" or "-e5", which become "-0.5" and "-0e5" so that a
            // digit stands before the point or marker.
            m_number.insert(integerStart, 1, '0');
        }
        return newObject<CVariantDouble>(toDouble());
    }

    // The integer of the digits, or null when it does not fit 64 bits.
    P<IVariant> toInteger(std::size_t digitsStart, std::size_t digitsEnd) const {
        const bool negative = digitsStart > 0;
        std::uint64_t value = 0;
        // The negative range reaches one further, to 2^63, so that the smallest 64-bit integer is
        // still read as an integer.
        const std::uint64_t limit =
            negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
        for (std::size_t i = digitsStart; i < digitsEnd; ++i) {
            const auto digit = static_cast<std::uint64_t>(m_number[i] - '0');
            // Tests value * 10 + digit > limit without overflowing. For 9223372036854775808 the
            // last step compares 922337203685477580 with 922337203685477579 and refuses; with a
            // minus sign the bound is 922337203685477580 and the number fits.
            if (value > (limit - digit) / 10) {
                return nullptr;
            }
            value = value * 10 + digit;
        }
        // Negating in unsigned arithmetic also works for 2^63, which has no positive signed
        // counterpart.
        const auto result = static_cast<std::int64_t>(negative ? ~value + 1 : value);
        return newObject<CVariantInt64>(result);
    }

    double toDouble() const {
        double value = 0;
        const auto [end, error] =
            std::from_chars(m_number.data(), m_number.data() + m_number.size(), value);
        // from_chars leaves the value untouched in this case and does not tell too large from too
        // small, so the text is examined again.
        if (error == std::errc::result_out_of_range) {
            return outOfRange(m_number);
        }
        return value;
    }

    // "true", or "fals" followed by "e".
    P<IVariant> parseBoolean() {
        m_in.peekChar();
        char16_t word[4];
        // Four units are the whole of "true" but leave the last letter of "false" to be checked
        // separately. Letter case counts here, unlike in parseNull.
        const std::int32_t got = m_in.readChars(word, 4);
        const std::u16string_view text(word, static_cast<std::size_t>(got));
        if (text == u"true") {
            return shared(m_true, true);
        }
        if (text == u"fals" && m_in.peekChar() == u'e') {
            m_in.skipPeeked();
            return shared(m_false, false);
        }
        fail("could not parse boolean value");
    }

    // "null" in any case.
    P<IVariant> parseNull() {
        try {
            for (const char16_t letter : {u'n', u'u', u'l', u'l'}) {
                m_in.expectCharIgnoreCase(letter);
            }
        } catch (const CParseError& error) {
            // Rethrown so that a misspelled literal raises the same error type as other malformed
            // values.
            throw CJsonParserError(error.getMessage());
        }
        return shared(m_null);
    }

    // One object per parse for each of the literals, which never change.
    template <class C, class... Args>
    P<IVariant> shared(P<C>& holder, Args... args) {
        // Made on first use; later occurrences put the same object into the tree again.
        if (!holder) {
            holder = newObject<C>(args...);
        }
        return holder;
    }

    JsonUnitSource& m_in;
    std::int32_t m_depth = 0;
    // Backs the views returned by parseStringUnits when a text could not be taken straight from
    // the input; clearing it for the next text ends their validity.
    std::u16string m_text;
    std::string m_number;
    std::unordered_map<std::u16string, String, UnitsHash, std::equal_to<>> m_keys;
    P<CVariantBoolean> m_true;
    P<CVariantBoolean> m_false;
    P<CVariantNull> m_null;
};

}  // namespace

P<IVariant> CJsonParser::parse(const String& text) {
    // Done before the test for an empty text, so the old input is released in that case too.
    setInput(nullptr);
    if (text.isEmpty()) {
        return nullptr;
    }
    // Holds the converted text for the whole parse, since the source only points into its units.
    const String units = text->hasEncoding(kTagUTF16) ? text : text.asUTF16();
    const auto* begin = static_cast<const char16_t*>(units->getData());
    const auto count = static_cast<std::size_t>(units->getByteLength()) / 2;
    JsonUnitSource source(begin, begin + count);
    return JsonGrammar(source).parseDocument();
}

P<IVariant> CJsonParser::parseURI(const P<IURI>& file) {
    if (!file) {
        throw CInvalidArgError(String("file"), String("CJsonParser::parseURI"), this);
    }
    const P<CTextFileReader> reader = newObject<CTextFileReader>(*file, kTextUTF8);
    return parse(reader->getText());
}

P<IVariant> CJsonParser::parseStream(const P<IInStream>& stream) {
    if (!stream) {
        throw CInvalidArgError(String("stream"), String("CJsonParser::parseStream"), this);
    }
    setInput(newObject<CPeekableInStream>(stream));
    // Reads through the input just set, which stays with the parser after the call until another
    // one replaces it.
    JsonUnitSource source(*getInput());
    P<IVariant> result = JsonGrammar(source).parseDocument();
    // What was read in chunks beyond the value is given back where the stream allows it.
    if (auto* seekable = interfaceCast<ISeekableInStream>(stream)) {
        // Reached only after a successful parse; when the grammar throws, the stream stays
        // wherever chunk reading left it.
        seekable->seek(source.getPosition());
    }
    return result;
}

}  // namespace vanto
