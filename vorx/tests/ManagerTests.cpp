/*
 * Tests what a manager gives its callers: texts readable in narrow and wide form, a message sink
 * that records, and the property bags made by that sink. The fixture makes a new manager for each
 * test, so nothing recorded carries over. Messages go in through the sink interface and are read
 * back through the recording face of the same object.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "vorx/Component.h"

using vorx::Ref;

namespace {

class ManagerTest : public ::testing::Test {
protected:
    Ref<vorx::IManager> manager = Ref<vorx::IManager>::adopt(vorx::createManager());
};

TEST_F(ManagerTest, TextsHoldBothForms) {
    struct Case {
        std::string what;
        Ref<vorx::IString> text;
        std::string narrow;
        std::u16string wide;
    };
    // In Windows-1252 the byte 0x80 is the euro sign and 0xE4 is U+00E4, so the wide form shows a
    // true conversion and not a plain widening of bytes.
    const char narrowIn[] = "a\x80\xE4z";
    const char16_t wideIn[] = u"\u20AC\u00E9\u4E2D\U0001F600!";
    // A count of -1 reads up to the terminator, any other count here limits the input, and a null
    // input gives an empty text, not a null object. A character without a narrow form becomes one
    // question mark, also when it takes two wide units. That narrow literal is split because its
    // characters would otherwise form a trigraph.
    const Case cases[] = {
        {"narrow to the terminator",
         Ref<vorx::IString>::adopt(manager->CreateStringA(narrowIn, -1)), "a\x80\xE4z",
         u"a\u20AC\u00E4z"},
        {"narrow, counted", Ref<vorx::IString>::adopt(manager->CreateStringA(narrowIn, 2)), "a\x80",
         u"a\u20AC"},
        {"narrow none", Ref<vorx::IString>::adopt(manager->CreateStringA(nullptr, -1)), "", u""},
        {"wide", Ref<vorx::IString>::adopt(manager->CreateString(wideIn, -1)),
         "\x80\xE9?"
         "?!",
         wideIn},
        {"wide, second form", Ref<vorx::IString>::adopt(manager->CreateText(wideIn, 3)),
         "\x80\xE9?", u"\u20AC\u00E9\u4E2D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.text);
        EXPECT_EQ(std::string(c.text->GetText()), c.narrow);
        EXPECT_EQ(std::u16string(c.text->GetWideText()), c.wide);
        // The length counts wide units: the full wide case has 6, though its narrow form has only
        // 5 characters.
        EXPECT_EQ(c.text->GetLength(), static_cast<int32_t>(c.wide.size()));
        EXPECT_TRUE(vorx::query<vorx::IString>(c.text.get(), vorx::kIdString));
    }
}

TEST_F(ManagerTest, TheSinkRecordsWhatIsReported) {
    auto sink = vorx::query<vorx::IMessageSink>(manager.get(), vorx::kIdMessageSink);
    ASSERT_TRUE(sink);
    // Always the same sink, and the recording face of it.
    EXPECT_EQ(vorx::query<vorx::IMessageSink>(manager.get(), 19).get(), sink.get());
    auto recorder = vorx::recordingSinkOf(manager.get());
    ASSERT_TRUE(recorder);
    EXPECT_EQ(static_cast<vorx::IMessageSink*>(recorder.get()), sink.get());

    auto values = Ref<vorx::IProperties>::adopt(sink->CreateProperties());
    ASSERT_TRUE(values);
    values->Set("COUNT", 3, vorx::kPropertyInt32);
    sink->Report(1, 2, -42, values.get());
    // A message may come without values, and its record then holds an empty reference.
    sink->Report(0, 0, 7, nullptr);
    // Progress is recorded in a list of its own, so the message count below stays at 2.
    sink->Progress(3, 55);
    const auto messages = recorder->messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, 1);
    EXPECT_EQ(messages[0].level, 2);
    EXPECT_EQ(messages[0].id, -42);
    int32_t count = 0;
    ASSERT_TRUE(messages[0].values);
    // The bag was filled under COUNT; names are found whatever their case.
    EXPECT_TRUE(messages[0].values->GetInt32("count", &count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(messages[1].id, 7);
    EXPECT_FALSE(messages[1].values);
    ASSERT_EQ(recorder->progress().size(), 1u);
    EXPECT_EQ(recorder->progress()[0].percent, 55);
    EXPECT_EQ(recorder->progress()[0].kind, 3);

    EXPECT_FALSE(sink->IsCancelled(0));
    recorder->setCancelled(true);
    // Cancelling is one switch for the whole sink, so the answer is true for an argument of 5 as
    // well, while filtering below is set per id.
    EXPECT_TRUE(sink->IsCancelled(5));
    EXPECT_FALSE(sink->IsFiltered(9));
    recorder->setFiltered(9, true);
    EXPECT_TRUE(sink->IsFiltered(9));
    recorder->setFiltered(9, false);
    EXPECT_FALSE(sink->IsFiltered(9));
    recorder->clear();
    EXPECT_TRUE(recorder->messages().empty());
    EXPECT_TRUE(recorder->progress().empty());

    auto other = Ref<vorx::IManager>::adopt(vorx::createManager());
    EXPECT_NE(vorx::recordingSinkOf(other.get()).get(), recorder.get());
    EXPECT_FALSE(vorx::recordingSinkOf(nullptr));
}

TEST_F(ManagerTest, ReportsFromSeveralThreadsAreAllKept) {
    auto sink = vorx::recordingSinkOf(manager.get());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run. The sink is
        // captured by reference, which holds because the threads are joined before it goes.
        threads.emplace_back([&sink, t] {
            for (int i = 0; i < 500; ++i) {
                sink->Report(t, 0, i, nullptr);
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    // 4 threads with 500 reports each make 2000; a report lost to a race would lower the count.
    EXPECT_EQ(sink->messages().size(), 2000u);
}

TEST_F(ManagerTest, PropertyBagsKeepTypedValues) {
    auto sink = vorx::query<vorx::IMessageSink>(manager.get(), vorx::kIdMessageSink);
    auto bag = Ref<vorx::IProperties>::adopt(sink->CreateProperties());
    auto object = Ref<vorx::IString>::adopt(manager->CreateStringA("x", -1));
    // Values are passed as raw bits with a type beside them: -5 goes in as 4294967291 and GetInt32
    // reads it back as -5.
    bag->Set("Int", static_cast<uint32_t>(-5), vorx::kPropertyInt32);
    bag->Set("Unsigned", 0xFFFFFFF0u, vorx::kPropertyUInt32);
    bag->SetFloat("Real", 2.5f);
    // The object goes in as an address, and the interface type makes the bag take a reference of
    // its own.
    bag->Set("Object", reinterpret_cast<uintptr_t>(object.get()), vorx::kPropertyInterface);
    EXPECT_EQ(bag->GetCount(), 4);

    int32_t i = 0;
    uint32_t u = 0;
    float f = 0;
    vorx::IInterface* o = nullptr;
    EXPECT_TRUE(bag->GetInt32("INT", &i));
    EXPECT_EQ(i, -5);
    EXPECT_TRUE(bag->GetUInt32("unsigned", &u));
    EXPECT_EQ(u, 0xFFFFFFF0u);
    EXPECT_TRUE(bag->GetFloat("Real", &f));
    EXPECT_EQ(f, 2.5f);
    ASSERT_TRUE(bag->GetInterface("object", &o));
    EXPECT_EQ(o, object.get());
    // GetInterface added a reference for the caller; without this release the counts checked below
    // would be one too high.
    o->Release();
    // A getter of another type answers false and leaves out alone.
    i = 99;
    EXPECT_FALSE(bag->GetInt32("Unsigned", &i));
    EXPECT_FALSE(bag->GetInt32("missing", &i));
    EXPECT_EQ(i, 99);
    // Positions start at 0 in the order of setting, and the name keeps the spelling it was set
    // with. With four entries, 4 and -1 lie outside and give null or the empty type.
    auto name = Ref<vorx::IString>::adopt(bag->GetNameAt(3));
    ASSERT_TRUE(name);
    EXPECT_STREQ(name->GetText(), "Object");
    EXPECT_EQ(bag->GetTypeAt(2), vorx::kPropertyFloat);
    EXPECT_EQ(bag->GetValueAt(3), reinterpret_cast<uintptr_t>(object.get()));
    EXPECT_EQ(bag->GetNameAt(4), nullptr);
    EXPECT_EQ(bag->GetTypeAt(-1), vorx::kPropertyNone);

    // Replacing the object releases it.
    auto* counted = static_cast<vorx::CThreadSafeInterface_Impl<vorx::IString, 10>*>(object.get());
    // One reference is the test's and one the bag's; GetValueAt gave out the bare address without
    // adding any.
    EXPECT_EQ(counted->refCount(), 2);
    // The name matches Object regardless of case, so the entry is replaced in place with a new
    // type and the count of entries stays at 4.
    bag->Set("OBJECT", 1, vorx::kPropertyUInt32);
    EXPECT_EQ(counted->refCount(), 1);
    EXPECT_EQ(bag->GetCount(), 4);
    EXPECT_TRUE(bag->Contains("object"));
    EXPECT_FALSE(bag->Contains("objec"));
}

}  // namespace
