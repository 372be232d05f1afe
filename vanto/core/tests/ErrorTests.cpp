/*
 * Checks the framework's exceptions from construction to what(). A table of factories covers the
 * titles and the messages, with their placeholders filled in and their fallbacks for null or empty
 * arguments. Further tests cover what an error keeps of its object or URI, what survives copying
 * and clone(), and how localised texts replace the English ones. The last group follows what(),
 * which returns the message's own bytes where it can and otherwise converts them into a memory
 * block held per thread, so a later call on the same thread overwrites the earlier text.
 */
#include <gtest/gtest.h>

#include <barrier>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/core/IURI.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/ThreadLocalStorage.h"
#include "vanto/core/URI.h"

namespace vanto {
namespace {

// An object with the default text of framework objects.
class CPlain : public CObject {};

// An object whose text is "the parser".
class CDescribed : public CObject {
public:
    // Messages put "object: " in front of this text, which is why the table expects "object: the
    // parser".
    String toString() const override { return String("the parser"); }
};

// A URI that counts how often it was cloned.
class CFakeURI : public CURI {
public:
    // The base class is initialised before m_text, so fromUTF8Bytes reads the text before it is
    // moved away. A null counter turns the counting off; a given one must outlive the URI and its
    // clones.
    explicit CFakeURI(std::string text, int* clones = nullptr)
        : CURI(String::fromUTF8Bytes(text)), m_text(std::move(text)), m_clones(clones) {}

    P<IURI> clone() const override {
        if (m_clones) {
            ++*m_clones;
        }
        // The clone gets the same counter, so cloning a clone is counted in the same place.
        return newObject<CFakeURI>(m_text, m_clones);
    }

private:
    std::string m_text;
    int* m_clones;
};

const P<CPlain> plain = newObject<CPlain>();
const P<CDescribed> described = newObject<CDescribed>();
// Made on first use: parsing a URI touches the object registry, which must not exist yet when
// the tests that start in a fresh process begin.
CFakeURI* sampleURI() {
    static const P<CFakeURI> uri = newObject<CFakeURI>("ftp://host/a b.iso");
    return uri.get();
}

struct ErrorCase {
    const char* name;
    // A factory instead of a finished error: the error is built inside the running test, after the
    // localizer was cleared, and sampleURI() is not called while the table itself is initialised.
    std::function<P<CException>()> make;
    const char* title;
    const char* message;  // UTF-8
};

// Null and empty differ for CError: a null message becomes "Unspecified error", an empty one stays
// empty. CInvalidArgError and CMethodNotImplementedError instead replace an empty argument or
// method name with an "unspecified" text. A missing object also reads differently by class:
// "unknown object", 'null' or nothing between the quotes or brackets.
const ErrorCase kErrorCases[] = {
    {"exception", [] { return P<CException>(newObject<CException>("m", "t")); }, "t", "m"},
    {"error with nothing given", [] { return P<CException>(newObject<CError>()); }, "Error",
     "Unspecified error"},
    {"error with a title only",
     [] { return P<CException>(newObject<CError>(String(null), "Busy")); }, "Busy",
     "Unspecified error"},
    {"error with an empty message",
     [] { return P<CException>(newObject<CError>(String(""), String(""))); }, "", ""},
    {"object error without object, type or message",
     [] { return P<CException>(newObject<CObjectError>(nullptr, nullptr, String(null))); },
     "Object error", "unknown object"},
    {"object error replacing every placeholder",
     [] {
         // The placeholder stands here twice because replacing just the first one would otherwise
         // go unnoticed.
         return P<CException>(newObject<CObjectError>(
             described.get(), nullptr, String("%OBJECTDESC% failed; %OBJECTDESC%.")));
     },
     "Object error", "object: the parser failed; object: the parser."},
    {"object error of a plain object",
     [] { return P<CException>(newObject<CObjectError>(plain.get(), nullptr, String(null))); },
     "Object error", "object: class vanto::(anonymous namespace)::CPlain object"},
    {"object error of a type",
     [] {
         // Without an object the given type describes the error, and the prefix changes from
         // "object: " to "object class: ".
         return P<CException>(
             newObject<CObjectError>(nullptr, &typeid(CDescribed), String("in %OBJECTDESC%")));
     },
     "Object error", "in object class: class vanto::(anonymous namespace)::CDescribed"},
    {"cast error", [] { return P<CException>(newObject<CCastError>(plain.get(), typeid(IURI))); },
     "Cast error",
     "Error casting a 'class vanto::(anonymous namespace)::CPlain' object to 'class "
     "vanto::IURI'."},
    {"cast error of a null object",
     [] { return P<CException>(newObject<CCastError>(nullptr, typeid(int))); }, "Cast error",
     "Error casting a 'null' object to 'int'."},
    {"invalid argument with nothing given",
     [] { return P<CException>(newObject<CInvalidArgError>(String(""), String(null))); },
     "Object error",
     "An invalid argument was passed to method 'unspecified method' of '': unspecified "
     "argument"},
    {"invalid argument of an object",
     [] {
         return P<CException>(
             newObject<CInvalidArgError>("size -1", "CParser::resize", described.get()));
     },
     "Object error",
     "An invalid argument was passed to method 'CParser::resize' of 'object: the parser': size "
     "-1"},
    {"invalid argument of a type",
     [] {
         return P<CException>(newObject<CInvalidArgError>("x", "f", nullptr, &typeid(CDescribed)));
     },
     "Object error",
     "An invalid argument was passed to method 'f' of 'object class: class "
     "vanto::(anonymous namespace)::CDescribed': x"},
    {"invalid state adds a full stop even after one",
     [] { return P<CException>(newObject<CInvalidObjectStateError>("closed.")); }, "Object error",
     "The object is in an invalid state (): closed.."},
    {"invalid state of an object",
     [] { return P<CException>(newObject<CInvalidObjectStateError>("not open", described.get())); },
     "Object error", "The object is in an invalid state (object: the parser): not open."},
    {"method not implemented",
     [] { return P<CException>(newObject<CMethodNotImplementedError>("IFileSystem::copyFile")); },
     "Object error", "Method not implemented (): IFileSystem::copyFile."},
    {"method not implemented without a name, for an object",
     [] {
         return P<CException>(newObject<CMethodNotImplementedError>(String(""), described.get()));
     },
     "Object error", "Method not implemented (object: the parser): unspecified method."},
    {"parse error without message", [] { return P<CException>(newObject<CParseError>()); },
     "Parse error", "Unspecified error"},
    {"parse error", [] { return P<CException>(newObject<CParseError>("unexpected '}'")); },
     "Parse error", "unexpected '}'"},
    {"URI error without URI",
     [] { return P<CException>(newObject<CURIError>(String("Cannot open %URI%."))); }, "Error",
     "Cannot open <uri unknown>."},
    {"URI error",
     [] { return P<CException>(newObject<CURIError>(String("%URI% or %URI%?"), sampleURI())); },
     "Error", "ftp://host/a b.iso or ftp://host/a b.iso?"},
    {"URI error without message",
     [] { return P<CException>(newObject<CURIError>(String(null), sampleURI())); }, "Error",
     "Unspecified error"},
    {"file error",
     [] {
         // The URI appears as its text reads, with the blank in "a b.iso" not escaped. The title
         // differs from the plain "Error" of CURIError.
         return P<CException>(newObject<CFileError>(String("Cannot read '%URI%'"), sampleURI()));
     },
     "FileError", "Cannot read 'ftp://host/a b.iso'"},
    {"file error without URI",
     [] { return P<CException>(newObject<CFileError>(String("Cannot read '%URI%'"))); },
     "FileError", "Cannot read '<uri unknown>'"},
    {"invalid volume id",
     [] { return P<CException>(newObject<CInvalidVolumeIDError>(String("osfs:7"))); },
     "Invalid Volume ID Error", "Invalid volume id: osfs:7"},
    {"URI type not supported",
     [] { return P<CException>(newObject<CURITypeNotSupportedError>(sampleURI())); }, "Error",
     "This type of URI ('ftp://host/a b.iso') is not supported."},
    {"URI type not supported without URI",
     [] { return P<CException>(newObject<CURITypeNotSupportedError>()); }, "Error",
     "This type URI is not supported."},
};

TEST(Errors, TitlesAndMessages) {
    // Texts left by another test would replace the English defaults the table expects.
    getStringLocalizer()->clear();
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.name);
        const P<CException> error = c.make();
        EXPECT_EQ(error->getTitle().toStdString(), c.title);
        EXPECT_EQ(error->getMessage().toStdString(), c.message);
        // For the case that expects empty texts, this requires a string that is empty and not
        // null, so callers can tell that a text is present.
        EXPECT_FALSE(error->getTitle().isNull());
        EXPECT_FALSE(error->getMessage().isNull());
    }
}

TEST(Errors, ObjectErrorsKeepTheirObjectTypeAndTexts) {
    const P<CDescribed> object = newObject<CDescribed>();
    {
        // The error takes its own reference: the count goes from 1 to 2 here and must be back at 1
        // once the inner scope has destroyed both errors.
        const CObjectError error(object.get(), nullptr, String(null));
        EXPECT_EQ(error.getObject(), static_cast<IBase*>(object.get()));
        EXPECT_EQ(object->getRefCount(), 2);
        EXPECT_EQ(*error.getType(), typeid(CDescribed));  // the dynamic class
        // An explicitly given type wins over the dynamic class of the object, here CObject instead
        // of CDescribed.
        const CObjectError typed(object.get(), &typeid(CObject), String(null));
        EXPECT_EQ(*typed.getType(), typeid(CObject));
        // With neither object nor type there is nothing to describe, so getType() gives a null
        // pointer that must be checked before it is dereferenced.
        EXPECT_EQ(CObjectError(nullptr, nullptr, String(null)).getType(), nullptr);
    }
    EXPECT_EQ(object->getRefCount(), 1);

    const CInvalidArgError argument(String("bad"), String("CFoo::bar"));
    EXPECT_EQ(argument.getArgument().toStdString(), "bad");
    EXPECT_EQ(argument.getMethod().toStdString(), "CFoo::bar");
    EXPECT_EQ(CInvalidObjectStateError(String("closed")).getReason().toStdString(), "closed");

    const CMethodNotImplementedError method(String("CZip::deleteFile"));
    const CMethodNotImplementedError copy(method);
    EXPECT_EQ(copy.getMethod().toStdString(), "CZip::deleteFile");
    // The getter returns the name as it was passed, here empty; the words "unspecified method"
    // belong to the message alone.
    EXPECT_TRUE(CMethodNotImplementedError(String("")).getMethod().isEmpty());
}

TEST(Errors, URIErrorsKeepACopyOfTheURIOnlyWithAMessage) {
    // Declared before the URI because the URI and its clones write to it through a pointer.
    int clones = 0;
    const P<CFakeURI> original = newObject<CFakeURI>("file:///a.txt", &clones);

    const CFileError withMessage(String("Cannot read %URI%"), original.get());
    ASSERT_TRUE(withMessage.getURI());
    // The error must hold a clone, so that later changes to the caller's URI cannot alter what the
    // error reports.
    EXPECT_NE(withMessage.getURI().get(), static_cast<IURI*>(original.get()));
    EXPECT_EQ(withMessage.getURI()->toString().toStdString(), "file:///a.txt");
    EXPECT_EQ(clones, 1);

    // A null message leaves no placeholder to fill, and the URI is neither kept nor cloned.
    // CURITypeNotSupportedError keeps none either, although its message shows the URI's text. The
    // counter therefore still stands at 1 below.
    EXPECT_FALSE(CURIError(String(null), original.get()).getURI());
    EXPECT_FALSE(CURITypeNotSupportedError(original.get()).getURI());
    EXPECT_FALSE(CURIError(String("no URI")).getURI());
    EXPECT_EQ(clones, 1);

    // Throwing copies: the copy is a new object that shares the texts and the kept URI.
    const CFileError copy(withMessage);
    // The reference count belongs to each object and is not copied with the texts: the copy starts
    // at 1 whatever the source's count is.
    EXPECT_EQ(copy.getRefCount(), 1);
    // Equal pointers show that copying took another reference to the kept URI and did not clone it
    // again.
    EXPECT_EQ(copy.getURI(), withMessage.getURI());
    EXPECT_EQ(copy.getMessage().get(), withMessage.getMessage().get());
    EXPECT_EQ(copy.getTitle().toStdString(), "FileError");
}

TEST(Errors, CloneIsAPlainExceptionWithTheOnlyReference) {
    try {
        // Thrown by value and caught by its base class, so the handler sees a CFileError that ends
        // with the handler. clone() is the way to keep its texts longer.
        throw CFileError(String("Cannot write %URI%"), sampleURI());
    } catch (const CException& error) {
        const P<CException> kept = error.clone();
        // The clone has the base type and carries over title and message. Whatever a derived class
        // adds, such as the URI, has to be read from the caught error itself.
        EXPECT_EQ(typeid(*kept), typeid(CException));
        EXPECT_EQ(kept->getRefCount(), 1);
        EXPECT_EQ(kept->getTitle().toStdString(), "FileError");
        EXPECT_EQ(kept->getMessage().toStdString(), "Cannot write ftp://host/a b.iso");
    }
}

// The process-wide localizer starts and ends each test empty.
struct LocalisedErrors : ::testing::Test {
    void SetUp() override { getStringLocalizer()->clear(); }
    // Also runs after a failed assertion in the test body, so German texts cannot leak into a
    // later test.
    void TearDown() override { getStringLocalizer()->clear(); }
};

TEST_F(LocalisedErrors, MessagesComeFromTheTextKeysWithTheirPlaceholders) {
    const P<IStringLocalizer> localizer = getStringLocalizer();
    // The class has two keys: this one serves errors with a URI and contains the placeholder, the
    // next one serves errors without a URI.
    localizer->setText(String("vanto.CURITypeNotSupportedError.Desc"),
                       String::fromUTF8Bytes("Adressen wie \"%URI%\" werden nicht unterstützt."));
    localizer->setText(String("vanto.CURITypeNotSupportedError.GeneralDesc"),
                       String("Adresse nicht unterst\xFCtzt."));

    // Built after the texts were set, as the message is expected to come from them.
    const CURITypeNotSupportedError withURI(sampleURI());
    EXPECT_EQ(withURI.getMessage().toStdString(),
              "Adressen wie \"ftp://host/a b.iso\" werden nicht unterstützt.");
    EXPECT_EQ(withURI.getTitle().toStdString(), "Error");  // titles are never localised
    EXPECT_EQ(CURITypeNotSupportedError().getMessage().toStdString(), "Adresse nicht unterstützt.");

    localizer->clear();
    EXPECT_EQ(CURITypeNotSupportedError(sampleURI()).getMessage().toStdString(),
              "This type of URI ('ftp://host/a b.iso') is not supported.");
}

// what() serves the message in the code page.
TEST(ErrorWhat, ReturnsATerminatedCodePageMessageInPlace) {
    const CError error(String("Disk full"));
    // This message is already in the code page and terminated, so what() hands out the string's
    // own data. The pointer is good just as long as that string lives.
    EXPECT_EQ(error.what(), static_cast<const char*>(error.getMessage()->getData()));
    EXPECT_STREQ(error.what(), "Disk full");
}

TEST(ErrorWhat, ConvertsOtherMessagesIntoTheThreadsMemoryBlock) {
    // The expected bytes are Windows-1252, where the euro sign is 0x80. Some literals are split
    // because a hex escape takes in all the hex digits that follow: "\x80" and "5" written
    // together would form one too large number.
    const struct {
        const char* name;
        String message;
        std::string codePage;
    } cases[] = {
        {"UTF-16", String(u"Caf\u00e9 \u20ac5"),
         "Caf\xE9 \x80"
         "5"},
        {"UTF-8",
         String::fromUTF8Bytes("Gr\xC3\xBC\xC3\x9F"
                               "e"),
         "Gr\xFC\xDF"
         "e"},
        {"Latin-1", String::fromLatin1("\xE0 la carte"), "\xE0 la carte"},
        {"a character the code page lacks is dropped", String(u"a\u4e00b"), "ab"},
        {"null", String(null), ""},
    };
    // A new thread starts with no value in the thread variable, so the block found below was put
    // there by what() and not by an earlier test.
    std::thread([&] {
        const P<CThreadLocalStorage> variable = globalObject<CThreadLocalStorage>();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const CException error(c.message, String("t"));
            const char* text = error.what();
            EXPECT_EQ(std::string(text), c.codePage);
            // Fetched again in each round and after what(), because the call may create or replace
            // the block.
            const IMemoryBlock* block = strictCast<IMemoryBlock>(variable->getObject());
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(text, reinterpret_cast<const char*>(block->getData()));
            // The size follows the current text and includes the terminator: "ab" needs 3 bytes,
            // the null message 1. It must shrink as well as grow, as the texts before these are
            // longer.
            EXPECT_EQ(block->getSize(), static_cast<std::int32_t>(c.codePage.size()) + 1);
        }
    }).join();
}

TEST(ErrorWhat, ASecondCallOnTheSameThreadReusesTheBuffer) {
    const CError longer(String(u"a long message in UTF-16"));
    const CError shorter(String(u"short"));
    // The longer text goes first so that the buffer is large enough: 24 characters and a
    // terminator hold "short" without a new allocation.
    const char* first = longer.what();
    EXPECT_STREQ(first, "a long message in UTF-16");
    EXPECT_EQ(shorter.what(), first);
    // The pointer from the first error now shows the second error's text. Callers that need both
    // have to copy the first before calling what() again.
    EXPECT_STREQ(first, "short");
    // Growing the buffer keeps the right text.
    EXPECT_STREQ(longer.what(), "a long message in UTF-16");
}

TEST(ErrorWhat, ThreadsDoNotOverwriteEachOthersText) {
    constexpr int kThreads = 4;
    // Holds the threads until all four conversions are done. Without it a thread could read its
    // text before another had the chance to overwrite a shared buffer, and the test would prove
    // nothing.
    std::barrier allConverted(kThreads);
    std::vector<std::string> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            // Adding i to '0' gives one digit, so kThreads must not exceed 10.
            const std::u16string text = u"message of thread " + std::u16string(1, u'0' + i);
            const CError error(String(text.c_str(), static_cast<std::int32_t>(text.size())));
            const char* converted = error.what();
            allConverted.arrive_and_wait();  // every thread has written its own text
            // Copies the characters while the thread still runs, since its block goes with it.
            // Each thread writes to its own element, which needs no lock.
            seen[static_cast<std::size_t>(i)] = converted;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], "message of thread " + std::to_string(i));
    }
}

TEST(ErrorWhat, AForeignValueInTheThreadVariableDoesNotLoseTheText) {
    std::thread([] {
        const P<CThreadLocalStorage> variable = globalObject<CThreadLocalStorage>();
        const P<CPlain> foreign = newObject<CPlain>();
        // Occupies the variable with an object that is no memory block. what() has to notice this,
        // still deliver the text and leave the stranger in place, as the owner of that value may
        // rely on it.
        variable->setObject(foreign.get());
        const CError error(String(u"\u00dcberlauf"));
        EXPECT_STREQ(error.what(),
                     "\xDC"
                     "berlauf");
        EXPECT_EQ(variable->getObject(), static_cast<IBase*>(foreign.get()));
        // Empties the variable while the foreign object is still alive, before the locals are
        // destroyed.
        variable->setObject(nullptr);
    }).join();
}

}  // namespace
}  // namespace vanto
