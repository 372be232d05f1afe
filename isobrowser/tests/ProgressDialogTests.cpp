/*
 * Drives the progress dialog by the calls a copy makes, without copying anything: the file count
 * is set, the dialog shown, and each file is begun with its length before its bytes are reported.
 * The results are read from the status dialog inside it, from its gauge, its button and its size.
 * Each test closes its dialog before the fixture destroys the parent frame.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>

#include <vector>

#include "common/dialog/wx/StatusDialog.h"
#include "isobrowser/ProgressDialog.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

// The extraction's progress dialog: the bar over all files, a file kept as if copied, Cancel,
// and its width on a denser screen.

namespace {

namespace guitest = vanto::gui::win32::testing;

class ProgressDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame =
            new wxFrame(nullptr, wxID_ANY, "Disc images", wxDefaultPosition, wxSize(800, 500));
        m_frame->Show();
    }
    void TearDown() override {
        m_frame->Destroy();
        guitest::yieldToEvents();
    }
    wxFrame* m_frame = nullptr;
};

TEST_F(ProgressDialogTest, ThreeFilesFillTheBarInThirdsAndAKeptFileCountsAsCopied) {
    isobrowser::CProgressDialog dialog(m_frame);
    dialog.setFileCount(3);
    dialog.show();
    std::vector<int> shown;
    dialog.beginFile(u"first.txt", 100);
    dialog.written(50);
    // written takes the bytes added since the last call, not a running total: 50 and 50 complete
    // the 100 of this file.
    dialog.written(50);
    shown.push_back(dialog.getStatusDialog()->getGauge()->GetValue());
    // The second file is kept: its length counts as written at once.
    dialog.beginFile(u"second.txt", 100);
    dialog.written(100);
    shown.push_back(dialog.getStatusDialog()->getGauge()->GetValue());
    dialog.beginFile(u"third.txt", 100);
    dialog.written(100);
    shown.push_back(dialog.getStatusDialog()->getGauge()->GetValue());
    // Each file is a third of the bar, and fractions are cut off: 33.3 gives 33 and 66.7 gives 66.
    EXPECT_EQ(shown, (std::vector<int>{33, 66, 100}));
    guitest::saveScreenshot(guitest::captureWindow(*dialog.getStatusDialog()),
                            "isobrowser-extract");
    dialog.close();
}

TEST_F(ProgressDialogTest, CancelIsSeenAtTheNextChange) {
    isobrowser::CProgressDialog dialog(m_frame);
    dialog.setFileCount(2);
    dialog.show();
    dialog.beginFile(u"long.bin", 1000);
    EXPECT_FALSE(dialog.cancelled());
    wxButton* cancel = nullptr;
    for (wxWindow* child : dialog.getStatusDialog()->GetChildren()) {
        // Only a visible button counts, since the status dialog may hold hidden ones.
        if (auto* button = dynamic_cast<wxButton*>(child); button && button->IsShown()) {
            cancel = button;
        }
    }
    ASSERT_NE(cancel, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, cancel->GetId());
    click.SetEventObject(cancel);
    cancel->GetEventHandler()->ProcessEvent(click);
    // A false result tells the copy to stop; it comes with the first bytes reported after the
    // click.
    EXPECT_FALSE(dialog.onBytes(500)) << "the copy hears of the cancel";
    EXPECT_TRUE(dialog.isCancelled());
    EXPECT_TRUE(dialog.cancelled());
    dialog.close();
}

TEST_F(ProgressDialogTest, TheDialogIsWideEnoughOnADenserScreen) {
    // The density is set before the dialog is made, because its width is measured straight after
    // construction. 144 is one and a half times 96, so the 675 asked for equals 450 at 96.
    guitest::pinTestDpi(144);
    {
        isobrowser::CProgressDialog dialog(m_frame);
        EXPECT_GE(dialog.getStatusDialog()->GetSize().GetWidth(), 675);
        dialog.close();
    }
    // Sets the usual density again for the tests that follow; the width check is an EXPECT, so a
    // failure there still gets here.
    guitest::pinTestDpi(96);
}

}  // namespace
