/*
 * Checks the key-to-text lookup of CStringLocalizer and the process-wide localizer behind
 * lookupText and localizeString. A lookup goes through the localizer's own texts, then through the
 * next localizer if one is set, and ends with the caller's default. The fixture gives each test
 * two fresh, unlinked localizers, while the last test works on shared process state and has to
 * clear it.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "vanto/core/StringLocalizer.h"

namespace vanto {
namespace {

std::string localized(IStringLocalizer& localizer, const char* key, const char* defaultText) {
    return localizer.localize(String(key), String(defaultText)).toStdString();
}

struct Localizer : ::testing::Test {
    P<CStringLocalizer> own = newObject<CStringLocalizer>();
    P<CStringLocalizer> next = newObject<CStringLocalizer>();
};

TEST_F(Localizer, GivesTheDefaultForAKeyItDoesNotKnow) {
    EXPECT_EQ(localized(*own, "vanto.dataSize.KB", "KB"), "KB");
}

TEST_F(Localizer, StoresOneTextPerExactKey) {
    own->setText(String("vanto.k"), String("A"));
    own->setText(String("vanto.k"), String("B"));
    EXPECT_EQ(localized(*own, "vanto.k", "default"), "B");

    // Keys are case-sensitive: the text stored under "A.b" is not found under "a.b".
    own->setText(String("A.b"), String("upper"));
    EXPECT_EQ(localized(*own, "a.b", "default"), "default");
    EXPECT_EQ(localized(*own, "A.b", "default"), "upper");

    // Keys compare by their characters, whatever their storage.
    own->setText(String(u"vanto.\u00e9t\u00e9"), String("summer"));
    EXPECT_EQ(own->localize(String::fromLatin1("vanto.\xE9t\xE9"), String("x")).toStdString(),
              "summer");
}

// A stored empty text is an answer and stops the lookup. A stored null text counts as no entry, so
// the lookup goes on to the next localizer.
TEST_F(Localizer, AnEmptyTextIsATextAndANullTextIsAbsent) {
    own->setText(String("vanto.empty"), String(""));
    const String empty = own->localize(String("vanto.empty"), String("default"));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());

    next->setText(String("vanto.null"), String("from next"));
    own->setNext(next);
    own->setText(String("vanto.null"), String(null));
    EXPECT_EQ(localized(*own, "vanto.null", "default"), "from next");
}

TEST_F(Localizer, AsksTheNextLocalizerForKeysItLacks) {
    next->setText(String("vanto.k"), String("next"));
    next->setText(String("vanto.both"), String("next"));
    own->setText(String("vanto.both"), String("own"));
    own->setNext(next);
    EXPECT_EQ(localized(*own, "vanto.k", "default"), "next");
    EXPECT_EQ(localized(*own, "vanto.both", "default"), "own");
    EXPECT_EQ(localized(*own, "vanto.none", "default"), "default");

    // Clearing removes the own texts but keeps the link, so "vanto.both" now comes from next.
    own->clear();
    EXPECT_EQ(localized(*own, "vanto.both", "default"), "next");

    own->setNext(nullptr);
    // The fixture's pointer is the one reference left, which shows that setNext released the old
    // link.
    EXPECT_EQ(next->getRefCount(), 1);
    EXPECT_EQ(localized(*own, "vanto.k", "default"), "default");
}

TEST_F(Localizer, ServesThreadsThatWriteAndReadAtOnce) {
    constexpr int kThreads = 4;
    constexpr int kKeys = 300;
    std::vector<std::thread> threads;
    // Each thread writes to its own element, so the counters need no lock.
    std::vector<int> wrong(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // The index t is captured by value because the loop changes it while threads run. The rest
        // is captured by reference, which holds because the threads are joined before the test
        // returns.
        threads.emplace_back([&, t] {
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = "vanto.t" + std::to_string(t) + "." + std::to_string(k);
                const std::string text = "text " + std::to_string(k);
                // No two threads use the same key, so a thread must read back exactly what it has
                // just stored, whatever the others write meanwhile.
                own->setText(String::fromUTF8Bytes(key), String::fromUTF8Bytes(text));
                if (own->localize(String::fromUTF8Bytes(key), String("missing")).toStdString() !=
                    text) {
                    ++wrong[static_cast<std::size_t>(t)];
                }
            }
        });
    }
    // The counters may be read only after the joins.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
}

TEST(ProcessLocalizer, IsOneLocalizerBehindTheLookupFunctions) {
    P<IStringLocalizer> localizer = getStringLocalizer();
    EXPECT_EQ(localizer, getStringLocalizer());
    EXPECT_NE(dynamic_cast<CStringLocalizer*>(localizer.get()), nullptr);

    EXPECT_EQ(lookupText(String("vanto.test.Key"), String("English")).toStdString(), "English");
    localizer->setText(String("vanto.test.Key"), String("Englisch"));
    // The earlier lookup that ended in the default must not stick: the same key now gives the
    // stored text.
    EXPECT_EQ(lookupText(String("vanto.test.Key"), String("English")).toStdString(), "Englisch");
    String out;
    localizeString(out, String("vanto.test.Key"), String("English"));
    EXPECT_EQ(out.toStdString(), "Englisch");
    // The localizer outlives this test, so a text left in it would reach later tests in the
    // process.
    localizer->clear();
}

}  // namespace
}  // namespace vanto
