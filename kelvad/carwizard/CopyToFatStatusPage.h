#pragma once
// The car wizard's last working step when the target is a USB stick or a memory card: the
// write status page's layout with the car wizard's copy thread behind it. The thread checks
// the stick, asks (through the page, a Yes/No question) before the stick's present contents
// are removed, and copies the prepared volume tree onto it; its state reports (2 checking,
// 8 clearing, 16 copying, 32 done, 4 failed, 64 cancelled) become status lines, the status
// label, the animation and the bars, and at the end the result message and the "Next Step:"
// choices. Stop asks before the copy is cancelled. The bars follow at most one report a second
// (the page's tick clock), the feedback sink every report. Reports come on the copy thread as
// message 1273; the question as message 1275, whose answer the copy thread waits for.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "cwz/WizardPage.h"
#include "cwz/data/CopyToUsbThread.h"
#include "cwz/data/MediumDrive.h"
#include "cwz/data/VolumeTree.h"
#include "kelvad/carwizard/HostedPage.h"
#include "kelvad/status/WriteStatusDlg.h"

class CAnimationFrames;

class CCarwizardCopyToFatStatusPage : public TCarwizardHostedPage<CWriteStatusDlg>,
                                      public cwz::CWizardPage,
                                      public cwz::data::ICopyToUsbListener {
public:
    static constexpr std::uint32_t kMsgCopyState = 1273;
    static constexpr std::uint32_t kMsgConfirmFormat = 1275;

    explicit CCarwizardCopyToFatStatusPage(CKelvadApp& app, status::TickClock clock = {});
    ~CCarwizardCopyToFatStatusPage() override;

    // -- The main window's page
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    void OnExitPressed() override;
    void UpdateLayout() override;
    void SetProgressDescription() override;
    void StartAnimation() override;
    void StartWriting(bool flag) override;
    void StartPreparation() override;
    // The status update: the label and animation of the copy state.
    void SetPreparingText();

    void SetCopyState(std::int16_t state);
    void ShowCopyResult();
    void SetCopyProgress(double stepFraction, double totalFraction);
    std::int16_t GetCopyState() const { return m_copyState; }
    // The steps of the stick's format (the system's by default; a test bed's in the tests).
    void SetFormatSteps(std::shared_ptr<vanto::win32::IVolumeFormatSteps> steps) {
        m_thread.setFormatSteps(std::move(steps));
    }

    // -- cwz::CWizardPage
    bool canLeave(cwz::data::CWizardData& data, bool backward, bool quiet) override;
    bool blocksBack(bool) override { return false; }
    void commit(cwz::data::CWizardData&, bool, bool) override {}
    void load(cwz::data::CWizardData& data) override;
    void refresh() override { SetPreparingText(); }
    void reset() override {}
    void onBeforeShow() override;
    void onShown() override;
    void onHide() override;
    bool canCancel() override { return true; }
    wxString getPageId() const override { return wxT("cwz_copyToUSBSD"); }

    // -- The copy thread's reports and question (copy thread)
    void onCopyStateChanged(std::int16_t state, const vanto::String* text,
                            std::int32_t copiedFiles) override;
    bool confirmFormat(const vanto::String& driveLetter) override;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    struct SCopyState {
        std::optional<wxString> text;
        std::int16_t state = 0;
        std::int32_t copiedFiles = 0;
    };
    struct SQuestion {
        wxString driveLetter;
        bool asked = false;
        bool answered = false;
        bool yes = false;
    };

    void onCopyStateMessage();
    void onConfirmFormatMessage();
    void playFrames(const vanto::P<CAnimationFrames>& frames);
    // Ends a pending question with No (the page goes or the thread is stopped).
    void dropQuestion();

    const status::TickClock m_tick;
    std::uint32_t m_lastProgressTick;
    cwz::data::CCopyToUsbThread m_thread;
    vanto::P<cwz::data::CVolumeDirectory> m_volumeRoot;
    vanto::P<cwz::data::IMediumDrive> m_mediumDrive;
    vanto::String m_driveLetter;
    vanto::String m_volumeLabel;
    std::int16_t m_copyState = cwz::data::kCopyWaiting;
    vanto::P<CAnimationFrames> m_copying;
    vanto::P<CAnimationFrames> m_done;
    vanto::P<CAnimationFrames> m_failed;
    vanto::P<CAnimationFrames> m_formatting;
    vanto::P<CAnimationFrames> m_waiting;
    // Guards m_active, the reports and the question.
    std::mutex m_stateLock;
    std::condition_variable m_answered;
    bool m_active = false;
    std::deque<SCopyState> m_reports;
    SQuestion m_question;
};
