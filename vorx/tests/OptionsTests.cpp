/*
 * Tests the write options object: values kept under integer ids, the listeners told of changes,
 * the deep copy made by Clone and its entry list, and setting from several threads at once. Each
 * test makes fresh options, and those that watch changes attach a RecordingListener whose log of
 * text lines is compared with the lines expected. The listener sees a change from inside the
 * setter call, so its log also shows the order of attach, changes and detach.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "vorx/Objects.h"
#include "vorx/Writer.h"

namespace {

using vorx::IOptions;
using vorx::Ref;

// Records what the options tell it, one line per call; with reenter set it reads the options
// back from inside the call (the options' lock must not be held then).
class RecordingListener final : public vorx::CInterface_Impl<vorx::IOptionsListener, 153> {
public:
    // A plain vector without a lock, so a listener belongs only on options that one thread sets;
    // the threaded test attaches none.
    std::vector<std::string> calls;
    bool reenter = false;

    void OnAttach(vorx::IInterface*) override { calls.push_back("attached"); }
    void OnDetach(vorx::IInterface*) override { calls.push_back("detached"); }
    void OnOptionChanged(IOptions* options, int32_t option, int64_t value) override {
        std::string line = std::to_string(option) + "=" + std::to_string(value);
        if (reenter) {
            line += " read " + std::to_string(options->GetInt(option));
        }
        // Pushed after the read-back, so a line holds both the value passed in and the value the
        // options already answer at that moment.
        calls.push_back(line);
    }
};

Ref<IOptions> newOptions() {
    // Takes over the reference that comes with the new object without adding one.
    return Ref<IOptions>::adopt(vorx::makeOptions());
}

TEST(WriteOptions, ValuesByIdAsTheyAreSetAndRead) {
    struct Case {
        const char* name;
        int32_t option;
        int64_t set;  // written with SetValue
        // What GetInt answers: the low 32 bits of the value as a signed number, so (5 << 32) | 9
        // reads as 9 and -1 stays -1.
        int32_t asInt;
    };
    const Case cases[] = {
        {"simulate", vorx::kOptionSimulate, 1, 1},
        {"write mode finalizing", vorx::kOptionWriteMode, vorx::kWriteTrackAtOnceFinalize, 3},
        {"speed in KB/s", vorx::kOptionWriteSpeed, 7040, 7040},
        {"negative", 17, -1, -1},
        {"wide value keeps its low half", 40, (int64_t{5} << 32) | 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto options = newOptions();
        EXPECT_FALSE(options->HasValue(c.option));
        // Starts at 99 so that the check below proves a failed GetValue writes 0 and does not
        // leave the variable alone.
        int64_t read = 99;
        EXPECT_FALSE(options->GetValue(c.option, &read));
        EXPECT_EQ(read, 0);
        EXPECT_EQ(options->GetInt(c.option), 0) << "an unset option reads 0";
        options->SetValue(c.option, c.set);
        EXPECT_TRUE(options->HasValue(c.option));
        EXPECT_TRUE(options->HasOption(c.option));
        EXPECT_TRUE(options->GetValue(c.option, &read));
        EXPECT_EQ(read, c.set);
        EXPECT_EQ(options->GetOption(c.option), c.set);
        EXPECT_EQ(options->GetInt(c.option), c.asInt);
    }
}

TEST(WriteOptions, ListenersHearChangesOnlyOutsideTheLock) {
    const auto options = newOptions();
    const auto listener = Ref<RecordingListener>::adopt(new RecordingListener);
    listener->reenter = true;
    EXPECT_FALSE(options->AddListener(nullptr));
    ASSERT_TRUE(options->AddListener(listener.get()));
    EXPECT_FALSE(options->AddListener(listener.get())) << "a listener is registered once";
    // One reference is the test's and one the options'; the refused second AddListener must not
    // leave a third.
    EXPECT_EQ(listener->refCount(), 2) << "the options keep a reference";

    options->SetInt(vorx::kOptionVerify, 1);
    options->SetInt(vorx::kOptionVerify, 1);  // unchanged: nobody is told
    options->SetOption(vorx::kOptionWriteSpeed, 1385);
    // Setting 0 is a change like any other, since the value before it was 1385.
    options->SetValue(vorx::kOptionWriteSpeed, 0);
    ASSERT_TRUE(options->RemoveListener(listener.get()));
    EXPECT_FALSE(options->RemoveListener(listener.get()));
    options->SetInt(vorx::kOptionVerify, 0);
    // Removal gives the reference back, and the change just above must add no line to the log.
    EXPECT_EQ(listener->refCount(), 1);

    // Verify shows up once although it was set to 1 twice, and its later change to 0 comes after
    // the detach.
    const std::vector<std::string> expected = {"attached", "4=1 read 1", "14=1385 read 1385",
                                               "14=0 read 0", "detached"};
    EXPECT_EQ(listener->calls, expected);
}

TEST(WriteOptions, CloneAndEntriesCopyTheValues) {
    const auto options = newOptions();
    const auto listener = Ref<RecordingListener>::adopt(new RecordingListener);
    options->AddListener(listener.get());
    options->SetInt(14, 4155);
    options->SetInt(1, 1);
    options->SetInt(5, 2);

    const auto copy = Ref<IOptions>::adopt(options->Clone());
    ASSERT_TRUE(copy);
    copy->SetInt(1, 0);  // the clone has no listeners and its own values
    EXPECT_EQ(options->GetInt(1), 1);
    // One line for the attach and one for each of the three values set; the change to the clone
    // must not add a fifth.
    EXPECT_EQ(listener->calls.size(), 4u);

    // The page's OK: every entry of the clone goes back into the options.
    const auto entries = Ref<vorx::IEnum>::adopt(copy->GetEntries());
    ASSERT_TRUE(entries);
    // Id 1 still counts as an entry in the clone although its value is now 0: set to 0 is not the
    // same as unset.
    EXPECT_EQ(entries->GetCount(), 3);
    std::vector<std::pair<int32_t, int64_t>> seen;
    while (entries->HasMore()) {
        const auto entry = Ref<vorx::IOptionsEntry>::adopt(
            static_cast<vorx::IOptionsEntry*>(entries->Next(vorx::kIdOptionsEntry)));
        ASSERT_TRUE(entry);
        int64_t value = 0;
        ASSERT_TRUE(copy->GetValue(entry->GetId(), &value));
        // Ids 5 and 14 already hold these values, so copying them back tells nobody; only id 1
        // goes from 1 to 0, which is why "1=0" is the last line below.
        options->SetValue(entry->GetId(), value);
        seen.emplace_back(entry->GetId(), entry->GetValue());
    }
    const std::vector<std::pair<int32_t, int64_t>> expected = {{1, 0}, {5, 2}, {14, 4155}};
    EXPECT_EQ(seen, expected) << "entries in ascending id order";
    EXPECT_EQ(options->GetInt(1), 0);
    EXPECT_EQ(listener->calls.back(), "1=0");
    options->RemoveListener(listener.get());
}

TEST(WriteOptions, ConcurrentWritersLoseNoValue) {
    const auto options = newOptions();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes it while threads run;
        // the options can go by reference because the joins below come before their end.
        threads.emplace_back([&options, t] {
            for (int i = 0; i < 500; ++i) {
                // The ids of the threads never overlap: thread 0 sets 0 to 499, thread 3 sets 3000
                // to 3499.
                options->SetInt(t * 1000 + i, i + 1);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(Ref<vorx::IEnum>::adopt(options->GetEntries())->GetCount(), 2000);
    // Thread 3 at i = 499 wrote id 3499 with the value 500.
    EXPECT_EQ(options->GetInt(3499), 500);
}

}  // namespace
