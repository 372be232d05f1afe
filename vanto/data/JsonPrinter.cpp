#include "vanto/data/JsonPrinter.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#include "vanto/core/Cast.h"
#include "vanto/core/CharEncoding.h"
#include "vanto/data/VariantContainers.h"

namespace vanto {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789abcdef";

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Builds the JSON text of one tree into a UTF-16 buffer.
class JsonWriter {
public:
    explicit JsonWriter(bool indent) : m_indent(indent) {}

    // The value at the top: false (nothing written) for a null value or an object of no
    // variant kind.
    bool writeTop(const IVariant* value) { return writeKnown(value); }

    std::u16string& text() { return m_text; }

private:
    // A value inside a container: what has no JSON form is written as null.
    void writeElement(const IVariant* value) {
        if (!writeKnown(value)) {
            appendAscii("null");
        }
    }

    bool writeKnown(const IVariant* value) {
        if (!value) {
            return false;
        }
        // The classes themselves first, which settles nearly every value with one type test;
        // then the kinds in their order of precedence through the interface cast, which also
        // finds a kind in a derived class or an aggregated part of an object.
        const std::type_info& type = typeid(*value);
        if (type == typeid(CVariantMap)) {
            writeMap(static_cast<const CVariantMap&>(*value));
        } else if (type == typeid(CVariantArray)) {
            writeArray(static_cast<const CVariantArray&>(*value));
        } else if (type == typeid(CVariantString)) {
            writeString(static_cast<const CVariantString&>(*value).getText());
        } else if (type == typeid(CVariantInt64)) {
            writeNumber(static_cast<const CVariantInt64&>(*value).getValue());
        } else if (type == typeid(CVariantInt32)) {
            writeNumber(static_cast<const CVariantInt32&>(*value).getValue());
        } else if (type == typeid(CVariantUInt64)) {
            writeNumber(static_cast<const CVariantUInt64&>(*value).getValue());
        } else if (type == typeid(CVariantDouble)) {
            writeDouble(static_cast<const CVariantDouble&>(*value).getValue());
        } else if (type == typeid(CVariantBoolean)) {
            writeBoolean(static_cast<const CVariantBoolean&>(*value).getValue());
        } else if (type == typeid(CVariantNull)) {
            appendAscii("null");
        } else {
            return writeByInterface(value);
        }
        return true;
    }

    bool writeByInterface(const IVariant* value) {
        if (const auto* map = interfaceCast<CVariantMap>(value)) {
            writeMap(*map);
        } else if (const auto* array = interfaceCast<CVariantArray>(value)) {
            writeArray(*array);
        } else if (const auto* text = interfaceCast<CVariantString>(value)) {
            writeString(text->getValue());
        } else if (const auto* int32 = interfaceCast<CVariantInt32>(value)) {
            writeNumber(int32->getValue());
        } else if (const auto* int64 = interfaceCast<CVariantInt64>(value)) {
            writeNumber(int64->getValue());
        } else if (const auto* uint64 = interfaceCast<CVariantUInt64>(value)) {
            writeNumber(uint64->getValue());
        } else if (const auto* flag = interfaceCast<CVariantBoolean>(value)) {
            writeBoolean(flag->getValue());
        } else if (const auto* number = interfaceCast<CVariantDouble>(value)) {
            writeDouble(number->getValue());
        } else if (interfaceCast<CVariantNull>(value)) {
            appendAscii("null");
        } else {
            return false;
        }
        return true;
    }

    // "[" or "{", and with indentation a line feed and one more level.
    void open(char16_t bracket) {
        m_text += bracket;
        if (m_indent) {
            m_text += u'\n';
            ++m_depth;
        }
    }

    // Before every member or element: the separator from the second one on, and the
    // indentation.
    void beginItem(bool first) {
        if (!first) {
            m_text += u',';
            if (m_indent) {
                m_text += u'\n';
            }
        }
        if (m_indent) {
            m_text.append(static_cast<std::size_t>(m_depth), u'\t');
        }
    }

    // With indentation one level less, a line feed and the indentation; then the bracket. An
    // empty container therefore has an empty line inside.
    void close(char16_t bracket) {
        if (m_indent) {
            --m_depth;
            m_text += u'\n';
            m_text.append(static_cast<std::size_t>(m_depth), u'\t');
        }
        m_text += bracket;
    }

    void writeArray(const CVariantArray& array) {
        open(u'[');
        const std::int32_t count = array.getCount();
        for (std::int32_t i = 0; i < count; ++i) {
            beginItem(i == 0);
            writeElement(array.at(i));
        }
        close(u']');
    }

    void writeMap(const CVariantMap& map) {
        open(u'{');
        bool first = true;
        map.forEach([&](const String& key, const IVariant* value) {
            beginItem(first);
            first = false;
            writeString(key);
            m_text += u':';
            if (m_indent) {
                m_text += u' ';
            }
            writeElement(value);
        });
        close(u'}');
    }

    void writeString(const String& text) {
        m_text += u'"';
        if (text->hasEncoding(kTagUTF16)) {
            escape(text);
        } else {
            escape(text.asUTF16());
        }
        m_text += u'"';
    }

    void escape(const String& utf16) {
        const auto* units = static_cast<const char16_t*>(utf16->getData());
        const auto count = static_cast<std::size_t>(utf16->getByteLength()) / 2;
        if (!units) {
            return;
        }
        std::size_t runStart = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char16_t unit = units[i];
            if (unit >= 0x20 && unit != u'"' && unit != u'\\' && (unit < 0xD800 || unit > 0xDFFF)) {
                continue;
            }
            if (isHighSurrogate(unit) && i + 1 < count && isLowSurrogate(units[i + 1])) {
                ++i;  // a complete pair is written as it is
                continue;
            }
            m_text.append(units + runStart, i - runStart);
            runStart = i + 1;
            switch (unit) {
                case u'\\':
                    appendAscii("\\\\");
                    break;
                case u'"':
                    appendAscii("\\\"");
                    break;
                case 0x08:
                    appendAscii("\\b");
                    break;
                case 0x0C:
                    appendAscii("\\f");
                    break;
                case u'\n':
                    appendAscii("\\n");
                    break;
                case u'\r':
                    appendAscii("\\r");
                    break;
                case u'\t':
                    appendAscii("\\t");
                    break;
                default:
                    // Other control characters and unpaired surrogates, which no encoding of
                    // the text could carry as they are.
                    appendAscii("\\u");
                    m_text += kHexDigits[(unit >> 12) & 0xF];
                    m_text += kHexDigits[(unit >> 8) & 0xF];
                    m_text += kHexDigits[(unit >> 4) & 0xF];
                    m_text += kHexDigits[unit & 0xF];
                    break;
            }
        }
        m_text.append(units + runStart, count - runStart);
    }

    template <class T>
    void writeNumber(T value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        appendAscii(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }

    void writeDouble(double value) {
        if (!std::isfinite(value)) {
            appendAscii("null");
            return;
        }
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        const std::string_view text(digits, static_cast<std::size_t>(end - digits));
        appendAscii(text);
        if (text.find_first_of(".e") == std::string_view::npos) {
            appendAscii(".0");
        }
    }

    void writeBoolean(bool value) { appendAscii(value ? "true" : "false"); }

    void appendAscii(std::string_view text) {
        const std::size_t at = m_text.size();
        m_text.resize(at + text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            m_text[at + i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
        }
    }

    bool m_indent;
    std::int32_t m_depth = 0;
    std::u16string m_text;
};

}  // namespace

CJsonPrinter::CJsonPrinter(bool indent) : m_indent(indent) {}

String CJsonPrinter::print(const P<IVariant>& value) {
    JsonWriter writer(m_indent);
    if (!writer.writeTop(value.get())) {
        return String(null);
    }
    const std::u16string& text = writer.text();
    return String(text.data(), static_cast<std::int32_t>(text.size()));
}

String jsonValueToString(const P<IVariant>& value, bool indent) {
    return CJsonPrinter(indent).print(value);
}

}  // namespace vanto
