// Numbers in the user's locale, made with localedef into a folder of the test's own and
// compared with what Python's locale module writes for the same locale.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kelvad/app/NumberFormat.h"

namespace {

// Sets an environment variable for the scope and puts the old value back.
class CScopedEnv {
public:
    // Keeps only the pointer, so the name has to be a literal or outlive this object.
    CScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied at once, because setenv may invalidate what getenv returned.
            m_old = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~CScopedEnv() {
        // A variable that was unset is removed again instead of being left empty.
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// The folder with the test locales, made once per run.
const std::string& localeFolder() {
    // Runs on the first call only; later calls return the same result. An empty string means that
    // the locales could not be made, and callers must test for it before using the path.
    static const std::string folder = [] {
        const std::string dir = std::string(::testing::TempDir()) + "tw-locales";
        std::filesystem::create_directories(dir);
        for (const char* name : {"en_US", "de_DE"}) {
            const std::string target = dir + "/" + name + ".UTF-8";
            if (!std::filesystem::exists(target + "/LC_NUMERIC")) {
                const std::string command = std::string("localedef -i ") + name + " -f UTF-8 '" +
                                            target + "' >/dev/null 2>&1";
                // localedef can return a failure code for mere warnings and still write the
                // locale, so the file decides.
                if (std::system(command.c_str()) != 0 &&
                    !std::filesystem::exists(target + "/LC_NUMERIC")) {
                    return std::string();
                }
            }
        }
        return dir;
    }();
    return folder;
}

// Integer cases use integerValue alone; the others use value and decimals.
struct SNumberCase {
    bool integer;
    double value;
    long long integerValue;
    int decimals;
};

const std::vector<SNumberCase>& numberCases() {
    // The integers include both ends of long long; the lowest is written as a subtraction because
    // its digits alone do not fit the type. The decimals include rounding that adds a group,
    // 999999.9999 with three places becoming 1,000,000.000 in en_US, and exact ties such as 0.125
    // with two places.
    static const std::vector<SNumberCase> cases = {
        {true, 0, 0, 0},
        {true, 0, 7, 0},
        {true, 0, -5, 0},
        {true, 0, 999, 0},
        {true, 0, 1000, 0},
        {true, 0, -1000, 0},
        {true, 0, 1234567, 0},
        {true, 0, -1234567, 0},
        {true, 0, 9223372036854775807LL, 0},
        {true, 0, -9223372036854775807LL - 1, 0},
        {false, 1234567.891, 0, 2},
        {false, -0.5, 0, 2},
        {false, 0.125, 0, 2},
        {false, 12.5, 0, 0},
        {false, 999999.9999, 0, 3},
        {false, 1e15 / 3, 0, 4},
        {false, -4700000000.0, 0, 1},
    };
    return cases;
}

// What Python's locale.format_string(..., grouping=True) writes for the cases, one per line.
std::vector<std::string> pythonNumbers(const std::string& locale) {
    std::ostringstream script;
    script << "import locale\nlocale.setlocale(locale.LC_ALL, '')\n";
    for (const SNumberCase& c : numberCases()) {
        if (c.integer) {
            script << "print(locale.format_string('%d', " << c.integerValue
                   << ", grouping=True))\n";
        } else {
            char value[64];
            // 17 significant digits give Python the very same double. The process must still use
            // the C locale here, since a decimal comma would break the script.
            std::snprintf(value, sizeof value, "%.17g", c.value);
            script << "print(locale.format_string('%." << c.decimals << "f', " << value
                   << ", grouping=True))\n";
        }
    }
    const std::string file = std::string(::testing::TempDir()) + "tw-numbers.py";
    // The stream closes with this statement, so python3 reads the whole script.
    std::ofstream(file) << script.str();
    const std::string command =
        "LOCPATH='" + localeFolder() + "' LC_ALL=" + locale + " python3 '" + file + "'";
    std::vector<std::string> lines;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n') {
                text.pop_back();
            }
            lines.push_back(text);
        }
        ::pclose(pipe);
    }
    return lines;
}

TEST(NumberFormat, TheUserLocaleWritesNumbersAsPythonDoes) {
    if (localeFolder().empty()) {
        GTEST_SKIP() << "localedef could not make the test locales";
    }
    const CScopedEnv path("LOCPATH", localeFolder());
    for (const std::string locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        const CScopedEnv all("LC_ALL", locale);
        const std::optional<SNumberFormat> format = userNumberFormat();
        ASSERT_TRUE(format);
        const std::vector<std::string> expected = pythonNumbers(locale);
        // Checked first, as a failed python3 gives no lines and the loop would then compare
        // nothing.
        ASSERT_EQ(expected.size(), numberCases().size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const SNumberCase& c = numberCases()[i];
            const std::string ours = c.integer ? formatInteger(c.integerValue, *format)
                                               : formatDecimal(c.value, c.decimals, *format);
            EXPECT_EQ(ours, expected[i]) << "case " << i;
        }
    }
}

TEST(NumberFormat, OnlyTheFirstGroupCountsAndTheProcessLocaleStaysC) {
    // A grouping of 3, then 2 is taken as groups of 3.
    SNumberFormat threeThenTwo{".", ",", 3};
    EXPECT_EQ(formatInteger(123456789, threeThenTwo), "123,456,789");
    // Group size 0 switches grouping off, even though a separator is set.
    SNumberFormat none{",", ".", 0};
    EXPECT_EQ(formatInteger(-123456789, none), "-123456789");
    EXPECT_EQ(formatDecimal(-1234.5, 1, none), "-1234,5");
    // Decimals are clamped to 0-9.
    EXPECT_EQ(formatDecimal(2.5, -3, threeThenTwo), "2");
    // 12 is cut to nine places; the -3 above is raised to 0, where the tie 2.5 goes to the even 2.
    EXPECT_EQ(formatDecimal(1.0 / 3, 12, threeThenTwo), "0.333333333");
    if (localeFolder().empty()) {
        // The checks so far need no locale, so the test ends here without being marked as skipped.
        return;
    }
    const CScopedEnv path("LOCPATH", localeFolder());
    const CScopedEnv all("LC_ALL", "de_DE.UTF-8");
    ASSERT_TRUE(userNumberFormat());
    // The process's own numbers keep their point.
    char plain[16];
    std::snprintf(plain, sizeof plain, "%.1f", 2.5);
    // German writes 2,5, so the point shows that userNumberFormat left the process locale alone.
    EXPECT_STREQ(plain, "2.5");
}

TEST(NumberFormat, AnUnknownLocaleGivesNoFormat) {
    // A locale that cannot be loaded has to come back as an empty optional, not as a format with
    // plain C numbers.
    const CScopedEnv path("LOCPATH", std::string(::testing::TempDir()) + "tw-no-locales");
    const CScopedEnv all("LC_ALL", "xx_YY.UTF-8");
    EXPECT_FALSE(userNumberFormat());
}

}  // namespace
