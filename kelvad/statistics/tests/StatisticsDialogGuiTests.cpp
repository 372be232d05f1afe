// The statistics form and dialog as real windows: the form alone shows its texts with empty
// values and leaves OK to the dialog; the dialog shows the stored totals in the suite's skin
// and OK ends it.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <map>
#include <vector>

#include "common/components/wx/tests/FolderTestSupport.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinTraverser.h"
#include "kelvad/statistics/StatisticsDialog.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

wxButton* okButton(wxWindow& dialog) {
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* const button = dynamic_cast<wxButton*>(child);
            button != nullptr && button->GetLabel() == "OK") {
            return button;
        }
    }
    return nullptr;
}

// What a click on the button does.
void click(wxButton& button) {
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

std::vector<wxString> labels(wxWindow& dialog) {
    std::vector<wxString> texts;
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* const text = dynamic_cast<wxStaticText*>(child)) {
            texts.push_back(text->GetLabel());
        }
    }
    return texts;
}

class StatisticsForm : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Tarnwell Suite", wxPoint(0, 0), wxSize(900, 640));
        m_frame->Show();
        yieldToEvents();
    }
    void TearDown() override {
        m_frame->Destroy();
        yieldToEvents();
    }

    wxFrame* m_frame = nullptr;
};

TEST(StatisticsDialog, ReadsTheTotalsWithZeroForMissingValues) {
    const std::map<std::u16string, std::int64_t> stored = {{u"WrittenBytes", 7'516'192'768}};
    const SStatisticsTotals totals = readStatisticsTotals([&](const char16_t* entry) {
        const auto found = stored.find(entry);
        return found != stored.end() ? found->second : std::int64_t{0};
    });
    EXPECT_EQ(totals.writtenBytes, 7'516'192'768);
    EXPECT_EQ(totals.writtenTracks, 0);
    EXPECT_EQ(readStatisticsTotals({}).writtenBytes, 0);
}

TEST_F(StatisticsForm, WithoutADialogShowsEmptyValuesAndOkDoesNotEndIt) {
    CwxStatisticsPageBase form(m_frame, wxID_ANY, "Statistics", wxDefaultPosition, wxSize(349, 174),
                               wxDEFAULT_DIALOG_STYLE);
    EXPECT_EQ(labels(form),
              (std::vector<wxString>{"Data or Files burned since installation:",
                                     "Total Data burned:", "", "Total tracks burned:", ""}));
    wxButton* const ok = okButton(form);
    ASSERT_NE(ok, nullptr);
    // Not the stock OK: the dialog's own processing of the click must not end it.
    EXPECT_NE(ok->GetId(), wxID_OK);
    EXPECT_EQ(form.FindWindow(wxID_OK), nullptr);

    // The form's handler skips the click: it goes on to the dialog's own processing.
    int reachedDialog = 0;
    form.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        ++reachedDialog;
        event.Skip();
    });
    bool modalAfterOk = false;
    wxTheApp->CallAfter([&] {
        click(*ok);
        yieldToEvents();
        modalAfterOk = form.IsModal();
        form.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(form.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(modalAfterOk);
    EXPECT_EQ(reachedDialog, 1);
}

TEST_F(StatisticsForm, LaysOutTheHeadingTheTotalsAndOkAtTheRight) {
    CStatisticsDialog dialog(m_frame, {3 * 1048576 + 1, 12});
    dialog.SetSize(wxSize(349, 174));
    dialog.Layout();
    const wxSize client = dialog.GetClientSize();
    std::vector<wxStaticText*> texts;
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* const text = dynamic_cast<wxStaticText*>(child)) {
            texts.push_back(text);
        }
    }
    ASSERT_EQ(texts.size(), 5u);
    const wxStaticText& heading = *texts[0];
    // Plain, at the top left inside both borders.
    EXPECT_NE(heading.GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(heading.GetPosition(), wxPoint(10, 10));
    // The grid starts below the 30-pixel heading row; values stand right of both captions, in
    // one column, each value on its caption's line.
    const wxRect dataCaption = texts[1]->GetRect();
    const wxRect data = texts[2]->GetRect();
    const wxRect tracksCaption = texts[3]->GetRect();
    const wxRect tracks = texts[4]->GetRect();
    EXPECT_GE(dataCaption.y, 5 + 30 + 5 + 5);
    EXPECT_EQ(dataCaption.x, 10);
    EXPECT_EQ(tracksCaption.x, 10);
    EXPECT_EQ(data.x, tracks.x);
    EXPECT_GE(data.x, std::max(dataCaption.GetRight(), tracksCaption.GetRight()) + 10);
    EXPECT_EQ(data.y, dataCaption.y);
    EXPECT_EQ(tracks.y, tracksCaption.y);
    EXPECT_GT(tracksCaption.y, dataCaption.GetBottom());
    // OK at the bottom right, 5 pixels in.
    wxButton* const ok = okButton(dialog);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetRect().GetRight(), client.x - 1 - 5);
    EXPECT_EQ(ok->GetRect().GetBottom(), client.y - 1 - 5);
    EXPECT_GT(ok->GetRect().y, tracks.GetBottom());
}

TEST_F(StatisticsForm, TheDialogShowsTheTotalsAndEndsWithOk) {
    const auto skinProvider = common::components::wx::testing::defaultSkin();
    common::skin::CBaseSkinTraverser traverser(
        std::make_shared<common::skin::CBaseSkinMessageOverride>(), skinProvider);
    CStatisticsDialog dialog(m_frame, {7'516'192'768 + 5, 143});
    EXPECT_EQ(dialog.GetTitle(), "Statistics");
    EXPECT_EQ(dialog.GetDataText(), "7 GB");
    EXPECT_EQ(dialog.GetTracksText(), "143");
    EXPECT_EQ(dialog.GetWindowStyleFlag() & wxDEFAULT_DIALOG_STYLE, wxDEFAULT_DIALOG_STYLE);

    bool shown = false;
    int skinned = 0;
    // While the dialog runs modally: take its picture, then press OK.
    wxTheApp->CallAfter([&] {
        shown = dialog.IsModal();
        yieldToEvents();
        saveScreenshot(captureWindow(dialog), "statistics-form");
        wxButton* const ok = okButton(dialog);
        if (ok == nullptr) {
            ADD_FAILURE() << "no OK button";
            dialog.EndModal(wxID_CANCEL);
            return;
        }
        EXPECT_EQ(dialog.GetDefaultItem(), ok);
        click(*ok);
    });
    EXPECT_TRUE(showStatisticsDialog(dialog, [&](wxWindow* window) {
        ++skinned;
        traverser.skinWindow(window);
    }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(skinned, 1);
    EXPECT_EQ(dialog.GetSize(), wxSize(349, 174));
    // Centred on its parent.
    const wxRect parent = m_frame->GetRect();
    const wxRect placed = dialog.GetRect();
    EXPECT_NEAR(placed.x + placed.width / 2, parent.x + parent.width / 2, 2);
    EXPECT_NEAR(placed.y + placed.height / 2, parent.y + parent.height / 2, 40);
}

}  // namespace
