#pragma once
// The write page of the modified copy: the source disc's data is cached on the hard disk as an
// image before it is changed and written. It runs the write page's preparation and write steps
// (the write step of the modified copy caches), speaks of caching, shows only its progress
// and status log, never offers next steps and ends after the one caching step; Next leads on
// only after a successful caching. GUI thread, as the write page.

#include "kelvad/status/WriteStatusDlg.h"

class CWriteDiscImageStatusPage : public CWriteStatusDlg {
public:
    explicit CWriteDiscImageStatusPage(CKelvadApp& app, status::TickClock clock = {});

    bool OnActivatePage(bool forward) override;
    // The page names no Next button of the page before it.
    bool GetNextButtonCaption(wxString& caption, int flag) override;

    // The caching title the texts set (the write page's own title speaks of writing).
    wxString GetPageTitle() const override { return CMainPage::GetPageTitle(); }

    void UpdateStepTexts() override;
    void UpdateLayout() override;
    void ReportWriteFailure() override;
    void SetStopButton(bool running) override;
    void EndOperation() override;

    // While preparing, the status line tells that the track analysis starts.
    bool ShowsAnalysisStart() const { return m_showAnalysisStart; }

protected:
    void OnWriteDone(bool success) override;

private:
    const bool m_showAnalysisStart = true;
};
