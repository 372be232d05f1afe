// The texts a write job's status pages ask of the application: the problem guide's number and
// short text of an engine error, and the description of the disc being written.
#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/AppFeedbackHost.h"
#include "kelvad/engine/feedback/EngineMessageTexts.h"
#include "kelvad/engine/feedback/Feedback.h"

std::int32_t CKelvadApp::GetProblemNumber(std::int32_t /*errorWord*/, std::int32_t messageId,
                                          vorx::IProperties* values) {
    m_problemGuide.Get();
    return CProblemGuide::MatchEngineError(messageId, values);
}

vanto::String CKelvadApp::GetProblemGuideHint() {
    const vorx::Ref<CFeedback_Impl> feedback = GetFeedback();
    if (!feedback) {
        return vanto::String(u"");
    }
    const std::int32_t error = feedback->HasError();
    if (error == 0) {
        return vanto::String(u"");
    }
    const vorx::Ref<vorx::IProperties> values = feedback->GetLastErrorMessage();
    const std::int32_t problem = GetProblemNumber(0, error, values.get());
    if (problem < 0) {
        return vanto::String(u"");
    }
    const std::u16string heading = m_problemGuide.Get().GetProblem(problem).heading;
    return vanto::String(heading.c_str(), static_cast<std::int32_t>(heading.size()));
}

vanto::String CKelvadApp::GetCurrentDiscDescription() {
    return GetDiscNumberStatus(m_project.discCurrent + 1);
}

vanto::String CKelvadApp::TranslateEngineMessage(std::int32_t messageId,
                                                 vorx::IProperties* values) {
    // The host keeps no state: the texts come from the engine and the application as they
    // stand.
    CAppFeedbackHost host;
    const vorx::Ref<vorx::IString> text = translateEngineMessage(host, messageId, values);
    if (!text || !text->GetWideText()) {
        return vanto::String(u"");
    }
    return vanto::String(text->GetWideText());
}
