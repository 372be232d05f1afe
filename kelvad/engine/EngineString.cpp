/*
 * Converts a text once, in the constructor, into a narrow and a UTF-16 form that share one heap
 * buffer. Each constructor works out both lengths, has allocate lay out the buffer with its
 * terminators, and copies the characters in. The getters hand out pointers into that buffer, so
 * they stay valid only while a reference is held. The count starts at 1, which belongs to the
 * creator, and the Release that brings it to 0 deletes the object.
 */
#include "kelvad/engine/EngineString.h"

#include <cstring>
#include <new>
#include <string>

#include "vanto/core/CharCodecs.h"

namespace {

// Strict UTF-8: a malformed sequence, an overlong form, a surrogate or a value above U+10FFFF
// makes the whole text invalid (an empty result).
std::u16string fromUtf8(const unsigned char* s, size_t n) {
    std::u16string out;
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = s[i];
        int extra = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        } else {
            return {};
        }
        // The subtraction cannot wrap because i < n. The check keeps the loop below from reading
        // past the end when a sequence is cut short.
        if (n - i - 1 < static_cast<size_t>(extra)) {
            return {};
        }
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                return {};
            }
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // The smallest value for each length exposes overlong forms: C0 80 decodes to 0 with one
        // extra byte, which is below 0x80, so the text is rejected.
        if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            return {};
        }
        // Splits the value into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D
        // give D83D and whose lower ten bits 0x200 give DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 | (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::u16string fromCodePage(const unsigned char* s, size_t n, int32_t codePage) {
    if (codePage == kCodePageUtf8) {
        return fromUtf8(s, n);
    }
    if (codePage != kCodePageAnsi && codePage != kCodePageWindows1252) {
        return {};
    }
    std::u16string out(n, u'\0');
    for (size_t i = 0; i < n; ++i) {
        out[i] = static_cast<char16_t>(vanto::charcodec::cp1252Decode(s[i]));
    }
    return out;
}

}  // namespace

void CString_Impl::allocate(size_t narrowLength, size_t wideLength) {
    // Rounds the narrow bytes plus terminator up to an even offset: length 3 gives 4, length 4
    // gives 6.
    const size_t wideOffset = (narrowLength + 1 + 1) & ~size_t{1};  // aligned for char16_t
    buffer_.reset(new char[wideOffset + 2 * (wideLength + 1)]);
    narrow_ = buffer_.get();
    wide_ = new (buffer_.get() + wideOffset) char16_t[wideLength + 1];
    narrow_[narrowLength] = 0;
    wide_[wideLength] = 0;
}

CString_Impl::CString_Impl(const char* text, int32_t codePage, int32_t length) {
    const size_t n = !text ? 0 : length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::u16string wide = n ? fromCodePage(bytes, n, codePage) : std::u16string();
    // An empty result for a non-empty input is how fromCodePage reports failure. The second
    // attempt yields one character per byte, so it cannot come back empty.
    if (wide.empty() && n) {
        wide = fromCodePage(bytes, n, kCodePageAnsi);
    }
    allocate(n, wide.size());
    if (n) {
        std::memcpy(narrow_, text, n);
    }
    std::memcpy(wide_, wide.data(), wide.size() * sizeof(char16_t));
}

CString_Impl::CString_Impl(const char16_t* text, int32_t length) {
    const size_t n = !text        ? 0
                     : length < 0 ? std::char_traits<char16_t>::length(text)
                                  : static_cast<size_t>(length);
    std::string narrow;
    narrow.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        int32_t code = text[i];
        // A valid surrogate pair becomes a single '?', so the narrow form can be shorter than n.
        // An unpaired surrogate is passed to the encoder by itself.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            ++i;  // a character beyond the code page
            code = -1;
        }
        const int32_t byte = code < 0 ? -1 : vanto::charcodec::cp1252Encode(code);
        narrow.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    allocate(narrow.size(), n);
    std::memcpy(narrow_, narrow.data(), narrow.size());
    if (n) {
        std::memcpy(wide_, text, n * sizeof(char16_t));
    }
}

int32_t CString_Impl::AddRef() {
    return count_.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t CString_Impl::Release() {
    // The acquire-release order lets the deleting thread see what other threads did before they
    // dropped their references. AddRef can be relaxed because its caller already holds one.
    if (count_.fetch_sub(1, std::memory_order_acq_rel) - 1 > 0) {
        return 1;
    }
    delete this;
    return 0;
}

bool CString_Impl::QueryInterface(int32_t id, void** out) {
    if (id == vorx::kIdInterface || id == vorx::kIdString) {
        *out = static_cast<vorx::IString*>(this);
        AddRef();
        return true;
    }
    *out = nullptr;
    return false;
}

int32_t CString_Impl::GetLength() {
    // Counts UTF-16 units up to the first 0, so a text built with an explicit length and an
    // embedded 0 reports only the part before it.
    return static_cast<int32_t>(std::char_traits<char16_t>::length(wide_));
}

const char* CString_Impl::GetText() {
    return narrow_;
}

const char16_t* CString_Impl::GetWideText() {
    return wide_;
}
