/*
 * Checks how CStreamManager passes a request for a stream to its registered factories, and which
 * messages the file errors carry. CFakeFactory takes the place of a real factory: it logs each try
 * call, runs an optional hook, and then answers with a memory stream or null. The table kKinds
 * describes the nine stream kinds, so two of the tests can loop over all of them. The remaining
 * manager tests cover order, removal, errors and re-entrant calls, and the last group builds the
 * errors directly and swaps their texts in the shared localizer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamManager.h"

namespace vanto {
namespace {

// The nine stream kinds in the order of the factory's operation pairs.
enum Kind {
    kIn,
    kResetableIn,
    kSeekableIn,
    kOut,
    kResetableOut,
    kSeekableOut,
    kIO,
    kResetableIO,
    kSeekableIO
};

// The defaulted comparison covers all five fields, so one EXPECT_EQ on a vector of calls checks
// the number, the order and the arguments at once.
struct Call {
    Kind kind;
    std::string uri;
    std::int32_t shareMode;
    std::int32_t openMode;  // -1 for the in-stream kinds
    bool deleteOnClose;
    bool operator==(const Call&) const = default;
};

// A factory that answers the try operations of the kinds it offers with a new memory stream
// for URIs of its scheme, and records every call. Its create operations must never be called.
class CFakeFactory : public CObject, public IStreamFactory {
public:
    explicit CFakeFactory(std::string scheme,
                          std::vector<Kind> kinds = {kIn, kResetableIn, kSeekableIn, kOut,
                                                     kResetableOut, kSeekableOut, kIO, kResetableIO,
                                                     kSeekableIO})
        : m_scheme(std::move(scheme)), m_kinds(std::move(kinds)) {}

    std::vector<Call> calls;
    // Holds the newest answer, so a test can check that the manager passed on this very object. A
    // null answer leaves the earlier stream in place.
    P<CMemoryIOStream> lastStream;
    std::function<void()> whileAsked;  // run inside every try operation

    P<IInStream> tryCreateInStream(const IURI& uri, std::int32_t share) override {
        // In-stream operations have neither an open mode nor a delete flag, so -1 and false are
        // recorded for them.
        return answer<IInStream>(kIn, uri, share, -1, false);
    }
    P<IResetableInStream> tryCreateResetableInStream(const IURI& uri, std::int32_t share) override {
        return answer<IResetableInStream>(kResetableIn, uri, share, -1, false);
    }
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI& uri, std::int32_t share) override {
        return answer<ISeekableInStream>(kSeekableIn, uri, share, -1, false);
    }
    P<IOutStream> tryCreateOutStream(const IURI& uri, std::int32_t share, std::int32_t open,
                                     bool del) override {
        return answer<IOutStream>(kOut, uri, share, open, del);
    }
    P<IResetableOutStream> tryCreateResetableOutStream(const IURI& uri, std::int32_t share,
                                                       std::int32_t open, bool del) override {
        return answer<IResetableOutStream>(kResetableOut, uri, share, open, del);
    }
    P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI& uri, std::int32_t share,
                                                     std::int32_t open, bool del) override {
        return answer<ISeekableOutStream>(kSeekableOut, uri, share, open, del);
    }
    P<IIOStream> tryCreateIOStream(const IURI& uri, std::int32_t share, std::int32_t open,
                                   bool del) override {
        return answer<IIOStream>(kIO, uri, share, open, del);
    }
    P<IResetableIOStream> tryCreateResetableIOStream(const IURI& uri, std::int32_t share,
                                                     std::int32_t open, bool del) override {
        return answer<IResetableIOStream>(kResetableIO, uri, share, open, del);
    }
    P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI& uri, std::int32_t share,
                                                   std::int32_t open, bool del) override {
        return answer<ISeekableIOStream>(kSeekableIO, uri, share, open, del);
    }

    P<IInStream> createInStream(const IURI&, std::int32_t) override { return never<IInStream>(); }
    P<IResetableInStream> createResetableInStream(const IURI&, std::int32_t) override {
        return never<IResetableInStream>();
    }
    P<ISeekableInStream> createSeekableInStream(const IURI&, std::int32_t) override {
        return never<ISeekableInStream>();
    }
    P<IOutStream> createOutStream(const IURI&, std::int32_t, std::int32_t, bool) override {
        return never<IOutStream>();
    }
    P<IResetableOutStream> createResetableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                    bool) override {
        return never<IResetableOutStream>();
    }
    P<ISeekableOutStream> createSeekableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                  bool) override {
        return never<ISeekableOutStream>();
    }
    P<IIOStream> createIOStream(const IURI&, std::int32_t, std::int32_t, bool) override {
        return never<IIOStream>();
    }
    P<IResetableIOStream> createResetableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                  bool) override {
        return never<IResetableIOStream>();
    }
    P<ISeekableIOStream> createSeekableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                bool) override {
        return never<ISeekableIOStream>();
    }

private:
    template <class R>
    P<R> answer(Kind kind, const IURI& uri, std::int32_t share, std::int32_t open, bool del) {
        // Recorded before the hook and the checks, so a call counts even if it throws or ends in
        // null.
        calls.push_back({kind, uri.toString().toStdString(), share, open, del});
        // Runs before the answer is made, so the hook can throw in its place or call back into the
        // manager.
        if (whileAsked) {
            whileAsked();
        }
        const bool offered = std::find(m_kinds.begin(), m_kinds.end(), kind) != m_kinds.end();
        // Both conditions must be met: a factory for mem that offers only kIn gives null for an
        // out stream, and a full one for the scheme none gives null for mem:/x.
        if (!offered || !uri.isScheme(String(m_scheme.c_str()))) {
            return nullptr;
        }
        // The stream gets a clone of the URI, so it does not depend on how long the caller's
        // object lives.
        lastStream = newObject<CMemoryIOStream>(nullptr, uri.clone());
        return P<R>(lastStream.get());
    }
    template <class R>
    P<R> never() {
        // A logic_error is not among the error types the tests expect, so a create call passed on
        // to a factory makes them fail.
        throw std::logic_error("the manager called a create operation of a factory");
    }

    std::string m_scheme;
    std::vector<Kind> m_kinds;
};

P<IURI> uriOf(const char* text) {
    return newObject<CURI>(String(text));
}

// One stream kind with its try and its create operation. Both return P<IBase>, so a single loop
// can run operations with different result types, and both take an IStreamFactory, which lets the
// tests pass the manager itself.
struct KindCase {
    const char* name;
    Kind kind;
    std::function<P<IBase>(IStreamFactory&, const IURI&)> tryCreate;
    std::function<P<IBase>(IStreamFactory&, const IURI&)> create;
    Call expected;  // the uri field is filled in by the test
};

// The arguments vary between the rows, and within a row the share mode never equals the open mode,
// so swapped or fixed arguments would show. For example, out passes 0, 2, true and seekable out
// passes 2, 1, true. The lambdas and the expected call of a row must be changed together.
const KindCase kKinds[] = {
    {"in",
     kIn,
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.tryCreateInStream(u, 1)); },
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.createInStream(u, 1)); },
     {kIn, "", 1, -1, false}},
    {"resetable in",
     kResetableIn,
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.tryCreateResetableInStream(u, 2)); },
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.createResetableInStream(u, 2)); },
     {kResetableIn, "", 2, -1, false}},
    {"seekable in",
     kSeekableIn,
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.tryCreateSeekableInStream(u, 0)); },
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.createSeekableInStream(u, 0)); },
     {kSeekableIn, "", 0, -1, false}},
    {"out",
     kOut,
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.tryCreateOutStream(u, 0, 2, true)); },
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.createOutStream(u, 0, 2, true)); },
     {kOut, "", 0, 2, true}},
    {"resetable out",
     kResetableOut,
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.tryCreateResetableOutStream(u, 1, 3, false));
     },
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.createResetableOutStream(u, 1, 3, false));
     },
     {kResetableOut, "", 1, 3, false}},
    {"seekable out",
     kSeekableOut,
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.tryCreateSeekableOutStream(u, 2, 1, true));
     },
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.createSeekableOutStream(u, 2, 1, true));
     },
     {kSeekableOut, "", 2, 1, true}},
    {"IO",
     kIO,
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.tryCreateIOStream(u, 0, 3, false)); },
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.createIOStream(u, 0, 3, false)); },
     {kIO, "", 0, 3, false}},
    {"resetable IO",
     kResetableIO,
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.tryCreateResetableIOStream(u, 1, 2, true));
     },
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.createResetableIOStream(u, 1, 2, true));
     },
     {kResetableIO, "", 1, 2, true}},
    {"seekable IO",
     kSeekableIO,
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.tryCreateSeekableIOStream(u, 2, 3, false));
     },
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.createSeekableIOStream(u, 2, 3, false));
     },
     {kSeekableIO, "", 2, 3, false}},
};

TEST(StreamManager, EveryKindAsksTheSameOperationWithTheSameArguments) {
    auto manager = newObject<CStreamManager>();
    auto factory = newObject<CFakeFactory>("mem");
    manager->addStreamFactory(factory);
    const P<IURI> uri = uriOf("mem:/a/b");
    for (const KindCase& test : kKinds) {
        SCOPED_TRACE(test.name);
        Call expected = test.expected;
        expected.uri = "mem:/a/b";

        // Calls accumulate, so the list is emptied before each operation; otherwise the comparison
        // with a single expected call would fail from the second operation on.
        factory->calls.clear();
        const P<IBase> tried = test.tryCreate(*manager, *uri);
        ASSERT_TRUE(tried);
        // Both sides are compared as IBase pointers, because the addresses of different interfaces
        // of one object can differ.
        EXPECT_EQ(tried.get(), static_cast<IBase*>(factory->lastStream.get()));
        EXPECT_EQ(factory->calls, std::vector<Call>{expected});

        factory->calls.clear();
        const P<IBase> created = test.create(*manager, *uri);  // never a factory's create
        EXPECT_EQ(created.get(), static_cast<IBase*>(factory->lastStream.get()));
        EXPECT_EQ(factory->calls, std::vector<Call>{expected});
    }
}

// At first no factory is registered, later one that answers null for a foreign scheme. Both cases
// end alike: null from the try operation, CFileNotFoundError from create.
TEST(StreamManager, WithoutAnAnsweringFactoryTryGivesNullAndCreateRaises) {
    auto manager = newObject<CStreamManager>();
    const P<IURI> uri = uriOf("file:///tmp/none.txt");
    for (const KindCase& test : kKinds) {
        SCOPED_TRACE(test.name);
        EXPECT_FALSE(test.tryCreate(*manager, *uri));
        EXPECT_THROW(test.create(*manager, *uri), CFileNotFoundError);
    }
    manager->addStreamFactory(newObject<CFakeFactory>("mem"));
    EXPECT_FALSE(manager->tryCreateInStream(*uri, 1));
    try {
        manager->createOutStream(*uri, 0, 2, false);
        FAIL() << "no error";
    } catch (const CFileNotFoundError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "The file '/tmp/none.txt' was not found.");
    }
}

// The order of registration decides. The first factory answers, so the second is not even asked;
// after the removal the second takes over and the call count of the first stays at 1.
TEST(StreamManager, FirstRegisteredFactoryWinsUntilItIsRemoved) {
    auto manager = newObject<CStreamManager>();
    auto first = newObject<CFakeFactory>("mem");
    auto second = newObject<CFakeFactory>("mem");
    manager->addStreamFactory(first);
    manager->addStreamFactory(second);
    const P<IURI> uri = uriOf("mem:/x");

    const P<IInStream> fromFirst = manager->createInStream(*uri, 1);
    EXPECT_EQ(fromFirst.get(), static_cast<IInStream*>(first->lastStream.get()));
    EXPECT_TRUE(second->calls.empty());

    manager->removeStreamFactory(first);
    const P<IInStream> fromSecond = manager->createInStream(*uri, 1);
    EXPECT_EQ(fromSecond.get(), static_cast<IInStream*>(second->lastStream.get()));
    EXPECT_EQ(first->calls.size(), 1u);
}

TEST(StreamManager, FactoryWithoutTheKindIsPassedOver) {
    auto manager = newObject<CStreamManager>();
    // Serves the scheme but not the out kind, so its null must send the search on to the next
    // factory and not end it.
    auto readOnly = newObject<CFakeFactory>("mem", std::vector<Kind>{kIn});
    auto full = newObject<CFakeFactory>("mem");
    manager->addStreamFactory(readOnly);
    manager->addStreamFactory(full);
    const P<IURI> uri = uriOf("mem:/x");

    const P<IOutStream> out = manager->tryCreateOutStream(*uri, 0, 3, false);
    EXPECT_EQ(out.get(), static_cast<IOutStream*>(full->lastStream.get()));
    EXPECT_EQ(readOnly->calls.size(), 1u);  // asked, answered null
    EXPECT_EQ(readOnly->calls[0].kind, kOut);
}

// The scheme none does not answer mem:/x, so each registered entry of the object adds one call per
// search. Added twice and removed once, it is asked once; after the second removal the count stays
// at 1.
TEST(StreamManager, RemovingRemovesOneEntryOfTheSameObject) {
    auto manager = newObject<CStreamManager>();
    auto twice = newObject<CFakeFactory>("none");
    auto stranger = newObject<CFakeFactory>("none");
    manager->addStreamFactory(twice);
    manager->addStreamFactory(twice);
    manager->removeStreamFactory(stranger);  // not registered: nothing happens
    manager->removeStreamFactory(twice);
    const P<IURI> uri = uriOf("mem:/x");
    manager->tryCreateInStream(*uri, 1);
    EXPECT_EQ(twice->calls.size(), 1u);
    manager->removeStreamFactory(twice);
    manager->tryCreateInStream(*uri, 1);
    EXPECT_EQ(twice->calls.size(), 1u);
}

// The hook throws while the manager asks the first factory. The error has to reach the caller, and
// the second factory, which could answer, must not be asked.
TEST(StreamManager, ErrorOfAFactoryStopsTheSearchAndFreesTheLock) {
    auto manager = newObject<CStreamManager>();
    auto failing = newObject<CFakeFactory>("mem");
    failing->whileAsked = [] { throw CError(String("disk on fire")); };
    auto next = newObject<CFakeFactory>("mem");
    manager->addStreamFactory(failing);
    manager->addStreamFactory(next);
    const P<IURI> uri = uriOf("mem:/x");
    EXPECT_THROW(manager->createInStream(*uri, 1), CError);
    EXPECT_TRUE(next->calls.empty());

    // Another thread can register at once: the lock was given back.
    std::thread([&] { manager->removeStreamFactory(failing); }).join();
    // The removal ran on a separate thread, since a lock that allows re-entry would let this
    // thread in even while held. After join() the failing factory is gone and next answers.
    EXPECT_TRUE(manager->tryCreateInStream(*uri, 1));
}

// The outer request asks redirecting, whose hook requests mem:/inner. That search asks redirecting
// again, gets null, and is answered by target. The hook then removes its own factory, redirecting
// answers null for its scheme none, and the outer search must still reach target although the list
// changed meanwhile.
TEST(StreamManager, FactoriesMayUseTheManagerWhileTheyAreAsked) {
    auto manager = newObject<CStreamManager>();
    auto redirecting = newObject<CFakeFactory>("none");
    auto target = newObject<CFakeFactory>("mem");
    P<IInStream> inner;
    bool redirected = false;
    redirecting->whileAsked = [&] {
        if (!redirected) {
            // Set before the nested call, because that call asks this factory again; without the
            // flag the hook would recurse without end.
            redirected = true;
            inner = manager->createInStream(*uriOf("mem:/inner"), 1);  // re-entrant
            manager->removeStreamFactory(redirecting);                 // and itself
        }
    };
    manager->addStreamFactory(redirecting);
    manager->addStreamFactory(target);
    const P<IInStream> outer = manager->createInStream(*uriOf("mem:/outer"), 1);
    ASSERT_TRUE(inner);
    EXPECT_EQ(outer->getURI()->toString().toStdString(), "mem:/outer");
    EXPECT_EQ(inner->getURI()->toString().toStdString(), "mem:/inner");
}

// A file URI appears in the message as its decoded path, so %20 becomes a space, while the http
// URI is quoted as it stands. A detail is appended after a space. A message given as text is taken
// literally: %URI% in it is not replaced, and no URI is kept.
TEST(FileErrors, NotFoundMessagesAndTitle) {
    const P<IURI> file = uriOf("file:///home/a%20b/c.txt");
    const struct {
        const char* name;
        std::function<CFileNotFoundError()> make;
        const char* message;
        bool keepsURI;
    } cases[] = {
        {"URI", [&] { return CFileNotFoundError(file.get()); },
         "The file '/home/a b/c.txt' was not found.", true},
        {"detail and URI", [&] { return CFileNotFoundError(String("(disk gone)"), file.get()); },
         "The file '/home/a b/c.txt' was not found. (disk gone)", true},
        {"foreign URI", [] { return CFileNotFoundError(uriOf("http://h/x%20y").get()); },
         "The file 'http://h/x%20y' was not found.", true},
        {"message", [] { return CFileNotFoundError(String("gone: %URI%")); }, "gone: %URI%", false},
        {"nothing", [] { return CFileNotFoundError(); }, "The file was not found.", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const CFileNotFoundError error = test.make();
        EXPECT_EQ(error.getMessage().toStdString(), test.message);
        EXPECT_EQ(error.getTitle().toStdString(), "FileNotFoundError");
        EXPECT_EQ(static_cast<bool>(error.getURI()), test.keepsURI);
    }
    const CFileNotFoundError withURI(file.get());
    // The kept URI stays encoded; only the message decodes it.
    EXPECT_EQ(withURI.getURI()->toString().toStdString(), "file:///home/a%20b/c.txt");
    const CFileError& asFileError = withURI;
    EXPECT_EQ(asFileError.getTitle().toStdString(), "FileNotFoundError");
}

TEST(FileErrors, AccessDeniedMessagesAndTitle) {
    // The path decodes to /etc/%URI%, which looks like a placeholder. It must come out literally,
    // so text put into the message must not be expanded again.
    const P<IURI> file = uriOf("file:///etc/%25URI%25");
    const CFileAccessDeniedError forURI(file.get());
    EXPECT_EQ(forURI.getMessage().toStdString(), "The access of the file '/etc/%URI%' was denied.");
    EXPECT_EQ(forURI.getTitle().toStdString(), "FileAccessDeniedError");
    EXPECT_TRUE(forURI.getURI());
    const CFileAccessDeniedError withMessage(String("No write access"), nullptr);
    EXPECT_EQ(withMessage.getMessage().toStdString(), "No write access");
    EXPECT_FALSE(withMessage.getURI());
}

// The localizer is shared, so the texts go back to null before the checks; the tests above expect
// the built-in wording. The messages are copied into std::string while the changed texts are in
// force, and %FILE% is replaced by the path of the URI.
TEST(FileErrors, MessagesComeFromTheirTextKeys) {
    const P<IStringLocalizer>& localizer = getStringLocalizer();
    localizer->setText(String("vanto.CFileNotFoundError.Desc"), String("Missing: %FILE%"));
    localizer->setText(String("vanto.CFileNotFoundError.GeneralDesc"), String("Missing"));
    localizer->setText(String("vanto.CFileAccessDeniedError.Desc"), String("Refused: %FILE%"));
    const P<IURI> file = uriOf("file:///x/y");
    const std::string notFound = CFileNotFoundError(file.get()).getMessage().toStdString();
    const std::string general = CFileNotFoundError().getMessage().toStdString();
    const std::string denied = CFileAccessDeniedError(file.get()).getMessage().toStdString();
    localizer->setText(String("vanto.CFileNotFoundError.Desc"), String(null));
    localizer->setText(String("vanto.CFileNotFoundError.GeneralDesc"), String(null));
    localizer->setText(String("vanto.CFileAccessDeniedError.Desc"), String(null));
    EXPECT_EQ(notFound, "Missing: /x/y");
    EXPECT_EQ(general, "Missing");
    EXPECT_EQ(denied, "Refused: /x/y");
}

}  // namespace
}  // namespace vanto
