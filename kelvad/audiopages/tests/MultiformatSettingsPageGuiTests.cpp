// The audio format page of an MP3/WMA disc in the program's main window over the application
// with its engine and skin, driven through its controls' events: the lists and what they show,
// the normalisation boxes and slider, the centred block, the settings the page saves into the
// application's settings file, the parameters line, the question of Exit and the step back
// without a recorder.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/app/MultiFormatSettingsHost.h"
#include "kelvad/app/PageRoles.h"
#include "kelvad/audiopages/AudioPages.h"
#include "kelvad/audiopages/MultiformatSettingsDlgEx.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/Registry.h"
#include "vorx/engine/EngineManager.h"

namespace {

using insertpagestest::chooseEntry;
using insertpagestest::SNoDrives;
using vanto::gui::win32::testing::yieldToEvents;

// The conversion is fixed to UTF-8, so comparisons with the literals do not depend on the locale
// of the machine.
std::string text(const wxString& s) {
    return s.ToStdString(wxConvUTF8);
}

// A click on a check box: it turns over, then reports.
void click(wxCheckBox& box) {
    // In wxWidgets SetValue changes the box without sending an event, so the event is built by
    // hand. The value changes first, because a handler may read the box itself and not the event.
    box.SetValue(!box.GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
    event.SetEventObject(&box);
    event.SetInt(box.GetValue() ? 1 : 0);
    box.GetEventHandler()->ProcessEvent(event);
}

// The slider dragged to a position.
void slide(wxSlider& slider, int position) {
    // Like the check box, the slider sends no event from SetValue. Positions are tenths of a
    // decibel: 903 stands for 90.3 dB.
    slider.SetValue(position);
    wxCommandEvent event(wxEVT_SLIDER, slider.GetId());
    event.SetEventObject(&slider);
    event.SetInt(position);
    slider.GetEventHandler()->ProcessEvent(event);
}

std::string selectedText(const wxChoice& list) {
    // The word "none" makes a missing selection readable in a failure message, where an empty
    // string would say little.
    return list.GetSelection() == wxNOT_FOUND ? "none" : text(list.GetStringSelection());
}

// Output of a command.
std::string run(const std::string& command) {
    std::string out;
    // The pipe is closed by pclose when the function returns. A unique_ptr does not call its
    // deleter for a null pointer, and the loop tests the pipe as well, so a failed popen gives an
    // empty string.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    char buffer[4096];
    // Each call reads at most 4095 characters; a longer line comes in pieces that the appending
    // joins again.
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) {
        out += buffer;
    }
    return out;
}

// The page the window shows before the page under test.
class CPlainPage : public CMainPage {
public:
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
};

// SetUp writes a known profile, ShowPage brings up the page that loads it, and the tests then work
// the controls. Values written later with Store reach the page at its next activation.
class MultiformatSettingsPage : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    MultiformatSettingsPage() = default;
    // Lets a derived fixture run the same window with another set of features.
    explicit MultiformatSettingsPage(CFeatureSet features) : CInsertWindow(std::move(features)) {}

    void SetUp() override {
        InstallAudioPages(*app);
        // The profile of every test starts as a fresh one would read.
        for (const auto& [name, value] :
             std::map<std::u16string, std::int32_t>{{u"FileType", 0},
                                                    {u"SampleRate", 44100},
                                                    {u"Channels", 2},
                                                    {u"Bitrate", 192000},
                                                    {u"NormalizeMode", 0},
                                                    {u"NormalizeValue", 8900}}) {
            Store(name, value);
        }
    }
    void Store(const std::u16string& name, std::int32_t value) {
        // The value goes into the application's profile, not into the settings object, so an
        // object already loaded keeps its old value until it loads again.
        CAppMultiFormatSettingsHost(*app).WriteProfileInt(name, value);
    }

    // The page made by the program's factory, reached by Next from a plain page before it.
    CMultiformatSettingsDlgEx& ShowPage() {
        // The plain page becomes page 0, so GoNext has a page to leave and the page under test is
        // entered as in the program. The vector owns both pages and the window gets plain
        // pointers, so the entries must stay while the window uses them.
        pages.push_back(std::make_unique<CPlainPage>());
        window->AddPage(pages.back().get());
        window->ShowPage(0, true);
        pages.push_back(
            app->GetPageFactories().makePage("CMultiformatSettingsDlgEx", *app, AudioFormatArgs()));
        auto* const page = dynamic_cast<CMultiformatSettingsDlgEx*>(pages.back().get());
        EXPECT_NE(page, nullptr);
        window->AddPage(pages.back().get());
        window->GoNext();
        yieldToEvents();
        return *page;
    }
    vorx::IMultiFormatSettingsEx& SettingsEx() {
        // A cast to a reference throws std::bad_cast if the object lacks the extended interface,
        // so a test ends there and does not go on with a null pointer.
        return dynamic_cast<vorx::IMultiFormatSettingsEx&>(app->GetMultiFormatSettings());
    }

    // The integers of the section "<type name>\MultiOutFormatEx" as the settings file holds
    // them, each named "<type name>/<value name>".
    std::map<std::string, std::int32_t> StoredValues() {
        // The query goes from a value to its key and on to the parent key, whose name becomes the
        // part before the slash. hex() turns the four bytes of an integer into eight digits.
        const std::string query =
            "SELECT t.name || '/' || v.name, hex(v.data) FROM registry_values v"
            " JOIN registry_keys k ON v.key = k.id JOIN registry_keys t ON k.parent = t.id"
            " WHERE k.name = 'MultiOutFormatEx' AND v.type = 4 ORDER BY 1;";
        // The values are read by the sqlite3 program from the file itself, past the application's
        // own reading code, so an error made alike in writing and reading would still show.
        std::istringstream lines(run("sqlite3 -separator '|' '" + vanto::win32::userRegistryFile() +
                                     "' \"" + query + "\""));
        std::map<std::string, std::int32_t> values;
        for (std::string line; std::getline(lines, line);) {
            // The last bar is the separator, since the hex digits after it cannot contain one. A
            // line without exactly eight digits counts as a failure and is skipped, while the
            // remaining lines are still read.
            const std::size_t bar = line.rfind('|');
            if (bar == std::string::npos || line.size() - bar - 1 != 8) {
                ADD_FAILURE() << line;
                continue;
            }
            // Four bytes, least significant first.
            std::uint32_t value = 0;
            // The loop takes the bytes from last to first. 128000 is 0x0001F400 and stored as
            // 00F40100, so it reads 00, 01, F4, 00 and shifts them together to 0x0001F400.
            for (int i = 3; i >= 0; --i) {
                value = (value << 8) |
                        std::stoul(line.substr(bar + 1 + static_cast<std::size_t>(i) * 2, 2),
                                   nullptr, 16);
            }
            values[line.substr(0, bar)] = static_cast<std::int32_t>(value);
        }
        return values;
    }
};

TEST_F(MultiformatSettingsPage, WmaShowsTheSampleRatesAndMp3HidesThem) {
    CMultiformatSettingsDlgEx& page = ShowPage();
    EXPECT_EQ(text(page.GetPageTitle()), "Audio Format Options");
    wxChoice& formats = *page.GetFormatList();
    ASSERT_EQ(formats.GetCount(), 2u);
    EXPECT_EQ(text(formats.GetString(1)), "WMA (Windows Media Audio)");
    EXPECT_EQ(selectedText(formats), "MP3");
    EXPECT_TRUE(page.GetBitrateList()->IsShown());
    EXPECT_EQ(selectedText(*page.GetBitrateList()), "192 kBit/s");
    EXPECT_FALSE(page.GetSampleRateList()->IsShown());
    EXPECT_FALSE(page.GetSampleRateLabel()->IsShown());
    // The count is kept to show, after two changes of format, that the entries were not added a
    // second time.
    const unsigned bitrates = page.GetBitrateList()->GetCount();

    chooseEntry(formats, 1);
    EXPECT_EQ(app->GetMultiFormatSettings().GetFileType(), 1);
    EXPECT_TRUE(page.GetSampleRateList()->IsShown());
    EXPECT_TRUE(page.GetSampleRateLabel()->IsShown());
    EXPECT_EQ(page.GetSampleRateList()->GetCount(), 5u);
    EXPECT_EQ(selectedText(*page.GetSampleRateList()), "44100 Hz");
    // The choice must outlive the hiding of the list: after the change back to MP3 the hidden list
    // still has 22050 Hz selected.
    chooseEntry(*page.GetSampleRateList(), 2);
    EXPECT_EQ(app->GetMultiFormatSettings().GetSampleRate(), 22050);

    chooseEntry(formats, 0);
    EXPECT_FALSE(page.GetSampleRateList()->IsShown());
    // The lists are not filled again.
    EXPECT_EQ(page.GetBitrateList()->GetCount(), bitrates);
    EXPECT_EQ(selectedText(*page.GetSampleRateList()), "22050 Hz");
}

TEST_F(MultiformatSettingsPage, NormaliseAutomaticAndTheSlider) {
    CMultiformatSettingsDlgEx& page = ShowPage();
    wxCheckBox& normalize = *page.GetNormalizeBox();
    wxCheckBox& automatic = *page.GetAutomaticBox();
    wxSlider& slider = *page.GetLevelSlider();
    // The mode follows from the two boxes: 0 with Normalise off, 1 with both on, 2 with Normalise
    // alone. The slider works only in mode 2, and its range of 750 to 920 means 75.0 to 92.0 dB.
    EXPECT_FALSE(normalize.GetValue());
    EXPECT_FALSE(automatic.IsEnabled());
    EXPECT_FALSE(slider.IsEnabled());
    EXPECT_EQ(slider.GetMin(), 750);
    EXPECT_EQ(slider.GetMax(), 920);
    EXPECT_EQ(slider.GetValue(), 890);

    // Normalise without Automatic: the manual level on the slider.
    click(normalize);
    EXPECT_EQ(SettingsEx().GetNormalizeMode(), 2);
    EXPECT_TRUE(automatic.IsEnabled());
    EXPECT_TRUE(slider.IsEnabled());
    EXPECT_TRUE(page.GetCurrentLevelLabel()->IsEnabled());
    slide(slider, 903);
    EXPECT_DOUBLE_EQ(SettingsEx().GetNormalizeValue(), 90.3);
    EXPECT_EQ(text(page.GetCurrentLevelLabel()->GetLabel()), "90.3 dB");
    EXPECT_EQ(text(page.GetHighLevelLabel()->GetLabel()), "92.0 dB");

    // Automatic puts the level back to 89.0 dB.
    click(automatic);
    EXPECT_EQ(SettingsEx().GetNormalizeMode(), 1);
    EXPECT_DOUBLE_EQ(SettingsEx().GetNormalizeValue(), 89.0);
    EXPECT_EQ(slider.GetValue(), 890);
    EXPECT_EQ(text(page.GetCurrentLevelLabel()->GetLabel()), "89.0 dB");
    EXPECT_FALSE(slider.IsEnabled());

    // Turning Normalise off disables Automatic but leaves its tick, so the mode is 0 although that
    // box is still set.
    click(normalize);
    EXPECT_EQ(SettingsEx().GetNormalizeMode(), 0);
    EXPECT_FALSE(automatic.IsEnabled());
    EXPECT_TRUE(automatic.GetValue());
}

TEST_F(MultiformatSettingsPage, TheBitrateListSelectsTheFirstRateAtOrAboveTheCurrentOne) {
    // The stored rate is in bits per second and need not be in the list. 150000 goes up to 160,
    // 128000 is met exactly, and 400000 lies above every entry and ends at 320.
    struct Row {
        std::int32_t fileType;
        std::int32_t stored;
        const char* selected;
    };
    CMultiformatSettingsDlgEx& page = ShowPage();
    for (const Row& row :
         {Row{1, 150000, "160 kBit/s"}, Row{1, 128000, "128 kBit/s"}, Row{1, 400000, "320 kBit/s"},
          Row{0, 150000, "160 kBit/s"}, Row{0, 100000, "112 kBit/s"}}) {
        Store(u"FileType", row.fileType);
        Store(u"Bitrate", row.stored);
        // Each activation loads the stored values.
        ASSERT_TRUE(page.OnActivatePage(true));
        EXPECT_EQ(app->GetMultiFormatSettings().GetFileType(), row.fileType);
        EXPECT_EQ(selectedText(*page.GetBitrateList()), row.selected)
            << row.fileType << " " << row.stored;
    }
}

TEST_F(MultiformatSettingsPage, TheBlockIsCentredInThePage) {
    CMultiformatSettingsDlgEx& page = ShowPage();
    // The block reaches from the top left corner of the group to the bottom right corner of the
    // high level label. It is centred when the margins on opposite sides are equal; one pixel of
    // difference is allowed, as an odd remainder cannot be halved.
    const auto check = [&page] {
        const wxRect group = page.GetGroup()->GetRect();
        const wxRect label = page.GetHighLevelLabel()->GetRect();
        const wxSize size = page.GetClientSize();
        EXPECT_LE(std::abs(group.x - (size.x - (label.x + label.width))), 1)
            << group.x << " " << label.GetRight() << " " << size.x;
        EXPECT_LE(std::abs(group.y - (size.y - (label.y + label.height))), 1)
            << group.y << " " << label.GetBottom() << " " << size.y;
    };
    check();
    // The second check needs a new size, for it shows that the block is placed again when the
    // window grows. The wait makes sure that the page has received its new width before it is
    // measured.
    window->SetSize(wxSize(1200, 860));
    EXPECT_TRUE(insertpagestest::waitUpTo(2000, [&] { return page.GetClientSize().x > 900; }));
    yieldToEvents();
    check();
}

TEST_F(MultiformatSettingsPage, LeavingSavesIntoTheSettingsFileAndReportsTheParameters) {
    CMultiformatSettingsDlgEx& page = ShowPage();
    chooseEntry(*page.GetFormatList(), 1);
    chooseEntry(*page.GetSampleRateList(), 1);
    // FindString gives -1 for a missing text, so the assertion stops the test before that could be
    // used as an index.
    ASSERT_GE(page.GetBitrateList()->FindString("128 kBit/s"), 0);
    chooseEntry(*page.GetBitrateList(), page.GetBitrateList()->FindString("128 kBit/s"));
    click(*page.GetNormalizeBox());
    slide(*page.GetLevelSlider(), 751);
    // Leaving the page is what saves; the choices above have so far changed only the settings in
    // memory.
    ASSERT_TRUE(page.OnLeavePage(true));

    // 75.1 dB is stored in hundredths after a double multiplication: 7509.
    // Without a project the section is the one of "Unknown Project".
    const std::string type = "Unknown Project/";
    // Whole maps are compared, so a value too many fails as well as a missing one. 75.1 * 100
    // falls just short of 7510 in a double, and dropping the fraction leaves 7509.
    EXPECT_EQ(StoredValues(), (std::map<std::string, std::int32_t>{{type + "Bitrate", 128000},
                                                                   {type + "Channels", 2},
                                                                   {type + "FileType", 1},
                                                                   {type + "NormalizeMode", 2},
                                                                   {type + "NormalizeValue", 7509},
                                                                   {type + "SampleRate", 16000}}));
    const std::string report = app->GetSessionReport().ToString();
    EXPECT_NE(
        report.find("Multiformat parameters: NormalizeMode: manual - NormalizeVolume: 75.10 - "
                    "Filetype: WMA (Windows Media Audio) - Channels: Stereo - SampleRate: "
                    "16000 Hz - Bitrate: 128 kBit/s"),
        std::string::npos)
        << report;

    // Another settings object over the application's store reads them back.
    CMultiFormatSettingsEx loaded(std::make_shared<CAppMultiFormatSettingsHost>(*app));
    // A new object has nothing of the page's state in memory, so what it returns after Load can
    // only come from the store.
    loaded.Load();
    EXPECT_EQ(loaded.GetFileType(), 1);
    EXPECT_EQ(loaded.GetSampleRate(), 16000);
    EXPECT_EQ(loaded.GetBitrate(), 128000);
    EXPECT_EQ(loaded.GetNormalizeMode(), 2);
    // The stored 7509 reads back as 75.09, not as the 75.1 that was set on the slider.
    EXPECT_DOUBLE_EQ(loaded.GetNormalizeValue(), 75.09);

    // The next activation shows what was stored, and drops what was changed since.
    chooseEntry(*page.GetFormatList(), 0);
    ASSERT_TRUE(page.OnActivatePage(true));
    EXPECT_EQ(selectedText(*page.GetFormatList()), "WMA (Windows Media Audio)");
    // The two controls treat the loaded 75.09 differently: the slider cuts 750.9 down to 750,
    // while the label rounds to one decimal and shows 75.1.
    EXPECT_EQ(page.GetLevelSlider()->GetValue(), 750);
    EXPECT_EQ(text(page.GetCurrentLevelLabel()->GetLabel()), "75.1 dB");
}

TEST_F(MultiformatSettingsPage, ExitAsksWhetherTheChangesMayGo) {
    CMultiformatSettingsDlgEx& page = ShowPage();
    // The application answers message boxes with this value and records their texts and styles. No
    // control is touched in this test, so the question does not depend on a change having been
    // made.
    app->answer = CKelvadApp::kIdNo;
    EXPECT_FALSE(page.CanExit());
    ASSERT_FALSE(app->shown.empty());
    EXPECT_EQ(app->shown.back(), "There are unsaved changes.\nDo you really want to quit?");
    EXPECT_EQ(app->styles.back(), CKelvadApp::kMbYesNo | CKelvadApp::kMbIconQuestion);
    app->answer = CKelvadApp::kIdYes;
    EXPECT_TRUE(page.CanExit());
}

// An edition without the disc-image switcher: the task can end on a disc only.
class MultiformatSettingsPageDiscOnly : public MultiformatSettingsPage {
protected:
    // The empty feature set is what leaves out the image switcher; everything else is as in the
    // base fixture.
    MultiformatSettingsPageDiscOnly() : MultiformatSettingsPage(CFeatureSet{}) {}
};

// The machine without recorders while the fixture lives.
::testing::AssertionResult removeRecorders(CKelvadApp& app) {
    // The rescan is called on the concrete engine class, so the cast comes first and a different
    // engine is reported as a failure.
    auto* const engine = dynamic_cast<vorx::engine::CEngineManager*>(app.GetEngineManager().get());
    if (engine == nullptr) {
        return ::testing::AssertionFailure() << "not the program's engine";
    }
    // The engine has to look again, since it may already have listed recorders. The caller must
    // therefore have its SNoDrives object in place before this call.
    engine->rescanDrives();
    if (engine->GetRecorderCount() != 0) {
        return ::testing::AssertionFailure() << engine->GetRecorderCount() << " recorders";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(MultiformatSettingsPageDiscOnly, WithoutARecorderThePageSaysSoAndStepsBack) {
    // A named object is needed here: it has to last until the end of the test, because the page
    // asks for recorders long after the rescan.
    const SNoDrives noDrives;
    ASSERT_TRUE(removeRecorders(*app));

    // Writing an image file needs no recorder.
    app->SetWritingToImage(true);
    CMultiformatSettingsDlgEx& page = ShowPage();
    EXPECT_TRUE(app->shown.empty());
    EXPECT_EQ(window->GetCurrentPage(), &page);

    // The same page is now entered again without the image flag. Going back to page 0 first makes
    // GoNext activate it anew, which is when the recorder is looked for.
    app->SetWritingToImage(false);
    window->GoBack();
    yieldToEvents();
    ASSERT_EQ(window->GetCurrentPageIndex(), 0);
    window->GoNext();
    EXPECT_TRUE(insertpagestest::waitUpTo(2000, [&] { return window->GetCurrentPageIndex() == 0; }))
        << "at page " << window->GetCurrentPageIndex();
    // Exactly one message is expected: the activation for an image file showed none, and the
    // refused one must not repeat its own.
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_NE(app->shown[0].find("recorder found"), std::string::npos) << app->shown[0];
}

// With the image switcher the task may end in an image file: the page stays, silent.
TEST_F(MultiformatSettingsPage, WithoutARecorderThePageStaysForAnImageFile) {
    const SNoDrives noDrives;
    ASSERT_TRUE(removeRecorders(*app));
    // The flag is off as in the test before, so only the feature set makes the difference between
    // staying and stepping back.
    app->SetWritingToImage(false);
    CMultiformatSettingsDlgEx& page = ShowPage();
    yieldToEvents();
    // GoogleTest evaluates the streamed part only when the expectation fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(app->shown.empty()) << app->shown.front();
    EXPECT_EQ(window->GetCurrentPage(), &page);
    EXPECT_TRUE(page.IsShown());
}

TEST_F(MultiformatSettingsPage, Screenshot) {
    CMultiformatSettingsDlgEx& page = ShowPage();
    ASSERT_GE(page.GetBitrateList()->FindString("192 kBit/s"), 0);
    chooseEntry(*page.GetBitrateList(), page.GetBitrateList()->FindString("192 kBit/s"));
    // Normalise comes first, because it enables Automatic; both together give mode 1, the state
    // the picture is meant to show.
    click(*page.GetNormalizeBox());
    click(*page.GetAutomaticBox());
    EXPECT_EQ(SettingsEx().GetNormalizeMode(), 1);
    EXPECT_TRUE(page.GetAutomaticBox()->GetValue());
    // The window is brought to the front and its waiting events are handled before the capture, so
    // that the picture shows the final state of the controls.
    window->Raise();
    yieldToEvents();
    vanto::gui::win32::testing::saveScreenshot(vanto::gui::win32::testing::captureWindow(*window),
                                               "mp3disc-settings");
}

}  // namespace
