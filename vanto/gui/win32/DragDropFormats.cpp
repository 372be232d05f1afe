/*
 * Turns URIs and object references into the byte blocks that drag and drop carries, and reads them
 * back. URIs travel as plain text, while an object travels only as a number: recordObjectAddress
 * stores the object under its address, objectBlock writes that address with the process id, and
 * objectOfBlock looks it up again. Each recordObjectAddress needs one matching
 * forgetObjectAddress, and one mutex guards the record shared by these functions.
 */
#include "vanto/gui/win32/DragDropFormats.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>

#include "vanto/core/URI.h"

namespace vanto::win32 {

namespace {

// The addresses handed out, each with the object it names and how often it was handed out.
struct ObjectRecord {
    std::mutex mutex;
    // The reference held here also keeps an address from being reused by a new object while it is
    // recorded.
    std::map<std::uint64_t, std::pair<P<IBase>, std::size_t>> objects;
};

ObjectRecord& objectRecord() {
    // Created on first use; the language makes this initialisation happen once even when several
    // threads arrive together.
    static ObjectRecord record;
    return record;
}

template <class T>
void putLittleEndian(std::vector<std::uint8_t>& out, T value) {
    // Shifting the value gives the same bytes on any host: a 32-bit 0x0102 becomes 02 01 00 00.
    for (std::size_t shift = 0; shift < 8 * sizeof(T); shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

template <class T>
T readLittleEndian(const std::uint8_t* bytes) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        value |= static_cast<T>(bytes[i]) << (8 * i);
    }
    return value;
}

// The text between key and the next "&" (or the end), when name continues with key at pos.
std::optional<std::string> takeField(const std::string& name, std::size_t& pos,
                                     const std::string& key) {
    // pos may equal the length of name but not exceed it, as compare throws beyond the end. On a
    // mismatch pos stays unchanged.
    if (name.compare(pos, key.size(), key) != 0) {
        return std::nullopt;
    }
    const std::size_t start = pos + key.size();
    // Without a further "&" find returns npos, the largest value, and min brings it back to the
    // end of the name.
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

wxDataFormat netscapeUrlFormat() {
    return wxDataFormat(wxString(kNetscapeUrlFormatName));
}

bool isFileListFormat(const wxDataFormat& format) {
    return format == fileListFormat();
}

// The escaping keeps an "&" inside the content type from ending its field early when takeField
// searches for the separator.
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
    // takeField leaves pos on the "&" or at the end of the name. At the end there is no format
    // field, and stopping here keeps the step over the "&" from passing the end.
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

std::uint64_t recordObjectAddress(IBase* object) {
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
    ObjectRecord& record = objectRecord();
    const std::lock_guard lock(record.mutex);
    auto& entry = record.objects[address];
    // A new entry starts with count 0, so only the first recording stores the reference; later
    // ones just raise the count.
    if (entry.second++ == 0) {
        entry.first = P<IBase>(object);
    }
    return address;
}

void forgetObjectAddress(std::uint64_t address) {
    P<IBase> object;
    ObjectRecord& record = objectRecord();
    {
        const std::lock_guard lock(record.mutex);
        const auto found = record.objects.find(address);
        if (found == record.objects.end()) {
            return;
        }
        // Other data objects still hand out this address, so the entry and its reference stay.
        if (--found->second.second > 0) {
            return;
        }
        object = std::move(found->second.first);
        record.objects.erase(found);
    }
    // The object is released outside the lock: its destruction may record addresses.
}

std::vector<std::uint8_t> objectBlockOf(std::uint32_t processId, std::uint64_t address) {
    std::vector<std::uint8_t> block;
    block.reserve(kObjectBlockSize);
    putLittleEndian(block, processId);
    putLittleEndian(block, address);
    return block;
}

std::vector<std::uint8_t> objectBlock(std::uint64_t address) {
    return objectBlockOf(static_cast<std::uint32_t>(::getpid()), address);
}

// The size is checked first, so that both reads stay inside the block. The address serves only as
// a key for the lookup and is not followed as a pointer, so an unrecorded one gives an empty
// result. The returned reference is taken under the lock, before another thread could forget the
// object.
P<IBase> objectOfBlock(const std::uint8_t* block, std::size_t size) {
    if (size != kObjectBlockSize ||
        readLittleEndian<std::uint32_t>(block) != static_cast<std::uint32_t>(::getpid())) {
        return nullptr;
    }
    ObjectRecord& record = objectRecord();
    const std::lock_guard lock(record.mutex);
    const auto found = record.objects.find(readLittleEndian<std::uint64_t>(block + 4));
    return found == record.objects.end() ? nullptr : found->second.first;
}

std::vector<std::uint8_t> uriListBlock(const std::vector<String>& uris) {
    // A URI is ASCII: the UTF-8 bytes of other characters (which the framework's own URIs
    // keep as they are) travel percent-escaped.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const String& uri : uris) {
        for (const char c : uri.toStdString()) {
            // char can be signed; as a negative number a byte from 0x80 up would pass the test
            // below and stay unescaped.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                // A "%" is ASCII and passes unchanged, so a URI that is already escaped is not
                // escaped twice. The two bytes of "é", C3 A9, become "%C3%A9".
                text += c;
            } else {
                text += '%';
                text += kHex[byte >> 4];
                text += kHex[byte & 0xF];
            }
        }
        text += "\r\n";
    }
    return {text.begin(), text.end()};
}

std::vector<String> parseUriList(const std::uint8_t* block, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(block), size);
    std::vector<String> uris;
    std::size_t start = 0;
    while (start < text.size()) {
        // CR and LF each end a line, so CR LF yields an empty line in between, which is dropped
        // below: "a\r\nb" gives "a", an empty line and "b".
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // When the line holds nothing but blanks and zeros, the search below returns npos, adding
        // 1 wraps to 0, and the whole line is erased.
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

namespace {

// The low byte goes first, the order in which parseUrlBlock puts the units together again.
void putUtf16(std::vector<std::uint8_t>& out, const std::u16string& units) {
    for (const char16_t unit : units) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
}

}  // namespace

// The block ends with the title's last unit; no terminating zero is written, so a reader has to go
// by the size.
std::vector<std::uint8_t> urlBlock(const String& uri, const String& title) {
    std::vector<std::uint8_t> block;
    putUtf16(block, uri.toStdU16String());
    putUtf16(block, u"\n");
    putUtf16(block, (title.isEmpty() ? uri : title).toStdU16String());
    return block;
}

String parseUrlBlock(const std::uint8_t* block, std::size_t size) {
    std::u16string units;
    // The bound leaves out a single byte at the end of a block of odd size. The bytes 68 00 give
    // the unit 0x0068, "h".
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(block[i] | block[i + 1] << 8);
        if (unit == 0 || unit == u'\n' || unit == u'\r') {
            break;
        }
        if (unit == 0xFEFF && i == 0) {
            continue;
        }
        units.push_back(unit);
    }
    // The loop stops at a zero unit, so units holds none and reading it as a terminated string
    // loses nothing.
    return String::copyOf(units.c_str());
}

String parseNetscapeUrlBlock(const std::uint8_t* block, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(block), size);
    // The length 3 makes the zero byte part of the search set. When none of the three occurs, npos
    // makes substr take the whole text.
    return String::fromUTF8Bytes(text.substr(0, text.find_first_of(std::string("\r\n\0", 3))));
}

}  // namespace vanto::win32
