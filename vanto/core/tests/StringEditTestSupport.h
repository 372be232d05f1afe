#pragma once

// Test helpers for the cutting and editing operations of strings: one text in every storage
// encoding, the argument kinds of the operations, and the text of a result read back as code
// points (so that the checks do not depend on the comparison operations).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vanto/core/CString.h"
#include "vanto/core/CharCursor.h"
#include "vanto/core/CharEncoding.h"
#include "vanto/core/Ptr.h"

namespace vanto::edittest {

enum class Storage { UTF8, UTF16, UTF16Bytes, UTF32, Latin1, CodePage };

inline constexpr Storage kStorages[] = {Storage::UTF8,  Storage::UTF16,  Storage::UTF16Bytes,
                                        Storage::UTF32, Storage::Latin1, Storage::CodePage};

inline const char* nameOf(Storage s) {
    switch (s) {
        case Storage::UTF8:
            return "UTF-8";
        case Storage::UTF16:
            return "UTF-16";
        case Storage::UTF16Bytes:
            return "UTF-16 bytes";
        case Storage::UTF32:
            return "UTF-32";
        case Storage::Latin1:
            return "Latin-1";
        case Storage::CodePage:
            return "code page";
    }
    return "?";
}

inline std::uint32_t tagOf(Storage s) {
    switch (s) {
        case Storage::UTF8:
            return kTagUTF8;
        case Storage::UTF16:
        case Storage::UTF16Bytes:
            return kTagUTF16;
        case Storage::UTF32:
            return kTagUTF32;
        case Storage::Latin1:
            return kTagLatin1;
        case Storage::CodePage:
            break;
    }
    return kTagCodePage;
}

// The code points of a UTF-8 literal (the tests write well-formed literals only).
inline std::u32string decodeUTF8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t c = n == 1 ? lead : lead & (0x7F >> n);
        for (int k = 1; k < n; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(c);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// UTF-8 of code points; surrogate values are written as three bytes like other characters.
inline std::string encodeUTF8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The code points of a string as its encoding decodes them.
inline std::u32string codePointsOf(const IString& s) {
    std::u32string out;
    CharCursor cursor = CharCursor::over(s);
    while (cursor.read()) {
        out.push_back(cursor.current());
    }
    return out;
}

// The text of a string as UTF-8, for readable expectations.
inline std::string textOf(const IString& s) {
    return encodeUTF8(codePointsOf(s));
}

// A UTF-32 string over the code points (copied).
inline P<IString> utf32String(const std::u32string& codePoints) {
    return newObject<CUTF32String>(reinterpret_cast<const std::uint32_t*>(codePoints.data()),
                                   static_cast<std::int32_t>(codePoints.size()), StorageMode::copy);
}

// The text stored in the encoding (converted from UTF-32; characters the encoding cannot hold
// are lost, see holds).
inline P<IString> makeString(Storage s, std::string_view utf8) {
    const P<IString> source = utf32String(decodeUTF8(utf8));
    switch (s) {
        case Storage::UTF8:
            return newObject<CUTF8String>(*source);
        case Storage::UTF16:
            return newObject<CWCharString>(*source);
        case Storage::UTF16Bytes:
            return newObject<CUTF16String>(*source);
        case Storage::UTF32:
            return source;
        case Storage::Latin1:
            return newObject<CLatin1String>(*source);
        case Storage::CodePage:
            break;
    }
    return newObject<CCPString>(*source);
}

// Whether the encoding holds every character of the text.
inline bool holds(Storage s, std::string_view utf8) {
    return textOf(*makeString(s, utf8)) == utf8;
}

inline bool isLatin1(std::string_view utf8) {
    for (const char32_t c : decodeUTF8(utf8)) {
        if (c > 0xFF) {
            return false;
        }
    }
    return true;
}

inline std::string latin1Of(std::string_view utf8) {
    std::string out;
    for (const char32_t c : decodeUTF8(utf8)) {
        out += static_cast<char>(c);
    }
    return out;
}

inline std::u16string utf16Of(std::string_view utf8) {
    std::u16string out;
    for (const char32_t c : decodeUTF8(utf8)) {
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// The kinds in which a text argument is passed.
enum class ArgKind { Latin1, UTF16, ObjectUTF8, ObjectUTF16 };

inline constexpr ArgKind kArgKinds[] = {ArgKind::Latin1, ArgKind::UTF16, ArgKind::ObjectUTF8,
                                        ArgKind::ObjectUTF16};

inline const char* nameOf(ArgKind k) {
    switch (k) {
        case ArgKind::Latin1:
            return "const char*";
        case ArgKind::UTF16:
            return "const char16_t*";
        case ArgKind::ObjectUTF8:
            return "UTF-8 object";
        case ArgKind::ObjectUTF16:
            break;
    }
    return "UTF-16 object";
}

// One text argument, held in the kind it is passed as.
class TextArg {
public:
    TextArg(ArgKind kind, std::string_view utf8)
        : m_kind(kind), m_latin1(latin1Of(utf8)), m_utf16(utf16Of(utf8)) {
        if (kind == ArgKind::ObjectUTF8) {
            m_object = makeString(Storage::UTF8, utf8);
        } else if (kind == ArgKind::ObjectUTF16) {
            m_object = makeString(Storage::UTF16, utf8);
        }
    }

    // Whether the text can be passed in this kind (const char* carries Latin-1 only).
    static bool fits(ArgKind kind, std::string_view utf8) {
        return kind != ArgKind::Latin1 || isLatin1(utf8);
    }

    // Calls f with the argument as const char*, const char16_t* or const IString&.
    template <class F>
    auto visit(F&& f) const {
        switch (m_kind) {
            case ArgKind::Latin1:
                return f(m_latin1.c_str());
            case ArgKind::UTF16:
                return f(m_utf16.c_str());
            default:
                return f(static_cast<const IString&>(*m_object));
        }
    }

private:
    ArgKind m_kind;
    std::string m_latin1;
    std::u16string m_utf16;
    P<IString> m_object;
};

// A list of texts in the three list kinds, null-terminated, count -1.
class TextListArg {
public:
    explicit TextListArg(const std::vector<std::string>& utf8) {
        for (const std::string& t : utf8) {
            m_latin1.push_back(latin1Of(t));
            m_utf16.push_back(utf16Of(t));
            m_objects.push_back(makeString(Storage::UTF16, t));
        }
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            m_latin1Items.push_back(m_latin1[i].c_str());
            m_utf16Items.push_back(m_utf16[i].c_str());
            m_objectItems.push_back(m_objects[i].get());
        }
        m_latin1Items.push_back(nullptr);
        m_utf16Items.push_back(nullptr);
        m_objectItems.push_back(nullptr);
    }
    TextListArg(const TextListArg&) = delete;
    TextListArg& operator=(const TextListArg&) = delete;

    // Fresh list arguments (count not yet computed).
    TTextList<const char*> latin1() const { return {m_latin1Items.data(), -1}; }
    TTextList<const char16_t*> utf16() const { return {m_utf16Items.data(), -1}; }
    TTextList<IString*> objects() const { return {m_objectItems.data(), -1}; }

private:
    std::vector<std::string> m_latin1;
    std::vector<std::u16string> m_utf16;
    std::vector<P<IString>> m_objects;
    std::vector<const char*> m_latin1Items;
    std::vector<const char16_t*> m_utf16Items;
    std::vector<IString*> m_objectItems;
};

// A set of characters in the three set kinds, zero-terminated, count -1.
class CharSetArg {
public:
    explicit CharSetArg(std::string_view utf8)
        : m_latin1(latin1Of(utf8)), m_utf16(utf16Of(utf8)), m_codePoints(decodeUTF8(utf8)) {}

    TCharList<char> latin1() const { return {m_latin1.c_str(), -1}; }
    TCharList<char16_t> utf16() const { return {m_utf16.c_str(), -1}; }
    TCharList<std::uint32_t> codePoints() const {
        return {reinterpret_cast<const std::uint32_t*>(m_codePoints.c_str()), -1};
    }

private:
    std::string m_latin1;
    std::u16string m_utf16;
    std::u32string m_codePoints;
};

// Whether the string's bytes are followed by its encoding's terminator.
inline bool endsWithTerminator(const IString& s) {
    const P<ICharEncoding> encoding = s.getEncoding();
    const auto* bytes = static_cast<const ICharEncoding::Byte*>(s.getData());
    const std::int32_t size = encoding->getEncodedSize(0);
    for (std::int32_t i = 0; i < size; ++i) {
        if (bytes[s.getByteLength() + i] != 0) {
            return false;
        }
    }
    return true;
}

// Whether the recorded character count is the one the encoding counts in the bytes.
inline bool countMatchesBytes(const IString& s) {
    const P<ICharEncoding> encoding = s.getEncoding();
    return s.getLength() ==
           encoding->countChars(static_cast<const ICharEncoding::Byte*>(s.getData()),
                                s.getByteLength(), 0);
}

}  // namespace vanto::edittest
