#include <cstring>
#include <memory>
#include <string>

#include "vanto/core/CharCodecs.h"
#include "vorx/Objects.h"

namespace vorx {
namespace {

// One text held in both forms; the count is shared between threads. Both forms live in one
// block (UTF-16 first, then the narrow bytes), each with its terminating 0: node names are
// made by the thousand, and two strings with their own buffers cost twice as much.
class CText final : public CThreadSafeInterface_Impl<IString, kIdString> {
public:
    CText(const std::string& narrow, const std::u16string& wide)
        : narrowAt_(wide.size() + 1), block_(new char16_t[narrowAt_ + narrow.size() / 2 + 1]) {
        std::memcpy(block_.get(), wide.data(), wide.size() * sizeof(char16_t));
        block_[wide.size()] = 0;
        char* text = narrowText();
        std::memcpy(text, narrow.data(), narrow.size());
        text[narrow.size()] = 0;
    }

    bool QueryInterface(int32_t id, void** out) override {
        if (id < 0) {
            *out = this;
            AddRef();
            return true;
        }
        return CThreadSafeInterface_Impl::QueryInterface(id, out);
    }
    int32_t GetLength() override {
        return static_cast<int32_t>(std::char_traits<char16_t>::length(block_.get()));
    }
    const char* GetText() override { return narrowText(); }
    const char16_t* GetWideText() override { return block_.get(); }

private:
    ~CText() override = default;
    char* narrowText() { return reinterpret_cast<char*>(block_.get() + narrowAt_); }

    size_t narrowAt_;  // in UTF-16 units
    std::unique_ptr<char16_t[]> block_;
};

}  // namespace

IString* makeNarrowText(const char* text, int32_t length) {
    std::string narrow;
    if (text) {
        narrow = length < 0 ? std::string(text) : std::string(text, static_cast<size_t>(length));
    }
    std::u16string wide;
    wide.reserve(narrow.size());
    for (const char c : narrow) {
        wide.push_back(
            static_cast<char16_t>(vanto::charcodec::cp1252Decode(static_cast<unsigned char>(c))));
    }
    return new CText(narrow, wide);
}

IString* makeWideText(const char16_t* text, int32_t length) {
    std::u16string wide;
    if (text) {
        wide =
            length < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(length));
    }
    std::string narrow;
    narrow.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        int32_t code = wide[i];
        // A surrogate pair is one character, which the code page does not have.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] < 0xE000) {
            ++i;
            code = -1;
        }
        const int32_t byte = code < 0 ? -1 : vanto::charcodec::cp1252Encode(code);
        narrow.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return new CText(narrow, wide);
}

}  // namespace vorx
