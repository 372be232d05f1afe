/*
 * Checks the conversion between calendar dates, file times and day numbers, the joining and
 * formatting of date text, and the forecast of a finish time from progress samples. Day numbers
 * are compared with fixed values and with Python's own calendar. The estimator tests share one
 * hand-moved clock, g_now, which each of them sets before making its estimator.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "SupportTestSupport.h"
#include "kelvad/support/DayTime.h"
#include "kelvad/support/RateEstimator.h"

namespace {

using namespace support_test;

TEST(DayNumber, MatchesTheListedDays) {
    EXPECT_EQ(dayNumber(1899, 12, 30), 0);
    EXPECT_EQ(dayNumber(1900, 1, 1), 2);
    EXPECT_EQ(dayNumber(2000, 3, 1), 36586);
}

TEST(DayNumber, EqualsPythonOrdinalsAcrossLeapRules) {
    // Days around the leap rules of 1600, 1700, 1900, 2000, 2100 and a spread of others.
    std::vector<std::array<int, 3>> dates;
    // 28 February and 1 March stand on both sides of a possible leap day: their numbers differ by
    // 2 in 2000 but by 1 in 1900.
    for (const int year : {1, 1600, 1601, 1700, 1899, 1900, 1904, 1970, 2000, 2024, 2100, 9999}) {
        for (const auto& [month, day] :
             std::vector<std::pair<int, int>>{{1, 1}, {2, 28}, {3, 1}, {12, 31}}) {
            dates.push_back({year, month, day});
        }
    }
    // Leap years only, because datetime.date raises an error for 29 February of another year and
    // the script would then fail as a whole.
    for (const int year : {1600, 2000, 2024}) {
        dates.push_back({year, 2, 29});
    }
    std::ostringstream args;
    for (const auto& d : dates) {
        args << d[0] << "-" << d[1] << "-" << d[2] << " ";
    }
    // Python counts 1 January of year 1 as day 1. Subtracting 693594, the ordinal of 1899-12-30,
    // moves zero to the day that dayNumber calls 0.
    const auto python = runPython(
        "import sys, datetime\n"
        "for a in sys.argv[1].split():\n"
        "    y, m, d = map(int, a.split('-'))\n"
        "    print(datetime.date(y, m, d).toordinal() - 693594)\n",
        {args.str()});
    ASSERT_EQ(python.exitCode, 0) << python.output;
    std::istringstream expected(python.output);
    for (const auto& d : dates) {
        int number = 0;
        expected >> number;
        EXPECT_EQ(dayNumber(d[0], d[1], d[2]), number) << d[0] << "-" << d[1] << "-" << d[2];
    }
}

TEST(DayTime, FileTimesRoundTripThroughTheDate) {
    // 2024-02-29 13:45:07.250 UTC as a file time.
    const std::int64_t fileTime = 133536879072500000;
    CDayTime time;
    time.FromFileTime(fileTime);
    const SystemTime& st = time.GetSystemTime();
    EXPECT_EQ(st.year, 2024);
    EXPECT_EQ(st.month, 2);
    EXPECT_EQ(st.day, 29);
    EXPECT_EQ(st.dayOfWeek, 4);  // a Thursday
    EXPECT_EQ(st.hour, 13);
    EXPECT_EQ(st.minute, 45);
    EXPECT_EQ(st.second, 7);
    EXPECT_EQ(st.milliseconds, 250);
    EXPECT_EQ(time.GetDayNumber(), dayNumber(2024, 2, 29));
    // 13:45:07.250 is 49507 seconds and 250 milliseconds after midnight, so 49507250.
    EXPECT_EQ(time.GetMilliseconds(), ((13 * 60 + 45) * 60 + 7) * 1000 + 250);
    EXPECT_EQ(systemTimeToInt64(st), fileTime);
    EXPECT_EQ(systemTimeToInt64(fileTimeToSystemTime(0)), 0);
    // 86400 seconds of 10000000 ticks each, a tick being 100 nanoseconds.
    EXPECT_EQ(oneDayInFileTime, 864000000000);
}

TEST(DateTimeText, JoinsDateAndTime) {
    EXPECT_EQ(joinDateTimeText(u"", u"10:00"), u"");
    EXPECT_EQ(joinDateTimeText(u"01/02/24", u""), u"01/02/24");
    EXPECT_EQ(joinDateTimeText(u"01/02/24", u"10:00"), u"01/02/24 10:00");
    const char* before = std::getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer only tells whether the variable was set at all.
    const std::string saved = before != nullptr ? before : "";
    ::setenv("LC_ALL", "C", 1);
    SystemTime st;
    st.year = 2024, st.month = 2, st.day = 9, st.hour = 7, st.minute = 5, st.second = 59;
    std::u16string text;
    formatDateTimeText(st, text);
    before != nullptr ? ::setenv("LC_ALL", saved.c_str(), 1) : ::unsetenv("LC_ALL");
    // The seconds are dropped, not rounded: 07:05:59 stays 07:05.
    EXPECT_EQ(text, u"02/09/24 07:05");
}

// The clock of the estimator tests, moved by hand.
double g_now = 0;
double fakeClock() {
    return g_now;
}

TEST(RateEstimator, SmoothsSamplesAndPredictsTheEnd) {
    g_now = 100;
    CRateEstimator estimator(&fakeClock);
    // The checks below show the roles: a window of 3 samples, at least 1 second between samples,
    // 200 units of work and 10 more on top.
    estimator.Init(3, 1.0, 200.0, 10.0);
    EXPECT_EQ(estimator.GetFinishTime(), -1);

    g_now = 100.5;  // too soon: ignored, also as the first update
    estimator.Update(0.5);
    EXPECT_EQ(estimator.GetRate(), -1);

    // The ignored update left its 0.5 behind nowhere: the sample is 0.2 of progress over the 2
    // seconds since 100.
    g_now = 102;  // first sample sets the rate: 0.1 per second
    estimator.Update(0.2);
    EXPECT_DOUBLE_EQ(estimator.GetRate(), 0.1);
    // ((1 - 0.2) * 200 + 10) / 0.1 seconds after the last sample.
    EXPECT_DOUBLE_EQ(estimator.GetFinishTime(), 102 + 1700);

    // The sample is (0.6 - 0.2) / 2 = 0.2, and half of 0.1 plus half of 0.2 is 0.15.
    g_now = 104;  // 0.2 per second weighs 1/2
    estimator.Update(0.6);
    EXPECT_DOUBLE_EQ(estimator.GetRate(), 0.15);
    // The sample is 0.3 / 1, so the rate becomes 0.15 * 2/3 + 0.3 * 1/3 = 0.2.
    g_now = 105;  // 0.3 per second weighs 1/3
    estimator.Update(0.9);
    EXPECT_DOUBLE_EQ(estimator.GetRate(), 0.2);
    g_now = 106;  // past the window of 3: still 1/3
    estimator.Update(0.9);
    EXPECT_NEAR(estimator.GetRate(), 0.2 * 2 / 3, 1e-12);

    // Falling from 0.9 to 0 in 10 seconds is a sample of -0.09. Only bounds are checked from here
    // on. Once the rate is no longer positive there is no finish time, which -1 stands for.
    g_now = 116;  // progress that moves backwards
    estimator.Update(0.0);
    EXPECT_LT(estimator.GetRate(), 0.1);
    g_now = 126;
    estimator.Update(-2.0);
    EXPECT_LE(estimator.GetRate(), 0);
    EXPECT_EQ(estimator.GetFinishTime(), -1);
}

TEST(RateEstimator, ClockThatDoesNotMoveGivesNoRate) {
    g_now = 5;
    CRateEstimator estimator(&fakeClock);
    // The least gap is 0 here, so it cannot be what holds the update back; the elapsed time is 0
    // and allows no division.
    estimator.Init(100, 0.0, 1.0, 0.0);
    estimator.Update(0.5);
    EXPECT_EQ(estimator.GetRate(), -1);
}

}  // namespace
