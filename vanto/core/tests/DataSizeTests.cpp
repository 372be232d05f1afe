/*
 * Checks how a byte count becomes text: which unit is chosen, how the number is rounded, and where
 * unit names and the decimal separator come from. A table fixes the English results; two later
 * tests change the localizer or the numeric locale and expect the same conversion with other names
 * or separators.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "LocaleTestSupport.h"
#include "vanto/core/DataSize.h"
#include "vanto/core/StringLocalizer.h"

namespace vanto {
namespace {

TEST(DataSize, Texts) {
    // A negative unit picks one by magnitude, switching at 950 rather than 1024: 949 stays in
    // Bytes, while 950 / 1024 = 0.93 gives 0.9 KB. INT64_MIN has no positive counterpart in 64
    // bits, yet must give -2^63 / 2^40 = -8388608 TB.
    const struct {
        std::int64_t value;
        std::int32_t unit;
        std::int32_t decimals;
        const char* text;
    } cases[] = {
        {0, -1, 1, "0.0 Bytes"},
        {1536, -1, 1, "1.5 KB"},
        {949, -1, 1, "949.0 Bytes"},
        {950, -1, 1, "0.9 KB"},
        {-1536, -1, 1, "-1.5 KB"},
        {-949, -1, 1, "-949.0 Bytes"},
        {972800, -1, 1, "0.9 MB"},  // 950 KB
        {std::int64_t{1} << 50, -1, 1, "1024.0 TB"},
        {std::int64_t{1} << 62, -1, 1, "4194304.0 TB"},
        {INT64_MIN, -1, 0, "-8388608 TB"},
        {1048576, 0, 0, "1048576 Bytes"},
        {1048576, 2, 2, "1.00 MB"},
        {1048576, 1, 1, "1024.0 KB"},
        {1048576, 9, 3, "0.000 TB"},  // past the largest unit: TB
        {1023, -7, 2, "1.00 KB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " unit " << c.unit);
        EXPECT_EQ(dataSizeToString(c.value, c.unit, c.decimals).toStdString(), c.text);
    }
}

TEST(DataSize, UnitNames) {
    const char* names[] = {"Bytes", "KB", "MB", "GB", "TB"};
    for (std::int32_t unit = 0; unit < 5; ++unit) {
        EXPECT_EQ(getDataSizeUnitName(unit).toStdString(), names[unit]);
    }
    // Unlike the formatting, which falls back to TB for unit 9, the name lookup gives a null
    // string outside 0 to 4.
    EXPECT_TRUE(getDataSizeUnitName(-1).isNull());
    EXPECT_TRUE(getDataSizeUnitName(5).isNull());
}

TEST(DataSize, UnitNamesAreLocalised) {
    const P<IStringLocalizer> localizer = getStringLocalizer();
    localizer->clear();
    localizer->setText(String(u"vanto.dataSize.KB"), String(u"KiB"));
    localizer->setText(String(u"vanto.dataSize.Bytes"), String(u"\u30D0\u30A4\u30C8"));
    EXPECT_EQ(dataSizeToString(1536, -1, 1).toStdString(), "1.5 KiB");
    EXPECT_EQ(dataSizeToString(5, -1, 0).toStdU16String(), u"5 \u30D0\u30A4\u30C8");
    EXPECT_EQ(dataSizeToString(1536, 2, 1).toStdString(), "0.0 MB") << "no text: English";
    // The localizer is shared, so texts left here would change the English results expected
    // elsewhere.
    localizer->clear();
    EXPECT_EQ(dataSizeToString(1536, -1, 1).toStdString(), "1.5 KB");
}

TEST(DataSize, NumbersFollowTheCurrentNumberFormat) {
    testing::ScopedNumericLocale german("de_DE");
    if (!german.isActive()) {
        GTEST_SKIP() << "no locale de_DE and no locale sources to make it";
    }
    EXPECT_EQ(dataSizeToString(1536, -1, 1).toStdString(), "1,5 KB");
}

}  // namespace
}  // namespace vanto
