#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cuchar>
#include <cwchar>
#include <string>

#include "kelvad/engine/WideText.h"

namespace {

// Collects the formatted units; keeps what fits into the caller's buffer.
class WideSink {
public:
    WideSink(char16_t* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    void put(char16_t c) {
        if (buffer_ && count_ + 1 < capacity_) {
            buffer_[count_] = c;
        }
        ++count_;
    }
    void put(std::u16string_view text) {
        for (const char16_t c : text) {
            put(c);
        }
    }
    void putAscii(std::string_view text) {
        for (const char c : text) {
            put(static_cast<char16_t>(static_cast<unsigned char>(c)));
        }
    }
    void pad(size_t count, char16_t fill) {
        for (size_t i = 0; i < count; ++i) {
            put(fill);
        }
    }
    // The 0 after what fits; the units of the whole result.
    size_t finish() {
        if (buffer_ && capacity_ > 0) {
            buffer_[count_ < capacity_ ? count_ : capacity_ - 1] = u'\0';
        }
        return count_;
    }

private:
    char16_t* buffer_;
    size_t capacity_;
    size_t count_ = 0;
};

enum class Size { Default, Char, Short, Long, LongLong, IntMax, SizeT, PtrDiff, LongDouble, Wide };

struct Directive {
    std::string flags;
    int width = -1;
    int precision = -1;
    Size size = Size::Default;
    char16_t conversion = 0;
    bool leftAligned() const { return flags.find('-') != std::string::npos; }
    // The narrow conversion text for the C library's printf, without length.
    std::string narrow(const char* length) const {
        std::string s = "%" + flags;
        if (width >= 0) {
            s += std::to_string(width);
        }
        if (precision >= 0) {
            s += "." + std::to_string(precision);
        }
        return s + length + static_cast<char>(conversion);
    }
};

int readNumber(const char16_t*& f) {
    int value = 0;
    while (*f >= u'0' && *f <= u'9') {
        if (value < 100000) {  // wider fields than this are no use in a text buffer
            value = value * 10 + (*f - u'0');
        }
        ++f;
    }
    return value;
}

Size readSize(const char16_t*& f) {
    switch (*f) {
        case u'h':
            ++f;
            if (*f == u'h') {
                ++f;
                return Size::Char;
            }
            return Size::Short;
        case u'l':
            ++f;
            if (*f == u'l') {
                ++f;
                return Size::LongLong;
            }
            return Size::Long;
        case u'L':
            ++f;
            return Size::LongDouble;
        case u'j':
            ++f;
            return Size::IntMax;
        case u'z':
            ++f;
            return Size::SizeT;
        case u't':
            ++f;
            return Size::PtrDiff;
        case u'w':
            ++f;
            return Size::Wide;
        case u'I':
            if (f[1] == u'6' && f[2] == u'4') {
                f += 3;
                return Size::LongLong;
            }
            if (f[1] == u'3' && f[2] == u'2') {
                f += 3;
                return Size::Default;
            }
            ++f;
            return Size::SizeT;
        default:
            return Size::Default;
    }
}

bool putNarrowFormatted(WideSink& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    char small[128];
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return false;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        out.putAscii(std::string_view(small, n));
    } else {
        std::string large(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(large.data(), large.size(), format, again);
        out.putAscii(std::string_view(large.data(), n));
    }
    va_end(again);
    return true;
}

void putPadded(WideSink& out, const Directive& directive, std::u16string_view text) {
    if (directive.precision >= 0 && text.size() > static_cast<size_t>(directive.precision)) {
        text = text.substr(0, directive.precision);
    }
    const size_t fill = directive.width > 0 && text.size() < static_cast<size_t>(directive.width)
                            ? directive.width - text.size()
                            : 0;
    if (!directive.leftAligned()) {
        out.pad(fill, u' ');
    }
    out.put(text);
    if (directive.leftAligned()) {
        out.pad(fill, u' ');
    }
}

bool narrowToText(const char* narrow, size_t length, std::u16string& text) {
    std::mbstate_t state{};
    const char* p = narrow;
    const char* end = narrow + length;
    while (p < end) {
        char16_t unit = 0;
        const size_t n = std::mbrtoc16(&unit, p, end - p, &state);
        if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) {
            return false;
        }
        if (n != static_cast<size_t>(-3)) {
            p += n == 0 ? 1 : n;
        }
        text += unit;
    }
    // The second half of a surrogate pair is pending after the last byte.
    char16_t unit = 0;
    while (std::mbrtoc16(&unit, p, 0, &state) == static_cast<size_t>(-3)) {
        text += unit;
    }
    return true;
}

bool putInteger(WideSink& out, const Directive& directive, va_list& args) {
    const bool isSigned = directive.conversion == u'd' || directive.conversion == u'i';
    if (isSigned) {
        long long v = 0;
        switch (directive.size) {
            case Size::Char:
                v = static_cast<signed char>(va_arg(args, int));
                break;
            case Size::Short:
                v = static_cast<short>(va_arg(args, int));
                break;
            case Size::Long:
                v = va_arg(args, long);
                break;
            case Size::LongLong:
                v = va_arg(args, long long);
                break;
            case Size::IntMax:
                v = va_arg(args, intmax_t);
                break;
            case Size::SizeT:
                v = va_arg(args, ptrdiff_t);
                break;
            case Size::PtrDiff:
                v = va_arg(args, ptrdiff_t);
                break;
            default:
                v = va_arg(args, int);
                break;
        }
        return putNarrowFormatted(out, directive.narrow("ll").c_str(), v);
    }
    unsigned long long v = 0;
    switch (directive.size) {
        case Size::Char:
            v = static_cast<unsigned char>(va_arg(args, unsigned));
            break;
        case Size::Short:
            v = static_cast<unsigned short>(va_arg(args, unsigned));
            break;
        case Size::Long:
            v = va_arg(args, unsigned long);
            break;
        case Size::LongLong:
            v = va_arg(args, unsigned long long);
            break;
        case Size::IntMax:
            v = va_arg(args, uintmax_t);
            break;
        case Size::SizeT:
            v = va_arg(args, size_t);
            break;
        case Size::PtrDiff:
            v = static_cast<unsigned long long>(va_arg(args, ptrdiff_t));
            break;
        default:
            v = va_arg(args, unsigned);
            break;
    }
    return putNarrowFormatted(out, directive.narrow("ll").c_str(), v);
}

// One conversion after its '%'; false for an invalid or refused one.
bool putConversion(WideSink& out, Directive& directive, va_list& args) {
    const char16_t c = directive.conversion;
    // Texts and characters: the lower-case letter takes UTF-16 unless 'h' asks for narrow, the
    // upper-case one narrow unless 'l' or 'w' asks for UTF-16.
    const bool wideText = (c == u's' || c == u'c')
                              ? directive.size != Size::Short
                              : directive.size == Size::Long || directive.size == Size::Wide;
    switch (c) {
        case u'd':
        case u'i':
        case u'u':
        case u'o':
        case u'x':
        case u'X':
            return putInteger(out, directive, args);
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            if (directive.size == Size::LongDouble) {
                return putNarrowFormatted(out, directive.narrow("L").c_str(),
                                          va_arg(args, long double));
            }
            return putNarrowFormatted(out, directive.narrow("").c_str(), va_arg(args, double));
        case u'p':
            return putNarrowFormatted(out, directive.narrow("").c_str(), va_arg(args, void*));
        case u'c':
        case u'C': {
            const int value = va_arg(args, int);
            std::u16string text;
            if (wideText) {
                text += static_cast<char16_t>(value);
            } else {
                const char narrow = static_cast<char>(value);
                if (!narrowToText(&narrow, 1, text)) {
                    return false;
                }
            }
            directive.precision = -1;
            putPadded(out, directive, text);
            return true;
        }
        case u's':
        case u'S': {
            if (wideText) {
                const char16_t* text = va_arg(args, const char16_t*);
                putPadded(out, directive, text ? std::u16string_view(text) : u"(null)");
                return true;
            }
            const char* narrow = va_arg(args, const char*);
            std::u16string text;
            if (!narrow) {
                text = u"(null)";
            } else if (!narrowToText(narrow, std::char_traits<char>::length(narrow), text)) {
                return false;
            }
            putPadded(out, directive, text);
            return true;
        }
        default:  // %n among them: writing through an argument is never asked of a text
            return false;
    }
}

}  // namespace

int formatWideStringV(char16_t* buffer, size_t capacity, const char16_t* format, va_list args) {
    WideSink out(buffer, capacity);
    va_list rest;
    va_copy(rest, args);
    bool valid = format != nullptr;
    for (const char16_t* f = format; valid && *f;) {
        if (*f != u'%') {
            out.put(*f++);
            continue;
        }
        ++f;
        if (*f == u'%') {
            out.put(*f++);
            continue;
        }
        Directive directive;
        while (*f && std::char_traits<char16_t>::find(u"-+ #0", 5, *f)) {
            directive.flags += static_cast<char>(*f++);
        }
        if (*f == u'*') {
            ++f;
            directive.width = va_arg(rest, int);
            if (directive.width < 0) {
                directive.flags += '-';
                directive.width = directive.width == INT_MIN ? 0 : -directive.width;
            }
        } else if (*f >= u'0' && *f <= u'9') {
            directive.width = readNumber(f);
        }
        if (*f == u'.') {
            ++f;
            if (*f == u'*') {
                ++f;
                directive.precision = std::max(-1, va_arg(rest, int));
            } else {
                directive.precision = readNumber(f);
            }
        }
        directive.size = readSize(f);
        directive.conversion = *f;
        if (!*f) {
            valid = false;
            break;
        }
        ++f;
        valid = putConversion(out, directive, rest);
    }
    va_end(rest);
    const size_t written = out.finish();
    if (!valid || written >= capacity || written > INT32_MAX) {
        return -1;
    }
    return static_cast<int>(written);
}

int formatWideString(char16_t* buffer, size_t capacity, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = formatWideStringV(buffer, capacity, format, args);
    va_end(args);
    return n;
}

size_t NarrowToWide(char16_t* out, size_t capacity, const char* text) {
    std::u16string wide;
    if (!text || !narrowToText(text, std::char_traits<char>::length(text), wide)) {
        if (out && capacity > 0) {
            out[0] = u'\0';
        }
        return text ? kConversionFailed : 0;
    }
    if (out && capacity > 0) {
        const size_t n = std::min(wide.size(), capacity - 1);
        std::copy(wide.begin(), wide.begin() + n, out);
        out[n] = u'\0';
    }
    return wide.size();
}

size_t WideToNarrow(char* out, size_t capacity, const char16_t* text) {
    std::string narrow;
    size_t fits = 0;  // bytes of the whole characters that fit before the 0
    if (text) {
        std::mbstate_t state{};
        char bytes[MB_LEN_MAX];
        for (const char16_t* p = text; *p; ++p) {
            const size_t n = std::c16rtomb(bytes, *p, &state);
            if (n == static_cast<size_t>(-1)) {
                if (out && capacity > 0) {
                    out[0] = '\0';
                }
                return kConversionFailed;
            }
            narrow.append(bytes, n);
            if (narrow.size() < capacity) {
                fits = narrow.size();
            }
        }
    }
    if (out && capacity > 0) {
        std::copy(narrow.begin(), narrow.begin() + fits, out);
        out[fits] = '\0';
    }
    return narrow.size();
}
