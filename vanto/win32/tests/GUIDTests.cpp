#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GUID.h"
#include "vanto/core/UniqueNumberGenerator.h"
#include "vanto/win32/GUID.h"

namespace vanto::win32 {
namespace {

constexpr const char* kUpper = "{6B29FC40-CA47-1067-B31D-00DD010662DA}";

// A GUID of some other implementation.
class CForeignGUID : public CObject, public IGUID {
public:
    String toString() const override { return String(kUpper); }
    bool equals(const P<IGUID>&) const override { return false; }
    P<IGUID> parse(const String&) const override { return nullptr; }
};

TEST(GUID, TextsWithAndWithoutBracesGiveTheSameGUID) {
    const P<IGUIDFactory> factory = getGUIDFactory();
    const P<IGUID> reference = factory->createGUID(String(kUpper));
    const char* const texts[] = {
        "6B29FC40-CA47-1067-B31D-00DD010662DA",
        "{6B29FC40-CA47-1067-B31D-00DD010662DA",
        "6B29FC40-CA47-1067-B31D-00DD010662DA}",
        "{6b29fc40-ca47-1067-b31d-00dd010662da}",
    };
    for (const char* text : texts) {
        const P<IGUID> guid = factory->createGUID(String(text));
        EXPECT_EQ(guid->toString().toStdString(), kUpper) << text;
        EXPECT_TRUE(guid->equals(reference)) << text;
        EXPECT_TRUE(reference->equals(guid)) << text;
    }
    const GUID fields = strictCast<IWin32GUID>(reference)->getGUID();
    EXPECT_EQ(fields.data1, 0x6B29FC40u);
    EXPECT_EQ(fields.data2, 0xCA47u);
    EXPECT_EQ(fields.data3, 0x1067u);
    EXPECT_EQ(fields.data4,
              (std::array<std::uint8_t, 8>{0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA}));
}

TEST(GUID, BadTextsRaiseOrParseToNothing) {
    const P<IGUIDFactory> factory = getGUIDFactory();
    const P<IGUID> some = factory->createGUID();
    const String texts[] = {
        String(""),
        String("{}"),
        String("not a guid"),
        String("6B29FC40-CA47-1067-B31D-00DD010662D"),    // a digit short
        String("6B29FC40-CA47-1067-B31D-00DD010662DA0"),  // a digit more
        String("6B29FC40CA47-1067-B31D-00DD010662DA0"),   // a hyphen missing
        String("{{6B29FC40-CA47-1067-B31D-00DD010662DA}}"),
        String("6B29FC40-CA47-1067-B31D-00DD010662DG"),
        String(u"6B29FC40-CA47-1067-B31D-00DD010662D\u00c4"),
        String("6B29FC40-CA47-1067-B31D-00DD010662DA\0", 37),
        String("6B29FC40-CA47-1067-B31D\0-00DD010662DA", 36),
    };
    for (const String& text : texts) {
        EXPECT_FALSE(some->parse(text)) << text;
        try {
            factory->createGUID(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const CException& error) {
            EXPECT_EQ(error.getMessage().toStdString(), "Error create GUID");
            EXPECT_EQ(error.getTitle().toStdString(), "OS Error");
        }
    }
}

TEST(GUID, NewGUIDsAreDistinctAndPrintInTheRegistryForm) {
    const P<IGUIDFactory> factory = getGUIDFactory();
    const std::regex form(
        "\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
    std::set<std::string> texts;
    for (int i = 0; i < 100; ++i) {
        const P<IGUID> guid = factory->createGUID();
        const std::string text = guid->toString().toStdString();
        EXPECT_EQ(text.size(), 38u);
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        EXPECT_TRUE(texts.insert(text).second) << text;
        // The text round trip gives an equal GUID.
        EXPECT_TRUE(guid->parse(guid->toString())->equals(guid));
    }
}

TEST(GUID, ComparingWithAnotherImplementationRaisesTheCastError) {
    const P<IGUID> guid = getGUIDFactory()->createGUID(String(kUpper));
    EXPECT_THROW(guid->equals(newObject<CForeignGUID>()), CCastError);
    EXPECT_FALSE(guid->equals(nullptr));
}

TEST(UniqueNumbers, AreDistinctAcrossThreads) {
    const P<IUniqueNumberGenerator> generator = getUniqueNumberGenerator();
    EXPECT_NE(generator->nextNumber(), generator->nextNumber());
    std::vector<std::vector<std::uint64_t>> drawn(4);
    std::vector<std::thread> threads;
    for (auto& numbers : drawn) {
        threads.emplace_back([&numbers, &generator] {
            for (int i = 0; i < 1000; ++i) {
                numbers.push_back(generator->nextNumber());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::set<std::uint64_t> all;
    for (const auto& numbers : drawn) {
        all.insert(numbers.begin(), numbers.end());
    }
    EXPECT_EQ(all.size(), 4000u);
}

}  // namespace
}  // namespace vanto::win32
