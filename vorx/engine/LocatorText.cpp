#include "vorx/engine/LocatorText.h"

#include <charconv>

namespace vorx::engine {
namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kEmbeddedScheme = "embobj:";
constexpr std::string_view kOffsetMark = "#fs@";
constexpr std::string_view kPatternEnd = "*.*";

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must exist: "%23" at the end passes with i + 2 = 2 below size 3, while "%4"
        // is refused.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        // "%00" is refused as well, because a 0 byte would cut the path short once it is used as a
        // C string.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        out += static_cast<char>(high << 4 | low);
        i += 2;
    }
    return out;
}

bool keptInPath(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '/' || c == ':' || c == '~';
}

}  // namespace

std::optional<std::string> localPathOf(std::string_view text) {
    if (text.substr(0, kFileScheme.size()) == kFileScheme) {
        std::string_view rest = text.substr(kFileScheme.size());
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && host != "localhost") {
            return std::nullopt;
        }
        return percentDecoded(rest.substr(slash));
    }
    if (!text.empty() && text.front() == '/' && text.find('\0') == std::string_view::npos) {
        return std::string(text);
    }
    return std::nullopt;
}

// Works byte by byte, so a UTF-8 "é" becomes "%c3%a9". The path should start with "/", or
// localPathOf would take its first part for a host.
std::string fileLocatorOf(std::string_view path) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(kFileScheme);
    for (const char c : path) {
        // Plain char may be signed; without the cast a byte from 0x80 up could give a negative
        // index into kHex.
        const auto u = static_cast<unsigned char>(c);
        if (keptInPath(u)) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
    return out;
}

std::optional<EmbeddedLocator> parseEmbeddedLocator(std::string_view text) {
    if (text.substr(0, kEmbeddedScheme.size()) != kEmbeddedScheme) {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(kEmbeddedScheme.size());
    // The first "#fs@<digits>:/" ends the object's text; its own '#' are escaped.
    for (size_t mark = rest.find(kOffsetMark); mark != std::string_view::npos;
         mark = rest.find(kOffsetMark, mark + 1)) {
        const char* first = rest.data() + mark + kOffsetMark.size();
        const char* last = rest.data() + rest.size();
        int64_t offset = 0;
        const auto [end, error] = std::from_chars(first, last, offset);
        // from_chars accepts a minus sign, hence the test for negative offsets, and reports an
        // offset beyond 64 bits as an error. The length test comes before end[0] and end[1] are
        // read. A mark that fails here is passed over and the next one tried, whereas an unknown
        // tree below ends the parse.
        if (error != std::errc() || end == first || offset < 0 || last - end < 2 || end[0] != ':' ||
            end[1] != '/') {
            continue;
        }
        EmbeddedLocator locator;
        locator.object = std::string(rest.substr(0, mark));
        locator.offset = offset;
        std::string_view inside(end + 2, static_cast<size_t>(last - end - 2));
        if (inside.substr(0, 7) == "joliet/") {
            locator.joliet = true;
            inside.remove_prefix(7);
        } else if (inside.substr(0, 8) == "iso9660/") {
            inside.remove_prefix(8);
        } else if (inside.substr(0, 4) == "udf/") {
            locator.udf = true;
            inside.remove_prefix(4);
        } else {
            return std::nullopt;
        }
        if (inside.size() >= kPatternEnd.size() &&
            inside.substr(inside.size() - kPatternEnd.size()) == kPatternEnd) {
            locator.pattern = true;
            inside.remove_suffix(kPatternEnd.size());
        }
        locator.path = std::string(inside);
        if (locator.object.empty()) {
            return std::nullopt;
        }
        return locator;
    }
    return std::nullopt;
}

// The caller appends a tree name, "/" and the path; the base alone is not accepted by
// parseEmbeddedLocator.
std::string embeddedBaseOf(std::string_view object, int64_t offset) {
    return std::string(kEmbeddedScheme) + std::string(object) + std::string(kOffsetMark) +
           std::to_string(offset) + ":/";
}

}  // namespace vorx::engine
