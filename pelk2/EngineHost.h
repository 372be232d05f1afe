#pragma once
// What every object of one engine instance shares: the engine manager with its drives, and the
// feedback that carries the manager's progress, questions and messages to the write or erase
// running on the calling thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "pelk2/pelk2.h"
#include "vorx/Feedback.h"
#include "vorx/engine/EngineManager.h"

namespace pelk2 {

// One running PELK_ProjectWrite: the caller's progress callback, the stage the write is in and
// what the engine reported. Lives on the stack of the writing thread; the engine's feedback
// reaches it through CRunScope on that thread.
class CWriteRun {
public:
    enum class Stage { preparing, writing, erasing };

    CWriteRun(PELK_ProgressCallback callback, void* userValue)
        : m_callback(callback), m_userValue(userValue) {}

    void setStage(Stage stage) { m_stage = stage; }
    // Tells the caller of phase and progress (0 to 1); a callback answering 0 asks to stop.
    // Answers false once a stop was asked.
    bool report(int phase, double progress);
    // The start of a stage: its phase at progress 0.
    bool begin(Stage stage);
    // The engine's progress of kind (its own kinds: 1 write, 3 close, 7 reset, ...) in percent.
    void engineProgress(int32_t kind, int32_t percent);
    // An engine message; the first error (id 0 or below) and its text are kept.
    void engineMessage(int32_t messageId, std::u16string text);
    bool stopAsked() const { return m_stop.load(); }
    int32_t firstError() const { return m_firstError; }
    const std::u16string& firstErrorText() const { return m_firstErrorText; }

private:
    PELK_ProgressCallback const m_callback;
    void* const m_userValue;
    Stage m_stage = Stage::preparing;
    std::atomic<bool> m_stop{false};
    int32_t m_firstError = 1;  // 1: none yet
    std::u16string m_firstErrorText;
};

// Makes run the calling thread's running write while it lives.
class CRunScope {
public:
    explicit CRunScope(CWriteRun& run);
    ~CRunScope();
    CRunScope(const CRunScope&) = delete;
    CRunScope& operator=(const CRunScope&) = delete;
    // The calling thread's running write, null outside one.
    static CWriteRun* current();

private:
    CWriteRun* m_previous;
};

// The engine manager of one instance and the feedback it reports to. Shared by the instance
// and every object made from it (drives, discs, projects), so that it lives until the last of
// them is released; the manager is shut down then. Any thread.
class CEngineHost {
public:
    // Throws std::bad_alloc.
    static std::shared_ptr<CEngineHost> create();
    ~CEngineHost();
    CEngineHost(const CEngineHost&) = delete;
    CEngineHost& operator=(const CEngineHost&) = delete;

    vorx::engine::CEngineManager* manager() const { return m_manager.get(); }

private:
    CEngineHost();
    vorx::Ref<vorx::engine::CEngineManager> m_manager;
    vorx::Ref<vorx::IFeedback> m_feedback;
};

}  // namespace pelk2
