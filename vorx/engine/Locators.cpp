/*
 * Turns locator texts into locator objects and into read streams. A CLocator holds only its text
 * and finds the size when asked; the service builds locators, joining a name to a parent folder
 * where one is given, and opens streams through openText. There the text is tried first as a local
 * path, then as a file inside an embedded file system. The stream handed out is wrapped in a
 * CFileSource, so its holder can also ask where the data come from.
 */
#include "vorx/engine/Locators.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/engine/ProjectSource.h"

namespace vorx::engine {
namespace {

constexpr std::string_view kFileScheme = "file://";

// A read stream of a file source that also tells its locator: reads go to the stream. The size
// of a local file is the one its stream was made with (the file was looked at just then).
class CFileSource final : public IReadStream, public IReadStreamLocator, private CSharedCount {
public:
    CFileSource(Ref<IReadStream> stream, Ref<CLocator> locator, bool local)
        : m_stream(std::move(stream)), m_locator(std::move(locator)), m_local(local) {}

    int32_t AddRef() override { return addRef(); }
    int32_t Release() override { return release(); }
    bool QueryInterface(int32_t id, void** out) override {
        // The two bases lie at different addresses within the object, so each id needs the cast to
        // its own interface before the pointer goes into a void pointer.
        if (id == kIdInterface || id == kIdReadStream) {
            *out = static_cast<IReadStream*>(this);
        } else if (id == kIdReadStreamLocator) {
            *out = static_cast<IReadStreamLocator*>(this);
        } else {
            // What the stream itself answers (its base stream id among them).
            return m_stream->QueryInterface(id, out);
        }
        AddRef();
        return true;
    }

    uint32_t Read(void* buffer, uint32_t length) override { return m_stream->Read(buffer, length); }
    bool IsEnd() override { return m_stream->IsEnd(); }
    bool HasFailed() override { return m_stream->HasFailed(); }
    uint64_t GetPosition() override { return m_stream->GetPosition(); }
    bool ReadExact(void* buffer, uint32_t length) override {
        return m_stream->ReadExact(buffer, length);
    }
    bool Skip(uint32_t length) override { return m_stream->Skip(length); }
    uint64_t GetSize() override { return m_stream->GetSize(); }
    bool Rewind() override { return m_stream->Rewind(); }

    IString* GetSourceText() override { return m_locator->GetSourceText(); }
    // For a local file the creator is not used and the file is not looked at again, so the size
    // stays the one the stream reports even if the file changes later.
    uint64_t GetSize(IReadStreamCreator* creator) override {
        return m_local ? m_stream->GetSize() : m_locator->GetSize(creator);
    }

private:
    ~CFileSource() override = default;
    const Ref<IReadStream> m_stream;
    const Ref<CLocator> m_locator;
    // Set by openText when the text resolved to a local path; it picks the source of the size in
    // GetSize(creator).
    const bool m_local;
};

// Picks the shortest UTF-8 form for the code point: U+00E9 becomes C3 A9, U+20AC becomes E2 82 AC
// and U+1F600 becomes F0 9F 98 80.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Converts UTF-16 to UTF-8; a null text or one without wide text gives an empty string.
std::string narrowTextOf(IString* text) {
    std::string out;
    const char16_t* wide = text ? text->GetWideText() : nullptr;
    for (size_t i = 0; wide && wide[i] != 0; ++i) {
        char32_t c = wide[i];
        // Looking at wide[i + 1] stays in bounds because wide[i] is not the terminator. The pair
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra step skips its
        // second half.
        if (c >= 0xD800 && c < 0xDC00 && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(out, c);
    }
    return out;
}

CLocator* CLocator::create(std::string text, CEmbeddedVolumes* embedded) {
    return new CLocator(std::move(text), embedded);
}

IString* CLocator::GetSourceText() {
    return makeNarrowText(m_text.c_str(), -1);
}

// Tries the cheapest source first: stat for a local path, the node for an embedded file, and only
// then a stream opened through the creator. A missing file, a folder and an empty file all give 0,
// so 0 does not prove that the file exists.
uint64_t CLocator::GetSize(IReadStreamCreator* creator) {
    if (const auto path = localPathOf(m_text)) {
        struct stat facts {};
        return ::stat(path->c_str(), &facts) == 0 && S_ISREG(facts.st_mode)
                   ? static_cast<uint64_t>(facts.st_size)
                   : 0;
    }
    if (const auto embedded = parseEmbeddedLocator(m_text); embedded && m_embedded) {
        const Ref<INode> node = m_embedded->find(*embedded);
        return node ? node->GetSize() : 0;
    }
    if (creator) {
        const Ref<IString> text = Ref<IString>::adopt(GetSourceText());
        const auto stream = Ref<IReadStream>::adopt(creator->CreateReadStream(text.get(), 0));
        return stream ? stream->GetSize() : 0;
    }
    return 0;
}

CLocatorService* CLocatorService::create(CEmbeddedVolumes* embedded) {
    return new CLocatorService(embedded);
}

bool CLocatorService::QueryInterface(int32_t id, void** out) {
    if (id == kIdInterface || id == kIdLocatorService) {
        *out = static_cast<ILocatorService*>(this);
    } else if (id == kIdReadStreamCreator) {
        *out = static_cast<IReadStreamCreator*>(this);
    } else if (id < 0) {
        *out = this;
    } else {
        *out = nullptr;
        return false;
    }
    AddRef();
    return true;
}

// Checks the form of the text only; whether the file exists shows when it is opened or its size is
// asked.
CLocator* CLocatorService::locatorOf(const std::string& text) {
    if (localPathOf(text) || parseEmbeddedLocator(text)) {
        return CLocator::create(text, m_embedded.get());
    }
    return nullptr;
}

IReadStreamLocator* CLocatorService::CreateLocator(IString* text, IReadStreamLocator* parent,
                                                   int32_t rooted, int32_t, int32_t) {
    const std::string part = narrowTextOf(text);
    // A rooted text, or one without a parent, has to be a complete locator by itself.
    if (rooted || !parent) {
        return locatorOf(part);
    }
    // A name below the parent folder: the parent's text ends in "/" (a folder); the name is
    // escaped the way the parent's kind of locator escapes.
    const Ref<IString> base = Ref<IString>::adopt(parent->GetSourceText());
    std::string whole = narrowTextOf(base.get());
    if (whole.empty() || whole.back() != '/') {
        return nullptr;
    }
    if (whole.substr(0, kFileScheme.size()) == kFileScheme) {
        // Escape the name as a path of its own and drop the scheme and leading slash again.
        const std::string escaped = fileLocatorOf(std::string_view("/" + part));
        whole += escaped.substr(kFileScheme.size() + 1);
    } else {
        // Plain paths and paths inside an embedded tree are not percent-decoded when parsed, so
        // the name goes in unchanged.
        whole += part;
    }
    return locatorOf(whole);
}

// Null for a text of neither form and for a file that cannot be opened. Since a local file is
// opened only at its first read, the checks below are what lets a missing or unreadable one fail
// here instead of in the middle of reading.
IReadStream* CLocatorService::openText(const std::string& text) {
    Ref<IReadStream> stream;
    const auto path = localPathOf(text);
    if (path) {
        // A readable regular file; it is opened when its data are first read.
        struct stat facts {};
        // AT_EACCESS tests with the effective user and group ids, the ones a later open goes by;
        // without it the real ids would be used.
        if (::stat(path->c_str(), &facts) != 0 || !S_ISREG(facts.st_mode) ||
            ::faccessat(AT_FDCWD, path->c_str(), R_OK, AT_EACCESS) != 0) {
            return nullptr;
        }
        stream = Ref<IReadStream>::adopt(
            openLocalSourceFile(*path, static_cast<uint64_t>(facts.st_size)));
    } else if (parseEmbeddedLocator(text)) {
        stream = m_embedded->openFile(text);
    }
    if (!stream) {
        return nullptr;
    }
    return static_cast<IReadStream*>(new CFileSource(
        std::move(stream), Ref<CLocator>::adopt(CLocator::create(text, m_embedded.get())),
        path.has_value()));
}

// Only the locator's text is used, so any implementation of IReadStreamLocator will do, not just
// CLocator.
IReadStream* CLocatorService::CreateFileSource(IReadStreamLocator* locator, int32_t) {
    if (!locator) {
        return nullptr;
    }
    const Ref<IString> text = Ref<IString>::adopt(locator->GetSourceText());
    return openText(narrowTextOf(text.get()));
}

IReadStream* CLocatorService::CreateReadStream(IString* text, int32_t) {
    return openText(narrowTextOf(text));
}

}  // namespace vorx::engine
