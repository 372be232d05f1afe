/*
 * Finds, appends and converts nodes and attributes of wx XML trees. Typed setters turn their value
 * into text and end in setXmlAttribute, which alone changes the attribute list. The read functions
 * for numbers look at the attribute's text in place and first try a locale-free parser for plain
 * digits; a text it declines goes to a general parser, which decides about odd forms, overflow and
 * errors. The two roads must agree on every text the quick one accepts, or a value would depend on
 * how it was spelt.
 */
#include "wxutil/XmlAttributes.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "vanto/core/BoxedValues.h"
#include "vanto/core/Exception.h"
#include "wxutil/ValueFormatting.h"
#include "wxutil/WxText.h"

namespace wxutil {
namespace {

// The value of the node's attribute of exactly that name, without a copy; null when it has
// none.
const wxString* xmlAttributeValueOf(const wxXmlNode* node, const wxString& name) {
    for (const wxXmlAttribute* attribute = node->GetAttributes(); attribute != nullptr;
         attribute = attribute->GetNext()) {
        if (attribute->GetName() == name) {
            // The pointer leads into the tree, so it holds only until that attribute is changed or
            // deleted.
            return &attribute->GetValue();
        }
    }
    return nullptr;
}

// The ASCII digits as a wx string, without a conversion.
wxString xmlAsciiValue(const char* text, std::size_t length) {
    // The length must not exceed 64; the callers' own buffers hold 24 and 64 characters, which
    // keeps it so.
    wchar_t wide[64];
    for (std::size_t i = 0; i < length; ++i) {
        wide[i] = wchar_t(text[i]);
    }
    return wxString(wide, length);
}

bool isXmlDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// A text of the plain form the files store ([+-]digits[.digits][(e|E|d|D)[+-]digits], at
// least one digit before the exponent) as the framework's parser reads it; nothing for any
// other text, which takes the general road.
std::optional<double> parsePlainXmlDouble(const wxString& text) {
    const std::size_t length = text.length();
    constexpr std::size_t kLongest = 60;
    if (length == 0 || length > kLongest) {
        return std::nullopt;
    }
    const wchar_t* c = text.wx_str();
    // Each character read yields at most one written, and a bare exponent adds one "0", so 60
    // characters need at most 61 places.
    char plain[kLongest + 2];
    std::size_t out = 0;
    std::size_t i = 0;
    // from_chars takes no leading "+", so the plus is dropped and only the minus copied.
    if (c[i] == L'-' || c[i] == L'+') {
        if (c[i] == L'-') {
            plain[out++] = '-';
        }
        ++i;
    }
    // Counts digits on both sides of the point, so ".5" and "5." pass while "." or "-" is
    // declined.
    std::size_t mantissa = 0;
    for (; i < length && isXmlDigit(c[i]); ++i, ++mantissa) {
        plain[out++] = char(c[i]);
    }
    if (i < length && c[i] == L'.') {
        plain[out++] = '.';
        for (++i; i < length && isXmlDigit(c[i]); ++i, ++mantissa) {
            plain[out++] = char(c[i]);
        }
    }
    if (mantissa == 0) {
        return std::nullopt;
    }
    if (i < length && (c[i] == L'e' || c[i] == L'E' || c[i] == L'd' || c[i] == L'D')) {
        // from_chars does not know "d", so every exponent letter becomes "e": "-1.5D3" is
        // rewritten to "-1.5e3" and gives -1500.
        plain[out++] = 'e';
        ++i;
        if (i < length && (c[i] == L'-' || c[i] == L'+')) {
            plain[out++] = char(c[i]);
            ++i;
        }
        std::size_t exponent = 0;
        for (; i < length && isXmlDigit(c[i]); ++i, ++exponent) {
            plain[out++] = char(c[i]);
        }
        // A bare exponent counts as zero: "2e" becomes "2e0" and gives 2, where from_chars would
        // stop before the "e".
        if (exponent == 0) {
            plain[out++] = '0';
        }
    }
    if (i != length) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, code] = std::from_chars(plain, plain + out, value);
    if (code != std::errc() || end != plain + out) {
        // Out of range: the general road gives what the C library gives.
        return std::nullopt;
    }
    return value;
}

// A text of up to that many decimal digits (at most 19) after an optional sign ("+" only where
// allowed), as a magnitude and its sign; nothing for any other.
std::optional<std::pair<std::uint64_t, bool>> parsePlainXmlDigits(const wxString& text,
                                                                  std::size_t mostDigits,
                                                                  bool plusAllowed) {
    const std::size_t length = text.length();
    const wchar_t* c = text.wx_str();
    const bool hasSign = length > 0 && (c[0] == L'-' || (plusAllowed && c[0] == L'+'));
    const std::size_t first = hasSign ? 1 : 0;
    // Declines an empty text or a lone sign, so c[0] exists below. With 19 digits the magnitude
    // stays under 10^19, which an unsigned 64-bit number holds without overflow.
    if (length == first || length - first > mostDigits) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    for (std::size_t k = first; k < length; ++k) {
        if (!isXmlDigit(c[k])) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + std::uint64_t(c[k] - L'0');
    }
    return std::pair{magnitude, c[0] == L'-'};
}

std::optional<int> parsePlainXmlInt(const wxString& text) {
    // Nine digits reach 999,999,999 at most and fit a 32-bit int, negated or not; longer texts go
    // to the caller's strtol road, which checks the range.
    const auto digits = parsePlainXmlDigits(text, 9, true);
    if (!digits) {
        return std::nullopt;
    }
    const int magnitude = int(digits->first);
    return digits->second ? -magnitude : magnitude;
}

// Within the range, the framework's integer parser answers the same; beyond it, it says why.
std::optional<std::int64_t> parsePlainXmlInt64(const wxString& text) {
    const auto digits = parsePlainXmlDigits(text, 19, false);
    constexpr auto kLargest = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    // Nineteen digits can exceed the signed range, hence this check. The smallest value,
    // -9223372036854775808, has a magnitude one above kLargest and so also takes the general
    // parser, as does a text with "+".
    if (!digits || digits->first > kLargest) {
        return std::nullopt;
    }
    const auto magnitude = std::int64_t(digits->first);
    return digits->second ? -magnitude : magnitude;
}

}  // namespace

wxXmlNode* findXmlChildElement(const wxXmlNode* node, const wxString& name) {
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name) {
            return child;
        }
    }
    return nullptr;
}

wxXmlNode* findXmlChildNoCase(const wxXmlNode* node, const wxString& name) {
    if (node == nullptr) {
        return nullptr;
    }
    // Case is compared character by character, so names of other lengths never match.
    const std::size_t length = name.length();
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetName().length() == length && child->GetName().IsSameAs(name, false)) {
            return child;
        }
    }
    return nullptr;
}

void collectXmlChildElements(const wxXmlNode* node, const wxString& name,
                             std::vector<wxXmlNode*>& out) {
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && (name.empty() || child->GetName() == name)) {
            out.push_back(child);
        }
    }
}

wxXmlNode* appendXmlChild(wxXmlNode* parent, wxXmlNode* child) {
    wxXmlNode* last = parent->GetChildren();
    if (last == nullptr) {
        parent->AddChild(child);
        return child;
    }
    // Walks all siblings, so appending n children this way costs time growing with n squared;
    // CXmlChildAppender keeps the last child for such loops.
    while (last->GetNext() != nullptr) {
        last = last->GetNext();
    }
    parent->InsertChildAfter(child, last);
    return child;
}

wxXmlNode* appendXmlChild(wxXmlNode* parent, const wxString& name) {
    return appendXmlChild(parent, new wxXmlNode(wxXML_ELEMENT_NODE, name));
}

wxXmlNode* appendXmlTextChild(wxXmlNode* parent, const wxString& name, const wxString& text) {
    wxXmlNode* element = appendXmlChild(parent, name);
    element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), text));
    return element;
}

wxXmlNode* appendXmlCDataChild(wxXmlNode* parent, const wxString& name) {
    return appendXmlChild(parent, new wxXmlNode(wxXML_CDATA_SECTION_NODE, name));
}

wxString getXmlAttribute(const wxXmlNode* node, const wxString& name, const wxString& defaultText) {
    return node->GetAttribute(name, defaultText);
}

bool getXmlBoolAttribute(const wxXmlNode* node, const wxString& name, bool defaultValue) {
    // The default takes the road of a stored text, so a missing attribute yields it, while a
    // stored text other than "true" yields false whatever the default.
    return getXmlAttribute(node, name, defaultValue ? "true" : "false").IsSameAs("true", false);
}

int getXmlIntAttribute(const wxXmlNode* node, const wxString& name, int defaultValue) {
    const wxString text = getXmlAttribute(node, name, wxString::Format("%d", defaultValue));
    return std::atoi(text.mb_str());
}

double getXmlDoubleAttribute(const wxXmlNode* node, const wxString& name, double defaultValue) {
    wxString text;
    // Only a missing attribute gives the default; a present but empty text goes to the parser.
    if (!node->GetAttribute(name, &text)) {
        return defaultValue;
    }
    return vanto::CDouble::parse(fromWxString(text));
}

void setXmlAttribute(wxXmlNode* node, const wxString& name, const wxString& value) {
    // One pass: the first attribute of the name leaves the list, the new one goes last.
    wxXmlAttribute* previous = nullptr;
    wxXmlAttribute* attribute = node->GetAttributes();
    bool removed = false;
    while (attribute != nullptr) {
        // Read before the delete below, which would leave no node to step on from.
        wxXmlAttribute* const next = attribute->GetNext();
        if (!removed && attribute->GetName() == name) {
            if (previous == nullptr) {
                // SetAttributes only replaces the head of the list, so the unlinked node is
                // deleted by hand.
                node->SetAttributes(next);
            } else {
                previous->SetNext(next);
            }
            delete attribute;
            removed = true;
        } else {
            // Not moved on when a node is removed, so after the loop it is the last remaining
            // attribute, or null for an empty list. Setting b in a, b, c therefore leaves a, c, b.
            previous = attribute;
        }
        attribute = next;
    }
    if (value.empty()) {
        return;
    }
    auto* added = new wxXmlAttribute(name, value);
    if (previous == nullptr) {
        node->SetAttributes(added);
    } else {
        previous->SetNext(added);
    }
}

void setXmlStringAttribute(wxXmlNode* node, const wxString& name, const wxString& value) {
    setXmlAttribute(node, name, value);
}

void setXmlBoolAttribute(wxXmlNode* node, const wxString& name, bool value) {
    setXmlAttribute(node, name, value ? "true" : "false");
}

void setXmlIntAttribute(wxXmlNode* node, const wxString& name, int value) {
    setXmlInt64Attribute(node, name, value);
}

void setXmlInt64Attribute(wxXmlNode* node, const wxString& name, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters; to_chars adds no terminator,
    // so the length comes from its end pointer.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    setXmlAttribute(node, name, xmlAsciiValue(digits, std::size_t(end - digits)));
}

void setXmlDoubleAttribute(wxXmlNode* node, const wxString& name, double value) {
    setXmlAttribute(node, name, formatXmlDouble(value));
}

bool readXmlStringAttribute(const wxXmlNode* node, const wxString& name, wxString& value) {
    return node->GetAttribute(name, &value);
}

bool readXmlBoolAttribute(const wxXmlNode* node, const wxString& name, bool& value) {
    const wxString* text = xmlAttributeValueOf(node, name);
    if (text == nullptr) {
        return false;
    }
    value = text->length() == 4 && text->IsSameAs(wxS("true"), false);
    return value;
}

bool readXmlIntAttribute(const wxXmlNode* node, const wxString& name, int& value) {
    const wxString* text = xmlAttributeValueOf(node, name);
    if (text == nullptr) {
        return false;
    }
    if (const std::optional<int> plain = parsePlainXmlInt(*text)) {
        value = *plain;
        return true;
    }
    const wxScopedCharBuffer characters = text->utf8_str();
    const char* begin = characters.data();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an earlier error would otherwise make
    // a good number fail.
    errno = 0;
    const long parsed = std::strtol(begin, &end, 10);
    value = static_cast<int>(parsed);
    // The comparison after the cast catches numbers that fit long but not int where long is wider.
    // "12px" stores 12 and answers false because end stops at "p".
    return errno == 0 && end != begin && *end == '\0' && parsed == static_cast<long>(value);
}

bool readXmlInt64Attribute(const wxXmlNode* node, const wxString& name, std::int64_t& value) {
    const wxString* text = xmlAttributeValueOf(node, name);
    if (text == nullptr) {
        return false;
    }
    if (const std::optional<std::int64_t> plain = parsePlainXmlInt64(*text)) {
        value = *plain;
        return true;
    }
    // Raises for a text that is no number, so a false answer from this function means a missing
    // attribute.
    value = vanto::String::parseInt64(fromWxString(*text), 10);
    return true;
}

bool readXmlDoubleAttribute(const wxXmlNode* node, const wxString& name, double& value) {
    const wxString* text = xmlAttributeValueOf(node, name);
    // An empty text counts as missing and leaves value alone, whereas an unreadable one sets it to
    // 0.
    if (text == nullptr || text->empty()) {
        return false;
    }
    return parseLocaleDouble(*text, value);
}

wxString formatXmlDouble(double value) {
    // to_chars with a precision prints as C's printf("%.6g") does in the C locale.
    char digits[64];
    // Six significant digits: 0.1 gives "0.1" and 1234567 gives "1.23457e+06", so a value needing
    // more digits does not come back exactly.
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
    if (result.ec != std::errc()) {
        return wxString();
    }
    return xmlAsciiValue(digits, std::size_t(result.ptr - digits));
}

bool parseLocaleDouble(const wxString& text, double& value, double lowerBound, double upperBound) {
    double parsed = 0.0;
    // The plain form has neither "," nor any locale's decimal separator but ".", so the
    // rewriting below would leave it as it is.
    if (const std::optional<double> plain = parsePlainXmlDouble(text)) {
        parsed = *plain;
    } else {
        // Both separators become a point, so "1,5" reads as 1.5 in every locale.
        wxString normalised = text;
        const wxString point = localeDecimalPoint();
        if (point != wxS(".")) {
            normalised.Replace(point, wxS("."));
        }
        normalised.Replace(wxS(","), wxS("."));
        try {
            parsed = vanto::CDouble::parse(fromWxString(normalised));
        } catch (const vanto::CParseError&) {
            value = 0.0;
            return false;
        }
    }
    // A bound takes part only above -1: a lower bound of 0 raises -3 to 0, a lower bound of -5
    // does nothing. The upper bound comes last and wins if the two cross.
    if (lowerBound > -1 && parsed < lowerBound) {
        parsed = lowerBound;
    }
    if (upperBound > -1 && parsed > upperBound) {
        parsed = upperBound;
    }
    value = parsed;
    return true;
}

}  // namespace wxutil
