#pragma once
// The engine manager's message sink: it hands every engine message, progress step, buffer
// level, speed and question on to the host's feedback object.

#include <cstdint>
#include <mutex>

#include "vorx/Feedback.h"
#include "vorx/Manager.h"
#include "vorx/engine/SharedCount.h"

namespace vorx::engine {

// Forwards to the host feedback set with setHost, on the calling thread: Report becomes
// OnMessage (the kind as context, the id again as error word for errors, -1 otherwise),
// Progress OnProgress, BufferLevel OnBufferLevel, Speed OnSpeed, AskDecision and IsCancelled
// (kind 0: is the running write to stop?) AskDecision. Messages of debug level 2 stay out
// while the parameters say so. Without a host nothing is forwarded and every question is
// answered false. The host is taken under a lock and called outside it, so a host may call
// back into the engine. Interlocked count; any thread. QueryInterface answers 19 and
// kIdReportSink (and negative ids with the object itself).
class CFeedbackRelay final : public IMessageSink, public IReportSink, private CSharedCount {
public:
    // Debug messages of this level are left out when FeedbackParameters::filterDebugLevel2.
    static constexpr int32_t kDebugLevel2 = 2;

    // One reference for the caller.
    static CFeedbackRelay* create();

    int32_t AddRef() override { return addRef(); }
    int32_t Release() override { return release(); }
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
    ~CFeedbackRelay() override = default;
    Ref<IFeedback> host(FeedbackParameters* parameters = nullptr);

    std::mutex m_lock;
    Ref<IFeedback> m_host;
    FeedbackParameters m_parameters;
};

// The progress of a write job (0-90 the blocks, 90-100 the close) as the engine's kinds:
// kProgressWrite 0-100 while blocks are written, then kProgressClose 0-100 while the session
// is closed. A reset (kProgressReset, 0) comes first when the close begins.
class CWriteProgress {
public:
    explicit CWriteProgress(IMessageSink* sink) : m_sink(sink) {}
    // Reports one step of the job runner (percent 0-100); none without a sink.
    void report(int32_t runnerPercent);

private:
    // The job runner's share of the block writing.
    static constexpr int32_t kWritingShare = 90;
    IMessageSink* const m_sink;
    bool m_closing = false;
};

}  // namespace vorx::engine
