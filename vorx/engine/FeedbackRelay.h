#pragma once
// The engine manager's message sink: it hands every engine message, progress step, buffer
// level, speed and question on to the host's feedback object.

#include <cstdint>
#include <mutex>

#include "vorx/Feedback.h"
#include "vorx/Manager.h"

namespace vorx::engine {

// Forwards to the host feedback set with setHost, on the calling thread: Report becomes
// OnMessage (the kind as context, the id again as error word for errors, -1 otherwise),
// Progress OnProgress, BufferLevel OnBufferLevel, Speed OnSpeed, AskDecision and IsCancelled
// (kind 0: is the running write to stop?) AskDecision. Messages of debug level 2 stay out
// while the parameters say so. Without a host nothing is forwarded and every question is
// answered false. The host is taken under a lock and called outside it, so a host may call
// back into the engine. Interlocked count; any thread. QueryInterface answers 19 and
// kIdReportSink (and negative ids with the object itself).
class CFeedbackRelay final : public IMessageSink, public IReportSink {
public:
    // Debug messages of this level are left out when FeedbackParameters::filterDebugLevel2.
    static constexpr int32_t kDebugLevel2 = 2;

    // One reference for the caller.
    static CFeedbackRelay* create();

    int32_t AddRef() override;
    int32_t Release() override;
    bool QueryInterface(int32_t id, void** out) override;

    bool IsFiltered(int32_t messageId) override;
    void Report(int32_t kind, int32_t level, int32_t messageId, IProperties* values) override;
    void Progress(int32_t kind, int32_t percent) override;
    bool IsCancelled(int32_t kind) override;
    IProperties* CreateProperties() override;

    void BufferLevel(int32_t kind, int32_t level) override;
    void Speed(int32_t kind, double kbs) override;
    bool AskDecision(int32_t kind) override;

    // The host object (asked for IFeedback, id 2) and its parameters; none drops the host.
    void setHost(IInterface* host, const FeedbackParameters& parameters);

private:
    CFeedbackRelay() = default;
    ~CFeedbackRelay() = default;
    Ref<IFeedback> host(FeedbackParameters* parameters = nullptr);

    std::atomic<int32_t> m_count{1};
    std::mutex m_lock;
    Ref<IFeedback> m_host;
    FeedbackParameters m_parameters;
};

}  // namespace vorx::engine
