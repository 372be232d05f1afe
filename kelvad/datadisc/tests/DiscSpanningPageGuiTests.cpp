// The disc-spanning compilation page in a test flow: the "Data fit on:" lines with the
// splitter's disc counts for the fake recorders (no Blu-ray recorder among them), the lines
// stacked in their group, the split planned again only when the content changed, Next refused
// for a compilation that fits no family, the capacity bar left alone without a volume, and the
// page going back without a recorder.
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/controls/TimeOnCDCtrl.h"
#include "kelvad/datadisc/AddFilesAndDirsDiscSpanningDlg.h"
#include "kelvad/datadisc/CapacityDisplay.h"
#include "kelvad/datadisc/tests/CompilationVariantsSupport.h"

namespace pagetest {
namespace {

constexpr const char* kTooLarge = "take too much space to fit on any supported disc types";
constexpr std::uintmax_t kMiB = 1024 * 1024;

class DiscSpanningPage : public ::testing::Test, public CVariantFlow {
protected:
    CAddFilesAndDirsDiscSpanningDlg* start() {
        if (!startDataDisc()) {
            return nullptr;
        }
        return showPage<CAddFilesAndDirsDiscSpanningDlg>(kDiscSpanningKind);
    }
    // The shown lines' texts, in label order.
    static std::vector<std::string> lines(CAddFilesAndDirsDiscSpanningDlg& page) {
        std::vector<std::string> texts;
        for (wxStaticText* const label : page.GetFitsOnLabels()) {
            if (label->IsShown()) {
                texts.push_back(label->GetLabel().utf8_string());
            }
        }
        return texts;
    }
    // The shown labels stand where the layout puts them within the group.
    static void expectStacked(CAddFilesAndDirsDiscSpanningDlg& page) {
        wxStaticBox* group = nullptr;
        for (wxWindow* const child : page.GetChildren()) {
            if (child->GetId() == addfilesids::kFitsOnGroup) {
                group = dynamic_cast<wxStaticBox*>(child);
            }
        }
        ASSERT_NE(group, nullptr);
        const auto places = spanningrows::placeLines(page.GetFitsOnRows(), 96);
        const std::vector<wxStaticText*>& labels = page.GetFitsOnLabels();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i]->IsShown(), places[i].shown) << "label " << i;
            if (places[i].shown) {
                const wxPoint offset = labels[i]->GetScreenPosition() - group->GetScreenPosition();
                EXPECT_EQ(offset, wxPoint(places[i].x, places[i].y)) << "label " << i;
            }
        }
    }
};

TEST_F(DiscSpanningPage, ThreeCdsOfFilesReadThreeTimesCdAndNoBluRayLine) {
    CAddFilesAndDirsDiscSpanningDlg* const page = start();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(current<CAddFilesAndDirsDiscSpanningDlg>(), page);
    const spanningrows::Rows& rows = page->GetFitsOnRows();
    // The fake recorders write CD and DVD, no Blu-ray and no HD DVD.
    EXPECT_TRUE(rows[0].available);
    EXPECT_TRUE(rows[2].available);
    for (std::size_t row = 4; row <= 10; ++row) {
        EXPECT_FALSE(rows[row].available) << row;
    }
    // An empty compilation is planned on one disc of every family; Next wants content.
    EXPECT_EQ(rows[0].discCount, 1);
    EXPECT_EQ(lines(*page).front(), "1x CD-R/RW");
    EXPECT_FALSE(page->CanGoNext());
    EXPECT_TRUE(shownMessage("Please add at least one file or folder to the list."))
        << allMessages();

    const int plansBefore = page->GetPlanCount();
    ASSERT_EQ(addByDialog(*page, {{sparse("one.mkv", 600 * kMiB), sparse("two.mkv", 600 * kMiB),
                                   sparse("three/three.mkv", 600 * kMiB)}})
                  .size(),
              1u);
    // The add refreshes with changed content after the selection and when it ends.
    const int plansAfterAdd = page->GetPlanCount();
    EXPECT_GT(plansAfterAdd, plansBefore);
    EXPECT_EQ(rows[0].discCount, 3);
    EXPECT_EQ(rows[2].discCount, 1);
    for (const std::size_t row : {1u, 6u, 9u, 10u}) {
        EXPECT_EQ(rows[row].discCount, -1) << "row " << row << " is never counted";
    }
    const std::vector<std::string> shown = lines(*page);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "3x CD-R/RW");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "1x DVD±R/RW"), shown.end())
        << ::testing::PrintToString(shown);
    for (const std::string& line : shown) {
        EXPECT_EQ(line.find("BD"), std::string::npos) << line;
        EXPECT_EQ(line.find("RAM"), std::string::npos) << line;
    }
    expectStacked(*page);
    // The size bar ends at the largest disc's capacity, with no tenth added.
    std::vector<std::int32_t> types;
    page->GetDiscCapacities(types, false);
    std::int64_t largest = 0;
    for (const std::int32_t type : types) {
        largest = std::max(largest, app->GetMaximumDiscCapacity(type, -1));
    }
    ASSERT_FALSE(page->GetSizeBar()->GetGauge().scales.empty());
    EXPECT_EQ(page->GetSizeBar()->GetGauge().scales.back().maximum,
              static_cast<double>(barUnitsOfBytes(largest)));
    app->shown.clear();
    EXPECT_TRUE(page->CanGoNext()) << allMessages();
    shoot("spanning-page");

    // Opening a folder, a new capacity bar and the medium message refresh without planning.
    const auto root = vorx::Ref<vorx::IDirectory>::adopt(page->GetVolume()->GetRootDirectory());
    page->SetCurrentDirectory(datadisc::findDirectoryByPath(u"three\\", root.get()));
    page->UpdateCapacityBar();
    page->UpdateSizeDisplay(false);
    EXPECT_EQ(page->GetPlanCount(), plansAfterAdd);
    page->SetCurrentDirectory(root);
    // More content plans again.
    ASSERT_EQ(addByDialog(*page, {{sparse("four.mkv", 600 * kMiB)}}).size(), 1u);
    EXPECT_GT(page->GetPlanCount(), plansAfterAdd);
    EXPECT_EQ(lines(*page).front(), "4x CD-R/RW");
    expectStacked(*page);
}

TEST_F(DiscSpanningPage, AFileLargerThanEveryFamilysDiscIsRefusedOnNext) {
    CAddFilesAndDirsDiscSpanningDlg* const page = start();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(addByDialog(*page, {{sparse("huge.img", 9000 * kMiB)}}).size(), 1u);
    const spanningrows::Rows& rows = page->GetFitsOnRows();
    for (const std::size_t row : {0u, 2u, 3u}) {
        EXPECT_EQ(rows[row].discCount, -2) << row;
    }
    EXPECT_TRUE(lines(*page).empty()) << ::testing::PrintToString(lines(*page));
    app->shown.clear();
    EXPECT_FALSE(page->CanGoNext());
    EXPECT_TRUE(shownMessage(kTooLarge)) << allMessages();
    EXPECT_EQ(current<CAddFilesAndDirsDiscSpanningDlg>(), page);
}

// Without a project the page holds no volume: its capacity bar stays empty, where the plain
// page fills its bar all the same.
TEST_F(DiscSpanningPage, WithoutAVolumeTheCapacityBarIsLeftAlone) {
    auto* const page = showPage<CAddFilesAndDirsDiscSpanningDlg>(kDiscSpanningKind);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->GetVolume());
    EXPECT_TRUE(page->GetSizeBar()->GetGauge().scales.empty());
    window->ClearPages();
    auto* const plain = showPage<CAddFilesAndDirsDlg>(0);
    ASSERT_NE(plain, nullptr);
    ASSERT_FALSE(plain->GetVolume());
    EXPECT_FALSE(plain->GetSizeBar()->GetGauge().scales.empty());
}

class DiscSpanningWithoutRecorders : public DiscSpanningPage {
protected:
    void SetUp() override { ASSERT_TRUE(removeDrives()); }
};

TEST_F(DiscSpanningWithoutRecorders, GoesBackUnlessAnImageIsWritten) {
    EXPECT_NE(showWithoutRecorder<CAddFilesAndDirsDiscSpanningDlg>(kDiscSpanningKind), nullptr);
}

}  // namespace
}  // namespace pagetest
