// The status frame and the status dialog: what each shows for its options, the abort and cancel
// signals, the bar, the picture, and the disabling of the other windows, with screenshots.
#include <gtest/gtest.h>
#include <wx/wx.h>

#include "common/dialog/wx/StatusDialog.h"
#include "common/dialog/wx/StatusFrame.h"
#include "common/dialog/wx/tests/DialogTestSupport.h"

namespace common::dialog::wx {
namespace {

using namespace testing;

// Hands the event straight to the button's handler, without mouse or focus. It is processed before
// the function returns, so the effect can be checked on the next line. The button's enabled state
// is not consulted, so tests check that separately.
void clickButton(wxButton& button) {
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

// Opens the protected controls for the tests.
class CTestStatusFrame : public CStatusFrame {
public:
    using CStatusFrame::CStatusFrame;
    wxButton& abortButton() { return *m_abortButton; }
    wxGauge& gauge() { return *m_progressGauge; }
    wxStaticBitmap& picture() { return *m_statusBitmap; }
};

class CTestStatusDialog : public CStatusDialog {
public:
    using CStatusDialog::CStatusDialog;
    wxButton& cancelButton() { return *m_abortButton; }
};

TEST(StatusFrame, ShowsTheBarAndTheAbortButtonOnlyWhenAsked) {
    struct Case {
        bool showGauge;
        bool canAbort;
    };
    // Runs all four combinations, since the bar and the button must follow their own option and
    // not each other.
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << "gauge " << c.showGauge << " abort " << c.canAbort);
        auto* const frame = new CTestStatusFrame(nullptr, c.showGauge, c.canAbort);
        EXPECT_EQ(frame->gauge().IsShown(), c.showGauge);
        EXPECT_EQ(frame->abortButton().IsShown(), c.canAbort);
        EXPECT_EQ(frame->abortButton().IsEnabled(), c.canAbort);
        // A frame that cannot be aborted has no signal at all, so callers have to test for null
        // before they ask isSet().
        EXPECT_EQ(bool(frame->getAbortSignal()), c.canAbort);
        EXPECT_FALSE(frame->picture().IsShown());
        if (c.canAbort) {
            EXPECT_FALSE(frame->getAbortSignal()->isSet());
            clickButton(frame->abortButton());
            EXPECT_TRUE(frame->getAbortSignal()->isSet());
        }
        frame->Destroy();
    }
    // One yield after the loop lets the destroyed frames be deleted.
    gt::yieldToEvents();
}

TEST(StatusFrame, StartProgressShowsTheBarAndAPictureMovesTheTextRight) {
    // Created without a bar on purpose: startProgress() has to show it by itself and set the range
    // to 50 and the value to 0.
    auto* const frame = new CTestStatusFrame(nullptr, false, false);
    frame->getStatusText()->SetLabel("Opening project");
    frame->Layout();
    frame->startProgress(50);
    EXPECT_TRUE(frame->gauge().IsShown());
    EXPECT_EQ(frame->gauge().GetRange(), 50);
    EXPECT_EQ(frame->gauge().GetValue(), 0);
    frame->setProgressValue(20);
    EXPECT_EQ(frame->gauge().GetValue(), 20);

    // Taken after Layout() and before the picture is set, so the difference comes from the picture
    // alone. The 32 pixel icon must move the text by more than 30 pixels.
    const int textBefore = frame->getStatusText()->GetPosition().x;
    frame->setPicture(resourceBitmap("icons/tarnwell-32.png"));
    EXPECT_TRUE(frame->picture().IsShown());
    EXPECT_GT(frame->getStatusText()->GetPosition().x, textBefore + 30);
    frame->Destroy();
    gt::yieldToEvents();
}

TEST(StatusFrame, Screenshot) {
    auto* const frame = new CTestStatusFrame(nullptr, true, true);
    const auto skin = skinWindow(*frame);
    frame->getStatusText()->SetLabel("Saving project...");
    frame->setPicture(resourceBitmap("icons/tarnwell-32.png"));
    frame->startProgress(100);
    frame->setProgressValue(64);
    frame->Layout();
    screenshot(*frame, "status-frame");
    // Borderless and centred on the screen.
    const wxRect rect = frame->GetScreenRect();
    // The expected centre of 960, 540 presumes a screen of 1920 by 1080. The tolerance of 2
    // absorbs the rounding when odd sizes are halved.
    EXPECT_NEAR(rect.x + rect.width / 2, 960, 2);
    EXPECT_NEAR(rect.y + rect.height / 2, 540, 2);
    frame->Destroy();
    gt::yieldToEvents();
}

// Creates the base layout directly, so that the initial state of the button is seen before
// CStatusDialog applies its options.
class CTestStatusDialogBase : public CStatusDialogBase {
public:
    CTestStatusDialogBase()
        : CStatusDialogBase(nullptr, wxID_ANY, "", wxDefaultPosition, wxSize(278, 99), 0) {}
    wxButton& abortButton() { return *m_abortButton; }
};

TEST(StatusDialog, TheLayoutStartsWithAbortDisabled) {
    auto* const base = new CTestStatusDialogBase;
    EXPECT_FALSE(base->abortButton().IsEnabled());
    base->Destroy();
    gt::yieldToEvents();
}

TEST(StatusDialog, ANonCancellableDialogHasNoButtonAndNoSignal) {
    auto* const plain = new CTestStatusDialog(nullptr, false, false);
    EXPECT_FALSE(plain->cancelButton().IsShown());
    EXPECT_FALSE(plain->getCancelSignal());
    EXPECT_FALSE(plain->getGauge()->IsShown());
    plain->Destroy();

    auto* const cancellable = new CTestStatusDialog(nullptr, true, true);
    EXPECT_TRUE(cancellable->cancelButton().IsShown());
    EXPECT_TRUE(cancellable->getGauge()->IsShown());
    ASSERT_TRUE(cancellable->getCancelSignal());
    clickButton(cancellable->cancelButton());
    EXPECT_TRUE(cancellable->getCancelSignal()->isSet());
    cancellable->Destroy();
    gt::yieldToEvents();
}

TEST(StatusDialog, ShownItDisablesTheOtherWindowsUntilHiddenOrDestroyed) {
    auto* const other = new wxFrame(nullptr, wxID_ANY, "Other");
    other->Show();
    auto* const dialog = new CStatusDialog(nullptr, false, false);
    dialog->Show();
    EXPECT_FALSE(other->IsEnabled());
    dialog->Hide();
    EXPECT_TRUE(other->IsEnabled());
    // Shown once more so that Destroy() meets a disabled window and must enable it again without a
    // Hide() before it.
    dialog->Show();
    EXPECT_FALSE(other->IsEnabled());
    dialog->Destroy();
    // The dialog may be deleted only when events are handled, so the other window is checked after
    // the yield.
    gt::yieldToEvents();
    EXPECT_TRUE(other->IsEnabled());
    other->Destroy();
    gt::yieldToEvents();
}

TEST(StatusDialog, Screenshot) {
    auto* const dialog = new CStatusDialog(nullptr, true, true);
    const auto skin = skinWindow(*dialog);
    dialog->setText("Enumerating drives...");
    dialog->getGauge()->SetValue(40);
    const wxImage shot = screenshot(*dialog, "status-dialog");
    // The bar is drawn filled over its first 40 percent only.
    wxWindow& gauge = *dialog->getGauge();
    // The picture is read in the dialog's client coordinates, while the bar reports its place on
    // the screen.
    const wxPoint at = dialog->ScreenToClient(gauge.GetScreenPosition());
    const int y = at.y + gauge.GetSize().y / 2;
    // The skin's bar is blue (with lighter stripes); the track beside it is a pale grey.
    const auto blueness = [&shot, y](int x) { return shot.GetBlue(x, y) - shot.GetRed(x, y); };
    const int width = gauge.GetSize().x;
    // The samples below must lie inside the image, because wxImage has no pixel to give beyond its
    // edges.
    ASSERT_LT(at.x + width, shot.GetWidth());
    ASSERT_LT(y, shot.GetHeight());
    // The samples lie on both sides of the 40 percent edge. For a bar 200 pixels wide the edge is
    // at 80, and they are taken at 20, 60 and 160. Blue minus red leaves a wide gap between the
    // limits of 60 and 30, so the lighter stripes do not upset the result.
    EXPECT_GT(blueness(at.x + width / 10), 60) << "filled part";
    EXPECT_GT(blueness(at.x + width * 3 / 10), 60) << "filled part";
    EXPECT_LT(blueness(at.x + width * 8 / 10), 30) << "empty part";
    dialog->Destroy();
    gt::yieldToEvents();
}

}  // namespace
}  // namespace common::dialog::wx
