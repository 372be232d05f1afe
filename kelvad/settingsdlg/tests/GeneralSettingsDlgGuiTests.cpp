// The general settings dialog as a real window in the program's own skin, driven through its
// controls' events: the folder checks of OK, the minutes edit, the reset, help, and the
// free-space label against df; with a screenshot.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "kelvad/dialogs/BrowseFolderDialog.h"
#include "kelvad/dialogs/FreeSpace.h"
#include "kelvad/dialogs/tests/DialogsTestSupport.h"
#include "kelvad/settingsdlg/GeneralSettingsDlg.h"
#include "kelvad/settingsdlg/tests/FakeSettingsHost.h"
#include "vanto/gui/win32/WxConversions.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace fs = std::filesystem;
using settings_test::FakeSettingsHost;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

std::string narrow(const std::u16string& text) {
    return vanto::String(text.c_str()).toStdString();
}

// Gives each test its own folder, fake host and skin. The dialog is a local of Run, so it is gone
// before the host it refers to is destroyed.
class GeneralSettingsDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = folder.path();
        settings_test::makeSettingsFolders(root);
        // Everything the build can offer; the software renderer is missing, so the
        // acceleration box switches the hardware encoders.
        host.features = {23, 54, 57, 61, 62, 65, 69, 85};
        // Goes straight into the map and not through a setter, so the write log starts empty and
        // tests can assert that nothing was saved. The path has no final "/", which lets a test
        // see the separator added on loading.
        host.strings[FakeSettingsHost::key(u"General", u"CachingFolderPath")] =
            vanto::String::fromUTF8Bytes((root / "temp").string()).toStdU16String();
        host.strings[FakeSettingsHost::key(u"General", u"InitialProjectDirectory")] =
            vanto::String::fromUTF8Bytes((root / "projects").string()).toStdU16String();
        // With feature 61 on and an interval above 0, this flag makes autosave start ticked and
        // the minutes edit enabled.
        host.ints[FakeSettingsHost::key(u"General", u"AutoSaveEnabled")] = 1;
        host.ints[FakeSettingsHost::key(u"General", u"AutoSaveIntervall")] = 10;
    }

    // Runs the dialog modally; the steps run inside its loop, the last one ends it (or not).
    int Run(const std::function<void(CGeneralSettingsDlg&)>& steps) {
        CGeneralSettingsDlg dialog(nullptr, host);
        // ShowModal blocks, so the steps are queued first and run once its event loop turns.
        // Capturing by reference is sound because Run does not return before that loop ends.
        dialog.CallAfter([&] {
            // Events left over from opening the dialog are handled before the first step acts.
            yieldToEvents();
            steps(dialog);
            // Steps that pressed OK successfully have already ended the loop. Otherwise Cancel
            // ends it, since ShowModal would wait forever; a result of wxID_CANCEL therefore tells
            // that the steps left the dialog open.
            if (dialog.IsModal()) {
                Press(dialog, wxID_CANCEL);
            }
        });
        return dialog.ShowModal();
    }
    template <class Control>
    static Control* Find(wxWindow& dialog, int id) {
        // A missing control and one of another class both come out as null, and the failure names
        // the id.
        auto* const control = dynamic_cast<Control*>(dialog.FindWindow(id));
        EXPECT_TRUE(control) << id;
        return control;
    }
    static void Press(wxWindow& dialog, int id) {
        dialogs_test::press(dialog, id);
        yieldToEvents();
    }
    static void Type(wxWindow& dialog, int id, const std::string& text) {
        // SetValue sends a text event, as typing would, so the dialog's handlers run; ChangeValue
        // would not.
        Find<wxTextCtrl>(dialog, id)->SetValue(wxString::FromUTF8(text));
        yieldToEvents();
    }
    static void Leave(wxWindow& dialog, int id) {
        wxWindow* const control = dialog.FindWindow(id);
        ASSERT_TRUE(control);
        // The focus event is made by hand and given to the control's handler, so the test does not
        // depend on the window really holding the keyboard focus.
        wxFocusEvent left(wxEVT_KILL_FOCUS, id);
        left.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(left);
        yieldToEvents();
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& message : host.messages) {
            texts.push_back(narrow(message.text));
        }
        return texts;
    }

    controlstest::CShippedSkin skin;
    vanto::testing::TemporaryFolder folder;
    fs::path root;
    FakeSettingsHost host;
};

// The bytes available on the folder's file system as df reports them.
std::int64_t dfAvailable(const fs::path& folder) {
    // -B1 makes df count in single bytes, and the avail column is the space open to ordinary
    // users, not all unused blocks.
    const support_test::ToolResult result =
        support_test::runTool({"df", "-B1", "--output=avail", folder.string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The first line of the output is the column heading; the number follows the line break, and
    // stoll skips the blanks before it. Output of a single line gives -1.
    const std::size_t line = result.output.find('\n');
    return line == std::string::npos ? -1 : std::stoll(result.output.substr(line + 1));
}

TEST_F(GeneralSettingsDlgTest, TheLabelShowsTheFreeSpaceThatDfReports) {
    const int result = Run([&](CGeneralSettingsDlg& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "General Options");
        // This wording proves the encoder form was chosen: feature 85 is on and the fake has no
        // software renderer.
        EXPECT_EQ(Find<wxCheckBox>(dialog, 1324)->GetLabel(),
                  "Enable Hardware Acceleration for video encoding");
        EXPECT_TRUE(Find<wxCheckBox>(dialog, 1324)->IsShown());
        EXPECT_TRUE(Find<wxTextCtrl>(dialog, 1128)->IsShown());
        EXPECT_TRUE(Find<wxTextCtrl>(dialog, 1125)->IsEnabled());
        // The fixture stored this folder without a final separator, so the "/" comes from loading.
        EXPECT_EQ(Find<wxTextCtrl>(dialog, 1124)->GetValue().utf8_string(),
                  (root / "temp").string() + "/");
        // Other programs write to the disk meanwhile: the label's value lies between df's
        // answers before and after it, in the same unit.
        const std::int64_t before = dfAvailable(root / "temp");
        // Setting the text again makes the dialog refresh its label between the two df readings,
        // which is what allows the comparison below.
        Type(dialog, 1124, (root / "temp").string());
        const std::string label = Find<wxStaticText>(dialog, 1123)->GetLabel().utf8_string();
        const std::int64_t after = dfAvailable(root / "temp");
        const std::string prefix = "Folder for temporary files - (";
        const std::string suffix = " free):";
        // The three assertions guard the substr calls that follow: a label of another form ends
        // the steps here, and Run then cancels the dialog.
        ASSERT_EQ(label.rfind(prefix, 0), 0u) << label;
        ASSERT_GT(label.size(), prefix.size() + suffix.size()) << label;
        ASSERT_EQ(label.substr(label.size() - suffix.size()), suffix) << label;
        const std::string value =
            label.substr(prefix.size(), label.size() - prefix.size() - suffix.size());
        // Free space may rise or fall in between, so the two readings are sorted before serving as
        // bounds.
        const std::string low = narrow(formatFreeSpaceValue(std::min(before, after)));
        const std::string high = narrow(formatFreeSpaceValue(std::max(before, after)));
        // The value text has two spaces before its unit, as in "7.500  GB". Units are compared
        // first because stod reads the number alone, and 900 of one unit against 1 of the next
        // would mean nothing.
        const auto unit = [](const std::string& text) { return text.substr(text.find("  ")); };
        EXPECT_EQ(unit(value), unit(low)) << value << " / " << low;
        EXPECT_EQ(unit(value), unit(high)) << value << " / " << high;
        EXPECT_LE(std::stod(low), std::stod(value)) << value << " / " << low;
        EXPECT_GE(std::stod(high), std::stod(value)) << value << " / " << high;
        // A folder that does not exist has no free space to show.
        Type(dialog, 1124, (root / "missing").string());
        // An unknown free space gives an empty value, so the brackets hold only the fixed part of
        // the text.
        EXPECT_EQ(Find<wxStaticText>(dialog, 1123)->GetLabel(),
                  "Folder for temporary files - ( free):");
        // What a user's dialog shows: folders of the system and of the home folder.
        Type(dialog, 1124, "/var/tmp/");
        Type(dialog, 1128, wxGetHomeDir().utf8_string() + "/Documents/");
        Find<wxCheckBox>(dialog, 1359)->SetFocus();
        yieldToEvents();
        saveScreenshot(captureWindow(dialog), "general-settings");
    });
    EXPECT_EQ(result, wxID_CANCEL);
    // Typing into the edits and cancelling must leave the settings untouched.
    EXPECT_TRUE(host.writes.empty());
}

TEST_F(GeneralSettingsDlgTest, OkWithAReadOnlyTemporaryFolderShowsTheMessageAndSavesNothing) {
    // /proc is a folder in which even the super-user cannot create files, so the read-only case is
    // covered for every user.
    std::vector<fs::path> readOnly = {"/proc"};
    const fs::path locked = root / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Permission bits do not bind the super-user, so the folder is tried by really creating a
    // file. It joins the list only when that fails.
    if (std::ofstream(locked / "probe")) {
        std::cout << "[ SKIPPED  ] a folder without write permission: this user (the "
                     "super-user) may still write into it\n";
    } else {
        readOnly.push_back(locked);
    }
    for (const fs::path& temp : readOnly) {
        // Each round opens a new dialog on the same host, so the messages of the round before must
        // go. The write log needs no clearing, as it has to stay empty throughout.
        host.messages.clear();
        const int result = Run([&](CGeneralSettingsDlg& dialog) {
            Type(dialog, 1124, temp.string());
            // Gives OK a changed option to save, so that saving despite the failed check would
            // show in the write log.
            Find<wxCheckBox>(dialog, 1038)->SetValue(false);
            Press(dialog, wxID_OK);
            EXPECT_TRUE(dialog.IsModal()) << "the dialog stays open";
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The path you specified for temporary "
                                                           "files is read-only."})
            << temp;
        EXPECT_TRUE(host.writes.empty()) << temp;
    }
    // Gives the owner write access back, so the temporary folder can be cleaned up.
    fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(GeneralSettingsDlgTest, AProjectFolderThatIsAFileAppliesTheTemporaryFolderOnly) {
    const int result = Run([&](CGeneralSettingsDlg& dialog) {
        Type(dialog, 1124, (root / "temp").string());
        // This path exists but is a file, so the check reports "not a folder" and not the general
        // invalid path.
        Type(dialog, 1128, (root / "file.txt").string());
        Find<wxCheckBox>(dialog, 1038)->SetValue(false);
        Press(dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsModal());
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The path you specified for project files "
                                                       "is not a folder."});
    // Exactly one key: the temporary folder is applied before the project folder is checked, and
    // neither the project folder nor the options are reached after that check fails.
    EXPECT_EQ(host.writes, std::vector<std::u16string>{u"general/cachingfolderpath"});
    EXPECT_EQ(narrow(host.GetStoredTempFolder()), (root / "temp").string() + "/");
}

TEST_F(GeneralSettingsDlgTest, FortyFiveMinutesBecomeThirtyAndOkSavesThem) {
    const int result = Run([&](CGeneralSettingsDlg& dialog) {
        Type(dialog, 1125, "45");
        // Typing alone is not the point at which the number is corrected; leaving the edit is, and
        // the edit and the spin button must then agree.
        Leave(dialog, 1125);
        EXPECT_EQ(Find<wxTextCtrl>(dialog, 1125)->GetValue(), "30");
        EXPECT_EQ(Find<wxSpinButton>(dialog, 1476)->GetValue(), 30);
        Press(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    // The new 30 differs from the stored 10, so OK writes it. The default of 0 makes a missing
    // entry fail here.
    EXPECT_EQ(host.GetProfileInt(u"General", u"AutoSaveIntervall", 0), 30);
    EXPECT_EQ(host.GetProfileInt(u"General", u"AutoSaveEnabled", 0), 1);
    // Neither the drive search nor the old DVD module was changed, so no restart advice may
    // appear.
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(GeneralSettingsDlgTest, UncheckingAutosaveDisablesTheMinutes) {
    Run([&](CGeneralSettingsDlg& dialog) {
        auto* const autosave = Find<wxCheckBox>(dialog, 1326);
        // SetValue on a check box sends no event, so the click is built and delivered by hand to
        // reach the dialog's handler.
        autosave->SetValue(false);
        wxCommandEvent clicked(wxEVT_CHECKBOX, 1326);
        clicked.SetEventObject(autosave);
        autosave->GetEventHandler()->ProcessEvent(clicked);
        EXPECT_FALSE(Find<wxTextCtrl>(dialog, 1125)->IsEnabled());
        EXPECT_FALSE(Find<wxStaticText>(dialog, 1475)->IsEnabled());
    });
}

TEST_F(GeneralSettingsDlgTest, ResetActsAtOnceAndHelpOpensTheDialogsTopic) {
    // Reset writes a delete entry only if it is set, so without this seed the entry would not be
    // touched at all.
    host.ints[FakeSettingsHost::key(u"General", u"NeverAskDelete_1012")] = 1;
    const int result = Run([&](CGeneralSettingsDlg& dialog) {
        Press(dialog, 1182);
        Press(dialog, wxID_HELP);
    });
    // Neither the reset nor the help button closes the dialog; Run had to cancel it.
    EXPECT_EQ(result, wxID_CANCEL);
    // The default of -1 tells a written 0 from an entry that is missing.
    EXPECT_EQ(host.GetProfileInt(u"General", u"NeverAskDelete_1012", -1), 0);
    // List 1012 comes first in the model's table, so its key leads the log, ahead of the entries
    // that are reset unconditionally.
    EXPECT_EQ(host.writes.front(), u"general/neveraskdelete_1012");
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"all confirm-dialogs will be shown again now."});
    EXPECT_EQ(host.helpTopics, std::vector<std::u16string>{u"#150000"});
}

TEST_F(GeneralSettingsDlgTest, TheTemporaryFolderBrowserShowsTheFreeSpaceOfEachSelection) {
    fs::create_directories(root / "other");
    Run([&](CGeneralSettingsDlg& dialog) {
        // The press blocks while the browser is open, so the second function does its work inside
        // the browser's own loop.
        const bool shown = dialogs_test::whileModal<CBrowseFolderDialog>(
            [&] { Press(dialog, 1477); },
            [&](CBrowseFolderDialog& browser) {
                // The browser starts at the folder in the edit, and its selected path carries no
                // final "/".
                EXPECT_EQ(browser.GetSelectedItem().path,
                          vanto::String::fromUTF8Bytes((root / "temp").string()).toStdU16String());
                EXPECT_EQ(browser.GetStatusLine()->GetLabel().utf8_string().rfind(
                              "Free space in folder: ", 0),
                          0u);
                // Other programs change the volume's free space meanwhile: "other" is chosen
                // again (after "temp") until the text shown is the one counted right after it,
                // or a few times.
                const auto pathOf = [&](const char* name) {
                    return vanto::String::fromUTF8Bytes((root / name).string()).toStdU16String();
                };
                wxString shownText;
                wxString countedText;
                for (int attempt = 0; attempt < 5; ++attempt) {
                    // The first round starts on "temp" anyway. Later rounds go back to it, so that
                    // choosing "other" is a change of selection again and refreshes the status
                    // line.
                    if (attempt > 0) {
                        EXPECT_TRUE(browser.SelectPath(pathOf("temp")));
                        yieldToEvents();
                    }
                    EXPECT_TRUE(browser.SelectPath(pathOf("other")));
                    yieldToEvents();
                    shownText = browser.GetStatusLine()->GetLabel();
                    countedText = vanto::gui::win32::toWxString(
                        vanto::String(CBrowseFolder::FreeSpaceText(pathOf("other")).c_str()));
                    if (shownText == countedText) {
                        break;
                    }
                }
                // Fails only when all five rounds ended with differing texts.
                EXPECT_EQ(shownText, countedText);
                dialogs_test::press(browser, wxID_OK);
            });
        EXPECT_TRUE(shown);
        // The chosen path enters the edit with the separator that the browser's path lacks.
        EXPECT_EQ(Find<wxTextCtrl>(dialog, 1124)->GetValue().utf8_string(),
                  (root / "other").string() + "/");
        // A cancelled browser leaves the project folder as it was.
        const wxString before = Find<wxTextCtrl>(dialog, 1128)->GetValue();
        EXPECT_TRUE(dialogs_test::whileModal<CBrowseFolderDialog>(
            [&] { Press(dialog, 1104); },
            [&](CBrowseFolderDialog& browser) { dialogs_test::press(browser, wxID_CANCEL); }));
        EXPECT_EQ(Find<wxTextCtrl>(dialog, 1128)->GetValue(), before);
    });
    // Choosing a folder changes the edit alone; without OK nothing is stored.
    EXPECT_TRUE(host.writes.empty());
}

TEST_F(GeneralSettingsDlgTest, DefaultButtonsFillTheEdits) {
    Run([&](CGeneralSettingsDlg& dialog) {
        Press(dialog, 1478);
        Press(dialog, 1129);
        // The fake's two folders appear unchanged. The buttons do not test whether the folder
        // exists, as that check belongs to OK.
        EXPECT_EQ(Find<wxTextCtrl>(dialog, 1124)->GetValue(), "/tmp/");
        EXPECT_EQ(Find<wxTextCtrl>(dialog, 1128)->GetValue(), "/home/u/Desktop/");
    });
}

}  // namespace
