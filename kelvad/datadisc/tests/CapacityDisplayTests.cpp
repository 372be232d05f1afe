/*
 * Checks the arithmetic, texts and gauge contents of the disc capacity display without an engine
 * or a window. A test sets fields of a fake host, fills a recording gauge for a list of disc types
 * and compares the resulting marks, scales, ticks and bands with worked numbers. The display reads
 * the host by reference, so a test may change it between two calls. Filling comes before the
 * questions about sizes and labels, because those answers depend on the marks the fill builds.
 * Many expected numbers rest on the sector table of the support header, at 2,048 bytes a sector.
 */
#include <gtest/gtest.h>

#include "kelvad/datadisc/CapacityDisplay.h"
#include "kelvad/datadisc/tests/CapacityTestSupport.h"

using capacitytest::FakeCapacityHost;
using capacitytest::RecordingBar;
using capacitytest::SRecordedTick;

namespace {

// Red sits in the lowest byte, so rgb(0, 186, 215) is 0xD7BA00. The parts are not masked: a value
// above 255 would spill into the next colour.
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | g << 8 | b << 16;
}

constexpr std::uint32_t kWhite = rgb(255, 255, 255);
constexpr std::uint32_t kLight = rgb(206, 220, 236);
constexpr std::uint32_t kPreviousColour = rgb(0, 186, 215);
constexpr std::uint32_t kNewFree = rgb(56, 77, 115);
constexpr std::uint32_t kNewUsed = rgb(0, 101, 215);
constexpr std::uint32_t kBeyondFree = rgb(128, 0, 0);
constexpr std::uint32_t kBeyondUsed = rgb(255, 0, 0);
// The unit switch threshold when no CD sets a small scale. It equals -1 x 1,048,576 taken as an
// unsigned 64-bit number, so it must be compared unsigned; as a signed value it would lie below
// every size.
constexpr std::uint64_t kAllInMB = 0xFFFF'FFFF'FFF0'0000ULL;

std::string utf8(const std::u16string& text) {
    return dialogs::toWx(text).utf8_string();
}

// The display over a host and a recording gauge, with the bar pictures loaded.
struct Display {
    // The pictures must be there before the first fill, since the ticks take the picture pointers
    // that are current while the gauge is being filled.
    Display() { display.LoadSkinImages(); }

    // The gauge filled for the disc types the page offers.
    SCapacityBarResult fill() {
        std::vector<std::int32_t> types;
        // With false, an enabled image offer makes the list come from the engine's writeable types
        // instead of the recorders; the tests that call this overload depend on that choice.
        display.GetDiscCapacities(types, false);
        return display.UpdateCapacityBar(types, bar);
    }
    SCapacityBarResult fill(const std::vector<std::int32_t>& types) {
        return display.UpdateCapacityBar(types, bar);
    }
    const wxBitmap* image(EBarImage which) const { return display.GetBarImage(which); }

    // The order of these members matters. The display is built with a reference to the host and
    // owns pictures whose destructors count into the host, so the host is declared first and
    // destroyed last.
    FakeCapacityHost host;
    RecordingBar bar;
    CCapacityDisplay display{host};
};

}  // namespace

TEST(CapacityDisplay, BarUnitsScalesAndTickSteps) {
    struct Units {
        std::int64_t bytes;
        std::int64_t units;
    };
    // Below 1,073,741,824 bytes a unit is 1,048,576 bytes, from there on 1,000,000, and the
    // remainder is cut off. So 737,280,000 gives 703 (703.125), while one byte more than
    // 1,073,741,823 jumps from 1023 to 1073. The two rows around the switch pin the exact
    // boundary.
    const Units units[] = {
        {737'280'000, 703},    {1'073'741'823, 1023}, {1'073'741'824, 1073},
        {4'700'372'992, 4700}, {2'000'000'000, 2000}, {0, 0},
    };
    for (const Units& c : units) {
        EXPECT_EQ(barUnitsOfBytes(c.bytes), c.units) << c.bytes;
    }
    struct Scale {
        std::int64_t units;
        std::int64_t scaleMax;
    };
    // Up to and including 20,000 units the scale reaches a tenth further, cut to a whole number:
    // 703 x 1.1 = 773.3 gives 773. Above that 1,000 is added, so 20,001 ends lower than 20,000
    // does.
    const Scale scales[] = {
        {703, 773}, {4700, 5170}, {20'000, 22'000}, {20'001, 21'001}, {25'025, 26'025}};
    for (const Scale& c : scales) {
        EXPECT_EQ(scaleMaxOfUnits(c.units), c.scaleMax) << c.units;
    }
    struct Steps {
        std::int64_t scale;
        std::int32_t major;
        std::int32_t minor;
    };
    // Each upper limit belongs to the smaller steps, hence the pairs such as 5,000 and 5,001. A
    // negative scale gets the smallest steps rather than failing.
    const Steps steps[] = {
        {-5, 100, 25},
        {1'000, 100, 25},
        {1'001, 1'000, 125},
        {5'000, 1'000, 125},
        {5'001, 2'000, 250},
        {12'000, 2'000, 250},
        {12'001, 5'000, 500},
        {20'000, 5'000, 500},
        {20'001, 5'000, 1'000},
        {50'000, 5'000, 1'000},
        {50'001, 10'000, 2'000},
        {110'000, 10'000, 2'000},
        {110'001, 16'000, 4'000},
    };
    for (const Steps& c : steps) {
        // Zero is not a step any row expects, so an output that was left unset shows up as a
        // mismatch.
        std::int32_t major = 0;
        std::int32_t minor = 0;
        getTickSteps(c.scale, major, minor);
        EXPECT_EQ(major, c.major) << c.scale;
        EXPECT_EQ(minor, c.minor) << c.scale;
    }
}

TEST(CapacityDisplay, OneMarkPerDistinctCapacityTheLargestReachingATenthFurther) {
    Display d;
    // Types 1 and 2 have the same capacity and share one mark under the type that came first. Type
    // 14 gives four marks, one per layer count. The last field of a mark is true for types 1 and
    // 5, which are in the host's recorder list, and false for 14, which is not.
    d.fill({1, 2, 6, 5, 14});
    const std::vector<SCapacityMark> expected = {
        {1, 703, 737'280'000, 773, true},
        // DVD+R (4,700) came first; DVD-R, less than a tenth larger, took its place.
        {5, 4707, 4'707'319'808, 5177, true},
        {14, 25'025, 25'025'314'816, 26'025, false},
        {14, 50'050, 50'050'629'632, 51'050, false},
        {14, 100'103, 100'103'356'416, 101'103, false},
        {14, 128'001, 128'001'769'472, 140'801, false},
    };
    EXPECT_EQ(d.display.GetCapacityMarks(), expected);
    EXPECT_EQ(d.display.GetUnitSwitchBytes(), 810'549'248u) << "773 x 1,048,576";

    // The other order keeps the larger one too; without a CD every size is written in MB.
    d.fill({5, 6});
    // Here the larger type comes first and type 6 must not displace it; together with the fill
    // above, this shows that the result does not depend on the order of the list.
    ASSERT_EQ(d.display.GetCapacityMarks().size(), 1u);
    EXPECT_EQ(d.display.GetCapacityMarks()[0].discType, 5);
    EXPECT_EQ(d.display.GetUnitSwitchBytes(), kAllInMB);

    // A DVD mark that is not the largest gets x 1.1; a single-layer BD mark as the largest
    // gets x 1.1 instead of + 1,000.
    d.host.sectors[14] = {12219392};
    // With a single size left for type 14, its 25,025 units become the largest mark: 25,025 x 1.1
    // = 27,527.5, cut to 27,527. In the first fill the same capacity was followed by larger ones
    // and ended at 26,025.
    d.fill({6, 14});
    ASSERT_EQ(d.display.GetCapacityMarks().size(), 2u);
    EXPECT_EQ(d.display.GetCapacityMarks()[0].scaleMax, 5170);
    EXPECT_EQ(d.display.GetCapacityMarks()[1].scaleMax, 27'527);
}

TEST(CapacityDisplay, TheOfferedDiscTypesComeFromTheRecordersOrTheEngine) {
    struct Case {
        bool imageOffer;
        bool toImage;
        bool allSupported;
        bool fromRecorders;
    };
    // Writing to an image selects the engine's list whatever the last argument says. The image
    // offer does so only while that argument is false. With neither, the recorders decide.
    const Case cases[] = {
        {false, false, false, true}, {true, false, false, false}, {true, false, true, true},
        {false, true, false, false}, {false, true, true, false},
    };
    for (const Case& c : cases) {
        Display d;
        if (c.imageOffer) {
            d.host.features.insert(kFeatureImageFileOffer);
        }
        d.host.writingToImage = c.toImage;
        std::vector<std::int32_t> types;
        d.display.GetDiscCapacities(types, c.allSupported);
        // The comparison can tell the sources apart because the two default lists differ: types 4,
        // 10, 14 and 16 are in the engine's list only.
        EXPECT_EQ(types, c.fromRecorders ? d.host.recorderTypes : d.host.writeableTypes)
            << c.imageOffer << c.toImage << c.allSupported;
    }
    Display d;
    // The capacity of type 5 is itself still a fit, and one byte more is not. With no types to
    // choose from, only the empty size of 0 passes of the two tried.
    EXPECT_TRUE(d.display.FitsOnAnyDiscType(4'707'319'808, {1, 5, 6}));
    EXPECT_FALSE(d.display.FitsOnAnyDiscType(4'707'319'809, {1, 5, 6}));
    EXPECT_TRUE(d.display.FitsOnAnyDiscType(0, {}));
    EXPECT_FALSE(d.display.FitsOnAnyDiscType(1, {}));
    d.host.compilationSize = 1234;
    EXPECT_EQ(d.display.GetCompilationSize(), 1234);
    // Takes and returns bar units, not bytes, and adds the same tenth as the scale of a CD bar.
    EXPECT_EQ(d.display.EstimateSizeOnDisc(703), 773);
}

TEST(CapacityDisplay, SizesAreWrittenInMBUpToTheSmallScaleAndTheSmallestFittingDiscCounts) {
    struct Case {
        std::int64_t size;
        std::string text;
        std::int32_t type;
        double barValue;
    };
    // 810,549,248 is 773 x 1,048,576, the end of the CD scale. That size is still written in MB
    // and the next byte turns the text to GB (0.755, shown as 0.8), while the bar value stays 773.
    // The free space belongs to the smallest disc that fits: 737,280,000 - 524,288,000 bytes leave
    // 203.1MB on the CD. When nothing fits, the type is -1.
    const Case cases[] = {
        {810'549'248, "Estimated size on data-disc: 773.0MB: - Free Space on DVD: 3.6GB", 5, 773.0},
        {810'549'249, "Estimated size on data-disc: 0.8GB: - Free Space on DVD: 3.6GB", 5, 773.0},
        {500 * 1'048'576LL, "Estimated size on data-disc: 500.0MB: - Free Space on CD: 203.1MB", 1,
         500.0},
        // Larger than every disc: the size alone.
        {5'000'000'000, "Estimated size on data disc: 5.0GB", -1, 5000.0},
    };
    for (const Case& c : cases) {
        Display d;
        // The fill has to come first: it builds the marks from which the target disc and the MB/GB
        // threshold are taken.
        d.fill({1, 5});
        const SSizeDisplayResult result = d.display.UpdateSizeDisplay(c.size);
        EXPECT_EQ(utf8(result.groupText), c.text) << c.size;
        EXPECT_EQ(result.targetDiscType, c.type) << c.size;
        EXPECT_DOUBLE_EQ(result.barValue, c.barValue) << c.size;
        EXPECT_EQ(d.display.FitsOnDisc().GetSize(), c.size);
    }
}

TEST(CapacityDisplay, TheBaseOfTheUnitsSwitchesAtOneGibibyte) {
    struct Case {
        std::int64_t size;
        std::string text;
        double barValue;
    };
    // The text is rounded and the bar value is cut. At 1,073,741,823 bytes the base is 1,024 and
    // 1023.999 shows as 1024.0MB with a bar value of 1023; one byte more uses base 1,000 and gives
    // 1073.7MB and 1073.
    const Case cases[] = {
        {1'073'741'824, "Estimated size on data disc: 1073.7MB", 1073.0},
        {1'073'741'823, "Estimated size on data disc: 1024.0MB", 1023.0},
    };
    for (const Case& c : cases) {
        // No disc type at all: no bars, the range 0 to 800, every size in MB, no free space.
        Display d;
        d.fill({});
        EXPECT_TRUE(d.bar.scales.empty());
        EXPECT_EQ(d.bar.rangeMaximum, 800.0);
        const SSizeDisplayResult result = d.display.UpdateSizeDisplay(c.size);
        EXPECT_EQ(utf8(result.groupText), c.text) << c.size;
        EXPECT_DOUBLE_EQ(result.barValue, c.barValue) << c.size;
    }
}

TEST(CapacityDisplay, FormatSizeDividesByTheBaseAndNamesTheUnit) {
    struct Case {
        std::int64_t bytes;
        std::int32_t unit;
        std::int32_t base;
        std::string text;
    };
    // Automatic units go by the magnitude, so -2,048 bytes becomes -2.0KB with its sign kept. A
    // fixed unit sets the number of divisions whatever the size: 3,000,000,000 / 1,024 / 1,024 is
    // 2861.0MB. The 0.9KB for 950 bytes comes from 0.95 lying slightly below 0.95 as a binary
    // double, so one decimal rounds it down.
    const Case cases[] = {
        {949, kUnitAutomatic, 1000, "949.0Bytes"},
        // The 950 rule switches before the base is reached.
        {950, kUnitAutomatic, 1000, "0.9KB"},
        {-2048, kUnitAutomatic, 1024, "-2.0KB"},
        {3'000'000'000, kUnitGB, 1000, "3.0GB"},
        {3'000'000'000, kUnitMB, 1024, "2861.0MB"},
        {2'500'000'000'000, kUnitAutomatic, 1000, "2.5TB"},
        // Five divisions at most, named as TB.
        {5'000'000'000'000'000, kUnitAutomatic, 1000, "5.0TB"},
        {0, kUnitBytes, 1000, "0.0Bytes"},
    };
    Display d;
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(d.display.FormatSize(c.bytes, c.unit, c.base)), c.text) << c.bytes;
    }
    // Numbers outside the known units give an empty text on both sides, not a neighbouring unit or
    // a read past the names.
    EXPECT_EQ(utf8(CCapacityDisplay::GetUnitText(5)), "");
    EXPECT_EQ(utf8(CCapacityDisplay::GetUnitText(-1)), "");
}

TEST(CapacityDisplay, FreeSpaceWithoutASmallScaleIsWrittenInMBLikeTheSize) {
    // DVD recorders only: no CD mark, so the threshold keeps every size in MB, and the free
    // space on the DVD as well.
    Display d;
    d.fill({5, 6});
    // The size is below one gibibyte and therefore uses base 1,024, and the free space follows
    // that same base although it is larger itself: 3,707,319,808 / 1,048,576 = 3535.6. Choosing a
    // base for each number separately would give 3707.3MB.
    const SSizeDisplayResult result = d.display.UpdateSizeDisplay(1'000'000'000);
    EXPECT_EQ(utf8(result.groupText),
              "Estimated size on data-disc: 953.7MB: - Free Space on DVD: 3535.6MB");
    EXPECT_EQ(result.freeBytes, 3'707'319'808);
}

TEST(CapacityDisplay, WithADriveTheBarShowsTheMediumAndTheFreeSpace) {
    Display d;
    d.host.hasDrive = true;
    d.host.mediumType = 6;
    d.host.mediumCapacity = capacitytest::kDVDPlusRBytes;
    // The three types passed in do not become bars here: with a drive, the single bar comes from
    // the medium the host reports.
    const SCapacityBarResult shown = d.fill({1, 5, 6});
    EXPECT_TRUE(shown.hasDrive);
    EXPECT_EQ(utf8(shown.groupText), "Free space:");
    ASSERT_EQ(d.bar.scales.size(), 1u);
    // The medium in bar units like every capacity: 4,700, not 4,482 MiB.
    EXPECT_EQ(d.bar.scales[0].maximum, 5170.0);
    EXPECT_EQ(d.bar.scales[0].labelHeight, 13);
    EXPECT_EQ(d.bar.scales[0].textColour, 0);
    EXPECT_EQ(d.bar.rangeMaximum, 5170.0);
    ASSERT_EQ(d.bar.scales[0].fields.size(), 1u);
    EXPECT_EQ(d.bar.scales[0].fields[0], (STimeOnCDField{4700.0, u"DVD+R", kWhite}));
    // Beyond the medium's capacity the red look; captions each 1,000 units up to the scale's
    // end, in GB.
    ASSERT_NE(d.bar.tickAt(0, 4701.0), nullptr);
    EXPECT_EQ(d.bar.tickAt(0, 4701.0)->emptyColour, kBeyondFree);
    EXPECT_EQ(d.bar.tickAt(0, 4700.0)->emptyColour, kNewFree);
    EXPECT_EQ(utf8(d.bar.tickAt(0, 5000.0)->caption), "5GB");
    EXPECT_EQ(d.bar.tickAt(0, 5000.0)->emptyColour, kBeyondFree);

    struct Case {
        std::int64_t size;
        std::string groupText;
        std::string sizeText;
        std::uint32_t colour;
    };
    // The percentage is the free space over the capacity of the medium: 2,350,186,496 of
    // 4,700,372,992 bytes is 50.0. One million bytes too many is about -0.02 percent, which prints
    // as -0.0 with its sign. The colour turns red for negative space, not for exactly zero.
    const Case cases[] = {
        // Exactly full: no space left, written in MB, black.
        {capacitytest::kDVDPlusRBytes,
         "Estimated size on data-disc: 4.7GB: - Free Space on DVD: 0.0MB", "0.0MB\n 0.0%",
         rgb(0, 0, 0)},
        {capacitytest::kDVDPlusRBytes + 1'000'000,
         "Estimated size on data-disc: 4.7GB: - Free Space on DVD: -1.0MB", "-1.0MB\n -0.0%",
         rgb(255, 0, 0)},
        {2'350'186'496, "Estimated size on data-disc: 2.4GB: - Free Space on DVD: 2.4GB",
         "2350.2MB\n 50.0%", rgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        const SSizeDisplayResult result = d.display.UpdateSizeDisplay(c.size);
        EXPECT_EQ(utf8(result.groupText), c.groupText) << c.size;
        EXPECT_EQ(utf8(result.sizeText), c.sizeText) << c.size;
        EXPECT_EQ(result.sizeTextColour, c.colour) << c.size;
    }

    // No medium: a capacity of 0 gives 0 percent.
    d.host.mediumCapacity = 0;
    d.host.mediumType = -1;
    const SSizeDisplayResult empty = d.display.UpdateSizeDisplay(1'048'576);
    EXPECT_EQ(utf8(empty.sizeText), "-1.0MB\n 0.0%");
    EXPECT_EQ(utf8(empty.groupText), "Estimated size on data disc: 1.0MB");
}

TEST(CapacityDisplay, ThePreviousSessionsZoneEndsAtTheirSizeInBarUnits) {
    // 2,000,000,000 bytes already on a DVD+R: 2,000 bar units (a MiB threshold made it 1,907).
    Display d;
    d.host.hasDrive = true;
    d.host.mediumType = 6;
    d.host.mediumCapacity = capacitytest::kDVDPlusRBytes;
    d.host.previousSessions = 2'000'000'000;
    d.fill({6});
    struct Case {
        double value;
        std::uint32_t emptyColour;
        std::uint32_t filledColour;
        double factor;
    };
    // The length is 0.5 on major steps, 0.3 on minor ones and 0 on ticks that only mark a
    // boundary, such as 1,999, the last unit of the old sessions. 1,875 and 2,125 are multiples of
    // 125, the minor step for a capacity of 4,700 units; the scale's end of 5,170 would have given
    // steps of 250.
    const Case cases[] = {
        {0.0, kPreviousColour, kPreviousColour, 0.5},
        {1875.0, kPreviousColour, kPreviousColour, 0.3},
        {1999.0, kPreviousColour, kPreviousColour, 0.0},
        {2000.0, kNewFree, kNewUsed, 0.5},
        {2125.0, kNewFree, kNewUsed, 0.3},
    };
    for (const Case& c : cases) {
        const SRecordedTick* tick = d.bar.tickAt(0, c.value);
        ASSERT_NE(tick, nullptr) << c.value;
        EXPECT_EQ(tick->emptyColour, c.emptyColour) << c.value;
        EXPECT_EQ(tick->filledColour, c.filledColour) << c.value;
        EXPECT_DOUBLE_EQ(tick->lengthFraction, c.factor) << c.value;
        EXPECT_EQ(tick->emptyPicture, d.image(EBarImage::Free)) << c.value;
        EXPECT_EQ(tick->filledPicture, d.image(EBarImage::Used)) << c.value;
    }
    EXPECT_EQ(d.bar.tickAt(0, 1907.0), nullptr);
    // The sessions count into the size.
    EXPECT_DOUBLE_EQ(d.display.UpdateSizeDisplay(1'000'000'000).barValue, 3000.0);
}

TEST(CapacityDisplay, TheLastBarTurnsRedBeyondItsCapacity) {
    // One CD recorder: one bar of 703 units reaching to 773, the range to 800.
    Display d;
    d.host.recorderTypes = {1};
    d.fill();
    ASSERT_EQ(d.bar.scales.size(), 1u);
    EXPECT_EQ(d.bar.scales[0].maximum, 773.0);
    EXPECT_EQ(d.bar.rangeMaximum, 800.0);
    EXPECT_EQ(d.bar.background, kWhite);
    EXPECT_EQ(d.bar.line, rgb(0, 0, 0));
    EXPECT_EQ(d.bar.clears, 1);
    struct Case {
        double value;
        double factor;
        std::uint32_t emptyColour;
        const char* caption;
        EBarImage emptyImage;
        EBarImage filledImage;
    };
    // The last six ticks of the bar in drawing order. 703 and 704 carry no length and no caption;
    // they only end the normal zone and start the red one. The list stops at 750 because the next
    // minor step, 775, lies past the scale's end of 773.
    const Case cases[] = {
        {675.0, 0.3, kNewFree, "", EBarImage::Free, EBarImage::Used},
        {700.0, 0.5, kNewFree, "700MB", EBarImage::Free, EBarImage::Used},
        {703.0, 0.0, kNewFree, "", EBarImage::Free, EBarImage::Used},
        {704.0, 0.0, kBeyondFree, "", EBarImage::Limit, EBarImage::TooMuch},
        {725.0, 0.3, kBeyondFree, "", EBarImage::Limit, EBarImage::TooMuch},
        {750.0, 0.3, kBeyondFree, "", EBarImage::Limit, EBarImage::TooMuch},
    };
    const std::vector<SRecordedTick>& ticks = d.bar.scales[0].ticks;
    // Guards the unsigned subtraction below, which would wrap to a huge index if the bar had fewer
    // ticks than there are cases.
    ASSERT_GE(ticks.size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        const SRecordedTick& tick = ticks[ticks.size() - std::size(cases) + index];
        EXPECT_EQ(tick.value, c.value);
        EXPECT_DOUBLE_EQ(tick.lengthFraction, c.factor) << c.value;
        EXPECT_EQ(tick.emptyColour, c.emptyColour) << c.value;
        EXPECT_EQ(utf8(tick.caption), c.caption) << c.value;
        EXPECT_EQ(tick.emptyPicture, d.image(c.emptyImage)) << c.value;
        EXPECT_EQ(tick.filledPicture, d.image(c.filledImage)) << c.value;
    }
    EXPECT_EQ(d.bar.tickAt(0, 704.0)->filledColour, kBeyondUsed);
    EXPECT_EQ(utf8(d.bar.tickAt(0, 0.0)->caption), "0MB");
}

TEST(CapacityDisplay, EachBarCarriesTheBandsOfTheDiscFamiliesItReaches) {
    Display d;
    d.fill({1, 6, 9, 14});
    const auto& scales = d.bar.scales;
    // One bar each for types 1, 6 and 9 and four for the layer counts of type 14.
    ASSERT_EQ(scales.size(), 7u);
    EXPECT_EQ(d.bar.rangeMaximum, 140'801.0);
    struct Case {
        std::size_t scale;
        std::vector<STimeOnCDField> fields;
    };
    // A band ends at a fixed point of its disc family, not at the capacity of the bar: bars 0 and
    // 1 both end the DVD band at 4,580. That and 8,543 are the capacities of types 4 and 11 in bar
    // units, although neither type was passed in. Low families drop out as the bars grow, so bar 3
    // no longer names the CD. White and light alternate between neighbours.
    const Case cases[] = {
        {0, {{703, u"CD", kWhite}, {4580, u"DVD", kLight}}},
        {1, {{703, u"CD", kWhite}, {4580, u"DVD", kLight}}},
        {2, {{703, u"CD", kWhite}, {4580, u"DVD", kLight}, {8543, u"DVD\u00B1R DL", kWhite}}},
        {3, {{8543, u"DVD", kLight}, {25'025, u"Blu-ray Disc", kWhite}}},
        {4,
         {{8543, u"DVD", kLight},
          {25'025, u"Blu-ray Disc", kWhite},
          {50'050, u"Blu-ray DL Disc", kLight}}},
        {6,
         {{25'025, u"Blu-ray Disc", kWhite},
          {50'050, u"Blu-ray DL Disc", kLight},
          {100'103, u"Blu-ray XL TL Disc", kWhite},
          {128'001, u"Blu-ray XL QL Disc", kLight}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scales[c.scale].fields, c.fields) << "bar " << c.scale;
        EXPECT_EQ(scales[c.scale].labelHeight, 13);
        EXPECT_EQ(scales[c.scale].textColour, 0);
    }
    // Bars above 1,000 units are labelled in GB, each major step below the range's end.
    EXPECT_EQ(utf8(d.bar.tickAt(1, 4000.0)->caption), "4GB");
    // The largest bar has major steps of 16,000 units, and 128,000 is the eighth of them.
    EXPECT_EQ(utf8(d.bar.tickAt(6, 128'000.0)->caption), "128GB");
    EXPECT_EQ(utf8(d.bar.tickAt(0, 700.0)->caption), "700MB");
}

TEST(CapacityDisplay, WithTheImageOfferDiscTypesTheRecordersCannotWriteAreImages) {
    Display d;
    d.host.features.insert(kFeatureImageFileOffer);
    d.host.recorderTypes = {1, 2};
    // Types the recorders lack get into this fill only through the image offer, which switches the
    // source to the engine's list.
    d.fill();
    const auto& scales = d.bar.scales;
    ASSERT_GE(scales.size(), 3u);
    // The CD bar, written by the recorders, turns red past the largest recorder capacity.
    EXPECT_EQ(d.bar.tickAt(0, 704.0)->emptyColour, kBeyondFree);
    EXPECT_EQ(d.bar.tickAt(0, 675.0)->emptyPicture, d.image(EBarImage::Free));
    // A DVD bar shows the pictures beyond from its start, in the new-data colours.
    const SRecordedTick* dvd = d.bar.tickAt(1, 1000.0);
    ASSERT_NE(dvd, nullptr);
    EXPECT_EQ(dvd->emptyColour, kNewFree);
    EXPECT_EQ(dvd->emptyPicture, d.image(EBarImage::Limit));
    EXPECT_EQ(dvd->filledPicture, d.image(EBarImage::TooMuch));
    EXPECT_EQ(scales[1].fields[1].caption, u"DVD image");
    EXPECT_EQ(scales[2].fields[2].caption, u"DVD\u00B1R DL disc image");

    struct Label {
        std::int32_t category;
        std::int32_t discType;
        bool offer;
        std::string text;
    };
    const Label labels[] = {
        {0, 1, true, "CD"},
        {1, 5, true, "DVD image"},
        {1, 5, false, "DVD"},
        {2, 14, true, "Blu-ray Disc image"},
    };
    // A fresh display per row keeps the offer of one row from reaching the next. The word "image"
    // needs both the offer and a type missing from the recorders: type 1 stays "CD" with the offer
    // on, and type 5 stays "DVD" with it off.
    for (const Label& c : labels) {
        Display plain;
        plain.host.recorderTypes = {1, 2};
        if (c.offer) {
            plain.host.features.insert(kFeatureImageFileOffer);
        }
        EXPECT_EQ(utf8(plain.display.GetCategoryLabel(c.category, c.discType)), c.text);
    }
    EXPECT_EQ(utf8(d.display.GetGroupLabel(5, false)), "Blu-ray DL Disc image");
    EXPECT_EQ(utf8(d.display.GetGroupLabel(5, true)), "Blu-ray DL Disc");
}

TEST(CapacityDisplay, TheFitsOnLabelsStackByWhatTheCompilationFitsOn) {
    struct Case {
        std::int64_t size;
        std::int32_t dpi;
        bool secondVariant;
        // Shown labels with their y; x is 8 pixels at 96 dpi (10 at 120).
        std::vector<std::pair<std::size_t, std::int32_t>> shown;
        std::string label6;
        std::string label7;
    };
    // A hidden label takes no room, so those below it move up: at 110,000,000,000 bytes label 7
    // alone stands at the top, at 16. Rows are 16 pixels apart with 19 between blocks, or 17 and
    // 20 in the 120 dpi case. While label 0 is shown, label 6 carries the joint XL text and label
    // 7 is hidden; without label 0 the two are written separately.
    const Case cases[] = {
        {100'000'000,
         96,
         false,
         {{0, 16}, {1, 35}, {2, 51}, {3, 67}, {4, 86}, {5, 102}, {6, 118}, {8, 137}},
         "BD-R/RE XL",
         ""},
        {1'000'000'000,
         96,
         false,
         {{1, 16}, {2, 32}, {3, 48}, {4, 67}, {5, 83}, {6, 99}, {7, 115}, {8, 134}},
         "BD-R/RE XL TL",
         "BD-R XL QL"},
        {110'000'000'000, 96, false, {{7, 16}}, "", "BD-R XL QL"},
        {200'000'000'000, 96, false, {}, "", ""},
        {100'000'000,
         120,
         true,
         {{0, 17}, {1, 37}, {2, 54}, {3, 71}, {4, 91}, {5, 108}, {6, 125}, {8, 145}},
         "BD-R/RE XL",
         ""},
    };
    for (const Case& c : cases) {
        Display d;
        d.host.recorderTypes = {1, 2, 4, 5, 6, 7, 8, 9, 11, 14, 16, 18, 19};
        d.fill();
        // The layout takes no size of its own. It works from the size given in this call, so the
        // update has to precede it.
        d.display.UpdateSizeDisplay(c.size);
        const auto places = d.display.LayoutFitsOnLabels(c.dpi, c.secondVariant);
        std::vector<std::pair<std::size_t, std::int32_t>> shown;
        for (std::size_t label = 0; label < places.size(); ++label) {
            if (places[label].shown) {
                shown.emplace_back(label, places[label].y);
                EXPECT_EQ(places[label].x, c.dpi == 96 ? 8 : 10);
            }
        }
        EXPECT_EQ(shown, c.shown) << c.size;
        // A hidden label may hold no text at all, which is compared here as an empty one.
        EXPECT_EQ(utf8(places[6].text.value_or(u"")), c.label6) << c.size;
        EXPECT_EQ(utf8(places[7].text.value_or(u"")), c.label7) << c.size;
    }

    // With a drive every label is hidden.
    Display d;
    d.host.hasDrive = true;
    d.fill();
    d.display.UpdateSizeDisplay(1'000);
    for (const SFitsOnLabelPlace& place : d.display.LayoutFitsOnLabels(96, false)) {
        // Hidden means equal to a default place, so no position or text may be left over from an
        // earlier layout.
        EXPECT_EQ(place, SFitsOnLabelPlace{});
    }
}

TEST(CapacityDisplay, TheFourBarPicturesLoadInOrderAndAMissingOneStaysEmpty) {
    Display d;
    EXPECT_EQ(d.host.loadedImages, (std::vector<std::u16string>{u"bar_free", u"bar_limit",
                                                                u"bar_used", u"bar_toomuch"}));
    d.host.missingImages = {u"bar_limit"};
    d.display.LoadSkinImages();
    // Four names from the constructor and four from the reload: the missing picture is asked for
    // too, and loading goes on after it.
    EXPECT_EQ(d.host.loadedImages.size(), 8u);
    EXPECT_NE(d.image(EBarImage::Free), nullptr);
    EXPECT_EQ(d.image(EBarImage::Limit), nullptr);
    EXPECT_NE(d.image(EBarImage::TooMuch), nullptr);
}

TEST(CapacityDisplay, ReloadedPicturesOutliveTheGaugeThatStillDrawsThem) {
    Display d;
    d.fill({1});
    // The gauge keeps bare pointers to the first four pictures, so a reload may not delete them at
    // once; the display has to hold them until the ticks are gone.
    d.display.LoadSkinImages();
    EXPECT_EQ(d.host.destroyedImages, 0) << "the gauge's ticks still point at them";
    d.fill({1});
    EXPECT_EQ(d.host.destroyedImages, 4) << "gone once the gauge is refilled";
    // The refilled ticks must use the new set, as the pictures they pointed to before have just
    // been destroyed.
    EXPECT_EQ(d.bar.scales[0].ticks[0].emptyPicture, d.image(EBarImage::Free));
}
