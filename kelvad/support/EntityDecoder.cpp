// The character entity references that the reader decodes.
#include <algorithm>
#include <cstdint>

#include "kelvad/support/MiniXml.h"

namespace minixml {

namespace {

// HTML 4.01's entities of the Latin-1 characters (160-255) and its special entities, and
// "apos".
constexpr NamedEntity kEntities[] = {
    {u"nbsp", 160},    {u"iexcl", 161},   {u"cent", 162},    {u"pound", 163},   {u"curren", 164},
    {u"yen", 165},     {u"brvbar", 166},  {u"sect", 167},    {u"uml", 168},     {u"copy", 169},
    {u"ordf", 170},    {u"laquo", 171},   {u"not", 172},     {u"shy", 173},     {u"reg", 174},
    {u"macr", 175},    {u"deg", 176},     {u"plusmn", 177},  {u"sup2", 178},    {u"sup3", 179},
    {u"acute", 180},   {u"micro", 181},   {u"para", 182},    {u"middot", 183},  {u"cedil", 184},
    {u"sup1", 185},    {u"ordm", 186},    {u"raquo", 187},   {u"frac14", 188},  {u"frac12", 189},
    {u"frac34", 190},  {u"iquest", 191},  {u"Agrave", 192},  {u"Aacute", 193},  {u"Acirc", 194},
    {u"Atilde", 195},  {u"Auml", 196},    {u"Aring", 197},   {u"AElig", 198},   {u"Ccedil", 199},
    {u"Egrave", 200},  {u"Eacute", 201},  {u"Ecirc", 202},   {u"Euml", 203},    {u"Igrave", 204},
    {u"Iacute", 205},  {u"Icirc", 206},   {u"Iuml", 207},    {u"ETH", 208},     {u"Ntilde", 209},
    {u"Ograve", 210},  {u"Oacute", 211},  {u"Ocirc", 212},   {u"Otilde", 213},  {u"Ouml", 214},
    {u"times", 215},   {u"Oslash", 216},  {u"Ugrave", 217},  {u"Uacute", 218},  {u"Ucirc", 219},
    {u"Uuml", 220},    {u"Yacute", 221},  {u"THORN", 222},   {u"szlig", 223},   {u"agrave", 224},
    {u"aacute", 225},  {u"acirc", 226},   {u"atilde", 227},  {u"auml", 228},    {u"aring", 229},
    {u"aelig", 230},   {u"ccedil", 231},  {u"egrave", 232},  {u"eacute", 233},  {u"ecirc", 234},
    {u"euml", 235},    {u"igrave", 236},  {u"iacute", 237},  {u"icirc", 238},   {u"iuml", 239},
    {u"eth", 240},     {u"ntilde", 241},  {u"ograve", 242},  {u"oacute", 243},  {u"ocirc", 244},
    {u"otilde", 245},  {u"ouml", 246},    {u"divide", 247},  {u"oslash", 248},  {u"ugrave", 249},
    {u"uacute", 250},  {u"ucirc", 251},   {u"uuml", 252},    {u"yacute", 253},  {u"thorn", 254},
    {u"yuml", 255},    {u"quot", 34},     {u"amp", 38},      {u"lt", 60},       {u"gt", 62},
    {u"OElig", 338},   {u"oelig", 339},   {u"Scaron", 352},  {u"scaron", 353},  {u"Yuml", 376},
    {u"circ", 710},    {u"tilde", 732},   {u"ensp", 8194},   {u"emsp", 8195},   {u"thinsp", 8201},
    {u"zwnj", 8204},   {u"zwj", 8205},    {u"lrm", 8206},    {u"rlm", 8207},    {u"ndash", 8211},
    {u"mdash", 8212},  {u"lsquo", 8216},  {u"rsquo", 8217},  {u"sbquo", 8218},  {u"ldquo", 8220},
    {u"rdquo", 8221},  {u"bdquo", 8222},  {u"dagger", 8224}, {u"Dagger", 8225}, {u"permil", 8240},
    {u"lsaquo", 8249}, {u"rsaquo", 8250}, {u"euro", 8364},   {u"apos", 39},
};

// Accepts ASCII digits only, so subtracting u'0' from an accepted character gives 0 to 9.
bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The value of a reference "&...;" without its "&" and ";": 0 when it stands for nothing.
std::uint16_t referenceValue(std::u16string_view name) {
    // Unsigned, so that a long run of digits wraps modulo 2^32, where signed overflow would be
    // undefined.
    std::uint32_t code = 0;
    if (name.size() >= 1 && name[0] == u'#') {
        std::u16string_view digits = name.substr(1);
        bool negative = false;
        if (!digits.empty() && (digits[0] == u'-' || digits[0] == u'+')) {
            negative = digits[0] == u'-';
            digits.remove_prefix(1);
        }
        // A sign needs a digit after it and hexadecimal is not read, so "#", "#-" and "#x41" all
        // give 0.
        if (digits.empty() || !isDigit(digits[0])) {
            return 0;
        }
        // Stops at the first character that is not a digit and ignores the rest: "#65abc" gives
        // 65.
        for (std::size_t i = 0; i < digits.size() && isDigit(digits[i]); ++i) {
            code = code * 10 + static_cast<std::uint32_t>(digits[i] - u'0');
        }
        // The negation wraps as well: "#-1" becomes 4294967295, whose low 16 bits are 65535.
        if (negative) {
            code = 0u - code;
        }
        // The result is one UTF-16 unit, so only the low 16 bits count: "#65601" gives 65601 -
        // 65536 = 65, the same as "#65". "#0" and "#65536" give 0, which decodeEntities treats
        // like an unknown name.
        return static_cast<std::uint16_t>(code & 0xFFFF);
    }
    // Names must match exactly, including case: "dagger" is 8224, "Dagger" is 8225 and "AMP"
    // matches no entry. No entry has code 0, so 0 is free to mean "not found".
    for (const NamedEntity& entity : kEntities) {
        if (name == entity.name) {
            return entity.code;
        }
    }
    return 0;
}

}  // namespace

// The span points at the constant table itself, so it stays valid for the whole run.
std::span<const NamedEntity> namedEntities() {
    return kEntities;
}

// Copies the plain text between references and replaces each reference in a single pass. Decoded
// characters are not looked at again: "&amp;lt;" becomes "&lt;" and not "<".
std::u16string decodeEntities(const std::u16string& text) {
    std::u16string out;
    // Enough for the whole result: "&;" keeps its length and every longer reference shrinks to one
    // unit or none.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t amp = text.find(u'&', pos);
        if (amp == std::u16string::npos) {
            break;
        }
        const std::size_t semicolon = text.find(u';', amp + 1);
        // Without a later semicolon no reference can be complete, so the loop ends and the final
        // append copies the rest from pos, with its "&".
        if (semicolon == std::u16string::npos) {
            break;
        }
        out.append(text, pos, amp - pos);
        // The empty reference is kept as written. A reference with value 0 matches neither branch
        // and disappears with its delimiters: "a&foo;b" becomes "ab".
        if (semicolon == amp + 1) {
            out += u"&;";
        } else if (const std::uint16_t value = referenceValue(
                       std::u16string_view(text).substr(amp + 1, semicolon - amp - 1))) {
            out += static_cast<char16_t>(value);
        }
        pos = semicolon + 1;
    }
    out.append(text, pos, std::u16string::npos);
    return out;
}

}  // namespace minixml
