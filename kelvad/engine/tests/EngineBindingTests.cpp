/*
 * Checks the engine's basic services: strings, property bags, disc type names, the shared manager,
 * the last error of each thread and the locale tag. Much of it is about ownership. Functions that
 * return an object hand the caller a reference, which the tests put into a Ref with adopt so that
 * it is released once, while bags and the error store hold references of their own. The tests read
 * reference counts between the steps, so the order of the calls matters. Manager, error store and
 * environment outlive a test, so what a test sets there it also clears or restores.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "kelvad/engine/EngineServices.h"
#include "kelvad/engine/EngineString.h"
#include "kelvad/engine/PropertyBag.h"
#include "vorx/Component.h"
#include "vorx/EntryPoints.h"

using vorx::Ref;

namespace {

TEST(EngineString, ConvertsFromItsCodePageOrFallsBackToTheSystemOne) {
    struct Case {
        const char* what;
        const char* text;
        int32_t codePage;
        int32_t length;
        std::u16string wide;
    };
    // Text that is not valid in its code page is converted again as a whole with the system one,
    // here Windows-1252: the lone C3 becomes U+00C3 instead of a replacement character. An
    // overlong form such as C0 AF counts as invalid too. Code page 437 is not supported, so E9
    // gives U+00E9 and not the Greek letter it stands for there.
    const Case cases[] = {
        {"system code page", "\x80xy", kCodePageAnsi, -1, u"\u20ACxy"},
        {"counted", "abcdef", kCodePageWindows1252, 3, u"abc"},
        {"utf-8", "\xC3\xA4\xF0\x9F\x98\x80", kCodePageUtf8, -1, u"\u00E4\U0001F600"},
        {"invalid utf-8", "a\xC3(", kCodePageUtf8, -1, u"a\u00C3("},
        {"overlong utf-8", "\xC0\xAF", kCodePageUtf8, -1, u"\u00C0\u00AF"},
        {"unknown code page", "\xE9", 437, -1, u"\u00E9"},
        {"empty", "", kCodePageUtf8, -1, u""},
        {"none", nullptr, kCodePageAnsi, -1, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = Ref<vorx::IString>::adopt(new CString_Impl(c.text, c.codePage, c.length));
        // A negative length means up to the terminating zero, otherwise only that many bytes
        // belong to the string.
        const std::string narrow =
            c.text
                ? std::string(c.text, c.length < 0 ? std::string(c.text).size() : size_t(c.length))
                : "";
        EXPECT_EQ(std::string(s->GetText()), narrow);  // the bytes as given
        EXPECT_EQ(std::u16string(s->GetWideText()), c.wide);
        // The length counts UTF-16 units, not bytes or characters: the six UTF-8 bytes above are
        // two characters but three units, as the second needs a surrogate pair.
        EXPECT_EQ(s->GetLength(), static_cast<int32_t>(c.wide.size()));
    }
    // Going back to bytes, the euro sign has a place in the system code page, while a character
    // without one becomes a question mark.
    auto wide = Ref<vorx::IString>::adopt(new CString_Impl(u"\u20AC\u4E2D", -1));
    EXPECT_STREQ(wide->GetText(), "\x80?");
}

TEST(EngineString, CountsItsOwnReferences) {
    auto* s = new CString_Impl("x", kCodePageAnsi, -1);
    EXPECT_EQ(s->AddRef(), 2);
    void* out = nullptr;
    // A successful query adds a reference, the third after the one from construction and the
    // AddRef. A failed one adds none and sets the result to null, so three calls of Release
    // balance the object.
    EXPECT_TRUE(s->QueryInterface(vorx::kIdString, &out));
    EXPECT_EQ(out, static_cast<vorx::IString*>(s));
    EXPECT_FALSE(s->QueryInterface(vorx::kIdProperties, &out));
    EXPECT_EQ(out, nullptr);
    // Release tells only whether references are left, not how many: here two remain and it still
    // returns 1. Just the last call returns 0.
    EXPECT_EQ(s->Release(), 1);
    EXPECT_EQ(s->Release(), 1);  // one reference left, still 1
    EXPECT_EQ(s->Release(), 0);
}

// A bare engine object whose count shows who holds it. It starts with one reference, which belongs
// to the test.
class Counted final : public vorx::CInterface_Impl<vorx::IInterface, 500> {
public:
    ~Counted() override = default;
};

TEST(PropertyBag, TypedEntriesByNameWithoutRegardToCase) {
    auto bag = Ref<vorx::IProperties>::adopt(CreatePropertyBag());
    // Values are stored as unsigned bits beside their type: -7 goes in as 0xFFFFFFF9 and GetInt32
    // reads it back as -7.
    bag->Set("ErrorCode", static_cast<uint32_t>(-7), vorx::kPropertyInt32);
    bag->Set("LASTERROR", 5, vorx::kPropertyUInt32);
    bag->SetFloat("Speed", 1.5f);
    EXPECT_EQ(bag->GetCount(), 3);

    int32_t i = 0;
    uint32_t u = 0;
    float f = 0;
    EXPECT_TRUE(bag->GetInt32("errorcode", &i));
    EXPECT_EQ(i, -7);
    auto name = Ref<vorx::IString>::adopt(new CString_Impl("lasterror", kCodePageAnsi, -1));
    EXPECT_TRUE(bag->GetUInt32(name.get(), &u));
    EXPECT_EQ(u, 5u);
    EXPECT_TRUE(bag->GetFloat("SPEED", &f));
    EXPECT_EQ(f, 1.5f);
    // A read that fails, by type or by name, must leave the caller's variable alone, so 42 has to
    // survive both.
    i = 42;
    EXPECT_FALSE(bag->GetInt32("LASTERROR", &i));  // type 1, not 2
    EXPECT_FALSE(bag->GetInt32("missing", &i));
    EXPECT_EQ(i, 42);

    // Overwriting keeps the first name and the count.
    bag->Set("errorcode", 3, vorx::kPropertyInt32);
    EXPECT_EQ(bag->GetCount(), 3);
    auto first = Ref<vorx::IString>::adopt(bag->GetNameAt(0));
    EXPECT_STREQ(first->GetText(), "ErrorCode");
    EXPECT_EQ(bag->GetValueAt(0), 3u);
    EXPECT_EQ(bag->GetTypeAt(2), vorx::kPropertyFloat);
    // Three entries have the indexes 0 to 2, so these are the nearest ones outside on either side.
    for (const int32_t outside : {-1, 3}) {
        EXPECT_EQ(bag->GetNameAt(outside), nullptr);
        EXPECT_EQ(bag->GetTypeAt(outside), 0);
        EXPECT_EQ(bag->GetValueAt(outside), 0u);
    }
    EXPECT_TRUE(bag->Contains("speed"));
    EXPECT_FALSE(bag->Contains("speeds"));
}

TEST(PropertyBag, ObjectsAreHeldAndReleased) {
    auto* a = new Counted;
    auto* b = new Counted;
    auto bag = Ref<vorx::IProperties>::adopt(CreatePropertyBag());
    bag->Set("PartyID", reinterpret_cast<uintptr_t>(a), vorx::kPropertyInterface);
    // Setting the same object again must not add up: the count stays at 2, one for the test and
    // one for the bag.
    bag->Set("PartyID", reinterpret_cast<uintptr_t>(a), vorx::kPropertyInterface);
    EXPECT_EQ(a->refCount(), 2);
    bag->Set("PartyID", reinterpret_cast<uintptr_t>(b), vorx::kPropertyInterface);
    EXPECT_EQ(a->refCount(), 1);
    EXPECT_EQ(b->refCount(), 2);
    vorx::IInterface* out = nullptr;
    // The caller gets a reference of its own and must release it. The 3 are the test, the bag and
    // out.
    ASSERT_TRUE(bag->GetInterface("partyid", &out));
    EXPECT_EQ(out, b);
    EXPECT_EQ(b->refCount(), 3);
    out->Release();
    bag.reset();
    EXPECT_EQ(b->refCount(), 1);
    a->Release();
    b->Release();
}

TEST(DiscTypes, NamesCategoriesAndKinds) {
    struct Case {
        int32_t type;
        const char* name;
        int32_t category;
        bool rom, rewriteable, writeable;
    };
    // Rewriteable and writeable are separate answers, and neither follows from the other: type 15
    // is rewriteable but not writeable, type 9 the other way round, and type 12 is neither, though
    // it is no ROM. The numbers -1 and 20 lie just outside the known types and still get a name
    // object, with category -1.
    const Case cases[] = {
        {0, "CD-ROM", 0, true, false, false},      {2, "CD-RW", 0, false, true, true},
        {4, "DVD-RAM", 1, false, true, true},      {9, "DVD+R DL", 1, false, false, true},
        {10, "DVD-RW (RO)", 1, false, true, true}, {12, "DVD-R DL (LJ)", 1, false, false, false},
        {13, "BD-ROM", 2, true, false, false},     {15, "BD-R (RR)", 2, false, true, false},
        {16, "BD-RE", 2, false, true, true},       {17, "HDDVD-ROM", 3, true, false, false},
        {19, "HDDVD-RW", 3, false, true, true},    {20, "UNKNOWN", -1, false, false, false},
        {-1, "UNKNOWN", -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto name = Ref<vorx::IString>::adopt(GetStringFromDiscType(c.type));
        ASSERT_TRUE(name);
        EXPECT_STREQ(name->GetText(), c.name);
        EXPECT_EQ(GetDiscTypeCategory(c.type), c.category);
        EXPECT_EQ(IsDiscTypeROM(c.type), c.rom);
        EXPECT_EQ(IsDiscTypeRewriteable(c.type), c.rewriteable);
        EXPECT_EQ(IsDiscTypeWriteable(c.type), c.writeable);
    }
}

TEST(LegacyManager, EmptyUntilSetThenSharedWithItsSink) {
    EXPECT_EQ(GetLegacyManager(), nullptr);
    EXPECT_EQ(GetLegacyManagerService(), nullptr);
    auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    SetLegacyManager(manager.get());
    auto got = Ref<vorx::IManager>::adopt(GetLegacyManager());
    EXPECT_EQ(got.get(), manager.get());
    auto sink = Ref<vorx::IMessageSink>::adopt(GetLegacyManagerService());
    // The sink is the manager's own interface and not a separate object, so both ways must lead to
    // the same pointer.
    EXPECT_EQ(sink.get(), vorx::query<vorx::IMessageSink>(manager.get(), 19).get());
    auto name = Ref<vorx::IString>::adopt(GetStringFromDiscType(14));
    EXPECT_STREQ(name->GetText(), "BD-R");
    // The manager is shared by the whole process. Setting null empties the place again, as the
    // first lines of this test expect to find it.
    SetLegacyManager(nullptr);
    EXPECT_EQ(GetLegacyManager(), nullptr);
}

TEST(LastError, PerThreadErrorsAndTheirObjects) {
    // Zero counts as an error code as well, which is why storing 0 below replaces the entry while
    // storing 5 does not.
    EXPECT_TRUE(IsErrorCode(0));
    EXPECT_TRUE(IsErrorCode(-3));
    EXPECT_FALSE(IsErrorCode(1));

    auto* first = new Counted;
    auto* second = new Counted;
    SetLastErrorForThread(-5, first);
    EXPECT_EQ(GetLastErrorForThread(), -5);
    EXPECT_EQ(VORX_GetLastError(), -5);  // the component's entry point reads the same store
    EXPECT_EQ(first->refCount(), 2);
    SetLastErrorForThread(5, second);  // a success changes nothing
    EXPECT_EQ(GetLastErrorForThread(), -5);
    EXPECT_EQ(second->refCount(), 1);
    // Storing a new error lets go of the old object and holds the new one: first drops from 2 to
    // 1, second rises to 2.
    SetLastErrorForThread(0, second);
    EXPECT_EQ(GetLastErrorForThread(), 0);
    EXPECT_EQ(first->refCount(), 1);
    EXPECT_EQ(second->refCount(), 2);

    // Another thread has its own; when it ends its entry and object go at the next call.
    auto* left = new Counted;
    std::thread([left] {
        EXPECT_EQ(GetLastErrorForThread(), 0);
        SetLastErrorForThread(-9, left);
        EXPECT_EQ(GetLastErrorForThread(), -9);
    }).join();
    // The ended thread's entry still holds its object here. The next line makes the call that
    // clears it, so this count has to be read first.
    EXPECT_EQ(left->refCount(), 2);
    EXPECT_EQ(GetLastErrorForThread(), 0);
    EXPECT_EQ(left->refCount(), 1);

    // An error without an object replaces the entry and releases second, so that the calls of
    // Release below drop the last references.
    SetLastErrorForThread(-1, nullptr);
    EXPECT_EQ(second->refCount(), 1);
    first->Release();
    second->Release();
    left->Release();
}

TEST(LocaleTag, LanguageAndCountryOfTheUsersLocale) {
    const char* saved = std::getenv("LC_ALL");
    // The text is copied because a later setenv may make the pointer from getenv invalid.
    const std::string keep = saved ? saved : "";
    struct Case {
        const char* locale;
        const char* tag;
    };
    // Encoding and modifier are cut off, the underscore becomes a hyphen and the country is put in
    // lower case. A language alone stays as it is, and the C locale has no tag. Only the
    // environment changes between the rows, so the tag has to be worked out anew at each call.
    for (const Case c : {Case{"de_DE.UTF-8", "de-de"}, Case{"pt_BR", "pt-br"},
                         Case{"sr_RS@latin", "sr-rs"}, Case{"eo", "eo"}, Case{"C", ""}}) {
        ::setenv("LC_ALL", c.locale, 1);
        auto tag = Ref<vorx::IString>::adopt(GetLocaleTag());
        EXPECT_STREQ(tag->GetText(), c.tag) << c.locale;
    }
    // A variable that was not set is removed again, as an empty LC_ALL would not be the same
    // state.
    if (saved) {
        ::setenv("LC_ALL", keep.c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
}

}  // namespace
