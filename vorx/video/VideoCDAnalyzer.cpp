/*
 * Judges whether a source file fits a video-CD standard and keeps the result for later queries.
 * Analyze turns the locator text into a path, has probeVideoFile measure the file while the host's
 * feedback is polled for a stop, and hands the facts to judgeVideoCD. Problems, verdict and file
 * info are then replaced together under one lock, which the getters take too. A run that fails
 * returns before that point, so the results of the last successful run, or the initial zeros and
 * null, stay in place.
 */
#include "vorx/video/VideoCDAnalyzer.h"

#include <mutex>
#include <utility>

#include "vorx/EntryPoints.h"
#include "vorx/Feedback.h"
#include "vorx/Text.h"
#include "vorx/video/VideoCDRules.h"
#include "vorx/video/VideoProbe.h"

namespace vorx::video {
namespace {

// The stop question the analyzer asks while it reads a file.
constexpr int32_t kAnalysisStopQuestion = 6;

class CVideoFileInfo final : public CThreadSafeInterface_Impl<IVideoFileInfo, kIdVideoFileInfo> {
public:
    explicit CVideoFileInfo(const SVideoFacts& facts) : m_facts(facts) {}
    int64_t GetFileSize() override { return m_facts.fileSize; }
    double GetDuration() override { return m_facts.duration; }
    int32_t GetWidth() override { return m_facts.width; }
    int32_t GetHeight() override { return m_facts.height; }
    float GetFrameRate() override { return float(m_facts.frameRate); }
    float GetAspectRatio() override { return float(m_facts.aspectRatio); }
    // Bit/s become whole kbit/s by integer division, so the rest is cut off: 1150500 gives 1150.
    int32_t GetVideoBitRate() override { return int32_t(m_facts.videoBitRate / 1000); }
    int32_t GetAudioBitRate() override { return int32_t(m_facts.audioBitRate / 1000); }
    float GetAudioSampleRate() override { return float(m_facts.audioSampleRate); }

private:
    // A copy that never changes after construction, so the getters need no lock.
    const SVideoFacts m_facts;
};

class CVideoCDOptions final : public CThreadSafeInterface_Impl<IVideoCDOptions, kIdVideoCDOptions> {
public:
    explicit CVideoCDOptions(int32_t standard) : m_standard(standard) {}
    int32_t GetStandard() override { return m_standard.load(); }
    void SetStandard(int32_t standard) override { m_standard.store(standard); }

private:
    // Atomic because SetStandard may run on one thread while an analysis reads the standard on
    // another.
    std::atomic<int32_t> m_standard;
};

Ref<IFeedback> hostFeedback() {
    Ref<IManager> manager = videoAreaManager();
    if (!manager) {
        manager = Ref<IManager>::share(VORX_GetMan());
    }
    if (!manager) {
        return {};
    }
    const Ref<IInterface> feedback = Ref<IInterface>::adopt(manager->GetFeedback(nullptr));
    return query<IFeedback>(feedback.get(), kIdFeedback);
}

// One analysis at a time per analyzer; the results are read after the run.
class CVideoCDSourceAnalyzer final
    : public CThreadSafeInterface_Impl<IVideoCDSourceAnalyzer, kIdVideoCDSourceAnalyzer> {
public:
    explicit CVideoCDSourceAnalyzer(LocalPathResolver resolve) : m_resolve(std::move(resolve)) {}

    // Options that are missing or of another kind do not fail the run: the standard becomes -1,
    // which judgeVideoCD answers with "not checked", and the file info is still stored.
    bool Analyze(IInterface* source, IInterface* options, int32_t) override {
        const Ref<IString> text = query<IString>(source, kIdString);
        const Ref<IVideoCDOptions> standard = query<IVideoCDOptions>(options, kIdVideoCDOptions);
        if (!text || !text->GetText()) {
            return false;
        }
        const std::optional<std::string> path = m_resolve(text->GetText());
        if (!path) {
            return false;
        }
        const Ref<IFeedback> feedback = hostFeedback();
        // Without a feedback object the answer is no, so the run goes to its end. The lambda
        // refers to the local feedback and must not outlive this call.
        const auto stop = [&feedback] {
            return feedback && feedback->AskDecision(0, kAnalysisStopQuestion);
        };
        const std::optional<SVideoFacts> facts = probeVideoFile(*path, stop);
        if (!facts) {
            return false;
        }
        const SVideoCDJudgement judgement =
            judgeVideoCD(*facts, standard ? standard->GetStandard() : -1);
        // Taken only after the slow reading and judging, so the getters are not held up while a
        // file is probed.
        const std::lock_guard lock(m_lock);
        m_problems = judgement.problems;
        m_verdict = judgement.verdict;
        m_info = Ref<IVideoFileInfo>::adopt(new CVideoFileInfo(*facts));
        return true;
    }
    int32_t GetProblems() override {
        const std::lock_guard lock(m_lock);
        return m_problems;
    }
    int32_t GetVerdict() override {
        const std::lock_guard lock(m_lock);
        return m_verdict;
    }
    IVideoFileInfo* GetFileInfo() override {
        const std::lock_guard lock(m_lock);
        // The copy holds a reference of its own, which detach passes to the caller; m_info keeps
        // its one. The result is null until a run has succeeded.
        return Ref<IVideoFileInfo>(m_info).detach();
    }

private:
    const LocalPathResolver m_resolve;
    std::mutex m_lock;
    int32_t m_problems = 0;
    int32_t m_verdict = 0;
    Ref<IVideoFileInfo> m_info;
};

}  // namespace

IVideoCDSourceAnalyzer* createVideoCDSourceAnalyzer(LocalPathResolver resolve) {
    return new CVideoCDSourceAnalyzer(std::move(resolve));
}

IVideoCDOptions* createVideoCDOptions(VideoCDStandard standard) {
    return new CVideoCDOptions(int32_t(standard));
}

}  // namespace vorx::video
