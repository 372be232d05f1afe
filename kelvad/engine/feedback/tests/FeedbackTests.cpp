/*
 * Checks the feedback sink from both ends: the tests make the calls an engine would make, then
 * compare what arrives at the page, what the run report records and what the sink's getters
 * answer. Time comes from the fixture's now, so a throttle is tested by setting now before a call.
 * Taking the page's posts empties its list, so each step compares only its own. Steps within a
 * test share one sink, and its throttles and first error carry over between them.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "kelvad/engine/feedback/EngineMessageTexts.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/tests/FakeFeedbackHost.h"
#include "kelvad/engine/feedback/tests/RecordingPage.h"
#include "kelvad/engine/feedback/tests/TestValues.h"

namespace {

// The sink on a virtual clock, with one page registered for all its targets.
class FeedbackTest : public ::testing::Test {
protected:
    FeedbackTest() { page.registerWith(*sink); }
    // The sink is given up through its reference count, not with delete. This body runs before the
    // members are destroyed, so the host, the clock value and the page are still alive at that
    // point.
    ~FeedbackTest() override { sink->Release(); }

    // errorWord is what GetLastErrorId later answers; it is a different number from the message
    // id, which HasError answers.
    void message(int32_t id, const std::vector<STestValue>& values = {}, int32_t errorWord = -1) {
        const vorx::Ref<vorx::IProperties> bag = makeValues(values);
        EXPECT_TRUE(sink->OnMessage(0, errorWord, 0, id, bag.get()));
    }
    // How many elements of the name the run report holds.
    size_t recorded(const std::string& element) {
        const std::string text = host.report.ToString();
        size_t count = 0;
        for (size_t at = text.find("<" + element); at != std::string::npos;
             at = text.find("<" + element, at + 1)) {
            // The next character must end the tag name, so that counting error does not also count
            // a longer name with the same start. At the end of the text this reads the terminating
            // zero, which std::string allows.
            const char next = text[at + 1 + element.size()];
            count += next == ' ' || next == '>' || next == '/' ? 1 : 0;
        }
        return count;
    }

    // host, now and pumps must stay above sink: members are initialised in declaration order, and
    // the sink takes the host by reference while its callbacks use the other two.
    CFakeFeedbackHost host;
    // Throttle windows are first measured from this value, so a progress call at 1300 is still too
    // early and one at 1400 passes.
    uint32_t now = 1000;
    int pumps = 0;
    CFeedback_Impl* sink = new CFeedback_Impl(
        host, [this] { return now; }, [this] { ++pumps; });
    CRecordingPage page;
};

// A gap of 300 ms is still throttled and one of 400 ms passes. A call of another kind restarts the
// window: 2400 is 500 ms after the last post, yet only 100 ms after the kind 4 call at 2300. The
// first 99 skips the throttle once; a lower value, even a throttled one as at 1460, lets the next
// 99 through again.
TEST_F(FeedbackTest, ProgressIsThrottledAndTheFirst99PostedOnce) {
    struct SStep {
        const char* what;
        uint32_t at;
        int32_t kind;
        int32_t percent;
        std::vector<SPosted> expected;
    };
    const std::vector<SStep> steps = {
        {"inside the first window", 1300, 1, 1, {}},
        {"after the window", 1400, 1, 5, {{kMsgProgress, 1, 5}}},
        {"throttled", 1410, 1, 10, {}},
        {"throttled", 1420, 1, 50, {}},
        {"the first 99 passes", 1430, 1, 99, {{kMsgProgress, 1, 99}}},
        {"repeated 99", 1440, 1, 99, {}},
        {"100 after 99", 1450, 1, 100, {}},
        {"below 99 again", 1460, 1, 50, {}},
        {"99 again passes", 1470, 1, 99, {{kMsgProgress, 1, 99}}},
        {"after the window", 1900, 1, 100, {{kMsgProgress, 1, 100}}},
        {"another kind restarts the window", 2300, 4, 20, {}},
        {"so this one is throttled", 2400, 1, 30, {}},
        {"phase progress", 2800, 9, 40, {{kMsgPhaseProgress, 9, 40}}},
        {"reset", 3200, 7, 60, {{kMsgProgress, 7, 60}}},
        {"step progress", 3600, 2, 70, {{kMsgProgress, 2, 70}}},
        {"main progress of kind 25", 4000, 25, 75, {{kMsgProgress, 25, 75}}},
    };
    for (const SStep& step : steps) {
        now = step.at;
        EXPECT_TRUE(sink->OnProgress(0, step.kind, step.percent));
        EXPECT_EQ(page.take(), step.expected) << step.what << " at " << step.at;
    }
    EXPECT_DOUBLE_EQ(sink->GetProgressFraction(), 0.75);
    EXPECT_EQ(sink->GetProgressState(), 2);
    // Without a progress window, main progress changes nothing.
    sink->SetProgressTarget(nullptr, 0);
    // The throttle is open again 400 ms after the last row, so it is the missing window that keeps
    // the 80 percent out.
    now = 4400;
    sink->OnProgress(0, 1, 80);
    EXPECT_TRUE(page.take().empty());
    EXPECT_DOUBLE_EQ(sink->GetProgressFraction(), 0.75);
    sink->ResetProgressWindow();
    EXPECT_DOUBLE_EQ(sink->GetProgressFraction(), 0.0);
}

// A call that is held back leaves the window's start alone: 2200 passes because it is 400 ms after
// the restart at 1800, although only 300 ms after the throttled call at 1900.
TEST_F(FeedbackTest, BufferLevelIsThrottled) {
    struct SStep {
        uint32_t at;
        int32_t kind;
        int32_t level;
        std::vector<SPosted> expected;
    };
    const std::vector<SStep> steps = {
        {1200, 0, 10, {}},
        {1400, 0, 50, {{kMsgBufferLevel, 0, 50}}},
        {1500, 0, 60, {}},
        // Another kind posts nothing but restarts the window.
        {1800, 1, 70, {}},
        {1900, 0, 80, {}},
        {2200, 0, 90, {{kMsgBufferLevel, 0, 90}}},
    };
    for (const SStep& step : steps) {
        now = step.at;
        EXPECT_TRUE(sink->OnBufferLevel(0, step.kind, step.level));
        EXPECT_EQ(page.take(), step.expected) << step.at;
    }
}

// In these rows kind 1 follows answer A, kind 3 is yes with A or B, kind 2 follows D, kinds 6, 7
// and 24 follow C, and kind 8 follows E. Kinds 0 and 4 stay no even with all five answers set.
TEST_F(FeedbackTest, AnswersByKindOfQuestion) {
    struct SCase {
        const char* answers;
        int32_t kind;
        bool expected;
    };
    const SCase cases[] = {
        {"", 1, false}, {"A", 1, true},      {"B", 1, false},     {"A", 3, true},
        {"B", 3, true}, {"", 3, false},      {"D", 2, true},      {"A", 2, false},
        {"C", 6, true}, {"C", 7, true},      {"C", 24, true},     {"ABDE", 6, false},
        {"E", 8, true}, {"ABCDE", 0, false}, {"ABCDE", 4, false},
    };
    for (const SCase& row : cases) {
        const std::string set = row.answers;
        sink->SetAnswerA(set.find('A') != std::string::npos);
        sink->SetAnswerB(set.find('B') != std::string::npos);
        sink->SetAnswerC(set.find('C') != std::string::npos);
        sink->SetAnswerD(set.find('D') != std::string::npos);
        sink->SetAnswerE(set.find('E') != std::string::npos);
        EXPECT_EQ(sink->AskDecision(0, row.kind), row.expected)
            << "answers " << set << ", kind " << row.kind;
    }
}

TEST_F(FeedbackTest, SpeedsAreSmoothedAndReportedEvery20Seconds) {
    now = 21001;
    sink->OnSpeed(0, 1, 1000);
    // At 21001 just over 20 seconds have passed since 1000, so the first sample is reported at
    // once. Starting from 0, the average takes a tenth of it: 1000 becomes 100. Both averages are
    // posted together, although no write sample has come in yet.
    EXPECT_EQ(page.take(), (std::vector<SPosted>{{kMsgSpeed, 1, 100}, {kMsgSpeed, 0, 0}}));
    const std::string report = host.report.ToString();
    EXPECT_NE(report.find("<vorx:read-speed value=\"100\""), std::string::npos) << report;
    EXPECT_NE(report.find("<vorx:write-speed value=\"0\""), std::string::npos) << report;
    // Within the next 20 seconds the averages go on changing, 500 giving a write average of 50,
    // but nothing is posted. The kind 3 sample touches neither average.
    now += 5000;
    sink->OnSpeed(0, 0, 500);
    sink->OnSpeed(0, 3, 800);
    EXPECT_TRUE(page.take().empty());
    EXPECT_DOUBLE_EQ(sink->GetAverageWriteSpeed(), 50.0);
    EXPECT_DOUBLE_EQ(sink->GetAverageReadSpeed(), 100.0);
    EXPECT_EQ(recorded("performance"), 1u);
}

// A call from another thread neither pumps nor uses up the interval: at 2000 the thread's call
// leaves the count at 1, and the fixture thread's call at the same tick still pumps.
TEST_F(FeedbackTest, ThePumpRunsOnlyOnItsThreadAndNotTooOften) {
    sink->SetMessagePump(std::this_thread::get_id(), 300);
    now = 1200;
    sink->AskDecision(0, 1);
    EXPECT_EQ(pumps, 0);
    now = 1400;
    sink->OnProgress(0, 1, 10);
    EXPECT_EQ(pumps, 1);
    now = 1600;
    sink->AskDecision(0, 1);
    EXPECT_EQ(pumps, 1);
    now = 2000;
    std::thread([this] { sink->AskDecision(0, 1); }).join();
    EXPECT_EQ(pumps, 1);
    sink->AskDecision(0, 1);
    EXPECT_EQ(pumps, 2);
    // A default thread id stands for no running thread, so no caller matches it and the pump stays
    // off however much time has passed.
    sink->SetMessagePump({}, 300);
    now = 5000;
    sink->AskDecision(0, 1);
    EXPECT_EQ(pumps, 2);
    EXPECT_EQ(page.take(), (std::vector<SPosted>{{kMsgProgress, 1, 10}}));
}

TEST_F(FeedbackTest, ValuesAndInterfaces) {
    sink->PostValue(42.5);
    EXPECT_EQ(page.take(), (std::vector<SPosted>{{kMsgRemainingSeconds, 0, 0, {}, 42.5}}));
    sink->SetValueTarget(nullptr, 0);
    sink->PostValue(1.0);
    EXPECT_TRUE(page.take().empty());
    for (const int32_t id : {0, 2, 11}) {
        void* out = nullptr;
        EXPECT_EQ(sink->QueryInterface(id, &out), id != 11) << id;
        if (out != nullptr) {
            EXPECT_EQ(out, static_cast<vorx::IFeedback*>(sink));
            // Gives back the reference QueryInterface added; the 1 that remains is the fixture's
            // own.
            EXPECT_EQ(sink->Release(), 1);
        }
    }
}

// The detail line carries the engine's own text and the status line the program's wording, so one
// message gives two different texts. Not each id causes a disc event; the file error -19 in the
// next test posts none.
TEST_F(FeedbackTest, MessagesReachTheirTargetsInOrder) {
    message(37, {{"%_DT%", 1}});
    EXPECT_EQ(page.take(),
              (std::vector<SPosted>{{kMsgDiscEvent, 0, 37},
                                    {kMsgMessageDetail, 0, 0, "Recording CD/DVD: (DT:1)"},
                                    {kMsgStatusText, 0, 0, "Recording the disc"}}));
    EXPECT_EQ(recorded("info"), 1u);
    // Prebuffering failed: a disc event, and an error with its text.
    message(-66);
    EXPECT_EQ(page.take(),
              (std::vector<SPosted>{{kMsgDiscEvent, 0, -66},
                                    {kMsgMessageDetail, 0, 0, "WriteCD: Prebuffering failed."},
                                    {kMsgStatusText, 0, 0, "Prebuffering failed."}}));
    EXPECT_EQ(sink->HasError(), -66);
}

// The engine's own image files name the system's reason as the failure's detail: the status
// list and the error text show it below the file's name.
TEST_F(FeedbackTest, AFileErrorNamesItsDetail) {
    message(-19, {{"FILENAME", u"/data/locked/a.iso"}, {"DETAIL", u"Permission denied"}}, 7);
    EXPECT_EQ(page.take(), (std::vector<SPosted>{
                               {kMsgMessageDetail, 0, 0, "FileIO Error"},
                               {kMsgStatusText, 0, 0, "An error occurred while accessing a file."},
                               {kMsgStatusText, 0, 0, "/data/locked/a.iso"},
                               {kMsgStatusText, 0, 0, "Permission denied"}}));
    EXPECT_EQ(sink->GetLastErrorText(),
              u"An error occurred while accessing a file.\nFilename:/data/locked/a.iso\n"
              u"Permission denied\n");
}

TEST_F(FeedbackTest, TheFirstErrorStaysUntilReset) {
    // The system's wording depends on the platform, so the expected text is fetched at run time.
    // If it were empty, the comparisons below would prove nothing about it.
    const std::u16string denied = systemErrorText(5);
    ASSERT_FALSE(denied.empty());
    message(-19, {{"FILENAME", u"/data/a.iso"}, {"LASTERROR", SSigned{5}}}, 7);
    EXPECT_EQ(page.take(), (std::vector<SPosted>{
                               {kMsgMessageDetail, 0, 0, "FileIO Error"},
                               {kMsgStatusText, 0, 0, "An error occurred while accessing a file."},
                               {kMsgStatusText, 0, 0, "/data/a.iso"},
                               {kMsgStatusText, 0, 0, narrow(denied)}}));
    EXPECT_EQ(sink->HasError(), -19);
    EXPECT_EQ(
        sink->GetLastErrorText(),
        u"An error occurred while accessing a file.\nFilename:/data/a.iso\n" + denied + u"\n");
    EXPECT_EQ(sink->GetLastErrorId(), 7);
    EXPECT_TRUE(sink->GetLastErrorMessage());
    // Problem numbers pile up while the first error's id stays: -19 brings 14, -55 adds 7 and -64
    // adds 8.
    EXPECT_EQ(sink->GetReportEntries(), (std::set<int32_t>{14}));
    EXPECT_FALSE(sink->GetSessionReport().IsEmpty());
    EXPECT_NE(host.report.ToString().find("shown=\"true\""), std::string::npos);
    // A later error adds its problem only.
    message(-55, {}, 9);
    EXPECT_EQ(sink->HasError(), -19);
    EXPECT_EQ(sink->GetLastErrorId(), 7);
    EXPECT_EQ(sink->GetReportEntries(), (std::set<int32_t>{7, 14}));
    // Drops the posts of the second error, so that the loop below sees those of -64 alone.
    page.take();
    // The disc-changed message: flag and problem 8, no status text.
    message(-64);
    EXPECT_TRUE(sink->IsDiscChanged());
    EXPECT_EQ(sink->GetReportEntries(), (std::set<int32_t>{7, 8, 14}));
    for (const SPosted& posted : page.take()) {
        EXPECT_NE(posted.message, kMsgStatusText) << posted;
    }
    // Clears the error, its texts and the problem set together; the disc-changed flag survives and
    // needs its own call.
    sink->ResetErrors();
    EXPECT_EQ(sink->HasError(), 0);
    EXPECT_EQ(sink->GetLastErrorId(), -1);
    EXPECT_EQ(sink->GetLastErrorText(), u"");
    EXPECT_FALSE(sink->GetLastErrorMessage());
    EXPECT_TRUE(sink->GetSessionReport().IsEmpty());
    EXPECT_TRUE(sink->GetReportEntries().empty());
    EXPECT_TRUE(sink->IsDiscChanged());
    sink->ClearDiscChangedFlag();
    EXPECT_FALSE(sink->IsDiscChanged());
}

// A negative id alone does not set the error state: -53, -27 and -90 leave HasError at 0.
// Placeholders without a value stay in the text, as the row for -90 shows, since each row sends an
// empty bag.
TEST_F(FeedbackTest, MinorErrorsAndNoticesStayOutOfTheErrorState) {
    struct SCase {
        const char* what;
        int32_t id;
        bool unclassed;
        std::vector<SPosted> expected;
        size_t records;
    };
    const std::vector<SCase> cases = {
        {"set speed failed: shown, never the error",
         -53,
         false,
         {{kMsgMessageDetail, 0, 0, "SetSpeed failed"}, {kMsgStatusText, 0, 0, "SetSpeed failed"}},
         1},
        {"short read: no status line",
         -27,
         false,
         {{kMsgMessageDetail, 0, 0, "FileStream: Not enough data read"}},
         1},
        {"file location notice: only its record", 46, false, {}, 1},
        {"error without text",
         -90,
         false,
         {{kMsgMessageDetail, 0, 0,
           "DiscInDrive: Drive becoming ready. (KEY: %x_SENSEKEY% ASC:%x_ASC% ASCQ:%x_ASCQ% - "
           "%s_MESSAGE%)"}},
         1},
        {"unclassed: the description only",
         10,
         true,
         {{kMsgMessageDetail, 0, 0, "Tray opened"}},
         1},
        {"unclassed plain text: nothing", 59, true, {}, 1},
        {"message 0: nothing at all", 0, true, {}, 0},
    };
    for (const SCase& row : cases) {
        // The host lives through all rows, so the classing of the row before has to be undone.
        host.unclassed.clear();
        if (row.unclassed) {
            host.unclassed.insert(row.id);
        }
        const std::string before = host.report.ToString();
        // The report keeps growing over the rows, so only the difference to this count is
        // compared.
        const size_t records = recorded("error") + recorded("info") + recorded("debug");
        message(row.id);
        EXPECT_EQ(page.take(), row.expected) << row.what;
        EXPECT_EQ(recorded("error") + recorded("info") + recorded("debug") - records, row.records)
            << row.what;
        EXPECT_EQ(sink->HasError(), 0) << row.what;
    }
}

TEST_F(FeedbackTest, ASuspendedSinkRecordsNothing) {
    sink->Suspend();
    const std::string before = host.report.ToString();
    message(-43);
    EXPECT_EQ(sink->HasError(), 0);
    EXPECT_EQ(host.report.ToString(), before);
    EXPECT_TRUE(page.take().empty());
    // Progress is not suspended.
    now = 2000;
    sink->OnProgress(0, 1, 50);
    EXPECT_EQ(page.take(), (std::vector<SPosted>{{kMsgProgress, 1, 50}}));
    sink->Resume();
    // The same message now becomes the error, so it was the suspension, not the id, that kept it
    // out before.
    message(-43);
    EXPECT_EQ(sink->HasError(), -43);
    EXPECT_EQ(sink->GetLastErrorText(), u"Recording the disc failed\n");
}

}  // namespace
