/*
 * Tests a store of keyed values and nested groups that is kept as an XML file, with values as
 * attributes or child elements and groups as child elements. A change reaches the file at once, so
 * the tests read the raw text or open the same name again to see what was written. Keys are
 * encoded into XML names and decoded again when they are listed. Further tests damage the file,
 * nest it too deeply, reach it through a link or kill its writer, and some stores have no file at
 * all.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/core/tests/LocaleTestSupport.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/XmlStoreNames.h"
#include "vanto/data/XmlSyntaxCheck.h"
#include "vanto/data/XmlValueStore.h"
#include "vanto/data/tests/ValueStoreTestSupport.h"

namespace vanto {
namespace {

using test::readFile;
using test::texts;
using test::writeFile;

// An array, so the expected texts wrap it in std::string before they add a literal.
const char kBom[] = "\xEF\xBB\xBF";

// Runs xmllint on the file; empty when it finds the file well-formed, else its complaint.
std::string xmllintComplaint(const std::string& path) {
    // xmllint complains on its error output, while popen passes on the standard output only; the
    // redirection joins them.
    const std::string command = "xmllint --noout '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    const int status = ::pclose(pipe);
    // The status is added so that a failure without any output, or an xmllint that could not be
    // started, still gives a text that is not empty.
    return status == 0 ? std::string() : output + " (status " + std::to_string(status) + ")";
}

struct XmlStore : ::testing::Test {
    test::TemporaryFolder folder;
    // Each call makes a new store that reads the file afresh. A test that opens a name twice
    // therefore checks what is on disk, not what the first store remembers.
    P<CXmlValueStore> open(const std::string& name, std::int32_t mode = kValueStoreReadWrite) {
        return newObject<CXmlValueStore>(folder.uri(name), mode);
    }
};

TEST(XmlStoreNames, KeysBecomeWellFormedNamesAndBack) {
    const struct {
        const char16_t* key;
        const char16_t* name;
    } cases[] = {
        {u"volume", u"volume"},
        {u"3d", u"__L__3d"},
        {u"my key", u"my__32__key"},
        {u"2nd pass", u"__L__2nd__32__pass"},
        {u"-x", u"__L__-x"},
        {u"", u"__L__"},
        {u"ok_name-1.b", u"ok_name-1.b"},
        {u".hidden", u"__46__hidden"},
        {u"a:b", u"a__58__b"},
        {u"x<y&\"z'", u"x__60__y__38____34__z__39__"},
        {u"/path/to", u"__47__path__47__to"},
        {u"tab\tnew\nline", u"tab__9__new__10__line"},
        {u"Grüße東京", u"Grüße東京"},
        {u"\U0001F600", u"\U0001F600"},
        {u"\u00B7dot", u"__183__dot"},
        {u"a\u00B7b", u"a\u00B7b"},
        {u"\uFFFF", u"__65535__"},
    };
    // Each pair is checked both ways. Neighbouring codes keep their own underscores, so "&"
    // followed by a double quote gives "__38____34__".
    for (const auto& c : cases) {
        EXPECT_EQ(encodeXmlStoreKey(c.key), String(c.name)) << String(c.key);
        EXPECT_EQ(decodeXmlStoreName(c.name), String(c.key)) << String(c.name);
    }
    // Sequences the encoding never writes stay as they are; "__L__" is always removed.
    EXPECT_EQ(decodeXmlStoreName(u"a__65__b"), String(u"a__65__b"));
    EXPECT_EQ(decodeXmlStoreName(u"my__L__key"), String(u"mykey"));
    // A lone surrogate survives as a character reference of its own.
    const char16_t lone[] = {u'a', 0xD800, 0};
    EXPECT_EQ(decodeXmlStoreName(encodeXmlStoreKey(lone)), String(lone));
}

TEST_F(XmlStore, FileFormatAsDocumented) {
    const P<CXmlValueStore> store = open("settings.xml");
    store->setInt("volume", 7);
    store->setString("last folder", "C:\\Data");
    // The group is a temporary here, yet its change must reach the file, which belongs to the
    // store it came from.
    store->openGroup("burn", kValueStoreReadWrite)->setDouble("speed", 4.5);
    EXPECT_EQ(readFile(folder.path("settings.xml")),
              std::string(kBom) +
                  "<valuestore volume=\"7\" last__32__folder=\"C:\\Data\">\n"
                  "\t<burn speed=\"4.5\" />\n"
                  "</valuestore>\n");
}

TEST_F(XmlStore, NothingIsWrittenBeforeTheFirstChange) {
    const P<CXmlValueStore> store = open("new.xml");
    // Neither asking for a missing key nor a flush without changes may create the file.
    store->getString("a", "");
    store->flush();
    EXPECT_FALSE(test::fileExists(folder.path("new.xml")));
    // No flush follows: setting a value is enough to write the file.
    store->setString("a", "b");
    EXPECT_EQ(readFile(folder.path("new.xml")), std::string(kBom) + "<valuestore a=\"b\" />\n");
    // Only the file itself is left in the folder.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"new.xml"});
}

TEST_F(XmlStore, AnyKeyAndValueGivesAWellFormedFileThatReadsBackEqual) {
    // The order matters: the check of the listing below addresses "__L__x" by its position, 15.
    const std::vector<String> keys = {
        u"plain",      u"3d",       u"my key", u"",       u"-1",        u".dot",
        u"a:b",        u"<tag>",    u"x&y",    u"q\"'",   u"tab\there", u"東京 Grüße",
        u"\U0001F600", u"/slash\\", u"a=b",    u"__L__x", u"\u0001ctl", u"#1"};
    const std::vector<String> values = {
        u"",
        u"a & b < c > d \" e ' f",
        u"  leading and trailing  ",
        u"line\nfeed\r\ncarriage\ttab",
        u"&#x41; is not an A",
        u"]]> and <!-- -->",
        u"東京 \U0001F600 Grüße",
    };
    {
        // The inner block lets go of the writing store, so everything after it comes from the
        // file.
        const P<CXmlValueStore> store = open("tricky.xml");
        const P<IValueStore> group = store->openGroup(u"group <1>", kValueStoreReadWrite);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The 18 keys share 7 values in turn, and the group is one value ahead: key 6 has
            // value 6 in the store and value 0 in the group. A value that landed in the wrong
            // place would show.
            store->setString(keys[i], values[i % values.size()]);
            group->setString(keys[i], values[(i + 1) % values.size()]);
        }
        store->setString("control", u"a\u0001b\u0008c\uFFFEd");
        store->setDouble("tenth", 0.1);
        store->setDouble("third", 1.0 / 3.0);
        // The largest finite double and, below it, the smallest positive one: the ends of the
        // range that a text must carry without loss.
        store->setDouble("huge", 1.7976931348623157e308);
        store->setDouble("tiny", 5e-324);
        store->setDouble("negative", -2.5e-7);
        // The smallest integers have no positive counterpart, so reading the digits first and
        // negating afterwards would overflow.
        store->setInt("min", INT32_MIN);
        store->setInt64("min64", INT64_MIN);
        const std::uint8_t bytes[] = {1, 2, 3};
        store->storeBinary("bytes", bytes, 3);
    }
    EXPECT_EQ(xmllintComplaint(folder.path("tricky.xml")), "");

    const P<CXmlValueStore> store = open("tricky.xml", kValueStoreRead);
    const P<IValueStore> group = store->openGroup(u"group <1>", kValueStoreRead);
    ASSERT_TRUE(group);
    std::vector<std::string> expectedKeys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        bool found = false;
        // The default is none of the stored values, so a lookup that fails cannot pass for a
        // match, not even for the empty value.
        EXPECT_EQ(store->getString(keys[i], "missing", &found), values[i % values.size()])
            << keys[i];
        EXPECT_TRUE(found);
        EXPECT_EQ(group->getString(keys[i], "missing"), values[(i + 1) % values.size()]);
        expectedKeys.push_back(keys[i].toStdString());
    }
    // "__L__" in a key of its own is the one sequence that does not survive a listing.
    expectedKeys[15] = "x";
    // Keys are listed decoded and in the order in which they were set.
    EXPECT_EQ(texts(group->getKeys()), expectedKeys);
    // Characters that XML cannot hold are left out.
    EXPECT_EQ(store->getString("control", ""), "abcd");
    // These comparisons are exact: the written text must have enough digits to give back the same
    // double.
    EXPECT_EQ(store->getDouble("tenth", 0), 0.1);
    EXPECT_EQ(store->getDouble("third", 0), 1.0 / 3.0);
    EXPECT_EQ(store->getDouble("huge", 0), 1.7976931348623157e308);
    EXPECT_EQ(store->getDouble("tiny", 0), 5e-324);
    EXPECT_EQ(store->getDouble("negative", 0), -2.5e-7);
    // Enough digits, but no more than needed: 0.1 is not written with a tail of further digits.
    EXPECT_EQ(store->getString("tenth", ""), "0.1");
    EXPECT_EQ(store->getInt("min", 0), INT32_MIN);
    EXPECT_EQ(store->getInt64("min64", 0), INT64_MIN);
    // Binary data is stored as Base64 and can also be read as a string: the bytes 01 02 03 are
    // "AQID".
    EXPECT_EQ(store->getString("bytes", ""), "AQID");
    const P<IMemoryBlock> block = store->loadBinary("bytes", nullptr);
    ASSERT_TRUE(block);
    ASSERT_EQ(block->getSize(), 3);
    EXPECT_EQ(std::memcmp(block->getData(), "\x01\x02\x03", 3), 0);
}

TEST_F(XmlStore, DoublesAreWrittenWithAPointWhateverTheLocale) {
    // German number formatting uses a decimal comma, and 4.5 would become "4,5" if the store
    // followed the locale.
    const vanto::testing::ScopedNumericLocale german("de_DE");
    if (!german.isActive()) {
        // Without the locale the test would pass and prove nothing, so it reports itself as
        // skipped.
        GTEST_SKIP() << "no locale de_DE and no locale sources to make it";
    }
    const P<CXmlValueStore> store = open("locale.xml");
    store->setDouble("speed", 4.5);
    EXPECT_EQ(store->getString("speed", ""), "4.5");
    // Reads the number back while the locale is still active, which tests the parsing as well as
    // the writing.
    EXPECT_EQ(open("locale.xml")->getDouble("speed", 0), 4.5);
}

TEST_F(XmlStore, TextsOfValues) {
    writeFile(folder.path("texts.xml"),
              "<valuestore empty=\"\" word=\"abc\" cap=\"True\" yes=\"true\" n=\" 5\" "
              "comma=\"4,5\" old=\"4.5\" />");
    const P<CXmlValueStore> store = open("texts.xml");
    bool found = false;
    // An empty text is a value that exists: it reads as 0 and counts as found, and the default 9
    // is not used.
    EXPECT_EQ(store->getInt("empty", 9, &found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getDouble("empty", 9), 0.0);
    // A text that is present but no number raises an error. The default only stands in for a
    // missing key.
    EXPECT_THROW(store->getInt("word", 0), CParseError);
    // The whole text must be the number; even the leading blank in " 5" is refused.
    EXPECT_THROW(store->getInt64("n", 0), CParseError);
    EXPECT_THROW(store->getDouble("word", 0), CParseError);
    // Only the exact text "true" is true. "True" reads as false even with a default of true.
    EXPECT_FALSE(store->getBool("cap", true));
    EXPECT_TRUE(store->getBool("yes", false));
    EXPECT_EQ(store->getDouble("old", 0), 4.5);
    // A missing key gives the default itself, also where its text would lose digits.
    EXPECT_EQ(store->getDouble("missing", 1.234567891, &found), 1.234567891);
    EXPECT_FALSE(found);
    EXPECT_EQ(store->getInt64("missing", INT64_MAX), INT64_MAX);
    EXPECT_TRUE(store->getBool("missing", true));
    const P<IMemoryBlock> fallback = newObject<CMemoryBlock>(1);
    // Binary data treats an empty text differently from numbers: the caller's own fallback block
    // is returned, as the comparison of the pointers shows.
    EXPECT_EQ(store->loadBinary("empty", fallback).get(), fallback.get());
}

TEST_F(XmlStore, GroupsAreChildElements) {
    const P<CXmlValueStore> store = open("groups.xml");
    // Opening a missing group for reading gives null and creates neither the group nor the file.
    EXPECT_FALSE(store->openGroup("burn", kValueStoreRead));
    EXPECT_FALSE(test::fileExists(folder.path("groups.xml")));
    // Opening it for reading and writing creates the element and writes the file at once, before
    // it holds a value.
    const P<IValueStore> burn = store->openGroup("burn", kValueStoreReadWrite);
    ASSERT_TRUE(burn);
    EXPECT_EQ(readFile(folder.path("groups.xml")),
              std::string(kBom) + "<valuestore>\n\t<burn />\n</valuestore>\n");
    burn->openGroup("2 deep", kValueStoreReadWrite)->setInt("n", 1);
    store->openGroup("other", kValueStoreReadWrite);
    EXPECT_TRUE(store->hasGroup("burn"));
    EXPECT_FALSE(store->hasKey("burn"));
    EXPECT_EQ(texts(store->getGroups()), (std::vector<std::string>{"burn", "other"}));
    // Only direct children are listed: "2 deep" belongs to burn and does not appear among the
    // groups of the store above.
    EXPECT_EQ(texts(burn->getGroups()), (std::vector<std::string>{"2 deep"}));
    EXPECT_EQ(open("groups.xml")->openGroup("burn", 1)->openGroup("2 deep", 1)->getInt("n", 0), 1);
    store->removeGroup("burn");
    // Removing a group or a key that does not exist does nothing and raises no error.
    store->removeGroup("never there");
    EXPECT_FALSE(open("groups.xml")->hasGroup("burn"));
    store->setString("k", "v");
    store->removeKey("k");
    store->removeKey("never there");
    EXPECT_FALSE(open("groups.xml")->hasKey("k"));
}

// The root's children are found through an index: it must follow every change of them.
TEST_F(XmlStore, GroupsOfTheRootFoundByNameAfterEveryChange) {
    // A store made without a file keeps everything in memory, so the 300 groups cost no writing.
    const P<CXmlValueStore> store = newObject<CXmlValueStore>();
    for (int i = 1; i <= 300; ++i) {
        store->openGroup(String::fromInt(i) + "g", kValueStoreWrite)->setInt("n", i);
    }
    EXPECT_EQ(store->openGroup("150g", kValueStoreRead)->getInt("n", 0), 150);
    EXPECT_FALSE(store->openGroup("301g", kValueStoreRead));
    // Values are child elements too; the first element of a name is the one found.
    store->setString("dup", "first");
    // In this store a second setString adds another element of the same name and does not replace
    // the first.
    store->setString("dup", "second");
    EXPECT_EQ(store->getString("dup", ""), "first");
    EXPECT_TRUE(store->hasGroup("dup"));
    // Value elements count as groups too, so this removes the element "first", and "second" moves
    // up to be the one found.
    store->removeGroup("dup");
    EXPECT_EQ(store->getString("dup", ""), "second");
    // Opens the element that is left instead of adding one, so a single removal afterwards leaves
    // nothing of that name.
    store->openGroup("dup", kValueStoreWrite)->setInt("n", 1);
    store->removeGroup("dup");
    EXPECT_FALSE(store->hasGroup("dup"));
    EXPECT_FALSE(store->openGroup("dup", kValueStoreRead));
    store->removeGroup("7g");
    EXPECT_FALSE(store->hasGroup("7g"));
    EXPECT_TRUE(store->hasGroup("8g"));
    // 300 groups less "7g"; both elements named "dup" are gone already.
    EXPECT_EQ(texts(store->getGroups()).size(), 299u);

    // A reloaded file brings its own children.
    const P<CXmlValueStore> file = open("reloaded.xml");
    file->openGroup("before", kValueStoreWrite)->setInt("n", 1);
    EXPECT_TRUE(file->hasGroup("before"));
    // The file is changed behind the store's back, and names found before the reload must not be
    // found after it.
    writeFile(folder.path("reloaded.xml"), "<valuestore><after n=\"2\"/></valuestore>");
    file->reload();
    EXPECT_FALSE(file->hasGroup("before"));
    EXPECT_EQ(file->openGroup("after", kValueStoreRead)->getInt("n", 0), 2);
}

TEST_F(XmlStore, ValuesAsChildElements) {
    const P<CXmlValueStore> store = open("elements.xml");
    store->setValuesAsAttributes(false);
    store->setString("first key", "one & two");
    store->setInt("n", 5);
    // hasKey and getKeys look at attributes only. A value stored as an element is missing from
    // both, although getString finds it.
    EXPECT_FALSE(store->hasKey("first key"));
    EXPECT_TRUE(store->getKeys()->hasMore() == false);
    EXPECT_EQ(store->getString("first key", ""), "one & two");
    EXPECT_EQ(store->getInt("n", 0), 5);
    EXPECT_EQ(xmllintComplaint(folder.path("elements.xml")), "");
    const P<CXmlValueStore> reread = open("elements.xml");
    // The setting is not part of the file, so each store that should work with elements has to be
    // told again.
    reread->setValuesAsAttributes(false);
    EXPECT_EQ(reread->openGroup("x", kValueStoreReadWrite)->getAccessMode(), kValueStoreReadWrite);
    EXPECT_EQ(reread->getString("first key", ""), "one & two");
}

TEST_F(XmlStore, LoadedDocumentKeepsItsRootButNotItsDeclaration) {
    writeFile(folder.path("foreign.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- before -->\n"
              "<settings a=\"1\">\n<!-- inside -->\n<g b=\"2\"/>\n</settings>\n");
    // The root may have a name other than the store's own "valuestore", and it keeps that name
    // when the file is written.
    const P<CXmlValueStore> store = open("foreign.xml");
    EXPECT_EQ(store->getInt("a", 0), 1);
    store->setInt("c", 3);
    // The comment before the root is lost along with the declaration, while the one inside stays.
    // Indentation and the form of empty elements are the writer's own.
    EXPECT_EQ(readFile(folder.path("foreign.xml")),
              std::string(kBom) +
                  "<settings a=\"1\" c=\"3\">\n\t<!-- inside -->\n\t<g b=\"2\" />\n</settings>\n");
}

TEST_F(XmlStore, MalformedFilesRaiseAndAFailedReloadKeepsTheContent) {
    // The wrong end tag is on the second line, which the message must give together with the
    // file's name without its folder.
    writeFile(folder.path("broken.xml"), "<valuestore a=\"1\">\n<b></c>\n</valuestore>");
    try {
        open("broken.xml");
        FAIL() << "no error";
    } catch (const CParseError& error) {
        EXPECT_EQ(error.getMessage(), "XML Parse Error in file 'broken.xml', line 2.");
    }

    const P<CXmlValueStore> store = open("good.xml");
    store->setString("kept", "yes");
    const P<IValueStore> group = store->openGroup("g", kValueStoreReadWrite);
    writeFile(folder.path("good.xml"), "<valuestore kept=");
    // The new content has to be read completely before the old is given up: after the failure both
    // the store and the group opened earlier go on working.
    EXPECT_THROW(store->reload(), CParseError);
    EXPECT_EQ(store->getString("kept", ""), "yes");
    EXPECT_EQ(group->getString("x", "d"), "d");
    // The next change writes the whole content that was kept.
    store->setString("more", "1");
    EXPECT_EQ(open("good.xml")->getString("kept", ""), "yes");
    // After a reload that succeeds, groups opened before refuse to work.
    store->reload();
    // The group belongs to the tree that the reload replaced, so using it raises an error. It has
    // to be opened again from the store.
    EXPECT_THROW(group->getString("x", ""), CInvalidObjectStateError);
    EXPECT_EQ(store->getString("more", ""), "1");
}

TEST_F(XmlStore, AFileNestedTooDeeplyIsRefusedWithoutExhaustingTheStack) {
    // The tags are never closed, as the depth reached by opening them is all that counts here.
    const auto opened = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) {
            text += "<a>";
        }
        return text;
    };
    // The limit itself is still allowed; one level more is too deep.
    EXPECT_FALSE(CXmlSyntaxCheck::nestsTooDeep(opened(CXmlSyntaxCheck::kMaxNesting)));
    EXPECT_TRUE(CXmlSyntaxCheck::nestsTooDeep(opened(CXmlSyntaxCheck::kMaxNesting + 1)));
    // The file is refused with an ordinary parse error, which calls for the depth to be checked
    // before anything descends into the elements.
    writeFile(folder.path("deep.xml"), "<valuestore>" + opened(200000));
    EXPECT_THROW(open("deep.xml"), CParseError);

    // Markup that only looks like opening tags does not count: comments, CDATA sections,
    // instructions, quoted values, declarations with an internal subset, empty elements.
    std::string shallow;
    // Repeated once more than the limit allows, so that counting just one of these forms as an
    // opening tag would push the depth over it.
    for (int i = 0; i < CXmlSyntaxCheck::kMaxNesting + 1; ++i) {
        shallow +=
            "<!-- <c> --><![CDATA[<d>]]><?p <q>?><!DOCTYPE r [<!ENTITY e \"<x>\">]>"
            "<e f='g>h' i=\"<j>\"/>";
    }
    EXPECT_FALSE(CXmlSyntaxCheck::nestsTooDeep(shallow));
    // A shallow file with many siblings loads.
    std::string siblings = "<?xml version=\"1.0\"?><valuestore q=\"a>b\">";
    // 2000 siblings lie side by side below the root: the depth stays small however many there are.
    for (int i = 0; i < 2000; ++i) {
        siblings += "<!-- <c> --><e f='g>h'/>";
    }
    writeFile(folder.path("shallow.xml"), siblings + "<ok v=\"1\"/></valuestore>");
    const P<IValueStore> group = open("shallow.xml")->openGroup("ok", kValueStoreRead);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getString("v", ""), "1");
}

TEST_F(XmlStore, WritingKeepsPermissionsAndFollowsLinks) {
    const P<CXmlValueStore> store = open("private.xml");
    store->setString("a", "1");
    // Writing replaces the content, and a file created anew in its place would not have this mode
    // by itself.
    ASSERT_EQ(::chmod(folder.path("private.xml").c_str(), 0640), 0);
    ASSERT_EQ(::symlink(folder.path("private.xml").c_str(), folder.path("link.xml").c_str()), 0);
    // The change goes through the link, so it must end up in private.xml and leave link.xml a
    // link.
    open("link.xml")->setString("b", "2");
    struct stat status {};
    ASSERT_EQ(::lstat(folder.path("private.xml").c_str(), &status), 0);
    // The mask drops the file type and keeps the permission bits. lstat does not follow links, so
    // the later call sees the link itself.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    ASSERT_EQ(::lstat(folder.path("link.xml").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(open("private.xml")->getString("b", ""), "2");
}

TEST_F(XmlStore, AProcessKilledWhileWritingLeavesTheOldOrTheNewFile) {
    const std::string path = folder.path("crash.xml");
    // Large enough that printing and writing it take a while.
    const std::string payload(1000000, 'x');
    {
        const P<CXmlValueStore> store = open("crash.xml");
        store->setString("payload", String::fromLatin1(payload.c_str()));
        store->setInt("counter", -1);
    }
    // The different delays let the kill hit different stages of printing, writing and replacing
    // the file.
    for (const int delayMs : {0, 1, 2, 3, 5, 7, 9, 12, 15, 19, 24, 30}) {
        // The child reports through the pipe that it has opened the store. Without this, a short
        // delay could be over before the first write.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const P<CXmlValueStore> store = open("crash.xml");
            ::write(ready[1], "x", 1);  // the writes begin
            // The child stays in this loop until it is killed and so never gets to the parent's
            // code below.
            for (int i = 0;; ++i) {
                store->setInt("counter", i);
            }
        }
        char signal = 0;
        // Blocks until the child is about to write; the delay is counted from here.
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child that ended by itself was not interrupted, and the checks after it would mean
        // nothing.
        ASSERT_TRUE(WIFSIGNALED(status));

        EXPECT_EQ(xmllintComplaint(path), "") << "after " << delayMs << " ms";
        const P<CXmlValueStore> store = open("crash.xml");
        EXPECT_EQ(store->getString("payload", "").getLength(), static_cast<int>(payload.size()));
        // The counter is -1 from the setup or a later number. The default -2 would mean that the
        // value is missing from the file.
        EXPECT_GE(store->getInt("counter", -2), -1);
    }
    // What the killed writers left beside the file goes with the next write.
    open("crash.xml")->setInt("counter", 0);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"crash.xml"});
}

TEST_F(XmlStore, InMemoryStoresAndWriteTo) {
    const std::string text = std::string(kBom) + "<doc a=\"1\"><item>x</item></doc>";
    const P<CMemoryIOStream> source = newObject<CMemoryIOStream>();
    source->write(text.data(), static_cast<std::int32_t>(text.size()));
    // The stream stands at its end after the writing, and the store reads from the current
    // position.
    source->seek(0);
    const P<CXmlValueStore> loaded = newObject<CXmlValueStore>(P<IInStream>(source));
    EXPECT_EQ(loaded->getAccessMode(), kValueStoreReadWrite);
    EXPECT_EQ(loaded->getInt("a", 0), 1);
    loaded->setString("b", "2");  // no file: nothing is written

    const P<CXmlValueStore> empty = newObject<CXmlValueStore>();
    empty->setString("item", "one");
    // Stored as a second element of the same name, so both appear in the output, and reading finds
    // the first.
    empty->setString("item", "two");
    const P<CMemoryIOStream> out = newObject<CMemoryIOStream>();
    empty->writeTo(out, false);
    const P<IMemoryBlock> block = out->getMemoryBlock();
    // With false as the second argument, the output begins with the root element and has no byte
    // order mark.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->getData()), block->getSize()),
              "<valuestore>\n\t<item>one</item>\n\t<item>two</item>\n</valuestore>\n");
    EXPECT_EQ(empty->getString("item", ""), "one");
    out->close();
    empty->writeTo(out, true);  // a closed stream gets nothing
}

TEST_F(XmlStore, OperationsItDoesNotOffer) {
    const P<CXmlValueStore> store = open("none.xml", kValueStoreRead);
    EXPECT_EQ(store->getAccessMode(), kValueStoreRead);
    // Gives the method named in the error, or "no error" when the call returns, so that a mismatch
    // shows which of the two happened.
    const auto methodOf = [](const std::function<void()>& operation) {
        try {
            operation();
        } catch (const CMethodNotImplementedError& error) {
            return error.getMethod().toStdString();
        }
        return std::string("no error");
    };
    EXPECT_EQ(methodOf([&] { store->load(nullptr); }), "CXmlValueStore::load");
    EXPECT_EQ(methodOf([&] { store->store(nullptr); }), "CXmlValueStore::store");
    EXPECT_EQ(methodOf([&] { store->assignTo(*store); }), "CXmlValueStore::assignTo");
    EXPECT_EQ(methodOf([&] { store->storeMemoryBlock("k", nullptr); }), "");
    // The mode is not enforced.
    store->setString("k", "v");
    EXPECT_EQ(open("none.xml")->getString("k", ""), "v");
}

}  // namespace
}  // namespace vanto
