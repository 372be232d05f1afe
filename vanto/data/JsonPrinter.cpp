#include "vanto/data/JsonPrinter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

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

// Collects UTF-16 units in blocks of a fixed size, so that a long text is never moved while
// it grows, and joins them once at the end.
class UnitSink {
public:
    UnitSink& operator+=(char16_t unit) {
        if (m_next == m_end) {
            nextBlock();
        }
        *m_next++ = unit;
        return *this;
    }

    void append(const char16_t* units, std::size_t count) {
        while (count > 0) {
            if (m_next == m_end) {
                nextBlock();
            }
            const std::size_t n = std::min(count, static_cast<std::size_t>(m_end - m_next));
            std::memcpy(m_next, units, n * sizeof(char16_t));
            m_next += n;
            units += n;
            count -= n;
        }
    }

    void append(std::size_t count, char16_t unit) {
        for (; count > 0; --count) {
            *this += unit;
        }
    }

    // The collected units as one text. There must be no zero unit among them.
    String take() {
        std::size_t total = 0;
        for (const auto& block : m_blocks) {
            total += block.get() == m_blocks.back().get()
                         ? static_cast<std::size_t>(m_next - block.get())
                         : kBlockUnits;
        }
        auto text = std::make_unique_for_overwrite<char16_t[]>(total + 1);
        char16_t* at = text.get();
        for (const auto& block : m_blocks) {
            const std::size_t n = block.get() == m_blocks.back().get()
                                      ? static_cast<std::size_t>(m_next - block.get())
                                      : kBlockUnits;
            std::memcpy(at, block.get(), n * sizeof(char16_t));
            at += n;
        }
        *at = 0;
        m_blocks.clear();
        m_next = m_end = nullptr;
        return String::adoptUTF16(text.release());
    }

private:
    static constexpr std::size_t kBlockUnits = 16 * 1024;

    void nextBlock() {
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(kBlockUnits));
        m_next = m_blocks.back().get();
        m_end = m_next + kBlockUnits;
    }

    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    char16_t* m_next = nullptr;
    char16_t* m_end = nullptr;
};

// Builds the JSON text of one tree.
class JsonWriter {
public:
    explicit JsonWriter(bool indent) : m_indent(indent) {}

    // The value at the top: false (nothing written) for a null value or an object of no
    // variant kind.
    bool writeTop(const IVariant* value) { return writeKnown(value); }

    // The text written; the writer is empty afterwards.
    String takeText() { return m_text.take(); }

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
        // The type objects of one program are unique, so comparing their addresses suffices
        // (type_info's == may compare names).
        const std::type_info* const type = &typeid(*value);
        if (type == &typeid(CVariantMap)) {
            writeMap(static_cast<const CVariantMap&>(*value));
        } else if (type == &typeid(CVariantArray)) {
            writeArray(static_cast<const CVariantArray&>(*value));
        } else if (type == &typeid(CVariantString)) {
            writeString(static_cast<const CVariantString&>(*value).getText());
        } else if (type == &typeid(CVariantInt64)) {
            writeNumber(static_cast<const CVariantInt64&>(*value).getValue());
        } else if (type == &typeid(CVariantInt32)) {
            writeNumber(static_cast<const CVariantInt32&>(*value).getValue());
        } else if (type == &typeid(CVariantUInt64)) {
            writeNumber(static_cast<const CVariantUInt64&>(*value).getValue());
        } else if (type == &typeid(CVariantDouble)) {
            writeDouble(static_cast<const CVariantDouble&>(*value).getValue());
        } else if (type == &typeid(CVariantBoolean)) {
            writeBoolean(static_cast<const CVariantBoolean&>(*value).getValue());
        } else if (type == &typeid(CVariantNull)) {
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

    // Texts in UTF-16, UTF-8 and Latin-1 are escaped from their own units; others are
    // converted first.
    void writeString(const String& text) {
        m_text += u'"';
        const std::uint32_t tag = text->getEncodingTag();
        if (tag == kTagUTF16) {
            escapeUTF16(text);
        } else if (tag == kTagUTF8) {
            escapeUTF8(text);
        } else if (tag == kTagLatin1) {
            escapeLatin1(text);
        } else {
            escapeUTF16(text.asUTF16());
        }
        m_text += u'"';
    }

    static bool needsEscape(std::uint32_t c) { return c < 0x20 || c == u'"' || c == u'\\'; }

    // The escape of a character that cannot stand as it is: the short forms, or \uXXXX for
    // the other control characters and for unpaired surrogates, which no encoding of the text
    // could carry.
    void writeEscape(char16_t unit) {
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
                appendAscii("\\u");
                m_text += kHexDigits[(unit >> 12) & 0xF];
                m_text += kHexDigits[(unit >> 8) & 0xF];
                m_text += kHexDigits[(unit >> 4) & 0xF];
                m_text += kHexDigits[unit & 0xF];
                break;
        }
    }

    void escapeUTF16(const String& utf16) {
        const auto* units = static_cast<const char16_t*>(utf16->getData());
        const auto count = static_cast<std::size_t>(utf16->getByteLength()) / 2;
        if (!units) {
            return;
        }
        std::size_t runStart = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char16_t unit = units[i];
            if (!needsEscape(unit) && (unit < 0xD800 || unit > 0xDFFF)) {
                continue;
            }
            if (isHighSurrogate(unit) && i + 1 < count && isLowSurrogate(units[i + 1])) {
                ++i;  // a complete pair is written as it is
                continue;
            }
            m_text.append(units + runStart, i - runStart);
            runStart = i + 1;
            writeEscape(unit);
        }
        m_text.append(units + runStart, count - runStart);
    }

    // Malformed sequences are skipped, as decoding the text would skip them.
    void escapeUTF8(const String& utf8) {
        const auto* bytes = static_cast<const unsigned char*>(utf8->getData());
        const std::int32_t length = utf8->getByteLength();
        std::int32_t at = 0;
        while (at < length) {
            std::int32_t c = bytes[at];
            if (c < 0x80) {
                ++at;
            } else {
                at = utf8DecodeNext(c, bytes, length, at);
                if (at < 0) {
                    break;
                }
            }
            putCodePoint(static_cast<std::uint32_t>(c));
        }
    }

    void escapeLatin1(const String& latin1) {
        const auto* bytes = static_cast<const unsigned char*>(latin1->getData());
        const std::int32_t length = latin1->getByteLength();
        for (std::int32_t at = 0; at < length; ++at) {
            putCodePoint(bytes[at]);
        }
    }

    void putCodePoint(std::uint32_t c) {
        if (c >= 0x10000) {
            c -= 0x10000;
            m_text += static_cast<char16_t>(0xD800 + (c >> 10));
            m_text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else if (needsEscape(c) || (c >= 0xD800 && c <= 0xDFFF)) {
            writeEscape(static_cast<char16_t>(c));
        } else {
            m_text += static_cast<char16_t>(c);
        }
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
        for (const char c : text) {
            m_text += static_cast<char16_t>(static_cast<unsigned char>(c));
        }
    }

    bool m_indent;
    std::int32_t m_depth = 0;
    UnitSink m_text;
};

}  // namespace

CJsonPrinter::CJsonPrinter(bool indent) : m_indent(indent) {}

String CJsonPrinter::print(const P<IVariant>& value) {
    JsonWriter writer(m_indent);
    if (!writer.writeTop(value.get())) {
        return String(null);
    }
    // Every character below U+0020 is escaped: the text holds no zero unit.
    return writer.takeText();
}

String jsonValueToString(const P<IVariant>& value, bool indent) {
    return CJsonPrinter(indent).print(value);
}

}  // namespace vanto
