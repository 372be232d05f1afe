// The rip options page in the program's main window over the application with its engine and
// default skin, on rip settings in memory bound to a disc of four tracks: what an activation
// shows, the format with its summary, codec picture and preview, the naming check boxes and
// the custom naming string, the folder choice, the checks of Next with the folder made when
// only its last level is missing, the options dialog, a narrow page, and the page the program
// registers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "kelvad/app/PageFactory.h"
#include "kelvad/dialogs/BrowseFolder.h"
#include "kelvad/dialogs/ImageControl.h"
#include "kelvad/rip/pages/RipFolderTreeControl.h"
#include "kelvad/rip/pages/RipOptionsDialog.h"
#include "kelvad/rip/pages/RipOptionsLayout.h"
#include "kelvad/rip/pages/RipOptionsPage.h"
#include "kelvad/rip/pages/RipPages.h"
#include "kelvad/rip/pages/tests/RipPagesTestSupport.h"
#include "kelvad/status/tests/SimplePagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace fs = std::filesystem;
namespace ids = ripoptionids;
using namespace ripoptionstest;
using insertpagestest::chooseEntry;
using insertpagestest::click;
using vanto::gui::win32::testing::yieldToEvents;

// The settings in memory hold UTF-16 text while paths and expectations here are narrow strings, so
// paths pass through this before they are stored or compared.
std::u16string u16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

// Joins the main window with rip settings in memory and a folder of its own on disk. The
// constructor prepares the settings, the disc and the names; Open() then builds the page over the
// same context and brings it up in the window, so a test that needs other stored values has to
// write them before it calls Open().
class RipOptionsPageGui : public ::testing::Test,
                          public insertpagestest::CInsertWindow,
                          public SMemorySettings {
protected:
    RipOptionsPageGui() : RipOptionsPageGui(CFeatureSet::ThisBuild()) {}
    explicit RipOptionsPageGui(CFeatureSet features)
        : insertpagestest::CInsertWindow(std::move(features)),
          root(fs::path(::testing::TempDir()) / "rip-options-page") {
        // The folder has a fixed name and outlives a test. Without clearing it, the "afile" or
        // "Music/Rips" that the test of Next leaves behind would still be there for the next run,
        // and a folder that should be made would already exist.
        fs::remove_all(root);
        fs::create_directories(root);
        host->ints["OutFormat\\FileType"] = kRipFormatFlac;
        host->texts["OutLocation\\Path"] = u16((root / "Music").string() + "/");
        fs::create_directories(root / "Music");
        // The disc is set before the titles because these are given by track index, 0 to 3, for
        // its four tracks.
        context.SetDisc(riptest::CTestDisc::audio(4).get());
        context.SetAlbumArtist(u"Harbour Band");
        context.SetAlbum(u"Lanterns");
        for (const auto& [index, title] : std::vector<std::pair<int, std::u16string>>{
                 {0, u"Low Tide"}, {1, u"Lantern"}, {2, u"North Pier"}, {3, u"Gulls"}}) {
            context.SetTrackTitle(index, title);
        }
    }

    // The page after two plain pages (so that Back has somewhere to go), shown as Next
    // shows it.
    CRipOptionsPage& Host(std::unique_ptr<CRipOptionsPage> page) {
        // The pages are walked in order: page 0 is shown, GoNext leads to page 1, and only then is
        // the rip options page added as page 2 and reached with a second GoNext. It is thus
        // activated in the forward direction, as in the program.
        for (int i = 0; i < 2; ++i) {
            pages.push_back(std::make_unique<simplepagestest::CPlainPage>());
            window->AddPage(pages.back().get());
        }
        window->ShowPage(0, true);
        window->GoNext();
        // The reference is taken before the pointer is moved away. It stays valid afterwards,
        // because moving a unique_ptr leaves the object where it is; pages owns the page from then
        // on, and the window gets a plain pointer.
        CRipOptionsPage& added = *page;
        pages.push_back(std::move(page));
        window->AddPage(pages.back().get());
        window->GoNext();
        yieldToEvents();
        return added;
    }
    CRipOptionsPage& Open() { return Host(std::make_unique<CRipOptionsPage>(*app, context)); }
    void Shoot(const char* name) {
        window->Raise();
        yieldToEvents();
        vanto::gui::win32::testing::saveScreenshot(
            vanto::gui::win32::testing::captureWindow(*window), name);
    }
    // The preview's lines once it has painted.
    std::vector<std::u16string> Preview(CRipOptionsPage& page) {
        // Refresh only marks the preview as outdated and Update paints it at once. The drawn lines
        // are those of the last painting, so without both calls a test could read the lines from
        // before its change, above all when it changed the context directly and the page was not
        // told.
        page.GetPreview().Refresh();
        page.GetPreview().Update();
        yieldToEvents();
        std::vector<std::u16string> lines;
        for (const auto& line : page.GetPreview().GetDrawnLines()) {
            lines.push_back(line.text);
        }
        return lines;
    }
    std::string Summary(CRipOptionsPage& page) { return text(page.GetSummary().GetLabel()); }
    std::string Path(CRipOptionsPage& page) { return text(page.GetPathField().GetValue()); }

    fs::path root;
};

TEST_F(RipOptionsPageGui, ShowsTheStoredStateWithSummaryPicturesAndPreview) {
    CRipOptionsPage& page = Open();
    EXPECT_EQ(page.GetPageTitle(), "Rip Options");
    EXPECT_EQ(window->GetVisibleButtons(), wizard::kExit | wizard::kBack | wizard::kNext);
    // APE is not offered; the formats in the order the user knows them.
    EXPECT_EQ(
        items(page.GetFormatList()),
        (std::vector<std::string>{"MP3", "FLAC (Free Lossless Audio Codec)", "OGG Vorbis", "OPUS",
                                  "WMA (Windows Media Audio)", "WAV (uncompressed)"}));
    EXPECT_EQ(selected(page.GetFormatList()), "FLAC (Free Lossless Audio Codec)");
    EXPECT_EQ(Summary(page),
              "Format: FLAC (Free Lossless Audio Codec)\nSample Rate: 44100 Hz\nChannels: "
              "Stereo\n");
    EXPECT_EQ(page.GetCodecPictureName(), u"codec_icon_flac");
    EXPECT_TRUE(page.GetCodecPicture().GetImage());
    EXPECT_TRUE(page.GetCoverPicture().GetImage());
    EXPECT_TRUE(page.GetPreview().HasBackgroundPicture());
    EXPECT_EQ(text(page.GetAlbumText().GetLabel()), "Harbour Band\nLanterns");
    EXPECT_EQ(Path(page), (root / "Music").string() + "/");
    EXPECT_FALSE(page.GetPathField().IsEnabled());
    // Custom naming is not part of this build.
    EXPECT_FALSE(page.GetCustomizeBox().IsShown());
    EXPECT_FALSE(page.GetNamingField().IsShown());
    EXPECT_FALSE(page.GetAddPlaceholderButton().IsShown());

    // The preview follows the naming: the album folder, then the files with the extension.
    toggle(page.GetNamingBox(ids::kFolderAlbum), true);
    // This goes past the page, straight to the context. Index 2 is "North Pier", the third track;
    // the files left keep the numbers of their tracks, so the preview goes from 02 to 04.
    context.GetTrack(2).SetSelected(false);
    EXPECT_EQ(Preview(page),
              (std::vector<std::u16string>{u"Lanterns \\ ", u"01 Low Tide.flac",
                                           u" \\ 02 Lantern.flac", u" \\ 04 Gulls.flac"}));
    // A naming box is written to the settings as soon as it is toggled, unlike the format, which
    // waits for Next.
    EXPECT_EQ(host->ints.at("CRipAudioContext\\FolderAutoAlbum"), 1);
    Shoot("rip-options");

    // Without the album there is no folder line, so the first line drawn is the first file. The
    // artist is joined to the title with an underscore, and the number disappears together with
    // the space after it.
    toggle(page.GetNamingBox(ids::kFolderAlbum), false);
    toggle(page.GetNamingBox(ids::kFileArtist), true);
    toggle(page.GetNamingBox(ids::kTrackNumber), false);
    EXPECT_EQ(Preview(page).front(), u"Harbour Band_Low Tide.flac");
    EXPECT_EQ(host->ints.at("CRipAudioContext\\FileAutoNumber"), 0);
    EXPECT_EQ(host->ints.at("CRipAudioContext\\FileAutoArtist"), 1);
}

TEST_F(RipOptionsPageGui, AChangedFormatUpdatesSummaryPictureAndPreviewAtOnce) {
    CRipOptionsPage& page = Open();
    const struct {
        const char* name;
        const char16_t* picture;
        const char16_t* extension;
        const char* summary;
    } cases[] = {
        {"OGG Vorbis", u"codec_icon_ogg", u".ogg",
         "Format: OGG Vorbis\nBitrate: 192 kBit/s\nSample Rate: 44100 Hz\nChannels: Stereo\n"},
        {"WMA (Windows Media Audio)", u"codec_icon_wma", u".wma",
         "Format: WMA (Windows Media Audio)\nSample Rate: 44100 Hz\nChannels: Stereo\nQuality: "
         "0.9\n"},
        {"WAV (uncompressed)", u"codec_icon_wav", u".wav",
         "Format: WAV (uncompressed)\nSample Rate: 44100 Hz\nChannels: Stereo\n"},
        {"OPUS", u"codec_icon_opus", u".opus",
         "Format: OPUS\nBitrate: 192 kBit/s\nSample Rate: 44100 Hz\nChannels: Stereo\n"},
    };
    for (const auto& c : cases) {
        // The entry is looked up by its name because the list has an order of its own, which is
        // not that of the format constants.
        chooseEntry(page.GetFormatList(), page.GetFormatList().FindString(c.name));
        EXPECT_EQ(Summary(page), c.summary);
        EXPECT_EQ(page.GetCodecPictureName(), c.picture);
        // No folder box has been ticked, so the first line is the file itself, and its extension
        // is what shows that the preview followed the format.
        EXPECT_EQ(Preview(page).front(), std::u16string(u"01 Low Tide") + c.extension);
    }
    // MP3's summary is the codec format chosen for the bitrate.
    chooseEntry(page.GetFormatList(), 0);
    // There is no line for the channels here, just as the options dialog hides that row for MP3.
    EXPECT_EQ(Summary(page), "Format: MP3\nBitrate: 192 kBit/s\nSample Rate: 44100 Hz\n");
    EXPECT_EQ(page.GetCodecPictureName(), u"codec_icon_mp3");
    // Applied in memory only; leaving backward stores nothing.
    EXPECT_EQ(Stored("FileType"), kRipFormatFlac);
    // The page's methods are called directly, not through the window, so the same page stays in
    // place and can be activated again below. That activation drops the MP3 chosen in memory and
    // takes FLAC from the settings.
    EXPECT_TRUE(page.OnLeavePage(false));
    EXPECT_EQ(Stored("FileType"), kRipFormatFlac);
    // The next activation shows the stored state again.
    EXPECT_TRUE(page.OnActivatePage(true));
    EXPECT_EQ(selected(page.GetFormatList()), "FLAC (Free Lossless Audio Codec)");
}

TEST_F(RipOptionsPageGui, NextChecksTheFolderAndMakesOnlyItsLastLevel) {
    CRipOptionsPage& page = Open();
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file exists before any path is checked.
    std::ofstream(root / "afile") << "x";
    const std::string made = (root / "Music" / "Rips").string();
    // The path is given a closing "/" before it is checked or stored, which is why the messages
    // and the stored values show one the input lacks. A single missing level is made: "Music/Rips"
    // succeeds because "Music" exists. "missing/Rips" lacks two levels and is refused, and
    // "afile/below" is refused because its parent is a file.
    const struct {
        std::string path;
        bool leaves;
        std::string message;
        std::uint32_t style;
        std::string stored;
    } cases[] = {
        {"", false, "Please specify an output directory.", CKelvadApp::kMbIconWarning, ""},
        {made, true, "", 0, made + "/"},
        {(root / "Music").string() + "/", true, "", 0, (root / "Music").string() + "/"},
        {(root / "missing" / "Rips").string(), false,
         "Cannot access the output directory ('" + (root / "missing" / "Rips").string() +
             "/'). Please make sure that you have the necessary access rights.",
         CKelvadApp::kMbIconError, ""},
        {(root / "afile").string(), false,
         "The specified output path does not refer to a directory ('" + (root / "afile").string() +
             "/').",
         CKelvadApp::kMbIconWarning, ""},
        // The parent exists but takes no folder, not even from the superuser.
        {"/proc/self/rips", false, "Error creating the output directory ('/proc/self/rips/').",
         CKelvadApp::kMbIconError, ""},
        {(root / "afile" / "below").string(), false,
         "Cannot access the output directory ('" + (root / "afile" / "below").string() +
             "/'). Please make sure that you have the necessary access rights.",
         CKelvadApp::kMbIconError, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // With the key removed, its mere presence later tells whether this pass stored a path. The
        // recorded messages and styles are emptied for the same reason, since exactly one of each
        // is expected after a refusal.
        host->texts.erase("OutLocation\\Path");
        app->shown.clear();
        app->styles.clear();
        // The settings hold FLAC at this point, so choosing OPUS makes the stored format a second
        // sign of whether Next stored anything.
        chooseEntry(page.GetFormatList(), page.GetFormatList().FindString("OPUS"));
        page.GetPathField().ChangeValue(wxString::FromUTF8(c.path));
        // Backward always leaves and stores nothing.
        EXPECT_TRUE(page.OnLeavePage(false));
        EXPECT_EQ(host->texts.count("OutLocation\\Path"), 0u);
        EXPECT_EQ(page.OnLeavePage(true), c.leaves);
        if (c.leaves) {
            EXPECT_TRUE(app->shown.empty());
            EXPECT_EQ(host->texts.at("OutLocation\\Path"), u16(c.stored));
            EXPECT_EQ(Stored("FileType"), kRipFormatOpus);
            EXPECT_TRUE(fs::is_directory(c.stored));
            // Next has just stored OPUS. FLAC is put back so that a refused path in a later pass
            // can again be told from an accepted one.
            host->ints["OutFormat\\FileType"] = kRipFormatFlac;
        } else {
            EXPECT_EQ(app->shown, std::vector<std::string>{c.message});
            EXPECT_EQ(app->styles, std::vector<std::uint32_t>{c.style});
            EXPECT_EQ(host->texts.count("OutLocation\\Path"), 0u);
            EXPECT_EQ(Stored("FileType"), kRipFormatFlac);
        }
    }
    // A refusal must leave nothing half made: neither "Rips" nor the level above it may have been
    // created.
    EXPECT_FALSE(fs::exists(root / "missing"));
}

TEST_F(RipOptionsPageGui, BrowseTakesTheChosenFolderAndKeepsTheOldOneWhenCancelled) {
    CRipOptionsPage& page = Open();
    std::vector<std::string> starts;
    int answer = kBrowseChosen;
    // Stands in for the real folder dialog. It sets a new path whatever it answers, so the
    // cancelled call shows that the page goes by the answer and not by the path left in the
    // dialog. The answer is captured by reference, so changing the variable later changes what the
    // next click gets.
    page.SetFolderChooser([&](CBrowseFolder& dialog, wxWindow* owner) {
        EXPECT_EQ(owner, &page);
        EXPECT_EQ(dialog.GetFlags(), 0x59u);
        starts.push_back(vanto::String::copyOf(dialog.GetPath().c_str()).toStdString());
        dialog.SetPath(u"/srv/rips");
        return answer;
    });
    click(page.GetBrowseButton());
    EXPECT_EQ(Path(page), "/srv/rips/");
    answer = kBrowseCancelled;
    page.GetPathField().ChangeValue(wxS("/srv/old"));
    click(page.GetBrowseButton());
    // Cancelling keeps the old folder but still adds the closing "/". The second start path below
    // has none, so the dialog was opened with the text as it stood and the separator was added
    // afterwards.
    EXPECT_EQ(Path(page), "/srv/old/");
    EXPECT_EQ(starts, (std::vector<std::string>{(root / "Music").string() + "/", "/srv/old"}));
}

TEST_F(RipOptionsPageGui, ChangeOptionsOpensTheDialogAndOkUpdatesTheSummary) {
    CRipOptionsPage& page = Open();
    chooseEntry(page.GetFormatList(), page.GetFormatList().FindString("OGG Vorbis"));
    bool seen = false;
    // The click on the button does not return until the dialog is closed, so the dialog has to be
    // worked from inside its own event loop. The timer looks for it every 50 ms.
    wxTimer finder;
    finder.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* const top : wxTopLevelWindows) {
            auto* const dialog = dynamic_cast<CRipOptionsDialog*>(top);
            // The cast passes over the main window, and IsModal waits until the dialog is really
            // running. The flag keeps a later tick from choosing and clicking a second time while
            // the dialog is still closing.
            if (dialog && dialog->IsModal() && !seen) {
                seen = true;
                EXPECT_EQ(dialog->GetParent(), window);
                chooseEntry(dialog->GetProfileList(), 3);
                click(dialog->GetOkButton());
            }
        }
    });
    finder.Start(50);
    click(page.GetChangeOptionsButton());
    finder.Stop();
    EXPECT_TRUE(seen);
    EXPECT_EQ(Summary(page),
              "Format: OGG Vorbis\nBitrate: 128 kBit/s\nSample Rate: 44100 Hz\nChannels: Stereo\n");
    // OK in the dialog stores the bitrate at once, without waiting for the page's Next.
    EXPECT_EQ(Stored("Bitrate"), 128000);
}

TEST_F(RipOptionsPageGui, ANarrowPageGivesTheLeftColumnNoWidth) {
    CRipOptionsPage& page = Open();
    // Both sides are below what the left column needs; at 96 DPI the layout gives it a width only
    // from 700 x 379. The explicit layout call makes the result independent of whether a size
    // event has been handled yet.
    page.SetSize(wxSize(640, 360));
    page.LayoutControls();
    EXPECT_EQ(page.GetCoverPicture().GetSize().GetWidth(), 0);
    EXPECT_EQ(page.GetNamingBox(ids::kTrackNumber).GetSize().GetWidth(), 0);
    EXPECT_GT(page.GetPreview().GetSize().GetWidth(), 0);
    for (wxWindow* const child : page.GetChildren()) {
        EXPECT_GE(child->GetSize().GetWidth(), 0) << child->GetId();
        EXPECT_GE(child->GetSize().GetHeight(), 0) << child->GetId();
    }
}

class RipOptionsCustomNamingGui : public RipOptionsPageGui {
protected:
    // The feature is given in two places, to the application through the base constructor and to
    // the settings in host. The base constructor has run by then, so host can be used in the body.
    RipOptionsCustomNamingGui() : RipOptionsPageGui(thisBuildWith(71)) {
        host->features.push_back(71);
    }
};

TEST_F(RipOptionsCustomNamingGui, CustomNamingDisablesTheBoxesAndTakesPlaceholders) {
    CRipOptionsPage& page = Open();
    EXPECT_TRUE(page.GetCustomizeBox().IsShown());
    EXPECT_FALSE(page.GetCustomizeBox().GetValue());
    EXPECT_FALSE(page.GetNamingField().IsEnabled());
    toggle(page.GetCustomizeBox(), true);
    for (const int id : {ids::kFolderAlbum, ids::kFolderArtist, ids::kTrackNumber, ids::kFileArtist,
                         ids::kFileAlbum}) {
        EXPECT_FALSE(page.GetNamingBox(id).IsEnabled()) << id;
    }
    // Only the group of the file boxes is disabled as a whole; the folder group stays enabled
    // although its two boxes are not.
    EXPECT_FALSE(page.GetFileGroup().IsEnabled());
    EXPECT_TRUE(page.GetFolderGroup().IsEnabled());
    EXPECT_TRUE(page.GetNamingField().IsEnabled());
    EXPECT_EQ(text(page.GetNamingField().GetValue()), "%TRACK% %TITLE%");

    std::vector<wxString> offered;
    int choice = 0;
    page.SetPlaceholderMenu([&](const std::vector<wxString>& labels) {
        offered = labels;
        return choice;
    });
    page.GetNamingField().SetValue(wxS("%ALBUM%\\"));
    // The placeholder goes in at the caret, so the caret is put behind the backslash first;
    // otherwise the expected text would depend on where setting the value had left it.
    page.GetNamingField().SetInsertionPointEnd();
    // Dismissed: nothing inserted.
    click(page.GetAddPlaceholderButton());
    ASSERT_EQ(offered.size(), 14u);
    EXPECT_EQ(offered.front(), "Artist");
    EXPECT_EQ(text(page.GetNamingField().GetValue()), "%ALBUM%\\");
    // "Title" (the seventh) inserted at the caret; the preview follows.
    choice = 506;
    click(page.GetAddPlaceholderButton());
    EXPECT_EQ(text(page.GetNamingField().GetValue()), "%ALBUM%\\%TITLE%");
    EXPECT_EQ(host->texts.at("CRipAudioContext\\NamingOptionString"), u"%ALBUM%\\%TITLE%");
    // The part before the backslash becomes the folder, here the album, and the part after it the
    // file name. The string has no track placeholder, so the files carry no numbers.
    EXPECT_EQ(Preview(page),
              (std::vector<std::u16string>{u"Lanterns \\ ", u"Low Tide.flac", u" \\ Lantern.flac",
                                           u" \\ North Pier.flac", u" \\ Gulls.flac"}));
}

TEST_F(RipOptionsPageGui, TheProgramRegistersThePageOverItsRipSettingsInTheMusicFolder) {
    const std::string music = (root / "My Music").string();
    ::setenv("XDG_MUSIC_DIR", music.c_str(), 1);
    // An empty stored path makes the page fall back to the music folder from the environment. This
    // is written to the application's own settings, because the page made by the factory does not
    // use the fixture's context.
    app->GetSettings().WriteProjectProfileString(vanto::String(u"OutLocation"),
                                                 vanto::String(u"Path"), vanto::String(u""));
    InstallRipPages(*app);
    std::unique_ptr<IMainPage> made =
        app->GetPageFactories().makePage("CRipOptionsPage", *app, SPageArgs{});
    auto* const page = dynamic_cast<CRipOptionsPage*>(made.get());
    ASSERT_NE(page, nullptr);
    // Ownership is given up only after the check, so a page of another type would still be deleted
    // by made. Without the release, made and the new unique_ptr would both delete the same page.
    made.release();
    CRipOptionsPage& shown = Host(std::unique_ptr<CRipOptionsPage>(page));
    ::unsetenv("XDG_MUSIC_DIR");
    // The addresses are compared, not the contents: the page has to work on the application's one
    // context and not on a copy.
    EXPECT_EQ(&shown.GetContext(), &app->GetRipAudioContext());
    EXPECT_EQ(Path(shown), music + "/");
}

}  // namespace
