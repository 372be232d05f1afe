#include <cstring>
#include <string>

#include "vanto/core/CharCodecs.h"
#include "vorx/Objects.h"

namespace vorx {
namespace {

// One text held in both forms; the count is shared between threads.
class CText final : public CThreadSafeInterface_Impl<IString, kIdString> {
public:
    CText(std::string narrow, std::u16string wide)
        : narrow_(std::move(narrow)), wide_(std::move(wide)) {}

    bool QueryInterface(int32_t id, void** out) override {
        if (id < 0) {
            *out = this;
            AddRef();
            return true;
        }
        return CThreadSafeInterface_Impl::QueryInterface(id, out);
    }
    int32_t GetLength() override {
        return static_cast<int32_t>(std::char_traits<char16_t>::length(wide_.c_str()));
    }
    const char* GetText() override { return narrow_.c_str(); }
    const char16_t* GetWideText() override { return wide_.c_str(); }

private:
    ~CText() override = default;
    std::string narrow_;
    std::u16string wide_;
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
    return new CText(std::move(narrow), std::move(wide));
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
    return new CText(std::move(narrow), std::move(wide));
}

}  // namespace vorx
