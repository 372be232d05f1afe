// The compilation page in the data-disc task: what it shows of the project's volume, adding by
// the add dialog and by dropping, and going on to the write options.
#include "kelvad/datadisc/tests/PageTestSupport.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include "kelvad/datadisc/PathCombo.h"

namespace pagetest {
namespace {

using statusflowtest::CStatusFlow;

class DataDiscPage : public ::testing::Test, public CDataDiscFlow {};

TEST_F(DataDiscPage, ShowsTheVolumeAddsByTheDialogAndGoesOn) {
    CAddFilesAndDirsDlg* const page = startDataDisc();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->GetVolume());
    ASSERT_TRUE(page->GetCurrentDirectory());
    EXPECT_TRUE(page->GetEntries().empty());
    EXPECT_FALSE(page->GetButton(addfilesids::kGoUp)->IsEnabled());
    EXPECT_FALSE(page->GetButton(addfilesids::kRemove)->IsEnabled());
    EXPECT_EQ(page->GetPathCombo()->GetCount(), 1u);
    EXPECT_FALSE(page->GetLabelEdit()->GetValue().empty());
    shoot("datadisc-empty");

    const stdfs::path src = source({{"photos/a.txt", "first\n"},
                                    {"photos/trip/b.txt", "second\n"},
                                    {"photosphere.txt", "a sibling of the folder\n"},
                                    {"readme.txt", "read me\n"}});
    // Two selections while the dialog stays open: a folder, then a file.
    EXPECT_EQ(addByDialog(*page, {{src / "photos"}, {src / "readme.txt"}}),
              (std::vector<bool>{false, false}));
    EXPECT_EQ(treeOf(*page), (std::vector<std::string>{"photos/", "photos/a.txt", "photos/trip/",
                                                       "photos/trip/b.txt", "readme.txt"}));
    EXPECT_EQ(rowNames(*page), (std::vector<std::string>{"photos", "readme.txt"}));
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(page->GetPathCombo()->GetCount(), 2u);
    EXPECT_TRUE(isEnabled(wizard::kNext));

    EXPECT_NE(nextUntil<CInsertAndOptionsPage>(2), nullptr) << allMessages();
}

}  // namespace
}  // namespace pagetest

namespace pagetest {
namespace {

// The first page class (a build without the icon buttons): the same page with captioned
// buttons over the same volume.
TEST_F(DataDiscPage, TheFirstVariantHasCaptionedButtons) {
    ASSERT_NE(startDataDisc(), nullptr);
    const auto populator = vorx::Ref<vorx::IPopulateDirectory>::adopt(
        app->GetEngine().Entries().CreatePopulateDirectory(app->GetEngineManager().get()));
    SAddFilesPageArgs args;
    args.flags = 0x24 | addfiles::kPlayButton;
    auto plain = std::make_unique<CAddFilesAndDirsDlg>(*app, populator, args);
    window->ShowPage(window->AddPage(plain.get()), true);
    vanto::gui::win32::testing::yieldToEvents();
    ASSERT_EQ(window->GetCurrentMainPage(), plain.get());
    auto* const add = dynamic_cast<wxButton*>(plain->GetButton(addfilesids::kAdd));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->GetLabel(), "&Add");
    EXPECT_EQ(plain->GetButton(addfilesids::kOpen)->GetLabel(), "&Play");
    EXPECT_TRUE(plain->GetVolume());
    const stdfs::path src = source({{"one.txt", "1\n"}});
    EXPECT_EQ(addByDialog(*plain, {{src / "one.txt"}}).size(), 1u);
    EXPECT_EQ(rowNames(*plain), (std::vector<std::string>{"one.txt"}));
    window->ClearPages();
}

}  // namespace
}  // namespace pagetest
