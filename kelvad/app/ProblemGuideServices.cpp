// The problem guide as the application shows it: the page of a topic and the page of the
// last write's errors, in the guide's one window.
#include <wx/dialog.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/Feedback.h"

bool CKelvadApp::ShowProblemGuideTopic(std::int32_t topic) {
    if (!IsShowProblemGuideEnabled()) {
        return false;
    }
    m_problemGuide.Get();
    ShowProblemGuideWindow();
    // Topics outside 0..15 show the contents.
    const std::u16string address = CProblemGuide::GetProblemAddress(topic);
    if (m_problemGuideWindow) {
        m_problemGuideWindow->LoadAddress(address);
        m_problemGuideWindow->ShowAndRepaint();
    }
    return true;
}

void CKelvadApp::ShowProblemGuide() {
    const CProblemGuide& guide = m_problemGuide.Get();
    std::set<std::int32_t> problems;
    if (m_engineManager) {
        const auto sink = vorx::Ref<vorx::IInterface>::adopt(m_engineManager->GetFeedback(nullptr));
        if (auto* const feedback = dynamic_cast<CFeedback_Impl*>(sink.get())) {
            problems = feedback->GetReportEntries();
        }
    }
    const std::u16string address = CProblemGuide::GetProblemsAddress(problems);
    m_problemPageText =
        m_problemGuideRenderer ? m_problemGuideRenderer(guide, address) : std::u16string();
    if (IsShowProblemGuideEnabled()) {
        ShowProblemGuideWindow();
        if (m_problemGuideWindow) {
            m_problemGuideWindow->LoadAddress(address);
            m_problemGuideWindow->ShowAndRepaint();
        }
    }
}
