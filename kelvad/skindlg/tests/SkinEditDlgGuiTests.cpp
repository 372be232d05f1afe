// The own-skin dialogs as real windows: the colour bar tints the preview and stores the
// colour, the picture dialog loads, places and keeps a picture (its working file passes
// pngcheck), and the appearance dialog's Create runs the editor and selects the new skin; with
// screenshots of the colour and the picture dialog.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "kelvad/controls/HueTint.h"
#include "kelvad/controls/SkinManagerControlsHost.h"
#include "kelvad/controls/SkinPreviews.h"
#include "kelvad/skindlg/SkinEditDlg.h"
#include "kelvad/skindlg/SkinSelectionDlg.h"
#include "kelvad/skindlg/tests/SkinDialogGuiSupport.h"
#include "kelvad/skindlg/tests/SkinDialogTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using namespace skindlg_test;
using vanto::String;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// Members are destroyed in reverse order, so the controls host goes before the manager it refers
// to, and the manager before the folders and application object in skins. Keep that order when
// adding a field.
class SkinEditDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(skins.made.exitCode, 0) << skins.made.output;
        useWxDisplaySource();
        // Make hands this same private/ folder to the dialogs, and the picture test expects the
        // working file in it.
        skins.host.folders[{0, 6}] = (skins.folder.path() / "private/").string();
        manager = skins.LoadManager();
        // Two tints are registered: one for whole pictures, one for a single packed colour. The
        // packed form has red in the lowest byte, so red 200, green 60, blue 40 arrives as
        // 0x283CC8; it is taken apart, tinted and packed the same way again, with the top byte
        // left at zero.
        manager->SetHueTint(&tintImageHue, [](std::uint32_t colour, int hue) {
            std::uint8_t red = 0, green = 0, blue = 0;
            tintColorHue(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, hue, red,
                         green, blue);
            return std::uint32_t{red} | std::uint32_t{green} << 8 | std::uint32_t{blue} << 16;
        });
        controls = std::make_unique<CSkinManagerControlsHost>(*manager, nullptr);
        setControlsHost(controls.get());
        program = manager->GetSkins()->GetFirstProgramSkin();
        ASSERT_TRUE(program);
    }
    // Destroy only queues a top-level window for deletion. The events are therefore run first,
    // while the controls host is still set, and only then is the host withdrawn, before the
    // fixture frees it.
    void TearDown() override {
        yieldToEvents();
        setControlsHost(nullptr);
    }

    // The dialog has no parent and lives on the heap; the test that makes it must end with
    // Destroy, not delete.
    template <class Dialog>
    Dialog* Make() {
        auto* const dialog = new Dialog(nullptr);
        dialog->SetTemplate(program->GetPageBarBackground(), program->GetPageBarOverlayPath(),
                            manager->GetUserSkinTemplate(),
                            u16((skins.folder.path() / "private/").string()));
        return dialog;
    }
    // SetValue moves a wxSlider without sending an event, so the event a user's drag would cause
    // is built and sent by hand. The value goes into both, because a handler may read either.
    static void Slide(wxSlider* slider, int value) {
        slider->SetValue(value);
        wxCommandEvent moved(wxEVT_SLIDER, slider->GetId());
        moved.SetInt(value);
        moved.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(moved);
    }
    // ProcessEvent runs the handler before it returns, so a test can check the outcome on the next
    // line. The assertion for a missing button leaves only this function, not the test that called
    // it.
    static void Press(wxWindow* dialog, int id) {
        wxWindow* const button = dialog->FindWindow(id);
        ASSERT_TRUE(button) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    // A landscape of our own: sky above a sea, darker to the right.
    std::u16string Landscape() {
        wxImage picture(960, 540);
        for (int y = 0; y < 540; ++y) {
            for (int x = 0; x < 960; ++x) {
                // The shade falls from 255 at the left to 255 - 959 / 8 = 136 at the right. The
                // largest green is 170 + 299 / 6 = 219 in the sky and 90 + 239 / 5 = 137 in the
                // sea, so no channel leaves the range of a byte.
                const int shade = 255 - x / 8;
                if (y < 300) {
                    picture.SetRGB(x, y, 120 * shade / 255, (170 + y / 6) * shade / 255,
                                   235 * shade / 255);
                } else {
                    picture.SetRGB(x, y, 20 * shade / 255, (90 + (y - 300) / 5) * shade / 255,
                                   140 * shade / 255);
                }
            }
        }
        const fs::path file = skins.folder.path() / "landscape.png";
        picture.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG);
        return u16(file.string());
    }

    SkinFixture skins{TW_DEFAULT_SKIN_DIR};
    std::unique_ptr<CSkinManager> manager;
    std::unique_ptr<CSkinManagerControlsHost> controls;
    vanto::P<CSkinInfo> program;
};

TEST_F(SkinEditDlgTest, TheColourBarTintsThePreviewAndKeepsTheColour) {
    auto* const dialog = Make<CSkinEditDlgColorOnly>();
    dialog->Show();
    yieldToEvents();
    EXPECT_EQ(dialog->GetTitle(), "Appearance");
    ASSERT_TRUE(dialog->GetColourBar());
    EXPECT_EQ(dialog->GetColourBar()->GetMax(), 36);
    Slide(dialog->GetColourBar(), 13);
    // The colour is stored by the slide itself, before OK is pressed. The default of -1 keeps a
    // missing value apart from a stored 0.
    EXPECT_EQ(skins.app.GetProfileInt(u"Skin", u"LastSelectedUserColorId", -1), 13);
    yieldToEvents();
    saveScreenshot(captureWindow(*dialog), "own-skin-colour");
    Press(dialog, wxID_OK);
    ASSERT_TRUE(dialog->GetResult());
    EXPECT_EQ(dialog->GetResult()->GetColorIndex(), 13);
    EXPECT_EQ(dialog->GetResult()->GetName().toStdString(), "My Own Skin");
    dialog->Destroy();
}

TEST_F(SkinEditDlgTest, ThePictureDialogLoadsPlacesAndKeepsThePicture) {
    auto* const dialog = Make<CSkinEditDlgImageOnly>();
    // Takes the place of the file dialog. The landscape is drawn and saved only when the dialog
    // asks for a file, so nothing exists to load before that.
    dialog->SetImageChooser([this] { return Landscape(); });
    dialog->Show();
    yieldToEvents();
    EXPECT_FALSE(dialog->GetPositionBar()->IsEnabled());
    EXPECT_FALSE(dialog->GetNameEdit()->IsEnabled());
    // OK without a picture must give the message and leave the result empty; the same dialog is
    // then used on, which shows that a refusal can be recovered from.
    Press(dialog, wxID_OK);
    EXPECT_EQ(skins.app.LastMessage(), "Please load your own background image.");
    EXPECT_FALSE(dialog->GetResult());

    // This button runs the image chooser. Position and name can be edited only once a picture is
    // there.
    Press(dialog, 1182);
    EXPECT_TRUE(dialog->GetPositionBar()->IsEnabled());
    EXPECT_TRUE(dialog->GetNameEdit()->IsEnabled());
    Slide(dialog->GetPositionBar(), 40);
    EXPECT_EQ(dialog->GetModel().GetPosition(), 40);
    dialog->GetNameEdit()->SetValue("Harbour");
    dialog->Refresh();
    dialog->Update();
    yieldToEvents();
    saveScreenshot(captureWindow(*dialog), "own-skin-image");
    Press(dialog, wxID_OK);
    ASSERT_TRUE(dialog->GetResult());
    const std::string working = dialog->GetResult()->GetImagePath().toStdString();
    // The result names the working copy in the private folder, not the landscape.png that was
    // chosen.
    EXPECT_EQ(working, (skins.folder.path() / "private/skinimage.png").string());
    EXPECT_EQ(dialog->GetResult()->GetName().toStdString(), "Harbour");
    EXPECT_EQ(dialog->GetResult()->GetBackgroundPosition(), 40);
    EXPECT_FALSE(dialog->GetResult()->GetBackgroundChoice());
    // An independent program judges the written PNG. Python passes on the exit code of pngcheck,
    // so 0 means no errors; where pngcheck is not installed, Python itself fails and the check
    // below does too.
    const auto checked = vanto::testing::runPythonWith(
        TW_SYSTEM_PYTHON,
        "import subprocess,sys; sys.exit(subprocess.call(['pngcheck', '-q', sys.argv[1]]))",
        {working});
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    dialog->Destroy();
}

TEST_F(SkinEditDlgTest, CreateInTheAppearanceDialogMakesAndSelectsTheOwnSkin) {
    auto* const appearance = new CSkinSelectionDlg(*manager, nullptr);
    ASSERT_TRUE(appearance->Init(manager->GetSkins(), true, true, true));
    appearance->Show();
    yieldToEvents();
    // The steps must be queued before Create is pressed, because that press does not return until
    // the editor's modal loop ends. The flag proves that the queued steps really found an editor.
    bool edited = false;
    // Inside the editor's modal loop: a colour, then OK.
    wxTheApp->CallAfter([&] {
        // The appearance dialog creates the editor itself and the test gets no pointer to it, so
        // it is looked up by type among the open top-level windows.
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* const editor = dynamic_cast<CSkinEditDlg*>(window)) {
                Slide(editor->GetColourBar(), 22);
                editor->GetNameEdit()->SetValue("Lagoon");
                Press(editor, wxID_OK);
                edited = true;
            }
        }
    });
    Press(appearance, kSkinDlgCreate);
    EXPECT_TRUE(edited);
    // The list began with the program's skin alone, so the new one is the second entry, at index
    // 1.
    ASSERT_EQ(manager->GetSkins()->GetCount(), 2);
    const vanto::P<CSkinInfo> made = manager->GetSkins()->GetAt(1);
    EXPECT_EQ(appearance->GetSelectedGuid().toStdString(), made->GetGuid().toStdString());
    EXPECT_EQ(made->GetDisplayName().toStdString(), "Lagoon");
    appearance->Destroy();
}

}  // namespace
