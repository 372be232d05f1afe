#pragma once

// One logical text in every form the text operations accept: stored in each storage encoding
// that can hold it (and as a slice, whose bytes are not terminated), and as each argument
// kind (Latin-1 const char*, UTF-16 const char16_t*, string objects), also inside lists and
// character sets. Tests run every case over all forms and expect the same answer.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "vanto/core/CString.h"
#include "vanto/core/CharCursor.h"
#include "vanto/core/Ptr.h"

namespace vanto {

inline void PrintTo(const StringPosition& pos, std::ostream* out) {
    *out << "{" << pos.charIndex << ", " << pos.byteOffset << "}";
}

}  // namespace vanto

namespace vanto::testing {

// A text for messages, in UTF-8.
inline std::string describe(std::u32string_view text) {
    std::string out = "\"";
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out + "\"";
}

struct TextForm {
    std::string name;
    P<IString> text;
};

inline std::u32string codePointsOf(const IString& text) {
    std::u32string out;
    CharCursor cursor = CharCursor::over(text);
    while (cursor.read()) {
        out.push_back(static_cast<char32_t>(cursor.current()));
    }
    return out;
}

inline P<IString> utf32Of(std::u32string_view text) {
    return newObject<CUTF32String>(reinterpret_cast<const std::uint32_t*>(text.data()),
                                   static_cast<std::int32_t>(text.size()), StorageMode::copy);
}

// The text as a string object of every storage class that holds it unchanged.
inline std::vector<TextForm> storageForms(std::u32string_view text) {
    const P<IString> utf32 = utf32Of(text);
    std::vector<TextForm> forms;
    const auto add = [&](const char* name, P<IString> form) {
        if (codePointsOf(*form) == text) {
            forms.push_back({name, std::move(form)});
        }
    };
    add("UTF-32", utf32);
    add("UTF-8", newObject<CUTF8String>(*utf32));
    add("UTF-16", newObject<CWCharString>(*utf32));
    add("Latin-1", newObject<CLatin1String>(*utf32));
    add("code page", newObject<CCPString>(*utf32));
    // The text framed by other characters, then sliced out: not terminated, not at offset 0.
    std::u32string framed = U"\u00ab";
    framed += text;
    framed += U"\u00bb";
    const P<IString> outer = newObject<CUTF8String>(*utf32Of(framed));
    const auto length = static_cast<std::int32_t>(text.size());
    add("UTF-8 slice",
        newObject<CStringSlice>(*outer, outer->positionAt(1), outer->positionAt(length + 1)));
    return forms;
}

inline std::optional<std::string> latin1Of(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c == 0 || c > 0xFF) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(c));
    }
    return out;
}

inline std::u16string utf16Of(std::u32string_view text) {
    std::u16string out;
    for (const char32_t c : text) {
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// A text argument in every kind: f(kindName, argument).
class TextArgs {
public:
    explicit TextArgs(std::u32string_view text)
        : m_latin1(latin1Of(text)), m_utf16(utf16Of(text)), m_objects(storageForms(text)) {}

    template <class F>
    void each(F&& f) const {
        if (m_latin1) {
            f(std::string("const char*"), m_latin1->c_str());
        }
        f(std::string("const char16_t*"), m_utf16.c_str());
        for (const TextForm& form : m_objects) {
            f("IString " + form.name, static_cast<const IString&>(*form.text));
        }
    }

private:
    std::optional<std::string> m_latin1;
    std::u16string m_utf16;
    std::vector<TextForm> m_objects;
};

// A list of texts in every kind (null-terminated item arrays, count left to be computed).
class TextListArgs {
public:
    explicit TextListArgs(const std::vector<std::u32string>& texts) {
        bool latin1 = true;
        for (const std::u32string& text : texts) {
            const auto narrow = latin1Of(text);
            latin1 = latin1 && (narrow.has_value() || text.empty());
            m_latin1.push_back(narrow.value_or(""));
            m_utf16.push_back(utf16Of(text));
            m_objects.push_back(storageForms(text));
        }
        m_hasLatin1 = latin1;
    }

    template <class F>
    void each(F&& f) const {
        if (m_hasLatin1) {
            std::vector<const char*> items;
            for (const std::string& text : m_latin1) {
                items.push_back(text.c_str());
            }
            items.push_back(nullptr);
            f(std::string("const char* list"), TTextList<const char*>{items.data()});
        }
        std::vector<const char16_t*> items16;
        for (const std::u16string& text : m_utf16) {
            items16.push_back(text.c_str());
        }
        items16.push_back(nullptr);
        f(std::string("const char16_t* list"), TTextList<const char16_t*>{items16.data()});
        // One list per storage class that holds every text of the list.
        if (m_objects.empty()) {
            std::vector<IString*> none{nullptr};
            f(std::string("IString* list"), TTextList<IString*>{none.data()});
            return;
        }
        for (const TextForm& form : m_objects.front()) {
            std::vector<IString*> objects;
            for (const std::vector<TextForm>& forms : m_objects) {
                for (const TextForm& candidate : forms) {
                    if (candidate.name == form.name) {
                        objects.push_back(candidate.text.get());
                    }
                }
            }
            if (objects.size() == m_objects.size()) {
                objects.push_back(nullptr);
                f("IString* list of " + form.name, TTextList<IString*>{objects.data()});
            }
        }
    }

private:
    bool m_hasLatin1 = true;
    std::vector<std::string> m_latin1;
    std::vector<std::u16string> m_utf16;
    std::vector<std::vector<TextForm>> m_objects;
};

// A set of characters in every kind (zero-terminated, count left to be computed).
class CharSetArgs {
public:
    explicit CharSetArgs(std::u32string_view chars)
        : m_latin1(latin1Of(chars)), m_utf16(utf16Of(chars)), m_utf32(chars) {}

    template <class F>
    void each(F&& f) const {
        if (m_latin1) {
            f(std::string("char set"), TCharList<char>{m_latin1->c_str()});
        }
        f(std::string("char16_t set"), TCharList<char16_t>{m_utf16.c_str()});
        f(std::string("code point set"),
          TCharList<std::uint32_t>{reinterpret_cast<const std::uint32_t*>(m_utf32.c_str())});
    }

private:
    std::optional<std::string> m_latin1;
    std::u16string m_utf16;
    std::u32string m_utf32;
};

// The expected position: the end marker for -1, else the character index with the byte
// offset that the string itself gives for it.
inline StringPosition expectedPosition(const IString& text, std::int32_t charIndex) {
    return charIndex < 0 ? StringPosition::end() : text.positionAt(charIndex);
}

}  // namespace vanto::testing
