/*
 * Checks CIStreamWrapper, which presents a vanto input stream through the COM stream interfaces,
 * and the two helpers that read such a stream whole and find a page's declared charset. The
 * wrapper counts references by hand: it starts with one, which SWrapper gives back at the end of
 * its scope, and the last release closes the stream beneath. CTricklingStream imitates slow input,
 * to show that an empty read is not taken for the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "vanto/data/StringInStream.h"
#include "webbrowser/StreamWrapper.h"

using webbrowser::win32::CIStreamWrapper;

namespace {

// A stream still being filled: every other immediate read finds nothing yet, and each read
// gives at most three bytes.
class CTricklingStream : public vanto::CStringInStream {
public:
    using CStringInStream::CStringInStream;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override {
        // The counter rises before the test, so calls 1, 3 and 5 find nothing and calls 2, 4 and 6
        // deliver. The very first call is empty, and a reader that took 0 for the end would get no
        // bytes.
        if ((++m_calls % 2) == 1) {
            return 0;
        }
        return CStringInStream::readImmediate(buffer, std::min(count, 3));
    }
    std::int32_t read(void* buffer, std::int32_t count) override {
        return CStringInStream::read(buffer, std::min(count, 3));
    }

private:
    int m_calls = 0;
};

// The wrapper of a test, released at the end of its scope.
struct SWrapper {
    explicit SWrapper(const vanto::P<vanto::IInStream>& stream)
        : wrapper(new CIStreamWrapper(stream)) {}
    ~SWrapper() {
        if (wrapper != nullptr) {
            wrapper->Release();
        }
    }
    CIStreamWrapper* wrapper;
};

TEST(StreamWrapper, AnswersTheStreamInterfacesOnly) {
    const SWrapper held(vanto::newObject<vanto::CStringInStream>("x"));
    struct Case {
        const char* what;
        const html::win32::IID& iid;
        bool answered;
    };
    const Case cases[] = {
        {"IUnknown", html::win32::IID_IUnknown, true},
        {"ISequentialStream", webbrowser::win32::IID_ISequentialStream, true},
        {"IStream", webbrowser::win32::IID_IStream, true},
        {"IDispatch", html::win32::IID_IDispatch, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int sentinel = 0;
        // Starts as a valid address so that a refusal has to write null, not just leave the
        // pointer alone.
        void* object = &sentinel;
        const html::win32::HRESULT result = held.wrapper->QueryInterface(c.iid, &object);
        if (c.answered) {
            EXPECT_EQ(result, html::win32::S_OK);
            // All three accepted interfaces give the same pointer, the wrapper's IStream part.
            EXPECT_EQ(object, static_cast<webbrowser::win32::IStream*>(held.wrapper));
            // Release returns the references left: QueryInterface raised the count to 2, and this
            // brings it back to 1 for the next case.
            EXPECT_EQ(held.wrapper->Release(), 1u) << "the answer carried a reference";
        } else {
            EXPECT_EQ(result, html::win32::E_NOINTERFACE);
            EXPECT_EQ(object, nullptr);
        }
    }
    EXPECT_EQ(held.wrapper->Write("a", 1, nullptr), html::win32::E_NOTIMPL);
    EXPECT_EQ(held.wrapper->Seek(0, 0, nullptr), html::win32::E_NOTIMPL);
    EXPECT_EQ(held.wrapper->Stat(nullptr, 0), html::win32::E_NOTIMPL);
    webbrowser::win32::IStream* copy = nullptr;
    EXPECT_EQ(held.wrapper->Clone(&copy), html::win32::E_NOTIMPL);
}

TEST(StreamWrapper, ReadsEveryByteAndNothingAtTheEnd) {
    // Twelve bytes, as the accented letter takes two; in pieces of at most three the trickling
    // stream needs four reads that deliver.
    const std::string page = "<p>Caf\xc3\xa9</p>";
    struct Case {
        const char* what;
        vanto::P<vanto::IInStream> stream;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", vanto::newObject<vanto::CStringInStream>(""), ""},
        {"a page", vanto::newObject<vanto::CStringInStream>(page.c_str()), page},
        {"a stream still filled", vanto::newObject<CTricklingStream>(page.c_str()), page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SWrapper held(c.stream);
        EXPECT_EQ(webbrowser::win32::readWholeStream(*held.wrapper), c.bytes);
        char buffer[8];
        // A value Read must overwrite: at the end it reports success with a count of 0, not an
        // error.
        std::uint32_t read = 99;
        EXPECT_EQ(held.wrapper->Read(buffer, sizeof buffer, &read), html::win32::S_OK);
        EXPECT_EQ(read, 0u);
        // The count pointer is optional, so null must be accepted.
        EXPECT_EQ(held.wrapper->Read(buffer, sizeof buffer, nullptr), html::win32::S_OK);
    }
}

TEST(StreamWrapper, TheLastReleaseClosesTheStream) {
    // The test keeps its own reference to the stream, so it can still ask about it once the
    // wrapper is gone.
    const vanto::P<vanto::IInStream> stream = vanto::newObject<vanto::CStringInStream>("abc");
    auto* const wrapper = new CIStreamWrapper(stream);
    EXPECT_EQ(wrapper->AddRef(), 2u);
    EXPECT_EQ(wrapper->Release(), 1u);
    EXPECT_FALSE(stream->isClosed());
    EXPECT_EQ(wrapper->Release(), 0u);
    EXPECT_TRUE(stream->isClosed());
}

TEST(DeclaredCharset, IsTheMetaElementsOrUtf8) {
    // Tag and attribute match in either case, with single, double or no quotes, and the name keeps
    // its spelling. A charset inside the content attribute counts too, but the same word in plain
    // text does not, and without a declaration the answer is UTF-8.
    const std::pair<const char*, const char*> cases[] = {
        {"<html><head><meta charset='iso-8859-1'>", "iso-8859-1"},
        {"<META CHARSET=\"Windows-1252\">", "Windows-1252"},
        {"<meta http-equiv='Content-Type' content='text/html; charset=koi8-r'>", "koi8-r"},
        {"<meta charset=shift_jis>", "shift_jis"},
        {"<p>charset=latin1 is only text</p>", "UTF-8"},
        {"<html><body>nothing declared</body></html>", "UTF-8"},
        {"", "UTF-8"},
    };
    for (const auto& [page, charset] : cases) {
        EXPECT_EQ(webbrowser::win32::declaredCharset(page), charset) << page;
    }
    // Beyond the first 1024 bytes nothing counts.
    EXPECT_EQ(webbrowser::win32::declaredCharset(std::string(1100, ' ') + "<meta charset=koi8-r>"),
              "UTF-8");
}

}  // namespace
