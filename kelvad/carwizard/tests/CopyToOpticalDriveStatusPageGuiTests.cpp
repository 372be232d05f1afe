// The copy-to-disc status page's title, status and result texts for the write page's phases.
#include <wx/stattext.h>

#include "kelvad/carwizard/CopyToOpticalDriveStatusPage.h"
#include "kelvad/carwizard/tests/CarwizardTestSupport.h"
#include "kelvad/textviews/LogView.h"

namespace carwizardtest {
namespace {

// The page with its phase flags set by the test, as the write page's steps set them.
class CPhasePage : public CCarwizardCopyToOpticalDriveStatusPage {
public:
    using CCarwizardCopyToOpticalDriveStatusPage::CCarwizardCopyToOpticalDriveStatusPage;
    // Every flag is off by default, so a case names just the flags that are on.
    struct SPhase {
        bool preparing = false;
        bool writing = false;
        bool verifying = false;
        bool erasing = false;
        bool ended = false;
        bool succeeded = false;
        bool verified = false;
        bool aborted = false;
        bool verificationPending = false;
        bool writeSucceeded = false;
    };
    // Writes every flag, not just those that are on, so nothing of the phase before remains, and
    // then has the page work out its texts again.
    void set(const SPhase& phase) {
        m_preparing = phase.preparing;
        m_writing = phase.writing;
        m_verifying = phase.verifying;
        m_erasing = phase.erasing;
        m_operationEnded = phase.ended;
        m_succeeded = phase.succeeded;
        m_verified = phase.verified;
        m_aborted = phase.aborted;
        m_verificationPending = phase.verificationPending;
        m_writeSucceeded = phase.writeSucceeded;
        UpdateStepTexts();
    }
};

TEST(CopyToOpticalDriveStatusPageGui, TextsOfThePhases) {
    insertpagestest::CInsertWindow window;
    window.app->SetWritingToFolder(false);
    CTestWizard wizard;
    // Declared after the window and the wizard and so destroyed before them. The page is a child
    // of the window, which would otherwise delete it a second time.
    auto owned = std::make_unique<CPhasePage>(*window.app);
    CPhasePage& page = *owned;
    page.setWizard(&wizard);
    // Makes the controls without the host's show calls, so the texts can be tested without a write
    // being started.
    ASSERT_TRUE(page.CreatePage(window.window));
    using P = CPhasePage::SPhase;
    struct SCase {
        const char* name;
        P phase;
        const char* text;
        bool menu;
    };
    // The two cases with a pending verification differ in the aborted flag alone: with it the page
    // reports the abort, without it the failed verification. With no flag but ended, the recording
    // itself counts as failed.
    const std::vector<SCase> cases{
        {"preparing", P{.preparing = true}, "Preparing...", false},
        {"erasing", P{.erasing = true}, "Erasing", false},
        {"verifying", P{.verifying = true}, "Verifying", false},
        {"written and verified", P{.ended = true, .succeeded = true, .verified = true},
         "Audio files recorded and verified successfully!", true},
        {"written", P{.ended = true, .succeeded = true}, "Audio files recorded successfully!",
         true},
        {"aborted after a failed verification",
         P{.ended = true, .aborted = true, .verificationPending = true, .writeSucceeded = true},
         "Recording aborted successfully.", true},
        {"verification failed",
         P{.ended = true, .verificationPending = true, .writeSucceeded = true},
         "Verification of audio files failed.", true},
        {"failed", P{.ended = true}, "Audio files not recorded successfully!", true},
    };
    for (const SCase& item : cases) {
        // Set to the opposite of what is expected, so the check passes only if the page sets the
        // menu itself in this phase.
        wizard.menuEnabled = !item.menu;
        page.set(item.phase);
        // Just the beginning is compared, as the label may go on after it.
        EXPECT_TRUE(page.GetStatusLine()->GetLabel().StartsWith(item.text))
            << item.name << ": " << page.GetStatusLine()->GetLabel();
        EXPECT_EQ(wizard.menuEnabled, item.menu) << item.name;
        EXPECT_EQ(page.GetPageTitle(), "Writing Files and Folders") << item.name;
    }
    // Writing is asked first: a run that writes and verifies shows the writing text.
    page.set(P{.writing = true, .verifying = true});
    EXPECT_FALSE(page.GetStatusLine()->GetLabel().StartsWith("Verifying"));
    page.set(P{});
}

TEST(CopyToOpticalDriveStatusPageGui, Screenshot) {
    insertpagestest::CInsertWindow window;
    CTestWizard wizard;
    // Shown where the main window shows its pages, without starting a write.
    auto place = std::make_unique<CPanelPage>();
    // This page is there to be laid out by the main window; its rectangle then gives the tested
    // page its place.
    window.window->ShowPage(window.window->AddPage(place.get()), true);
    auto owned = std::make_unique<CPhasePage>(*window.app);
    CPhasePage& page = *owned;
    page.setWizard(&wizard);
    ASSERT_TRUE(page.CreatePage(window.window));
    page.SetSize(place->GetRect());
    // The qualified calls run wxWindow's own Hide and Show, whatever the page classes may do under
    // these names.
    place->wxWindow::Hide();
    page.wxWindow::Show();
    page.set(CPhasePage::SPhase{.ended = true, .succeeded = true});
    page.RecalcLayout();
    window.window->Raise();
    yieldToEvents();
    vanto::gui::win32::testing::saveScreenshot(
        vanto::gui::win32::testing::captureWindow(*window.window), "carwizard-copy-disc-page");
    // The window must let go of the placeholder before its unique_ptr deletes it at the end of the
    // test.
    window.window->ClearPages();
    yieldToEvents();
}

}  // namespace
}  // namespace carwizardtest
