// The appearance dialog as a real window: tiles clicked and scrolled through their events,
// the buttons' commands, the pending import of the first showing, the modal result the skin
// manager takes, and a screenshot with three skins.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/scrolbar.h>

#include "kelvad/controls/SkinManagerControlsHost.h"
#include "kelvad/skindlg/SkinPreviewStrip.h"
#include "kelvad/skindlg/SkinSelectionDlg.h"
#include "kelvad/skindlg/tests/SkinDialogGuiSupport.h"
#include "kelvad/skindlg/tests/SkinDialogTestSupport.h"
#include "kelvad/util/ImageConversion.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using namespace skindlg_test;
using vanto::String;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// The dialog here is built but neither initialised nor shown; a test calls Init with its own flags
// and then Show. The manager and the controls host are declared before the dialog pointer and
// outlive the window, which TearDown destroys.
class SkinSelectionDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(skins.made.exitCode, 0) << skins.made.output;
        useWxDisplaySource();
        // Two own skins of the program's look, recoloured.
        skins.WriteUserSkin("ocean", "OCEAN-0001", "Ocean", 0.9);
        skins.WriteUserSkin("ember", "EMBER-0002", "Ember", 0.45);
        manager = skins.LoadManager();
        ASSERT_EQ(manager->GetSkins()->GetCount(), 3);
        controls = std::make_unique<CSkinManagerControlsHost>(*manager, nullptr);
        setControlsHost(controls.get());
        dialog = new CSkinSelectionDlg(*manager, nullptr);
        // Stands in for the file dialogs. The two paths are read when the dialog asks, not now, so
        // a test may set them at any point before it presses the button.
        dialog->SetFileChooser([this](bool save) { return save ? exportFile : importFile; });
        // Drops what loading may have reported, so a test can count its own messages from zero.
        skins.app.messages.clear();
    }
    // Destroy queues the deletion and the events carry it out. The controls host is withdrawn only
    // after that, so the window never outlives it.
    void TearDown() override {
        dialog->Destroy();
        yieldToEvents();
        setControlsHost(nullptr);
    }

    // The release of the left button alone makes the click. The point is in the window's own
    // coordinates and may lie outside its visible part, because the event goes straight to the
    // handler.
    void Click(wxWindow* window, int x, int y) {
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(wxPoint(x, y));
        up.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(up);
    }
    void Press(int command) {
        wxButton* const button = dialog->GetButton(command);
        // An event sent by hand would reach the handler of a hidden or disabled button as well, so
        // the state a user depends on is checked first.
        ASSERT_TRUE(button && button->IsShown() && button->IsEnabled()) << command;
        wxCommandEvent click(wxEVT_BUTTON, command);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    // A point inside the tile of the skin on the preview.
    int TileX(const char16_t* guid) const {
        return manager->GetSkins()->IndexOf(String(guid)) * dialog->GetModel().GetPitch() -
               dialog->GetModel().GetScrollPos() + 20;
    }
    std::string Selected() const { return dialog->GetSelectedGuid().toStdString(); }

    SkinFixture skins{TW_DEFAULT_SKIN_DIR};
    std::unique_ptr<CSkinManager> manager;
    std::unique_ptr<CSkinManagerControlsHost> controls;
    CSkinSelectionDlg* dialog = nullptr;
    std::u16string exportFile;
    std::u16string importFile;
};

TEST_F(SkinSelectionDlgTest, TilesAreChosenByClicksAndScrolledByTheScrollBar) {
    ASSERT_TRUE(dialog->Init(manager->GetSkins(), true, true, true));
    dialog->Show();
    yieldToEvents();
    EXPECT_EQ(dialog->GetTitle(), "Appearance");
    // The frame is 295 dialog units wide: three tiles of 220 pixels do not fit.
    wxWindow* const preview = dialog->GetPreview();
    // Dialog units depend on the font, so the expected width is converted by the dialog itself
    // instead of being written in pixels.
    EXPECT_EQ(preview->GetClientSize().x, dialog->ConvertDialogToPixels(wxSize(295, 122)).x);
    EXPECT_TRUE(dialog->GetScrollBar()->IsEnabled());
    EXPECT_FALSE(dialog->GetButton(kSkinDlgDelete)->IsEnabled()) << "the skin in use";

    Click(preview, TileX(u"OCEAN-0001"), 40);
    EXPECT_EQ(Selected(), "OCEAN-0001");
    EXPECT_TRUE(dialog->GetButton(kSkinDlgDelete)->IsEnabled());
    EXPECT_TRUE(dialog->GetButton(kSkinDlgExport)->IsEnabled());

    wxScrollEvent right(wxEVT_SCROLL_PAGEDOWN, dialog->GetScrollBar()->GetId());
    right.SetEventObject(dialog->GetScrollBar());
    dialog->GetScrollBar()->GetEventHandler()->ProcessEvent(right);
    const SSkinScrollInfo info = dialog->GetModel().GetScrollInfo();
    // The last position is the full width less one page, so the strip's end meets the frame's
    // right edge. One page down is enough to get there from the start.
    EXPECT_EQ(info.pos, info.max - info.page);
    // The model and the real scroll bar keep separate positions, and both must have moved.
    EXPECT_EQ(dialog->GetScrollBar()->GetThumbPosition(), info.pos);

    // The strip shows the selected tile's frame picture and the skins' names on the
    // select-box background of the skin in use.
    const wxImage strip =
        toWxImage(*static_cast<CSkinSelectionDlg::CPreviewWnd*>(preview)->RenderPicture());
    EXPECT_EQ(strip.GetWidth(), preview->GetClientSize().x);
    // Back to the start, so that the screenshot shows the strip from its first tile.
    wxScrollEvent home(wxEVT_SCROLL_TOP, dialog->GetScrollBar()->GetId());
    home.SetEventObject(dialog->GetScrollBar());
    dialog->GetScrollBar()->GetEventHandler()->ProcessEvent(home);
    EXPECT_EQ(dialog->GetModel().GetScrollPos(), 0);
    yieldToEvents();
    saveScreenshot(captureWindow(*dialog), "appearance-dialog");
}

TEST_F(SkinSelectionDlgTest, ButtonsDeleteAndExportThroughTheManager) {
    ASSERT_TRUE(dialog->Init(manager->GetSkins(), true, true, true));
    dialog->Show();
    yieldToEvents();
    Click(dialog->GetPreview(), TileX(u"OCEAN-0001"), 40);
    exportFile = u16((skins.folder.path() / "kept.twskin").string());
    // The target exists already, so this export also has to replace a file. The exported skin is a
    // zip archive, which begins with the letters PK.
    writeText(skins.folder.path() / "kept.twskin", "an earlier file");
    Press(kSkinDlgExport);
    EXPECT_EQ(skins.app.LastMessage(), "The skin was successfully exported.");
    const std::string exported = readText(skins.folder.path() / "kept.twskin");
    EXPECT_EQ(exported.substr(0, 2), "PK");
    // An export that fails leaves the file of the last one.
    fs::remove_all(SkinFixture::PackageFolder(*manager, u"OCEAN-0001"));
    Press(kSkinDlgExport);
    EXPECT_NE(skins.app.LastMessage().find("Could not export"), std::string::npos);
    EXPECT_EQ(readText(skins.folder.path() / "kept.twskin"), exported);

    Click(dialog->GetPreview(), TileX(u"EMBER-0002"), 40);
    EXPECT_EQ(Selected(), "EMBER-0002");
    // No answer is set here, yet the skin is deleted, so the application object's preset answer to
    // the question is the one that agrees.
    Press(kSkinDlgDelete);
    EXPECT_EQ(Selected(), kDefaultGuid);
    EXPECT_FALSE(manager->GetSkins()->Contains(String(u"EMBER-0002")));
    EXPECT_FALSE(dialog->GetButton(kSkinDlgDelete)->IsEnabled());

    importFile = skins.Package("foreign");
    Press(kSkinDlgImport);
    EXPECT_EQ(Selected(), "PKG-FOREIGN");
}

TEST_F(SkinSelectionDlgTest, AnImportPendingAtTheFirstShowingRunsOnce) {
    // Set before the first showing, which is what starts it. The import runs even though the
    // dialog is opened as not manageable and its import button is hidden.
    dialog->SetImportFile(skins.Package("foreign"));
    ASSERT_TRUE(dialog->Init(manager->GetSkins(), false, true, true));
    EXPECT_FALSE(dialog->GetButton(kSkinDlgImport)->IsShown()) << "not manageable";
    dialog->Show();
    // The import need not be finished when Show returns, so the test runs events until the new
    // skin is selected.
    ASSERT_TRUE(waitFor([&] { return Selected() == "PKG-FOREIGN"; }));
    EXPECT_EQ(skins.app.LastMessage(), "The skin was successfully imported.");
    dialog->Hide();
    dialog->Show();
    yieldToEvents();
    // A second import would add another message, so a count of one shows that the second showing
    // started nothing.
    EXPECT_EQ(skins.app.messages.size(), 1u);
}

TEST_F(SkinSelectionDlgTest, TheManagerTakesTheConfirmedSkinFromTheModalDialog) {
    manager->SetSelectionDialog(makeSkinSelectionDialog(nullptr, [this](CSkinSelectionDlg& shown) {
        // The callback gets the dialog before its modal loop runs, so the click and the OK are
        // queued and carried out inside that loop. TileX reads the fixture's own dialog, not the
        // shown one, so the point fits only while both have the same scroll position.
        shown.CallAfter([this, &shown] {
            wxMouseEvent up(wxEVT_LEFT_UP);
            up.SetPosition(wxPoint(TileX(u"OCEAN-0001"), 40));
            shown.GetPreview()->GetEventHandler()->ProcessEvent(up);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(shown.GetButton(wxID_OK));
            shown.GetButton(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
        });
    }));
    // Returns only after the queued OK has closed the dialog. The confirmed skin must then be in
    // the profile, which is where the manager keeps the choice.
    EXPECT_TRUE(manager->ShowSkinSelection(true, true, false, true, true, false));
    EXPECT_EQ(textOf(skins.app.GetProfileString(u"Skin", u"Guid", u"")).toStdString(),
              "OCEAN-0001");
}

}  // namespace
