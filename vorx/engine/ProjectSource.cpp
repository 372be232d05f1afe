#include "vorx/engine/ProjectSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "vorx/Component.h"
#include "vorx/LastError.h"
#include "vorx/Objects.h"
#include "vorx/StreamBase.h"

namespace vorx::engine {
namespace {

constexpr int32_t kMessageKind = 32;
constexpr int32_t kErrorLevel = 1;

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// A file's data read on demand: opened on the first read, closed after the last byte, so that a
// project of many files holds at most one open at a time while its image is written. The file
// is read straight from its descriptor at the stream's position: no lock (the file is only
// read, and the project names it as it was when it was added) and no second look at its facts
// (the size is the node's). A large file is announced as read in sequence, so that the kernel
// reads ahead of the image while its blocks are written.
class CSourceFileStream final : public CStreamBase {
public:
    // report: whether a failure is reported (to manager's sink, when there is one) as well.
    CSourceFileStream(Ref<IManager> manager, std::string path, uint64_t size, bool report)
        : CStreamBase(size),
          manager_(std::move(manager)),
          path_(std::make_unique<const std::string>(std::move(path))),
          reported_(!report) {}
    // The local file a "file://" locator names, found again when the file is opened: a tree of
    // many files keeps each locator once, in its node, and no path beside it.
    CSourceFileStream(Ref<IManager> manager, std::shared_ptr<const std::u16string> locator,
                      uint64_t size)
        : CStreamBase(size),
          manager_(std::move(manager)),
          locator_(std::move(locator)),
          reported_(false) {}

private:
    // From this size on the kernel is told that the file is read from start to end.
    static constexpr uint64_t kSequentialBytes = 256 * 1024;

    ~CSourceFileStream() override { closeFile(); }

    uint32_t readAt(unsigned char* out, uint32_t length) override {
        if (fd_ < 0) {
            do {
                fd_ = ::open(path().c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
            } while (fd_ < 0 && errno == EINTR);
            if (fd_ < 0) {
                reportOnce(u"The file could not be opened: ");
                return 0;
            }
            if (size() >= kSequentialBytes) {
                ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
            }
        }
        uint32_t got = 0;
        while (got < length) {
            const ssize_t n =
                ::pread(fd_, out + got, length - got, static_cast<off_t>(position() + got));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            got += static_cast<uint32_t>(n);
        }
        if (got < length) {
            reportOnce(u"The file ended before its size was read: ");
        }
        if (got < length || position() + got >= size()) {
            closeFile();
        }
        return got;
    }
    bool rewindSources() override {
        closeFile();
        return true;
    }
    std::string path() const { return locator_ ? localPathOf(*locator_) : *path_; }
    void closeFile() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    void reportOnce(const std::u16string& what) {
        if (!reported_) {
            reported_ = true;
            const std::u16string shown = utf16Of(path());
            reportMessage(manager_.get(), kMessageFileError, what + shown, shown);
        }
    }

    Ref<IManager> manager_;
    // One of the two: the path given, or the locator that names it.
    std::unique_ptr<const std::string> path_;
    std::shared_ptr<const std::u16string> locator_;
    int fd_ = -1;
    bool reported_ = false;
};

}  // namespace

namespace {

// The UTF-8 form of text; an ASCII text (paths mostly are) is copied byte by byte.
std::string utf8OfView(std::u16string_view text) {
    size_t ascii = 0;
    while (ascii < text.size() && text[ascii] < 0x80) {
        ++ascii;
    }
    std::string out(ascii, '\0');
    for (size_t i = 0; i < ascii; ++i) {
        out[i] = static_cast<char>(text[i]);
    }
    if (ascii == text.size()) {
        return out;
    }
    out.reserve(text.size() + text.size() / 2);
    for (size_t i = ascii; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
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
    return out;
}

}  // namespace

std::string utf8Of(const std::u16string& text) {
    return utf8OfView(text);
}

std::u16string utf16Of(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        uint32_t c = length == 1   ? lead
                     : length == 2 ? (lead & 0x1F)
                     : length == 3 ? (lead & 0x0F)
                                   : (lead & 0x07);
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            out.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += length;
    }
    return out;
}

std::string localPathOf(const std::u16string& locator) {
    static constexpr std::u16string_view kScheme = u"file://";
    if (!locator.empty() && locator[0] == u'/') {
        return utf8Of(locator);
    }
    if (locator.size() <= kScheme.size() || locator.compare(0, kScheme.size(), kScheme) != 0) {
        return {};
    }
    std::u16string_view rest = std::u16string_view(locator).substr(kScheme.size());
    // "file:///path" or "file://localhost/path"; another host names no local file.
    if (rest.substr(0, 9) == u"localhost") {
        rest.remove_prefix(9);
    }
    if (rest.empty() || rest[0] != u'/') {
        return {};
    }
    // Escapes are bytes of the UTF-8 form.
    std::string utf8 = utf8OfView(rest);
    if (utf8.find('%') == std::string::npos) {
        return utf8;
    }
    std::string bytes;
    bytes.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '%' && i + 2 < utf8.size() && hexValue(utf8[i + 1]) >= 0 &&
            hexValue(utf8[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(hexValue(utf8[i + 1]) * 16 + hexValue(utf8[i + 2])));
            i += 2;
        } else {
            bytes.push_back(utf8[i]);
        }
    }
    return bytes;
}

std::u16string fileLocatorOf(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "file://";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#' || c == '\\') {
            text.push_back('%');
            text.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
            text.push_back(kHex[static_cast<unsigned char>(c) & 15]);
        } else {
            text.push_back(c);
        }
    }
    return utf16Of(text);
}

IReadStream* openSourceStream(IManager* manager, const std::u16string& locator, uint64_t size) {
    std::string path = localPathOf(locator);
    if (path.empty()) {
        // Files inside discs and images ("embobj:") are the manager's to open.
        auto text = Ref<IString>::adopt(
            makeWideText(locator.c_str(), static_cast<int32_t>(locator.size())));
        IReadStream* stream =
            manager ? manager->OpenReadStream(text.get(), 0, 0, 0, 0, 0) : nullptr;
        if (!stream) {
            reportMessage(manager, kMessageFileError, u"No file behind the locator: " + locator,
                          locator);
        }
        return stream;
    }
    return new CSourceFileStream(Ref<IManager>::share(manager), std::move(path), size, true);
}

IReadStream* openSourceStream(IManager* manager, std::shared_ptr<const std::u16string> locator,
                              uint64_t size) {
    if (!locator || localPathOf(*locator).empty()) {
        return openSourceStream(manager, locator ? *locator : std::u16string(), size);
    }
    return new CSourceFileStream(Ref<IManager>::share(manager), std::move(locator), size);
}

IReadStream* openLocalSourceFile(std::string path, uint64_t size) {
    return new CSourceFileStream({}, std::move(path), size, false);
}

void reportMessage(IManager* manager, int32_t id, const std::u16string& text,
                   const std::u16string& fileName, int64_t block) {
    auto properties = Ref<IProperties>::adopt(makePropertyBag());
    // The bag holds its own references to the texts it is given.
    const auto setText = [&](const char* name, const std::u16string& value) {
        if (value.empty() || !properties) {
            return;
        }
        const auto held =
            Ref<IString>::adopt(makeWideText(value.c_str(), static_cast<int32_t>(value.size())));
        properties->Set(name, reinterpret_cast<uintptr_t>(static_cast<IInterface*>(held.get())),
                        kPropertyInterface);
    };
    setText("MESSAGE", text);
    setText("FILENAME", fileName);
    if (block >= 0 && properties) {
        properties->Set("LBA", static_cast<uintptr_t>(block), kPropertyInt32);
    }
    if (auto sink = query<IMessageSink>(manager, kIdMessageSink); sink && !sink->IsFiltered(id)) {
        sink->Report(kMessageKind, kErrorLevel, id, properties.get());
    }
    if (id <= 0) {
        setThreadLastError(id, properties.get());
    }
}

}  // namespace vorx::engine
