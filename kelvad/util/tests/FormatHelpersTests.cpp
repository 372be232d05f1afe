/*
 * Checks the formatting helpers mostly against Python: each such test writes a script that prints
 * the expected texts, runs it once and compares line by line, so the loops that write the script
 * and those that read its output must go through the cases in the same order. Literal expectations
 * cover the rest, along with results worth seeing at a glance. Tests that change shared state,
 * such as the localized texts or the registered host, put it back so that the next test starts
 * from the defaults.
 */
#include "kelvad/util/FormatHelpers.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kelvad/util/TextConversions.h"
#include "kelvad/util/UtilHost.h"
#include "kelvad/util/tests/PeerSupport.h"
#include "kelvad/util/tests/UtilTestHost.h"
#include "vanto/core/StringLocalizer.h"

namespace {

using utiltest::CScopedEnv;
using utiltest::runPython;

std::string narrow(const std::u16string& text) {
    return wstringToUtf8(text);
}

TEST(FormatHelpers, SizesAreWhatPythonsPercentFormattingGives) {
    // The values sit on both sides of each unit limit, such as 1023 and 1024 or 1048575 and
    // 1048576, with negative numbers and the largest 64-bit value at the ends.
    const std::vector<std::int64_t> counts = {0,
                                              1,
                                              1023,
                                              1024,
                                              1536,
                                              -5,
                                              -1,
                                              1'048'575,
                                              1'048'576,
                                              (std::int64_t{1} << 30) - 1,
                                              std::int64_t{1} << 30,
                                              734'003'200,
                                              4'700'000'000,
                                              std::int64_t{1} << 40,
                                              25'025'314'816,
                                              std::int64_t{5} << 50,
                                              INT64_MAX};
    std::ostringstream script;
    // The reference divides by the unit below the limit that was met: 1536 is under 2**20, so it
    // becomes 1536 / 2**10 = 1.50 KB. Every precision other than 2 gives one decimal, which is why
    // 0 is among the cases. Counts under 1024, negative ones included, are printed as signed
    // 32-bit integers.
    script << "def size(n, p):\n"
              "    f = '%5.2f' if p == 2 else '%5.1f'\n"
              "    if n < 1024:\n"
              "        return '%d bytes' % ((n + 2**31) % 2**32 - 2**31)\n"
              "    for e, u in ((20, 'KB'), (30, 'MB'), (40, 'GB')):\n"
              "        if n < 2**e:\n"
              "            return (f % (float(n) * 2.0**-(e - 10))) + ' ' + u\n"
              "    return (f % (float(n) * 2.0**-40)) + ' TB'\n";
    for (const std::int64_t n : counts) {
        for (const int precision : {1, 2, 0}) {
            script << "print(size(" << n << ", " << precision << "))\n";
        }
    }
    const std::vector<std::string> expected = runPython(script.str(), "sizes");
    ASSERT_EQ(expected.size(), counts.size() * 3);
    // Runs on through both loops, since the script printed three lines for each count.
    std::size_t line = 0;
    for (const std::int64_t n : counts) {
        for (const int precision : {1, 2, 0}) {
            EXPECT_EQ(narrow(formatSize(n, precision)), expected[line++])
                << n << " precision " << precision;
        }
    }
    // The cases the helpers' users rely on, spelled out.
    EXPECT_EQ(narrow(formatSize(1024, 1)), "  1.0 KB");
    EXPECT_EQ(narrow(formatSize(1536, 2)), " 1.50 KB");
    // The unit is chosen before rounding: 1048575 is below 2**20 and stays in KB, although
    // 1023.999 then rounds to 1024.0.
    EXPECT_EQ(narrow(formatSize(1'048'575, 1)), "1024.0 KB");
    EXPECT_EQ(narrow(formatSize(-5, 1)), "-5 bytes");
}

TEST(FormatHelpers, PlayTimesAndSpeedsAreWhatPythonGives) {
    // Fractions test the rounding up: 59.2 s becomes 60 s and reads 01:00. The default stream
    // output keeps six significant digits, just enough to pass 86399.5 to the script unchanged.
    const std::vector<double> seconds = {0, 0.2, 59.2, 60, 61, 3599.01, 3600, 3725, 86399.5};
    const std::vector<double> factors = {1, 2.4, 4, 8, 9.99, 10, 10.5, 16, 24, 48.0, 52.7};
    std::ostringstream script;
    script << "import math\n";
    for (const double s : seconds) {
        script << "t = math.ceil(" << s << ")\nprint('%02d:%02d' % (t // 60, t % 60))\n";
    }
    for (const double f : factors) {
        // Two significant digits below 10 and three from there on: 2.4 stays 2.4x, 9.99 rounds to
        // 10x and 10.5 keeps its decimal.
        script << "f = " << f << "\nprint(('%.2gx' if f < 10 else '%.3gx') % f)\n";
    }
    const std::vector<std::string> expected = runPython(script.str(), "times");
    ASSERT_EQ(expected.size(), seconds.size() + factors.size());
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        EXPECT_EQ(narrow(formatPlayTime(seconds[i])), expected[i]) << seconds[i];
    }
    for (std::size_t i = 0; i < factors.size(); ++i) {
        EXPECT_EQ(narrow(formatSpeedFactor(factors[i])), expected[seconds.size() + i])
            << factors[i];
    }
    EXPECT_EQ(formatPlayTime(-1), u"");
    // Minutes are not carried into hours: 3725 s is 62 * 60 + 5.
    EXPECT_EQ(formatPlayTime(3725), u"62:05");
    EXPECT_EQ(formatSpeedFactor(9.99), u"10x");
}

TEST(FormatHelpers, APlayTimeFormatThatReadsOtherValuesIsNotUsed) {
    vanto::IStringLocalizer& texts = *vanto::getStringLocalizer();
    struct Case {
        const char* localized;
        const char* expected;
    };
    // 65 s is 1 minute and 5 seconds. The first two formats read exactly two integers and are
    // used, with "%%" counting as plain text; the other four fall back to 01:05.
    const Case cases[] = {
        {"%d min %d s", "1 min 5 s"},
        {"%02i.%02i %%", "01.05 %"},
        {"%s:%d", "01:05"},           // a text directive would read an integer as a pointer
        {"%02d:%02d:%02d", "01:05"},  // one value too many
        {"%n%d", "01:05"},
        {"%02d", "01:05"},
    };
    for (const Case& c : cases) {
        texts.setText(vanto::String("Global.MinSecFormat"), vanto::String(c.localized));
        EXPECT_EQ(narrow(formatPlayTime(65)), c.expected) << c.localized;
    }
    // The localizer is shared by the whole process, so the last bad format must not stay behind
    // for other tests.
    texts.clear();
}

TEST(FormatHelpers, FileTimesAndTimestampsShowTheDatesPythonShows) {
    // Fixes the order and separators of the date, which otherwise follow the user's locale.
    const CScopedEnv locale("LC_ALL", "C");
    // POSIX zone offsets count westwards, so XYZ-2 is two hours ahead of UTC. The UTC and local
    // texts therefore differ for every instant.
    const CScopedEnv zone("TZ", "XYZ-2");
    // Unix seconds of the instants; Python gives their FILETIMEs and the texts.
    const std::vector<std::int64_t> instants = {0, 951'782'400, 1'700'000'000, 4'102'444'799};
    std::ostringstream script;
    script << "import datetime, os, time\n"
              "epoch = datetime.datetime(1601, 1, 1, tzinfo=datetime.timezone.utc)\n"
              "os.environ['TZ'] = 'XYZ-2'\ntime.tzset()\n";
    // The instants include 29 February 2000 and the last second of 2099 in UTC, which in this zone
    // already falls in 2100 and tests the two-digit year 00.
    for (const std::int64_t t : instants) {
        script << "d = datetime.datetime.fromtimestamp(" << t
               << ", datetime.timezone.utc)\n"
                  "print((d - epoch) // datetime.timedelta(microseconds=1) * 10)\n"
                  "print(d.strftime('%m/%d/%y %H:%M'))\n"
                  "print(time.strftime('%m/%d/%y %H:%M', time.localtime("
               << t << ")))\n";
    }
    const std::vector<std::string> expected = runPython(script.str(), "filetimes");
    ASSERT_EQ(expected.size(), instants.size() * 3);
    for (std::size_t i = 0; i < instants.size(); ++i) {
        // Of the three lines per instant, the first is the FILETIME, the second the UTC text for
        // formatFileTime and the third the local text for formatTimestamp.
        const FileTimeValue fileTime = std::stoull(expected[3 * i]);
        EXPECT_EQ(narrow(formatFileTime(fileTime)), expected[3 * i + 1]) << instants[i];
        // Turns units of 100 ns into nanoseconds. For the last instant this is about 1.57e19, too
        // large for a signed 64-bit integer but within an unsigned one.
        const STimeValue value{0, fileTime * 100};
        EXPECT_EQ(narrow(formatTimestamp(value)), expected[3 * i + 2]) << instants[i];
        const vanto::TimeFields local = timestampToLocalSystemTime(value);
        char text[32];
        std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d", local.month, local.day,
                      local.year % 100, local.hour, local.minute);
        EXPECT_EQ(text, expected[3 * i + 2]);
    }
}

TEST(FormatHelpers, SmallTextsAndCounts) {
    EXPECT_EQ(intToCString(42), u"42");
    // The bits are read as a signed 32-bit integer, so the top bit makes the number negative.
    EXPECT_EQ(intToCString(0x80000000u), u"-2147483648");
    EXPECT_EQ(boolToText(true), u"true");
    EXPECT_EQ(boolToText(false), u"false");
    struct Join {
        const char16_t* a;
        const char16_t* b;
        const char16_t* expected;
    };
    // The separator appears only between two texts that both have content.
    for (const Join& j : {Join{u"", u"x", u"x"}, Join{u"x", u"", u"x"}, Join{u"x", u"y", u"x, y"},
                          Join{u"", u"", u""}}) {
        EXPECT_EQ(joinWithComma(j.a, j.b), j.expected);
    }
    struct Step {
        int count;
        int step;
    };
    // The upper limits are inclusive: 100 still gives 10 and 101 gives 100; likewise the step
    // changes after 200 and after 500.
    for (const Step s : {Step{0, 10}, Step{100, 10}, Step{101, 100}, Step{200, 100}, Step{201, 200},
                         Step{500, 200}, Step{501, 300}, Step{100000, 300}}) {
        EXPECT_EQ(progressUpdateStep(s.count), s.step) << s.count;
    }
}

TEST(FormatHelpers, DiscCountsAreCeilingsOverTheUsableSize) {
    constexpr std::int64_t MiB = 1'048'576;
    // 2 MiB of each capacity are not usable. A 4 MiB disc thus holds 2 MiB: that total needs one
    // disc, and one byte more needs two. Capacities of 2 MiB or less leave no room and give 0, as
    // do totals of zero or below.
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
        {2 * MiB, 100},
        {4 * MiB, 2 * MiB},
        {4 * MiB, 2 * MiB + 1},
        {4 * MiB, 0},
        {4 * MiB, -7},
        {MiB, 5},
        {4'700'372'992, 1},
        {4'700'372'992, 9'400'000'000},
        {25'025'314'816, INT64_MAX / 2},
        {734'003'200, 734'003'200}};
    std::ostringstream script;
    for (const auto& [capacity, total] : cases) {
        // Python's // rounds down, so negating before and after rounds up without floating point:
        // for 2097153 over 2097152 the inner result is -2 and the count 2.
        script << "c, t = " << capacity << ", " << total << "\nu = c - 2097152\n"
               << "print(0 if t <= 0 or u <= 0 else -(-t // u))\n";
    }
    const std::vector<std::string> expected = runPython(script.str(), "discs");
    ASSERT_EQ(expected.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(std::to_string(discCountForSize(cases[i].first, cases[i].second)), expected[i])
            << cases[i].first << " " << cases[i].second;
    }
}

TEST(FormatHelpers, NumbersGoThroughTheApplication) {
    // With no host registered, the plain digits come back ungrouped.
    EXPECT_EQ(formatNumber(-1234567), u"-1234567");
    {
        // The prefix shows that the text came from the host. After the block no host is
        // registered, as the last check confirms.
        utiltest::CTestHost host;
        host.numberPrefix = u"#";
        EXPECT_EQ(formatNumber(1234567), u"#1234567");
    }
    EXPECT_EQ(getUtilHost(), nullptr);
}

}  // namespace
