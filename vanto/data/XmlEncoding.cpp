/*
 * Maps XML encoding names to the forms in which documents are written and read. For writing,
 * ofName picks a form, canWrite tells which characters it can hold, and encode turns the finished
 * UTF-8 text into bytes. For reading, xmlTextEncodingOfContent looks at the first bytes and the
 * declaration. Both directions compare upper-case names with the same Latin-1 and code page
 * tables, but treat unknown names differently: writing falls back to ASCII or raises an error,
 * reading falls back to UTF-8.
 */
#include "vanto/data/XmlEncoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>

#include "vanto/core/CharEncoding.h"
#include "vanto/core/CharEncodings.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/data/ByteOrderMark.h"
#include "vanto/data/XmlCharacters.h"

namespace vanto {
namespace {

// Entries must be in upper case, since names are raised to upper case before they are compared.
constexpr std::array<std::string_view, 11> kLatin1Names = {
    "ISO-8859-1", "ISO_8859-1", "ISO8859-1", "ISO_8859-1:1987", "LATIN1",     "LATIN-1",
    "L1",         "ISO-IR-100", "CP819",     "IBM819",          "CSISOLATIN1"};
constexpr std::array<std::string_view, 3> kCodePageNames = {"WINDOWS-1252", "CP1252",
                                                            "CSWINDOWS1252"};
// Single-byte encodings that are no superset of ASCII.
constexpr std::array<std::string_view, 8> kEBCDICNames = {
    "IBM037", "IBM-037", "CP037", "IBM500", "IBM-500", "CP500", "IBM1047", "CP1047"};

std::string upperASCII(std::string_view text) {
    std::string upper(text);
    // The unsigned parameter matters: toupper is not defined for the negative values that bytes
    // above 0x7F can have as char.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

template <std::size_t N>
bool isOneOf(const std::string& name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Matches whole families by parts of the name, so it may be asked only after the UTF names that
// can be written have been handled. "UTF-32" and "UTF-16BE" end up here.
bool refusesASCII(const std::string& name) {
    return name.starts_with("UTF") || name.find("UCS") != std::string::npos ||
           name.find("EBCDIC") != std::string::npos || isOneOf(name, kEBCDICNames);
}

// The value of the encoding attribute of the declaration the bytes begin with; "" without
// one.
std::string declaredEncoding(const std::uint8_t* bytes, std::size_t count) {
    // Only the first 1024 bytes are searched, so a long document without a declaration end is not
    // scanned through.
    const std::string_view text(reinterpret_cast<const char*>(bytes),
                                std::min<std::size_t>(count, 1024));
    if (!text.starts_with("<?xml")) {
        return {};
    }
    // Without "?>" the find gives npos, and substr then takes all the text in view.
    const std::string_view declaration = text.substr(0, text.find("?>"));
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) {
        return {};
    }
    // Moves past the 8 letters of "encoding".
    at += 8;
    auto skipSpaces = [&] {
        while (at < declaration.size() &&
               std::isspace(static_cast<unsigned char>(declaration[at]))) {
            ++at;
        }
    };
    skipSpaces();
    if (at >= declaration.size() || declaration[at] != '=') {
        return {};
    }
    ++at;
    skipSpaces();
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) {
        return {};
    }
    const char quote = declaration[at++];
    const std::size_t end = declaration.find(quote, at);
    // A value whose quote is not closed counts as no declaration.
    return end == std::string_view::npos ? std::string()
                                         : std::string(declaration.substr(at, end - at));
}

}  // namespace

CXmlTargetEncoding CXmlTargetEncoding::ofName(const String& name) {
    const std::string upper = upperASCII(name.toStdString());
    if (upper == "UTF-8") {
        return CXmlTargetEncoding(kUTF8, true);
    }
    if (upper == "UTF-16") {
        return CXmlTargetEncoding(kUTF16LE, true);
    }
    if (upper == "UTF-16LE") {
        return CXmlTargetEncoding(kUTF16LE, false);
    }
    // An empty name and "UTF8" give the same bytes as "UTF-8" but without the mark.
    if (upper.empty() || upper == "UTF8") {
        return CXmlTargetEncoding(kUTF8, false);
    }
    if (isOneOf(upper, kLatin1Names)) {
        return CXmlTargetEncoding(kLatin1, false);
    }
    if (isOneOf(upper, kCodePageNames)) {
        return CXmlTargetEncoding(kCodePage, false);
    }
    if (refusesASCII(upper)) {
        throw CError(lookupText(String(u"vanto.CXmlDocument.UnsupportedEncoding"),
                                String(u"XML documents cannot be written in the encoding "
                                       u"'%ENCODING%'."))
                         .replaceAll(String(u"%ENCODING%"), name));
    }
    // A name that is not known is taken for a superset of ASCII: with nothing above 0x7F written
    // raw, the bytes mean the same in it. "ISO-8859-2" is written this way.
    return CXmlTargetEncoding(kASCII, false);
}

bool CXmlTargetEncoding::canWrite(std::uint32_t codePoint) const {
    switch (m_form) {
        case kLatin1:
            return codePoint <= 0xFF;
        case kCodePage:
            // The code page has gaps and characters above 0xFF, so its table is asked instead of
            // comparing with a limit.
            return getCPCharEncoding()->getEncodedSize(static_cast<std::int32_t>(codePoint)) > 0;
        case kASCII:
            return codePoint <= 0x7F;
        default:
            return true;
    }
}

std::string CXmlTargetEncoding::encode(const std::string& utf8) const {
    std::string bytes;
    if (m_form == kUTF8) {
        if (m_mark) {
            bytes = "\xEF\xBB\xBF";
        }
        return bytes + utf8;
    }
    if (m_form == kUTF16LE) {
        if (m_mark) {
            bytes = "\xFF\xFE";
        }
        const String units = String::fromUTF8Bytes(utf8).toUTF16Bytes();
        bytes.append(static_cast<const char*>(units->getData()),
                     static_cast<std::size_t>(units->getByteLength()));
        return bytes;
    }
    // Each code point becomes one byte from here on, so the result is never longer than the UTF-8
    // text.
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::uint32_t codePoint = nextUTF8CodePoint(utf8, i);
        if (m_form == kCodePage) {
            ICharEncoding::Byte byte = 0;
            getCPCharEncoding()->encode(static_cast<std::int32_t>(codePoint), &byte, 1, 0);
            bytes += static_cast<char>(byte);
        } else {
            // Relies on canWrite having held for each character. The cast keeps the low 8 bits
            // only: U+0141 would turn into 0x41, "A".
            bytes += static_cast<char>(codePoint);
        }
    }
    return bytes;
}

std::int32_t xmlTextEncodingOfContent(const std::uint8_t* bytes, std::size_t count) {
    // "<?" in little-endian UTF-16 is 3C 00 3F 00. This must be tested first, because the search
    // for a declaration compares single bytes and would not find "<?xml" among the zeros.
    if (count >= 4 && bytes[0] == '<' && bytes[1] == 0 && bytes[2] == '?' && bytes[3] == 0) {
        return kTextUTF16LE;
    }
    const std::string name = upperASCII(declaredEncoding(bytes, count));
    if (isOneOf(name, kLatin1Names)) {
        return kTextLatin1;
    }
    if (isOneOf(name, kCodePageNames)) {
        return kTextCodePage;
    }
    // Reached without a declaration as well as with any name outside the two tables, "UTF-16"
    // included.
    return kTextUTF8;
}

std::uint32_t nextUTF8CodePoint(const std::string& text, std::size_t& index) {
    if (const std::optional<std::uint32_t> codePoint = decodeUTF8(text, index)) {
        return *codePoint;
    }
    // A malformed byte stands for itself, FF for U+00FF, and index moves by one, so a loop over
    // the text still ends. As with decodeUTF8, index must be inside the text.
    return static_cast<unsigned char>(text[index++]);
}

}  // namespace vanto
