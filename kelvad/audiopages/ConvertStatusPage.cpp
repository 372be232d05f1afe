/*
 * Ties the shared controls of a conversion page to the feedback sink for as long as the page is
 * shown. Activation runs the base page first, then registers the page for progress messages and
 * fills in the default texts; leaving withdraws the registration. The remaining methods are small
 * helpers for derived pages, and they tolerate a missing animation or progress frame.
 */
#include "kelvad/audiopages/ConvertStatusPage.h"

#include <wx/statbox.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/status/PageTexts.h"

CConvertStatusPage::CConvertStatusPage(CKelvadApp& app)
    : CSimpleStatusPage(app),
      m_converting(createAnimationFrames(vanto::String(u"convert_audio_convert_*"), true)),
      m_failed(createAnimationFrames(vanto::String(u"convert_audio_failed_*"), false)) {}

CConvertStatusPage::~CConvertStatusPage() = default;

bool CConvertStatusPage::OnActivatePage(bool forward) {
    if (!CSimpleStatusPage::OnActivatePage(forward)) {
        return false;
    }
    // Registered after the base has accepted the activation, so a refused one leaves no target
    // behind. Without a sink the page still opens.
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->SetProgressTarget(this, kMsgProgress);
    }
    ShowEmptyProgress();
    ShowMinimizeByFeature();
    SetProgressLabel(pagetexts::localized(u"CConvertStatusPage.ProgressDesc", u"Progress:"));
    SetDescription(
        pagetexts::expanded(App(), u"CConvertStatusPage.Desc", u"Converting input files..."));
    // Excluded before the page is skinned, so that the skin pass can already leave the animation
    // out.
    App().ExcludeWindowFromSkin(GetAnimation());
    App().SkinWxWindow(this);
    RecalcLayout();
    return true;
}

bool CConvertStatusPage::OnLeavePage(bool forward) {
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        // The target goes before the base leaves the page, so no further progress is directed at
        // it.
        sink->SetProgressTarget(nullptr, 0);
    }
    return CSimpleStatusPage::OnLeavePage(forward);
}

void CConvertStatusPage::StopAnimation() {
    if (CAnimation* const animation = GetAnimation()) {
        animation->Stop();
    }
}

wxString CConvertStatusPage::GetProgressLabel() const {
    return GetProgressFrame() != nullptr ? GetProgressFrame()->GetLabel() : wxString();
}

void CConvertStatusPage::SetDescription(const wxString& text) {
    SetStatusText(text);
}

void CConvertStatusPage::SetProgressLabel(const wxString& text) {
    if (GetProgressFrame() != nullptr) {
        GetProgressFrame()->SetLabel(text);
    }
}

void CConvertStatusPage::ShowProgress(bool show) {
    // The frame stands for both controls: the bar is used without a test of its own, so it must
    // exist whenever the frame does.
    if (GetProgressFrame() != nullptr) {
        GetProgressFrame()->Show(show);
        GetProgressBar()->Show(show);
    }
}
