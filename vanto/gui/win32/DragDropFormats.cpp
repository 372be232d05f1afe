#include "vanto/gui/win32/DragDropFormats.h"

#include <unistd.h>

#include <map>
#include <mutex>

#include "vanto/core/URI.h"

namespace vanto::win32 {

namespace {

struct ObjectTokens {
    std::mutex mutex;
    std::uint32_t next = 1;
    std::map<std::uint32_t, P<IBase>> objects;
};

ObjectTokens& objectTokens() {
    static ObjectTokens tokens;
    return tokens;
}

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

std::uint32_t readLittleEndian(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

// The text between key and the next "&" (or the end), when name continues with key at pos.
std::optional<std::string> takeField(const std::string& name, std::size_t& pos,
                                     const std::string& key) {
    if (name.compare(pos, key.size(), key) != 0) {
        return std::nullopt;
    }
    const std::size_t start = pos + key.size();
    const std::size_t end = std::min(name.find('&', start), name.size());
    pos = end;
    return name.substr(start, end - start);
}

}  // namespace

wxDataFormat fileListFormat() {
    return wxDataFormat(wxDF_FILENAME);
}

wxDataFormat urlFormat() {
    return wxDataFormat(wxString(kUrlFormatName));
}

bool isFileListFormat(const wxDataFormat& format) {
    return format == fileListFormat();
}

String objectFormatName(const String& contentType, const String& format) {
    return String(kObjectFormatPrefix) + String("contentType=") + CURI::escapeAll(contentType) +
           String("&format=") + CURI::escapeAll(format);
}

std::optional<SObjectFormat> parseObjectFormatName(const std::string& name) {
    const std::string prefix(kObjectFormatPrefix);
    if (name.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    std::size_t pos = prefix.size();
    const std::optional<std::string> contentType = takeField(name, pos, "contentType=");
    if (!contentType || pos >= name.size()) {
        return std::nullopt;
    }
    ++pos;
    const std::optional<std::string> format = takeField(name, pos, "format=");
    if (!format) {
        return std::nullopt;
    }
    return SObjectFormat{String::fromUTF8Bytes(*contentType), String::fromUTF8Bytes(*format)};
}

std::uint32_t issueObjectToken(IBase* object) {
    ObjectTokens& tokens = objectTokens();
    const std::lock_guard lock(tokens.mutex);
    const std::uint32_t token = tokens.next++;
    tokens.objects.emplace(token, P<IBase>(object));
    return token;
}

void revokeObjectToken(std::uint32_t token) {
    P<IBase> object;
    ObjectTokens& tokens = objectTokens();
    {
        const std::lock_guard lock(tokens.mutex);
        const auto found = tokens.objects.find(token);
        if (found == tokens.objects.end()) {
            return;
        }
        object = std::move(found->second);
        tokens.objects.erase(found);
    }
    // The object is released outside the lock: its destruction may hand out tokens.
}

std::vector<std::uint8_t> objectBlock(std::uint32_t token) {
    std::vector<std::uint8_t> block;
    putLittleEndian(block, static_cast<std::uint32_t>(::getpid()));
    putLittleEndian(block, token);
    return block;
}

P<IBase> objectOfBlock(const std::uint8_t* block, std::size_t size) {
    if (size != kObjectBlockSize ||
        readLittleEndian(block) != static_cast<std::uint32_t>(::getpid())) {
        return nullptr;
    }
    ObjectTokens& tokens = objectTokens();
    const std::lock_guard lock(tokens.mutex);
    const auto found = tokens.objects.find(readLittleEndian(block + 4));
    return found == tokens.objects.end() ? nullptr : found->second;
}

std::vector<std::uint8_t> uriListBlock(const std::vector<String>& uris) {
    std::string text;
    for (const String& uri : uris) {
        text += uri.toStdString();
        text += "\r\n";
    }
    return {text.begin(), text.end()};
}

std::vector<String> parseUriList(const std::uint8_t* block, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(block), size);
    std::vector<String> uris;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        // A block may carry trailing zeros after its last line.
        line.erase(line.find_last_not_of(std::string(" \t\0", 3)) + 1);
        if (!line.empty() && line[0] != '#') {
            uris.push_back(String::fromUTF8Bytes(line));
        }
        start = end + 1;
    }
    return uris;
}

std::vector<std::uint8_t> urlBlock(const String& uri) {
    const std::u16string units = uri.toStdU16String();
    std::vector<std::uint8_t> block;
    block.reserve((units.size() + 1) * 2);
    for (const char16_t unit : units) {
        block.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        block.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    block.push_back(0);
    block.push_back(0);
    return block;
}

String parseUrlBlock(const std::uint8_t* block, std::size_t size) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(block[i] | block[i + 1] << 8);
        if (unit == 0) {
            break;
        }
        units.push_back(unit);
    }
    return String::copyOf(units.c_str());
}

}  // namespace vanto::win32
