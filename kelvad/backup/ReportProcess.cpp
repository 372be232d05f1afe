#include "kelvad/backup/ReportProcess.h"

#include "kelvad/support/SessionReport.h"

void CReportProcess::Begin(CSessionReport* report, const char* process) {
    if (report != nullptr) {
        End(report);
        report->PushElement(report->BeginProcess(process));
        m_process = process;
    }
}

void CReportProcess::End(CSessionReport* report) {
    if (report != nullptr && !m_process.empty()) {
        report->EndProcess(m_process.c_str());
    }
    m_process.clear();
}
