// The instruction that asks for a medium: the disc types the watched drive handles for the
// task, those the project accepts empty and with data, the category names, Blu-ray names by
// the layers the data needs, and the texts when nothing can be asked for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "kelvad/taskpages/tests/InsertDiscTestSupport.h"

namespace {

const std::set<std::int32_t> kCdTypes{1, 2};
const std::set<std::int32_t> kDvdTypes{4, 5, 6, 7, 8, 9, 10, 11, 12};
const std::set<std::int32_t> kBluRayTypes{14, 15, 16};

std::set<std::int32_t> unite(std::initializer_list<std::set<std::int32_t>> sets) {
    std::set<std::int32_t> out;
    for (const auto& set : sets) {
        out.insert(set.begin(), set.end());
    }
    return out;
}

// A creator whose project needs these types empty and with data, of a size in bytes.
vorx::Ref<CTestCreator> creatorFor(std::set<std::int32_t> empty, std::set<std::int32_t> nonEmpty,
                                   std::int64_t sizeBytes = 0) {
    auto creator = vorx::Ref<CTestCreator>::adopt(new CTestCreator);
    creator->requirements->empty = std::move(empty);
    creator->requirements->nonEmpty = std::move(nonEmpty);
    creator->sizeSectors = (sizeBytes + 2047) / 2048;
    return creator;
}

vorx::Ref<vorx::IManager> managerWith(std::int32_t drives, std::int32_t recorders) {
    return vorx::Ref<vorx::IManager>::adopt(new CCountingManager(drives, recorders));
}

struct SRequestCase {
    const char* name;
    std::int32_t mode;
    vorx::Ref<CTestDrive> drive;
    std::function<void(CTestInsertDiscHost&, CTestInsertDisc&)> setup;
    std::string text;
};

void runCases(const std::vector<SRequestCase>& cases) {
    for (const SRequestCase& c : cases) {
        const auto host = std::make_shared<CTestInsertDiscHost>();
        host->manager = managerWith(1, 1);
        CTestInsertDisc disc(host, c.mode);
        disc.Watch(c.drive);
        disc.Judge(kStateRejected, kReasonTypeNotCompatible);
        if (c.setup) {
            c.setup(*host, disc);
        }
        EXPECT_EQ(disc.BuiltText(), c.text) << c.name;
    }
}

TEST(InsertDiscRequest, RecordersForCdDvdAndBluRay) {
    const std::int64_t twoLayers = 30'000'000'000;
    runCases({
        {"CD recorder", kInsertWriteProject, recorderOf(kCdTypes),
         [](CTestInsertDiscHost& host, CTestInsertDisc&) {
             host.creator = creatorFor({1, 2}, {2});
         },
         "Please insert an empty CD-R or CD-RW.\r\nYou can also insert a non-empty CD-RW, "
         "which will be erased automatically ."},
        {"DVD recorder", kInsertWriteProject, recorderOf(kDvdTypes),
         [](CTestInsertDiscHost& host, CTestInsertDisc&) {
             host.creator = creatorFor({5, 6, 9, 11}, {4, 7, 8});
         },
         "Please insert an empty DVD-R, DVD+R, DVD+R DL (Double Layer) or DVD-R DL (Dual "
         "Layer).\r\nYou can also insert a non-empty DVD-RW, DVD+RW or DVD-RAM, which will be "
         "erased automatically ."},
        // Blu-ray media are named by the layers the data needs: 30 GB need two.
        {"BD recorder, two layers", kInsertWriteProject, recorderOf(kBluRayTypes),
         [twoLayers](CTestInsertDiscHost& host, CTestInsertDisc&) {
             host.creator = creatorFor({14, 16}, {16}, twoLayers);
         },
         "Please insert an empty BD-R DL or BD-RE DL.\r\nYou can also insert a non-empty "
         "BD-RE DL, which will be erased automatically ."},
        {"BD recorder, small data", kInsertWriteProject, recorderOf(kBluRayTypes),
         [](CTestInsertDiscHost& host, CTestInsertDisc&) {
             host.creator = creatorFor({14}, {}, 1'000'000'000);
         },
         "Please insert an empty Blu-ray BD-R."},
        // Only what the drive writes: a DVD recorder is asked for no CD.
        {"CD project, DVD recorder", kInsertWriteProject, recorderOf({6}),
         [](CTestInsertDiscHost& host, CTestInsertDisc&) {
             host.creator = creatorFor({1, 2, 6}, {});
         },
         "Please insert an empty DVD+R."},
        // Outside the plain write the non-empty template says nothing of erasing.
        {"managed write", kInsertWriteManaged, recorderOf(kCdTypes),
         [](CTestInsertDiscHost& host, CTestInsertDisc&) {
             auto creator = creatorFor({}, {});
             creator->source = vorx::Ref<CTestSourceDisc>::adopt(new CTestSourceDisc);
             creator->source->requirements->empty = {1};
             creator->source->requirements->nonEmpty = {2};
             host.creator = creator;
         },
         "Please insert an empty CD-R.\r\nYou can also insert a non-empty CD-RW."},
    });
}

TEST(InsertDiscRequest, BluRayNamesFollowTheDataSize) {
    const struct {
        std::int64_t size;
        const char* text;
    } cases[] = {
        {25'000'000'000, "Please insert a Blu-ray BD-R or Blu-ray BD-RE."},
        {30'000'000'000, "Please insert a BD-R DL or BD-RE DL."},
        {60'000'000'000, "Please insert a BD-R XL TL or BD-RE XL TL."},
        {130'000'000'000, "Please insert a BD-R XL QL or BD-R/RE XL QL."},
    };
    for (const auto& c : cases) {
        const auto host = std::make_shared<CTestInsertDiscHost>();
        host->creator = creatorFor({14, 16}, {14, 16}, c.size);
        CTestInsertDisc disc(host, kInsertWriteProject);
        disc.Watch(recorderOf(kBluRayTypes));
        disc.Judge(kStateRejected, 0);
        EXPECT_EQ(disc.BuiltText(), c.text) << c.size;
    }
    // The engine's capacities decide: one layer below the size and two not give "DL".
    const auto host = std::make_shared<CTestInsertDiscHost>();
    host->capacities[{14, 43'008'000'000}] = 29'000'000'000;
    host->capacities[{14, 86'016'000'000}] = 30'000'000'000;
    host->creator = creatorFor({14}, {14}, 30'000'000'000 - 1024);
    CTestInsertDisc disc(host, kInsertWriteProject);
    disc.Watch(recorderOf(kBluRayTypes));
    disc.Judge(kStateRejected, 0);
    EXPECT_EQ(disc.BuiltText(), "Please insert a BD-R DL.");
}

TEST(InsertDiscRequest, SetsCategoriesAndFamilies) {
    runCases({
        // The same types empty and with data: one sentence from the any template, by family.
        {"equal sets", kInsertWriteProject, recorderOf({1, 6, 8}),
         [](CTestInsertDiscHost& host, CTestInsertDisc&) {
             host.creator = creatorFor({6, 1}, {1, 6});
         },
         "Please insert a CD-R or DVD+R."},
        // Every CD type readable: the category name stands for them.
        {"complete category", kInsertAnyDisc, readerOf({0, 1, 2, 3, 5, 6}), nullptr,
         "Please insert a non-empty CD, DVD-ROM, DVD-R or DVD+R."},
        {"data disc", kInsertDataDisc, readerOf({0, 1, 2}), nullptr,
         "Please insert a non-empty CD that contains files and folders."},
        // Erasing asks for the erasable types the drive writes.
        {"erase", kInsertErase, recorderOf({1, 2, 6, 8}), nullptr,
         "Please insert a non-empty CD-RW or DVD+RW."},
        // Finalizing: only types the drive can finalize, DVD-RW never.
        {"finalize", kInsertFinalize, recorderOf({1, 7, 10}),
         [](CTestInsertDiscHost& host, CTestInsertDisc&) {
             auto creator = creatorFor({}, {});
             creator->source = vorx::Ref<CTestSourceDisc>::adopt(new CTestSourceDisc);
             creator->source->requirements->nonEmpty = {1, 7, 10};
             host.creator = creator;
         },
         "Please insert a non-empty CD-R."},
        // Without requirements the writer's expected medium is asked for.
        {"reinsert", kInsertReinsertSame, recorderOf({6, 8}),
         [](CTestInsertDiscHost& host, CTestInsertDisc&) {
             auto writer = vorx::Ref<CTestWriter>::adopt(new CTestWriter);
             writer->expectedType = 6;
             host.writer = writer;
         },
         "Please insert a non-empty DVD+R."},
        // The project's filter and the required size drop types.
        {"filter", kInsertWriteProject, recorderOf({1, 2, 6}),
         [](CTestInsertDiscHost& host, CTestInsertDisc&) {
             static CTestDiscTypeFilter filter({1});
             host.filter = &filter;
             host.creator = creatorFor({1, 2, 6}, {});
         },
         "Please insert an empty CD-R."},
        {"required size", kInsertWriteProject, recorderOf({1, 6}),
         [](CTestInsertDiscHost& host, CTestInsertDisc& disc) {
             host.creator = creatorFor({1, 6}, {1, 6});
             disc.Require(1'000'000'000, kContentAny);
         },
         "Please insert a DVD+R."},
        // Required content: only empty media, or media with data only when rewritable.
        {"empty required", kInsertWriteProject, recorderOf({1, 2}),
         [](CTestInsertDiscHost& host, CTestInsertDisc& disc) {
             host.creator = creatorFor({1, 2}, {1, 2});
             disc.Require(-1, kContentEmpty);
         },
         "Please insert an empty CD-R or CD-RW."},
        {"empty or rewritable", kInsertWriteProject, recorderOf({1, 2}),
         [](CTestInsertDiscHost& host, CTestInsertDisc& disc) {
             host.creator = creatorFor({1}, {1, 2});
             disc.Require(-1, kContentEmptyOrRewritable);
         },
         "Please insert an empty CD-R.\r\nYou can also insert a non-empty CD-RW, which will be "
         "erased automatically ."},
    });
}

TEST(InsertDiscRequest, WhenNothingCanBeAskedFor) {
    runCases({
        // No recorder and no reader: nothing is acceptable.
        {"no recorder", kInsertWriteProject, recorderOf({}),
         [](CTestInsertDiscHost& host, CTestInsertDisc&) {
             host.creator = creatorFor({1}, {1});
             host.manager = managerWith(1, 0);
         },
         "No compatible drives were found."},
        {"too large", kInsertWriteProject, recorderOf({1}),
         [](CTestInsertDiscHost& host, CTestInsertDisc& disc) {
             host.creator = creatorFor({1}, {1});
             disc.Require(8'000'000'000, kContentAny);
         },
         "The size of the Data-data is too large to fit on any supported disc type."},
        // Copying counts the reading drives.
        {"no reader", kInsertCopySource, readerOf({}),
         [](CTestInsertDiscHost& host, CTestInsertDisc&) { host.manager = managerWith(0, 1); },
         "No compatible drives were found."},
        // A data disc without any drive asks for no medium of an empty name.
        {"no reader for a data disc", kInsertDataDisc, readerOf({}),
         [](CTestInsertDiscHost& host, CTestInsertDisc&) { host.manager = managerWith(0, 0); },
         "No compatible drives were found."},
        {"no engine manager", kInsertWriteProject, recorderOf({}),
         [](CTestInsertDiscHost& host, CTestInsertDisc&) { host.manager = nullptr; },
         "No compatible drives were found."},
        {"audio CD", kInsertAudioCD, readerOf({0}), nullptr, "Please insert an Audio-CD."},
        // The original of a copy is asked for by its type, before any state.
        {"original", kInsertCopySource, readerOf({0, 3}),
         [](CTestInsertDiscHost& host, CTestInsertDisc& disc) {
             auto creator = creatorFor({}, {});
             creator->source = vorx::Ref<CTestSourceDisc>::adopt(new CTestSourceDisc);
             creator->source->requirements->original = true;
             creator->source->sourceMedium = mediumOf(3, false);
             host.creator = creator;
             disc.Judge(kStateNoMedium, 0);
         },
         "Please insert the original DVD-ROM."},
        {"no medium", kInsertWriteProject, recorderOf({1}),
         [](CTestInsertDiscHost& host, CTestInsertDisc& disc) {
             host.creator = creatorFor({1}, {1});
             disc.Judge(kStateNoMedium, 0);
         },
         "Please insert a disc."},
        {"busy", kInsertWriteProject, recorderOf({1}),
         [](CTestInsertDiscHost& host, CTestInsertDisc& disc) {
             host.creator = creatorFor({1}, {1});
             disc.Judge(kStateBusy, 0);
         },
         ""},
        // Without a creator the write modes have nothing to ask for; nothing breaks.
        {"no creator", kInsertWriteManaged, recorderOf({1}), nullptr,
         "The size of the Data-data is too large to fit on any supported disc type."},
    });
}

TEST(InsertDiscRequest, CategoryFlagsOfTheWatchedDrive) {
    const struct {
        std::int32_t mode;
        vorx::Ref<CTestDrive> drive;
        std::array<std::uint8_t, 4> flags;
    } cases[] = {
        {kInsertWriteProject, recorderOf({1, 6}), {1, 1, 0, 0}},
        {kInsertWriteProject, recorderOf({16, 18}), {0, 0, 1, 1}},
        // A drive without a recorder face writes nothing.
        {kInsertWriteProject, readerOf({0, 3}), {0, 0, 0, 0}},
        // Reading: the first type of each category speaks for it.
        {kInsertAnyDisc, readerOf({1, 3, 17}), {0, 1, 0, 1}},
        {kInsertAnyDisc, readerOf({0, 13}), {1, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        const auto host = std::make_shared<CTestInsertDiscHost>();
        CTestInsertDisc disc(host, c.mode);
        disc.SetCategoryFlags({1, 1, 1, 1});
        disc.Watch(c.drive);
        disc.Judge(kStateRejected, 0);
        disc.BuildInsertText();
        EXPECT_EQ(disc.GetCategoryFlags(), c.flags) << c.mode;
    }
}

TEST(InsertDiscRequest, NameListsByFamilyThenName) {
    const auto host = std::make_shared<CTestInsertDiscHost>();
    CTestInsertDisc disc(host, kInsertWriteProject);
    const struct {
        std::set<std::int32_t> types;
        std::string text;
    } cases[] = {
        // Type 15 has the last family of all.
        {{15, 1, 6, 13}, "CD-R, DVD+R, Blu-ray BD-ROM or Blu-ray BD-R"},
        {{16, 14, 4, 17, 18, 19, 0},
         "CD-ROM, DVD-RAM, HD DVD-ROM, HD DVD-R, HD DVD-RW, "
         "Blu-ray BD-R or Blu-ray BD-RE"},
        // Types of one family and name are one entry.
        {{7, 10}, "DVD-RW"},
        {{11, 12, 9}, "DVD+R DL (Double Layer) or DVD-R DL (Dual Layer)"},
        {{3}, "DVD-ROM"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        CDiscTypeNameMap names;
        disc.CollectTypeNames(c.types, names, -1);
        vanto::String text("stale");
        disc.JoinAlternatives(text, names);
        EXPECT_EQ(toStd(text), c.text);
        const std::size_t count = names.size();
        const std::vector<SDiscTypeName> list = disc.SortedNameList(names);
        EXPECT_EQ(list.size(), count);
        EXPECT_TRUE(names.empty());
    }
    CDiscTypeNameMap names;
    disc.CollectTypeNames({15, 1}, names, -1);
    const std::vector<SDiscTypeName> list = disc.SortedNameList(names);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].discType, 1);
    EXPECT_EQ(list[1].discType, 15);
    EXPECT_EQ(list[1].family, 1000);
}

}  // namespace
