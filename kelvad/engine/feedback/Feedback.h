#pragma once
// The one feedback sink of the disc-writing engine.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "kelvad/engine/feedback/FeedbackHost.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/support/SessionReport.h"
#include "vorx/Feedback.h"

// Turns the engine's reports into window messages posted to the page windows registered as
// its targets (a window and a message id each): status texts, the engine's descriptions,
// progress, buffer level, speeds, disc events and values. It keeps the first error of an
// operation with its text, values and run-report entry, records every engine message in the
// run report, collects the problem guide's numbers of the errors, answers the engine's
// questions from five answers that pages set, and runs the GUI thread's waiting events when
// the engine calls it on that thread.
//
// Reference counted (interlocked); made with one reference for its creator. The host must
// outlive the sink. The engine operations may be called on any thread; the setters and
// getters of the pages on the GUI thread, the answers and the pump settings on any. One lock
// guards the posting of a message's texts, the first error and the periodic speed report
// (taken before the run report's own lock); the texts are asked of the host before it is
// taken, since the host's placeholders may wait for a drive that an engine thread holds while
// it reports. The targets have a lock of their own, held while a message is posted, so that a
// page that registers (none, 0) receives nothing afterwards; the answers, flags, throttle
// times and speeds are atomic. Posting never waits for the GUI. Raises nothing.
//
// The taskbar button and the external progress window do not mirror the progress here: the
// progress state is kept, but nothing shows it.
class CFeedback_Impl : public vorx::IFeedback {
public:
    // Milliseconds of a tick count that may wrap (intervals are unsigned differences).
    using Clock = std::function<uint32_t()>;
    // Runs the calling thread's waiting window events.
    using Pump = std::function<void()>;

    // Limits of the reports.
    static constexpr uint32_t kProgressIntervalMs = 333;
    static constexpr uint32_t kBufferIntervalMs = 333;
    static constexpr uint32_t kSpeedReportIntervalMs = 20000;
    static constexpr int32_t kProgressNearlyDone = 99;

    // clock and pump default to the steady clock and pumpWindowMessages.
    explicit CFeedback_Impl(IFeedbackHost& host, Clock clock = {}, Pump pump = {});

    CFeedback_Impl(const CFeedback_Impl&) = delete;
    CFeedback_Impl& operator=(const CFeedback_Impl&) = delete;

    int32_t AddRef() override;
    // 0 when the sink was destroyed, else 1.
    int32_t Release() override;
    // Ids 0 and 2.
    bool QueryInterface(int32_t id, void** out) override;
    bool OnMessage(int32_t context, int32_t errorIdWord, int32_t reserved, int32_t messageId,
                   vorx::IProperties* values) override;
    bool OnProgress(int32_t context, int32_t kind, int32_t percent) override;
    bool OnBufferLevel(int32_t context, int32_t kind, int32_t level) override;
    bool AskDecision(int32_t context, int32_t kind) override;
    bool OnSpeed(int32_t context, int32_t kind, double value) override;

    // Pages pass (their thread, 300) when they start and ({}, 300) when they leave; no thread:
    // never pump.
    void SetMessagePump(std::thread::id thread, uint32_t intervalMs);
    void Resume();
    // From now on engine messages are neither posted nor recorded until Resume.
    void Suspend();

    void SetStatusTarget(wxWindow* window, uint32_t message);
    void SetResetTarget(wxWindow* window, uint32_t message);
    void SetProgressTarget(wxWindow* window, uint32_t message);
    void SetPhaseProgressTarget(wxWindow* window, uint32_t message);
    void SetBufferLevelTarget(wxWindow* window, uint32_t message);
    void SetMessageDetailTarget(wxWindow* window, uint32_t message);
    void SetSpeedTarget(wxWindow* window, uint32_t message);
    void SetDiscEventTarget(wxWindow* window, uint32_t message);
    void SetValueTarget(wxWindow* window, uint32_t message);
    // Posts (0, value) to the value target when it has a window.
    void PostValue(double value);

    void SetAnswerA(bool answer);
    void SetAnswerB(bool answer);
    void SetAnswerC(bool answer);
    void SetAnswerD(bool answer);
    void SetAnswerE(bool answer);

    // The first error of the operation: its run-report entry (empty when none), message id
    // (0: none), text, values (with a reference, none when none) and error word (-1: none).
    CReportErrorHandle GetSessionReport();
    int32_t HasError();
    std::u16string GetLastErrorText();
    vorx::Ref<vorx::IProperties> GetLastErrorMessage();
    int32_t GetLastErrorId();
    // The problem guide's numbers of the errors since the last ResetErrors.
    std::set<int32_t> GetReportEntries();
    // Forgets the first error and the problem numbers; the flags stay.
    void ResetErrors();
    void ClearDiscChangedFlag();
    // Set by engine message -64.
    bool IsDiscChanged() const;
    void ClearFlagB();
    bool GetFlagB() const;
    double GetAverageWriteSpeed() const;
    double GetAverageReadSpeed() const;

    // The last progress as a fraction (0-1) and its state (1 normal, 2 a phase of the work),
    // kept for a progress display outside the program; ResetProgressWindow starts it at 0.
    double GetProgressFraction() const;
    int32_t GetProgressState() const;
    void ResetProgressWindow();

private:
    ~CFeedback_Impl();

    struct STargets {
        SWindowTarget status;
        SWindowTarget messageDetail;
        SWindowTarget progress;
        SWindowTarget bufferLevel;
        SWindowTarget speed;
        SWindowTarget reset;
        SWindowTarget discEvent;
        SWindowTarget phaseProgress;
        SWindowTarget value;
    };

    void setTarget(SWindowTarget STargets::*which, wxWindow* window, uint32_t message);
    // Posts to the target when it has a window; answers whether it did (the object is released
    // otherwise).
    bool post(SWindowTarget STargets::*which, int32_t wParam, int64_t lParam,
              vorx::Ref<vorx::IInterface> object = {}, std::optional<double> value = std::nullopt);
    void pumpIfDue();
    void setProgress(double fraction, int32_t state);
    // What OnMessage makes of a classified message before it takes the lock: the texts for
    // the targets, the error text and whether and under which problem number the message
    // counts as an error.
    struct SClassifiedTexts {
        vorx::Ref<vorx::IString> text;
        vorx::Ref<vorx::IString> description;
        vorx::Ref<vorx::IString> fileName;
        vorx::Ref<vorx::IString> systemText;
        std::u16string errorText;
        bool registered = false;
        int32_t problemNumber = -1;
    };
    SClassifiedTexts classifiedTexts(vorx::IManager& manager, int32_t errorIdWord, int32_t id,
                                     vorx::IProperties* values);
    // Steps of OnMessage under the lock.
    void handleUnclassified(int32_t id, vorx::Ref<vorx::IString> description);
    void handleClassified(SClassifiedTexts& texts, int32_t errorIdWord, int32_t id,
                          vorx::IProperties* values, const CReportErrorHandle& entry);
    void reportSpeeds(uint32_t now);

    IFeedbackHost& m_host;
    Clock m_clock;
    Pump m_pump;
    std::atomic<int32_t> m_references{1};

    std::recursive_mutex m_lock;
    bool m_forwarding = true;
    int32_t m_firstErrorId = 0;
    std::u16string m_firstErrorText;
    vorx::Ref<vorx::IProperties> m_firstErrorValues;
    int32_t m_firstErrorWord = -1;
    CReportErrorHandle m_firstErrorEntry;
    std::set<int32_t> m_problemNumbers;
    std::atomic<uint32_t> m_lastSpeedReport;

    std::mutex m_targetsLock;
    STargets m_targets;

    std::atomic<std::thread::id> m_pumpThread{};
    std::atomic<uint32_t> m_pumpInterval{0};
    std::atomic<uint32_t> m_lastPump;
    std::atomic<bool> m_discChanged{false};
    std::atomic<bool> m_flagB{false};
    std::atomic<bool> m_reached99{false};
    std::atomic<bool> m_answerA{false};
    std::atomic<bool> m_answerB{false};
    std::atomic<bool> m_answerC{false};
    std::atomic<bool> m_answerD{false};
    std::atomic<bool> m_answerE{false};
    std::atomic<uint32_t> m_lastProgressPost;
    std::atomic<uint32_t> m_lastBufferPost;
    std::atomic<double> m_writeSpeed{0.0};
    std::atomic<double> m_readSpeed{0.0};
    std::atomic<double> m_progressFraction{0.0};
    std::atomic<int32_t> m_progressState{1};
};
