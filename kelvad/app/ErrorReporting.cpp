// Errors the GUI's catch handlers report, and the crash report of an exception that escapes
// the main window's modal loop.
#include "kelvad/app/ErrorReporting.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/support/ExceptionBase.h"
#include "vanto/core/Exception.h"
#include "wxutil/WxText.h"

// Rethrows the exception to find its type, so the pointer must not be null. The first matching
// handler wins, which is why the general std::exception stands after the two specific types. A
// std::runtime_error("disk full") gives "stdexception::disk full".
std::string DescribeEscapedException(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const vanto::CException& error) {
        return std::string("vanto::") + error.what();
    } catch (const CExceptionBase& error) {
        return std::string("ExeptionBase::") + error.what();
    } catch (const std::exception& error) {
        return std::string("stdexception::") + error.what();
    } catch (...) {
        return "unknown exceptiontype::";
    }
}

void CKelvadApp::ReportException(vanto::CException exception, bool fatal) {
    // Recorded before the fatal dialogs open, so the entry is already in the session report when
    // the problem report is offered.
    m_sessionReport.AddVantoException(exception);
    if (fatal) {
        ReportFatalError();
    }
}

void CKelvadApp::ReportError(const std::string& text, bool fatal) {
    m_sessionReport.AddError(text);
    if (fatal) {
        ReportFatalError();
    }
}

void CKelvadApp::ReportFatalError() {
    ShowMessage(wxString::FromUTF8(kFatalErrorMessage), wxString(), kMbOk);
    OfferProblemReport(false, false, false, true, std::u16string(), kFatalErrorReportTitle);
}

void CKelvadApp::RecordEscapedException(const std::string& text) {
    m_sessionReport.AddError("exception in kelvatu:");
    m_sessionReport.AddError(text);
    // The session report holds both entries by now; without log files they stay in memory only.
    if (!m_logFiles) {
        return;
    }
    const std::unique_ptr<CLogFile> file = m_logFiles->CreateLogFile(kLogFileCrashReport);
    if (file) {
        // Writes the whole session report, so errors recorded earlier in the session reach the
        // crash file too.
        m_sessionReport.WriteTo(*file);
        file->Close();
    }
}

void CKelvadApp::RecordEscapedException(const std::u16string& text) {
    RecordEscapedException(
        vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())).toStdString());
}

void CKelvadApp::RunModalGuarded(const std::function<void()>& modalRun) {
    try {
        modalRun();
    } catch (...) {
        const std::string text = DescribeEscapedException(std::current_exception());
        try {
            RecordEscapedException(text);
        } catch (...) {
            // The exception goes on as it came, whatever happened to its record.
        }
        // The inner handler has ended by now, so this rethrows the exception from modalRun, not
        // one raised while recording it.
        throw;
    }
}
