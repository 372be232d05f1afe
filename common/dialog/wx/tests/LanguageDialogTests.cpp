// The language dialog over fixture language files: the list, the preselected current language,
// the result and the restart notice for each way out, the flag fallbacks, DPI scaling and the
// button for more languages, with a screenshot.
#include <gtest/gtest.h>
#include <wx/wx.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/dialog/wx/LanguageDialog.h"
#include "common/dialog/wx/SkinManager.h"
#include "common/dialog/wx/tests/DialogTestSupport.h"
#include "zub_lang/LanguageManager.h"

namespace common::dialog::wx {
namespace {

using namespace testing;
using zub_lang::CLanguageID;

// The same name SetUp registers the fixture folder under; the two have to stay equal, because
// runDialog asks the dialog for its languages by this name.
const wxString kPack = "dialogs";

// The fixture pack registered once, the flags of the build tree, German as the current language.
class LanguageDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A function-local static runs its lambda in the first SetUp of the process only, so later
        // tests reuse the pack already held by the global manager.
        static const bool registered = [] {
            vanto::globalObject<zub_lang::CLanguageManager>()->addLanguagePack(
                *vanto::uriOfNativePath(
                    vanto::String::fromUTF8Bytes(std::string(TW_TEST_LANG_DIR) + "/")),
                vanto::String(u"dialogs"));
            return true;
        }();
        (void)registered;
        // Skin folder and language live in process-wide objects, so they are set again before each
        // test instead of relying on what the previous one left behind.
        vanto::globalObject<CSkinManager>()->setFolder(wxFileName::DirName(TW_RESOURCE_DIR));
        vanto::globalObject<zub_lang::CLanguageManager>()->setLanguage(zub_lang::LANGUAGE_DE_DE);
    }
    // Runs even when a test stops at a failed ASSERT, so neither the German language nor a changed
    // DPI leaks into the next test.
    void TearDown() override {
        vanto::globalObject<zub_lang::CLanguageManager>()->setLanguage(zub_lang::LANGUAGE_EN_US);
        setTestMonitorDpiBack();
    }
    static void setTestMonitorDpiBack() { common::skin::testing::setTestMonitorDpi(96); }
};

// Finds the first row whose first column begins with the text, so "English" matches "English -
// United States" wherever the list places it. Gives -1 when no row matches.
long rowStartingWith(wxListCtrl& list, const wxString& start) {
    for (long row = 0; row < list.GetItemCount(); ++row) {
        if (list.GetItemText(row).StartsWith(start)) {
            return row;
        }
    }
    return -1;
}

// Starting at -1 makes the search include row 0; the result is -1 when nothing is selected.
long selectedRow(wxListCtrl& list) {
    return list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

// ProcessEvent runs the handlers synchronously, so their effects can be checked as soon as this
// returns. No real mouse input is involved.
void click(wxButton& button) {
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

struct SDialogRun {
    bool result = false;
    // No fixture row has this language, so finding it afterwards proves that selectLanguage did
    // not write to its output.
    CLanguageID out = CLanguageID(u"it-IT", CLanguageID::ByTag);  // a sentinel
    std::vector<std::string> messages;
    std::vector<std::string> rows;
    std::string preselected;
    bool flagShown = false;
};

// Opens the dialog and runs the steps inside its modal run.
SDialogRun runDialog(const std::function<void(CLanguageDialog&)>& steps,
                     vanto::P<zub_manager2::CZubInetManager> services = nullptr) {
    SDialogRun run;
    auto* const dialog = new CLanguageDialog(nullptr, nullptr, false, nullptr);
    // Stands in for the message box: it records the text as "caption: message" and answers OK at
    // once, so no second modal window blocks the run.
    dialog->setMessageFunction([&run](const wxString& message, const wxString& caption) {
        run.messages.push_back(caption.ToStdString() + ": " + message.ToStdString());
        return wxID_OK;
    });
    // Queued before selectLanguage because that call blocks; the modal loop then runs the queued
    // function. The steps must end by closing the dialog, or selectLanguage does not return. List
    // contents and selection are copied first, before the steps can change them.
    dialog->CallAfter([&run, dialog, steps] {
        wxListCtrl& list = *dialog->getLanguageList();
        for (long row = 0; row < list.GetItemCount(); ++row) {
            run.rows.push_back(list.GetItemText(row, 0).utf8_string() + " | " +
                               list.GetItemText(row, 1).utf8_string() + " | " +
                               list.GetItemText(row, 2).utf8_string());
        }
        const long selected = selectedRow(list);
        run.preselected = selected >= 0 ? list.GetItemText(selected).ToStdString() : "";
        run.flagShown = dialog->getFlagBitmap()->IsShown();
        steps(*dialog);
    });
    run.result = dialog->selectLanguage(services, kPack, run.out);
    // Destroy on a top-level window only schedules the deletion, which happens once the event loop
    // gets a turn, hence the yield after it.
    dialog->Destroy();
    gt::yieldToEvents();
    return run;
}

// ASSERT_GE needs a void function and leaves only this helper: after a missing row the caller's
// remaining steps still run, so the dialog still gets closed.
void select(CLanguageDialog& dialog, const wxString& start) {
    wxListCtrl& list = *dialog.getLanguageList();
    const long row = rowStartingWith(list, start);
    ASSERT_GE(row, 0) << start;
    // The second argument holds the new state bits, the third the mask of bits to change.
    list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                      wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

const std::string kRestart =
    "Information: The new language will become active the next time the program is started.";

TEST_F(LanguageDialogTest, ListsThePackWithTheCurrentLanguagePreselected) {
    const SDialogRun run =
        runDialog([](CLanguageDialog& dialog) { click(*dialog.getCancelButton()); });
    // Sorted so that the check does not depend on the order in which the dialog lists the
    // languages.
    std::vector<std::string> rows = run.rows;
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, std::vector<std::string>({
                        "English - United States | English - United States | Built in",
                        "French - France | Fran\u00e7ais - France | Partielle",
                        "German - Germany | Deutsch - Deutschland | Vollst\u00e4ndig",
                        "Spanish; Castilian - Spain | Espa\u00f1ol - Espa\u00f1a | Revisada",
                    }));
    EXPECT_EQ(run.preselected, "German - Germany");
    EXPECT_TRUE(run.flagShown);
}

TEST_F(LanguageDialogTest, ResultAndRestartNoticeForEachWayOut) {
    struct Case {
        const char* name;
        // With an empty string the preselected German row stays selected.
        const char* pick;  // row to select first, or empty
        bool ok;
        bool result;
        CLanguageID out;
        std::vector<std::string> messages;
    };
    // Expected both for confirming the current language and for cancelling with a row selected, so
    // only the result tells those two apart. It also differs from the sentinel, which means the
    // output was written.
    const CLanguageID neutral = CLanguageID::initDefault();
    const Case cases[] = {
        {"another language", "English", true, true, zub_lang::LANGUAGE_EN_US, {kRestart}},
        {"the current language", "", true, true, neutral, {}},
        {"cancel after picking another", "Spanish", false, false, neutral, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SDialogRun run = runDialog([&c](CLanguageDialog& dialog) {
            if (*c.pick != 0) {
                select(dialog, c.pick);
            }
            click(c.ok ? *dialog.getOkButton() : *dialog.getCancelButton());
        });
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.messages, c.messages);
    }
}

TEST_F(LanguageDialogTest, OkWithoutASelectionAsksForOneAndCancelLeavesTheResultAlone) {
    bool openAfterOk = false;
    const SDialogRun run = runDialog([&](CLanguageDialog& dialog) {
        wxListCtrl& list = *dialog.getLanguageList();
        // German comes preselected, so the selection has to be removed first. State 0 with the
        // selected bit as mask clears that bit and leaves the others as they are.
        for (long row = 0; row < list.GetItemCount(); ++row) {
            list.SetItemState(row, 0, wxLIST_STATE_SELECTED);
        }
        click(*dialog.getOkButton());
        // Read directly after the click: still modal means OK was refused. Cancel must follow to
        // end the run.
        openAfterOk = dialog.IsModal();
        click(*dialog.getCancelButton());
    });
    EXPECT_TRUE(openAfterOk);
    EXPECT_FALSE(run.result);
    // Unlike cancelling with a row selected, which yields the neutral language, the output here
    // keeps the sentinel.
    EXPECT_EQ(run.out, CLanguageID(u"it-IT", CLanguageID::ByTag));
    EXPECT_EQ(run.messages,
              std::vector<std::string>({"Information: Please choose one language from the list"}));
}

// Records the links the dialog opens.
class CRecordingServices : public zub_manager2::CZubInetManager {
public:
    bool openLinkById(std::int32_t linkNumber) override {
        opened.push_back(linkNumber);
        return false;
    }
    // Only number 13 has a link, and clearing the flag removes it, so one object can play both
    // kinds of services.
    bool hasLinkById(std::int32_t linkNumber) override { return linkNumber == 13 && linked; }
    std::vector<std::int32_t> opened;
    bool linked = true;
};

TEST_F(LanguageDialogTest, TheButtonForMoreLanguagesOpensLink13OnlyWithServices) {
    const auto services = vanto::newObject<CRecordingServices>();
    bool shownWith = false;
    runDialog(
        [&](CLanguageDialog& dialog) {
            shownWith = dialog.getAdditionalLanguageButton()->IsShown();
            click(*dialog.getAdditionalLanguageButton());
            click(*dialog.getCancelButton());
        },
        services);
    EXPECT_TRUE(shownWith);
    EXPECT_EQ(services->opened, std::vector<std::int32_t>({13}));

    // Starts as the opposite of the expected value, so the check also fails if the steps never
    // run.
    bool shownWithout = true;
    runDialog([&](CLanguageDialog& dialog) {
        shownWithout = dialog.getAdditionalLanguageButton()->IsShown();
        click(*dialog.getCancelButton());
    });
    EXPECT_FALSE(shownWithout);

    // Services that build no link for it: a button that would do nothing is not shown.
    services->linked = false;
    bool shownWithoutLink = true;
    runDialog(
        [&](CLanguageDialog& dialog) {
            shownWithoutLink = dialog.getAdditionalLanguageButton()->IsShown();
            click(*dialog.getCancelButton());
        },
        services);
    EXPECT_FALSE(shownWithoutLink);
}

TEST_F(LanguageDialogTest, FlagsFallBackFromLanguageAndCountryToUnknown) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tw-flags-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "flags");
    const CLanguageID hawaiian(u"haw-US", CLanguageID::ByTag);
    ASSERT_TRUE(hawaiian.isValid());
    // Each step adds a better file; a fresh cache then picks it.
    const char* const steps[] = {"unknown", "haw", "US", "haw-US"};
    // Earlier files stay in place, so each step shows that the new name outranks those before it.
    // The red value identifies the file: 40 for unknown, 80 for haw, 120 for US, 160 for haw-US.
    // PNG is lossless, so the value can be compared exactly.
    for (int step = 0; step < 4; ++step) {
        const char* const name = steps[step];
        const int red = 40 * (step + 1);
        SCOPED_TRACE(name);
        wxImage picture(16, 16);
        picture.SetRGB(wxRect(0, 0, 16, 16), red, 0, 0);
        ASSERT_TRUE(picture.SaveFile((folder / "flags" / (std::string(name) + ".png")).string(),
                                     wxBITMAP_TYPE_PNG));
        const auto cache = vanto::newObject<CSkinManager>();
        // Takes the parent folder; the flags are looked up in its "flags" subfolder.
        cache->setFolder(wxFileName::DirName(folder.string()));
        const wxBitmap* const flag = cache->getFlagBitmap(hawaiian);
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->ConvertToImage().GetRed(0, 0), red);
    }
    // This folder is never created, so not even the unknown flag exists and the lookup yields
    // null.
    const auto empty = vanto::newObject<CSkinManager>();
    empty->setFolder(wxFileName::DirName((folder / "none").string()));
    EXPECT_EQ(empty->getFlagBitmap(hawaiian), nullptr);
    std::filesystem::remove_all(folder);
}

TEST_F(LanguageDialogTest, ScalesColumnsIconsAndSizeWithTheScreen) {
    struct Case {
        int dpi;
        std::vector<int> columns;
        int icon;
        int width;
    };
    // 144 DPI is 1.5 times 96, so every expected size grows by that factor: 250 to 375, 150 to
    // 225, 16 to 24 and 400 to 600.
    for (const Case& c :
         {Case{96, {250, 150, 150}, 16, 400}, Case{144, {375, 225, 225}, 24, 600}}) {
        SCOPED_TRACE(c.dpi);
        // Set before the dialog is constructed, since the sizes are read straight after
        // construction without showing it.
        common::skin::testing::setTestMonitorDpi(c.dpi);
        auto* const dialog = new CLanguageDialog(nullptr, nullptr, true, nullptr);
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(dialog->getLanguageList()->GetColumnWidth(column), c.columns[column]);
        }
        int width = 0;
        int height = 0;
        dialog->getImageList()->GetSize(0, width, height);
        EXPECT_EQ(width, c.icon);
        EXPECT_EQ(dialog->GetSize().x, c.width);
        // No header picture was passed in, so its control stays hidden.
        EXPECT_FALSE(dialog->getHeaderBitmap()->IsShown());
        dialog->Destroy();
    }
    gt::yieldToEvents();
}

TEST_F(LanguageDialogTest, Screenshot) {
    const wxBitmap header = resourceBitmap("dialogs/about-header.png");
    auto* const dialog = new CLanguageDialog(nullptr, &header, true, defaultSkin());
    zub_lang::CLanguageID out;
    // The picture has to be taken inside the modal run, while the dialog is on screen; Cancel then
    // lets selectLanguage return.
    dialog->CallAfter([dialog] {
        screenshot(*dialog, "language-dialog");
        click(*dialog->getCancelButton());
    });
    dialog->selectLanguage(nullptr, kPack, out);
    // With a header picture the dialog takes its width from the picture, not the 400 pixels
    // expected without one at 96 DPI.
    EXPECT_EQ(dialog->GetSize().x, header.GetWidth());
    dialog->Destroy();
    gt::yieldToEvents();
}

}  // namespace
}  // namespace common::dialog::wx
