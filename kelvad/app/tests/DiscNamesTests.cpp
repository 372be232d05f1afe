// Names of disc types, media and disc groups, the enumerations, and the capacities and size
// classes the application answers, checked against the engine's own disc-type answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/app/EngineBinding.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/DiscTypes.h"
#include "vorx/EntryPoints.h"

namespace {

std::string s(const vanto::String& text) {
    return text.toStdString();
}

TEST(DiscNames, DiscTypeNamesShortNamesGroupsAndRanks) {
    // Neighbouring types may share answers: 7 and 10 agree in all columns, as do 11 and 12. Type
    // 15 has the long name of 14, but also keeps it as its short name and falls into group 1000
    // like the unknown types. From type 11 on, and for -1, the rank is the common last one.
    const struct {
        std::int32_t type;
        const char* name;
        const char* shortName;
        std::int32_t displayGroup;
        // Rank and display group are separate orders: DVD-RAM has group 6 but rank 9, behind DVD+R
        // DL with group 5 and rank 8.
        std::int32_t rank;
    } rows[] = {
        {0, "CD-ROM", "CD-ROM", 0, 0},
        {1, "CD-R", "CD-R", 1, 1},
        {2, "CD-RW", "CD-RW", 1, 2},
        {3, "DVD-ROM", "DVD-ROM", 2, 3},
        {4, "DVD-RAM", "DVD-RAM", 6, 9},
        {5, "DVD-R", "DVD-R", 3, 4},
        {6, "DVD+R", "DVD+R", 4, 6},
        {7, "DVD-RW", "DVD-RW", 3, 5},
        {8, "DVD+RW", "DVD+RW", 4, 7},
        {9, "DVD+R DL (Double Layer)", "DVD+R DL", 5, 8},
        {10, "DVD-RW", "DVD-RW", 3, 5},
        {11, "DVD-R DL (Dual Layer)", "DVD-R DL", 5, kLastDiscTypeRank},
        {12, "DVD-R DL (Dual Layer)", "DVD-R DL", 5, kLastDiscTypeRank},
        {13, "Blu-ray BD-ROM", "BD-ROM", 9, kLastDiscTypeRank},
        {14, "Blu-ray BD-R", "BD-R", 10, kLastDiscTypeRank},
        {15, "Blu-ray BD-R", "Blu-ray BD-R", 1000, kLastDiscTypeRank},
        {16, "Blu-ray BD-RE", "BD-RE", 10, kLastDiscTypeRank},
        {17, "HD DVD-ROM", "HD DVD-ROM", 7, kLastDiscTypeRank},
        {18, "HD DVD-R", "HD DVD-R", 8, kLastDiscTypeRank},
        {19, "HD DVD-RW", "HD DVD-RW", 8, kLastDiscTypeRank},
        {20, "unknown disc", "unknown disc", 1000, kLastDiscTypeRank},
        {-1, "unknown disc", "unknown disc", 1000, kLastDiscTypeRank},
    };
    for (const auto& row : rows) {
        // Names the type in a failure message, since all rows run through the same four checks.
        SCOPED_TRACE(row.type);
        EXPECT_EQ(s(getDiscTypeName(row.type)), row.name);
        EXPECT_EQ(s(getDiscTypeShortName(row.type)), row.shortName);
        EXPECT_EQ(getDiscTypeDisplayGroup(row.type), row.displayGroup);
        EXPECT_EQ(getDiscTypeOrderRank(row.type), row.rank);
    }
    // Types of equal rank keep their order of discovery.
    std::vector<std::int32_t> types{14, 10, 9, 5, 7, 1, 11};
    sortDiscTypesByRank(types);
    // The ranks of the input are last, 5, 8, 4, 5, 1, last. Types 10 and 7 tie at 5 and 14 and 11
    // tie at the last rank; each pair stays in input order, which an unstable sort would not
    // guarantee.
    EXPECT_EQ(types, (std::vector<std::int32_t>{1, 5, 10, 7, 9, 14, 11}));
}

TEST(DiscNames, GroupAndCategoryNames) {
    // The plural is not always the singular with an "s": DVD-DL stays as it is, and for discs with
    // layers the last word changes. Numbers outside 0 to 8 give "unknown" in both forms.
    const struct {
        std::int32_t group;
        const char* singular;
        const char* plural;
    } groups[] = {
        {0, "CD", "CDs"},
        {1, "DVD", "DVDs"},
        {2, "DVD-RAM", "DVD-RAMs"},
        {3, "DVD-DL", "DVD-DL"},
        {4, "Blu-ray Disc", "Blu-ray Discs"},
        {5, "Blu-ray DL Disc", "Blu-ray DL Discs"},
        {6, "Blu-ray XL TL Disc", "Blu-ray XL TL Discs"},
        {7, "Blu-ray XL QL Disc", "Blu-ray XL QL Discs"},
        {8, "HD DVD", "HD DVDs"},
        {9, "unknown", "unknown"},
        {-1, "unknown", "unknown"},
    };
    for (const auto& g : groups) {
        EXPECT_EQ(s(getDiscGroupShortName(g.group, false)), g.singular) << g.group;
        EXPECT_EQ(s(getDiscGroupShortName(g.group, true)), g.plural) << g.group;
    }
    // Categories are numbered differently from groups: HD DVD is category 3 but group 8. Its
    // singular has a hyphen and its plural has none, and an unknown category gives an empty text
    // instead of "unknown".
    EXPECT_EQ(s(getMediumCategoryName(3, false)), "HD-DVD");
    EXPECT_EQ(s(getMediumCategoryName(3, true)), "HD DVDs");
    EXPECT_EQ(s(getMediumCategoryName(2, true)), "Blu-ray Discs");
    EXPECT_EQ(s(getMediumCategoryName(4, false)), "");
}

TEST(DiscNames, EnumerationsAndTheirLocalisedWords) {
    const auto join = [](std::vector<const char*> words, bool withAnd) {
        // The iterator constructor converts each C string to a vanto::String and also copes with
        // the empty list.
        std::vector<vanto::String> texts(words.begin(), words.end());
        return s(withAnd ? joinWithAnd(texts) : joinWithOr(texts));
    };
    // An empty list and a single word come back without any separator or joining word; the last
    // two words are never parted by a comma.
    EXPECT_EQ(join({}, true), "");
    EXPECT_EQ(join({"CDs"}, true), "CDs");
    EXPECT_EQ(join({"CDs", "DVDs"}, true), "CDs and DVDs");
    EXPECT_EQ(join({"CDs", "DVDs", "Blu-ray Discs"}, true), "CDs, DVDs and Blu-ray Discs");
    EXPECT_EQ(join({"A", "B", "C", "D"}, false), "A, B, C or D");

    // Every word comes through its text key.
    auto& localizer = vanto::getStringLocalizer();
    // The localizer is shared by the whole process, so these texts affect every later call until
    // clear() is reached.
    localizer->setText(vanto::String("Global.And"), vanto::String("und"));
    localizer->setText(vanto::String("Global.Or"), vanto::String("oder"));
    localizer->setText(vanto::String("Global.NextElementInEnumeration"), vanto::String(";"));
    // The key is built on the short name in lower case, not on the long name with "(Double
    // Layer)".
    localizer->setText(vanto::String("disctype.dvd+r dl.short version"),
                       vanto::String("DVD+R DL*"));
    // The "and" form keeps its comma although the separator's text is now a semicolon; in these
    // two checks the "or" form alone takes it. The blank after the separator is not part of the
    // text set above.
    EXPECT_EQ(join({"A", "B", "C"}, true), "A, B und C");
    EXPECT_EQ(join({"A", "B", "C"}, false), "A; B oder C");
    EXPECT_EQ(s(getDiscTypeShortName(9)), "DVD+R DL*");
    // Without this, tests that run later in the same process would get the German words.
    localizer->clear();
}

// A project that is written on CDs and on DVD-R only.
class CCdAndDvdMinusR final : public IDiscTypeFilter {
public:
    bool RequiresEmptyDisc() const override { return false; }
    // Types 0 to 2 are the CD kinds and 5 is DVD-R. DVD+R is refused here although its category is
    // accepted below, so the two answers can differ for one disc.
    bool IsDiscTypeAccepted(std::int32_t type) const override { return type <= 2 || type == 5; }
    bool IsDiscAccepted(std::int32_t, std::int64_t, std::int32_t) const override { return true; }
    bool IsDiscCategoryAccepted(std::int32_t category) const override { return category <= 1; }
};
// A project that is never written on CD.
class CNoCd final : public IDiscTypeFilter {
public:
    bool RequiresEmptyDisc() const override { return false; }
    bool IsDiscTypeAccepted(std::int32_t type) const override {
        // Asks the engine for the category instead of listing types; category 0 is CD.
        return vorx::discTypeCategory(type) != 0;
    }
    bool IsDiscAccepted(std::int32_t, std::int64_t, std::int32_t) const override { return true; }
    bool IsDiscCategoryAccepted(std::int32_t category) const override { return category != 0; }
};

TEST(DiscNames, MediumKindNamesFollowTheWritersAndTheProject) {
    const std::vector<std::int32_t> cdOnly{1, 2};
    // The order is that of the sorted ranks. The list named all differs from this one just by the
    // two Blu-ray types 14 and 16.
    const std::vector<std::int32_t> cdAndDvd{1, 2, 5, 7, 10, 6, 8, 9, 4, 11};
    const std::vector<std::int32_t> all{1, 2, 5, 7, 10, 6, 8, 9, 4, 11, 14, 16};
    const std::vector<std::int32_t> none;
    const CCdAndDvdMinusR cdAndDvdMinusR;
    const CNoCd noCd;
    const auto name = [](std::int32_t category, bool plural, const std::vector<std::int32_t>& types,
                         const IDiscTypeFilter* filter) {
        SMediumNaming naming;
        // The naming only points to the filter and the type list, so both must live until
        // mediumTypeName returns. A null filter means no restriction by a project.
        naming.filter = filter;
        naming.writableDiscTypes = &types;
        naming.categoryOf = vorx::discTypeCategory;
        return s(mediumTypeName(category, plural, naming));
    };
    // Category -1 asks for all kinds at once: each category that the writers support and the
    // filter accepts appears once, joined by slashes. With no writable types at all the answer
    // falls back to CD.
    EXPECT_EQ(name(-1, false, cdAndDvd, nullptr), "CD/DVD");
    EXPECT_EQ(name(-1, true, all, nullptr), "CDs/DVDs/Blu-ray Discs");
    EXPECT_EQ(name(-1, false, cdOnly, nullptr), "CD");
    EXPECT_EQ(name(-1, false, none, nullptr), "CD");
    EXPECT_EQ(name(-1, false, all, &cdAndDvdMinusR), "CD/DVD");
    EXPECT_EQ(name(-1, false, all, &noCd), "DVD/Blu-ray Disc");
    // A filter that leaves nothing of the writers' kinds still names the CD.
    EXPECT_EQ(name(-1, false, cdOnly, &noCd), "CD");
    // A known category is named even if no writer supports it; the type list is empty here.
    EXPECT_EQ(name(3, false, none, nullptr), "HD-DVD");
    EXPECT_EQ(name(1, true, none, &noCd), "DVDs");
    // An unknown category falls back to CD unless the filter refuses CDs. Then the text is empty,
    // unlike with -1, where CD is named even against the filter.
    EXPECT_EQ(name(7, false, all, nullptr), "CD");
    EXPECT_EQ(name(7, false, all, &noCd), "");

    // No writers are passed to this function, so only the filter narrows the list; HD DVD is not
    // among the kinds it names.
    EXPECT_EQ(s(importantDiscKinds(false, nullptr)), "CD/DVD/Blu-ray Disc");
    EXPECT_EQ(s(importantDiscKinds(true, &cdAndDvdMinusR)), "CDs/DVDs");
    EXPECT_EQ(s(importantDiscKinds(false, &noCd)), "DVD/Blu-ray Disc");
}

TEST(DiscNames, SizeClassBoundariesAreTheEnginesCapacities) {
    CEngineBinding binding;
    ASSERT_TRUE(binding.Bind());
    constexpr std::int64_t kSector = 2048;
    // Each boundary is a capacity the engine gives: equal stays in the smaller class.
    const struct {
        // The row's type is the one classified; the capacity may come from another type. DVD+R is
        // measured against the DVD-R capacity, and types 14, 15 and 16 against capacities of type
        // 14.
        std::int32_t type;
        std::int64_t capacitySectors;
        std::int32_t atCapacity;
        std::int32_t above;
    } boundaries[] = {
        {5, VORX_GetMaximumDiscCapacity(5, -1), 1, 3},
        {6, VORX_GetMaximumDiscCapacity(5, -1), 1, 3},
        {14, VORX_GetMaximumDiscCapacity(14, 43'008'000'000 / kSector), 4, 5},
        {16, VORX_GetMaximumDiscCapacity(14, 86'016'000'000 / kSector), 5, 6},
        {15, VORX_GetMaximumDiscCapacity(14, 122'880'000'000 / kSector), 6, 7},
    };
    for (const auto& b : boundaries) {
        SCOPED_TRACE(b.type);
        // A capacity of zero or less would make the comparison below meaningless, so it ends the
        // test.
        ASSERT_GT(b.capacitySectors, 0);
        EXPECT_EQ(binding.GetDiscSizeClass(b.type, b.capacitySectors * kSector), b.atCapacity);
        // One byte more is enough to change the class; it is not rounded to a whole sector first.
        EXPECT_EQ(binding.GetDiscSizeClass(b.type, b.capacitySectors * kSector + 1), b.above);
    }
    // Every CD size is a CD; HD DVD and unknown types have no size class.
    EXPECT_EQ(binding.GetDiscSizeClass(1, VORX_GetMaximumDiscCapacity(1, -1) * kSector * 9), 0);
    EXPECT_EQ(binding.GetDiscSizeClass(18, 1), -1);
    // Capacities in bytes are the engine's sectors for every type.
    for (std::int32_t type = 0; type < vorx::kDiscTypeCount; ++type) {
        const bool writeable = VORX_IsDiscTypeWriteable(type);
        // A size of 0 here matches -1 for the engine, that is, no particular size. Types that
        // cannot be written must answer 0.
        EXPECT_EQ(binding.GetMaximumDiscCapacity(type, 0),
                  writeable ? VORX_GetMaximumDiscCapacity(type, -1) * kSector : 0)
            << type;
        // A given size is converted from bytes to sectors on the way in: 4096 bytes reach the
        // engine as 2.
        EXPECT_EQ(binding.GetMaximumDiscCapacity(type, 4096),
                  writeable ? VORX_GetMaximumDiscCapacity(type, 2) * kSector : 0)
            << type;
    }
}

}  // namespace
