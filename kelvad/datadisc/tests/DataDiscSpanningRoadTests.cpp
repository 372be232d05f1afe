// A data compilation larger than one disc, as the user writes it over several: the disc types
// of the test build shrunk so that some tens of MiB need three CDs, the discs of the run read
// back by outside tools against the sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kelvad/datadisc/tests/DataDiscSpanningRoadSupport.h"

namespace spanroad {
namespace {

using pelk2::testsupport::kBlankCdR;
using platform::scsi::fake::DiscStatus;

// -- The shrunk disc types reach the pages --

class SpanningRoadDiscTypes : public ::testing::Test, public roadtest::CRoadFlow {};

// The compilation page judges the compilation by the shrunk capacities and the options page
// the blank CD-R by its shrunk size: 14 MiB fit no longer on a CD, 8 MiB do.
TEST_F(SpanningRoadDiscTypes, ShrunkCapacitiesAndBlanksAgreeOnThePages) {
    const CShrunkDiscTypes shrunk(*app);
    ASSERT_TRUE(shrunk.bound);
    const std::int64_t cd = shrunk.bytesOf(1);
    EXPECT_GT(cd, 11ll << 20);
    EXPECT_LT(cd, 13ll << 20);
    EXPECT_LT(shrunk.bytesOf(5), 20ll << 20);
    EXPECT_GT(shrunk.bytesOf(5), cd);
    drives.drive(kBlankCdR).insertDisc(shrunkBlank(Profile::cdR));

    const stdfs::path src = folder / "src";
    statusflowtest::writePatternFile(src / "first.bin", 8u << 20, 1);
    statusflowtest::writePatternFile(src / "second.bin", 6u << 20, 2);
    CAddFilesAndDirsDlg* const page = startFromStartPage();
    ASSERT_NE(page, nullptr) << allMessages();
    ASSERT_TRUE(addAll(*page, {{src / "first.bin", src / "second.bin"}}));
    const std::vector<std::string> tooLarge = fitsOn();
    EXPECT_TRUE(std::none_of(tooLarge.begin(), tooLarge.end(), [](const std::string& line) {
        return line.find("CD") != std::string::npos && line.find("DVD") == std::string::npos;
    })) << "14 MiB fit on no shrunk CD";

    auto* const options = nextUntil<CInsertAndOptionsPage>(2);
    ASSERT_NE(options, nullptr) << allMessages();
    if (options->GetImageFileBox()->IsShown() && options->GetImageFileBox()->GetValue()) {
        check(*options->GetImageFileBox(), false);
    }
    EXPECT_EQ(chooseDrive(kBlankCdR, kStateRejected), kStateRejected);
    ASSERT_TRUE(back());
    ASSERT_TRUE(waitUpTo(10000, [&] { return current<CAddFilesAndDirsDlg>() != nullptr; }));

    CAddFilesAndDirsDlg* const again = current<CAddFilesAndDirsDlg>();
    selectRows(*again, {"second.bin"});
    {
        pagetest::CDialogAnswer<CDontShowAgainDlgSmall> yes(
            [](CDontShowAgainDlgSmall& question) { question.OnYes(); });
        press(*again, addfilesids::kRemove);
    }
    ASSERT_EQ(rowNames(*again), std::vector<std::string>{"first.bin"});
    const std::vector<std::string> fitting = fitsOn();
    EXPECT_TRUE(std::any_of(fitting.begin(), fitting.end(), [](const std::string& line) {
        return line.find("CD") != std::string::npos;
    })) << "8 MiB fit on a shrunk CD";
    ASSERT_NE(nextUntil<CInsertAndOptionsPage>(2), nullptr) << allMessages();
    EXPECT_EQ(chooseDrive(kBlankCdR), kStateAccepted) << allMessages();
}

// -- The checks of the discs --

// Disc images made by genisoimage from parts of a tree: a sound cut passes; a file on two
// discs, a file on none, a file that is not the source's and a disc over its size do not.
TEST(SpanningRoadChecks, FindEveryFaultOfACutIntoDiscs) {
    if (!discToolsPresent()) {
        GTEST_SKIP() << "isoinfo, xorriso or 7z missing";
    }
    const stdfs::path folder = statusflowtest::testFolder();
    const std::map<std::string, stdfs::path> sources = writeSpanningTree(folder / "src");
    const auto image = [&](const std::string& name, const std::vector<std::string>& files,
                           const std::string& changed = {}) {
        const stdfs::path part = folder / ("part-" + name);
        for (const std::string& file : files) {
            stdfs::create_directories((part / file).parent_path());
            stdfs::copy_file(sources.at(file), part / file);
        }
        if (!changed.empty()) {
            statusflowtest::writePatternFile(part / changed, stdfs::file_size(part / changed), 99);
        }
        return statusflowtest::makeIso(part, folder / (name + ".iso"));
    };
    std::vector<std::string> names;
    for (const auto& [name, path] : sources) {
        names.push_back(name);
    }
    const std::vector<std::string> firstHalf(names.begin(), names.begin() + 6);
    const std::vector<std::string> secondHalf(names.begin() + 6, names.end());
    const std::vector<std::string> secondLess(names.begin() + 7, names.end());
    const std::vector<std::string> secondMore(names.begin() + 5, names.end());

    const stdfs::path first = image("first", firstHalf);
    const stdfs::path second = image("second", secondHalf);
    std::vector<SDiscListing> listings;
    EXPECT_TRUE(spansEveryFileOnce({first, second}, 40ll << 20, sources, folder / "x", &listings));
    ASSERT_EQ(listings.size(), 2u);
    EXPECT_TRUE(listings[0].isoinfo.count(firstHalf.front()));

    struct SFault {
        const char* what;
        std::vector<stdfs::path> images;
        std::int64_t capacity;
        const char* said;
    };
    const std::vector<SFault> faults = {
        {"twice", {first, image("more", secondMore)}, 40ll << 20, "is on 2 discs"},
        {"missing", {first, image("less", secondLess)}, 40ll << 20, "is on no disc"},
        {"changed",
         {first, image("changed", secondHalf, secondHalf.front())},
         40ll << 20,
         "differ"},
        {"too large", {first, second}, 4ll << 20, "more than"},
    };
    for (const SFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        const ::testing::AssertionResult checked =
            spansEveryFileOnce(fault.images, fault.capacity, sources, folder / "x");
        EXPECT_FALSE(checked);
        EXPECT_NE(std::string(checked.message()).find(fault.said), std::string::npos)
            << checked.message();
    }
    std::error_code ignored;
    stdfs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace spanroad
