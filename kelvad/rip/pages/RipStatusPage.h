#pragma once
// The last page of the rip flow: on entry it starts the ripping thread over the application's
// rip settings and shows an animation, the progress and a status line; Exit reads "S&top"
// while the rip runs. The thread's questions (overwrite a file, go on after a write error)
// arrive as window messages and are answered here; Stop answers an open one No. Success offers
// the next steps (main menu, output folder, another CD); a failure shows its text and goes back
// to the options page. GUI thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "kelvad/rip/RipThread.h"
#include "kelvad/status/SimpleStatusPage.h"
#include "vanto/core/Ptr.h"

class CAnimationFrames;

namespace ripstatusmsg {
// Posted by the ripping thread once at its end: wParam 1 success, 0 failure.
inline constexpr std::uint32_t kRipDone = 1237;
// Posted by the ripping thread when it has a question waiting for its answer.
inline constexpr std::uint32_t kRipQuestion = 1238;
}  // namespace ripstatusmsg

namespace ripstatuscmd {
inline constexpr int kOpenFolder = 32802;
inline constexpr int kRipAnother = 32831;
inline constexpr int kStartRequested = 1113;
inline constexpr int kShowOutput = 1114;
}  // namespace ripstatuscmd

class CRipStatusPage : public CSimpleStatusPage, private IRipThreadHost {
public:
    explicit CRipStatusPage(CKelvadApp& app, std::function<std::uint32_t()> clock = {});
    ~CRipStatusPage() override;

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    // Exit while the rip runs: stop it and wait for the thread.
    void OnExitPressed() override;
    bool OnMainCommand(int command) override;
    bool GetNextButtonCaption(wxString& caption, int flag) override;
    void LoadSkinImages() override;

    bool IsFinished() const { return m_finished; }
    bool IsFailed() const { return m_failed; }
    const std::u16string& GetErrorText() const { return m_errorText; }
    // Signals Stop and waits for the thread to end.
    void StopAndWait();

    // Encoders the page's rips use in place of makeRipEncoder (tests fail or slow them).
    using EncoderFactory = std::function<std::unique_ptr<IAudioSink>(std::int32_t format)>;
    void SetEncoderFactory(EncoderFactory factory) { m_encoderFactory = std::move(factory); }

protected:
    void OnInitDialog() override;

private:
    bool OnPageMessage(std::uint32_t message, std::int32_t wParam, std::int64_t lParam) override;
    void OnRipProgress(std::int64_t percent);
    void OnRipQuestion();
    void OnRipDone(bool success);
    void OnOpenOutputFolder();
    void ShowFailureMessage();
    void UpdateAnimation();
    void DetachFromSink();

    // The thread's host (ripping thread).
    vorx::Ref<vorx::IBufferedReader> CreateReader(vorx::IReadStream* stream) override;
    std::unique_ptr<IAudioSink> CreateEncoder(std::int32_t format) override;
    void OnProgress(std::int32_t percent) override;
    void Ask(const std::shared_ptr<CRipQuestion>& question) override;
    void ReportWriteError(const SRipWriteError& error) override;
    std::u16string Localized(const std::u16string& key, const std::u16string& english) override;

    vanto::P<CAnimationFrames> m_busyFrames;
    vanto::P<CAnimationFrames> m_doneFrames;
    vanto::P<CAnimationFrames> m_failedFrames;
    bool m_failed = false;
    bool m_finished = false;
    bool m_processOpen = false;
    // A rip started by the last activation whose end has not been shown yet.
    bool m_running = false;
    std::u16string m_errorText;
    std::unique_ptr<CRipThread> m_thread;
    EncoderFactory m_encoderFactory;
    std::mutex m_questionLock;
    std::shared_ptr<CRipQuestion> m_question;
};
