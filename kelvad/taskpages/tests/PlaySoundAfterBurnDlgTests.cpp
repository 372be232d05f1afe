// The choice of the sound after a write: its texts, the default tone of the multimedia folder,
// the open request of "Browse..." and its answers, and the path shortened to its field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/textctrl.h>

#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/taskpages/PlaySoundAfterBurnDlg.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using insertpagestest::click;
using insertpagestest::placeAwayFromPointer;
using insertpagestest::runModally;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;

// The request is built from the path alone, so this test needs neither the application fixture nor
// a window.
TEST(SoundFileRequest, AsksForAudioFilesOrAnyFileFromThePath) {
    const kelvat::SFileRequest request = soundFileRequest(u"/music/done.ogg");
    EXPECT_EQ(request.title, u"Select Audio File");
    // Labels and patterns alternate, parted by "|", and "||" closes the list. The comparison is
    // exact, so the order and the upper case of the patterns count too.
    EXPECT_EQ(request.filterText,
              u"All supported audio files|*.MP3;*.OGG;*.APE;*.OPUS;*.FLAC;*.WMA;*.WAV|"
              u"All Files|*.*||");
    EXPECT_EQ(request.initialPath, u"/music/done.ogg");
    EXPECT_EQ(request.moduleKey, u"OptionDlgShutDownSound");
}

class PlaySoundAfterBurnDlgGui : public ::testing::Test, public insertpagestest::CInsertApp {};

TEST_F(PlaySoundAfterBurnDlgGui, TextsAndTheDefaultTone) {
    // The title names the medium in the current drive: the blank DVD-R of the first drive.
    app->SetCurrentDrive(vorx::Ref<vorx::IDrive>::adopt(app->GetEngineManager()->GetDrive(0)));
    // The dialog starts with an empty path, which is why its field is expected empty until the
    // default tone is chosen.
    CPlaySoundAfterBurnDlg dialog(*app, nullptr, u"");
    // Declared outside the lambda so that the file itself can be checked once the dialog has
    // closed.
    std::string tone;
    const int result = runModally(dialog, [&] {
        EXPECT_EQ(dialog.GetTitle(), "Options for the inserted DVD-R");
        EXPECT_EQ(dialog.FindWindow(CPlaySoundAfterBurnDlg::kIdLabel)->GetLabel(),
                  "Play a sound when burning completed:");
        EXPECT_EQ(dialog.GetBrowseButton().GetLabel(), "Browse...");
        EXPECT_EQ(dialog.GetDefaultToneButton().GetLabel(), "Default Tone");
        EXPECT_EQ(dialog.GetOkButton().GetLabel(), "&OK");
        EXPECT_EQ(dialog.GetCancelButton().GetLabel(), "&Cancel");
        EXPECT_TRUE(dialog.GetPathField().GetValue().empty());
        // The field can't be typed into: it may show a shortened path, and an edit of that text
        // would not name a file.
        EXPECT_FALSE(dialog.GetPathField().IsEditable());
        click(dialog.GetDefaultToneButton());
        tone = std::filesystem::path(dialog.GetPath()).string();
        // Only the ending is compared here, because the field may shorten the path. The first
        // ".mp3" has to start four characters before the end: in a text of 24 characters, at index
        // 20.
        EXPECT_EQ(dialog.GetPathField().GetValue().ToStdString(wxConvUTF8).find(".mp3"),
                  dialog.GetPathField().GetValue().length() - 4);
        placeAwayFromPointer(dialog);
        // Pending events are handled before the capture, so that the picture shows the dialog in
        // its new place.
        vanto::gui::win32::testing::yieldToEvents();
        EXPECT_FALSE(saveScreenshot(captureWindow(dialog), "sound-after-burn").empty());
        click(dialog.GetOkButton());
    });
    EXPECT_EQ(result, wxID_OK);
    // The folder above "multimedia" depends on where the program runs, so only the end of the path
    // is fixed.
    EXPECT_TRUE(tone.ends_with("/multimedia/shutdown.mp3")) << tone;
    EXPECT_TRUE(std::filesystem::is_regular_file(tone)) << tone;
    EXPECT_GT(std::filesystem::file_size(tone), 0u);
    app->SetCurrentDrive({});
}

TEST_F(PlaySoundAfterBurnDlgGui, BrowseTakesTheChosenFileAndKeepsThePathWhenNothingIsChosen) {
    CPlaySoundAfterBurnDlg dialog(*app, nullptr, u"/music/old.wav");
    std::vector<kelvat::SFileRequest> asked;
    std::vector<int> folders;
    std::vector<bool> enabledWhileAsked;
    std::u16string answer = u"/music/chime.flac";
    // The chooser stands in for the real file dialog. It holds "answer" by reference, so assigning
    // a new value between two clicks changes what the next request returns.
    dialog.SetFileChooser([&](const kelvat::SFileRequest& request, int folder) {
        asked.push_back(request);
        folders.push_back(folder);
        // Noted during the request, since the dialog must be disabled only while the user is being
        // asked; afterwards it is enabled again.
        enabledWhileAsked.push_back(dialog.IsEnabled());
        return answer;
    });
    std::vector<std::u16string> paths;
    const int result = runModally(dialog, [&] {
        EXPECT_EQ(dialog.GetPathField().GetValue(), "/music/old.wav");
        click(dialog.GetBrowseButton());
        paths.push_back(dialog.GetPath());
        EXPECT_EQ(dialog.GetPathField().GetValue(), "/music/chime.flac");
        // Any file can be chosen through "All Files".
        answer = u"/music/notes.txt";
        click(dialog.GetBrowseButton());
        paths.push_back(dialog.GetPath());
        // Nothing chosen: the path stays.
        answer.clear();
        click(dialog.GetBrowseButton());
        paths.push_back(dialog.GetPath());
        EXPECT_TRUE(dialog.IsEnabled());
        click(dialog.GetCancelButton());
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(paths, (std::vector<std::u16string>{u"/music/chime.flac", u"/music/notes.txt",
                                                  u"/music/notes.txt"}));
    // The indexed checks below need three entries, so a smaller count has to end the test here.
    ASSERT_EQ(asked.size(), 3u);
    // Each request starts from the path chosen so far, in the music folder's place.
    EXPECT_EQ(asked[0].initialPath, u"/music/old.wav");
    // The first answer, chime.flac, has become the starting path of the second request.
    EXPECT_EQ(asked[1].initialPath, u"/music/chime.flac");
    EXPECT_EQ(asked[2].moduleKey, u"OptionDlgShutDownSound");
    EXPECT_EQ(folders, (std::vector<int>{24, 24, 24}));
    // The third request, answered with nothing, disables the dialog just like the two that bring a
    // file.
    EXPECT_EQ(enabledWhileAsked, (std::vector<bool>{false, false, false}));
}

TEST_F(PlaySoundAfterBurnDlgGui, ALongPathIsShortenedInItsFieldOnly) {
    const std::u16string path =
        u"/home/someone/Music/Collections/Signals and chimes/Evening sounds of the week/"
        u"Recorded at home/evening chime.ogg";
    CPlaySoundAfterBurnDlg dialog(*app, nullptr, path);
    wxString shown;
    int fieldWidth = 0;
    int neededWidth = 0;
    runModally(dialog, [&] {
        shown = dialog.GetPathField().GetValue();
        // The field's width, and the width it would need to show the text whole.
        fieldWidth = dialog.GetPathField().GetSize().x;
        // The text extent leaves out the field's borders and margins. GetSizeFromTextSize adds
        // them, which makes the result comparable with the whole width from GetSize.
        neededWidth = dialog.GetPathField()
                          .GetSizeFromTextSize(dialog.GetPathField().GetTextExtent(shown).x)
                          .x;
        click(dialog.GetOkButton());
    });
    // The full path contains no "...", so finding it proves that the text was shortened.
    EXPECT_NE(shown.Find("..."), wxNOT_FOUND) << shown;
    EXPECT_LE(neededWidth, fieldWidth);
    // Middle folders give way first: the name stays whole.
    EXPECT_TRUE(shown.EndsWith("/evening chime.ogg")) << shown;
    // Shortening touches the displayed text alone: after OK the caller still reads the complete
    // path.
    EXPECT_EQ(dialog.GetPath(), path);
}

}  // namespace
