/*
 * Drives a JSON-backed value store through real files in a temporary folder. A test either changes
 * a store and flushes it, or writes raw JSON text itself, and then opens the same name again, so
 * that what it checks has passed through the file and not just through memory. Groups are part of
 * the tree of the store that opened them, which is why flushing the root saves them. Refused
 * accesses are compared by message, since that tells a missing read right from a missing write
 * right.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/JsonParserError.h"
#include "vanto/data/JsonValueStore.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/XmlValueStore.h"
#include "vanto/data/tests/ValueStoreTestSupport.h"

namespace vanto {
namespace {

using test::readFile;
using test::texts;
using test::writeFile;

// The message of the access error the operation raises, or "none".
std::string accessError(const std::function<void()>& operation) {
    try {
        // Just the access error is turned into text; another exception type leaves this function
        // and fails the calling test.
        operation();
    } catch (const CFileAccessDeniedError& error) {
        return error.getMessage().toStdString();
    }
    return "none";
}

struct JsonStore : ::testing::Test {
    test::TemporaryFolder folder;
    // Calling this again with the same name makes a second store over the file, which is how the
    // tests see what a flush has saved.
    P<CJsonValueStore> open(const std::string& name, std::int32_t mode = kValueStoreReadWrite) {
        return newObject<CJsonValueStore>(folder.uri(name), mode);
    }
};

TEST_F(JsonStore, ValuesReadBackAfterFlush) {
    {
        const P<CJsonValueStore> store = open("s.json");
        store->setInt("five", 5);
        // 2^32 needs 33 bits. Cut down to 32 bits it would read as 0, so the default -1 below
        // shows that getInt checks the range.
        store->setInt64("big", INT64_C(4294967296));
        // The magnitude of INT64_MIN does not fit a positive int64_t, so reading the digits first
        // and negating afterwards would overflow.
        store->setInt64("min", INT64_MIN);
        // Mixes what JSON has to escape, quotes and a line break, with characters of two, three
        // and four UTF-8 bytes; the last one is a surrogate pair in UTF-16.
        store->setString("text", String(u"Grüße \"東京\"\n\U0001F600"));
        store->setBool("on", true);
        store->setDouble("tenth", 0.1);
        store->setDouble("third", 1.0 / 3.0);
        store->setDouble("two", 2.0);
        store->setDouble("huge", 1e300);
        store->openGroup("g", kValueStoreReadWrite)->setString("inner", "x");
        store->flush();
    }
    const P<CJsonValueStore> store = open("s.json");
    bool found = false;
    EXPECT_EQ(store->getInt("five", 0, &found), 5);
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getInt64("five", 0), 5);
    EXPECT_EQ(store->getInt("big", -1), -1);  // outside 32 bits
    EXPECT_EQ(store->getInt64("big", 0), INT64_C(4294967296));
    EXPECT_EQ(store->getInt64("min", 0), INT64_MIN);
    EXPECT_EQ(store->getString("text", ""), String(u"Grüße \"東京\"\n\U0001F600"));
    EXPECT_TRUE(store->getBool("on", false));
    // The comparison is exact on purpose: the file must hold enough digits, up to 17 significant
    // ones, for the same double to come back.
    EXPECT_EQ(store->getDouble("tenth", 0), 0.1);
    EXPECT_EQ(store->getDouble("third", 0), 1.0 / 3.0);
    EXPECT_EQ(store->getDouble("two", 0), 2.0);
    EXPECT_EQ(store->getDouble("huge", 0), 1e300);
    EXPECT_EQ(store->openGroup("g", kValueStoreRead)->getString("inner", ""), "x");
    // The keys come back sorted, not in the order they were set, and include the group g, which
    // getGroups lists as well.
    EXPECT_EQ(texts(store->getKeys()),
              (std::vector<std::string>{"big", "five", "g", "huge", "min", "on", "tenth", "text",
                                        "third", "two"}));
    EXPECT_EQ(texts(store->getGroups()), std::vector<std::string>{"g"});
    // No byte-order mark; only the file itself in the folder.
    EXPECT_EQ(readFile(folder.path("s.json")).front(), '{');
    EXPECT_EQ(folder.names(), std::vector<std::string>{"s.json"});
}

TEST_F(JsonStore, GettersOfKindsAndDefaults) {
    writeFile(folder.path("k.json"),
              "{\"int\": 3, \"dbl\": 2.5, \"str\": \"true\", \"other\": \"yes\", \"b\": false,"
              " \"arr\": [1], \"nil\": null}");
    const P<CJsonValueStore> store = open("k.json");
    bool found = false;
    // An integer reads as a double too.
    EXPECT_EQ(store->getDouble("int", 0), 3.0);
    // 2.5 is not an integer, so the default 7 comes back rather than a truncated 2.
    EXPECT_EQ(store->getInt64("dbl", 7), 7);
    EXPECT_EQ(store->getString("int", "d"), "d");
    // Strings can be read as booleans: "true" gives true, while "yes" gives false even though the
    // default passed is true.
    EXPECT_TRUE(store->getBool("str", false));
    EXPECT_FALSE(store->getBool("other", true));
    EXPECT_TRUE(store->getBool("int", true));
    EXPECT_FALSE(store->getBool("b", true));
    // The found flag tells that the key exists, not that its value has the right kind: the array
    // gives the default 9 and still sets it.
    EXPECT_EQ(store->getInt("arr", 9, &found), 9);
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getString("missing", "d", &found), "d");
    EXPECT_FALSE(found);
    EXPECT_EQ(store->getDouble("missing", 1.5), 1.5);
    // A null value still counts as a present key.
    EXPECT_TRUE(store->hasKey("nil"));
    EXPECT_FALSE(store->hasGroup("arr"));
}

TEST_F(JsonStore, AccessModeIsEnforced) {
    writeFile(folder.path("m.json"), "{\"a\": \"x\", \"n\": 1, \"g\": {}}");
    const P<CJsonValueStore> reader = open("m.json", kValueStoreRead);
    EXPECT_EQ(accessError([&] { reader->setString("a", "y"); }), "No write access");
    EXPECT_EQ(accessError([&] { reader->removeKey("a"); }), "No write access");
    EXPECT_EQ(accessError([&] { reader->flush(); }), "No write access");
    // Opening a group that does not exist would mean creating it, so a read-only store refuses.
    EXPECT_EQ(accessError([&] { reader->openGroup("new", kValueStoreReadWrite); }),
              "No write access");
    EXPECT_EQ(reader->getString("a", ""), "x");
    EXPECT_EQ(reader->getInt("n", 0), 1);

    // Without the read bit the file is not even read.
    const P<CJsonValueStore> writer = open("m.json", kValueStoreWrite);
    EXPECT_EQ(accessError([&] { writer->getInt("n", 0); }), "No read access");
    EXPECT_EQ(accessError([&] { writer->getDouble("n", 0); }), "No read access");
    EXPECT_EQ(accessError([&] { writer->getBool("n", false); }), "No read access");
    EXPECT_EQ(accessError([&] { writer->loadBinary("n", nullptr); }), "No read access");
    // Unlike the getters above, getString answers with its default instead of raising the access
    // error.
    EXPECT_EQ(writer->getString("a", "empty"), "empty");
    // The store itself may read, but the requested mode lacks the read bit, and that is enough to
    // refuse an existing group.
    EXPECT_EQ(accessError([&] { reader->openGroup("g", kValueStoreWrite); }), "No read access");
    EXPECT_EQ(writer->getAccessMode(), kValueStoreWrite);
}

TEST_F(JsonStore, GroupsLiveInTheRootsFile) {
    const P<CJsonValueStore> store = open("g.json");
    // Opening a missing group for reading gives null and creates nothing; with write access the
    // group appears in its parent at once, before a value is set.
    EXPECT_FALSE(store->openGroup("burn", kValueStoreRead));
    const P<IValueStore> burn = store->openGroup("burn", kValueStoreReadWrite);
    ASSERT_TRUE(burn);
    EXPECT_EQ(texts(store->getKeys()), std::vector<std::string>{"burn"});
    burn->setInt("speed", 8);
    // Flushing a group does not write the file. The root has to be flushed for the speed to reach
    // the disk.
    burn->flush();
    EXPECT_FALSE(test::fileExists(folder.path("g.json")));
    store->flush();
    EXPECT_EQ(open("g.json")->openGroup("burn", kValueStoreRead)->getInt("speed", 0), 8);
    store->removeGroup("burn");
    EXPECT_FALSE(store->hasGroup("burn"));
}

TEST_F(JsonStore, FilesWithoutAnObjectGiveAnEmptyStore) {
    // An array at the top level and an empty file both count as a store without keys, not as an
    // error.
    for (const char* content : {"[1, 2]", ""}) {
        writeFile(folder.path("e.json"), content);
        EXPECT_FALSE(open("e.json")->getKeys()->hasMore()) << content;
    }
    EXPECT_FALSE(open("missing.json")->getKeys()->hasMore());
}

TEST_F(JsonStore, ChangesWithoutFlushAreLost) {
    open("lost.json")->setString("a", "b");
    EXPECT_FALSE(test::fileExists(folder.path("lost.json")));
}

TEST_F(JsonStore, AFailedReloadKeepsTheContent) {
    const P<CJsonValueStore> store = open("r.json");
    store->setString("kept", "yes");
    store->flush();
    // The text breaks off before the value. The reload must fail without giving up the old
    // content, so a caller can go on using the store.
    writeFile(folder.path("r.json"), "{\"kept\": ");
    EXPECT_THROW(store->reload(), CException);
    EXPECT_EQ(store->getString("kept", ""), "yes");
    writeFile(folder.path("r.json"), "{\"kept\": \"new\"}");
    store->reload();
    EXPECT_EQ(store->getString("kept", ""), "new");
}

TEST_F(JsonStore, AssignToCopiesValuesAndGroups) {
    writeFile(folder.path("a.json"),
              "{\"s\": \"text\", \"i\": -4, \"d\": 0.25, \"b\": true, \"arr\": [1], \"nil\": null,"
              " \"g\": {\"inner\": 1, \"h\": {\"deep\": \"x\"}}}");
    const P<CXmlValueStore> target = newObject<CXmlValueStore>(folder.uri("t.xml"), 3);
    // Read access is enough for the source. The array and the null value are left out of the
    // target, while nested groups are copied at both depths.
    open("a.json", kValueStoreRead)->assignTo(*target);
    EXPECT_EQ(target->getString("s", ""), "text");
    EXPECT_EQ(target->getInt("i", 0), -4);
    EXPECT_EQ(target->getDouble("d", 0), 0.25);
    EXPECT_TRUE(target->getBool("b", false));
    EXPECT_FALSE(target->hasKey("arr"));
    EXPECT_FALSE(target->hasKey("nil"));
    const P<IValueStore> g = target->openGroup("g", kValueStoreRead);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->getInt("inner", 0), 1);
    EXPECT_EQ(g->openGroup("h", kValueStoreRead)->getString("deep", ""), "x");
}

TEST_F(JsonStore, LoadAndStoreWithStreams) {
    const std::string text = "{\"a\": 1.5}";
    const P<CMemoryIOStream> in = newObject<CMemoryIOStream>();
    in->write(text.data(), static_cast<std::int32_t>(text.size()));
    // Writing left the stream position at the end, so it has to go back for load to find the text.
    in->seek(0);
    const P<CJsonValueStore> store = open("l.json");
    store->load(in);
    EXPECT_EQ(store->getDouble("a", 0), 1.5);
    store->setInt("b", 2);
    store->flush();  // detached from the file: nothing is written
    EXPECT_FALSE(test::fileExists(folder.path("l.json")));

    store->setIndent(false);
    const P<CMemoryIOStream> out = newObject<CMemoryIOStream>();
    store->store(out);
    const P<IMemoryBlock> block = out->getMemoryBlock();
    // The length is passed explicitly because a memory block is not a null-terminated string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->getData()), block->getSize()),
              "{\"a\":1.5,\"b\":2}");
}

TEST_F(JsonStore, BinaryValuesAreNotOffered) {
    const P<CJsonValueStore> store = open("bin.json");
    EXPECT_THROW(store->storeBinary("k", "x", 1), CException);
    EXPECT_THROW(store->storeMemoryBlock("k", nullptr), CException);
    // A plain EXPECT_THROW could not look at the method name the error carries. This store has
    // read access, so the call gets past the access check that stops the write-only store in
    // AccessModeIsEnforced.
    try {
        store->loadBinary("k", nullptr);
        FAIL() << "no error";
    } catch (const CMethodNotImplementedError& error) {
        EXPECT_EQ(error.getMethod(), "CJsonValueStore::loadBinary");
    }
}

}  // namespace
}  // namespace vanto
