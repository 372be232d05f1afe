#include "kelvad/status/EraseStatusDlg.h"

#include <wx/button.h>
#include <wx/statbox.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/PageTexts.h"
#include "kelvad/taskmenu/MenuDescriptor.h"

namespace {

using pagetexts::localized;

// The main window's page message: wParam 2 goes back to the previous page.
constexpr std::int32_t kPageMessageBack = 2;

}  // namespace

CEraseStatusDlg::CEraseStatusDlg(CKelvadApp& app, EraseStep erase,
                                 std::function<std::uint32_t()> clock)
    : CSimpleStatusPage(app, std::move(clock)), m_erase(std::move(erase)) {
    if (!m_erase) {
        m_erase = [&app] { return app.EraseDisc(); };
    }
    LoadAnimations();
}

CEraseStatusDlg::~CEraseStatusDlg() {
    WaitForWorker();
}

void CEraseStatusDlg::LoadAnimations() {
    m_erasing = createAnimationFrames(vanto::String(u"erase_disc_*"), true);
    m_doneFrames = createAnimationFrames(vanto::String(u"disc_done_*"), false);
    m_failedFrames = createAnimationFrames(vanto::String(u"disc_failed_*"), false);
    m_busy = createAnimationFrames(vanto::String(u"disc_busy_*"), true);
}

void CEraseStatusDlg::OnInitDialog() {
    CSimpleStatusPage::OnInitDialog();
    StartNextStepMenu();
    AddNextStep(erasestatuscmd::kEraseAnother,
                pagetexts::expanded(App(), u"CWriteStatusDlg.EraseAnotherCDRW",
                                    u"Erase another %IMPORTANTDTCS%"),
                u"eraseanothercd");
    // The erase page's menu lays its entries out without spacing.
    GetNextStepMenu().SetItemSpacing(0);
    PlaceNextStepMenu();
    RecalcLayout();
    App().SkinWxWindow(this);
}

bool CEraseStatusDlg::OnActivatePage(bool forward) {
    if (!CSimpleStatusPage::OnActivatePage(forward)) {
        return false;
    }
    ShowEmptyProgress();
    m_confirming = true;
    SelectAnimation();
    const wxString question = pagetexts::expanded(App(), u"CEraseStatusDlg.AreYouSure",
                                                  u"The contents on the %MEDIUMTYPE% cannot be "
                                                  u"recovered once it is erased.\nDo you "
                                                  u"really want to erase the %MEDIUMTYPE%?");
    // Yes and No with the question icon, No the default.
    constexpr std::uint32_t kQuestionNoDefault = 292;
    if (App().ShowMessageNoCaption(question, kQuestionNoDefault) != CKelvadApp::kIdYes) {
        return false;
    }
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->ResetErrors();
        // A stop or an answer left by an earlier page would end this erase at the
        // engine's first question.
        sink->SetAnswerA(false);
        sink->SetAnswerB(false);
        sink->SetAnswerC(false);
        sink->SetAnswerD(false);
        sink->SetAnswerE(false);
        sink->SetProgressTarget(this, simplestatusmsg::kProgress);
    }
    SetPageTitle(localized(u"CEraseStatusDlg.Title", u"Erasing..."));
    const wxString description = pagetexts::expanded(
        App(), u"CEraseStatusDlg.Desc", u"Erasing %MEDIUMTYPE%... This can take several minutes.");
    m_finished = false;
    ShowMinimizeByFeature();
    GetProgressFrame()->SetLabel(localized(u"CWriteStatusDlg.ctrlProgressDesc", u"Progress:"));
    if (CMainDlg* const host = GetHost()) {
        host->SetHelpTopic("#70710");
        host->ResetPageButtonTexts();
        host->EnableMenu(false);
        host->SetVisibleButtons(wizard::kExit | wizard::kBack);
        host->EnableButton(wizard::kBack, false);
        host->EnableButton(wizard::kExit, false);
    }
    m_confirming = false;
    SelectAnimation();
    StartIdleMarquee();
    SetStatusText(description);
    RecalcLayout();
    StartWorker([this] { return EraseThreadProc(); }, erasestatusmsg::kEraseDone);
    return true;
}

bool CEraseStatusDlg::EraseThreadProc() {
    return m_erase();
}

bool CEraseStatusDlg::OnPageMessage(std::uint32_t message, std::int32_t wParam,
                                    std::int64_t lParam) {
    switch (message) {
        case simplestatusmsg::kProgress:
            OnProgress(lParam);
            return true;
        case erasestatusmsg::kEraseDone:
            OnEraseDone(wParam != 0);
            return true;
        default:
            return false;
    }
}

void CEraseStatusDlg::OnProgress(std::int64_t percent) {
    GetProgressBar()->SetPos(static_cast<int>(percent));
}

void CEraseStatusDlg::OnEraseDone(bool success) {
    WaitForWorker();
    OfferExitAndBack();
    m_succeeded = success;
    m_finished = true;
    ShowNextSteps(true);
    SelectAnimation();
    GetProgressBar()->StopAnimation();
    // The bar ends full whatever the outcome.
    GetProgressBar()->Finish(true);
    SetPageTitle(wxString());
    if (success) {
        SetStatusText(localized(u"CEraseStatusPage.Success", u"Erase completed successfully!"));
    } else {
        ShowFailure();
    }
    RecalcLayout();
}

void CEraseStatusDlg::ShowFailure() {
    wxString text = localized(u"CEraseStatusDlg.Failed", u"Erasing not completed.");
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        // The engine's own words say why.
        const std::u16string reason = sink->GetLastErrorText();
        if (!reason.empty()) {
            text += wxS("\n\n");
            text += wxutil::toWxString(pagetexts::str(reason));
        }
        sink->ResetErrors();
    }
    SetStatusText(text);
    App().ShowMessageNoCaption(text, CKelvadApp::kMbIconError);
    RecalcLayout();
}

void CEraseStatusDlg::SelectAnimation() {
    CAnimation* const animation = GetAnimation();
    if (animation == nullptr) {
        return;
    }
    animation->Stop();
    animation->SetFrames(m_confirming ? m_busy
                         : m_finished ? (m_succeeded ? m_doneFrames : m_failedFrames)
                                      : m_erasing);
    animation->Start();
}

bool CEraseStatusDlg::OnLeavePage(bool forward) {
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->SetProgressTarget(nullptr, 0);
    }
    return true;
}

bool CEraseStatusDlg::GetNextButtonCaption(wxString& caption, int flag) {
    caption = localized(u"EraseStatus.EraseCD", u"Erase %MEDIUMTYPE% >");
    if (flag != 0) {
        if (!App().GetCurrentDrive()) {
            caption.Replace(wxS("%MEDIUMTYPE%"), wxString());
        }
        caption = pagetexts::expanded(App(), caption);
    }
    return true;
}

bool CEraseStatusDlg::OnMainCommand(int command) {
    if (command != erasestatuscmd::kEraseAnother) {
        return false;
    }
    if (CMainDlg* const host = GetHost()) {
        host->PostPageMessage(kPageMessageBack, 0);
    }
    return true;
}

void CEraseStatusDlg::LoadSkinImages() {
    CSimpleStatusPage::LoadSkinImages();
    SelectAnimation();
}
