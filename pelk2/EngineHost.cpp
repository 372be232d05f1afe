#include "pelk2/EngineHost.h"

#include <algorithm>

#include "vorx/engine/DataNode.h"

namespace pelk2 {
namespace {

// Engine progress kinds of a write: the blocks, the reset before the close, the close.
constexpr int32_t kEngineProgressWrite = 1;
constexpr int32_t kEngineProgressClose = 3;
// The writer's share of its job that is block writing; the close takes the rest.
constexpr int32_t kWritingShare = 90;

thread_local CWriteRun* t_run = nullptr;

// The instance's feedback: hands the engine's reports to the write running on the thread that
// reports (the engine reports on the thread that called it); reports outside a write are
// dropped and questions answered no.
class CRunFeedback final
    : public vorx::CThreadSafeInterface_Impl<vorx::IFeedback, vorx::kIdFeedback> {
public:
    explicit CRunFeedback(vorx::IManager* manager) : m_manager(manager) {}
    bool OnMessage(int32_t, int32_t, int32_t, int32_t messageId,
                   vorx::IProperties* values) override {
        CWriteRun* run = CRunScope::current();
        if (run && messageId <= 0) {
            run->engineMessage(messageId, messageText(messageId, values));
        }
        return true;
    }
    bool OnProgress(int32_t, int32_t kind, int32_t percent) override {
        if (CWriteRun* run = CRunScope::current()) {
            run->engineProgress(kind, percent);
        }
        return true;
    }
    bool OnBufferLevel(int32_t, int32_t, int32_t) override { return true; }
    bool AskDecision(int32_t, int32_t) override {
        CWriteRun* run = CRunScope::current();
        return run && run->stopAsked();
    }
    bool OnSpeed(int32_t, int32_t, double) override { return true; }

private:
    // The message's text, followed by the detail its "MESSAGE" value carries (the item that
    // failed).
    std::u16string messageText(int32_t messageId, vorx::IProperties* values) {
        const auto text =
            vorx::Ref<vorx::IString>::adopt(m_manager->GetMessageText(messageId, values));
        std::u16string out = text ? vorx::engine::wideOf(text.get()) : u"";
        vorx::IInterface* detail = nullptr;
        if (values && values->GetInterface("MESSAGE", &detail) && detail) {
            // The value is the engine text the message was reported with.
            const auto held = vorx::Ref<vorx::IString>::adopt(static_cast<vorx::IString*>(detail));
            const std::u16string more = vorx::engine::wideOf(held.get());
            if (!more.empty() && out.find(more) == std::u16string::npos) {
                out = out.empty() ? more : out + u": " + more;
            }
        }
        return out;
    }

    // The manager that owns this feedback outlives every call it makes.
    vorx::IManager* const m_manager;
};

}  // namespace

bool CWriteRun::report(int phase, double progress) {
    if (m_stop.load()) {
        return false;
    }
    if (m_callback && m_callback(m_userValue, 0, phase, progress) == 0) {
        m_stop.store(true);
        return false;
    }
    return true;
}

bool CWriteRun::begin(Stage stage) {
    m_stage = stage;
    switch (stage) {
        case Stage::preparing:
            return report(PELK_PHASE_PREPARING, 0.0);
        case Stage::writing:
            return report(PELK_PHASE_WRITING, 0.0);
        case Stage::erasing:
            return report(PELK_PHASE_ERASING, 0.0);
    }
    return true;
}

void CWriteRun::engineProgress(int32_t kind, int32_t percent) {
    const double progress = std::clamp(percent / 100.0, 0.0, 1.0);
    switch (m_stage) {
        case Stage::preparing:
            report(PELK_PHASE_PREPARING, progress);
            break;
        case Stage::erasing:
            report(PELK_PHASE_ERASING, progress);
            break;
        case Stage::writing:
            if (kind == kEngineProgressClose) {
                report(PELK_PHASE_CLOSING, progress);
            } else if (kind == kEngineProgressWrite) {
                // The writer reports its job as one run: the blocks up to 90 %, the close after.
                if (percent <= kWritingShare) {
                    report(PELK_PHASE_WRITING, percent / double(kWritingShare));
                } else {
                    report(PELK_PHASE_CLOSING,
                           (percent - kWritingShare) / double(100 - kWritingShare));
                }
            }
            break;
    }
}

void CWriteRun::engineMessage(int32_t messageId, std::u16string text) {
    if (m_firstError == 1) {
        m_firstError = messageId;
        m_firstErrorText = std::move(text);
    }
}

CRunScope::CRunScope(CWriteRun& run) : m_previous(std::exchange(t_run, &run)) {}

CRunScope::~CRunScope() {
    t_run = m_previous;
}

CWriteRun* CRunScope::current() {
    return t_run;
}

std::shared_ptr<CEngineHost> CEngineHost::create() {
    return std::shared_ptr<CEngineHost>(new CEngineHost());
}

CEngineHost::CEngineHost()
    : m_manager(
          vorx::Ref<vorx::engine::CEngineManager>::adopt(vorx::engine::CEngineManager::create())) {
    if (!m_manager) {
        throw std::bad_alloc();
    }
    m_feedback = vorx::Ref<vorx::IFeedback>::adopt(new CRunFeedback(m_manager.get()));
    // Debug messages of level 2 stay out: the feedback keeps errors only.
    m_manager->SetFeedback(m_feedback.get(), vorx::FeedbackParameters{0, true});
}

CEngineHost::~CEngineHost() {
    m_manager->SetFeedback(nullptr, vorx::FeedbackParameters{});
    m_manager->Shutdown();
}

}  // namespace pelk2
