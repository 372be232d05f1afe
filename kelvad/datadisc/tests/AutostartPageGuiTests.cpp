// The autostart compilation page: the autostart files' reserve in every size, the fit on the
// inserted medium and on the largest disc type, the autostart file and folder at the top level,
// the recorder needed unless an image file is written, and the image job without a recorder.
#include <wx/stattext.h>

#include <algorithm>

#include "kelvad/datadisc/AddFilesAndDirsAutostartDlg.h"
#include "kelvad/datadisc/tests/CompilationVariantsSupport.h"

namespace pagetest {
namespace {

using pelk2::testsupport::kBlankCdR;

constexpr const char* kEmptyMessage = "Please add at least one file or folder to the list.";
constexpr const char* kTooLarge = "take too much space to fit on any supported disc types";

class AutostartPage : public ::testing::Test, public CVariantFlow {
protected:
    CAddFilesAndDirsAutostartDlg* start() {
        if (!startDataDisc()) {
            return nullptr;
        }
        return showPage<CAddFilesAndDirsAutostartDlg>(kAutostartKind);
    }
    // The recorder of the fake slot, the drive of the job.
    vorx::Ref<vorx::IDrive> recorderOf(pelk2::testsupport::FakeSlot slot) {
        const CKelvadApp::SDriveChoice choice = app->GetDriveChoice(false);
        const std::string product = pelk2::testsupport::CFakeDriveSet::product(slot);
        for (std::size_t i = 0; i < choice.drives.size(); ++i) {
            if (choice.texts[i].find(product) != std::string::npos) {
                return choice.drives[i];
            }
        }
        return {};
    }
};

TEST_F(AutostartPage, TheReserveIsInTheSizeAndAnEmptyCompilationIsRefused) {
    CAddFilesAndDirsAutostartDlg* const page = start();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(current<CAddFilesAndDirsAutostartDlg>(), page);
    const std::int64_t content = page->CAddFilesAndDirsDlg::GetCompilationSize();
    EXPECT_EQ(page->GetCompilationSize(), content + 20'000'000);
    // The size bar stands at the reserve's megabytes (bar units below 1 GiB are MiB).
    EXPECT_NEAR(page->GetSizeBar()->GetValue(), (content + 20'000'000) / 1048576.0, 0.5);
    EXPECT_FALSE(page->CanGoNext());
    EXPECT_TRUE(shownMessage(kEmptyMessage)) << allMessages();
    EXPECT_FALSE(shownMessage(kTooLarge)) << "the size tests pass first";

    // With content the reserve stays on top of the estimate.
    const stdfs::path src = source({{"menu/start.html", "<html></html>\n"},
                                    {"menu/logo.png", "png\n"},
                                    {"docs/manual.pdf", "pdf\n"}});
    ASSERT_EQ(
        addByDialog(*page, {{src / "menu", src / "docs", sparse("setup/installer.bin", 180 << 20)}})
            .size(),
        1u);
    EXPECT_EQ(page->GetCompilationSize(),
              page->CAddFilesAndDirsDlg::GetCompilationSize() + 20'000'000);
    EXPECT_NEAR(page->GetSizeBar()->GetValue(), page->GetCompilationSize() / 1048576.0, 0.5);
    // The families are named after what the fake recorders write (CD-R and CD-RW, DVD±R and
    // DVD±RW), not by the fallback names the gauge gives before it knows a recorder.
    std::vector<std::string> names;
    for (wxStaticText* const label : page->GetFitsOnLabels()) {
        if (label->IsShown()) {
            names.push_back(label->GetLabel().utf8_string());
        }
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "CD-R/RW"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "DVD±R/RW"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "CD-RW"), names.end());
    shoot("autostart-compilation");
}

// The compilation's content is set by the test: exactly the largest capacity less the reserve
// passes the size test, one byte more does not.
class CSizedAutostartPage : public CAddFilesAndDirsAutostartDlg {
public:
    using CAddFilesAndDirsAutostartDlg::CAddFilesAndDirsAutostartDlg;
    std::int64_t GetCompilationSize() override {
        return content + static_cast<std::int64_t>(GetAutostartReserve());
    }
    std::int64_t content = 0;
};

TEST_F(AutostartPage, TheLargestCapacityLessTheReserveFitsExactly) {
    ASSERT_NE(startDataDisc(), nullptr);
    std::vector<std::int32_t> types;
    app->GetWritableDiscTypes(types);
    ASSERT_FALSE(types.empty());
    std::int64_t largest = 0;
    for (const std::int32_t type : types) {
        largest = std::max(largest, app->GetMaximumDiscCapacity(type, -1));
    }
    CSizedAutostartPage& page =
        *addOwnPage(std::make_unique<CSizedAutostartPage>(*app, nullptr, SAddFilesPageArgs{}));
    showAddedPage();
    ASSERT_EQ(current<CSizedAutostartPage>(), &page);
    for (const auto& [content, fits] : std::vector<std::pair<std::int64_t, bool>>{
             {largest - 20'000'000, true}, {largest - 20'000'000 + 1, false}}) {
        app->shown.clear();
        page.content = content;
        EXPECT_FALSE(page.CanGoNext()) << "empty in the end";
        EXPECT_EQ(shownMessage(kTooLarge), !fits) << content << allMessages();
        EXPECT_EQ(shownMessage(kEmptyMessage), fits) << content << allMessages();
    }
}

TEST_F(AutostartPage, TheInsertedMediumNamesItsTypeWhenTheCompilationIsTooLarge) {
    CAddFilesAndDirsAutostartDlg* const page = start();
    ASSERT_NE(page, nullptr);
    const stdfs::path large = sparse("film.mkv", 690ull * 1024 * 1024);
    ASSERT_EQ(addByDialog(*page, {{large}}).size(), 1u);
    const vorx::Ref<vorx::IDrive> cd = recorderOf(kBlankCdR);
    ASSERT_TRUE(cd);
    app->SetCurrentDrive(cd);
    ASSERT_GT(app->GetMediumFreeSpace(), 0);
    EXPECT_LT(app->GetMediumFreeSpace(), page->GetCompilationSize());
    EXPECT_GT(app->GetMediumFreeSpace(), page->CAddFilesAndDirsDlg::GetCompilationSize())
        << "the reserve makes the difference";
    EXPECT_FALSE(page->CanGoNext());
    ASSERT_TRUE(shownMessage("take too much space to fit on inserted ")) << allMessages();
    EXPECT_FALSE(shownMessage("%MEDIUMTYPE%")) << allMessages();
    EXPECT_TRUE(shownMessage("inserted CD")) << allMessages();
    app->SetCurrentDrive({});
}

struct SAutostartCase {
    const char* name;
    // Relative paths below the source folder; a trailing "/" makes a folder.
    std::vector<std::string> paths;
    // The part of the refusal, empty when Next goes on.
    const char* refusal;
};

class AutostartNames : public AutostartPage,
                       public ::testing::WithParamInterface<SAutostartCase> {};

TEST_P(AutostartNames, OnlyTheTopLevelAutostartFileAndFolderAreRefused) {
    const SAutostartCase& row = GetParam();
    CAddFilesAndDirsAutostartDlg* const page = start();
    ASSERT_NE(page, nullptr);
    std::vector<stdfs::path> selection;
    for (const std::string& path : row.paths) {
        const stdfs::path full = folder / "src" / path;
        if (path.back() == '/') {
            stdfs::create_directories(full);
            statusflowtest::writeTree(full, {{"menu.txt", "menu\n"}});
        } else {
            statusflowtest::writeTree(folder / "src", {{path, "[autorun]\n"}});
        }
        const std::string top = path.substr(0, path.find('/'));
        if (std::find(selection.begin(), selection.end(), folder / "src" / top) ==
            selection.end()) {
            selection.push_back(folder / "src" / top);
        }
    }
    ASSERT_EQ(addByDialog(*page, {selection}).size(), 1u);
    const bool goesOn = page->CanGoNext();
    if (!*row.refusal) {
        EXPECT_TRUE(goesOn) << allMessages();
        EXPECT_TRUE(app->shown.empty()) << allMessages();
        return;
    }
    EXPECT_FALSE(goesOn);
    ASSERT_TRUE(shownMessage(row.refusal)) << allMessages();
    // The plain data-disc project is named by its menu command, quoted, without "&".
    EXPECT_TRUE(shownMessage("burn the project with the 'Create a New Data ")) << allMessages();
    EXPECT_TRUE(shownMessage("' functionality.")) << allMessages();
    EXPECT_FALSE(shownMessage("%")) << allMessages();
    EXPECT_FALSE(shownMessage("&")) << allMessages();
}

INSTANTIATE_TEST_SUITE_P(
    Table, AutostartNames,
    ::testing::Values(
        SAutostartCase{"UpperCaseFile", {"AUTOSTART.INF"}, "Please remove the autostart.inf file"},
        SAutostartCase{"FileInASubfolder", {"extras/autostart.inf"}, ""},
        SAutostartCase{"Folder", {".Autorun/"}, "Please remove the .autorun folder"},
        SAutostartCase{"FileNamedLikeTheFolder", {".autorun"}, ""},
        SAutostartCase{"FolderNamedLikeTheFile", {"autostart.inf/"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A machine without recorders: the page goes back unless the job writes an image file; an
// image job measures the compilation against every disc type the engine writes.
class AutostartWithoutRecorders : public AutostartPage {
protected:
    void SetUp() override { ASSERT_TRUE(removeDrives()); }
};

TEST_F(AutostartWithoutRecorders, GoesBackUnlessAnImageIsWrittenAndThenMeasuresTheImage) {
    auto* const page = showWithoutRecorder<CAddFilesAndDirsAutostartDlg>(kAutostartKind);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(addByDialog(*page, {{source({{"readme.txt", "read me\n"}}) / "readme.txt"}}).size(),
              1u);
    EXPECT_TRUE(page->CanGoNext()) << allMessages();
    EXPECT_FALSE(shownMessage(kTooLarge)) << allMessages();
}

}  // namespace
}  // namespace pagetest
