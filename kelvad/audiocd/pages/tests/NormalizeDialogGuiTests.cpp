// The normalisation dialog as a real window over the program's application and skin, driven by
// its events: the modes of the two check boxes, the slider with its volume text, the enable
// rules, reset, and OK against Cancel.
#include <gtest/gtest.h>

#include <string>

#include "kelvad/audiocd/pages/NormalizeOptionsDialog.h"
#include "kelvad/audiocd/pages/tests/PauseDialogTestSupport.h"

namespace {

using audiocddialogtest::click;
using audiocddialogtest::runModal;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// Each test builds its dialog on the stack and sets the start state by SetMode and SetVolume. The
// modes the tests expect are 0 for normalising off, 1 for automatic and 2 for a volume set by
// hand. The clicks run inside run(), and the getters can still be read after it returns because
// the dialog object outlives its modal loop.
class NormalizeDialogGui : public ::testing::Test, public insertpagestest::CInsertApp {
protected:
    // True when the dialog ended with OK, false when it ended with Cancel. The action has to click
    // one of the two as its last step, since that is what ends the modal loop.
    bool run(CNormalizeOptionsDialog& dialog, std::function<void()> action) {
        return runModal(
            dialog, [&dialog] { return dialog.ShowCentered(); }, std::move(action));
    }
    // SetValue on a wxCheckBox changes the tick but sends no event, so the event a real click
    // would cause is sent by hand. Without it the dialog's handlers would not run.
    static void toggle(wxCheckBox& box, bool on) {
        box.SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
        event.SetEventObject(&box);
        event.SetInt(on ? 1 : 0);
        box.GetEventHandler()->ProcessEvent(event);
    }
    // The slider dragged to the position and let go.
    static void drag(CNormalizeOptionsDialog& dialog, int position) {
        wxSlider& slider = dialog.GetSlider();
        slider.SetValue(position);
        // A drag ends in two events, the tracking one and the release, both carrying the final
        // position. SetValue comes first so that a handler reading the slider itself sees the same
        // number as one reading the event.
        for (const wxEventType type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE}) {
            wxScrollEvent event(type, slider.GetId(), position, wxHORIZONTAL);
            event.SetEventObject(&slider);
            slider.GetEventHandler()->ProcessEvent(event);
        }
    }
    static std::string volumeText(CNormalizeOptionsDialog& dialog) {
        return dialog.GetCurrentVolumeText().GetLabel().ToStdString();
    }
    // Which of the automatic box, the slider, reset and the three texts are enabled.
    static std::string enabled(CNormalizeOptionsDialog& dialog) {
        // Enable states set by update-UI handlers normally change in idle time; this forces them
        // now, so the string reflects the click just made.
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        std::string shown;
        // The normalise box is not in the list, so "000000" says nothing about it. "100000" means
        // that the automatic box alone is enabled.
        for (wxWindow* control : std::initializer_list<wxWindow*>{
                 &dialog.GetAutomaticCheckBox(), &dialog.GetSlider(), &dialog.GetResetButton(),
                 &dialog.GetLowerMark(), &dialog.GetCurrentVolumeText(), &dialog.GetUpperMark()}) {
            shown += control->IsEnabled() ? '1' : '0';
        }
        return shown;
    }
};

TEST_F(NormalizeDialogGui, TheVolumeIsAWholeNumberOfTheSlidersRange) {
    CNormalizeOptionsDialog dialog(*app, nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Normalizer");
    EXPECT_DOUBLE_EQ(dialog.GetVolume(), 89.0);
    EXPECT_EQ(volumeText(dialog), "89.0dB");
    EXPECT_EQ(dialog.GetLowerMark().GetLabel(), "72.0dB");
    EXPECT_EQ(dialog.GetUpperMark().GetLabel(), "92.0dB");
    // Fractions are cut, not rounded: 88.7 gives 88 and 92.9 gives 92. Values outside 72 to 92 go
    // to the nearer end, so 60 and -3 give 72 and 120 gives 92.
    const struct {
        double volume;
        double slider;
        const char* text;
    } cases[] = {
        {88.7, 88, "88.0dB"}, {72.0, 72, "72.0dB"},  {92.9, 92, "92.0dB"},
        {60.0, 72, "72.0dB"}, {120.0, 92, "92.0dB"}, {-3.0, 72, "72.0dB"},
    };
    for (const auto& c : cases) {
        dialog.SetVolume(c.volume);
        EXPECT_DOUBLE_EQ(dialog.GetVolume(), c.slider) << c.volume;
        EXPECT_EQ(volumeText(dialog), c.text) << c.volume;
    }
}

TEST_F(NormalizeDialogGui, ManualVolumeByTheSliderIsConfirmedWithOk) {
    CNormalizeOptionsDialog dialog(*app, nullptr);
    dialog.SetMode(2);
    // Starts away from the default of 89, so that the final 89 can only come from the slider.
    dialog.SetVolume(80.0);
    const bool confirmed = run(dialog, [&] {
        EXPECT_EQ(enabled(dialog), "111111");
        drag(dialog, 91);
        EXPECT_EQ(volumeText(dialog), "91.0dB");
        drag(dialog, 89);
        EXPECT_EQ(volumeText(dialog), "89.0dB");
        dialog.Raise();
        yieldToEvents();
        saveScreenshot(captureWindow(dialog), "audiocd-normalize");
        click(dialog.GetOkButton());
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(dialog.GetMode(), 2);
    EXPECT_DOUBLE_EQ(dialog.GetVolume(), 89.0);
}

TEST_F(NormalizeDialogGui, AutomaticGoesBackTo89AndDisablesTheSlider) {
    CNormalizeOptionsDialog dialog(*app, nullptr);
    dialog.SetMode(2);
    dialog.SetVolume(75.0);
    EXPECT_TRUE(run(dialog, [&] {
        toggle(dialog.GetAutomaticCheckBox(), true);
        EXPECT_EQ(volumeText(dialog), "89.0dB");
        EXPECT_EQ(enabled(dialog), "100000");
        EXPECT_EQ(dialog.GetMode(), 1);
        EXPECT_DOUBLE_EQ(dialog.GetVolume(), 89.0);
        // Automatic off again: the slider is free, and reset brings 89 back.
        toggle(dialog.GetAutomaticCheckBox(), false);
        EXPECT_EQ(enabled(dialog), "111111");
        // Moves off 89 first, otherwise the reset would have nothing to change.
        drag(dialog, 74);
        click(dialog.GetResetButton());
        EXPECT_DOUBLE_EQ(dialog.GetVolume(), 89.0);
        EXPECT_EQ(volumeText(dialog), "89.0dB");
        click(dialog.GetOkButton());
    }));
    // Unticking automatic leaves mode 2, and the reset button changes the volume without bringing
    // mode 1 back.
    EXPECT_EQ(dialog.GetMode(), 2);
}

TEST_F(NormalizeDialogGui, NormalisationOffDisablesTheRestAndGivesModeZero) {
    CNormalizeOptionsDialog dialog(*app, nullptr);
    dialog.SetMode(1);
    EXPECT_TRUE(dialog.GetAutomaticCheckBox().GetValue());
    // False because the action ends with Cancel.
    EXPECT_FALSE(run(dialog, [&] {
        toggle(dialog.GetNormalizeCheckBox(), false);
        EXPECT_EQ(enabled(dialog), "000000");
        // Whatever the automatic box shows.
        EXPECT_TRUE(dialog.GetAutomaticCheckBox().GetValue());
        EXPECT_EQ(dialog.GetMode(), 0);
        // Automatic clicked without normalisation leaves the volume.
        dialog.SetVolume(80.0);
        toggle(dialog.GetAutomaticCheckBox(), false);
        EXPECT_DOUBLE_EQ(dialog.GetVolume(), 80.0);
        // Help goes to the program's help, which the build tree has none of.
        click(dialog.GetHelpButton());
        click(dialog.GetCancelButton());
    }));
    // Comparing the whole list also shows that no other message came up during the test.
    EXPECT_EQ(app->shown, std::vector<std::string>{"There is no help available for this program."});
    // Mode 0 clears both boxes, unlike unticking the normalise box by hand, which left the
    // automatic tick in place above.
    dialog.SetMode(0);
    EXPECT_FALSE(dialog.GetNormalizeCheckBox().GetValue());
    EXPECT_FALSE(dialog.GetAutomaticCheckBox().GetValue());
}

}  // namespace
