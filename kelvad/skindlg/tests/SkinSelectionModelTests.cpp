/*
 * Tests the logic of the appearance dialog without a window, through CSkinSelectionModel and a
 * fake view. The model asks the view for file paths and tells it about changes, while the manager
 * does the real work on skin packages in a temporary folder; messages and the answers to questions
 * go through the application object. The tests follow the selected GUID, the scroll position, the
 * button states and the files on disk. Init must succeed and the frame width be set before
 * positions mean anything, and SetUp does both for the shared model.
 */
#include <gtest/gtest.h>

#include "kelvad/skindlg/tests/SkinDialogTestSupport.h"

namespace {

using namespace skindlg_test;
using vanto::String;

// The default skin and the two good packages imported: three skins, the first one in use.
class SkinSelectionModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(skins.made.exitCode, 0) << skins.made.output;
        manager = skins.LoadManager();
        String guid;
        // Import returns 0 on success. The packages become PKG-GOOD at index 1 and PKG-BACK at
        // index 2, behind the default skin, and the tests count on that order.
        ASSERT_EQ(manager->ImportSkin(textOf(skins.Package("good")), guid), 0);
        ASSERT_EQ(manager->ImportSkin(textOf(skins.Package("backslashes")), guid), 0);
        // These sizes give the pitch of 220 pixels from one tile to the next that the tests reckon
        // with.
        model = std::make_unique<CSkinSelectionModel>(*manager, view, 200, 143, 10);
        ASSERT_TRUE(model->Init(manager->GetSkins(), true, true, true));
        // Three tiles take 660 pixels, so a frame of 300 leaves scroll positions from 0 to 660 -
        // 300 = 360.
        model->SetFrameWidth(300);
        skins.app.messages.clear();
    }

    std::string Selected() const { return model->GetSelectedGuid().toStdString(); }
    // Selects by a real click, five pixels inside the tile. PKG-GOOD at scroll position 0 is hit
    // at 220 - 0 + 5 = 225. The assertion at the end leaves only this function when it fails.
    void Select(const std::string& guid) {
        model->Click(manager->GetSkins()->IndexOf(String::fromUTF8Bytes(guid)) * model->GetPitch() -
                     model->GetScrollPos() + 5);
        ASSERT_EQ(Selected(), guid);
    }

    SkinFixture skins{TW_DEFAULT_SKIN_DIR};
    // The model refers to the manager and the view, so it is declared after both and destroyed
    // before them.
    std::unique_ptr<CSkinManager> manager;
    FakeView view;
    std::unique_ptr<CSkinSelectionModel> model;
};

TEST_F(SkinSelectionModelTest, InitSelectsTheSkinInUseAndRefusesAnEmptyList) {
    EXPECT_EQ(Selected(), kDefaultGuid);
    FakeView other;
    CSkinSelectionModel empty(*manager, other, 200, 143, 10);
    // A null list and a list with no skins are both refused, so an initialised model has at least
    // one tile.
    EXPECT_FALSE(empty.Init(nullptr, true, true, true));
    EXPECT_FALSE(empty.Init(vanto::newObject<CSkinArray>(), true, true, true));
}

TEST_F(SkinSelectionModelTest, ScrollingToATilePlacesItAsTheStripAsks) {
    // Three tiles of 220 pixels in a frame of 300: at most 360.
    model->ScrollToSkin(String::fromUTF8Bytes(kDefaultGuid));
    EXPECT_EQ(model->GetScrollPos(), 0);
    model->ScrollToSkin(String(u"pkg-good"));  // letter case does not matter
    // The middle tile starts at 220 on the strip, so this position puts its left edge 170 pixels
    // into the frame.
    EXPECT_EQ(model->GetScrollPos(), 50);
    model->ScrollToSkin(String(u"PKG-BACK"));
    EXPECT_EQ(model->GetScrollPos(), 360);
    // A narrow frame caps the middle tile at the last page.
    model->SetFrameWidth(660);
    model->ScrollToSkin(String(u"PKG-GOOD"));
    EXPECT_EQ(model->GetScrollPos(), 0);
}

TEST_F(SkinSelectionModelTest, ScrollRequestsMoveAndClampThePosition) {
    struct Case {
        ESkinScroll request;
        int start;
        int track;
        int expected;
    };
    // A line is 20 pixels and a page is the frame's 300. From 320 a page left gives 20; from 100 a
    // page right would give 400 and stops at 360. A line left from 10 stops at 0. Only Thumb uses
    // the track value, which is held to the same range, and End leaves the position as it is.
    for (const Case& c : std::vector<Case>{{ESkinScroll::LineLeft, 100, 0, 80},
                                           {ESkinScroll::LineLeft, 10, 0, 0},
                                           {ESkinScroll::LineRight, 100, 0, 120},
                                           {ESkinScroll::LineRight, 350, 0, 360},
                                           {ESkinScroll::PageLeft, 320, 0, 20},
                                           {ESkinScroll::PageRight, 100, 0, 360},
                                           {ESkinScroll::Thumb, 0, 123, 123},
                                           {ESkinScroll::Thumb, 0, 999, 360},
                                           {ESkinScroll::Left, 200, 0, 0},
                                           {ESkinScroll::Right, 0, 0, 360},
                                           {ESkinScroll::End, 77, 0, 77}}) {
        // Thumb takes a position directly, so it also serves to set the starting point of the
        // case.
        model->Scroll(ESkinScroll::Thumb, c.start);
        model->Scroll(c.request, c.track);
        EXPECT_EQ(model->GetScrollPos(), c.expected)
            << static_cast<int>(c.request) << " " << c.start;
    }
}

TEST_F(SkinSelectionModelTest, ASingleSkinEndsAtTheFramesRightEdgeWithEverythingDisabled) {
    FakeView other;
    vanto::P<CSkinArray> one = vanto::newObject<CSkinArray>();
    one->Add(manager->GetSkins()->GetAt(1));
    // The only skin is also the one in use, which is why it starts out selected and cannot be
    // deleted.
    one->SetActiveGuid(String(u"PKG-GOOD"));
    CSkinSelectionModel single(*manager, other, 200, 143, 10);
    ASSERT_TRUE(single.Init(one, true, true, true));
    single.SetFrameWidth(300);
    single.ScrollToSkin(single.GetSelectedGuid());
    // With less strip than frame the position turns negative: 220 - 300 = -80, which draws the
    // tile from 80 to 300. The lower bound is therefore -80 here and not 0, so code that clamps at
    // 0 would break this case.
    EXPECT_EQ(single.GetScrollPos(), -80);
    EXPECT_EQ(single.TileLeft(0) + single.GetPitch(), 300);
    EXPECT_FALSE(single.IsDeleteEnabled());
    EXPECT_FALSE(single.IsExportEnabled());
    EXPECT_FALSE(single.IsScrollEnabled());
    // The line requests cannot move it past the lower bound either.
    single.Scroll(ESkinScroll::LineLeft, 0);
    EXPECT_EQ(single.GetScrollPos(), -80);
    // This profile value allows the export of a skin that was refused just before. It is written
    // after Init and still counts, so the model reads it when asked.
    skins.app.WriteProfileInt(u"General", u"QuilmontSkin", 1);
    EXPECT_TRUE(single.IsExportEnabled());
}

TEST_F(SkinSelectionModelTest, ClicksSelectOnlyAnotherTile) {
    EXPECT_TRUE(model->IsScrollEnabled());
    // The count shows whether the view was told anything; choosing the selected tile again must
    // not cause a repaint.
    const int updates = view.updates;
    model->Click(5);  // the tile already selected
    EXPECT_EQ(view.updates, updates);
    // The tiles end at 660, so 665 hits none of them and the selection stays.
    model->Click(3 * 220 + 5);  // right of the last tile
    EXPECT_EQ(Selected(), kDefaultGuid);
    model->Click(220 + 5);
    EXPECT_EQ(Selected(), "PKG-GOOD");
    EXPECT_GT(view.updates, updates);
    model->Scroll(ESkinScroll::Thumb, 300);
    // 445 on the strip lies past 440, where the third tile begins. Without the scroll position 145
    // would hit the first one.
    model->Click(145);  // 145 + 300 lies in the third tile
    EXPECT_EQ(Selected(), "PKG-BACK");
    EXPECT_EQ(model->GetScrollPos(), 300);  // a click never scrolls
}

TEST_F(SkinSelectionModelTest, ButtonsFollowTheFlagsAndTheFeatureBits) {
    EXPECT_TRUE(model->IsImportShown() && model->IsExportShown() && model->IsCreateShown() &&
                model->IsDeleteShown() && model->IsDownloadShown());
    // The skin in use cannot be deleted; the program's skin cannot be exported.
    EXPECT_FALSE(model->IsDeleteEnabled());
    Select("PKG-GOOD");
    EXPECT_TRUE(model->IsDeleteEnabled());
    EXPECT_TRUE(model->IsExportEnabled());
    // Changed after Init, and the buttons still follow, so the feature bits are looked up on
    // demand and must not be stored by the model.
    skins.host.features = {kFeatureSkinSelection};
    EXPECT_FALSE(model->IsImportShown() || model->IsExportShown() || model->IsDownloadShown());
    FakeView other;
    CSkinSelectionModel unmanaged(*manager, other, 200, 143, 10);
    // With the first flag off the dialog cannot manage skins: create and delete are not shown, and
    // delete and export are disabled.
    ASSERT_TRUE(unmanaged.Init(manager->GetSkins(), false, true, true));
    EXPECT_FALSE(unmanaged.IsCreateShown() || unmanaged.IsDeleteShown() ||
                 unmanaged.IsDeleteEnabled() || unmanaged.IsExportEnabled());
}

TEST_F(SkinSelectionModelTest, FirstActivationStartsThePendingImportAndDownloadOnce) {
    // The path need not exist, because Activate only reports what is to be started and leaves the
    // work to its caller.
    model->SetImportFile(u"/tmp/some.twskin");
    model->OpenDownloadOnShow();
    const SSkinDialogStart first = model->Activate();
    EXPECT_TRUE(first.import);
    EXPECT_TRUE(first.download);
    // The first call used up both requests, so showing the dialog again cannot repeat them.
    const SSkinDialogStart second = model->Activate();
    EXPECT_FALSE(second.import || second.download);
}

TEST_F(SkinSelectionModelTest, DeletingAsksAndAlwaysReturnsToTheSkinInUse) {
    // The model refuses by itself and does not rely on the button being disabled.
    model->Delete();  // the skin in use
    EXPECT_EQ(skins.app.LastMessage(), "The selected skin file is in use and can't be deleted.");
    Select("PKG-GOOD");
    skins.app.answer = 7;  // No
    model->Delete();
    EXPECT_EQ(skins.app.LastMessage(), "Do you really want to delete the selected skin file?");
    EXPECT_EQ(Selected(), "PKG-GOOD");
    EXPECT_EQ(manager->GetSkins()->GetCount(), 3);
    // The answer 6 is Yes, after the No above, which had to leave both the selection and the list
    // untouched.
    skins.app.answer = 6;
    model->Delete();
    EXPECT_EQ(Selected(), kDefaultGuid);
    EXPECT_FALSE(manager->GetSkins()->Contains(String(u"PKG-GOOD")));
    // A deletion that fails is told and still moves the selection back.
    Select("PKG-BACK");
    const fs::path package = SkinFixture::PackageFolder(*manager, u"PKG-BACK");
    // Without write permission on the parent folder the package cannot be removed. An account such
    // as root is not bound by these bits and deletes it all the same, so the message is checked
    // only if the package is still there.
    fs::permissions(skins.user, fs::perms::owner_read | fs::perms::owner_exec);
    model->Delete();
    // Given back at once, as the fixture's temporary folder could not be cleared otherwise.
    fs::permissions(skins.user, fs::perms::owner_all);
    if (fs::exists(package)) {
        EXPECT_EQ(skins.app.LastMessage(), "The selected skin file couldn't be deleted.");
        EXPECT_TRUE(manager->GetSkins()->Contains(String(u"PKG-BACK")));
    }
    EXPECT_EQ(Selected(), kDefaultGuid);
}

TEST_F(SkinSelectionModelTest, ExportRefusesTheProgramSkinAndKeepsTheTargetWhenItFails) {
    view.exportFile = u16((skins.folder.path() / "out.twskin").string());
    // The default skin is selected after Init. It is refused although a target is set, and no file
    // may appear there.
    model->Export();
    EXPECT_EQ(skins.app.LastMessage(), "The default skin file of the program can't be exported.");
    EXPECT_FALSE(fs::exists(skins.folder.path() / "out.twskin"));

    Select("PKG-GOOD");
    view.exportFile.clear();  // cancelled: nothing, silently
    skins.app.messages.clear();
    model->Export();
    EXPECT_TRUE(skins.app.messages.empty());

    view.exportFile = u16((skins.folder.path() / "out.twskin").string());
    model->Export();
    EXPECT_EQ(skins.app.LastMessage(), "The skin was successfully exported.");
    // Kept in full, to compare with the target after the export that fails. PK is how a zip
    // archive begins.
    const std::string written = readText(skins.folder.path() / "out.twskin");
    EXPECT_EQ(written.substr(0, 2), "PK");

    // The skin's files vanish: the export fails and the earlier file stays as it was.
    fs::remove_all(SkinFixture::PackageFolder(*manager, u"PKG-GOOD"));
    model->Export();
    EXPECT_EQ(skins.app.LastMessage(),
              "Could not export the selected skin.\n Please select another destination file.");
    EXPECT_EQ(readText(skins.folder.path() / "out.twskin"), written);
}

TEST_F(SkinSelectionModelTest, ImportTellsEachOutcomeAndSelectsTheNewSkin) {
    struct Case {
        const char* package;
        const char* message;
    };
    // Each of these leaves the selection where it was. The last package is sound but its skin was
    // imported in SetUp, so it is turned down as a duplicate.
    for (const Case& c :
         std::vector<Case>{{"empty", "The selected skin file is not supported."},
                           {"dotdot", "The selected skin file is not supported."},
                           {"nodescription", "The selected skin file has some errors."},
                           {"brokenxml", "The selected skin file has some errors."},
                           {"version15", "The selected skin file has some errors."},
                           {"good", "The selected skin is already installed."}}) {
        // Cleared for each case, so that a message left by the one before cannot satisfy the
        // checks.
        skins.app.messages.clear();
        model->ImportSkinFile(skins.Package(c.package));
        EXPECT_EQ(skins.app.LastMessage(), c.message) << c.package;
        EXPECT_EQ(skins.app.messages.back().style, kMessageIconError) << c.package;
        EXPECT_EQ(Selected(), kDefaultGuid) << c.package;
    }
    // No refused package, dotdot among them, may have written a file outside the skin folders.
    EXPECT_FALSE(fs::exists(skins.folder.path() / "escaped.txt"));
    // Not a package at all.
    writeText(skins.folder.path() / "page.twskin", "<html>Not found</html>");
    model->ImportSkinFile(u16((skins.folder.path() / "page.twskin").string()));
    EXPECT_EQ(skins.app.LastMessage(), "The selected skin is corrupted and can not be loaded.");
    // A missing file or an empty path does nothing.
    skins.app.messages.clear();
    model->ImportSkinFile(u16((skins.folder.path() / "missing.twskin").string()));
    model->ImportSkinFile(u"");
    EXPECT_TRUE(skins.app.messages.empty());

    view.importFile = skins.Package("foreign");
    model->Import();
    EXPECT_EQ(skins.app.LastMessage(), "The skin was successfully imported.");
    EXPECT_EQ(Selected(), "PKG-FOREIGN");
    // Four tiles now take 880 pixels and the new one is the last, so the strip is scrolled to its
    // end at 880 - 300 = 580.
    EXPECT_EQ(model->GetScrollPos(), 4 * 220 - 300);
}

TEST_F(SkinSelectionModelTest, ExportedSkinImportsAgainByteForByte) {
    Select("PKG-GOOD");
    const fs::path target = skins.folder.path() / "round.twskin";
    view.exportFile = u16(target.string());
    model->Export();
    ASSERT_TRUE(fs::exists(target));
    // Read before the deletion, which takes the installed files away.
    const std::string before =
        readText(SkinFixture::PackageFolder(*manager, u"PKG-GOOD") / "default/skin.xml");
    // Two empty texts would compare equal at the end, so the description must have content for the
    // check to mean anything.
    ASSERT_FALSE(before.empty());
    skins.app.answer = 6;
    model->Delete();
    // The skin has to be gone first, since an import of an installed one is refused and would
    // prove nothing.
    ASSERT_FALSE(manager->GetSkins()->Contains(String(u"PKG-GOOD")));
    model->ImportSkinFile(u16(target.string()));
    EXPECT_EQ(skins.app.LastMessage(), "The skin was successfully imported.");
    EXPECT_EQ(Selected(), "PKG-GOOD");
    const vanto::P<CSkinInfo> again = manager->GetSkins()->FindByGuid(String(u"PKG-GOOD"));
    ASSERT_TRUE(again);
    // The skin folder already ends with a separator, so the file name is added directly.
    EXPECT_EQ(readText(again->GetSkinFolder().toStdString() + "skin.xml"), before);
    // The same file once more: the re-imported skin is recognised as installed, so its GUID came
    // through the export unchanged.
    model->ImportSkinFile(u16(target.string()));
    EXPECT_EQ(skins.app.LastMessage(), "The selected skin is already installed.");
}

}  // namespace
