/*
 * Checks how lengths in millimetres are shown, labelled and read back in the unit of the user's
 * locale. The unit follows from environment variables, which a scoped helper sets for each case
 * and restores afterwards, so a case must keep its helper alive while it calls the functions. The
 * decimal separator is a separate matter: it comes from the C library's numeric locale, which the
 * length test switches near its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "vanto/core/tests/LocaleTestSupport.h"
#include "vanto/win32/LocaleMeasurement.h"
#include "wxutil/MeasurementUnits.h"

namespace {

using namespace wxutil;

// Sets the locale variables that name the measurement system for one scope and restores them.
class ScopedMeasurementEnvironment {
public:
    // A null argument removes the variable. The old values are copied before the first change,
    // since a pointer from getenv may not survive a later setenv.
    ScopedMeasurementEnvironment(const char* all, const char* measurement, const char* lang) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            m_saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        assign("LC_ALL", all);
        assign("LC_MEASUREMENT", measurement);
        assign("LANG", lang);
    }
    ~ScopedMeasurementEnvironment() {
        for (std::size_t i = 0; i < m_saved.size(); ++i) {
            // A variable that was not set is removed again and not left as an empty string.
            assign(kNames[i], m_saved[i] ? m_saved[i]->c_str() : nullptr);
        }
    }

private:
    static void assign(const char* name, const char* value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // The destructor pairs these names with m_saved by index, so both must keep the same order.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MEASUREMENT", "LANG"};
    std::vector<std::optional<std::string>> m_saved;
};

class MeasurementUnits : public ::testing::Test {
protected:
    // The cases need both locales to exist; a failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        ASSERT_TRUE(vanto::testing::compileLocale("de_DE"));
        ASSERT_TRUE(vanto::testing::compileLocale("en_US"));
    }
};

TEST_F(MeasurementUnits, TheLocaleNamesTheSystem) {
    struct LocaleCase {
        const char* all;
        const char* measurement;
        const char* lang;
        MeasurementSystem system;
        const char* unit;
        const char* shortUnit;
    };
    // LC_ALL wins over LC_MEASUREMENT, and that over LANG. A set "C" therefore hides a German LANG
    // and gives millimetres, as does a locale that does not exist.
    const LocaleCase cases[] = {
        {nullptr, "en_US.UTF-8", nullptr, MeasurementUS, "inches", "\""},
        {nullptr, "de_DE.UTF-8", "en_US.UTF-8", MeasurementMetric, "cm", "cm"},
        {nullptr, "C", "de_DE.UTF-8", MeasurementUnknown, "mm", "mm"},
        {nullptr, "POSIX", nullptr, MeasurementUnknown, "mm", "mm"},
        {nullptr, nullptr, nullptr, MeasurementUnknown, "mm", "mm"},
        {"en_US.UTF-8", "de_DE.UTF-8", nullptr, MeasurementUS, "inches", "\""},
        {nullptr, nullptr, "de_DE.UTF-8", MeasurementMetric, "cm", "cm"},
        {nullptr, "xx_YY.UTF-8", nullptr, MeasurementUnknown, "mm", "mm"},
    };
    for (const LocaleCase& c : cases) {
        ScopedMeasurementEnvironment environment(c.all, c.measurement, c.lang);
        SCOPED_TRACE(vanto::win32::userMeasurementLocaleName());
        EXPECT_EQ(getMeasurementSystem(), c.system);
        EXPECT_EQ(getUnitName(true), c.unit);
        EXPECT_EQ(getUnitName(false), c.shortUnit);
    }
}

TEST_F(MeasurementUnits, LengthsAreShownAndReadInTheDisplayUnit) {
    wxFrame frame(nullptr, wxID_ANY, "units");
    wxTextCtrl control(&frame, wxID_ANY);
    wxStaticText label(&frame, wxID_ANY, "");
    struct LengthCase {
        const char* measurement;
        const char* shown;
        const char* unit;
        const char* formatted;
        const char* typed;
        double millimetres;
    };
    // The same 25.4 mm is 1 inch, 2.54 cm or 25.40 mm. Typed numbers count in the display unit: 2
    // inches are 50.8 mm, 3.5 cm are 35 mm.
    const LengthCase cases[] = {
        {"en_US.UTF-8", "1.000", "inches", "1.000 \"", "2", 50.8},
        {"de_DE.UTF-8", "2.54", "cm", "2.5 cm", "3.5", 35},
        {"C", "25.40", "mm", "25.40 mm", "12.25", 12.25},
    };
    for (const LengthCase& c : cases) {
        ScopedMeasurementEnvironment environment(nullptr, c.measurement, nullptr);
        SCOPED_TRACE(c.measurement);
        showLength(25.4, control, label);
        EXPECT_EQ(control.GetValue(), c.shown);
        EXPECT_EQ(label.GetLabel(), c.unit);
        EXPECT_EQ(formatLength(25.4, 1, 2, true), c.formatted);
        control.SetValue(c.typed);
        // With -1 for both bounds the typed numbers come through unlimited.
        EXPECT_NEAR(readControlLength(control, -1, -1), c.millimetres, 1e-9);
    }
    // Bounds apply to the number as typed.
    ScopedMeasurementEnvironment metric(nullptr, "de_DE.UTF-8", nullptr);
    control.SetValue("50");
    // 50 is cut to the upper bound of 30 while still in centimetres, and only then becomes 300 mm.
    EXPECT_DOUBLE_EQ(readControlLength(control, 0, 30), 300);
    // Text that is no number reads as 0.
    control.SetValue("many");
    EXPECT_DOUBLE_EQ(readControlLength(control, 0, 30), 0);
    showPixels(12.5, control, label);
    EXPECT_EQ(control.GetValue(), "12.50");
    EXPECT_EQ(label.GetLabel(), "Pixels");
    // Six characters wide with three decimals, hence the blank in front.
    showNumber(3.14159, control, 6, 3);
    EXPECT_EQ(control.GetValue(), " 3.142");
    // With 0 as the first number the 1 has no effect, and six decimals appear.
    EXPECT_EQ(formatFixed(2.5, 0, 1), "2.500000");

    // Shown numbers carry the C library's decimal separator.
    vanto::testing::ScopedNumericLocale german("de_DE");
    // Without the German numeric locale the comma checks below would mean nothing, so the test
    // ends here if it could not be set.
    ASSERT_TRUE(german.isActive());
    showLength(25.4, control, label);
    EXPECT_EQ(control.GetValue(), "2,54");
    control.SetValue("1,5");
    EXPECT_DOUBLE_EQ(readControlLength(control, -1, -1), 15);
}

TEST(MeasurementConversions, InchesAndMillimetres) {
    EXPECT_DOUBLE_EQ(inchToMm(2), 50.8);
    // The expected value is written as the product, since the factor is itself rounded; the way
    // there and back is compared with a tolerance for the same reason.
    EXPECT_DOUBLE_EQ(mmToInch(25.4), 25.4 * 0.03937007874015748);
    EXPECT_NEAR(mmToInch(inchToMm(3.25)), 3.25, 1e-12);
}

}  // namespace
