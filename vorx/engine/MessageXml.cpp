/*
 * Builds a message's XML record by appending to one string. messageXml writes the root element and
 * the filled text, both drawn from the message catalogue, and then appendValue adds an element per
 * property in index order. Message text, value names and value contents all pass through
 * appendEscaped, which is what keeps the document well-formed and ASCII. getXmlFromMessageId wraps
 * the finished bytes for the caller.
 */
#include "vorx/engine/MessageXml.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "kelvad/engine/EngineString.h"
#include "vorx/engine/MessageCatalog.h"

namespace vorx::engine {

namespace {

bool isXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendEscaped(std::string& out, std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. A surrogate without its partner stays as it is, fails isXmlCharacter and
        // becomes "?".
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (!isXmlCharacter(c)) {
            out += '?';
            continue;
        }
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Tab and carriage return are written as references because an XML parser turns a
                // literal carriage return into a line feed and a literal tab in an attribute into
                // a space.
                if (c < 0x80 && c != '\r' && c != '\t') {
                    out += static_cast<char>(c);
                } else {
                    // The longest reference, the one for 10FFFF, takes ten characters and the
                    // terminator.
                    char reference[16];
                    std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(c));
                    out += reference;
                }
        }
    }
}

// Suits ASCII only, such as the number texts passed here: char is converted directly, so where it
// is signed a byte from 0x80 up would be sign-extended.
std::u16string widen(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

const char* elementName(int32_t id) {
    switch (messageClass(id)) {
        case MessageClass::error:
            return "error";
        case MessageClass::info:
            return "info";
        case MessageClass::debug:
            return "debug";
        case MessageClass::none:
            break;
    }
    return "message";
}

std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // gmtime_r fills this local struct, so concurrent calls share no buffer as they could with
    // gmtime.
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

void appendValue(std::string& out, IProperties* values, int32_t index) {
    const Ref<IString> name = Ref<IString>::adopt(values->GetNameAt(index));
    // The meaning of raw depends on the type: a number in the low 32 bits or an interface pointer.
    // Floats are not taken from it but read by name, so a float without a name leaves the element
    // empty.
    const uintptr_t raw = values->GetValueAt(index);
    std::string type;
    std::u16string text;
    switch (values->GetTypeAt(index)) {
        case kPropertyUInt32:
            type = "uint32";
            text = widen(std::to_string(static_cast<uint32_t>(raw)));
            break;
        case kPropertyInt32:
            type = "int32";
            // Narrowing to 32 bits first makes the upper half of a 64-bit word irrelevant:
            // 0xFFFFFFFF gives -1 however the rest is filled.
            text = widen(std::to_string(static_cast<int32_t>(static_cast<uint32_t>(raw))));
            break;
        case kPropertyFloat: {
            type = "float";
            float real = 0;
            if (name && values->GetFloat(name->GetText(), &real)) {
                char number[64];
                std::snprintf(number, sizeof number, "%g", static_cast<double>(real));
                text = widen(number);
            }
            break;
        }
        case kPropertyInterface: {
            // The pointer is only queried and not adopted, so the property's own reference is not
            // released here.
            const Ref<IString> string =
                query<IString>(reinterpret_cast<IInterface*>(raw), kIdString);
            type = string ? "string" : "object";
            if (string && string->GetWideText() != nullptr) {
                text = string->GetWideText();
            }
            break;
        }
        default:
            type = "none";
    }
    out += "<value name=\"";
    if (name && name->GetWideText() != nullptr) {
        appendEscaped(out, name->GetWideText());
    }
    out += "\" type=\"" + type + "\">";
    appendEscaped(out, text);
    out += "</value>";
}

}  // namespace

std::string messageXml(int32_t id, IProperties* values) {
    const char* element = elementName(id);
    std::string out = "<";
    out += element;
    out += " id=\"" + std::to_string(id) + "\" level=\"" + std::to_string(messageLevel(id)) +
           "\" time=\"" + utcNow() + "\"><text>";
    appendEscaped(out, messageText(id, values));
    out += "</text>";
    const int32_t count = values != nullptr ? values->GetCount() : 0;
    for (int32_t index = 0; index < count; ++index) {
        appendValue(out, values, index);
    }
    out += "</";
    out += element;
    out += ">";
    return out;
}

IInterface* getXmlFromMessageId(int32_t id, IProperties* values) {
    const std::string xml = messageXml(id, values);
    // The text is pure ASCII, so the choice of the ANSI code page cannot change a character.
    return new CString_Impl(xml.c_str(), kCodePageAnsi, static_cast<int32_t>(xml.size()));
}

}  // namespace vorx::engine
